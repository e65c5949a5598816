#pragma once
#include <map>
#include <optional>
#include <string>

namespace sdk {

// Offline stand-in of a game-analytics SDK: progression, design and ad events, written to the
// EventLog under "game_analytics". Its key is kept, never written anywhere.
class GameAnalytics {
public:
    static void Initialize(const std::string& gameKey);
    static bool IsInitialized() { return initialized; }
    // Stops sending for the rest of the run (consent withdrawn).
    static void Stop() { initialized = false; }
    static void ProgressionEvent(const std::string& status, const std::string& level, std::optional<int> score = {});
    static void DesignEvent(const std::string& name, std::optional<float> value = {});
    static void AdEvent(const std::string& action, const std::string& adType, const std::string& network,
                        const std::string& placement);

private:
    static inline bool initialized = false;
    static inline std::string key;
};

// Offline stand-in of an attribution SDK: install, session and ad events under "attribution".
class Attribution {
public:
    static void Init(const std::string& devKey, const std::string& appId);
    static void Start() { started = true; }
    static void Stop() { started = false; }
    static bool Started() { return started; }
    static void SendEvent(const std::string& name, const std::map<std::string, std::string>& parameters);

private:
    static inline bool started = false;
    static inline std::string devKey;
    static inline std::string appId;
};

// Offline stand-in of a social SDK: initialisation and the app-activation report under "social".
class Social {
public:
    static bool IsInitialized() { return initialized; }
    static void Init() { initialized = true; }
    static void ActivateApp();

private:
    static inline bool initialized = false;
};

}  // namespace sdk
