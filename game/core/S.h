#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "game/core/EndSequence.h"
#include "game/core/Materials.h"
#include "game/shop/CharacterInfo.h"
#include "game/shop/WeaponInfo.h"

class GameLogic;
class InGameUI;
class Player;
class SkinShop;
class ObjectSpawner;
class DebugMenu;
class Ads;
class StaticMethods;

// The registry of the loaded scene's managers. Components reach each other only through it.
// `s` is class-wide: it survives a scene load until the next scene's GameLogic overwrites it,
// and is cleared when its component is destroyed so nothing reads into a dead scene.
class S : public eng::Component {
    SH_COMPONENT(S)
public:
    S();
    ~S() override;

    // ----- authored references, in declaration order -----
    eng::Object* roomLight = nullptr;
    eng::Object* shardParent = nullptr;
    eng::Object* shardVisualParent = nullptr;
    eng::Object* thrownParent = nullptr;
    eng::Object* particleParent = nullptr;
    eng::Object* breakableParent = nullptr;
    ::Materials materials;
    std::vector<TextureSet> textureSets;
    std::vector<CharacterShopSet> characters;
    std::vector<WeaponInfo> weapons;

    static void Reflect(eng::Fields<S>& f);

    void Begin() { begin(); }
    void OnDestroy() override;

    // ----- class-wide accessors of the current instance -----
    static ::GameLogic* GameLogic();
    static ::InGameUI* InGameUI();
    static ::Player* Player();
    static std::vector<WeaponInfo>* Weapons();
    static ::EndSequence* EndSequence();
    static eng::Object* ThrownParent();
    static eng::Object* LevelEndActivatable() { return levelEndActivatable; }
    static void SetLevelEndActivatable(eng::Object* o) { levelEndActivatable = o; }
    static ::SkinShop* SkinShop();
    static ::DebugMenu* DebugMenu();
    static ::ObjectSpawner* ObjectSpawner();
    static ::Ads* Ads();
    static ::StaticMethods* StaticMethods();
    static eng::Object* RoomLight();
    static eng::Object* ShardParent();
    static eng::Object* ShardVisualParent();
    static eng::Object* ParticleParent();
    static eng::Object* BreakableParent();
    static ::Materials* Materials();
    static std::vector<TextureSet>* TextureSets();
    static std::vector<CharacterShopSet>* Characters();

    static S* Instance() { return s; }

private:
    void begin();

    static inline S* s = nullptr;
    static inline eng::Object* levelEndActivatable = nullptr;

    ::InGameUI* inGameUI = nullptr;
    ::SkinShop* skinShop = nullptr;
    ::DebugMenu* debugMenu = nullptr;
    ::ObjectSpawner* objectSpawner = nullptr;
    ::GameLogic* gameLogic = nullptr;
    ::Player* player = nullptr;
    ::Ads* ads = nullptr;
    ::StaticMethods* staticMethods = nullptr;
    std::unique_ptr<::EndSequence> endSequence;
};
