// The house-exit markers: window and door positions in the scene's record, the object shown for
// the run out of the house, and the exit volume that breaks whole breakables in its way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/EndSequence.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/destruction/Breakable.h"
#include "game/level/EndObjectActivator.h"
#include "game/level/EndSequenceCollider.h"
#include "game/level/EndSequencePart.h"
#include "game/throwing/Player.h"
#include "game/ui/SoundManager.h"
#include "tests/game/boom/BoomFixture.h"

namespace {
using nlohmann::json;

// Remembers what entered its object's trigger volume.
class TriggerLog : public eng::Component {
    SH_COMPONENT(TriggerLog)
public:
    std::vector<std::string> entered;
    void OnTrigger(eng::Collider& other) override { entered.push_back(other.object().name); }
};

class EndSequenceTest : public BoomFixture {
protected:
    // A marker as the templates author it, under a parent node at `parentAt`.
    eng::Object* marker(const std::string& name, EndSequencePiece piece, const glm::vec3& parentAt, const glm::vec3& localAt) {
        eng::Template* t = MakeTemplate("boom/" + name, {{"name", name + "Parent"},
                                                        {"children",
                                                         {{{"name", name},
                                                           {"position", {localAt.x, localAt.y, localAt.z}},
                                                           {"components", {{{"type", "EndSequencePart"}, {"endSequencePiece", eng::EnumName(piece)}}}}}}}});
        return scene.Instantiate(*t, parentAt, glm::quat(1, 0, 0, 0))->Find(name);
    }
    eng::Object* activator(const std::string& name) {
        eng::Template* t = MakeTemplate("boom/" + name, {{"name", name}, {"components", {{{"type", "EndObjectActivator"}}}}});
        return scene.Instantiate(*t, {0, 0, -20}, glm::quat(1, 0, 0, 0));
    }
};

TEST_F(EndSequenceTest, MarkersWriteTheWindowAndDoorAtTheirFixedHeights) {
    ::EndSequence* record = S::EndSequence();
    ASSERT_NE(record, nullptr);
    EXPECT_FALSE(record->windowPositionSet);
    struct Case {
        EndSequencePiece piece;
        glm::vec3 worldAt;  // the marker's world position (parent at (1, 2, 3) plus its own)
        bool windowSet;
        glm::vec3 window;
        glm::vec3 door;
    };
    const Case steps[] = {
        // None writes nothing.
        {EndSequencePiece::None, {5, 5, 5}, false, {0, 0, 0}, {0, 0, 0}},
        // A door sets only the door, at height -1.
        {EndSequencePiece::Door, {3, 0.5f, -20}, false, {0, 0, 0}, {3, -1, -20}},
        // A window at height 0 and the flag.
        {EndSequencePiece::Window, {3, 2.4f, -6}, true, {3, 0, -6}, {3, -1, -20}},
        // A later window wins.
        {EndSequencePiece::Window, {-4, 7, 8}, true, {-4, 0, 8}, {3, -1, -20}},
        // A later door wins, the window stays.
        {EndSequencePiece::Door, {9, 3, 1}, true, {-4, 0, 8}, {9, -1, 1}},
    };
    const glm::vec3 parentAt(1, 2, 3);
    int index = 0;
    for (const Case& c : steps) {
        eng::Object* m = marker("Marker" + std::to_string(index), c.piece, parentAt, c.worldAt - parentAt);
        ASSERT_EQ(m->Get<EndSequencePart>()->endSequencePiece, c.piece) << "read from the template by name";
        Run(1, kDt);  // its first frame
        EXPECT_EQ(record->windowPositionSet, c.windowSet) << "step " << index;
        EXPECT_EQ(record->windowPosition, c.window) << "step " << index;
        EXPECT_EQ(record->doorPosition, c.door) << "step " << index;
        ++index;
    }
}

TEST_F(EndSequenceTest, ActivatorRegistersItsObjectAndHidesIt) {
    ASSERT_EQ(S::LevelEndActivatable(), nullptr);
    eng::Object* house = activator("NextHouse");
    eng::Object* child = scene.Create("Roof", house);
    Run(1, kDt);
    EXPECT_EQ(S::LevelEndActivatable(), house);
    EXPECT_FALSE(house->ActiveSelf()) << "hidden until the run";
    EXPECT_FALSE(child->ActiveInHierarchy());
    // Shown for the run, it stays registered and does not hide itself again.
    house->SetActive(true);
    Run(2, kDt);
    EXPECT_TRUE(house->ActiveSelf());
    EXPECT_EQ(S::LevelEndActivatable(), house);
    // The registration is class-wide: it goes when its object goes, never pointing into a dead scene.
    scene.Destroy(house);
    Run(1, kDt);
    EXPECT_EQ(S::LevelEndActivatable(), nullptr);
}

TEST_F(EndSequenceTest, ExitVolumeBreaksWholeBreakablesInItsWayAndIgnoresEverythingElse) {
    BuildFeedback();
    SoundManager::SoundEnabled = true;
    // A chair standing in the path, one already broken, and a body that is no breakable.
    Piece chair;
    chair.name = "Chair";
    chair.hitpoints = 20.0f;
    chair.at = {0, 0.5f, -3};
    Piece brokenChair = chair;
    brokenChair.name = "BrokenChair";
    brokenChair.at = {0.6f, 0.5f, -5};
    eng::Object* g = group("Room", BreakableType::Furniture, json::array({piece(chair), piece(brokenChair)}));
    Breakable* whole = member(g, "Chair");
    Breakable* broken = member(g, "BrokenChair");
    broken->KillSelf();
    eng::RigidBody* person = looseBody("Person", 13, {-0.6f, 0.5f, -7}, 0.2f);
    Run(1, kDt);
    ASSERT_EQ(breaksOf("BrokenChair"), 1);
    const float progressBefore = logic->CurrentProgress();
    trace.Clear();

    // The house-exit volume moves along with the player's node, as on the run out of the house.
    eng::Template* t = MakeTemplate("boom/exit", {{"name", "EndCollider"},
                                                 {"components",
                                                  {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 1, 0.5}}},
                                                   {{"type", "EndSequenceCollider"}}}}});
    eng::Object* player = node("Player", {0, 0.5f, 0});
    auto* log = scene.Instantiate(*t, player)->Add<TriggerLog>();
    for (int frame = 0; frame < 60; ++frame) {
        player->Translate({0, 0, -0.15f});
        Run(1, kDt);
    }

    EXPECT_TRUE(whole->crumbled) << "the volume ran through it";
    // Its pieces fly on ahead of the volume (which moves towards -z), lifted a little.
    ASSERT_FALSE(whole->Shards().empty());
    for (eng::RigidBody* shard : whole->Shards()) {
        ASSERT_NE(shard, nullptr);
        EXPECT_LT(shard->Velocity().z, -1.0f) << shard->object().name;
    }
    EXPECT_EQ(breaksOf("Chair"), 1);
    EXPECT_FLOAT_EQ(logic->CurrentProgress() - progressBefore, 20.0f) << "its worth is reported";
    EXPECT_EQ(Sounds("furniture_").size(), 1u) << "it sounds like any break";
    EXPECT_EQ(breaksOf("BrokenChair"), 0) << "a broken one is left alone";
    EXPECT_NE(std::find(log->entered.begin(), log->entered.end(), "Person"), log->entered.end()) << "the person was reached";
    EXPECT_TRUE(person->object().ActiveSelf()) << "what is not a breakable is ignored";
    // A broken breakable reaching the volume anyway (its collider lists gathered earlier) stays broken once.
    player->Find("EndCollider")->Get<EndSequenceCollider>()->OnTrigger(*broken->thisCollider);
    EXPECT_EQ(breaksOf("BrokenChair"), 0);
}
}  // namespace

// ----- the run out of the house -----
namespace {

class HouseExitTest : public EndSequenceTest {
protected:
    // The player's node with the house-exit volume under it (hidden during play), facing into the
    // room as in play.
    Player* makePlayer(const glm::vec3& at) {
        eng::Template* t = MakeTemplate(
            "boom/player", {{"name", "Player"},
                            {"position", {at.x, at.y, at.z}},
                            {"rotation", {{"euler", {0, -180, 0}}}},
                            {"components", {{{"type", "Player"}, {"endCollider", {{"ref", "EndCollider"}}}}}},
                            {"children",
                             {{{"name", "EndCollider"},
                               {"active", false},
                               {"components",
                                {{{"type", "BoxCollider"}, {"isTrigger", true}, {"center", {0, 0.9, 0.6}}, {"size", {1.2, 1.8, 1.0}}},
                                 {{"type", "RigidBody"}, {"isKinematic", true}, {"useGravity", false}},
                                 {{"type", "EndSequenceCollider"}}}}}}}});
        return scene.Instantiate(*t)->Get<Player>();
    }
    // Runs the whole run at `fps`; returns the house_exit events (the last one at the door).
    std::vector<json> run(Player* player, float fps, std::vector<glm::quat>* rotations = nullptr) {
        trace.Clear();
        eng::SequenceHandle h = player->Start(player->RunToNextHouse());
        for (int frame = 0; frame < int(8 * fps) && h.Running(); ++frame) {
            Run(1, 1.0f / fps);
            if (rotations) rotations->push_back(player->object().Rotation());
        }
        EXPECT_FALSE(h.Running()) << "the run ends";
        return trace.Named("house_exit");
    }
    static glm::vec3 vec(const json& a) { return {a[0].get<float>(), a[1].get<float>(), a[2].get<float>()}; }
};

TEST_F(HouseExitTest, LegsEndWhereTheMarkersSayAndTakeTheirFramesAtThirtyAndSixtyFps) {
    marker("Window", EndSequencePiece::Window, {0, 0, 0}, {3, 2.4f, -6});
    marker("Door", EndSequencePiece::Door, {0, 0, 0}, {3, 0.5f, -20});
    Run(1, kDt);
    const ::EndSequence* record = S::EndSequence();
    ASSERT_TRUE(record->windowPositionSet);
    EXPECT_EQ(record->windowPosition, glm::vec3(3, 0, -6));
    EXPECT_EQ(record->doorPosition, glm::vec3(3, -1, -20));
    const glm::vec3 ends[] = {{3, 0, -5}, {3, 0, -7.5f}, {3, -1, -8}, {3, -1, -18}};
    struct Rate {
        float fps;
        int frames[4];
    };
    for (const Rate& r : {Rate{30, {30, 15, 8, 150}}, Rate{60, {60, 30, 15, 300}}}) {
        SCOPED_TRACE(r.fps);
        Player* player = makePlayer({0, 0, -4.4f});
        eng::Object* volume = player->endCollider;
        std::vector<json> legs = run(player, r.fps);
        ASSERT_EQ(legs.size(), 5u);
        EXPECT_TRUE(volume->ActiveSelf()) << "the exit volume is shown for the run";
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(legs[size_t(i)]["leg"], i + 1);
            const int frames = legs[size_t(i) + 1]["frame"].get<int>() - legs[size_t(i)]["frame"].get<int>();
            EXPECT_NEAR(frames, r.frames[i], 1);
            const glm::vec3 end = i < 3 ? vec(legs[size_t(i) + 1]["from"]) : player->object().Position();
            EXPECT_LT(glm::distance(end, ends[i]), 1e-4f) << "leg ends exactly on its target";
        }
        // The view ends up facing the door from the origin (the turn carries across legs 2-4).
        const glm::vec3 forward = player->object().Rotation() * glm::vec3(0, 0, 1);
        EXPECT_GT(glm::dot(forward, glm::normalize(glm::vec3(3, -1, -20))), 0.999f);
        scene.Destroy(&player->object());
        Run(1, kDt);
    }
}

// No door marker leaves the door at the origin; a window may stand on it. Facing along a zero
// vector keeps the current rotation: the run still ends, and nothing turns into NaN.
TEST_F(HouseExitTest, NoDoorMarkerOrAWindowAtTheOriginKeepsTheRotation) {
    struct Case {
        const char* name;
        glm::vec3 window;
        bool door;
        bool turns;  // whether any leg has a direction to face
    };
    for (const Case& c : {Case{"no door marker", {2, 1, -6}, false, true}, Case{"window at the origin, no door", {0, 1.3f, 0}, false, false},
                          Case{"window at the origin", {0, 1.3f, 0}, true, true}}) {
        SCOPED_TRACE(c.name);
        for (eng::Object* o : std::vector<eng::Object*>(scene.Roots()))
            if (o->name == "WindowParent" || o->name == "DoorParent") scene.Destroy(o);
        *S::EndSequence() = {};
        Run(1, kDt);
        marker("Window", EndSequencePiece::Window, {0, 0, 0}, c.window);
        if (c.door) marker("Door", EndSequencePiece::Door, {0, 0, 0}, {1.5f, 0, -20});
        Run(1, kDt);
        Player* player = makePlayer({0.5f, 0, -4});
        const glm::quat before = player->object().Rotation();
        std::vector<glm::quat> rotations;
        std::vector<json> legs = run(player, 30, &rotations);
        EXPECT_EQ(legs.size(), 5u);
        for (const glm::quat& q : rotations)
            ASSERT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
        const glm::vec3 p = player->object().Position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        if (!c.turns) {
            EXPECT_EQ(player->object().Rotation(), before);
        }
        scene.Destroy(&player->object());
        Run(1, kDt);
    }
}

// On the run to the door the exit volume breaks a whole chair standing in the way (its worth
// counts) and leaves one already broken alone.
TEST_F(HouseExitTest, TheRunBreaksAWholeChairInItsWayAndIgnoresABrokenOne) {
    BuildFeedback();
    marker("Window", EndSequencePiece::Window, {0, 0, 0}, {3, 1.3f, -6});
    marker("Door", EndSequencePiece::Door, {0, 0, 0}, {3, 0, -20});
    Piece chair;
    chair.name = "Chair";
    chair.hitpoints = 20.0f;
    chair.at = {3, -0.5f, -14};
    Piece brokenChair = chair;
    brokenChair.name = "BrokenChair";
    brokenChair.at = {3, -0.5f, -11};
    eng::Object* g = group("Garden", BreakableType::Furniture, json::array({piece(chair), piece(brokenChair)}));
    Breakable* whole = member(g, "Chair");
    Breakable* broken = member(g, "BrokenChair");
    broken->KillSelf();
    Run(1, kDt);
    const float progressBefore = logic->CurrentProgress();
    Player* player = makePlayer({0, 0, -4.4f});
    trace.Clear();
    run(player, 60);
    EXPECT_TRUE(whole->crumbled);
    EXPECT_EQ(breaksOf("Chair"), 1);
    EXPECT_FLOAT_EQ(logic->CurrentProgress() - progressBefore, 20.0f);
    EXPECT_EQ(breaksOf("BrokenChair"), 0);
}

}  // namespace
