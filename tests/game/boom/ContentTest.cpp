// The authored templates that use the explosion, chest-key and house-exit components load
// through the engine with every type registered, and carry what their files say.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Asset.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/RegisterEngine.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/core/EndSequence.h"
#include "game/core/GameComponents.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/destruction/ChestRoomKey.h"
#include "game/destruction/SuperBomb.h"
#include "game/level/EndObjectActivator.h"
#include "game/throwing/Explosive.h"
#include "tests/game/boom/BoomFixture.h"

namespace {
namespace fs = std::filesystem;

// Template names (relative to assets/templates, without ".json") whose file names a component type.
std::vector<std::string> templatesUsing(const std::vector<std::string>& types) {
    // Paths come from the source directory macro, so the result does not depend on the working
    // directory the tests start in.
    std::vector<std::string> names;
    const fs::path root = fs::path(SH_SOURCE_DIR) / "assets" / "templates";
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        std::stringstream text;
        text << in.rdbuf();
        // Parsing with exceptions off turns malformed JSON into a discarded value. That is neither
        // object nor array, so scan finds nothing in it and the file is left out of the list
        // without an error here.
        const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
        bool uses = false;
        // Held in a std::function because the lambda has to call itself. It walks the whole tree,
        // so a component on a deeply nested child counts as much as one on the root. The contains
        // checks must stay first: indexing a const json object with an absent key is undefined.
        std::function<void(const nlohmann::json&)> scan = [&](const nlohmann::json& n) {
            if (n.is_object()) {
                if (n.contains("type") && n["type"].is_string() &&
                    std::find(types.begin(), types.end(), n["type"].get<std::string>()) != types.end())
                    uses = true;
                // References to other templates share the list with component types by means of a
                // prefix: "template": "objects/chest_key" matches the entry
                // "template:objects/chest_key". Nesting is not followed, so a file that reaches a
                // chest key through a third template is not found by this test.
                if (n.contains("template") && n["template"].is_string() &&
                    std::find(types.begin(), types.end(), "template:" + n["template"].get<std::string>()) != types.end())
                    uses = true;
                for (const auto& [k, v] : n.items()) scan(v);
            } else if (n.is_array()) {
                for (const auto& v : n) scan(v);
            }
        };
        scan(j);
        // Turns root/weapons/bomb_t0.json into "weapons/bomb_t0", with forward slashes on every
        // platform, which is the form place() and Assets::Get take.
        if (uses) names.push_back(fs::relative(e.path(), root).replace_extension("").generic_string());
    }
    // Directory iteration has no specified order; sorting keeps the load order and the failure
    // output the same between runs.
    std::sort(names.begin(), names.end());
    return names;
}

// Adds the real asset folder and the registered component types to the shared fixture, so the
// tests below work on the shipped templates instead of ones built in code.
class ContentTest : public BoomFixture {
protected:
    void SetUp() override {
        eng::Assets::SetRoot(std::string(SH_SOURCE_DIR) + "/assets");
        eng::RegisterEngine();
        RegisterGameComponents();
        BoomFixture::SetUp();
    }
    // A template that cannot be loaded is recorded as a failure and gives null. ADD_FAILURE does
    // not stop the test, so callers must assert on the result before using it.
    eng::Object* place(const std::string& name, const glm::vec3& at = {0, 0, 0}) {
        eng::Template* t = nullptr;
        try {
            t = eng::Assets::Get<eng::Template>(name);
        } catch (const eng::AssetError& e) {
            ADD_FAILURE() << e.what();
            return nullptr;
        }
        return scene.Instantiate(*t, at, glm::quat(1, 0, 0, 0));
    }
    // Inactive objects have to be included: the chest key test counts a key after its root has
    // been switched off.
    template <class T>
    static std::vector<T*> all(eng::Object* root) {
        std::vector<T*> out;
        root->GetAllInChildren<T>(out, true);
        return out;
    }
};

TEST_F(ContentTest, TemplatesUsingTheseComponentsLoad) {
    const std::vector<std::string> names =
        templatesUsing({"Explosive", "SuperBomb", "ChestRoomKey", "EndSequencePart", "EndObjectActivator",
                        "EndSequenceCollider", "template:objects/super_bomb", "template:objects/chest_key"});
    // With no names the loop below would pass without checking anything, for instance after a
    // component type is renamed.
    ASSERT_FALSE(names.empty());
    for (const std::string& n : names) {
        // Catching inside the loop lets one run report each template that fails with an
        // AssetError, not just the first.
        try {
            eng::Assets::Get<eng::Template>(n);
        } catch (const eng::AssetError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST_F(ContentTest, ExplosiveWeaponsCarryTheirAuthoredValuesAndExplode) {
    struct Case {
        const char* name;
        ThrowHeaviness heaviness;
        float force, radius, damage, percentageAffected, timer;
    };
    // As the weapon files author them.
    const Case cases[] = {
        {"weapons/bomb_t0", ThrowHeaviness::Medium, 200, 2.6f, 45, 80, 0.8f},
        {"weapons/grenade_t0", ThrowHeaviness::Light, 150, 2.2f, 35, 80, 1},
        {"weapons/barrel_t0", ThrowHeaviness::Heavy, 260, 4.5f, 90, 50, 0.1f},
        {"weapons/holy_grenade_t0", ThrowHeaviness::Medium, 400, 6, 150, 40, 2},
        {"weapons/mini_nuke_t0", ThrowHeaviness::Heavy, 1500, 30, 500, 25, 1},
    };
    int index = 0;
    for (const Case& c : cases) {
        // The weapons stand 200 units apart (x = 0, 200, ... 800), well beyond the largest radius
        // of 30, so no blast reaches a neighbour.
        eng::Object* w = place(c.name, {200.0f * float(index++), 1, 0});
        ASSERT_NE(w, nullptr) << c.name;
        // Looked up by the base type on purpose, then narrowed, so the lookup by Thrown is tested
        // along with the values.
        auto* e = dynamic_cast<Explosive*>(w->Get<Thrown>());
        ASSERT_NE(e, nullptr) << c.name << ": the throw finds it as a thrown weapon";
        EXPECT_EQ(e->throwHeaviness, c.heaviness) << c.name;
        EXPECT_FLOAT_EQ(e->explosionForce, c.force) << c.name;
        EXPECT_FLOAT_EQ(e->explosionRadius, c.radius) << c.name;
        EXPECT_FLOAT_EQ(e->damage, c.damage) << c.name;
        EXPECT_FLOAT_EQ(e->percentageAffected, c.percentageAffected) << c.name;
        EXPECT_FLOAT_EQ(e->explosionTimer, c.timer) << c.name;
        EXPECT_FALSE(e->remainAfterExplosion) << c.name;
        ASSERT_NE(e->explosionEffect, nullptr) << c.name;
        EXPECT_EQ(&e->explosionEffect->object(), w->Find("Explosion")) << c.name;
        Run(1, kDt);
        trace.Clear();
        hit(*w, 1.0f);
        // The division is cut to a whole number, so two extra frames cover the lost fraction and
        // rounding. With a step of 0.02, a timer of 0.1 would give 5 + 2 = 7 frames, or 6 if the
        // quotient lands just under 5.
        Run(int(c.timer / kDt) + 2, kDt);
        auto explosions = trace.Named("explosion");
        ASSERT_EQ(explosions.size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(explosions[0]["radius"].get<float>(), c.radius) << c.name;
        EXPECT_FLOAT_EQ(explosions[0]["damage"].get<float>(), c.damage) << c.name;
        EXPECT_FALSE(w->ActiveSelf()) << c.name;
        // The effect has moved from under the weapon to particleParent. Left where it was, it
        // would be inactive together with the weapon and could not be seen playing out.
        EXPECT_EQ(e->explosionEffect->object().Parent(), s->particleParent) << c.name;
        EXPECT_TRUE(e->explosionEffect->IsPlaying()) << c.name;
    }
}

TEST_F(ContentTest, SuperBombTemplateCountsAndExplodesWhenItBreaks) {
    eng::Object* root = place("objects/super_bomb");
    ASSERT_NE(root, nullptr);
    Run(1, kDt);
    auto bombs = all<SuperBomb>(root);
    ASSERT_EQ(bombs.size(), 1u);
    SuperBomb* bomb = bombs[0];
    EXPECT_FLOAT_EQ(logic->TotalProgress(), bomb->maxThreshold);
    trace.Clear();
    // One point over the threshold is enough to break it. The test runs no frames before looking
    // for the explosion, so unlike the weapons above, the bomb must go off within the hit itself.
    hit(bomb->object(), bomb->maxThreshold + 1.0f);
    EXPECT_TRUE(bomb->crumbled);
    auto explosions = trace.Named("explosion");
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_FLOAT_EQ(explosions[0]["radius"].get<float>(), 50.0f);
    // Progress grows by the bomb's worth, not by the damage dealt: the extra point of the hit does
    // not count.
    EXPECT_FLOAT_EQ(logic->CurrentProgress(), bomb->maxThreshold);
}

TEST_F(ContentTest, ChestKeyTemplateHidesOnOddLevelsAndCollectsAKeyOnEvenOnes) {
    for (int levelNumber : {3, 4}) {
        // The saved level counts from zero, so level number 3 is stored as 2 and 4 as 3. It has to
        // be set before the key runs its first frame, where the hiding shows.
        logic->saveData.level = levelNumber - 1;
        eng::Object* root = place("objects/chest_key", {10.0f * float(levelNumber), 0, 0});
        ASSERT_NE(root, nullptr);
        Run(1, kDt);
        auto keys = all<ChestRoomKey>(root);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(root->ActiveSelf(), levelNumber % 2 == 0) << "level " << levelNumber << ": the key's parent";
        if (levelNumber % 2 != 0) continue;
        keys[0]->KillSelf();
        // Both passes share one logic object, so a count of 1 also shows that the odd level added
        // no key.
        EXPECT_EQ(logic->Keys(), 1);
    }
}

TEST_F(ContentTest, OutsideAndBossRoomMarkersFillTheRecordAndTheLevelEndObject) {
    struct Case {
        const char* name;
        const char* activator;  // node carrying EndObjectActivator ("" = none)
        const char* marker;
        EndSequencePiece piece;
    };
    const Case cases[] = {
        {"outside/garden", "NextHouse", "NextDoor", EndSequencePiece::Door},
        {"outside/street", "NextHouse", "NextDoor", EndSequencePiece::Door},
        {"rooms/bossroom_a", "", "ExitWindow", EndSequencePiece::Window},
        {"rooms/bossroom_b", "", "ExitWindow", EndSequencePiece::Window},
    };
    for (const Case& c : cases) {
        // The registered object and the record outlive a single row. Without this reset, a
        // template lacking its marker or activator could pass on what the row before left behind.
        S::SetLevelEndActivatable(nullptr);
        *S::EndSequence() = ::EndSequence{};
        eng::Object* root = place(c.name);
        ASSERT_NE(root, nullptr) << c.name;
        Run(1, kDt);
        eng::Object* marker = root->Find(c.marker);
        ASSERT_NE(marker, nullptr) << c.name;
        // Only x and z of the marker count; the height is replaced by -1 for a door and 0 for a
        // window. A door marker at (3, 0.5, -20) is recorded as (3, -1, -20).
        const glm::vec3 at = marker->Position();
        const ::EndSequence& record = *S::EndSequence();
        if (c.piece == EndSequencePiece::Door) {
            EXPECT_EQ(record.doorPosition, glm::vec3(at.x, -1.0f, at.z)) << c.name;
            EXPECT_FALSE(record.windowPositionSet) << c.name;
        } else {
            EXPECT_TRUE(record.windowPositionSet) << c.name;
            EXPECT_EQ(record.windowPosition, glm::vec3(at.x, 0.0f, at.z)) << c.name;
        }
        // Tests the first character, so the empty string that stands for no activator takes the
        // else branch.
        if (*c.activator) {
            eng::Object* shown = root->Find(c.activator);
            ASSERT_NE(shown, nullptr) << c.name;
            EXPECT_EQ(S::LevelEndActivatable(), shown) << c.name;
            EXPECT_FALSE(shown->ActiveSelf()) << c.name;
        } else {
            EXPECT_EQ(S::LevelEndActivatable(), nullptr) << c.name;
        }
        // The frame after Destroy lets the removal take effect before the next template is placed.
        scene.Destroy(root);
        Run(1, kDt);
    }
}

TEST_F(ContentTest, RoomLayoutsBringTheirSuperBombsAndChestKeys) {
    struct Case {
        const char* name;
        size_t superBombs;
        size_t chestKeys;
    };
    const Case cases[] = {{"rooms/layouts/bedroom_2", 1, 1}, {"rooms/layouts/kitchen_2", 1, 0}, {"rooms/layouts/bossroom_1", 1, 1}};
    logic->saveData.level = 1;  // level number 2: the keys take part
    for (const Case& c : cases) {
        eng::Object* room = place(c.name);
        ASSERT_NE(room, nullptr) << c.name;
        Run(1, kDt);
        EXPECT_EQ(all<SuperBomb>(room).size(), c.superBombs) << c.name;
        auto keys = all<ChestRoomKey>(room);
        EXPECT_EQ(keys.size(), c.chestKeys) << c.name;
        // Checks the whole parent chain, because on odd levels it is the key's parent that gets
        // hidden, not necessarily the key. For kitchen_2 the list is empty and the loop does
        // nothing.
        for (ChestRoomKey* k : keys) EXPECT_TRUE(k->object().ActiveInHierarchy()) << c.name;
        scene.Destroy(room);
        Run(1, kDt);
    }
}
}  // namespace
