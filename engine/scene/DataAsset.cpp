/*
 * Replaces include objects in a JSON tree by the parsed content of the file they name,
 * recursively, as a copy or in place. From there on, errors name the included file.
 */
#include "engine/scene/DataAsset.h"

namespace eng {

namespace {
// The object must hold nothing but this key; with any second key it stays ordinary data.
bool isInclude(const Json& value) {
    return value.size() == 1 && value.contains("include") && value["include"].is_string();
}

Json readInclude(const std::string& inc, const std::string& file) {
    try {
        return ParseJsonText(Assets::ReadFile(inc));
    } catch (const AssetError& e) {
        // An AssetError is reported against the including file, any other failure against the
        // included one.
        throw AssetError(file + ": include: " + e.what());
    } catch (const std::exception& e) {
        throw AssetError(inc + ": not valid JSON: " + e.what());
    }
}
}  // namespace

void ExpandIncludesInPlace(Json& value, const std::string& file, int depth) {
    // Depth grows per nested file, not per JSON level, so a file that includes itself ends here at
    // depth 17.
    if (depth > 16) throw AssetError(file + ": includes nested too deeply");
    if (value.is_object()) {
        if (isInclude(value)) {
            // Copied out first, because the assignment below destroys the node that holds the
            // name.
            const std::string inc = value["include"].get<std::string>();
            value = readInclude(inc, file);
            ExpandIncludesInPlace(value, inc, depth + 1);
            return;
        }
        for (auto& [k, v] : value.items()) ExpandIncludesInPlace(v, file, depth);
    } else if (value.is_array()) {
        for (Json& v : value) ExpandIncludesInPlace(v, file, depth);
    }
}

Json ExpandIncludes(const Json& value, const std::string& file, int depth) {
    if (depth > 16) throw AssetError(file + ": includes nested too deeply");
    if (value.is_object()) {
        if (isInclude(value)) {
            const std::string inc = value["include"].get<std::string>();
            return ExpandIncludes(readInclude(inc, file), inc, depth + 1);
        }
        Json out = Json::object();
        for (auto& [k, v] : value.items()) out[k] = ExpandIncludes(v, file, depth);
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (auto& v : value) out.push_back(ExpandIncludes(v, file, depth));
        return out;
    }
    return value;
}

}  // namespace eng
