#pragma once
#include "engine/scene/Reflect.h"

namespace eng {

// Settings shared by a whole subtree: its opacity multiplies every graphic below, and it can
// switch the subtree's input off (not interactable) or let touches pass through it altogether
// (not blocking raycasts), e.g. while a screen fades.
class CanvasGroup : public Component {
    SH_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    static void Reflect(Fields<CanvasGroup>& f) {
        f.Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }

    // False when this object or an ancestor has an enabled group that is not interactable.
    static bool AllowsInteraction(const Object& object);
};

}  // namespace eng
