#pragma once
#include <optional>
#include <string>

#include "game/services/quarrow/IAnalyticsManager.h"

namespace quarrow {

// One report of the interface, as a back-end receives it.
struct AnalyticsReport {
    enum class Kind {
        InterstitialShowed,
        RewardVideoValidated,
        BannerLoaded,
        ApplicationInstalled,
        ApplicationSession,
        LevelStarted,
        LevelPassed,
        LevelFailed,
        CustomEvent,
    };
    Kind kind;
    std::string name;  // the level's or the event's
    int score = 0;
    std::optional<float> value;
};
const char* ReportName(AnalyticsReport::Kind kind);

// What the layer's back-ends share: the initialised flag, a start once, and every report of the
// interface handed to the back-end's send() as one AnalyticsReport, only while it is initialised
// (before consent, or after it was withdrawn, nothing leaves the layer).
class AnalyticsBackend : public IAnalyticsManager {
public:
    bool IsInitialized() const override { return initialized; }
    void SetInitialized(bool value) override { initialized = value; }
    void Initialize() override;
    void Stop() override;

    void InterstitialShowed() override { report({AnalyticsReport::Kind::InterstitialShowed}); }
    void RewardVideoValidated() override { report({AnalyticsReport::Kind::RewardVideoValidated}); }
    void BannerLoaded() override { report({AnalyticsReport::Kind::BannerLoaded}); }
    void ApplicationInstalled() override { report({AnalyticsReport::Kind::ApplicationInstalled}); }
    void ApplicationSession() override { report({AnalyticsReport::Kind::ApplicationSession}); }
    void LevelStarted(const std::string& levelName) override { report({AnalyticsReport::Kind::LevelStarted, levelName}); }
    void LevelPassed(const std::string& levelName, int score) override {
        report({AnalyticsReport::Kind::LevelPassed, levelName, score});
    }
    void LevelFailed(const std::string& levelName, int score) override {
        report({AnalyticsReport::Kind::LevelFailed, levelName, score});
    }
    void CustomEvent(const std::string& eventName) override { report({AnalyticsReport::Kind::CustomEvent, eventName}); }
    void CustomEvent(const std::string& eventName, float eventValue) override {
        report({AnalyticsReport::Kind::CustomEvent, eventName, 0, eventValue});
    }

protected:
    // Starts the service's SDK (once per run).
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual void send(const AnalyticsReport& report) = 0;

private:
    void report(const AnalyticsReport& r) {
        if (initialized) send(r);
    }
    bool initialized = false;
};

}  // namespace quarrow
