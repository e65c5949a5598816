/*
 * Stands in for real advertisements with a local panel and needs no SDK. Both full-screen kinds go
 * through showPanel(), which creates the panel, hooks its closed event and starts its timer; the
 * result travels back through the caller's callback. Banners have no panel and just switch the
 * public manager's banner flag.
 */
#include "game/services/quarrow/DebugAdvertisementManager.h"

#if SH_DEV_FEATURES
#include "engine/assets/Asset.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/services/quarrow/AdvertisementManager.h"
#include "game/services/quarrow/DebugInterstitial.h"
#include "game/services/quarrow/QuarrowLog.h"
#include "game/services/quarrow/QuarrowSDK.h"

namespace quarrow {

void DebugAdvertisementManager::Initialize() { Log("Debug advertisement manager in use, nothing to initialize"); }

void DebugAdvertisementManager::ShowInterstitial(BoolCallback onShown) {
    showPanel(InterstitialHideTimer, InterstitialDebugType::Interstitial, std::move(onShown));
}

void DebugAdvertisementManager::ShowRewardedVideo(BoolCallback onRewardedFinished) {
    showPanel(RewardedHideTimer, InterstitialDebugType::RewardedVideo, std::move(onRewardedFinished));
}

void DebugAdvertisementManager::showPanel(float hideTimer, InterstitialDebugType kind, BoolCallback done) {
    eng::Scene* scene = eng::Scene::Current();
    eng::Template* t = eng::Assets::Find<eng::Template>(PanelTemplate);
    if (!scene || !t) {
        Log(std::string("the debug panel ") + PanelTemplate + " cannot be shown", LogLevel::ERROR);
        // A panel that cannot be shown still reports failure, so a caller waiting for the callback
        // is not left hanging.
        if (done) done(false);
        return;
    }
    eng::Object* o = scene->Instantiate(*t);
    DebugInterstitial* panel = o->GetInChildren<DebugInterstitial>(true);
    if (!panel) {
        Log(std::string("the template ") + PanelTemplate + " has no DebugInterstitial", LogLevel::ERROR);
        // The instance is already in the scene, so it has to be removed before giving up.
        scene->Destroy(o);
        if (done) done(false);
        return;
    }
    // The handler is attached before Initialize() starts the countdown. It may also run from the
    // panel's own OnDestroy, when the object can already be marked as destroyed, hence the check
    // before destroying it. The caller's callback comes last, so it may ask for another panel.
    panel->onClosed = [o, done = std::move(done)](bool success) {
        // The panel unsubscribed itself by taking the handler; it goes at the end of the frame.
        if (!o->Destroyed()) o->scene().Destroy(o);
        if (done) done(success);
    };
    panel->Initialize(hideTimer, kind);
}

void DebugAdvertisementManager::ShowBanner(Callback onShown) {
    // The leading :: picks the public manager in the global namespace. Setting the flag shows the
    // background bar, and the callback runs even when there is no manager.
    if (::AdvertisementManager* a = QuarrowSDK::Advertisement()) a->SetBannerDisplayed(true);
    if (onShown) onShown();
}

void DebugAdvertisementManager::HideBanner(Callback onHidden) {
    if (::AdvertisementManager* a = QuarrowSDK::Advertisement()) a->SetBannerDisplayed(false);
    if (onHidden) onHidden();
}

void DebugAdvertisementManager::ShowTestSuite() { Log("Editor cannot show mediation test", LogLevel::WARNING); }

}  // namespace quarrow
#endif
