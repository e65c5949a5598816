#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/sequence/Sequence.h"

namespace eng {
class Text;
class ParticleSystem;
class Template;
}  // namespace eng

// One chest of the chest room. A tap spends one of the room's keys: the lid swings open, the
// chest shrinks away and its prize grows in its place (coins, or the room's best reward).
class Chest : public eng::Component {
    SH_COMPONENT(Chest)
public:
    eng::Object* lid = nullptr;
    eng::Object* rewardTransform = nullptr;
    eng::Text* coinText = nullptr;
    eng::Object* openingParticles = nullptr;  // a burst of coins (its ParticleSystem or UI burst)
    float rewardScaleFactor = 1.0f;
    // The best reward as a template: the winning chest makes its own copy of the room's display.
    eng::Template* bestRewardTemplate = nullptr;
    bool spent = false;

    static void Reflect(eng::Fields<Chest>& f);

    void OnCreate() override;
    void OnStart() override;
    void Open();

private:
    eng::Sequence open();
    eng::Sequence openLid();
    eng::Sequence scaleReward();
    float restScale = 1.0f;  // the chest's authored scale, which it shrinks from
};

// A burst of coin icons flying out of a point and fading: its children are the coins, laid out
// at the centre; Play sends each one on its own arc.
class CoinBurst : public eng::Component {
    SH_COMPONENT(CoinBurst)
public:
    float distance = 260.0f;  // reference pixels a coin travels
    float duration = 0.7f;
    static void Reflect(eng::Fields<CoinBurst>& f) {
        f.Field("distance", &CoinBurst::distance).Field("duration", &CoinBurst::duration);
    }
    void OnCreate() override;
    void Play() { Start(play()); }

private:
    eng::Sequence play();
};
