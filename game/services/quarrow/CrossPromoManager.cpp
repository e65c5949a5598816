/*
 * Connects the game to the layer's internal cross-promotion manager and brings its results back. A
 * request stores the caller's completion in the callbacks component and then goes to the internal
 * manager; the facade's event later reaches that component, which calls the completion.
 */
#include "game/services/quarrow/CrossPromoManager.h"

#include "engine/scene/Object.h"
#include "game/services/quarrow/QuarrowInternal.h"
#include "game/services/quarrow/internal/CrossPromoManager.h"

using quarrow::QuarrowPromo;

void QuarrowCallbackBehaviour::OnCreate() {
    // The lambdas call virtual handlers, so a derived class receives an event by overriding its
    // handler. The tokens are kept because OnDestroy needs them to unsubscribe.
    errorToken = QuarrowPromo::onErrorRaised.Subscribe([this](const quarrow::OnErrorRaisedArgs& a) { OnSDKErrorRaised(a); });
    gdprToken = QuarrowPromo::onGDPRResult.Subscribe([this](const quarrow::OnGDPRResultArgs& a) { OnGDPRResult(a); });
    resultToken = QuarrowPromo::onPromotionResult.Subscribe(
        [this](const quarrow::OnPromotionResultArgs& a) { OnPromotionLoadResult(a); });
    closedToken = QuarrowPromo::onPromotionClosed.Subscribe([this] { OnPromotionClosed(); });
    squareToken = QuarrowPromo::onSquareReady.Subscribe([this] { OnSquareReady(); });
}

void QuarrowCallbackBehaviour::OnDestroy() {
    // The subscribed lambdas hold a raw pointer to this component, so leaving them subscribed
    // would let a later event call into a destroyed object.
    QuarrowPromo::onErrorRaised.Unsubscribe(errorToken);
    QuarrowPromo::onGDPRResult.Unsubscribe(gdprToken);
    QuarrowPromo::onPromotionResult.Unsubscribe(resultToken);
    QuarrowPromo::onPromotionClosed.Unsubscribe(closedToken);
    QuarrowPromo::onSquareReady.Unsubscribe(squareToken);
}

void CrossPromoCallbacks::OnGDPRResult(const quarrow::OnGDPRResultArgs& args) {
    // Acceptance starts the analytics (once per run) and sets the mediation flag; a refusal turns
    // both off for the run.
    QuarrowInternal::ApplyConsent(args.HasBeenAccepted);
    // Consent is applied before the completion runs, so the caller continues with the new state in
    // force. Moving the completion out first lets it call ShowGdpr() again and store a new one
    // that is not lost afterwards.
    if (auto closed = std::move(GdprClosed)) closed();
}

void CrossPromoCallbacks::OnPromotionClosed() {
    if (auto closed = std::move(PromotionClosed)) closed();
}

// The receiver sits on the same object as the manager and has to exist before a completion can be
// stored.
void CrossPromoManager::OnCreate() { Callbacks = object().Add<CrossPromoCallbacks>(); }

void CrossPromoManager::Initialize() { QuarrowInternal::CrossPromo().Initialize(); }

void CrossPromoManager::ShowInterstitial(std::function<void()> onInterstitialClosed) {
    // The completion is in place before the library is asked (its answer comes a frame later anyway).
    if (Callbacks) Callbacks->PromotionClosed = std::move(onInterstitialClosed);
    QuarrowInternal::CrossPromo().ShowInterstitial();
}

void CrossPromoManager::ShowGdpr(std::function<void()> onGdprClosed) {
    if (Callbacks) Callbacks->GdprClosed = std::move(onGdprClosed);
    QuarrowInternal::CrossPromo().ShowGdpr();
}

bool CrossPromoManager::GetGdprValue() { return QuarrowInternal::CrossPromo().GetGdprValue(); }
void CrossPromoManager::CheckGdprCountry() { QuarrowInternal::CrossPromo().CheckGdprCountry(); }
void CrossPromoManager::RequestSquare() { QuarrowInternal::CrossPromo().RequestSquare(); }
void CrossPromoManager::ShowSquare() { ShowSquare(DefaultSquarePosition); }
void CrossPromoManager::ShowSquare(glm::vec2 position) { QuarrowInternal::CrossPromo().ShowSquare(position); }
void CrossPromoManager::HideSquare() { QuarrowInternal::CrossPromo().HideSquare(); }
