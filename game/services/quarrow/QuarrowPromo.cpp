#include "game/services/quarrow/QuarrowPromo.h"

#include "engine/assets/Asset.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/sdk/PromotionLibrary.h"
#include "game/services/quarrow/ConsentWindow.h"
#include "game/services/quarrow/MainThreadExecuter.h"
#include "game/services/quarrow/QuarrowLog.h"

namespace quarrow {

void QuarrowPromo::Initialize() {
    if (QuarrowPromotion && MainThreadExecuter::Initialized()) return;
    if (!QuarrowPromotion) {
        Log("Quarrow runtime SDK version : 1.0.0-offline");
        QuarrowPromotion = std::make_unique<QuarrowPromotionDesktop>();
    }
    MainThreadExecuter::Initialize();
    QuarrowPromotion->Initialize();
}

void QuarrowPromo::RequestQuarrowPromo() {
    Initialize();
    QuarrowPromotion->ShowQuarrowPromo(
        [] {
            for (auto& h : std::vector(onPromotionClosed)) h();
        },
        [](int code) {
            if (code == 3 || code == 4) raiseGdpr(code == 3);
            for (auto& h : std::vector(onPromotionResult)) h(code);
        });
}

void QuarrowPromo::ShowGDPR() {
    Initialize();
    QuarrowPromotion->ShowGDPR([](bool accepted) { raiseGdpr(accepted); });
}

void QuarrowPromo::raiseGdpr(bool accepted) {
    for (auto& h : std::vector(onGDPRResult)) h(accepted);
}

GDPROptInStatus QuarrowPromo::Status() {
    Initialize();
    return QuarrowPromotion->IsGDPROptIn();
}

bool QuarrowPromo::GetGdprValue() { return Status() == GDPROptInStatus::GDPR_ACCEPTED; }

bool QuarrowPromo::IsInGDPRCountry() {
    Initialize();
    return QuarrowPromotion->IsInGDPRCountry();
}

void QuarrowPromo::Reset() {
    QuarrowPromotion.reset();
    onGDPRResult.clear();
    onPromotionResult.clear();
    onPromotionClosed.clear();
}

// ----- the desktop variant -----

GDPROptInStatus QuarrowPromotionDesktop::IsGDPROptIn() {
    const int s = sdk::PromotionLibrary::IsQuarrowGdprOptin();
    Log("Desktop IsGDPR Optin : " + std::to_string(s));
    return s >= 0 && s <= 2 ? GDPROptInStatus(s) : GDPROptInStatus::GDPR_FIRST_LAUNCH;
}

void QuarrowPromotionDesktop::Initialize() {
    Log("Desktop SDK native initialized.");
    sdk::PromotionLibrary::SetErrorCallback([](std::string message) {
        MainThreadExecuter::RunInUpdate([message] { Log("native error: " + message, LogLevel::ERROR); });
    });
}

void QuarrowPromotionDesktop::ShowQuarrowPromo(std::function<void()> closedCallback,
                                               std::function<void(int)> promotionResultCallback) {
    Log("Desktop requesting quarrow crosspromo.");
    sdk::PromotionLibrary::ShowPromotion(
        [promotionResultCallback](int code) { MainThreadExecuter::RunInUpdate([=] { promotionResultCallback(code); }); },
        [closedCallback] { MainThreadExecuter::RunInUpdate(closedCallback); });
}

bool QuarrowPromotionDesktop::IsInGDPRCountry() {
    const bool in = sdk::PromotionLibrary::IsQuarrowCountryGdpr();
    Log(std::string("Desktop isInGDPRCountry : ") + (in ? "True" : "False"));
    return in;
}

void QuarrowPromotionDesktop::ShowGDPR(std::function<void(bool)> callback) {
    Log("Desktop showing GDPR.");
    sdk::PromotionLibrary::OpenQuarrowGdprWindow(
        [callback](bool accepted) { MainThreadExecuter::RunInUpdate([=] { callback(accepted); }); });
    ConsentWindow::Open();
}

}  // namespace quarrow
