#pragma once
#include <vector>

#include "engine/scene/Reflect.h"
#include "game/core/Enums.h"
#include "game/ui/FeedbackManager.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

// The game's sounds for throws, impacts, breaking objects and explosions. One per scene; the
// class-wide operations reach the current scene's instance. Callers test SoundEnabled first.
//
// Each event kind has its own source, so a new event of a kind cuts off the previous sound of
// that kind while the other kinds play on.
class SoundManager : public FeedbackManager {
    SH_COMPONENT(SoundManager)
public:
    // The sound switch: class-wide, so it keeps its value across scene loads; off at program start.
    static inline bool SoundEnabled = false;

    float minVolume = 0.0f;
    float maxVolume = 1.0f;
    eng::AudioSource* throwSource = nullptr;
    eng::AudioSource* impact = nullptr;
    eng::AudioSource* explosion = nullptr;
    eng::AudioSource* breaking = nullptr;
    std::vector<eng::AudioClip*> throwSounds;  // indexed by ThrowHeaviness
    std::vector<eng::AudioClip*> impactSounds;
    std::vector<eng::AudioClip*> explosionSounds;
    std::vector<eng::AudioClip*> furnitureBreakSounds;
    std::vector<eng::AudioClip*> smallObjectBreakSounds;

    static void Reflect(eng::Fields<SoundManager>& f);

    static void PlayThrow(ThrowHeaviness heaviness);
    static void PlayImpact(float weight);
    static void PlayBreaking(float hitPoints, BreakableType breakableType);
    static void PlayExplosion(float damage);

    // The instance the class-wide operations use (empty between scenes).
    static SoundManager* Instance() { return soundManager; }

    void OnStart() override;
    void OnDestroy() override;

private:
    void playThrow(ThrowHeaviness heaviness);
    void playImpact(float weight);
    void playBreaking(float hitPoints, BreakableType breakableType);
    void playExplosion(float damage);
    // Sets the clip and plays it, the volume left as the source has it.
    static void play(eng::AudioSource* source, eng::AudioClip* clip);
    static eng::AudioClip* pickRandom(const std::vector<eng::AudioClip*>& clips);

    // Points into the loaded scene, so it is cleared when its component goes with the scene.
    static inline SoundManager* soundManager = nullptr;
};
