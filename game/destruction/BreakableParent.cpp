/*
 * Members report in from their own set-up, and each load-bearing one that breaks lowers a count
 * whose end brings the ordinary members down.
 */
#include "game/destruction/BreakableParent.h"

#include "engine/core/Time.h"
#include "game/destruction/Breakable.h"

namespace {
constexpr float kSwitchOnDelay = 0.5f;
}  // namespace

void BreakableParent::Reflect(eng::Fields<BreakableParent>& f) {
    f.Field("breakableType", &BreakableParent::breakableType).Field("hasLargeTexture", &BreakableParent::hasLargeTexture);
}

void BreakableParent::OnStart() { Start(activateMembers()); }

eng::Sequence BreakableParent::activateMembers() {
    // The loop waits before it tests, so at least one frame passes; steady 0.25 s frames give two
    // waits.
    float elapsed = 0.0f;
    do {
        elapsed += eng::Time::deltaTime;
        co_await eng::NextFrame();
    } while (elapsed < kSwitchOnDelay);
    if (!activated)
        for (Breakable* member : breakables) member->SwitchOn();
}

void BreakableParent::addBreakable(Breakable* breakable) { breakables.push_back(breakable); }

void BreakableParent::increaseHitPoints() { hitPoints += 1; }

void BreakableParent::receiveDamage() {
    hitPoints -= 1;
    // With two load-bearing members the count runs 2, 1, 0, and the second break starts the
    // collapse.
    if (hitPoints <= 0) BreakChildren();
}

void BreakableParent::BreakChildren() {
    // By index: a collapsing member may itself set off more breaks while the list is walked.
    for (size_t i = 0; i < breakables.size(); ++i) breakables[i]->KillSelf();
}
