#pragma once
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Template.h"
#include "game/core/Enums.h"
#include "game/shop/WeaponInfo.h"
#include "tests/game/play/TraceLog.h"

namespace eng {
class AudioClip;
class AudioSource;
class Material;
}  // namespace eng
class GameLogic;
class HapticManager;
class OutlineEffect;
class S;
class SoundManager;
class StaticMethods;

// Keeps a physics world current for the lifetime of a test, and forgets it afterwards.
struct WorldScope {
    eng::PhysicsWorld world;
    WorldScope() { eng::PhysicsWorld::SetCurrent(&world); }
    ~WorldScope() { eng::PhysicsWorld::SetCurrent(nullptr); }
};

// A small game scene built in code: the engine with a physics world, and on request the
// registry object (S, StaticMethods, GameLogic with a fresh save in a folder of its own), the
// feedback managers with tiny clips, and templates made from JSON.
class PlayFixture : public ::testing::Test {
protected:
    PlayFixture();
    ~PlayFixture() override;

    // ----- frames -----
    void Run(int frames, float dt = 1.0f / 60.0f);

    // ----- content -----
    // A template from the JSON form of its root node, registered under `name`.
    eng::Template* MakeTemplate(const std::string& name, const nlohmann::json& root);
    // A plain material registered under `name`.
    eng::Material* MakeMaterial(const std::string& name);
    // A short silent clip registered under `name` (the trace names sounds by clip).
    eng::AudioClip* MakeClip(const std::string& name);

    // ----- the registry object -----
    // Builds S (holders, materials, the given weapon catalogue), StaticMethods, an outline pattern and
    // GameLogic, whose creation step fills the registry and starts whatever player is already in the scene.
    void BuildRegistry(std::vector<WeaponInfo> catalogue = {});

    // ----- sound and vibration -----
    // SoundManager and HapticManager with clips named after their lists, registered on their first frame.
    void BuildFeedback(float minVolume = 0.2f, float maxVolume = 0.8f);
    // The sounds traced so far whose clip name starts with `prefix`.
    std::vector<nlohmann::json> Sounds(const std::string& prefix) const;

public:
    WorldScope physics;
    eng::Engine engine;
    eng::Scene& scene;
    TraceLog trace;
    std::string dataFolder;

    eng::Object* registry = nullptr;
    S* s = nullptr;
    StaticMethods* statics = nullptr;
    GameLogic* logic = nullptr;
    OutlineEffect* outlinePattern = nullptr;
    SoundManager* sound = nullptr;
    HapticManager* haptic = nullptr;
    eng::AudioSource* throwSource = nullptr;
    eng::AudioSource* impactSource = nullptr;
    eng::AudioSource* explosionSource = nullptr;
    eng::AudioSource* breakingSource = nullptr;
    // The shared materials of the registry, by kind.
    eng::Material* furnitureMaterial = nullptr;
    eng::Material* furnitureGlowMaterial = nullptr;
    eng::Material* objectMaterial = nullptr;
    eng::Material* objectGlowMaterial = nullptr;
    eng::Material* texturedObjectMaterial = nullptr;
    eng::Material* texturedObjectGlowMaterial = nullptr;
    eng::Material* outsideMaterial = nullptr;
    eng::Material* outsideGlowMaterial = nullptr;
    eng::Material* normalRoomMaterial = nullptr;

private:
    bool savedSound = false;
    bool savedHaptic = false;
};
