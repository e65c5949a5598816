#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/services/quarrow/IAnalyticsManager.h"

namespace quarrow::internal {

// The layer's analytics fan-out: every report goes to every back-end, in list order. It starts
// with the game-analytics back-end alone; consent adds the attribution back-end and initialises
// them all, once per run. A withdrawn consent stops them for the rest of the run.
class AnalyticsManager {
public:
    AnalyticsManager();
    ~AnalyticsManager();

    void Initialize();
    void Stop();
    bool Started() const { return started; }
    bool Stopped() const { return stopped; }

    void InterstitialShowed();
    void RewardVideoValidated();
    void BannerLoaded();
    void LevelStarted(const std::string& levelName);
    void LevelPassed(const std::string& levelName, int score);
    void LevelFailed(const std::string& levelName, int score);
    void CustomEvent(const std::string& eventName);
    void CustomEvent(const std::string& eventName, float eventValue);

    const std::vector<IAnalyticsManager*>& Backends() const { return _analyticsManagers; }

private:
    std::vector<std::unique_ptr<IAnalyticsManager>> owned;
    std::vector<IAnalyticsManager*> _analyticsManagers;
    bool started = false;
    bool stopped = false;
};

}  // namespace quarrow::internal
