#pragma once
#include <string>

namespace eng {

// Persistent key-value preferences (whole numbers by key), kept in "preferences.json" in the data
// folder and written at once on every change. Survive restarts; unknown keys read their default.
class Preferences {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    // Forgets what was read, so the next access reads the file of the current data folder again.
    static void Reload();
};

}  // namespace eng
