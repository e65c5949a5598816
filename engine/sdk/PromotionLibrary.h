#pragma once
#include <functional>
#include <string>

namespace sdk {

// Offline stand-in of the maker's native promotion and consent library (its bridge class on the
// phone). Like the real one it answers on a thread of its own: every listener is called from the
// library's worker thread, never from the caller's. The consent status is the library's own
// storage ("promotion.json" in the data folder).
//
// The promotion screen and the consent window are drawn by the host (this machine has no native
// UI): the host shows them when asked and reports the player's answer with AnswerGdprWindow /
// ClosePromotion.
class PromotionLibrary {
public:
    // Consent status values: 0 accepted, 1 refused, 2 first launch (no answer yet).
    static int IsQuarrowGdprOptin();
    static bool IsQuarrowCountryGdpr() { return true; }
    static std::string GetCrossPromoURL() { return "https://promo.invalid/cross"; }
    // Asks for the promotion: `result` gets a result code, `closed` is called once when it closes.
    static void ShowPromotion(std::function<void(int)> result, std::function<void()> closed);
    // Asks for the consent window: `listener` gets the player's answer once.
    static void OpenQuarrowGdprWindow(std::function<void(bool)> listener);
    // Receives error messages (from the worker thread).
    static void SetErrorCallback(std::function<void(std::string)> callback);

    // ----- the host's side -----
    static bool GdprWindowRequested();
    static bool PromotionRequested();
    // Stores the answer and calls the pending listener (from the worker thread).
    static void AnswerGdprWindow(bool accepted);
    // Reports the promotion's result code and closing (from the worker thread). Codes 3 and 4
    // carry a consent answer given on the promotion screen and store it.
    static void ClosePromotion(int resultCode);

    // Waits until the worker thread has delivered everything queued so far (tests).
    static void Flush();
    // Stops the worker thread and forgets pending requests (end of program, tests).
    static void Shutdown();
};

}  // namespace sdk
