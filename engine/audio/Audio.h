#pragma once
#include <cstdint>
#include <string>

namespace eng {

class AudioClip;
class AudioSource;

// The sound system over SDL_mixer (reached through MixerLibrary): opens the device, owns the
// mixer's voices and decides which sounds get one.
//
// Without a device (no sound card, a bad driver name) the game runs silent and nothing else
// changes: clips load, sources "play" for their clip's length on the frame clock (Time), group
// limits apply and every play is traced. One warning in the log says so; nothing is an error.
//
// Group limits keep bursts of one kind of sound (a shower of shard impacts) from filling the mix.
// When a group is full, the quietest of its playing sounds (the oldest among equally quiet ones)
// gives up its voice to the new one; if every playing sound in the group is louder than the new
// one, the new one is dropped. The same rule picks a victim when all voices are busy.
class Audio {
public:
    static constexpr int SampleRate = 44100;
    static constexpr int VoiceCount = 32;

    // Opens the default device (44.1 kHz stereo). Returns false, and runs silent, when none opens.
    static bool Init();
    // Runs silent without looking for a device at all (a run nobody listens to, such as a
    // headless one with SDL's dummy driver: mixing into nothing would only cost time).
    static void InitSilent(const std::string& why);
    // Stops every sound and closes the device. Init may be called again afterwards.
    static void Shutdown();
    static bool DeviceOpen();

    // The sound switch: while muted everything plays on as usual but nothing is heard, so that
    // un-muting in the middle of a looping sound brings it back.
    static void SetMuted(bool muted);
    static bool Muted();

    // At most `limit` sounds of a group at once; a limit of 0 or less removes the cap.
    static void SetGroupLimit(const std::string& group, int limit);
    static int GroupLimit(const std::string& group);
    // Sounds playing now, in one group or in all.
    static int PlayingCount(const std::string& group);
    static int PlayingCount();
    static void StopAll();

private:
    friend class AudioClip;
    friend class AudioSource;

    // One playing sound; `serial` tells a stolen voice from the sound that first had it.
    struct Voice {
        int channel = -1;
        uint32_t serial = 0;
    };

    // Starts a sound (volume 0 to 1) and traces it; a dropped sound returns a voice that is not playing.
    static Voice play(AudioClip& clip, float volume, bool loop, const std::string& group);
    static void stop(Voice voice);
    static bool isPlaying(Voice voice);
    static void setVolume(Voice voice, float volume);

    static void clipConverted(AudioClip* clip);
    static void clipReleased(AudioClip* clip);
};

}  // namespace eng
