#pragma once
#include <functional>
#include <string>

namespace sdk {

// Offline stand-in of the maker's native promotion and consent library (its bridge class on the
// phone). Like the real one it answers on a thread of its own: every listener is called from the
// library's worker thread, never from the caller's. The consent status is the library's own
// storage ("promotion.json" in the data folder).
//
// The promotion screen, the square and the consent window are drawn by the host (this machine has
// no native UI): the host shows them when the library says so and reports the player's answer
// with AnswerGdprWindow / ClosePromotion.
//
// Promotions are for returning players: the first launch on a device (where the consent question
// comes first) gets none, each later launch features the next of the studio's other games.
class PromotionLibrary {
public:
    // Result codes of a promotion request.
    static constexpr int kLoaded = 0, kFailed = 2, kConsentAccepted = 3, kConsentRefused = 4, kAlreadyInProgress = 5;

    // One of the studio's other games.
    struct PromotedGame {
        const char* id;  // store id
        const char* title;
        const char* tagline;
    };
    static constexpr int kPromotionCount = 3;
    static const PromotedGame& Promotion(int index);

    // Counts this launch in the library's storage (once per program run).
    static void Initialize();
    // Launches counted so far, this one included (0 before Initialize).
    static int Launches();
    // The game this launch features.
    static int FeaturedPromotion();

    // Consent status values: 0 accepted, 1 refused, 2 first launch (no answer yet).
    static int IsQuarrowGdprOptin();
    static bool IsQuarrowCountryGdpr() { return true; }
    static std::string GetCrossPromoURL() { return "https://promo.invalid/cross"; }
    // Asks for the promotion: `result` gets kLoaded when the promotion is ready to be shown (the
    // host shows it), kFailed when there is none (then `closed` follows at once), or
    // kAlreadyInProgress when one is up already (this request gets nothing more); `closed` is
    // called once when the promotion closes.
    static void ShowPromotion(std::function<void(int)> result, std::function<void()> closed);
    // Prepares the square (a small tile of the featured game): `ready` is called once it can be shown.
    static void FetchSquare(std::function<void()> ready);
    static bool SquareReady();
    // The player picked a promoted game: its store page would open (nothing leaves this machine).
    static void OpenPromotedGame(int index);
    // Asks for the consent window: `listener` gets the player's answer once.
    static void OpenQuarrowGdprWindow(std::function<void(bool)> listener);
    // Receives error messages (from the worker thread).
    static void SetErrorCallback(std::function<void(std::string)> callback);

    // ----- the host's side -----
    static bool GdprWindowRequested();
    static bool PromotionRequested();
    // Stores the answer and calls the pending listener (from the worker thread).
    static void AnswerGdprWindow(bool accepted);
    // The promotion on screen closed (from the worker thread: the closed listener). Codes 3 and 4
    // carry a consent answer given on the promotion screen: stored, and reported to the result
    // listener before the closing.
    static void ClosePromotion(int resultCode = kLoaded);

    // Waits until the worker thread has delivered everything queued so far (tests).
    static void Flush();
    // Stops the worker thread and forgets pending requests (end of program, tests).
    static void Shutdown();
};

}  // namespace sdk
