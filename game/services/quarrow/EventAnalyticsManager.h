#pragma once
#include "game/services/quarrow/AnalyticsBackend.h"

namespace quarrow {

// The game-analytics back-end: progression, design and ad events; the install and session
// counters "FirstLaunch" and "SessionCount" in the preferences.
class EventAnalyticsManager final : public AnalyticsBackend {
protected:
    void start() override;
    void stop() override;
    void send(const AnalyticsReport& report) override;
};

}  // namespace quarrow
