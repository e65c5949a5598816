/*
 * Lists the fields of the layer's configuration types for the engine's reflection, pairing a name
 * with a member pointer. The game's settings hold one configuration per platform, and the
 * back-ends read their keys from the one chosen for the current platform.
 */
#include "game/services/quarrow/GameInfos.h"

namespace quarrow {

void GameConfiguration::Reflect(eng::Fields<GameConfiguration>& f) {
    // The analytics back-ends take their start-up values from here: GameAnalyticsGameKey goes to
    // the game-analytics SDK, AttributionApiKey and AttributionAppId to the attribution SDK.
    f.Field("MediationAppId", &GameConfiguration::MediationAppId)
        .Field("MediationName", &GameConfiguration::MediationName)
        .Field("RewardedVideoId", &GameConfiguration::RewardedVideoId)
        .Field("InterstitialId", &GameConfiguration::InterstitialId)
        .Field("BannerId", &GameConfiguration::BannerId)
        .Field("GameAnalyticsGameKey", &GameConfiguration::GameAnalyticsGameKey)
        .Field("AttributionApiKey", &GameConfiguration::AttributionApiKey)
        .Field("AttributionAppId", &GameConfiguration::AttributionAppId)
        .Field("SocialAppId", &GameConfiguration::SocialAppId)
        .Field("CrossPromoBundle", &GameConfiguration::CrossPromoBundle);
}

void GameInfos::Reflect(eng::Fields<GameInfos>& f) {
    f.Field("StudioName", &GameInfos::StudioName)
        .Field("GameName", &GameInfos::GameName)
        .Field("IosConfiguration", &GameInfos::IosConfiguration)
        .Field("AndroidConfiguration", &GameInfos::AndroidConfiguration)
        .Field("AdNetworks", &GameInfos::AdNetworks)
        .Field("BannerHeight", &GameInfos::BannerHeight)
        .Field("GameState", &GameInfos::GameState);
}

void QuarrowCustomConstants::Reflect(eng::Fields<QuarrowCustomConstants>& f) {
    // AttributionCustomKey, when set, replaces the configuration's AttributionApiKey at start-up.
    // BannerHeight here is a separate member from the one in GameInfos.
    f.Field("InterstitialDelay", &QuarrowCustomConstants::InterstitialDelay)
        .Field("BannerHeight", &QuarrowCustomConstants::BannerHeight)
        .Field("AttributionCustomKey", &QuarrowCustomConstants::AttributionCustomKey);
}

}  // namespace quarrow
