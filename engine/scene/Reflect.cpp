/*
 * Turns JSON values into engine field values and keeps the name-to-type table that loading looks
 * types up in. Codecs check the shape of a value before converting it, and a mismatch leaves
 * through LoadContext::Fail as an AssetError naming the place in the data. Object references take
 * two steps: the path is read at once, but the pointer is written by a queued function that the
 * loader runs once the nodes exist.
 */
#include "engine/scene/Reflect.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <map>

#include "engine/scene/Object.h"

namespace eng {
namespace {
// The function-local static is built on first use, so a type can register during static
// initialisation whatever the order of the source files.
std::map<std::string, TypeInfo*>& typeMap() {
    static std::map<std::string, TypeInfo*> m;
    return m;
}
}  // namespace

void LoadContext::Fail(const std::string& what) const {
    std::string msg = file.empty() ? std::string("<data>") : file;
    if (!node.empty()) msg += ": node '" + node + "'";
    if (!field.empty()) msg += ": field '" + field + "'";
    msg += ": " + what;
    throw AssetError(msg);
}

const TypeInfo* Types::Find(const std::string& name) {
    auto it = typeMap().find(name);
    return it == typeMap().end() ? nullptr : it->second;
}

// Stores the pointer without taking ownership, so the record must outlive the table; a second type
// of the same name replaces the first.
void Types::Add(TypeInfo* info) { typeMap()[info->name] = info; }

std::vector<std::string> Types::Names() {
    std::vector<std::string> n;
    for (auto& [k, v] : typeMap()) n.push_back(k);
    return n;
}

void ReadNumber(const Json& v, double& out, LoadContext& ctx) {
    if (!v.is_number()) ctx.Fail("expected a number");
    out = v.get<double>();
    if (!std::isfinite(out)) ctx.Fail("expected a finite number");
}

void ReadVec(const Json& v, float* out, int n, LoadContext& ctx) {
    if (!v.is_array() || int(v.size()) != n) ctx.Fail("expected an array of " + std::to_string(n) + " numbers");
    for (int i = 0; i < n; ++i) {
        double d = 0;
        ReadNumber(v[size_t(i)], d, ctx);
        out[i] = float(d);
    }
}

void Codec<glm::quat>::Read(const Json& v, glm::quat& out, LoadContext& ctx) {
    if (v.is_object() && v.contains("euler")) {
        glm::vec3 e{0.0f};
        ReadVec(v["euler"], &e.x, 3, ctx);
        out = glm::quat(glm::radians(e));
        return;
    }
    // Data order is x, y, z, w while the glm constructor takes w first, hence q[3] leading below.
    // Normalising accepts unscaled input: [0, 0, 0, 2] becomes the identity.
    float q[4] = {0, 0, 0, 1};
    ReadVec(v, q, 4, ctx);
    out = glm::normalize(glm::quat(q[3], q[0], q[1], q[2]));
}

void Codec<Color>::Read(const Json& v, Color& out, LoadContext& ctx) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (s.size() != 7 && s.size() != 9) ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        if (s[0] != '#') ctx.Fail("expected a colour \"#rrggbb\"");
        // Reads the two digits at i as one byte scaled to 0..1: "80" gives 8 * 16 + 0 = 128, then
        // 128 / 255, about 0.502.
        auto hex = [&](size_t i) {
            int val = 0;
            for (size_t k = i; k < i + 2; ++k) {
                char c = s[k];
                int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
                if (d < 0) ctx.Fail("bad hex digit in colour");
                val = val * 16 + d;
            }
            return float(val) / 255.0f;
        };
        out = Color(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f);
        return;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) ctx.Fail("expected a colour [r, g, b(, a)]");
    // Starts at 1 so that a three-number colour keeps an opaque alpha.
    float c[4] = {1, 1, 1, 1};
    ReadVec(v.size() == 3 ? Json::array({v[0], v[1], v[2]}) : v, c, int(v.size()), ctx);
    out = Color(c[0], c[1], c[2], c[3]);
}

std::string ReadRefPath(const Json& v, LoadContext& ctx, bool& isNull) {
    isNull = v.is_null();
    if (isNull) return {};
    if (!v.is_object() || !v.contains("ref") || !v["ref"].is_string())
        ctx.Fail("expected a reference {\"ref\": \"path\"} or null");
    return v["ref"].get<std::string>();
}

Object* ResolveRefOrFail(const std::string& path, LoadContext& ctx) {
    Object* o = ctx.resolve ? ctx.resolve(path) : nullptr;
    if (!o) ctx.Fail("dangling reference '" + path + "'");
    return o;
}

void Codec<Object*>::Read(const Json& v, Object*& out, LoadContext& ctx) {
    bool isNull = false;
    std::string path = ReadRefPath(v, ctx, isNull);
    if (isNull) {
        out = nullptr;
        return;
    }
    if (ctx.checkOnly) {
        // Without a pathExists callback, the check covers only the reference's form.
        if (ctx.pathExists && !ctx.pathExists(path)) ctx.Fail("dangling reference '" + path + "'");
        return;
    }
    // The queued write goes through this address, so the field must not move before the queue
    // runs. The context is copied because the caller changes its field name as it reads on, and a
    // late failure must still name this one.
    Object** target = &out;
    LoadContext copy = ctx;
    ctx.deferred->push_back([target, path, copy]() mutable { *target = ResolveRefOrFail(path, copy); });
}

}  // namespace eng
