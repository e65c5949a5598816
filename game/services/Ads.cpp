#include "game/services/Ads.h"

#include <memory>

#include "engine/core/AppFocus.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/services/quarrow/AdvertisementManager.h"
#include "game/services/quarrow/QuarrowSDK.h"

namespace {

// One request's answer from the layer. The layer's callback holds it too, so an answer that
// comes after the wait gave up lands here and goes no further.
struct Pending {
    bool answered = false;
    bool value = false;
};

void trace(const char* kind, const char* result) { eng::Trace::Event("ad", {{"kind", kind}, {"result", result}}); }

// Until the layer answers; or AdWaitSeconds of real time; or FocusGraceSeconds after the app
// came back to the front without an answer (the advertisement was dismissed by the system).
eng::Sequence waitForAnswer(std::shared_ptr<Pending> p) {
    const double start = eng::Time::unscaledTime;
    const long gains = eng::AppFocus::gains;
    double backAt = -1.0;
    co_await eng::Until([&] {
        if (p->answered) return true;
        const double now = eng::Time::unscaledTime;
        if (backAt < 0.0 && eng::AppFocus::gains != gains) backAt = now;
        if (backAt >= 0.0 && now - backAt >= Ads::FocusGraceSeconds) return true;
        return now - start >= Ads::AdWaitSeconds;
    });
}

const char* outcomeName(RewardedAdResult::Outcome o) {
    switch (o) {
    case RewardedAdResult::Outcome::Pending: return "pending";
    case RewardedAdResult::Outcome::Rewarded: return "rewarded";
    case RewardedAdResult::Outcome::NotRewarded: return "not_rewarded";
    case RewardedAdResult::Outcome::Unavailable: return "unavailable";
    case RewardedAdResult::Outcome::Busy: return "busy";
    case RewardedAdResult::Outcome::TimedOut: return "timeout";
    }
    return "?";
}

}  // namespace

void Ads::ShowBanner() {
    GameLogic* logic = S::GameLogic();
    if (!logic || logic->LevelNumber() <= 1) return;
    AdvertisementManager* layer = QuarrowSDK::Advertisement();
    trace("banner", layer ? "requested" : "unavailable");
    if (layer) layer->ShowBanner();
}

eng::Sequence Ads::ShowInterstitial() {
    AdvertisementManager* layer = QuarrowSDK::Advertisement();
    if (!layer || !layer->IsInterstitialAvailable()) {
        trace("interstitial", "unavailable");
        co_return;
    }
    InterstitialIsPlaying = true;
    auto p = std::make_shared<Pending>();
    layer->ShowInterstitial([p](bool value) {
        if (p->answered) return;
        p->answered = true;
        p->value = value;
        interstitialEnded(value);
    });
    co_await waitForAnswer(p);
    if (!p->answered) {
        // Given up: the level change goes on, and a late answer changes nothing.
        p->answered = true;
        InterstitialIsPlaying = false;
        trace("interstitial", "timeout");
        co_return;
    }
    trace("interstitial", p->value ? "shown" : "failed");
}

eng::Sequence Ads::ShowRewardedAd(RewardedAdResult* result) {
    using Outcome = RewardedAdResult::Outcome;
    auto finish = [result](Outcome o) {
        if (result) result->outcome = o;
        trace("rewarded", outcomeName(o));
    };
    if (RewardedAdIsPlaying) {
        // One rewarded video at a time: a second request ends unpaid and leaves the first one's flags.
        finish(Outcome::Busy);
        co_return;
    }
    RewardedAdReceivedPrize = false;
    AdvertisementManager* layer = QuarrowSDK::Advertisement();
    if (!layer || !layer->IsRewardedVideoAvailable()) {
        finish(Outcome::Unavailable);
        co_return;
    }
    RewardedAdIsPlaying = true;
    auto p = std::make_shared<Pending>();
    layer->ShowRewardedVideo([p](bool value) {
        if (p->answered) return;
        p->answered = true;
        p->value = value;
        receiveRewardedAdPrize(value);
    });
    co_await waitForAnswer(p);
    if (!p->answered) {
        p->answered = true;
        RewardedAdIsPlaying = false;
        RewardedAdReceivedPrize = false;
        finish(Outcome::TimedOut);
        co_return;
    }
    finish(p->value ? Outcome::Rewarded : Outcome::NotRewarded);
}

void Ads::interstitialEnded(bool) { InterstitialIsPlaying = false; }

void Ads::receiveRewardedAdPrize(bool value) {
    RewardedAdIsPlaying = false;
    RewardedAdReceivedPrize = value;
    if (value)
        if (GameLogic* logic = S::GameLogic()) logic->DecrementInterstitialTimer();
}

void Ads::ResetForTests() {
    InterstitialIsPlaying = false;
    RewardedAdIsPlaying = false;
    RewardedAdReceivedPrize = false;
}
