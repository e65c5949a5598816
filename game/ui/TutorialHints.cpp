/*
 * Keeps one wrapping clock and derives from it which of two groups of nodes is active. OnEnable
 * restarts it with the first group, and OnUpdate calls show only when the choice changes.
 */
#include "game/ui/TutorialHints.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Object.h"

void TutorialHints::Reflect(eng::Fields<TutorialHints>& f) {
    f.Field("firstHint", &TutorialHints::firstHint)
        .Field("secondHint", &TutorialHints::secondHint)
        .Field("firstSeconds", &TutorialHints::firstSeconds)
        .Field("secondSeconds", &TutorialHints::secondSeconds);
}

void TutorialHints::OnEnable() {
    elapsed = 0.0f;
    show(true);
}

void TutorialHints::OnUpdate() {
    // The floors keep the cycle at 0.1 s or more, so fmod never gets a zero divisor. With the
    // default times the cycle is 5.0222 s, and the first hint shows below 2.2222.
    const float first = std::max(firstSeconds, 0.05f);
    const float cycle = first + std::max(secondSeconds, 0.05f);
    elapsed = std::fmod(elapsed + float(eng::Time::deltaTime), cycle);
    const bool wantFirst = elapsed < first;
    if (wantFirst != firstShown) show(wantFirst);
}

void TutorialHints::show(bool first) {
    firstShown = first;
    for (eng::Object* o : firstHint)
        if (o) o->SetActive(first);
    for (eng::Object* o : secondHint)
        if (o) o->SetActive(!first);
}
