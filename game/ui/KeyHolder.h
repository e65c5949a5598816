#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/sequence/Sequence.h"

// A row of key icons; an icon is on at scale 1 and off at scale 0.
class KeyHolder : public eng::Component {
    SH_COMPONENT(KeyHolder)
public:
    eng::Object* holder = nullptr;
    std::vector<eng::Object*> coloredKeys;

    static void Reflect(eng::Fields<KeyHolder>& f) {
        f.Field("holder", &KeyHolder::holder).Field("coloredKeys", &KeyHolder::coloredKeys);
    }

    void ActivateGraphicKeys(int number);
    void ResetKeyScale() { SetZeroTransforms(); }
    void Deactivate() { setHolderState(false); }
    void SetZeroTransforms();

protected:
    // Turns on the first `number` icons (as many as exist) without touching the others.
    void activateGraphicKeys(int number);
    void setHolderState(bool state);
};

// The HUD pop-up that shows a chest key being collected.
class ChestKeyHolder : public KeyHolder {
    SH_COMPONENT(ChestKeyHolder)
public:
    static void Reflect(eng::Fields<ChestKeyHolder>& f) { f.Base<KeyHolder>(); }

    void OnStart() override;
    void DisplayKey(int number) { Start(displayKey(number)); }

    // Grows or shrinks a node's scale by `multiplier` per second until it passes 1 (growing) or 0.
    static eng::Sequence scaleElement(float startValue, float endValue, float multiplier, eng::Object* node);

private:
    eng::Sequence displayKey(int number);
};
