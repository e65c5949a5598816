#pragma once
#include <string>
#include <vector>

#include "engine/scene/Reflect.h"

namespace quarrow {

enum class ConfigType { Ios = 0, Android = 1 };

// One platform's ids and keys. They are public client identifiers (they ship inside every copy of
// the game); no server-side secret belongs here. Never written to a log or the trace.
struct GameConfiguration {
    std::string MediationAppId;   // the mediation SDK key
    std::string MediationName;
    std::string RewardedVideoId;  // ad-unit ids
    std::string InterstitialId;
    std::string BannerId;
    std::string GameAnalyticsGameKey;
    std::string AttributionApiKey;
    std::string AttributionAppId;
    std::string SocialAppId;
    std::string CrossPromoBundle;
    static void Reflect(eng::Fields<GameConfiguration>& f);
};

// The service configuration, authored as the data asset "QuarrowSettings".
struct GameInfos {
    std::string StudioName;
    std::string GameName;
    GameConfiguration IosConfiguration;
    GameConfiguration AndroidConfiguration;
    std::vector<std::string> AdNetworks;  // the ad networks mediated on the platform
    float BannerHeight = 180.0f;
    int GameState = 0;
    static void Reflect(eng::Fields<GameInfos>& f);

    // The game is configured as on Android on every platform.
    const GameConfiguration& GetConfigurationForCurrentPlatform() const { return AndroidConfiguration; }
};

// Tunable constants, authored as the data asset "QuarrowConstants" (defaults when it is missing).
struct QuarrowCustomConstants {
    int InterstitialDelay = 30;  // seconds between two interstitials at least
    int BannerHeight = 180;      // pixels of the banner bar
    std::string AttributionCustomKey;
    static void Reflect(eng::Fields<QuarrowCustomConstants>& f);
};

}  // namespace quarrow

SH_ENUM(quarrow::ConfigType, "Ios", "Android");
