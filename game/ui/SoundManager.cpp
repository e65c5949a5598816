/*
 * Forwards the class-wide Play calls to the instance registered in OnStart; with none registered
 * they do nothing. Impacts, breaking and explosions set their source's volume from the event's
 * strength within a range, then choose a clip and hand both to play. Throws choose their clip by
 * heaviness and leave the volume alone. SoundEnabled is not tested on this path.
 */
#include "game/ui/SoundManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"

void SoundManager::Reflect(eng::Fields<SoundManager>& f) {
    f.Field("minVolume", &SoundManager::minVolume)
        .Field("maxVolume", &SoundManager::maxVolume)
        .Field("throwSource", &SoundManager::throwSource)
        .Field("impact", &SoundManager::impact)
        .Field("explosion", &SoundManager::explosion)
        .Field("breaking", &SoundManager::breaking)
        .Field("throwSounds", &SoundManager::throwSounds)
        .Field("impactSounds", &SoundManager::impactSounds)
        .Field("explosionSounds", &SoundManager::explosionSounds)
        .Field("furnitureBreakSounds", &SoundManager::furnitureBreakSounds)
        .Field("smallObjectBreakSounds", &SoundManager::smallObjectBreakSounds);
}

void SoundManager::OnStart() { soundManager = this; }

void SoundManager::OnDestroy() {
    // Another instance may have registered since; clearing without this test would cut it off.
    if (soundManager == this) soundManager = nullptr;
}

void SoundManager::PlayThrow(ThrowHeaviness heaviness) {
    if (soundManager) soundManager->playThrow(heaviness);
}

void SoundManager::PlayImpact(float weight) {
    if (soundManager) soundManager->playImpact(weight);
}

void SoundManager::PlayBreaking(float hitPoints, BreakableType breakableType) {
    if (soundManager) soundManager->playBreaking(hitPoints, breakableType);
}

void SoundManager::PlayExplosion(float damage) {
    if (soundManager) soundManager->playExplosion(damage);
}

void SoundManager::playThrow(ThrowHeaviness heaviness) {
    // The throw keeps the source's authored volume: every throw is the same whoosh, only the clip differs.
    const size_t index = size_t(heaviness);
    // A heaviness beyond the list makes the throw silent instead of reading past the end.
    if (index < throwSounds.size()) play(throwSource, throwSounds[index]);
}

void SoundManager::playImpact(float weight) {
    // Tested here as well as in play, because the volume is set on the source first.
    if (!impact) return;
    impact->SetVolume(Mix(minVolume, maxVolume, RangePosition(weight, minWeight, maxWeight)));
    play(impact, pickRandom(impactSounds));
}

void SoundManager::playBreaking(float hitPoints, BreakableType breakableType) {
    if (!breaking) return;
    breaking->SetVolume(Mix(minVolume, maxVolume, RangePosition(hitPoints, minHitPoints, maxHitPoints)));
    // Every type other than Furniture uses the small-object list. An empty list gives a null clip,
    // which play ignores.
    const auto& clips = breakableType == BreakableType::Furniture ? furnitureBreakSounds : smallObjectBreakSounds;
    play(breaking, pickRandom(clips));
}

void SoundManager::playExplosion(float damage) {
    // Explosions use the first clip, not a random one, and front() on an empty vector is
    // undefined, hence the test.
    if (!explosion || explosionSounds.empty()) return;
    explosion->SetVolume(Mix(minVolume, maxVolume, RangePosition(damage, minExplosionDamage, maxExplosionDamage)));
    play(explosion, explosionSounds.front());
}

void SoundManager::play(eng::AudioSource* source, eng::AudioClip* clip) {
    // Leaving before SetClip means a missing clip does not disturb what the source is playing.
    if (!source || !clip) return;
    source->SetClip(clip);
    source->Play();
}

eng::AudioClip* SoundManager::pickRandom(const std::vector<eng::AudioClip*>& clips) {
    if (clips.empty()) return nullptr;
    // Relies on the upper bound being exclusive: for three clips, Range(0, 3) must give 0, 1 or 2.
    return clips[size_t(eng::Random::Range(0, int(clips.size())))];
}
