#pragma once
#include "engine/scene/Reflect.h"

namespace eng {
class Material;
class Texture;
}  // namespace eng

// The shared room, furniture, object and outside materials. Shared assets: changing one of their
// textures changes every renderer that uses it.
struct Materials {
    eng::Material* furnitureGlowMaterial = nullptr;
    eng::Material* furnitureMaterial = nullptr;
    eng::Material* texturedObjectGlowMaterial = nullptr;
    eng::Material* texturedObjectMaterial = nullptr;
    eng::Material* objectGlowMaterial = nullptr;
    eng::Material* objectMaterial = nullptr;
    eng::Material* outsideGlowMaterial = nullptr;
    eng::Material* outsideMaterial = nullptr;
    eng::Material* roomMaterial = nullptr;
    eng::Material* ceilingMaterial = nullptr;
    eng::Material* normalRoomMaterial = nullptr;
    static void Reflect(eng::Fields<Materials>& f);
};

// The five textures that dress the shared materials for one level.
struct TextureSet {
    eng::Texture* ceilingTexture = nullptr;
    eng::Texture* wallTexture = nullptr;
    eng::Texture* floorTexture = nullptr;
    eng::Texture* furniturePalette = nullptr;
    eng::Texture* roomPalette = nullptr;
    static void Reflect(eng::Fields<TextureSet>& f);
};

// Dresses the shared materials with a texture set: the furniture palette on both furniture
// materials, walls and floor on the room shell, the ceiling texture; the normal room's palette only
// when `withRoomPalette` (the level start does, the developer menu's texture choice does not).
void DressMaterials(Materials& m, const TextureSet& t, bool withRoomPalette);
