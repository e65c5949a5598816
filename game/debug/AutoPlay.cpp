/*
 * Plays the game unattended by turning what is in view into scripted taps and swipes. An update is
 * offered first to the screens between rooms, then to the shop visit and then, once per interval,
 * to the advertisement panels; a step that returns true ends the update there. What is left is a
 * throw at a random target among whole objects and people, or a swipe of the view when nothing is
 * in sight.
 */
#include "game/debug/AutoPlay.h"

#include "game/debug/AutoPlayPeople.h"
#include "game/debug/AutoPlayShop.h"

#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Script.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/debug/AutoPlayAds.h"
#include "game/destruction/Breakable.h"
#include "game/throwing/Player.h"
#include "game/ui/InGameUI.h"

void AutoPlay::Attach(eng::Engine& engine) {
    // Static because the engine holds only a raw pointer to the script, which must live on after
    // this call.
    static std::unique_ptr<eng::Script> own;
    if (!engine.script) {
        own = std::make_unique<eng::Script>();
        own->screen = eng::Input::ScreenSize();
        engine.script = own.get();
    }
    eng::Object* o = engine.GetScene().Create("AutoPlay");
    o->SurviveLoads();
    o->Add<AutoPlay>()->script = engine.script;
}

void AutoPlay::sweep(glm::vec2 screen) {
    // Nothing whole in view: swipe the view towards one end of its range, then back.
    InGameUI* ui = S::InGameUI();
    if (!ui || !script) return;
    const float value = ui->CameraSliderValue();
    // The direction turns only near the two ends; at 0.5 the view goes on the way it was going.
    if (value <= 0.02f) sweepRight = false;
    if (value >= 0.98f) sweepRight = true;
    // A swipe to the right lowers the slider, one to the left raises it.
    const float dx = sweepRight ? 0.3f * screen.x : -0.3f * screen.x;
    // Starting half the distance back centres the swipe: on a screen 1000 wide, a swipe to the
    // right runs from 350 to 650.
    const glm::vec2 from{0.5f * screen.x - 0.5f * dx, 0.8f * script->screen.y};
    script->AddSwipe(eng::Time::unscaledTime, from, from + glm::vec2(dx, 0.0f), 0.3);
}

void AutoPlay::OnUpdate() {
    if (script && screens.Step(*script, eng::Time::unscaledTime)) return;
    if (script && AutoPlayShop::Step(*script)) return;
    if (eng::Time::unscaledTime < nextTap) return;
    // Set before the advertisement step, so that taps on panels keep the same interval.
    nextTap = eng::Time::unscaledTime + interval;
    if (AutoPlayAds::Step(scene(), script, eng::Time::unscaledTime)) return;
    GameLogic* logic = S::GameLogic();
    eng::Camera* camera = scene().FindFirst<eng::Camera>();
    if (!logic || !camera || logic->Won()) return;

    // Whole objects whose centre is on screen, in front of the camera.
    const glm::vec2 screen = eng::Input::ScreenSize();
    std::vector<glm::vec2> targets;
    for (Breakable* b : logic->Recolorables()) {
        if (!b || b->crumbled || !b->object().ActiveInHierarchy()) continue;
        glm::vec3 p = camera->WorldToScreenPoint(b->object().Position());
        if (p.z <= 0.0f || p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y) continue;
        targets.push_back({p.x, p.y});
    }
    AddPeopleTargets(*camera, screen, targets);
    if (targets.empty()) {
        sweep(screen);
        return;
    }
    glm::vec2 t = targets[size_t(eng::Random::Range(0, int(targets.size())))];
    if (S::InGameUI() && script) {
        // Script positions are top-left based.
        script->AddTap(eng::Time::unscaledTime, {t.x, script->screen.y - t.y});
    } else if (Player* player = S::Player()) {
        player->ThrowWeapon(t.x, t.y);
    }
}
