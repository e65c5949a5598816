#pragma once
// Field descriptions of component types and plain records, so that templates and scenes can be
// loaded from data by field name. Each type lists its fields once in a static Reflect function:
//
//   class Breakable : public eng::Component {
//       SH_COMPONENT(Breakable)
//   public:
//       float hitPoints = 10;
//       std::vector<eng::Object*> shards;
//       static void Reflect(eng::Fields<Breakable>& f) {
//           f.Field("hitPoints", &Breakable::hitPoints);
//           f.Field("shards", &Breakable::shards);
//       }
//   };
//   // once, in a registration list:  eng::Types::Register<Breakable>();
//
// Values in data: numbers, booleans, strings, enums by name (or number), [x, y, z] vectors,
// [x, y, z, w] quaternions (or {"euler": [x, y, z]} in degrees), colours as [r, g, b(, a)] or
// "#rrggbb(aa)", arrays, nested records as objects, references to nodes of the same template as
// {"ref": "path/from/root"} (components: the first of that type on the node), and assets by name.
#include <array>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace eng {

class Object;
class Template;
using Json = nlohmann::json;

// What reading one value needs: where we are (for messages) and how to resolve node references.
class LoadContext {
public:
    std::string file;
    std::string node;   // path of the node being read, for messages
    std::string field;  // field being read, for messages
    // Resolves a path relative to the reference scope (the template root that owns the field).
    std::function<Object*(const std::string& path)> resolve;
    // Reads that must wait until every node of the instance exists (references).
    std::vector<std::function<void()>>* deferred = nullptr;
    // Check-only mode: values are validated, nothing is written and references are checked by path.
    bool checkOnly = false;
    std::function<bool(const std::string& path)> pathExists;

    [[noreturn]] void Fail(const std::string& what) const;
};

// ----- enums -----
template <class E>
struct EnumNames;  // specialise with SH_ENUM

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names; };

template <class E>
const char* EnumName(E value) {
    auto& n = EnumNames<E>::names;
    auto i = size_t(value);
    return i < n.size() ? n[i] : "?";
}

template <class E>
bool EnumFromName(const std::string& s, E& out) {
    auto& n = EnumNames<E>::names;
    for (size_t i = 0; i < n.size(); ++i)
        if (s == n[i]) {
            out = E(i);
            return true;
        }
    return false;
}

template <class E>
constexpr size_t EnumCount() {
    return EnumNames<E>::names.size();
}

// ----- colours -----
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    glm::vec4 vec() const { return {r, g, b, a}; }
    bool operator==(const Color&) const = default;
};

template <class T>
struct Codec;

template <class T>
class Fields;

template <class T>
concept Reflected = requires(Fields<T>& f) { T::Reflect(f); };

// One described field of a type.
struct FieldInfo {
    std::string name;
    std::function<void(void* object, const Json& value, LoadContext& ctx)> read;
};

// The record of a component type: its name, factory and fields (a base class's fields included).
struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    const FieldInfo* FindField(const std::string& n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

template <class T>
class Fields {
public:
    explicit Fields(std::vector<FieldInfo>& out) : fields(out) {}
    template <class M>
    Fields& Field(const char* name, M T::*member) {
        fields.push_back(FieldInfo{name, [member](void* obj, const Json& v, LoadContext& ctx) {
                                       if (ctx.checkOnly) {
                                           M scratch{};
                                           Codec<M>::Read(v, scratch, ctx);
                                           return;
                                       }
                                       Codec<M>::Read(v, static_cast<T*>(obj)->*member, ctx);
                                   }});
        return *this;
    }
    // A field read by a function of its own: shorthands that set several members at once.
    Fields& Custom(const char* name, std::function<void(T& object, const Json& value, LoadContext& ctx)> read) {
        fields.push_back(FieldInfo{name, [read](void* obj, const Json& v, LoadContext& ctx) {
                                       if (ctx.checkOnly) {
                                           T scratch{};
                                           read(scratch, v, ctx);
                                           return;
                                       }
                                       read(*static_cast<T*>(obj), v, ctx);
                                   }});
        return *this;
    }
    // Lists the fields of a base class (call first, as the base's fields come first).
    template <class B>
    Fields& Base() {
        static_assert(std::is_base_of_v<B, T>);
        Fields<B> b(fields);
        B::Reflect(b);
        return *this;
    }

private:
    std::vector<FieldInfo>& fields;
};

// The registry of component types by name.
class Types {
public:
    template <class T>
    static void Register() {
        T::StaticType();
    }
    static const TypeInfo* Find(const std::string& name);
    static void Add(TypeInfo* info);
    static std::vector<std::string> Names();
};

template <class T>
TypeInfo& MakeTypeInfo(const char* name) {
    static TypeInfo info = [name] {
        TypeInfo t;
        t.name = name;
        if constexpr (!std::is_abstract_v<T>)
            t.create = [] {
                T* c = new T();
                c->updates = HasOwnUpdate<T>;
                return std::unique_ptr<Component>(c);
            };
        if constexpr (Reflected<T>) {
            Fields<T> f(t.fields);
            T::Reflect(f);
        }
        return t;
    }();
    static bool added = (Types::Add(&info), true);
    (void)added;
    return info;
}

// Place inside a component class body.
#define SH_COMPONENT(T)                                                         \
public:                                                                         \
    static ::eng::TypeInfo& StaticType() { return ::eng::MakeTypeInfo<T>(#T); } \
    const ::eng::TypeInfo& Type() const override { return StaticType(); }      \
                                                                                \
private:

// Names of an enum's values, in order from 0: SH_ENUM(RoomType, "Bedroom", "Kitchen", ...)
#define SH_ENUM(E, ...)                                                        \
    template <>                                                                \
    struct eng::EnumNames<E> {                                                 \
        static constexpr auto names = std::to_array<const char*>({__VA_ARGS__}); \
    }

// ----- codecs -----
void ReadNumber(const Json& v, double& out, LoadContext& ctx);
void ReadVec(const Json& v, float* out, int n, LoadContext& ctx);

template <class T>
    requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>)
struct Codec<T> {
    static void Read(const Json& v, T& out, LoadContext& ctx) {
        double d = 0;
        ReadNumber(v, d, ctx);
        if constexpr (std::is_integral_v<T>) {
            if (d != double(int64_t(d))) ctx.Fail("expected a whole number");
        }
        out = T(d);
    }
};

template <>
struct Codec<bool> {
    static void Read(const Json& v, bool& out, LoadContext& ctx) {
        if (v.is_boolean()) out = v.get<bool>();
        else if (v.is_number_integer() && (v.get<int>() == 0 || v.get<int>() == 1)) out = v.get<int>() == 1;
        else ctx.Fail("expected true or false");
    }
};

template <>
struct Codec<std::string> {
    static void Read(const Json& v, std::string& out, LoadContext& ctx) {
        if (!v.is_string()) ctx.Fail("expected a string");
        out = v.get<std::string>();
    }
};

template <NamedEnum E>
struct Codec<E> {
    static void Read(const Json& v, E& out, LoadContext& ctx) {
        if (v.is_string()) {
            if (!EnumFromName(v.get<std::string>(), out)) ctx.Fail("unknown value '" + v.get<std::string>() + "'");
        } else if (v.is_number_integer() && v.get<int64_t>() >= 0 && size_t(v.get<int64_t>()) < EnumCount<E>()) {
            out = E(v.get<int>());
        } else {
            ctx.Fail("expected a value name");
        }
    }
};

template <>
struct Codec<glm::vec2> {
    static void Read(const Json& v, glm::vec2& out, LoadContext& ctx) { ReadVec(v, &out.x, 2, ctx); }
};
template <>
struct Codec<glm::vec3> {
    static void Read(const Json& v, glm::vec3& out, LoadContext& ctx) { ReadVec(v, &out.x, 3, ctx); }
};
template <>
struct Codec<glm::vec4> {
    static void Read(const Json& v, glm::vec4& out, LoadContext& ctx) { ReadVec(v, &out.x, 4, ctx); }
};
template <>
struct Codec<glm::quat> {
    static void Read(const Json& v, glm::quat& out, LoadContext& ctx);
};
template <>
struct Codec<Color> {
    static void Read(const Json& v, Color& out, LoadContext& ctx);
};

template <class T>
struct Codec<std::vector<T>> {
    static void Read(const Json& v, std::vector<T>& out, LoadContext& ctx) {
        if (!v.is_array()) ctx.Fail("expected an array");
        out.clear();
        out.resize(v.size());
        std::string field = ctx.field;
        for (size_t i = 0; i < v.size(); ++i) {
            ctx.field = field + "[" + std::to_string(i) + "]";
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                Codec<bool>::Read(v[i], b, ctx);
                out[i] = b;
            } else {
                Codec<T>::Read(v[i], out[i], ctx);
            }
        }
        ctx.field = field;
    }
};

template <class T, size_t N>
struct Codec<std::array<T, N>> {
    static void Read(const Json& v, std::array<T, N>& out, LoadContext& ctx) {
        if (!v.is_array() || v.size() != N) ctx.Fail("expected an array of " + std::to_string(N));
        for (size_t i = 0; i < N; ++i) Codec<T>::Read(v[i], out[i], ctx);
    }
};

// Plain records with their own Reflect: a JSON object of their fields.
template <Reflected T>
    requires(!std::is_base_of_v<Component, T>)
struct Codec<T> {
    static void Read(const Json& v, T& out, LoadContext& ctx) {
        static const std::vector<FieldInfo> fields = [] {
            std::vector<FieldInfo> f;
            Fields<T> r(f);
            T::Reflect(r);
            return f;
        }();
        if (!v.is_object()) ctx.Fail("expected an object");
        std::string field = ctx.field;
        for (auto& [k, val] : v.items()) {
            const FieldInfo* fi = nullptr;
            for (auto& f : fields)
                if (f.name == k) fi = &f;
            ctx.field = field + "." + k;
            if (!fi) ctx.Fail("unknown field");
            fi->read(&out, val, ctx);
        }
        ctx.field = field;
    }
};

// Node references: {"ref": "path"} or null.
std::string ReadRefPath(const Json& v, LoadContext& ctx, bool& isNull);

template <>
struct Codec<Object*> {
    static void Read(const Json& v, Object*& out, LoadContext& ctx);
};

Object* ResolveRefOrFail(const std::string& path, LoadContext& ctx);

// Component references: the first component of that type on the referenced node.
template <class T>
    requires std::is_base_of_v<Component, T>
struct Codec<T*> {
    static void Read(const Json& v, T*& out, LoadContext& ctx) {
        bool isNull = false;
        std::string path = ReadRefPath(v, ctx, isNull);
        if (isNull) {
            out = nullptr;
            return;
        }
        if (ctx.checkOnly) {
            if (ctx.pathExists && !ctx.pathExists(path)) ctx.Fail("dangling reference '" + path + "'");
            return;
        }
        T** target = &out;
        LoadContext copy = ctx;
        ctx.deferred->push_back([target, path, copy]() mutable {
            Object* o = ResolveRefOrFail(path, copy);
            T* c = o->template Get<T>();
            if (!c) copy.Fail("node '" + path + "' has no " + T::StaticType().name);
            *target = c;
        });
    }
};

// Assets by name.
template <class T>
    requires std::is_base_of_v<Asset, T>
struct Codec<T*> {
    static void Read(const Json& v, T*& out, LoadContext& ctx) {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_string()) ctx.Fail("expected an asset name");
        if (ctx.checkOnly && !Assets::HasLoader(typeid(T))) return;
        try {
            out = Assets::Get<T>(v.get<std::string>());
        } catch (const AssetError& e) {
            ctx.Fail(e.what());
        }
    }
};

}  // namespace eng
