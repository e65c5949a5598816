#pragma once
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/JsonText.h"
#include "engine/scene/Reflect.h"

namespace eng {

// Expands {"include": "data/file.json"} values anywhere in a JSON tree by that file's content,
// so that large authored tables (catalogues, room lists) live in files of their own.
Json ExpandIncludes(const Json& value, const std::string& file, int depth = 0);
// The same in place: only the include objects are replaced, the rest of the tree is not copied.
void ExpandIncludesInPlace(Json& value, const std::string& file, int depth = 0);

// An authored data record loaded by name from assets/<name>.json ("data/rooms" -> assets/data/rooms.json),
// read field by field through the record's Reflect list. T is a plain record with a static Reflect.
template <Reflected T>
class DataAsset : public Asset {
public:
    T value;

    static void RegisterLoader() {
        Assets::RegisterLoader<DataAsset<T>>([](const std::string& name) {
            std::string file = name + ".json";
            Json j;
            try {
                j = ParseJsonText(Assets::ReadFile(file));
            } catch (const AssetError&) {
                throw;
            } catch (const std::exception& e) {
                throw AssetError(file + ": not valid JSON: " + e.what());
            }
            auto a = std::make_unique<DataAsset<T>>();
            LoadContext ctx;
            ctx.file = file;
            std::vector<std::function<void()>> deferred;
            ctx.deferred = &deferred;
            Codec<T>::Read(ExpandIncludes(j, file), a->value, ctx);
            if (!deferred.empty()) ctx.Fail("a data asset cannot hold node references");
            return a;
        });
    }
};

// A data asset field: the record by name, e.g. "roomTierList": "data/rooms".
template <Reflected T>
struct Codec<DataAsset<T>*> {
    static void Read(const Json& v, DataAsset<T>*& out, LoadContext& ctx) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_string()) ctx.Fail("expected a data asset name");
        try {
            out = Assets::Get<DataAsset<T>>(v.get<std::string>());
        } catch (const AssetError& e) {
            ctx.Fail(e.what());
        }
    }
};

}  // namespace eng
