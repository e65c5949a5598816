#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

// A content preview: on its first frame it stands one dressed display model of every implemented
// character skin in a row (the catalogue of the registry on the same object, dressed through
// CharacterSkin as the shop and the reward screens do). Used by a preview scene only.
class SkinLineup : public eng::Component {
    SH_COMPONENT(SkinLineup)
public:
    std::string model = "people/display_person";
    float spacing = 0.62f;
    int perRow = 9;
    float rowDepth = 1.8f;

    static void Reflect(eng::Fields<SkinLineup>& f) {
        f.Field("model", &SkinLineup::model)
            .Field("spacing", &SkinLineup::spacing)
            .Field("perRow", &SkinLineup::perRow)
            .Field("rowDepth", &SkinLineup::rowDepth);
    }

    void OnStart() override;
};
