#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/sequence/Sequence.h"

// The first level's overlay: a tapping hand and a swiping hand with pulsing captions, removed at
// the first touch anywhere.
class Tutorial : public eng::Component {
    SH_COMPONENT(Tutorial)
public:
    eng::Object* tapIcon = nullptr;
    eng::Object* tapText = nullptr;
    eng::Object* tapTarget = nullptr;
    eng::Object* swipeIcon = nullptr;
    eng::Object* swipeText = nullptr;

    static void Reflect(eng::Fields<Tutorial>& f);

    void Begin() { begin(); }
    void OnUpdate() override;

private:
    void begin();
    void deactivate();
    eng::Sequence scaleTexts();
    eng::Sequence displaySwiping();
    eng::Sequence displayTapping();

    eng::SequenceHandle textsHandle;
    eng::SequenceHandle swipeHandle;
    eng::SequenceHandle tapHandle;
};
