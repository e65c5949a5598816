#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Scene;
}

namespace sdk {

// Offline stand-in of an ad-mediation SDK. Its one network is a house advertisement (the
// template "sdk/HouseAd"): ad units load asynchronously (ready after a delay; a failed load is
// retried with a doubling back-off), a shown one fills the screen with a countdown and a close
// control, and a rewarded one pays only when watched to the end. Events are delivered from
// Update(), which the host calls once per frame on the frame thread.
class MediationSdk {
public:
    using Handler = std::function<void(const std::string& unit)>;

    // ----- set-up -----
    static void SetSdkKey(const std::string& key);  // kept, never logged
    static void InitializeSdk();
    static bool IsInitialized();
    static void SetHasUserConsent(bool consent);
    static bool HasUserConsent();

    // ----- units -----
    static void LoadInterstitial(const std::string& unit);
    static bool IsInterstitialReady(const std::string& unit);
    static void ShowInterstitial(const std::string& unit);
    static void LoadRewardedAd(const std::string& unit);
    static bool IsRewardedAdReady(const std::string& unit);
    static void ShowRewardedAd(const std::string& unit);
    static void CreateBanner(const std::string& unit);
    static void ShowBanner(const std::string& unit);
    static void HideBanner(const std::string& unit);
    static bool BannerShown(const std::string& unit);
    // Opens the SDK's debugger panel (template "sdk/MediationDebugger": its state, its units and
    // theirs, refreshed every frame, and a close control).
    static void ShowMediationDebugger();
    // True once the debugger has been opened (since the last Reset).
    static bool DebuggerShown();
    // What the debugger panel shows, one line a row.
    static std::string DebuggerText();

    // ----- events (subscribers live for the program run) -----
    static inline std::vector<std::function<void()>> OnSdkInitialized;
    static inline std::vector<Handler> OnInterstitialHidden, OnInterstitialDisplayFailed, OnRewardedAdHidden,
        OnRewardedAdReceivedReward, OnBannerLoadFailed, OnBannerExpanded;

    // ----- behaviour of the offline network (tests change these) -----
    static inline double initDelay = 0.5;      // seconds until initialised
    static inline double loadDelay = 1.0;      // seconds until a unit is ready
    static inline int failNextLoads = 0;       // this many next loads fail
    static inline double firstRetryDelay = 2.0;  // back-off: 2, 4, 8 ... at most 64 s
    static inline float interstitialSeconds = 5.0f;
    static inline float rewardedSeconds = 15.0f;

    // The frame pump: timers, loads, the house advertisement's countdown, event delivery.
    static void Update(double now);
    // The house advertisement on screen closes (its close control; `watched` when it ran to the end).
    static void CloseShown(bool watchedToEnd);
    static bool Showing();
    // Forgets everything (tests).
    static void Reset();
};

}  // namespace sdk
