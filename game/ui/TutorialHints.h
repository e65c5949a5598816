#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

// Shows the first level's two gesture hints one at a time on the overlay's panel: the first
// hint's nodes for `firstSeconds`, then the second's for `secondSeconds`, and round again, so the
// player reads one caption and one hand at a time. It only shows and hides; the hands' and
// captions' own animations run on the overlay whatever is shown.
class TutorialHints : public eng::Component {
    SH_COMPONENT(TutorialHints)
public:
    std::vector<eng::Object*> firstHint;
    std::vector<eng::Object*> secondHint;
    float firstSeconds = 2.2222f;
    float secondSeconds = 2.8f;

    static void Reflect(eng::Fields<TutorialHints>& f);

    void OnEnable() override;
    void OnUpdate() override;
    // True while the first hint is the one shown.
    bool FirstShown() const { return firstShown; }

private:
    void show(bool first);
    float elapsed = 0.0f;
    bool firstShown = true;
};
