#include "engine/scene/DataAsset.h"

namespace eng {

Json ExpandIncludes(const Json& value, const std::string& file, int depth) {
    if (depth > 16) throw AssetError(file + ": includes nested too deeply");
    if (value.is_object()) {
        if (value.size() == 1 && value.contains("include") && value["include"].is_string()) {
            std::string inc = value["include"].get<std::string>();
            Json j;
            try {
                j = Json::parse(Assets::ReadFile(inc));
            } catch (const AssetError& e) {
                throw AssetError(file + ": include: " + e.what());
            } catch (const std::exception& e) {
                throw AssetError(inc + ": not valid JSON: " + e.what());
            }
            return ExpandIncludes(j, inc, depth + 1);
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
