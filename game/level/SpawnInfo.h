#pragma once
#include <vector>

#include "engine/scene/Reflect.h"
#include "engine/scene/Template.h"

// Templates of one kind of thing, for the authored furniture and small-object lists.
struct SpawnInfo {
    std::vector<eng::Template*> prefabs;

    static void Reflect(eng::Fields<SpawnInfo>& f) { f.Field("prefabs", &SpawnInfo::prefabs); }
};
