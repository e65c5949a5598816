#include "game/debug/AutoPlayAds.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>

#include "engine/core/Trace.h"
#include "engine/runtime/Script.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Text.h"

namespace {
// Advertisement panels the bot knows: the panel's root object and its close control.
struct Panel {
    const char* root;
    const char* close;
    const char* countdown = nullptr;  // a label that is empty once the advertisement has run to its end
};
constexpr Panel kPanels[] = {
    {"DebugInterstitial", "Panel/HideButton"},
    {"HouseAd", "Top/Close", "Top/Countdown/Seconds"},
    {"CrossPromotion", "Panel/Close"},
    {"MediationDebugger", "Panel/Close"},  // development builds: opened by hand, closed again
};

constexpr size_t kPanelCount = std::size(kPanels);

// The panels' root objects as last looked up by name, kept while the scene makes and destroys no
// objects: the bot asks every frame, and a look-up by name walks every object of the scene.
struct PanelRoots {
    uint64_t objectsVersion = 0;
    eng::Object* consent = nullptr;
    std::array<eng::Object*, kPanelCount> panels{};
};

const PanelRoots& panelRoots(eng::Scene& scene) {
    static PanelRoots roots;
    if (roots.objectsVersion != scene.ObjectsVersion()) {
        roots.objectsVersion = scene.ObjectsVersion();
        roots.consent = scene.FindObject("ConsentWindow");
        for (size_t i = 0; i < kPanelCount; ++i) roots.panels[i] = scene.FindObject(kPanels[i].root);
    }
    return roots;
}

// The first known panel on screen, the consent window before the advertisements, with its root.
std::optional<std::pair<Panel, eng::Object*>> openPanel(eng::Scene& scene) {
    const Panel consent{"ConsentWindow", AutoPlayAds::consentAnswer == "yes" ? "Panel/AcceptButton" : "Panel/RefuseButton"};
    const PanelRoots& roots = panelRoots(scene);
    auto shown = [](eng::Object* o) { return o && o->ActiveInHierarchy(); };
    if (shown(roots.consent)) return std::pair{consent, roots.consent};
    for (size_t i = 0; i < kPanelCount; ++i)
        if (shown(roots.panels[i])) return std::pair{kPanels[i], roots.panels[i]};
    return std::nullopt;
}
}  // namespace

bool AutoPlayAds::PanelOpen(eng::Scene& scene) { return openPanel(scene).has_value(); }

bool AutoPlayAds::Step(eng::Scene& scene, eng::Script* script, double now) {
    const auto panel = openPanel(scene);
    if (!panel) return false;
    const auto& [p, root] = *panel;
    eng::Object* close = root->Find(p.close);
    eng::Button* button = close ? close->Get<eng::Button>() : nullptr;
    eng::RectNode* rect = close ? close->Get<eng::RectNode>() : nullptr;
    if (!button || !rect || !script) return true;
    if (!button->IsInteractable()) return true;  // its timer still runs
    if (p.countdown) {
        // Watched to the end, so that a rewarded one pays.
        eng::Object* c = root->Find(p.countdown);
        eng::Text* t = c ? c->Get<eng::Text>() : nullptr;
        if (t && !t->text.empty()) return true;
    }
    const eng::UIRect r = rect->Rect();
    const glm::vec2 c = r.Center();
    // Script positions are top-left based; the UI's are bottom-left.
    script->AddTap(now, {c.x, script->screen.y - c.y});
    eng::Trace::Event("bot", {{"screen", p.root}, {"press", p.close}});
    return true;
}

