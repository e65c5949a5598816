#include "game/services/quarrow/QuarrowInternal.h"

#include "game/services/ProgressionEvents.h"
#include "game/services/quarrow/AnalyticsManager.h"
#include "engine/assets/Asset.h"
#include "engine/scene/DataAsset.h"
#include "engine/sdk/MediationSdk.h"
#include "game/services/quarrow/internal/AdvertisementManager.h"
#include "game/services/quarrow/internal/AnalyticsManager.h"
#include "game/services/quarrow/internal/CrossPromoManager.h"
#include "game/services/quarrow/QuarrowLog.h"

namespace {
// Authored resources of the layer, loaded by name.
constexpr const char* kSettingsResource = "resources/QuarrowSettings";
constexpr const char* kConstantsResource = "resources/QuarrowConstants";
}  // namespace

QuarrowInternal& QuarrowInternal::Get() {
    if (!instance) instance.reset(new QuarrowInternal());
    return *instance;
}

void QuarrowInternal::Reset() {
    // The level records report through the analytics manager dropped here: they go with it, and
    // so does the game's hold on the current one (the next level start asks for a new record).
    ProgressionEvents::Forget();
    AnalyticsManager::ResetLevels();
    instance.reset();
    mediationUserConsent = false;
}

void QuarrowInternal::ApplyConsent(bool accepted) {
    mediationUserConsent = accepted;
    sdk::MediationSdk::SetHasUserConsent(accepted);
    if (accepted) {
        quarrow::Log("Intialize Analytics after gdpr");
        Analytics().Initialize();
    } else {
        Analytics().Stop();
    }
}

QuarrowInternal::QuarrowInternal() {
    // The configuration comes first: the managers read it as they are made.
    if (auto* s = eng::Assets::Find<eng::DataAsset<quarrow::GameInfos>>(kSettingsResource)) settings = s->value;
    else quarrow::Log("no service configuration found; running with empty ids", quarrow::LogLevel::WARNING);
    if (auto* c = eng::Assets::Find<eng::DataAsset<quarrow::QuarrowCustomConstants>>(kConstantsResource))
        constants = c->value;
    analytics = std::make_unique<quarrow::internal::AnalyticsManager>();
    advertisement = std::make_unique<quarrow::internal::AdvertisementManager>(settings);
    crossPromo = std::make_unique<quarrow::internal::CrossPromoManager>();
}

QuarrowInternal::~QuarrowInternal() = default;
