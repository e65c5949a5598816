#pragma once
#include <glm/vec2.hpp>

namespace quarrow::internal {

// The layer's cross-promotion manager, over the promotion facade. GetGdprValue() is the player's
// consent as the advertisement and analytics start-ups read it.
class CrossPromoManager {
public:
    void Initialize();
    void ShowInterstitial();
    void ShowGdpr();
    bool GetGdprValue();
    void CheckGdprCountry();
    void RequestSquare();
    void ShowSquare(glm::vec2 position);
    void HideSquare();
};

}  // namespace quarrow::internal
