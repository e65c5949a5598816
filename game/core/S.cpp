/*
 * Fills the scene-wide registry and hands its contents out through static accessors. begin()
 * publishes the component as the current instance and looks up the managers once, so that later
 * calls only read stored pointers; OnDestroy() withdraws it again. Without a current registry the
 * accessors defined here return null, so callers have to test the result. DressMaterials() stands
 * apart: it takes the materials and the texture set as arguments and reads nothing from the
 * registry.
 */
#include "game/core/S.h"

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/GameLogic.h"
#include "game/core/StaticMethods.h"
#include "game/debug/DebugMenu.h"
#include "game/level/ObjectSpawner.h"
#include "game/shop/SkinShop.h"
#include "game/throwing/Player.h"
#include "game/ui/InGameUI.h"

S::S() = default;
S::~S() = default;

void Materials::Reflect(eng::Fields<Materials>& f) {
    f.Field("furnitureGlowMaterial", &Materials::furnitureGlowMaterial)
        .Field("furnitureMaterial", &Materials::furnitureMaterial)
        .Field("texturedObjectGlowMaterial", &Materials::texturedObjectGlowMaterial)
        .Field("texturedObjectMaterial", &Materials::texturedObjectMaterial)
        .Field("objectGlowMaterial", &Materials::objectGlowMaterial)
        .Field("objectMaterial", &Materials::objectMaterial)
        .Field("outsideGlowMaterial", &Materials::outsideGlowMaterial)
        .Field("outsideMaterial", &Materials::outsideMaterial)
        .Field("roomMaterial", &Materials::roomMaterial)
        .Field("ceilingMaterial", &Materials::ceilingMaterial)
        .Field("normalRoomMaterial", &Materials::normalRoomMaterial);
}

void TextureSet::Reflect(eng::Fields<TextureSet>& f) {
    f.Field("ceilingTexture", &TextureSet::ceilingTexture)
        .Field("wallTexture", &TextureSet::wallTexture)
        .Field("floorTexture", &TextureSet::floorTexture)
        .Field("furniturePalette", &TextureSet::furniturePalette)
        .Field("roomPalette", &TextureSet::roomPalette);
}

void DressMaterials(Materials& m, const TextureSet& t, bool withRoomPalette) {
    // A null material is skipped, so the remaining ones are still dressed; a null texture is
    // passed on to SetTexture as it is.
    auto set = [](eng::Material* mat, const char* property, eng::Texture* tex) {
        if (mat) mat->SetTexture(property, tex);
    };
    set(m.furnitureMaterial, "_BaseMap", t.furniturePalette);
    set(m.furnitureGlowMaterial, "_BaseMap", t.furniturePalette);
    set(m.roomMaterial, "_FrontMap", t.wallTexture);
    set(m.roomMaterial, "_SideMap", t.wallTexture);
    set(m.roomMaterial, "_TopMap", t.floorTexture);
    set(m.ceilingMaterial, "_TopMap", t.ceilingTexture);
    // Without the flag the normal room's material keeps whatever texture it already had.
    if (withRoomPalette) set(m.normalRoomMaterial, "_BaseMap", t.roomPalette);
}

// Only the authored references are listed; the manager pointers are left out because begin() finds
// them anew in each scene.
void S::Reflect(eng::Fields<S>& f) {
    f.Field("roomLight", &S::roomLight)
        .Field("shardParent", &S::shardParent)
        .Field("shardVisualParent", &S::shardVisualParent)
        .Field("thrownParent", &S::thrownParent)
        .Field("particleParent", &S::particleParent)
        .Field("breakableParent", &S::breakableParent)
        .Field("materials", &S::materials)
        .Field("textureSets", &S::textureSets)
        .Field("characters", &S::characters)
        .Field("weapons", &S::weapons);
}

void S::begin() {
    // Takes over from an earlier scene's registry at once, without waiting for that one's
    // OnDestroy().
    s = this;
    eng::Scene& sc = scene();
    // The leading :: is needed: inside S the plain name finds the static accessor, not the class.
    // The UI has to be found before the developer menu, which is reached through it.
    inGameUI = sc.FindFirst<::InGameUI>();
    skinShop = sc.FindFirst<::SkinShop>();
    // The advertisement layer arrives with its own screens; the developer menu sits on the
    // canvas's menu node in development builds.
#if SH_DEV_FEATURES
    debugMenu = inGameUI && inGameUI->debugMenu ? inGameUI->debugMenu->Get<::DebugMenu>() : nullptr;
#else
    debugMenu = nullptr;
#endif
    objectSpawner = sc.FindFirst<::ObjectSpawner>();
    gameLogic = Get<::GameLogic>();
    player = sc.FindFirst<::Player>();
    ads = nullptr;
    staticMethods = Get<::StaticMethods>();
    // Owned by the registry, unlike the managers above, which it only points to. A pointer
    // obtained from EndSequence() ends with this component, or with another begin() on it.
    endSequence = std::make_unique<::EndSequence>();
}

// The next registry may have replaced `s` before this one is destroyed; the comparison keeps a
// late destruction from clearing the new one.
void S::OnDestroy() {
    // The scene that this registry points into is going away.
    if (s == this) s = nullptr;
}

::GameLogic* S::GameLogic() { return s ? s->gameLogic : nullptr; }
::InGameUI* S::InGameUI() { return s ? s->inGameUI : nullptr; }
::Player* S::Player() { return s ? s->player : nullptr; }
// Returns the address of the member, not a copy, so edits through it change the registry. The
// result is null only without a registry; an empty list still gives a valid pointer. The same
// holds for the materials, texture sets and characters below.
std::vector<WeaponInfo>* S::Weapons() { return s ? &s->weapons : nullptr; }
::EndSequence* S::EndSequence() { return s ? s->endSequence.get() : nullptr; }
eng::Object* S::ThrownParent() { return s ? s->thrownParent : nullptr; }
::SkinShop* S::SkinShop() { return s ? s->skinShop : nullptr; }
::DebugMenu* S::DebugMenu() { return s ? s->debugMenu : nullptr; }
::ObjectSpawner* S::ObjectSpawner() { return s ? s->objectSpawner : nullptr; }
::Ads* S::Ads() { return s ? s->ads : nullptr; }
::StaticMethods* S::StaticMethods() { return s ? s->staticMethods : nullptr; }
eng::Object* S::RoomLight() { return s ? s->roomLight : nullptr; }
eng::Object* S::ShardParent() { return s ? s->shardParent : nullptr; }
eng::Object* S::ShardVisualParent() { return s ? s->shardVisualParent : nullptr; }
eng::Object* S::ParticleParent() { return s ? s->particleParent : nullptr; }
eng::Object* S::BreakableParent() { return s ? s->breakableParent : nullptr; }
::Materials* S::Materials() { return s ? &s->materials : nullptr; }
std::vector<TextureSet>* S::TextureSets() { return s ? &s->textureSets : nullptr; }
std::vector<CharacterShopSet>* S::Characters() { return s ? &s->characters : nullptr; }
