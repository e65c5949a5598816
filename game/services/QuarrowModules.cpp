/*
 * Ties the scene's privacy button and the once-per-run promotion to the cross-promotion layer. The
 * layer is looked up again on each call; without it the square calls do nothing, while the consent
 * window is opened through the promotion library directly.
 */
#include "game/services/QuarrowModules.h"

#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/core/S.h"
#include "game/services/quarrow/CrossPromoManager.h"
#include "game/services/quarrow/QuarrowPromo.h"
#include "game/services/quarrow/QuarrowSDK.h"
#include "game/ui/InGameUI.h"

void QuarrowModules::OnStart() {
    if (InGameUI* ui = S::InGameUI(); ui && ui->gdprButton)
        if (eng::Button* b = ui->gdprButton->Get<eng::Button>()) b->AddListener([] { ShowGDPR(); });

    // Tested after the button is bound, because each scene brings its own popup to bind. Later
    // copies stop here, before SurviveLoads.
    if (numberOfLevelLoads > 0) return;
    object().SurviveLoads();
    if (CrossPromoManager* promo = QuarrowSDK::CrossPromo()) {
        promo->ShowInterstitial([] { onInterstitialClosed(); });
        promo->RequestSquare();
    }
    numberOfLevelLoads += 1;
}

void QuarrowModules::ShowGDPR() {
    if (CrossPromoManager* promo = QuarrowSDK::CrossPromo()) promo->ShowGdpr(nullptr);
    else quarrow::QuarrowPromo::ShowGDPR();
}

void QuarrowModules::ShowSquare() {
    if (CrossPromoManager* promo = QuarrowSDK::CrossPromo()) promo->ShowSquare();
}

void QuarrowModules::HideSquare() {
    if (CrossPromoManager* promo = QuarrowSDK::CrossPromo()) {
        promo->HideSquare();
        promo->RequestSquare();
    }
}

void QuarrowModules::onInterstitialClosed() {
    if (InGameUI* ui = S::InGameUI()) ui->ResumeInput();
}
