/*
 * Simulates an advertising SDK: loads are timers, advertisements are house templates placed in the
 * current scene, and results are callbacks queued in one static State. Update drives it all: it
 * sets the clock, finishes initialisation, advances the units and then delivers the queued events.
 * Showing an advertisement opens a HouseAdView, which reports back through CloseShown. Handlers
 * therefore run inside Update, not inside the call that caused the event.
 */
#include "engine/sdk/MediationSdk.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/assets/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/sdk/HouseAdView.h"

namespace sdk {

namespace {
// Loading ends in Ready or Failed, and Failed goes back to Loading by itself once its wait is
// over. Showing a Ready unit makes it Idle, and it stays so until another load is asked for.
enum class UnitState { Idle, Loading, Ready, Failed };
struct Unit {
    UnitState state = UnitState::Idle;
    double due = 0.0;  // when loading ends, or when a failed load is retried
    // Failures in a row; they lengthen the retry delay and are cleared by a successful load.
    int failures = 0;
};
struct Shown {
    std::string unit;
    bool rewarded = false;
    bool rewardSent = false;
    eng::Object* view = nullptr;
};
struct State {
    std::string key;
    bool consent = false;
    bool initStarted = false, initialized = false;
    double initAt = 0.0;
    double now = 0.0;
    std::map<std::string, Unit> interstitials, rewardeds;
    std::map<std::string, bool> banners;
    std::vector<std::function<void()>> events;  // delivered at the next Update
    bool showing = false;
    Shown shown;
    bool debugger = false;
    eng::Object* bannerView = nullptr;  // the house banner on screen
};
State& st() {
    static State s;
    return s;
}

void post(std::function<void()> e) { st().events.push_back(std::move(e)); }

template <class H>
void raise(std::vector<H>& handlers, const std::string& unit) {
    // Loops over a copy, since a handler may add or remove handlers while it runs.
    for (auto& h : std::vector<H>(handlers)) h(unit);
}

// Restarts the delay whatever the state, so loading a Ready unit makes it unready again.
// `failures` is kept, or the retry delay would never grow.
void startLoad(Unit& u) {
    u.state = UnitState::Loading;
    u.due = st().now + MediationSdk::loadDelay;
}

void advance(std::map<std::string, Unit>& units) {
    for (auto& [name, u] : units) {
        if (u.state == UnitState::Loading && st().now >= u.due) {
            // One counter serves all units: interstitials use it up before rewarded units, each
            // kind in order of name.
            if (MediationSdk::failNextLoads > 0) {
                --MediationSdk::failNextLoads;
                u.state = UnitState::Failed;
                // Doubles the wait per failure, up to 64 seconds: a first delay of 2 gives 2, 4,
                // 8, 16, 32, 64 and then stays there. Capping the shift at 5 keeps it from
                // overflowing after many failures.
                u.due = st().now + std::min(64.0, MediationSdk::firstRetryDelay * double(1 << std::min(u.failures, 5)));
                ++u.failures;
                eng::Trace::Event("mediation", {{"unit_state", "failed"}, {"retry_in", u.due - st().now}});
            } else {
                u.state = UnitState::Ready;
                u.failures = 0;
            }
        } else if (u.state == UnitState::Failed && st().now >= u.due) {
            startLoad(u);
        }
    }
}

bool show(std::map<std::string, Unit>& units, const std::string& unit, bool rewarded) {
    auto it = units.find(unit);
    if (st().showing || it == units.end() || it->second.state != UnitState::Ready) return false;
    eng::Scene* scene = eng::Scene::Current();
    eng::Template* t = eng::Assets::Find<eng::Template>("sdk/HouseAd");
    // Tested before any state changes, so a unit that cannot be shown for lack of a scene or
    // template stays Ready.
    if (!scene || !t) return false;
    it->second.state = UnitState::Idle;  // a shown advertisement is used up
    st().showing = true;
    st().shown = Shown{unit, rewarded, false, scene->Instantiate(*t)};
    st().shown.view->SurviveLoads();
    if (auto* v = st().shown.view->GetInChildren<HouseAdView>(true))
        v->Begin(rewarded ? MediationSdk::rewardedSeconds : MediationSdk::interstitialSeconds, rewarded);
    eng::Trace::Event("screen", {{"name", "house_ad"}, {"state", "open"}, {"kind", rewarded ? "rewarded" : "interstitial"}});
    return true;
}
}  // namespace

void MediationSdk::SetSdkKey(const std::string& key) { st().key = key; }

void MediationSdk::InitializeSdk() {
    // Further calls are ignored and do not push initAt back.
    if (st().initStarted) return;
    st().initStarted = true;
    st().initAt = st().now + initDelay;
}

bool MediationSdk::IsInitialized() { return st().initialized; }
void MediationSdk::SetHasUserConsent(bool consent) { st().consent = consent; }
bool MediationSdk::HasUserConsent() { return st().consent; }

// The map creates a unit the first time its name is loaded; the ready and show calls only look it
// up.
void MediationSdk::LoadInterstitial(const std::string& unit) { startLoad(st().interstitials[unit]); }
bool MediationSdk::IsInterstitialReady(const std::string& unit) {
    auto it = st().interstitials.find(unit);
    return it != st().interstitials.end() && it->second.state == UnitState::Ready;
}
void MediationSdk::ShowInterstitial(const std::string& unit) {
    // Posted rather than raised, so the caller's handler is not entered before this call returns.
    if (!show(st().interstitials, unit, false)) post([unit] { raise(OnInterstitialDisplayFailed, unit); });
}

void MediationSdk::LoadRewardedAd(const std::string& unit) { startLoad(st().rewardeds[unit]); }
bool MediationSdk::IsRewardedAdReady(const std::string& unit) {
    auto it = st().rewardeds.find(unit);
    return it != st().rewardeds.end() && it->second.state == UnitState::Ready;
}
void MediationSdk::ShowRewardedAd(const std::string& unit) {
    // A rewarded unit that cannot show reports itself hidden, without a reward.
    if (!show(st().rewardeds, unit, true)) post([unit] { raise(OnRewardedAdHidden, unit); });
}

void MediationSdk::CreateBanner(const std::string& unit) { st().banners[unit] = false; }
void MediationSdk::ShowBanner(const std::string& unit) {
    if (!st().banners.count(unit)) {
        post([unit] { raise(OnBannerLoadFailed, unit); });
        return;
    }
    st().banners[unit] = true;
    // The banner units share one view, so it is built only when none is alive.
    if (!st().bannerView || st().bannerView->Destroyed()) {
        st().bannerView = nullptr;
        eng::Scene* scene = eng::Scene::Current();
        if (eng::Template* t = eng::Assets::Find<eng::Template>("sdk/HouseBanner"); scene && t) {
            st().bannerView = scene->Instantiate(*t);
            st().bannerView->SurviveLoads();
        }
    }
    post([unit] { raise(OnBannerExpanded, unit); });
}
void MediationSdk::HideBanner(const std::string& unit) {
    if (st().banners.count(unit)) st().banners[unit] = false;
    if (st().bannerView && !st().bannerView->Destroyed()) st().bannerView->scene().Destroy(st().bannerView);
    st().bannerView = nullptr;
}
bool MediationSdk::BannerShown(const std::string& unit) {
    auto it = st().banners.find(unit);
    return it != st().banners.end() && it->second;
}

void MediationSdk::ShowMediationDebugger() {
    st().debugger = true;
    eng::Log::Info("mediation debugger: " + std::to_string(st().interstitials.size() + st().rewardeds.size()) +
                   " units, initialised " + (st().initialized ? "yes" : "no") + ", consent " +
                   (st().consent ? "yes" : "no"));
    eng::Trace::Event("screen", {{"name", "mediation_debugger"}, {"state", "open"}});
    eng::Scene* scene = eng::Scene::Current();
    eng::Template* t = eng::Assets::Find<eng::Template>("sdk/MediationDebugger");
    // Looks for an open panel first, so repeated calls do not stack several.
    if (scene && t && !scene->FindObject("MediationDebugger")) scene->Instantiate(*t)->SurviveLoads();
}

namespace {
std::string unitLine(const char* kind, const std::string& name, const Unit& u) {
    std::string line = kind;
    line += "  ";
    line += name;
    line += "：";
    switch (u.state) {
        case UnitState::Idle: line += "空闲"; break;
        case UnitState::Loading: line += "加载中"; break;
        case UnitState::Ready: line += "已就绪"; break;
        case UnitState::Failed:
            line += "加载失败，";
            // Rounded up and never below zero: 2.3 seconds left shows 3.
            line += std::to_string(int(std::ceil(std::max(0.0, u.due - st().now))));
            line += " 秒后重试";
            break;
    }
    return line;
}
}  // namespace

std::string MediationSdk::DebuggerText() {
    const State& s = st();
    std::string text = "SDK：";
    text += s.initialized ? "已初始化" : s.initStarted ? "初始化中" : "未启动";
    text += "\n用户同意：";
    text += s.consent ? "是" : "否";
    text += "\n广告网络：自家广告（离线）";
    // The maps are sorted by name, so lines keep their order from one refresh to the next.
    for (const auto& [name, u] : s.interstitials) (text += "\n") += unitLine("插页", name, u);
    for (const auto& [name, u] : s.rewardeds) (text += "\n") += unitLine("激励视频", name, u);
    for (const auto& [name, shown] : s.banners) {
        text += "\n横幅  ";
        text += name;
        text += shown ? "：显示中" : "：已隐藏";
    }
    if (s.showing) text += s.shown.rewarded ? "\n正在播放：激励视频" : "\n正在播放：插页";
    return text;
}

bool MediationSdk::DebuggerShown() { return st().debugger; }

bool MediationSdk::Showing() { return st().showing; }

void MediationSdk::CloseShown(bool watchedToEnd) {
    if (!st().showing) return;
    // The state is copied and cleared before the view is destroyed, because the view's OnDestroy
    // may call back here; it then finds nothing showing and returns.
    Shown s = st().shown;
    st().showing = false;
    st().shown = Shown{};
    if (s.view && !s.view->Destroyed()) s.view->scene().Destroy(s.view);
    eng::Trace::Event("screen", {{"name", "house_ad"}, {"state", "closed"}, {"watched", watchedToEnd}});
    const std::string unit = s.unit;
    if (s.rewarded) {
        // The reward is queued ahead of the hidden event, so handlers learn of it before they hear
        // that the advertisement closed.
        if (watchedToEnd && !s.rewardSent) post([unit] { raise(OnRewardedAdReceivedReward, unit); });
        post([unit] { raise(OnRewardedAdHidden, unit); });
    } else {
        post([unit] { raise(OnInterstitialHidden, unit); });
    }
}

void MediationSdk::Update(double now) {
    State& s = st();
    // Set first, because the loads and retries started below count from this time.
    s.now = now;
    if (s.initStarted && !s.initialized && now >= s.initAt) {
        s.initialized = true;
        post([] {
            for (auto& h : std::vector(OnSdkInitialized)) h();
        });
    }
    advance(s.interstitials);
    advance(s.rewardeds);
    std::vector<std::function<void()>> batch;
    // Events that handlers post while the batch runs go into the emptied list and wait for the
    // next Update. As the batch is local, a handler may even call Reset without destroying the
    // list being run.
    batch.swap(s.events);
    for (auto& e : batch) e();
}

void MediationSdk::Reset() {
    // The views go first, as the new State below drops the pointers to them.
    if (st().showing && st().shown.view && !st().shown.view->Destroyed()) st().shown.view->scene().Destroy(st().shown.view);
    if (st().bannerView && !st().bannerView->Destroyed()) st().bannerView->scene().Destroy(st().bannerView);
    st() = State{};
    // The clock is the game's, not the SDK's: a start or a load asked for before the next frame
    // step counts its delay from now, not from the time the SDK was first made.
    st().now = eng::Time::unscaledTime;
    // The handler lists and failNextLoads live outside State, so they need clearing one by one.
    // The configured delays keep their values.
    OnSdkInitialized.clear();
    OnInterstitialHidden.clear();
    OnInterstitialDisplayFailed.clear();
    OnRewardedAdHidden.clear();
    OnRewardedAdReceivedReward.clear();
    OnBannerLoadFailed.clear();
    OnBannerExpanded.clear();
    failNextLoads = 0;
}

}  // namespace sdk
