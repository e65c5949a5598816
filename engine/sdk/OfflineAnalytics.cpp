/*
 * Turns analytics calls into JSON entries that go to EventLog under one stream name for each
 * class. Each sender first checks its class's static flag, and an event sent while the flag is off
 * is dropped, not queued for later. For attribution that flag is set by Start, so Init alone,
 * which just keeps the two ids, lets nothing through.
 */
#include "engine/sdk/OfflineAnalytics.h"

#include "engine/sdk/EventLog.h"

namespace sdk {

void GameAnalytics::Initialize(const std::string& gameKey) {
    key = gameKey;
    initialized = true;
}

void GameAnalytics::ProgressionEvent(const std::string& status, const std::string& level, std::optional<int> score) {
    if (!initialized) return;
    nlohmann::json e{{"name", level}, {"kind", "progression"}, {"status", status}};
    // The field is left out when no score is given, so a reader can tell a score of 0 from none.
    if (score) e["score"] = *score;
    EventLog::Append("game_analytics", e);
}

void GameAnalytics::DesignEvent(const std::string& name, std::optional<float> value) {
    if (!initialized) return;
    nlohmann::json e{{"name", name}, {"kind", "design"}};
    if (value) e["value"] = *value;
    EventLog::Append("game_analytics", e);
}

void GameAnalytics::AdEvent(const std::string& action, const std::string& adType, const std::string& network,
                            const std::string& placement) {
    if (!initialized) return;
    EventLog::Append("game_analytics", {{"name", "ad"}, {"kind", "ad"}, {"action", action}, {"ad_type", adType},
                                        {"network", network}, {"placement", placement}});
}

void Attribution::Init(const std::string& key, const std::string& app) {
    devKey = key;
    appId = app;
}

void Attribution::SendEvent(const std::string& name, const std::map<std::string, std::string>& parameters) {
    if (!started) return;
    // Made an object explicitly, so that an empty map is logged as {} and not as null.
    nlohmann::json p = nlohmann::json::object();
    for (const auto& [k, v] : parameters) p[k] = v;
    EventLog::Append("attribution", {{"name", name}, {"parameters", p}});
}

void Social::ActivateApp() {
    if (initialized) EventLog::Append("social", {{"name", "activate_app"}});
}

}  // namespace sdk
