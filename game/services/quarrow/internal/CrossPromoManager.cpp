/*
 * Offers the static promotion facade as an ordinary object for the service layer. It holds no
 * state, and since the facade sets itself up on use, the calls need no particular order.
 */
#include "game/services/quarrow/internal/CrossPromoManager.h"

#include "game/services/quarrow/QuarrowLog.h"
#include "game/services/quarrow/QuarrowPromo.h"

namespace quarrow::internal {

void CrossPromoManager::Initialize() { QuarrowPromo::Initialize(); }
void CrossPromoManager::ShowInterstitial() { QuarrowPromo::RequestQuarrowPromo(); }
void CrossPromoManager::ShowGdpr() { QuarrowPromo::ShowGDPR(); }
bool CrossPromoManager::GetGdprValue() { return QuarrowPromo::GetGdprValue(); }
// The answer is dropped here; callers who need it ask the facade.
void CrossPromoManager::CheckGdprCountry() { QuarrowPromo::IsInGDPRCountry(); }
void CrossPromoManager::RequestSquare() { QuarrowPromo::FetchSquare(); }
void CrossPromoManager::ShowSquare(glm::vec2 position) {
    Log("[CrossPromotion] OnSquareReady.");
    QuarrowPromo::ShowSquare(position);
}
void CrossPromoManager::HideSquare() { QuarrowPromo::RemoveSquare(); }

}  // namespace quarrow::internal
