/*
 * Builds materials from JSON and keeps their named textures, colours and numbers in three maps.
 * Load turns a name into parsed JSON and hands it to FromJson, which fills a new object's maps
 * directly. Later edits go through the setters, each of which takes the next number from a counter
 * shared by all materials, so no two states carry the same version. The getters look up without
 * inserting, so asking for a missing property does not create it.
 */
#include "engine/render/Material.h"

#include "engine/core/JsonText.h"
#include "engine/render/Texture.h"

namespace eng {

namespace {
const char* const kShaders[] = {"lit", "room", "unlit", "particle"};
}

// Appends .json only when it is missing, so "materials/furniture" and "materials/furniture.json"
// read the same file. A parse error is rethrown as AssetError to carry the file name.
std::unique_ptr<Material> Material::Load(const std::string& name) {
    const std::string file = name.ends_with(".json") ? name : name + ".json";
    std::string text = Assets::ReadFile(file);
    Json j;
    try {
        j = ParseJsonText(text);
    } catch (const std::exception& e) {
        throw AssetError(file + ": not valid JSON: " + e.what());
    }
    return FromJson(j, file);
}

// Keys are strict: anything but the known sections and "comment" fails, so a misspelt key is not
// silently ignored. Absent sections keep the defaults of a new Material.
std::unique_ptr<Material> Material::FromJson(const Json& j, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    if (!j.is_object()) ctx.Fail("a material must be an object");
    auto m = std::make_unique<Material>();
    for (auto& [key, value] : j.items()) {
        ctx.field = key;
        if (key == "shader") {
            Codec<std::string>::Read(value, m->shader, ctx);
            bool known = false;
            for (const char* s : kShaders) known = known || m->shader == s;
            if (!known) ctx.Fail("unknown shader '" + m->shader + "' (lit, room, unlit or particle)");
        } else if (key == "textures") {
            if (!value.is_object()) ctx.Fail("expected an object of property: texture name");
            for (auto& [prop, tex] : value.items()) {
                ctx.field = "textures." + prop;
                Texture* t = nullptr;
                Codec<Texture*>::Read(tex, t, ctx);
                if (t) t->DecodeAhead();
                // A null texture is stored too; HasProperty then reports the key although
                // GetTexture returns null.
                m->textures[prop] = t;
            }
        } else if (key == "colors") {
            if (!value.is_object()) ctx.Fail("expected an object of property: colour");
            for (auto& [prop, c] : value.items()) {
                ctx.field = "colors." + prop;
                Color col;
                Codec<Color>::Read(c, col, ctx);
                m->colors[prop] = col;
            }
        } else if (key == "floats") {
            if (!value.is_object()) ctx.Fail("expected an object of property: number");
            for (auto& [prop, f] : value.items()) {
                ctx.field = "floats." + prop;
                float v = 0.0f;
                Codec<float>::Read(f, v, ctx);
                m->floats[prop] = v;
            }
        } else if (key != "comment") {
            ctx.Fail("unknown material key");
        }
    }
    return m;
}

// The copy gets its own version from make_unique. Copying this one's would let a cache take the
// two for the same material. Textures are shared by pointer, not duplicated.
std::unique_ptr<Material> Material::Clone() const {
    auto m = std::make_unique<Material>();
    m->shader = shader;
    m->textures = textures;
    m->colors = colors;
    m->floats = floats;
    m->name = name + " (copy)";
    return m;
}

void Material::SetTexture(const std::string& p, Texture* t) {
    // A texture put on a material is about to be drawn: its pixels may start decoding now.
    if (t) t->DecodeAhead();
    textures[p] = t;
    version = ++lastVersion;
}

Texture* Material::GetTexture(const std::string& p) const {
    auto it = textures.find(p);
    return it == textures.end() ? nullptr : it->second;
}

void Material::SetColor(const std::string& p, const Color& c) {
    colors[p] = c;
    version = ++lastVersion;
}

Color Material::GetColor(const std::string& p, const Color& fallback) const {
    auto it = colors.find(p);
    return it == colors.end() ? fallback : it->second;
}

void Material::SetFloat(const std::string& p, float v) {
    floats[p] = v;
    version = ++lastVersion;
}

float Material::GetFloat(const std::string& p, float fallback) const {
    auto it = floats.find(p);
    return it == floats.end() ? fallback : it->second;
}

bool Material::HasProperty(const std::string& p) const {
    return textures.count(p) || colors.count(p) || floats.count(p);
}

// Color() is passed because GetColor's default fallback has alpha 0, which would make every
// material without _Color blended. An _Alpha of 0.9995 still counts as opaque, 0.5 does not.
bool Material::Transparent() const {
    return shader == "particle" || GetFloat("_Alpha", 1.0f) < 0.999f || GetColor("_Color", Color()).a < 0.999f;
}

}  // namespace eng
