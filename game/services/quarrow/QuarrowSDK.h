#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

class AdvertisementManager;
class AnalyticsManager;
class CrossPromoManager;

// The entry of the maker's service layer, on the scene object "QuarrowSDK". The first one of the
// program run keeps its object across scene loads, adds the public managers and initialises them;
// the copies that later level scenes bring remove themselves.
class QuarrowSDK : public eng::Component {
    SH_COMPONENT(QuarrowSDK)
public:
    static void Reflect(eng::Fields<QuarrowSDK>& f) {}

    void OnCreate() override;
    void OnDestroy() override;

    // The public managers (none before the entry is created, or after it is gone).
    static ::AdvertisementManager* Advertisement() { return advertisement; }
    static ::AnalyticsManager* Analytics() { return analytics; }
    static ::CrossPromoManager* CrossPromo() { return crossPromo; }

private:
    static inline QuarrowSDK* instance = nullptr;
    static inline ::AdvertisementManager* advertisement = nullptr;
    static inline ::AnalyticsManager* analytics = nullptr;
    static inline ::CrossPromoManager* crossPromo = nullptr;
};
