#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace eng {
class Camera;
}

namespace quarrow {

enum class GDPROptInStatus { GDPR_ACCEPTED = 0, GDPR_REFUSED = 1, GDPR_FIRST_LAUNCH = 2 };

struct OnGDPRResultArgs {
    bool HasBeenAccepted = false;
};
struct OnPromotionResultArgs {
    enum PromotionResultEnum {
        PROMOTION_LOADED = 0,
        PROMOTION_LOADED_WITH_VIDEO = 1,
        PROMOTION_FAILED_UNDEFINED_ERROR = 2,
        __PROMOTION_GDPR_ACCEPTED = 3,
        __PROMOTION_GDRP_REFUSED = 4,
        PROMOTION_FAILED_ALREADY_IN_PROGRESS = 5,
    };
    int PromotionResult = 0;
};
struct OnErrorRaisedArgs {
    std::string Message;
};

// A list of handlers that can be left again: Subscribe hands back a token for Unsubscribe, so a
// receiver that goes away with its scene is never called afterwards. Raising calls a snapshot, so
// a handler may subscribe or leave while it runs.
template <class... Args>
class PromoEvent {
public:
    using Handler = std::function<void(Args...)>;
    int Subscribe(Handler h) {
        handlers.emplace_back(++lastToken, std::move(h));
        return lastToken;
    }
    void Unsubscribe(int token) {
        std::erase_if(handlers, [token](const auto& e) { return e.first == token; });
    }
    void Raise(Args... args) const {
        const auto snapshot = handlers;
        for (const auto& [token, h] : snapshot)
            if (stillSubscribed(token)) h(args...);
    }
    void Clear() { handlers.clear(); }
    size_t Count() const { return handlers.size(); }

private:
    bool stillSubscribed(int token) const {
        for (const auto& e : handlers)
            if (e.first == token) return true;
        return false;
    }
    std::vector<std::pair<int, Handler>> handlers;
    int lastToken = 0;
};

// The platform side of cross-promotion and consent.
class QuarrowPromotionInterface {
public:
    virtual ~QuarrowPromotionInterface() = default;
    virtual GDPROptInStatus IsGDPROptIn() = 0;
    virtual void Initialize() = 0;
    virtual void ShowQuarrowPromo(std::function<void()> closedCallback, std::function<void(int)> promotionResultCallback) = 0;
    virtual void ShowSquare(glm::vec2 screenSpaceCoordinates) = 0;
    virtual void FetchSquare(std::function<void()> squareReadyCallback) = 0;
    virtual void RemoveSquare() = 0;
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
    static void FetchSquare();
    static void ShowSquare(glm::vec2 screenSpaceCoordinates);
    // A point in the world, shown where the camera sees it.
    static void ShowSquare(glm::vec3 worldSpaceCoordinates, eng::Camera& camera);
    static void RemoveSquare();

    // Frame thread.
    static inline PromoEvent<const OnGDPRResultArgs&> onGDPRResult;
    static inline PromoEvent<const OnPromotionResultArgs&> onPromotionResult;
    static inline PromoEvent<> onPromotionClosed;
    static inline PromoEvent<const OnErrorRaisedArgs&> onErrorRaised;
    static inline PromoEvent<> onSquareReady;

    // The variant in use; tests may set one before first use.
    static inline std::unique_ptr<QuarrowPromotionInterface> QuarrowPromotion;
    // Forgets the variant and the handlers (tests only).
    static void Reset();

private:
    static void raiseGdpr(bool accepted);
};

// The desktop variant over the offline promotion library: the library answers from its own
// thread; every answer is handed to the frame thread through the MainThreadExecuter. The
// promotion screen, the square and the consent window are in-game windows.
class QuarrowPromotionDesktop : public QuarrowPromotionInterface {
public:
    GDPROptInStatus IsGDPROptIn() override;
    void Initialize() override;
    void ShowQuarrowPromo(std::function<void()> closedCallback, std::function<void(int)> promotionResultCallback) override;
    void ShowSquare(glm::vec2 screenSpaceCoordinates) override;
    void FetchSquare(std::function<void()> squareReadyCallback) override;
    void RemoveSquare() override;
    bool IsInGDPRCountry() override;
    void ShowGDPR(std::function<void(bool)> callback) override;
};

}  // namespace quarrow
