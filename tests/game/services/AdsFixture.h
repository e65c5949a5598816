#pragma once
// A level scene (the core tests' one) with the service layer's entry, over an advertisement
// implementation the test answers by hand, or over the offline panel.
#include <functional>
#include <memory>
#include <vector>

#include "engine/runtime/Script.h"
#include "game/services/quarrow/AdvertisementBase.h"
#include "tests/game/core/CoreFixture.h"

class AdvertisementManager;

// An advertisement implementation that records every request and answers when the test says.
class FakeAdvertisement : public quarrow::AdvertisementBase {
public:
    bool interstitialAvailable = true;
    bool rewardedAvailable = true;
    int initializeCalls = 0, interstitialCalls = 0, rewardedCalls = 0, bannerCalls = 0;
    std::vector<quarrow::BoolCallback> interstitials, rewardeds;

    void Initialize() override { ++initializeCalls; }
    bool IsInterstitialAvailable() override { return interstitialAvailable; }
    void ShowInterstitial(quarrow::BoolCallback onShown) override {
        ++interstitialCalls;
        interstitials.push_back(std::move(onShown));
    }
    bool IsRewardedVideoAvailable() override { return rewardedAvailable; }
    void ShowRewardedVideo(quarrow::BoolCallback onRewardedFinished) override {
        ++rewardedCalls;
        rewardeds.push_back(std::move(onRewardedFinished));
    }
    void ShowBanner(quarrow::Callback onShown) override {
        ++bannerCalls;
        if (onShown) onShown();
    }
    void HideBanner(quarrow::Callback onHidden) override {
        if (onHidden) onHidden();
    }
    void ShowTestSuite() override {}

    // Answers the request made `index`-th (0 = first) with `value`.
    void AnswerRewarded(size_t index, bool value) { rewardeds.at(index)(value); }
    void AnswerInterstitial(size_t index, bool value) { interstitials.at(index)(value); }
};

class AdsFixture : public CoreFixture {
protected:
    AdsFixture();
    ~AdsFixture() override;

    // The next service layer is built over a FakeAdvertisement (kept in `fake`).
    void UseFake();
    // Starts the level and, beside it, the service layer's entry object (once per test: it
    // survives scene loads like the game's).
    void StartWithServices(const Launch& launch);
    // A UI event system in the current scene, so taps reach the panels.
    void AddEventSystem();
    // Taps the centre of a UI element through the touch input (scripted, as the bot taps), and
    // runs the frames the tap takes.
    void Tap(eng::Object* element);

    eng::Script script;

    FakeAdvertisement* fake = nullptr;
    AdvertisementManager* advertisement = nullptr;
};
