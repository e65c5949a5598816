#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/scene/Reflect.h"

namespace eng {

class Texture;

// A shader plus named properties. Shared materials are assets ("materials/furniture" ->
// assets/materials/furniture.json): a change shows on every renderer that uses it. A copy
// (MeshRenderer::MaterialInstance) belongs to one renderer.
//
// File form: {"shader": "lit" | "room" | "unlit" | "particle",
//             "textures": {"_BaseMap": "textures/palette_warm.png"},
//             "colors": {"_Color": "#ffffff", "_EmissionColor": [0, 0, 0]},
//             "floats": {"_Alpha": 1, "_Grayscale": 0}}
//
// Properties the shaders read: _BaseMap (lit, unlit, particle), _FrontMap/_SideMap/_TopMap
// (room: picked by which way the face looks), _Color (tint), _EmissionColor (added light: the
// hit flash), _Alpha (fade; below 1 the object is drawn blended), _Grayscale (0..1
// desaturation), _Tiling (room: texture repeats per metre; 0 = use the mesh's uvs).
class Material : public Asset {
public:
    std::string shader = "lit";

    static std::unique_ptr<Material> Load(const std::string& name);
    static std::unique_ptr<Material> FromJson(const Json& j, const std::string& file);
    // A copy with the same shader and properties, owned by the caller.
    std::unique_ptr<Material> Clone() const;

    void SetTexture(const std::string& property, Texture* texture);
    Texture* GetTexture(const std::string& property) const;
    void SetColor(const std::string& property, const Color& color);
    // The colour, or `fallback` when the material does not set it.
    Color GetColor(const std::string& property, const Color& fallback = Color(0, 0, 0, 0)) const;
    void SetFloat(const std::string& property, float value);
    float GetFloat(const std::string& property, float fallback = 0.0f) const;
    bool HasProperty(const std::string& property) const;

    const std::map<std::string, Texture*>& Textures() const { return textures; }
    // Changes with every change and differs between any two materials, so that caches keyed on
    // a material can tell it changed (or is a new one at a reused address).
    uint64_t Version() const { return version; }
    // Drawn blended (an _Alpha below 1, a _Color alpha below 1, or the particle shader).
    bool Transparent() const;

private:
    std::map<std::string, Texture*> textures;
    std::map<std::string, Color> colors;
    std::map<std::string, float> floats;
    static inline uint64_t lastVersion = 0;
    uint64_t version = ++lastVersion;
};

}  // namespace eng
