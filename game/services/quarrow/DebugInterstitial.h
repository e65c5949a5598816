#pragma once
// Development builds only: the offline advertisement panel.
#if SH_DEV_FEATURES
#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace eng {
class Text;
class Button;
class Image;
}  // namespace eng

enum class InterstitialDebugType { Interstitial = 0, RewardedVideo = 1 };

// A local panel shown in place of an advertisement. Its close button fills radially over the hide
// timer and can be pressed once full (closed, success); the skip control closes it at any time
// without success. A panel that goes away unclosed (a scene load) reports no success.
class DebugInterstitial : public eng::Component {
    SH_COMPONENT(DebugInterstitial)
public:
    // ----- authored -----
    eng::Text* text = nullptr;
    eng::Button* HideButton = nullptr;
    eng::Image* hideFill = nullptr;
    eng::Button* skipButton = nullptr;

    static void Reflect(eng::Fields<DebugInterstitial>& f);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void Initialize(float hideTimer, InterstitialDebugType kind);
    // The closed event, with the success flag; raised once.
    std::function<void(bool)> onClosed;

    float HideTimer() const { return hideTimer; }
    float Elapsed() const { return elapsed; }
    InterstitialDebugType Kind() const { return kind; }

private:
    void close(bool success);
    float hideTimer = 3.0f;
    float elapsed = 0.0f;
    InterstitialDebugType kind = InterstitialDebugType::Interstitial;
    bool closed = false;
};

SH_ENUM(InterstitialDebugType, "Interstitial", "RewardedVideo");
#endif
