// The player: weapon list, ready weapon, reload, blocking, the late switch to explosives, aiming and turning.
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <set>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/Slider.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/throwing/Player.h"
#include "game/throwing/Thrown.h"
#include "game/ui/InGameUI.h"
#include "game/ui/SoundManager.h"
#include "tests/game/play/PlayFixture.h"

namespace {
using nlohmann::json;

// The weapons a fresh save is expected to own, in list order. Only Bomb and Dynamite among them
// count as explosives; Fireworks does not.
const WeaponKey kFirstLaunch[] = {WeaponKey::Anvil, WeaponKey::Ball,     WeaponKey::Bomb,
                                  WeaponKey::Boot,  WeaponKey::Brick,    WeaponKey::Clock,
                                  WeaponKey::CRT,   WeaponKey::Dynamite, WeaponKey::Fireworks};

// Puts a player with a camera and a spawn point into the scene and lets GameLogic start it with
// the first-launch weapons. After SetUp a weapon hangs ready, so a test can throw at once.
class PlayerTest : public PlayFixture {
protected:
    // At 30 frames a second the 0.4 s reload takes 12 frames. The tests run 13 to 15 frames to be
    // past it and 9 to be still inside it.
    static constexpr float kDt = 1.0f / 30.0f;
    static constexpr float kThrowForce = 12.0f;
    // The screen the camera projects onto, pixels.
    const glm::vec2 screen{1080.0f, 1920.0f};

    // The order counts: the player and the feedback managers must exist before BuildRegistry,
    // whose GameLogic starts the player it finds in the scene.
    void SetUp() override {
        // The first-launch weapons and one more, each with three tiers of its own template.
        std::vector<WeaponInfo> catalogue;
        std::vector<WeaponKey> keys(std::begin(kFirstLaunch), std::end(kFirstLaunch));
        // Known to the catalogue but not owned at first launch, so tests can add a weapon that was
        // not in the list before.
        keys.push_back(WeaponKey::Hammer);
        for (WeaponKey key : keys) {
            WeaponInfo info;
            info.key = key;
            // The position in the list is the tier, so entry 2 is the template named "..._t2".
            for (int tier = 0; tier < 3; ++tier) info.prefabsByTier.push_back(weaponTemplate(key, tier));
            catalogue.push_back(info);
        }
        playerObject = scene.Create("Player");
        playerObject->SetPosition({0, 1.5f, -6});
        eng::Object* cameraObject = scene.Create("Camera", playerObject);
        camera = cameraObject->Add<eng::Camera>();
        camera->pixelSize = screen;
        spawnPoint = scene.Create("SpawnPoint", playerObject);
        // Off to the side of the camera, so the direction of a throw differs from the direction of
        // the camera ray and the two cannot be confused.
        spawnPoint->SetLocalPosition({0.2f, -0.4f, 0.8f});
        player = playerObject->Add<Player>();
        player->spawnPoint = spawnPoint;
        player->throwForce = kThrowForce;
        player->maxTurnDegrees = 35.0f;
        BuildFeedback();
        // The last moment at which a derived fixture can add objects that GameLogic should find.
        beforeRegistry();
        // GameLogic's creation step starts the player, as in the game scene.
        BuildRegistry(catalogue);
        Run(1, kDt);
    }

    // What a case needs in the scene before the registry looks its managers up.
    virtual void beforeRegistry() {}

    static std::string templateName(WeaponKey key, int tier) { return std::string(eng::EnumName(key)) + "_t" + std::to_string(tier); }
    eng::Template* weaponTemplate(WeaponKey key, int tier) {
        // Only the anvil is heavy.
        const ThrowHeaviness heaviness = key == WeaponKey::Anvil ? ThrowHeaviness::Heavy : ThrowHeaviness::Light;
        // Layer 11 is one of the two that aiming ignores, so weapons do not block the aim. Gravity
        // is off, which keeps a hanging weapon in place and its flight straight at the start.
        return MakeTemplate("weapons/" + templateName(key, tier),
                            {{"name", templateName(key, tier)},
                             {"layer", 11},
                             {"components",
                              {{{"type", "RigidBody"}, {"mass", 1.0}, {"useGravity", false}, {"continuous", true}},
                               {{"type", "SphereCollider"}, {"radius", 0.05}},
                               {{"type", "Thrown"}, {"throwHeaviness", eng::EnumName(heaviness)}}}}});
    }
    // `size` is the full extent, so a box of depth 1 centred at z = 10 has its near face at 9.5.
    // Each call registers a template, hence the distinct names the tests pass.
    eng::Object* box(const std::string& name, int layer, const glm::vec3& at, const glm::vec3& size) {
        eng::Template* t = MakeTemplate("test/" + name, {{"name", name},
                                                         {"layer", layer},
                                                         {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}}}});
        return scene.Instantiate(*t, at, glm::quat(1, 0, 0, 0));
    }
    std::vector<std::string> names(const std::vector<eng::Template*>& list) const {
        std::vector<std::string> out;
        // A missing template appears as "null" instead of crashing the comparison.
        for (eng::Template* t : list) out.push_back(t ? t->root.name : "null");
        return out;
    }
    // Replaces the whole owned list and rebuilds the player's lists. It does not spawn, so the
    // weapon already hanging stays and the change shows with the next spawn.
    void own(std::vector<OwnedWeapon> weapons) {
        logic->OwnedWeapons().clear();
        for (const OwnedWeapon& w : weapons) logic->OwnedWeapons().push_back(w);
        player->RefreshWeaponList();
    }
    // The velocity a tap gives, and the ready weapon it was given to.
    glm::vec3 throwAt(glm::vec2 tap, eng::Object** thrownOut = nullptr) {
        // The weapon and its body are read before the throw, because the player's fields belong to
        // the next weapon once the reload ends. A weapon must be ready here, since the body is
        // dereferenced without a check.
        eng::Object* ready = player->rigidbodyTransform;
        eng::RigidBody* body = player->objectRigidbody;
        player->ThrowWeapon(tap);
        if (thrownOut) *thrownOut = ready;
        // Read before another frame runs, so this is the launch velocity itself, untouched by the
        // simulation.
        return body->Velocity();
    }

    eng::Object* playerObject = nullptr;
    eng::Object* spawnPoint = nullptr;
    eng::Camera* camera = nullptr;
    Player* player = nullptr;
};

// Follows the lists from first launch through an upgrade to the next throw, and shows which
// effects are immediate and which wait for a spawn.
TEST_F(PlayerTest, WeaponListFollowsTheOwnedWeaponsAndTheirTiers) {
    std::vector<std::string> expected;
    for (WeaponKey k : kFirstLaunch) expected.push_back(templateName(k, 0));
    EXPECT_EQ(names(player->thrownObjects), expected);
    EXPECT_EQ(names(player->explosives), (std::vector<std::string>{"Bomb_t0", "Dynamite_t0"}));
    ASSERT_NE(player->rigidbodyTransform, nullptr) << "the first weapon hangs ready";
    EXPECT_EQ(player->rigidbodyTransform->Parent(), playerObject);
    EXPECT_NEAR(glm::distance(player->rigidbodyTransform->Position(), spawnPoint->Position()), 0.0f, 1e-5f);
    EXPECT_FALSE(player->objectCollider->Enabled()) << "the ready weapon touches nothing";
    // One second of simulation, enough for gravity to pull the weapon visibly away if it applied.
    Run(30, kDt);
    EXPECT_NEAR(glm::distance(player->rigidbodyTransform->Position(), spawnPoint->Position()), 0.0f, 1e-4f)
        << "it hangs where it was placed, without gravity";

    // An upgrade to tier 2 changes the list at once; the hanging weapon stays until it is thrown.
    eng::Object* hanging = player->rigidbodyTransform;
    // The new list keeps the order of ownership, and each name carries the owned tier.
    own({{WeaponKey::Brick, 2}, {WeaponKey::Hammer, 1}, {WeaponKey::Bomb, 0}});
    EXPECT_EQ(names(player->thrownObjects), (std::vector<std::string>{"Brick_t2", "Hammer_t1", "Bomb_t0"}));
    EXPECT_EQ(names(player->explosives), (std::vector<std::string>{"Bomb_t0"}));
    EXPECT_EQ(player->rigidbodyTransform, hanging);

    // The next spawn comes from the new list, and its throw reports the tier.
    own({{WeaponKey::Brick, 2}});
    // This throws the old hanging weapon. The 13 frames after it, about 0.43 s, let the reload
    // spawn the first one from the new list.
    throwAt(screen * 0.5f);
    Run(13, kDt);
    ASSERT_NE(player->rigidbodyTransform, hanging);
    EXPECT_EQ(player->rigidbodyTransform->name, "Brick_t2");
    // Drops the event of the previous throw, which was of the old weapon.
    trace.Clear();
    throwAt(screen * 0.5f);
    auto throws = trace.Named("throw");
    ASSERT_EQ(throws.size(), 1u);
    EXPECT_EQ(throws[0]["weapon"], "Brick");
    EXPECT_EQ(throws[0]["tier"], 2);
}

// Taps at 0 s and 0.3 s fall within one reload. The second must neither throw now nor be kept for
// later.
TEST_F(PlayerTest, TapsDuringTheReloadAreDropped) {
    player->ThrowWeapon(screen * 0.5f);
    EXPECT_EQ(trace.Named("throw").size(), 1u);
    EXPECT_TRUE(player->reloading);
    Run(9, kDt);  // 0.3 s
    player->ThrowWeapon(screen * 0.5f);
    EXPECT_EQ(trace.Named("throw").size(), 1u) << "the second tap does nothing";
    int frames = 9;
    // The limit of 30 frames ends the loop even if the reload never finishes, and the check after
    // it then fails.
    while (player->reloading && frames < 30) {
        Run(1, kDt);
        ++frames;
    }
    // 12 frames at 1/30 s are 0.4 s. One frame either way is allowed for rounding when the steps
    // are summed.
    EXPECT_NEAR(frames, 12, 1) << "the next weapon hangs ready 0.4 s after the throw";
    EXPECT_EQ(trace.Named("throw").size(), 1u) << "the dropped tap was not queued";
    player->ThrowWeapon(screen * 0.5f);
    EXPECT_EQ(trace.Named("throw").size(), 2u) << "once the next weapon is ready a tap throws again";
}

// Blocking stops new throws only. A reload that began before it must still finish, or the player
// would have nothing in hand when unblocked.
TEST_F(PlayerTest, BlockedRefusesThrowsButLetsARunningReloadFinish) {
    eng::Object* ready = player->rigidbodyTransform;
    player->Blocked = true;
    player->ThrowWeapon(screen * 0.5f);
    EXPECT_TRUE(trace.Named("throw").empty());
    EXPECT_FALSE(player->reloading) << "no reload starts";
    EXPECT_EQ(ready->Parent(), playerObject) << "the weapon still hangs ready";

    player->Blocked = false;
    player->ThrowWeapon(screen * 0.5f);
    ASSERT_EQ(trace.Named("throw").size(), 1u);
    EXPECT_EQ(ready->Parent(), s->thrownParent) << "a thrown weapon moves under the flight holder";
    player->Blocked = true;
    // 14 frames are about 0.47 s, past the end of the reload although the player is blocked
    // throughout.
    Run(14, kDt);
    EXPECT_FALSE(player->reloading);
    EXPECT_NE(player->rigidbodyTransform, ready) << "the reload under way spawned the next weapon";
    player->ThrowWeapon(screen * 0.5f);
    EXPECT_EQ(trace.Named("throw").size(), 1u);
}

// A spawn that makes nothing (no weapon owned that the catalogue knows, or a missing template)
// leaves nothing ready: the weapon in flight is not launched again by the next tap.
TEST_F(PlayerTest, SpawnThatMakesNothingLeavesNoWeaponReady) {
    // Each `prepare` leaves the list in a state from which the next spawn can make nothing, while
    // the weapon already hanging can still be thrown.
    struct Case {
        const char* name;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"empty list", [&] { own({}); }},
        {"unknown key only", [&] { own({{WeaponKey(99), 0}}); }},
        {"missing template", [&] {
             // own() comes first because it rebuilds the list and would undo the null entries.
             own({{WeaponKey::Brick, 0}});
             for (auto& t : player->thrownObjects) t = nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(15, kDt);  // any reload under way ends
        ASSERT_NE(player->rigidbodyTransform, nullptr);
        c.prepare();
        eng::Object* thrown = nullptr;
        // Uses up the last good weapon and keeps hold of it, so that its velocity can be checked
        // while it flies.
        throwAt(screen * 0.5f, &thrown);
        Run(15, kDt);  // the reload spawns from the list that makes nothing
        EXPECT_FALSE(player->reloading);
        EXPECT_EQ(player->rigidbodyTransform, nullptr);
        EXPECT_EQ(player->objectRigidbody, nullptr);
        EXPECT_EQ(player->objectCollider, nullptr);
        trace.Clear();
        // The later tap goes to a different point of the screen, so launching the same body again
        // would change its direction and be noticed.
        const glm::vec3 flying = thrown->Get<eng::RigidBody>()->Velocity();
        player->ThrowWeapon(screen * 0.25f);
        EXPECT_TRUE(trace.Named("throw").empty()) << "a tap with nothing ready throws nothing";
        EXPECT_EQ(thrown->Get<eng::RigidBody>()->Velocity(), flying) << "the weapon in flight is not thrown again";
        // Back to a list that makes weapons for the next case.
        own({{WeaponKey::Brick, 0}});
        // Spawned directly: with nothing ready, no throw is possible and therefore no reload would
        // bring the next weapon.
        player->SpawnObject();
    }
}

// The share is worth destroyed over worth announced. 79 of 100 is still below the threshold, one
// more makes 80 of 100 and switches to explosives, and a list without explosives falls back to all
// weapons.
TEST_F(PlayerTest, FromEightyPercentOnlyExplosivesAreDrawnFallingBackToTheWholeList) {
    struct Case {
        const char* what;
        float addMax;       // worth announced before the spawn
        float addProgress;  // worth destroyed before the spawn
        std::vector<OwnedWeapon> owned;
        bool explosivesOnly;
    };
    const std::vector<OwnedWeapon> firstLaunch = [] {
        std::vector<OwnedWeapon> w;
        for (WeaponKey k : kFirstLaunch) w.push_back({k, 0});
        return w;
    }();
    const std::vector<OwnedWeapon> noExplosives = {{WeaponKey::Brick, 0}, {WeaponKey::Anvil, 1}, {WeaponKey::Ball, 0}};
    // Progress only grows, so the cases run in this order on one level.
    const Case cases[] = {
        {"nothing announced yet", 0.0f, 0.0f, firstLaunch, false},
        {"79 %", 100.0f, 79.0f, firstLaunch, false},
        {"80 %", 0.0f, 1.0f, firstLaunch, true},
        {"80 % without explosives", 0.0f, 0.0f, noExplosives, false},
    };
    for (const Case& c : cases) {
        if (c.addMax > 0.0f) logic->AddMaxProgress(c.addMax);
        if (c.addProgress > 0.0f) logic->AddProgress(c.addProgress);
        own(c.owned);
        // With no explosives owned the `explosives` list is empty, so drawing from it would have
        // no valid index; the expected list is then the whole one.
        const std::vector<eng::Template*> list = c.explosivesOnly ? player->explosives : player->thrownObjects;
        for (uint64_t seed = 1; seed <= 8; ++seed) {
            // The expected name comes from one draw over the list's size. Seeding again lets
            // SpawnObject make the same draw, so a different list or an additional earlier draw
            // would give other names.
            eng::Random::Seed(seed);
            const std::string expected = list[size_t(eng::Random::Range(0, int(list.size())))]->root.name;
            eng::Random::Seed(seed);
            player->SpawnObject();
            EXPECT_EQ(player->rigidbodyTransform->name, expected) << c.what << ", seed " << seed;
        }
    }
    // With the first-launch weapons, the late draws are Bomb or Dynamite only, and both occur.
    own(firstLaunch);
    std::set<std::string> seen;
    // The generator carries on from the last seed of the loop above, so these forty draws are the
    // same on every run.
    for (int i = 0; i < 40; ++i) {
        player->SpawnObject();
        seen.insert(player->rigidbodyTransform->name);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Bomb_t0", "Dynamite_t0"}));
}

// With nothing to hit, the aim point is 3 units along the camera ray. The throw goes from the
// weapon's own position to that point, not parallel to the ray, and is then scaled to the throw
// force of 12.
TEST_F(PlayerTest, EmptySkyAimsThreeUnitsAlongTheCameraRay) {
    const glm::vec2 tap{300.0f, 1400.0f};
    const eng::Ray ray = camera->ScreenPointToRay(tap);
    // Taken before the throw, while the weapon still hangs at the spawn point.
    const glm::vec3 from = player->rigidbodyTransform->Position();
    eng::Object* thrown = nullptr;
    const glm::vec3 v = throwAt(tap, &thrown);
    const glm::vec3 expected = glm::normalize(ray.GetPoint(3.0f) - from) * kThrowForce;
    EXPECT_NEAR(v.x, expected.x, 1e-4f);
    EXPECT_NEAR(v.y, expected.y, 1e-4f);
    EXPECT_NEAR(v.z, expected.z, 1e-4f);
    // The collider is off while the weapon hangs, so the throw has to switch it on.
    EXPECT_TRUE(thrown->Get<eng::Collider>()->Enabled()) << "the thrown weapon collides";
    EXPECT_EQ(Sounds("throw_").size(), 0u) << "no throw sound while the switch is off";
}

// A box on layer 11 or 12 is looked through and the aim lands on the wall at z = 9.5. On layers 9
// and 0 the aim stops at the box's near face, 2 - 0.5 = 1.5.
TEST_F(PlayerTest, AimIgnoresLayersElevenAndTwelve) {
    box("Wall", 0, {0, 1.5f, 10}, {20, 20, 1});  // its face at z = 9.5
    struct Case {
        int blockerLayer;
        float aimedZ;
    };
    int index = 0;
    for (Case c : {Case{11, 9.5f}, Case{12, 9.5f}, Case{9, 1.5f}, Case{0, 1.5f}}) {
        eng::Object* blocker = box("Blocker" + std::to_string(index++), c.blockerLayer, {0, 1.5f, 2}, {4, 4, 1});
        Run(14, kDt);  // the blocker joins the world; the reload of the last throw ends
        const glm::vec3 from = player->rigidbodyTransform->Position();
        const eng::Ray ray = camera->ScreenPointToRay(screen * 0.5f);
        // Solves for the length at which the ray reaches the expected depth. The camera stands at
        // z = -6, so with a centre tap straight along z the length is 7.5 for the blocker and 15.5
        // for the wall.
        const float along = (c.aimedZ - ray.origin.z) / ray.direction.z;
        const glm::vec3 aim = ray.GetPoint(along);
        const glm::vec3 v = throwAt(screen * 0.5f);
        const glm::vec3 expected = glm::normalize(aim - from) * kThrowForce;
        EXPECT_NEAR(glm::distance(v, expected), 0.0f, 1e-3f) << "blocker on layer " << c.blockerLayer;
        // Removed so that it cannot stand in the way of the next case.
        scene.Destroy(blocker);
    }
}

TEST_F(PlayerTest, ThrowSpeedIsTheSameWhateverTheDistance) {
    // Off in the other throw test, which expects silence. The fixture's destructor puts the old
    // value back.
    SoundManager::SoundEnabled = true;
    int index = 0;
    for (float distance : {1.5f, 6.0f, 40.0f}) {
        // The added 0.5 is half the box's depth, so its near face lies exactly `distance` from the
        // player. Because the aim point only sets the direction, the speed stays 12 at 1.5 units
        // as at 40.
        eng::Object* target = box("Target" + std::to_string(index++), 0, {0, 1.5f, -6 + distance + 0.5f}, {6, 6, 1});
        Run(14, kDt);
        eng::Object* thrown = nullptr;
        const glm::vec3 v = throwAt(screen * 0.5f, &thrown);
        EXPECT_NEAR(glm::length(v), kThrowForce, 1e-4f) << distance;
        EXPECT_FALSE(thrown->Get<eng::RigidBody>()->UseGravity()) << "the straight stretch first";
        scene.Destroy(target);
    }
    EXPECT_EQ(Sounds("throw_").size(), 3u) << "every throw plays its throw sound";
}

// The slider value is clamped to 0..1 and spread over 35 degrees on either side of -180, so yaw =
// -215 + 70 x value. A value of 0.25 gives -215 + 17.5 = -197.5, while -0.5 and 1.7 end at the
// limits.
TEST_F(PlayerTest, SliderValueGivesTheYawAroundMinusOneEighty) {
    struct Case {
        float value;
        float yaw;
    };
    for (Case c : {Case{0.0f, -215.0f}, Case{1.0f, -145.0f}, Case{0.5f, -180.0f}, Case{0.25f, -197.5f},
                   Case{-0.5f, -215.0f}, Case{1.7f, -145.0f}}) {
        EXPECT_FLOAT_EQ(player->YawFor(c.value), c.yaw) << c.value;
    }
}

// The HUD's camera slider drives the turn; its range is widened here so the player's own clamp shows.
class PlayerTurnTest : public PlayerTest {
protected:
    // Runs before BuildRegistry, so the HUD is already in the scene when GameLogic looks for it.
    // The types must be registered first, because the template names its components by type.
    void beforeRegistry() override {
        eng::RegisterUIComponents();
        eng::Types::Register<InGameUI>();
        // The HUD wires its slider to the player when it is created, so it comes from data.
        eng::Template* hud = MakeTemplate("test/hud", {{"name", "HUD"},
                                                       {"components", {{{"type", "InGameUI"}, {"cameraSlider", {{"ref", "CameraSlider"}}}}}},
                                                       {"children",
                                                        {{{"name", "CameraSlider"},
                                                          {"components",
                                                           {{{"type", "RectNode"}},
                                                            {{"type", "Slider"}, {"value", 0.5}, {"minValue", -1.0}, {"maxValue", 2.0}}}}}}}});
        eng::Object* o = scene.Instantiate(*hud);
        ui = o->Get<InGameUI>();
        // Looked up by the same name that the template's "cameraSlider" reference uses, so the
        // test moves the very slider the HUD listens to.
        slider = o->Find("CameraSlider")->Get<eng::Slider>();
    }
    eng::Slider* slider = nullptr;
    InGameUI* ui = nullptr;
};

// Goes the whole way from a slider change through the HUD to the player's rotation, and checks the
// traced yaw, the player and the hanging weapon.
TEST_F(PlayerTurnTest, SliderTurnsThePlayerAndEverythingUnderIt) {
    struct Case {
        float value;
        float yaw;
    };
    // Measured before any turn, while the player is unrotated, so it can be turned by each
    // expected rotation in the loop.
    const glm::vec3 weaponOffset = player->rigidbodyTransform->Position() - playerObject->Position();
    for (Case c : {Case{0.0f, -215.0f}, Case{1.0f, -145.0f}, Case{0.5f, -180.0f}, Case{-0.5f, -215.0f}, Case{1.7f, -145.0f}}) {
        trace.Clear();
        // Even with the added 0.01 the values stay inside the slider's -1 to 2, so the slider does
        // not cut them off.
        slider->SetValue(c.value + 0.01f);  // a change, so the slider notifies
        slider->SetValue(c.value);
        auto turns = trace.Named("turn");
        ASSERT_FALSE(turns.empty()) << c.value;
        // The two changes can each leave an event; the last one belongs to the exact value.
        EXPECT_NEAR(turns.back()["yaw"].get<double>(), c.yaw, 1e-4) << c.value;
        const glm::quat expected = glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 1, 0));
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is compared with 1.
        EXPECT_NEAR(std::abs(glm::dot(playerObject->Rotation(), expected)), 1.0f, 1e-5f) << c.value;
        // The ready weapon hangs under the player and turns with it.
        const glm::vec3 turnedOffset = expected * weaponOffset;
        EXPECT_NEAR(glm::distance(player->rigidbodyTransform->Position() - playerObject->Position(), turnedOffset), 0.0f, 1e-4f)
            << c.value;
    }
}
}  // namespace
