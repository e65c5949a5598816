/*
 * Hands an object's sounds to Audio and keeps the voices it returns, one for the clip and a list
 * for the one-shots. Audio checks a voice's serial before acting on it, so a voice whose channel
 * has passed to another sound can be stopped or adjusted without touching that sound.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

namespace eng {

void AudioSource::Reflect(Fields<AudioSource>& f) {
    f.Field("clip", &AudioSource::clip);
    f.Field("volume", &AudioSource::volume);
    f.Field("loop", &AudioSource::loop);
    f.Field("playOnStart", &AudioSource::playOnStart);
    f.Field("group", &AudioSource::group);
}

void AudioSource::Play() {
    Audio::stop(voice);
    voice = {};
    if (!clip) return;
    voice = Audio::play(*clip, volume, loop, group);
}

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) return;
    // Pruning here keeps finished sounds from piling up in the list.
    forgetFinishedOneShots();
    Audio::Voice v = Audio::play(*oneShot, volume * volumeScale, false, group);
    if (Audio::isPlaying(v)) oneShots.push_back({v, volumeScale});
}

void AudioSource::Stop() {
    Audio::stop(voice);
    voice = {};
    for (const OneShot& s : oneShots) Audio::stop(s.voice);
    oneShots.clear();
}

bool AudioSource::IsPlaying() const { return Audio::isPlaying(voice); }

void AudioSource::SetClip(AudioClip* newClip) {
    if (newClip == clip) return;
    Audio::stop(voice);
    voice = {};
    clip = newClip;
}

void AudioSource::SetVolume(float newVolume) {
    volume = std::clamp(newVolume, 0.0f, 1.0f);
    Audio::setVolume(voice, volume);
    // Each one-shot keeps its own scale: at volume 0.5, one with scale 0.4 plays at 0.2.
    for (const OneShot& s : oneShots) Audio::setVolume(s.voice, volume * s.volumeScale);
}

void AudioSource::OnStart() {
    if (playOnStart) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::forgetFinishedOneShots() {
    std::erase_if(oneShots, [](const OneShot& s) { return !Audio::isPlaying(s.voice); });
}

}  // namespace eng
