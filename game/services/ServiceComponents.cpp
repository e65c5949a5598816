/*
 * Registers the advertisement, analytics, consent and promotion types with the engine in one call.
 * Components and views go into the type registry, and the two configuration records get data asset
 * loaders. A few debugging types are added only in development builds.
 */
#include "game/services/ServiceComponents.h"

#include "engine/scene/DataAsset.h"
#include "engine/sdk/HouseAdView.h"
#include "engine/sdk/MediationDebuggerView.h"
#include "game/services/Ads.h"
#include "game/services/QuarrowModules.h"
#include "game/services/quarrow/AdvertisementManager.h"
#include "game/services/quarrow/AnalyticsManager.h"
#include "game/services/quarrow/ConsentWindow.h"
#include "game/services/quarrow/CrossPromoManager.h"
#include "game/services/quarrow/DebugInterstitial.h"
#include "game/services/quarrow/GameInfos.h"
#include "game/services/quarrow/MainThreadExecuter.h"
#include "game/services/quarrow/MediationDebugButton.h"
#include "game/services/quarrow/MediationManager.h"
#include "game/services/quarrow/PromotionWindow.h"
#include "game/services/quarrow/QuarrowSDK.h"

void RegisterServiceComponents() {
    eng::Types::Register<Ads>();
    eng::Types::Register<QuarrowModules>();
    eng::Types::Register<QuarrowSDK>();
    eng::Types::Register<AdvertisementManager>();
    eng::Types::Register<MainThreadExecuter>();
    eng::Types::Register<AnalyticsManager>();
    eng::Types::Register<ConsentWindow>();
    eng::Types::Register<CrossPromoManager>();
    eng::Types::Register<CrossPromoCallbacks>();
    eng::Types::Register<PromotionWindow>();
    eng::Types::Register<PromotionSquare>();
    eng::Types::Register<MediationPump>();
    eng::Types::Register<sdk::HouseAdView>();
#if SH_DEV_FEATURES
    // With SH_DEV_FEATURES off, this call leaves these three types out of the registry, so scenes
    // and templates for such a build can't count on it to provide them.
    eng::Types::Register<DebugInterstitial>();
    eng::Types::Register<MediationDebugButton>();
    eng::Types::Register<sdk::MediationDebuggerView>();
#endif
    // These two are plain data records and not components, so they are registered through the
    // loader of their asset type.
    eng::DataAsset<quarrow::GameInfos>::RegisterLoader();
    eng::DataAsset<quarrow::QuarrowCustomConstants>::RegisterLoader();
}
