#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarrow {

enum class GDPROptInStatus { GDPR_ACCEPTED = 0, GDPR_REFUSED = 1, GDPR_FIRST_LAUNCH = 2 };

// The platform side of cross-promotion and consent.
class QuarrowPromotionInterface {
public:
    virtual ~QuarrowPromotionInterface() = default;
    virtual GDPROptInStatus IsGDPROptIn() = 0;
    virtual void Initialize() = 0;
    virtual void ShowQuarrowPromo(std::function<void()> closedCallback, std::function<void(int)> promotionResultCallback) = 0;
    virtual bool IsInGDPRCountry() = 0;
    virtual void ShowGDPR(std::function<void(bool)> callback) = 0;
};

// The class-wide promotion facade: the platform variant, and the events its answers raise (on the
// frame thread).
class QuarrowPromo {
public:
    static void Initialize();
    static void RequestQuarrowPromo();
    static void ShowGDPR();
    static bool GetGdprValue();
    static GDPROptInStatus Status();
    static bool IsInGDPRCountry();

    // Handlers of the consent result and the promotion's closing (frame thread).
    static inline std::vector<std::function<void(bool)>> onGDPRResult;
    static inline std::vector<std::function<void(int)>> onPromotionResult;
    static inline std::vector<std::function<void()>> onPromotionClosed;

    // The variant in use; tests may set one before first use.
    static inline std::unique_ptr<QuarrowPromotionInterface> QuarrowPromotion;
    // Forgets the variant and the handlers (tests only).
    static void Reset();

private:
    static void raiseGdpr(bool accepted);
};

// The desktop variant over the offline promotion library: the library answers from its own
// thread; every answer is handed to the frame thread through the MainThreadExecuter. The consent
// window is an in-game window.
class QuarrowPromotionDesktop : public QuarrowPromotionInterface {
public:
    GDPROptInStatus IsGDPROptIn() override;
    void Initialize() override;
    void ShowQuarrowPromo(std::function<void()> closedCallback, std::function<void(int)> promotionResultCallback) override;
    bool IsInGDPRCountry() override;
    void ShowGDPR(std::function<void(bool)> callback) override;
};

}  // namespace quarrow
