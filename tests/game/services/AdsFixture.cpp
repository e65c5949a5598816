/*
 * Sets up and takes down the advertisement layer around a level scene, with scripted touch input.
 * The layer keeps its state in statics, so both the constructor and the destructor reset it to
 * keep tests apart. UseFake must run before StartWithServices, since its factory matters only when
 * the layer is built.
 */
#include "tests/game/services/AdsFixture.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/sdk/PromotionLibrary.h"
#include "game/services/Ads.h"
#include "game/services/quarrow/ConsentWindow.h"
#include "game/services/quarrow/QuarrowPromo.h"
#include "game/services/quarrow/Clock.h"
#include "game/services/quarrow/QuarrowInternal.h"
#include "game/services/quarrow/QuarrowSDK.h"

AdsFixture::AdsFixture() {
    script.screen = eng::Input::ScreenSize();
    engine.script = &script;
    Ads::ResetForTests();
    QuarrowInternal::Reset();
    QuarrowInternal::advertisementFactory = {};
    // Nobody answers the privacy question in these tests unless a test asks it itself.
    ConsentWindow::automaticAnswer = false;
}

AdsFixture::~AdsFixture() {
    // The entry object survives scene loads; take it down with everything else now.
    if (eng::Object* sdk = scene.FindObject("QuarrowSDK")) scene.Destroy(sdk);
    // Carries out the Destroy above before the state behind the entry object is reset.
    scene.RunDeferred();
    QuarrowInternal::Reset();
    QuarrowInternal::advertisementFactory = {};
    quarrow::Clock::monotonicSource = nullptr;
    quarrow::Clock::wallSource = nullptr;
    Ads::ResetForTests();
    ConsentWindow::automaticAnswer.reset();
    sdk::PromotionLibrary::Shutdown();
    quarrow::QuarrowPromo::Reset();
    // The script is a member of this fixture, so the engine must drop its pointer before the
    // script dies.
    engine.script = nullptr;
    eng::Input::Reset();
}

void AdsFixture::UseFake() {
    QuarrowInternal::advertisementFactory = [this] {
        auto f = std::make_unique<FakeAdvertisement>();
        // A borrowed pointer, taken before the move; the layer owns the object.
        fake = f.get();
        return std::unique_ptr<quarrow::AdvertisementBase>(std::move(f));
    };
}

void AdsFixture::StartWithServices(const Launch& launch) {
    StartLevel(launch);
    // A second call in one test reuses the entry object that survived the scene load.
    if (!QuarrowSDK::Advertisement()) scene.Create("QuarrowSDK")->Add<QuarrowSDK>();
    advertisement = QuarrowSDK::Advertisement();
    ASSERT_NE(advertisement, nullptr);
}

void AdsFixture::AddEventSystem() { scene.Create("EventSystem")->Add<eng::UIEventSystem>(); }

void AdsFixture::Tap(eng::Object* element) {
    ASSERT_NE(element, nullptr);
    eng::RectNode* r = element->Get<eng::RectNode>();
    ASSERT_NE(r, nullptr);
    const glm::vec2 c = r->Rect().Center();
    // Touch y runs opposite to Rect y: on a screen 1000 high, a centre at 300 is tapped at 700.
    script.AddTap(eng::Time::unscaledTime + 0.001, {c.x, script.screen.y - c.y});
    Run(10);
}
