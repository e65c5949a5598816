#pragma once
#include <functional>

#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "game/services/quarrow/QuarrowPromo.h"

// A component that hears the promotion facade's events: it subscribes its handlers when it is
// made and leaves when it goes. The handlers do nothing here.
class QuarrowCallbackBehaviour : public eng::Component {
public:
    void OnCreate() override;
    void OnDestroy() override;

    virtual void OnSDKErrorRaised(const quarrow::OnErrorRaisedArgs& args) {}
    virtual void OnGDPRResult(const quarrow::OnGDPRResultArgs& args) {}
    virtual void OnPromotionLoadResult(const quarrow::OnPromotionResultArgs& args) {}
    virtual void OnPromotionClosed() {}
    virtual void OnSquareReady() {}

private:
    int errorToken = 0, gdprToken = 0, resultToken = 0, closedToken = 0, squareToken = 0;
};

// The cross-promotion manager's receiver: a consent answer starts or stops the analytics and sets
// the mediation flag; the pending completions are called once each.
class CrossPromoCallbacks : public QuarrowCallbackBehaviour {
    SH_COMPONENT(CrossPromoCallbacks)
public:
    static void Reflect(eng::Fields<CrossPromoCallbacks>& f) {}

    std::function<void()> PromotionClosed;
    std::function<void()> GdprClosed;

    void OnGDPRResult(const quarrow::OnGDPRResultArgs& args) override;
    void OnPromotionClosed() override;
};

// The public cross-promotion manager of the service layer (QuarrowSDK::CrossPromo()), on the SDK
// object: the maker's promotion interstitial, the square and the consent window.
class CrossPromoManager : public eng::Component {
    SH_COMPONENT(CrossPromoManager)
public:
    static void Reflect(eng::Fields<CrossPromoManager>& f) {}
    static constexpr glm::vec2 DefaultSquarePosition{400.0f, 600.0f};

    CrossPromoCallbacks* Callbacks = nullptr;

    void OnCreate() override;

    void Initialize();
    // Asks for the promotion; `onInterstitialClosed` is called once when it has closed.
    void ShowInterstitial(std::function<void()> onInterstitialClosed);
    // Opens the consent window; `onGdprClosed` is called once with the answer given.
    void ShowGdpr(std::function<void()> onGdprClosed);
    bool GetGdprValue();
    void CheckGdprCountry();
    void RequestSquare();
    void ShowSquare();
    void ShowSquare(glm::vec2 position);
    void HideSquare();
};
