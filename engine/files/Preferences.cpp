/*
 * Serves preferences from one in-memory JSON object, held in a function-local static together with
 * the folder it was read from. Reads and writes go through loaded(), which reads the file again
 * when that folder is no longer the data folder. A change updates the object first and then
 * rewrites the whole file.
 */
#include "engine/files/Preferences.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/files/DataFolder.h"
#include "engine/files/Files.h"

namespace eng {

namespace {
struct Store {
    std::string folder;
    nlohmann::json values = nlohmann::json::object();
};
std::optional<Store>& store() {
    static std::optional<Store> s;
    return s;
}
std::string path(const std::string& folder) { return folder + "/preferences.json"; }

Store& loaded() {
    const std::string folder = DataFolder();
    auto& s = store();
    if (s && s->folder == folder) return *s;
    s.emplace();
    s->folder = folder;
    if (auto bytes = Files::ReadAll(path(folder))) {
        // With exceptions off, broken text gives a discarded value, so is_object() turns away bad
        // JSON and valid JSON such as [1] alike.
        auto j = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (j.is_object()) s->values = j;
        else Log::Warn("preferences: " + path(folder) + " is not readable; starting from defaults");
    }
    return *s;
}
}  // namespace

int Preferences::GetInt(const std::string& key, int defaultValue) {
    const auto& v = loaded().values;
    auto it = v.find(key);
    // A key holding 1.5 or text gives the default here, although HasKey reports it.
    return it != v.end() && it->is_number_integer() ? it->get<int>() : defaultValue;
}

bool Preferences::HasKey(const std::string& key) { return loaded().values.contains(key); }

void Preferences::SetInt(const std::string& key, int value) {
    Store& s = loaded();
    s.values[key] = value;
    const std::string text = s.values.dump(1);
    std::string error;
    if (!Files::WriteAtomically(path(s.folder), {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, true, &error))
        Log::Warn("preferences: " + error);
}

void Preferences::Reload() { store().reset(); }

}  // namespace eng
