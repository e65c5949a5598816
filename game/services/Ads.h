#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/sequence/Sequence.h"

// How one rewarded-video request ended, for the screen that made it. Every request has its own,
// so two screens waiting at once never read each other's prize.
struct RewardedAdResult {
    enum class Outcome {
        Pending,      // still waiting
        Rewarded,     // watched to the reward
        NotRewarded,  // closed early or failed
        Unavailable,  // none could be shown
        Busy,         // another rewarded video was playing; this request ended at once
        TimedOut,     // no answer within the time limit, or the app came back without one
    };
    Outcome outcome = Outcome::Pending;
    bool Rewarded() const { return outcome == Outcome::Rewarded; }
    bool Done() const { return outcome != Outcome::Pending; }
};

// The game's advertisements: the banner from level number 2, the interstitial between levels and
// the rewarded videos the player asks for, over the service layer's QuarrowSDK::Advertisement().
// All operations are class-wide; the flags survive scene loads.
//
// A screen asks for a rewarded video by awaiting ShowRewardedAd(&result) in a timed sequence and
// reads `result` (or RewardedAdReceivedPrize) afterwards. Every wait ends: at the latest after
// AdWaitSeconds of real time, or shortly after the app regains focus without an answer.
class Ads : public eng::Component {
    SH_COMPONENT(Ads)
public:
    static void Reflect(eng::Fields<Ads>& f) {}

    static inline bool InterstitialIsPlaying = false;
    static inline bool RewardedAdIsPlaying = false;
    static inline bool RewardedAdReceivedPrize = false;

    // A wait for the layer's answer gives up after this much real time.
    static constexpr float AdWaitSeconds = 60.0f;
    // After the app regains focus, the answer may still come within this much real time.
    static constexpr float FocusGraceSeconds = 1.0f;

    // Before the first frame of every level: the banner, from level number 2 on.
    static void ShowBanner();
    // Shows an interstitial if the layer has one; ends when it has closed.
    static eng::Sequence ShowInterstitial();
    // Shows a rewarded video if the layer has one; ends when it has closed. `result`, if given,
    // receives this request's own outcome. A request made while a rewarded video plays ends at
    // once, not rewarded, and changes no flag.
    static eng::Sequence ShowRewardedAd(RewardedAdResult* result = nullptr);
    // Whether a rewarded video is on screen now (screens keep their ad buttons dead meanwhile).
    static bool RewardedAdBusy() { return RewardedAdIsPlaying; }

    // Completion callbacks given to the layer.
    static void interstitialEnded(bool value);
    static void receiveRewardedAdPrize(bool value);

    // Starts every flag afresh (tests only; a program run starts with them false).
    static void ResetForTests();
};
