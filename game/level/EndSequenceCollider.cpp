#include "game/level/EndSequenceCollider.h"

#include "engine/physics/Collider.h"
#include "game/destruction/Breakable.h"

void EndSequenceCollider::OnTrigger(eng::Collider& other) {
    // A broken one is left alone by KillSelf; anything that is not a breakable is ignored.
    if (Breakable* breakable = other.Get<Breakable>()) breakable->KillSelf();
}
