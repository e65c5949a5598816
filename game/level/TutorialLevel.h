#pragma once
#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"

// The fixed room of one of the first levels.
struct TutorialLevel {
    eng::Template* room = nullptr;
    eng::Template* itemCombination = nullptr;

    static void Reflect(eng::Fields<TutorialLevel>& f) {
        f.Field("room", &TutorialLevel::room).Field("itemCombination", &TutorialLevel::itemCombination);
    }
};
