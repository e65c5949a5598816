#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace eng {
class Text;
class Button;
class Image;
}  // namespace eng

namespace sdk {

// The offline mediation SDK's full-screen house advertisement (template "sdk/HouseAd"): a
// countdown, then the close control. A rewarded one may be closed early, without its reward.
class HouseAdView : public eng::Component {
    SH_COMPONENT(HouseAdView)
public:
    eng::Text* countdownText = nullptr;
    eng::Text* hintText = nullptr;
    eng::Button* closeButton = nullptr;
    eng::Image* progress = nullptr;
    static void Reflect(eng::Fields<HouseAdView>& f);

    void Begin(float seconds, bool rewarded);
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    bool Finished() const { return elapsed >= seconds; }

private:
    float seconds = 5.0f;
    float elapsed = 0.0f;
    bool rewarded = false;
    bool closed = false;
};

}  // namespace sdk
