#pragma once
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Reflect.h"

namespace eng {

// Plays clips for its object. Play() gives the source one sound at a time: playing again, or
// setting another clip, cuts off the one before. PlayOneShot() layers extra sounds that run to
// their end on their own. Hiding or destroying the object stops all of its sounds.
class AudioSource : public Component {
    SH_COMPONENT(AudioSource)
public:
    AudioClip* clip = nullptr;
    float volume = 1.0f;      // 0 to 1
    bool loop = false;
    bool playOnStart = false;
    std::string group;        // sounds of one group share its limit (Audio::SetGroupLimit)

    static void Reflect(Fields<AudioSource>& f);

    // Starts the source's clip from the beginning (nothing without a clip).
    void Play();
    // An extra sound at volume × volumeScale, not cut off by the next play.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);
    // Stops the source's sound and its one-shots.
    void Stop();
    // The sound started by Play() is still playing.
    bool IsPlaying() const;
    // Another clip stops the sound of the old one.
    void SetClip(AudioClip* newClip);
    // Applies at once to the sounds still playing.
    void SetVolume(float newVolume);

    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        Audio::Voice voice;
        float volumeScale = 1.0f;
    };
    void forgetFinishedOneShots();

    Audio::Voice voice;
    std::vector<OneShot> oneShots;
};

}  // namespace eng
