#pragma once
#include <vector>

#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"

// One room shell of a room kind with what is seen outside it and the furniture layouts made for it.
struct ItemCombination {
    eng::Template* prefab = nullptr;                // the shell: walls, floor, ceiling, built-in furniture
    eng::Template* outsidePrefab = nullptr;         // may be empty
    std::vector<eng::Template*> itemCombinations;   // layouts; an entry may be empty

    static void Reflect(eng::Fields<ItemCombination>& f) {
        f.Field("prefab", &ItemCombination::prefab)
            .Field("outsidePrefab", &ItemCombination::outsidePrefab)
            .Field("itemCombinations", &ItemCombination::itemCombinations);
    }
};
