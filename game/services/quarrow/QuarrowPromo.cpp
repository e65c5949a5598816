/*
 * Carries the game's cross-promotion and consent requests to a platform variant and turns the
 * answers into events. Each request on the facade first makes sure that a variant exists, then
 * forwards to it. The desktop variant asks the promotion library, whose callbacks are queued
 * through MainThreadExecuter before they open a window or raise an event. The variant and the
 * handler lists are static, so the whole program shares them until Reset drops them.
 */
#include "game/services/quarrow/QuarrowPromo.h"

#include "engine/render/Camera.h"
#include "engine/sdk/PromotionLibrary.h"
#include "game/services/quarrow/ConsentWindow.h"
#include "game/services/quarrow/MainThreadExecuter.h"
#include "game/services/quarrow/PromotionWindow.h"
#include "game/services/quarrow/QuarrowLog.h"

namespace quarrow {

// Runs at the head of the other requests, so callers need no start-up call of their own. A variant
// that was set beforehand is kept and is not initialised here; it only gets the executer.
void QuarrowPromo::Initialize() {
    if (QuarrowPromotion && MainThreadExecuter::Initialized()) return;
    // Remembered now, because the pointer is already set by the time the last step has to know who
    // made the variant.
    const bool made = !QuarrowPromotion;
    if (made) {
        Log("Quarrow runtime SDK version : 1.0.0-offline");
        QuarrowPromotion = std::make_unique<QuarrowPromotionDesktop>();
    }
    // Made on the frame thread before the library can answer anything.
    MainThreadExecuter::Initialize();
    if (made) QuarrowPromotion->Initialize();
}

void QuarrowPromo::RequestQuarrowPromo() {
    Initialize();
    QuarrowPromotion->ShowQuarrowPromo([] { onPromotionClosed.Raise(); },
                                       [](int code) {
                                           // A promotion request can also end in a consent answer.
                                           // Code 3 raises onGDPRResult with true and then
                                           // onPromotionResult with 3; code 0 raises
                                           // onPromotionResult alone.
                                           if (code == OnPromotionResultArgs::__PROMOTION_GDPR_ACCEPTED ||
                                               code == OnPromotionResultArgs::__PROMOTION_GDRP_REFUSED)
                                               raiseGdpr(code == OnPromotionResultArgs::__PROMOTION_GDPR_ACCEPTED);
                                           onPromotionResult.Raise(OnPromotionResultArgs{code});
                                       });
}

void QuarrowPromo::ShowGDPR() {
    Initialize();
    QuarrowPromotion->ShowGDPR([](bool accepted) { raiseGdpr(accepted); });
}

void QuarrowPromo::raiseGdpr(bool accepted) { onGDPRResult.Raise(OnGDPRResultArgs{accepted}); }

GDPROptInStatus QuarrowPromo::Status() {
    Initialize();
    return QuarrowPromotion->IsGDPROptIn();
}

// A first launch reads as false, just like a refusal; use Status to tell the two apart.
bool QuarrowPromo::GetGdprValue() { return Status() == GDPROptInStatus::GDPR_ACCEPTED; }

bool QuarrowPromo::IsInGDPRCountry() {
    Initialize();
    return QuarrowPromotion->IsInGDPRCountry();
}

void QuarrowPromo::FetchSquare() {
    Initialize();
    QuarrowPromotion->FetchSquare([] { onSquareReady.Raise(); });
}

void QuarrowPromo::ShowSquare(glm::vec2 screenSpaceCoordinates) {
    Initialize();
    QuarrowPromotion->ShowSquare(screenSpaceCoordinates);
}

// The point is projected once, at the call, so the square does not follow when the camera or the
// point moves.
void QuarrowPromo::ShowSquare(glm::vec3 worldSpaceCoordinates, eng::Camera& camera) {
    const glm::vec3 p = camera.WorldToScreenPoint(worldSpaceCoordinates);
    ShowSquare(glm::vec2(p.x, p.y));
}

void QuarrowPromo::RemoveSquare() {
    Initialize();
    QuarrowPromotion->RemoveSquare();
}

void QuarrowPromo::Reset() {
    // The next request makes and initialises a new variant. Clearing an event keeps its token
    // counter: after three subscriptions the next token is 4, so a late Unsubscribe(2) removes no
    // new handler.
    QuarrowPromotion.reset();
    onGDPRResult.Clear();
    onPromotionResult.Clear();
    onPromotionClosed.Clear();
    onErrorRaised.Clear();
    onSquareReady.Clear();
}

// ----- the desktop variant -----

GDPROptInStatus QuarrowPromotionDesktop::IsGDPROptIn() {
    const int s = sdk::PromotionLibrary::IsQuarrowGdprOptin();
    Log("Desktop IsGDPR Optin : " + std::to_string(s));
    // Values outside the enum's range, such as -1 or 7, count as a first launch, which leads to
    // the question being asked rather than to an assumed consent.
    return s >= 0 && s <= 2 ? GDPROptInStatus(s) : GDPROptInStatus::GDPR_FIRST_LAUNCH;
}

void QuarrowPromotionDesktop::Initialize() {
    Log("Desktop SDK native initialized.");
    sdk::PromotionLibrary::Initialize();
    sdk::PromotionLibrary::SetErrorCallback([](std::string message) {
        // The queued step runs after the library's callback has returned, so it carries its own
        // copy of the message.
        MainThreadExecuter::RunInUpdate([message] {
            Log("native error: " + message, LogLevel::ERROR);
            QuarrowPromo::onErrorRaised.Raise(OnErrorRaisedArgs{message});
        });
    });
}

void QuarrowPromotionDesktop::ShowQuarrowPromo(std::function<void()> closedCallback,
                                               std::function<void(int)> promotionResultCallback) {
    Log("Desktop requesting quarrow crosspromo.");
    sdk::PromotionLibrary::ShowPromotion(
        [promotionResultCallback](int code) {
            MainThreadExecuter::RunInUpdate([=] {
                // A loaded promotion is drawn here, for the library.
                if (code == OnPromotionResultArgs::PROMOTION_LOADED ||
                    code == OnPromotionResultArgs::PROMOTION_LOADED_WITH_VIDEO)
                    PromotionWindow::Open(sdk::PromotionLibrary::FeaturedPromotion());
                // Comes after the window is opened, so handlers of a loaded result run with that
                // call already made. An empty callback is allowed.
                if (promotionResultCallback) promotionResultCallback(code);
            });
        },
        [closedCallback] {
            MainThreadExecuter::RunInUpdate([=] {
                if (closedCallback) closedCallback();
            });
        });
}

void QuarrowPromotionDesktop::FetchSquare(std::function<void()> squareReadyCallback) {
    Log("Desktop fetching square.");
    sdk::PromotionLibrary::FetchSquare([squareReadyCallback] {
        MainThreadExecuter::RunInUpdate([=] {
            if (squareReadyCallback) squareReadyCallback();
        });
    });
}

void QuarrowPromotionDesktop::ShowSquare(glm::vec2 screenSpaceCoordinates) {
    // A request that comes too early is dropped, not kept for later; the caller shows the square
    // again once onSquareReady is raised.
    if (!sdk::PromotionLibrary::SquareReady()) {
        Log("Desktop square not ready: nothing shown.", LogLevel::WARNING);
        return;
    }
    PromotionSquare::Show(screenSpaceCoordinates, sdk::PromotionLibrary::FeaturedPromotion());
}

void QuarrowPromotionDesktop::RemoveSquare() { PromotionSquare::Hide(); }

bool QuarrowPromotionDesktop::IsInGDPRCountry() {
    const bool in = sdk::PromotionLibrary::IsQuarrowCountryGdpr();
    Log(std::string("Desktop isInGDPRCountry : ") + (in ? "True" : "False"));
    return in;
}

void QuarrowPromotionDesktop::ShowGDPR(std::function<void(bool)> callback) {
    Log("Desktop showing GDPR.");
    // The callback is handed to the library before the window opens, so a receiver is in place
    // before the player can answer.
    sdk::PromotionLibrary::OpenQuarrowGdprWindow(
        [callback](bool accepted) { MainThreadExecuter::RunInUpdate([=] { callback(accepted); }); });
    ConsentWindow::Open();
}

}  // namespace quarrow
