// Loads every authored template and data file through the engine and checks the rules the game
// relies on: every breakable is a complete group member, every weapon can be thrown, every name
// the catalogue and the room lists use resolves, and rooms stay within their budgets.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/assets/Asset.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRender.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RegisterEngine.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Template.h"
#include "engine/ui/RegisterUI.h"
#include "game/core/GameComponents.h"
#include "game/destruction/Breakable.h"
#include "game/destruction/BreakableParent.h"
#include "game/level/RoomPrefabs.h"
#include "game/level/TutorialLevel.h"
#include "game/shop/WeaponInfo.h"
#include "game/throwing/Thrown.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {
// The work sits in a constructor so that the static object below does it during static
// initialisation, before gtest runs a test body. The asset root is set first, then the component
// types are registered.
struct Registered {
    Registered() {
        Assets::SetRoot(std::string(SH_SOURCE_DIR) + "/assets");
        RegisterEngine();
        RegisterGameComponents();
    }
};
const Registered registered;

// Names come out relative to the templates folder and without extension, which is the form Assets
// takes. Passing a subfolder narrows the walk but keeps that prefix in the names.
std::vector<std::string> templateNames(const std::string& under = "") {
    std::vector<std::string> names;
    fs::path root = fs::path(SH_SOURCE_DIR) / "assets" / "templates";
    // A missing folder makes the iterator throw, so a wrong source path can't pass as an empty
    // list.
    for (auto& e : fs::recursive_directory_iterator(root / under)) {
        if (e.path().extension() != ".json") continue;
        // For example templates/weapons/x.json becomes "weapons/x". generic_string gives forward
        // slashes on every platform, which the prefix tests on "weapons/" and "ui/" need.
        std::string rel = fs::relative(e.path(), root).replace_extension("").generic_string();
        names.push_back(rel);
    }
    // Directory order is unspecified; sorting makes the order of loads and failures repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

// Passes true so that hidden objects such as shards are collected too, where triangles() passes
// false.
template <class T>
std::vector<T*> allIn(Object* o) {
    std::vector<T*> out;
    o->GetAllInChildren<T>(out, true);
    return out;
}

// Triangles drawn at once: renderers shown when the room is built (hidden shards replace
// their whole object only when it breaks).
long triangles(Object* root) {
    std::vector<MeshRenderer*> shown;
    root->GetAllInChildren<MeshRenderer>(shown, false);
    long n = 0;
    // A renderer without a mesh or switched off adds nothing. Three indices make one triangle, so
    // 36 indices count as 12.
    for (MeshRenderer* r : shown)
        if (r->mesh && r->Enabled()) n += long(r->mesh->indices.size() / 3);
    return n;
}
}  // namespace

TEST(Content, EveryTemplateLoads) {
    std::vector<std::string> names = templateNames();
    // Guards against a wrong or nearly empty folder, with which the loop below would pass without
    // checking much.
    ASSERT_GT(names.size(), 50u);
    std::vector<std::string> failures;
    for (const std::string& n : names) {
        try {
            Assets::Get<Template>(n);
        } catch (const AssetError& e) {
            // Failures are collected rather than asserted, so one run reports each broken template
            // and not just the first.
            failures.push_back(e.what());
        }
    }
    for (auto& f : failures) ADD_FAILURE() << f;
}

TEST(Content, BreakablesAreCompleteGroupMembers) {
    Engine engine;
    PhysicsWorld world;
    // The world is made current before anything is instantiated, and cleared at the end because it
    // is a local of this test.
    PhysicsWorld::SetCurrent(&world);
    int checked = 0;
    for (const std::string& n : templateNames()) {
        // rfind with position 0 is a "starts with" test. Weapon and UI templates are exempt from
        // the breakable rules.
        if (n.rfind("weapons/", 0) == 0 || n.rfind("ui/", 0) == 0) continue;
        Template* t = Assets::Find<Template>(n);
        if (!t) continue;  // reported by EveryTemplateLoads
        // glm::quat takes w first, so (1, 0, 0, 0) is no rotation.
        Object* root = engine.GetScene().Instantiate(*t, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        for (Breakable* b : allIn<Breakable>(root)) {
            ++checked;
            std::string where = n + ": " + b->object().Path();
            EXPECT_NE(b->object().GetInParent<BreakableParent>(), nullptr) << where << " has no group";
            EXPECT_NE(b->Get<RigidBody>(), nullptr) << where << " has no rigid body";
            EXPECT_NE(b->Get<MeshRenderer>(), nullptr) << where << " has no renderer";
            EXPECT_NE(b->Get<Collider>(), nullptr) << where << " has no collider";
            EXPECT_EQ(b->object().Layer(), 9) << where << " is not on the breakable layer";
            // Extra visuals are allowed, missing ones are not: 6 shards need 6 visuals or more.
            EXPECT_GE(b->shardVisuals.size(), b->shards.size()) << where << ": fewer shard visuals than shards";
            for (RigidBody* s : b->shards) {
                // This is an ASSERT because the next lines dereference the shard.
                ASSERT_NE(s, nullptr) << where;
                EXPECT_EQ(s->object().Layer(), 10) << where << ": shard not on the shard layer";
                EXPECT_NE(s->Get<Collider>(), nullptr) << where << ": shard without collider";
            }
        }
        engine.GetScene().Destroy(root);
        // A frame is stepped between templates so that anything the scene puts off until then is
        // done before the next one is built.
        engine.RunFrame(1 / 60.0f);
    }
    // Without a minimum, the test would pass if no template held a breakable at all.
    EXPECT_GT(checked, 20);
    PhysicsWorld::SetCurrent(nullptr);
}

TEST(Content, EveryCatalogueWeaponCanBeThrown) {
    Engine engine;
    PhysicsWorld world;
    PhysicsWorld::SetCurrent(&world);
    Json j = Json::parse(Assets::ReadFile("data/weapons.json"));
    std::vector<WeaponInfo> weapons;
    LoadContext ctx;
    ctx.file = "data/weapons.json";
    // The list is decoded straight from the file's JSON; ctx carries the file name for the reader.
    Codec<std::vector<WeaponInfo>>::Read(j, weapons, ctx);
    ASSERT_EQ(weapons.size(), 45u);
    std::set<WeaponKey> keys;
    for (const WeaponInfo& w : weapons) {
        keys.insert(w.key);
        // An empty tier list would skip the loop below and leave the weapon unchecked.
        ASSERT_FALSE(w.prefabsByTier.empty()) << EnumName(w.key);
        for (Template* t : w.prefabsByTier) {
            ASSERT_NE(t, nullptr) << EnumName(w.key);
            // The body, collider and Thrown may sit on the root or a child, while the layer is
            // checked on the root only.
            Object* o = engine.GetScene().Instantiate(*t, {0, 1, 0}, glm::quat(1, 0, 0, 0));
            std::string where = std::string(EnumName(w.key)) + " " + t->name;
            RigidBody* body = o->GetInChildren<RigidBody>(true);
            ASSERT_NE(body, nullptr) << where;
            EXPECT_FALSE(body->isKinematic) << where;
            EXPECT_FALSE(body->useGravity) << where << ": gravity comes on in flight";
            EXPECT_NE(o->GetInChildren<Collider>(true), nullptr) << where;
            EXPECT_NE(o->GetInChildren<Thrown>(true), nullptr) << where;
            EXPECT_EQ(o->Layer(), 11) << where << ": weapons sit on the aim-ignored layer";
            engine.GetScene().Destroy(o);
        }
        for (Template* t : w.shopPrefabsByTier) (void)t;
    }
    // Together with the 45 entries asserted above, 45 distinct keys prove that none repeats; one
    // duplicate would leave 44.
    EXPECT_EQ(keys.size(), 45u) << "every weapon once";
    engine.RunFrame(1 / 60.0f);
    PhysicsWorld::SetCurrent(nullptr);
}

TEST(Content, RoomsResolveAndStayWithinBudget) {
    Engine engine;
    PhysicsWorld world;
    PhysicsWorld::SetCurrent(&world);
    auto* rooms = Assets::Get<DataAsset<RoomPrefabs>>("data/rooms");
    std::set<RoomType> kinds;
    for (const RoomSpawnInfo& info : rooms->value.rooms) {
        kinds.insert(info.roomType);
        ASSERT_FALSE(info.combinations.empty()) << EnumName(info.roomType);
        // Layouts are read from the first combination only, so that is the one that must hold at
        // least four.
        ASSERT_GE(info.combinations[0].itemCombinations.size(), 4u) << EnumName(info.roomType) << ": layouts";
        for (const ItemCombination& c : info.combinations) {
            ASSERT_NE(c.prefab, nullptr);
            // Each shell is paired with each layout of the first combination: 3 shells and 4
            // layouts make 12 rooms to measure.
            for (Template* layout : info.combinations[0].itemCombinations) {
                // Empty layout slots are tolerated here, though they count towards the four above.
                if (!layout) continue;
                Object* shell = engine.GetScene().Instantiate(*c.prefab, {0, 0, 0}, glm::quat(1, 0, 0, 0));
                // Parenting the layout to the shell lets one walk from the shell count both, and
                // one Destroy remove both.
                Object* l = engine.GetScene().Instantiate(*layout, shell);
                long tris = triangles(shell);
                size_t shards = 0;
                // Shards are counted even while hidden, unlike the triangles, because the budget
                // is for the bodies a fully broken room can release.
                for (Breakable* b : allIn<Breakable>(shell)) shards += b->shards.size();
                EXPECT_LT(tris, 30000) << c.prefab->name << " + " << layout->name;
                EXPECT_LT(shards, 300u) << c.prefab->name << " + " << layout->name;
                (void)l;
                engine.GetScene().Destroy(shell);
                engine.RunFrame(1 / 60.0f);
            }
        }
    }
    // The set folds repeated entries of one room type, so this counts distinct kinds and not
    // entries.
    EXPECT_EQ(kinds.size(), 4u) << "every room kind has an entry";
    auto tutorials = Json::parse(Assets::ReadFile("data/tutorial_levels.json"));
    EXPECT_GE(tutorials.size(), 9u);
    PhysicsWorld::SetCurrent(nullptr);
}
