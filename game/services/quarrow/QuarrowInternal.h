#pragma once
#include <functional>
#include <memory>

#include "game/services/quarrow/GameInfos.h"

namespace quarrow {
class AdvertisementBase;
namespace internal {
class AdvertisementManager;
class AnalyticsManager;
class CrossPromoManager;
}
}  // namespace quarrow

// The service layer's own registry: its internal managers and the loaded configuration. Created
// on first use, it lives for the whole program run (scene loads do not touch it).
class QuarrowInternal {
public:
    static QuarrowInternal& Get();
    // Drops the registry, so that the next use builds a fresh one (tests only).
    static void Reset();

    static quarrow::internal::AdvertisementManager& Advertisement() { return *Get().advertisement; }
    static quarrow::internal::AnalyticsManager& Analytics() { return *Get().analytics; }
    static quarrow::internal::CrossPromoManager& CrossPromo() { return *Get().crossPromo; }
    static const quarrow::GameInfos& Settings() { return Get().settings; }
    static const quarrow::QuarrowCustomConstants& Constants() { return Get().constants; }

    // Makes the advertisement implementation the internal manager wraps. Empty: the build's own
    // choice (the offline panel in development builds, the mediation SDK otherwise). Set before
    // first use.
    static inline std::function<std::unique_ptr<quarrow::AdvertisementBase>()> advertisementFactory;

    // Development builds: serve advertisements from the mediation SDK instead of the offline panel
    // (the player build always does). Set before first use.
    static inline bool useMediation = false;

    // The user-consent flag given to the mediation SDK (personalised advertisements allowed).
    static inline bool mediationUserConsent = false;
    // The player answered the consent question (the window, or the promotion screen): analytics
    // start on acceptance (once per run), a refusal stops them for the run; the mediation flag follows.
    static void ApplyConsent(bool accepted);

    ~QuarrowInternal();

private:
    QuarrowInternal();
    quarrow::GameInfos settings;
    quarrow::QuarrowCustomConstants constants;
    std::unique_ptr<quarrow::internal::AnalyticsManager> analytics;
    std::unique_ptr<quarrow::internal::AdvertisementManager> advertisement;
    std::unique_ptr<quarrow::internal::CrossPromoManager> crossPromo;
    static inline std::unique_ptr<QuarrowInternal> instance;
};
