#include "game/services/quarrow/QuarrowSDK.h"

#include "engine/assets/Asset.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/Scene.h"
#include "game/services/quarrow/AdvertisementManager.h"
#include "game/services/quarrow/AnalyticsManager.h"
#include "game/services/quarrow/CrossPromoManager.h"
#include "game/services/quarrow/MediationDebugButton.h"
#include "game/services/quarrow/QuarrowInternal.h"
#include "game/services/quarrow/QuarrowPromo.h"
#include "game/services/quarrow/internal/CrossPromoManager.h"

void QuarrowSDK::OnCreate() {
    if (instance && instance != this) {
        // A later level scene's copy: the program's entry already runs.
        scene().Destroy(&object());
        return;
    }
    instance = this;
    object().SurviveLoads();
    advertisement = object().Add<::AdvertisementManager>();
    analytics = object().Add<::AnalyticsManager>();
    // Its receiver hears every consent answer from now on.
    crossPromo = object().Add<::CrossPromoManager>();
    // The stored consent is applied before the advertisement SDK starts: a first launch or an
    // unknown answer counts as not consented.
    QuarrowInternal::mediationUserConsent = QuarrowInternal::CrossPromo().GetGdprValue();
    advertisement->Initialize();
    analytics->Initialize();
    crossPromo->Initialize();
#if SH_DEV_FEATURES
    if (eng::Template* t = eng::Assets::Find<eng::Template>(MediationDebugButton::TemplateName))
        scene().Instantiate(*t)->SurviveLoads();
#endif
    // Nobody has been asked yet: the consent window opens and waits for the player.
    if (quarrow::QuarrowPromo::Status() == quarrow::GDPROptInStatus::GDPR_FIRST_LAUNCH) quarrow::QuarrowPromo::ShowGDPR();
}

void QuarrowSDK::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    advertisement = nullptr;
    analytics = nullptr;
    crossPromo = nullptr;
}
