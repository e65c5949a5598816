/*
 * Checks an object and then its ancestors, so an inner group cannot re-enable what an outer one
 * forbids.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/Object.h"

namespace eng {

bool CanvasGroup::AllowsInteraction(const Object& object) {
    for (const Object* o = &object; o; o = o->Parent())
        if (const CanvasGroup* g = o->Get<CanvasGroup>())
            if (g->Enabled() && !g->interactable) return false;
    return true;
}

}  // namespace eng
