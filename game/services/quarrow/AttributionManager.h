#pragma once
#include <string>

#include "game/services/quarrow/AnalyticsBackend.h"

namespace quarrow {

// The attribution back-end: install, session and ad events. Level and design reports are not
// its business (it says so in the log).
class AttributionManager final : public AnalyticsBackend {
private:
    // Public client identifiers; never logged.
    std::string _attributionKey;
    std::string _appId;

protected:
    void start() override;
    void stop() override;
    void send(const AnalyticsReport& report) override;
};

}  // namespace quarrow
