/*
 * Serves interstitials, rewarded videos and banners through the mediation SDK. Initialize sets the
 * key and the consent, starts the SDK and subscribes to its events; the first ads are loaded once
 * the SDK reports that it is ready. A show request stores its completion in a member, and the
 * SDK's events later take it out and call it. A pump component on a persistent object drives the
 * SDK each frame.
 */
#include "game/services/quarrow/MediationManager.h"

#include "engine/core/Time.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/MediationSdk.h"
#include "game/services/quarrow/AdvertisementManager.h"
#include "game/services/quarrow/QuarrowInternal.h"
#include "game/services/quarrow/QuarrowLog.h"
#include "game/services/quarrow/QuarrowSDK.h"

using sdk::MediationSdk;

void MediationPump::OnUpdate() { MediationSdk::Update(eng::Time::unscaledTime); }

namespace quarrow {

const GameConfiguration& MediationManager::ids() const {
    // Static because a reference to it is returned: with no configuration, callers read empty ids
    // instead of a dangling object.
    static const GameConfiguration none;
    if (!Configuration) return none;
    return ConfigurationType == ConfigType::Ios ? Configuration->IosConfiguration : Configuration->AndroidConfiguration;
}

void MediationManager::Initialize() {
    if (eng::Scene* scene = eng::Scene::Current()) {
        eng::Object* pump = scene->Create("__QuarrowMediation");
        pump->SurviveLoads();
        pump->Add<MediationPump>();
    }
    MediationSdk::SetSdkKey(ids().MediationAppId);
    // Consent first: no request goes out before the SDK knows the player's answer.
    MediationSdk::SetHasUserConsent(QuarrowInternal::mediationUserConsent);
    MediationSdk::InitializeSdk();
    MediationSdk::OnSdkInitialized.push_back([this] { OnSDKInitialized(); });
    MediationSdk::OnInterstitialHidden.push_back([this](const std::string&) {
        MediationSdk::LoadInterstitial(ids().InterstitialId);
        // The completion is moved to a local before the call, so a callback that asks for the next
        // interstitial can store a new one without overwriting the function that is running.
        if (auto done = std::move(interstitialDone)) done(true);
    });
    MediationSdk::OnInterstitialDisplayFailed.push_back([this](const std::string&) {
        if (auto done = std::move(interstitialDone)) done(false);
    });
    MediationSdk::OnRewardedAdReceivedReward.push_back([this](const std::string&) {
        rewardEarned = true;
        if (auto done = std::move(rewardedDone)) done(true);
    });
    MediationSdk::OnRewardedAdHidden.push_back([this](const std::string&) {
        MediationSdk::LoadRewardedAd(ids().RewardedVideoId);
        // A reward reported with (or after) the closing still counts; the completion goes once.
        if (auto done = std::move(rewardedDone)) done(rewardEarned);
    });
    MediationSdk::OnBannerLoadFailed.push_back([](const std::string&) {
        // Takes back the displayed flag that ShowBanner sets at the moment of the request, before
        // the load has succeeded.
        if (::AdvertisementManager* a = QuarrowSDK::Advertisement()) a->SetBannerDisplayed(false);
    });
    MediationSdk::OnBannerExpanded.push_back([this](const std::string&) {
        if (auto shown = std::move(bannerShown)) shown();
    });
}

// Makes the first load of each full-screen ad; later loads come from the hidden events. The banner
// has to be created before it can be shown.
void MediationManager::OnSDKInitialized() {
    MediationSdk::CreateBanner(ids().BannerId);
    // A banner asked for while the SDK was still starting shows now.
    if (bannerWanted) MediationSdk::ShowBanner(ids().BannerId);
    MediationSdk::LoadInterstitial(ids().InterstitialId);
    MediationSdk::LoadRewardedAd(ids().RewardedVideoId);
}

bool MediationManager::IsInterstitialAvailable() { return MediationSdk::IsInterstitialReady(ids().InterstitialId); }

void MediationManager::ShowInterstitial(BoolCallback onShown) {
    // A refused request answers false at once and leaves the stored completion of an earlier one
    // untouched.
    if (!MediationSdk::IsInterstitialReady(ids().InterstitialId)) {
        Log("Interstitial is not ready");
        if (onShown) onShown(false);
        return;
    }
    interstitialDone = std::move(onShown);
    MediationSdk::ShowInterstitial(ids().InterstitialId);
}

bool MediationManager::IsRewardedVideoAvailable() { return MediationSdk::IsRewardedAdReady(ids().RewardedVideoId); }

void MediationManager::ShowRewardedVideo(BoolCallback onRewardedFinished) {
    if (!MediationSdk::IsRewardedAdReady(ids().RewardedVideoId)) {
        if (onRewardedFinished) onRewardedFinished(false);
        return;
    }
    // Cleared for each video: otherwise a reward from an earlier one would make a video closed
    // early complete with true.
    rewardEarned = false;
    rewardedDone = std::move(onRewardedFinished);
    MediationSdk::ShowRewardedAd(ids().RewardedVideoId);
}

void MediationManager::ShowBanner(Callback onShown) {
    // At most one pending banner handler: a new request replaces the old one.
    bannerShown = std::move(onShown);
    bannerWanted = true;
    // Before the SDK is ready only the wish is recorded, and OnSDKInitialized acts on it.
    if (MediationSdk::IsInitialized()) MediationSdk::ShowBanner(ids().BannerId);
    if (::AdvertisementManager* a = QuarrowSDK::Advertisement()) a->SetBannerDisplayed(true);
}

void MediationManager::HideBanner(Callback) {
    // Clearing the wish also cancels a banner requested while the SDK was still starting.
    bannerWanted = false;
    MediationSdk::HideBanner(ids().BannerId);
}

void MediationManager::ShowTestSuite() { MediationSdk::ShowMediationDebugger(); }

}  // namespace quarrow
