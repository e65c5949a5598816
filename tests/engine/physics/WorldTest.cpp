// The world: fixed steps, the collision matrix, and repeatable runs.
#include <cstring>
#include <random>

#include "PhysicsFixture.h"
#include "engine/assets/Asset.h"

using namespace eng;
using physics_test::EventLog;

using WorldTest = physics_test::PhysicsTest;

// The frame time is cut into fixed steps; the rest carries to the next frame; a long frame runs
// at most MaxStepsPerFrame steps and drops the rest.
TEST_F(WorldTest, SimulateRunsFixedSteps) {
    struct Case {
        const char* name;
        std::vector<float> frames;
        std::vector<int> steps;
    };
    const Case cases[] = {
        {"one per frame", {1 / 60.0f, 1 / 60.0f, 1 / 60.0f}, {1, 1, 1}},
        {"two per frame", {1 / 30.0f, 1 / 30.0f}, {2, 2}},
        {"fast frames", {1 / 120.0f, 1 / 120.0f, 1 / 120.0f, 1 / 120.0f}, {0, 1, 0, 1}},
        {"uneven frames carry", {0.025f, 0.025f, 0.025f}, {1, 2, 1}},
        {"a stall is capped", {1.0f, 1 / 60.0f}, {5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        for (size_t i = 0; i < c.frames.size(); ++i) EXPECT_EQ(w.Simulate(c.frames[i]), c.steps[i]) << "frame " << i;
    }
}

// Layers that do not collide pass through each other; the matrix comes from data.
TEST_F(WorldTest, LayerMatrixFromData) {
    world.LoadLayerMatrix(nlohmann::json::parse(R"({"ignore": [[10, 10], [10, 13]]})"));
    EXPECT_FALSE(world.LayersCollide(10, 10));
    EXPECT_FALSE(world.LayersCollide(13, 10));
    EXPECT_TRUE(world.LayersCollide(10, 9));
    Floor();
    Object* lower = Box("Lower", {0, 0.1f, 0}, glm::vec3(0.2f), 1.0f, 10);
    Object* upper = Box("Upper", {0, 1.0f, 0}, glm::vec3(0.2f), 1.0f, 10);
    Object* person = Box("Person", {1, 1.0f, 0}, glm::vec3(0.2f), 1.0f, 13);
    Object* onPerson = Box("OnPerson", {1, 2.0f, 0}, glm::vec3(0.2f), 1.0f, 10);
    auto* log = upper->Add<EventLog>();
    Run(2.0f);
    // The shard fell through the other shard onto the floor; the one above the person too.
    EXPECT_NEAR(upper->Position().y, 0.1f, 0.01f);
    EXPECT_NEAR(lower->Position().y, 0.1f, 0.01f);
    EXPECT_NEAR(person->Position().y, 0.1f, 0.01f);
    EXPECT_NEAR(onPerson->Position().y, 0.1f, 0.01f);
    EXPECT_EQ(log->ContactsWith(lower->Get<Collider>()), 0);

    // Back to colliding: the pair meets now, without waiting for new contacts.
    world.SetLayersCollide(10, 10, true);
    upper->SetPosition({0, 1.0f, 0});
    Run(2.0f);
    EXPECT_NEAR(upper->Position().y, 0.3f, 0.01f);
}

// An animated (kinematic) body on a layer that passes through another while kinematic leaves a
// resting body of that layer alone; switched to dynamic it collides with it again.
TEST_F(WorldTest, KinematicBodiesPassThroughTheLayersTheyIgnoreWhileKinematic) {
    world.LoadLayerMatrix(nlohmann::json::parse(R"({"ignoreWhileKinematic": [[13, 9]]})"));
    Floor();
    Object* seat = Box("Seat", {0, 0.1f, 0}, glm::vec3(0.2f), 5.0f, 9);
    Object* other = Box("Other", {2, 0.1f, 0}, glm::vec3(0.2f), 5.0f, 0);
    Object* limb = Box("Limb", {0, 0.15f, 0}, glm::vec3(0.2f), 1.0f, 13);
    Object* limb2 = Box("Limb2", {2, 0.15f, 0}, glm::vec3(0.2f), 1.0f, 13);
    for (Object* l : {limb, limb2}) {
        l->Get<RigidBody>()->SetKinematic(true);
        l->Get<RigidBody>()->SetUseGravity(false);
    }
    auto* log = seat->Add<EventLog>();
    auto* otherLog = other->Add<EventLog>();
    // The limbs sweep sideways through what they overlap.
    for (int i = 0; i < 30; ++i) {
        limb->SetPosition({0.01f * float(i), 0.15f, 0});
        limb2->SetPosition({2.0f + 0.01f * float(i), 0.15f, 0});
        world.Simulate(1 / 60.0f);
    }
    EXPECT_EQ(log->ContactsWith(limb->Get<Collider>()), 0);
    EXPECT_NEAR(seat->Position().x, 0.0f, 1e-3f) << "not shoved";
    EXPECT_GT(otherLog->ContactsWith(limb2->Get<Collider>()), 0) << "other layers still meet it";
    // Dynamic (a ragdoll part): it lands on the seat and meets it.
    limb->SetPosition({0, 0.5f, 0});
    limb->Get<RigidBody>()->SetKinematic(false);
    limb->Get<RigidBody>()->SetUseGravity(true);
    limb->Get<RigidBody>()->SetVelocity(glm::vec3(0.0f));
    Run(1.0f);
    EXPECT_GT(log->ContactsWith(limb->Get<Collider>()), 0);
    EXPECT_NEAR(limb->Position().y, 0.3f, 0.02f);
}

// A layer changed on an object takes effect at the next step.
TEST_F(WorldTest, ObjectLayerChangesApply) {
    world.SetLayersCollide(0, 10, false);
    Floor();
    Object* shard = Box("Shard", {0, 1, 0}, glm::vec3(0.2f), 1.0f, 0);
    Run(1.0f);
    EXPECT_NEAR(shard->Position().y, 0.1f, 0.01f);  // layer 0 meets the floor (layer 0)
    shard->SetLayer(10);
    Run(1.0f);
    EXPECT_LT(shard->Position().y, -1.0f);  // layer 10 no longer does
}

// Broken matrix data fails with the file and the field named.
TEST_F(WorldTest, BadLayerMatrixNamesTheField) {
    struct Case {
        const char* json;
        const char* field;
    };
    const Case cases[] = {
        {R"({"ignore": [[10, 40]]})", "ignore[0]"},
        {R"({"ignore": [[1, 2], [3]]})", "ignore[1]"},
        {R"({"ignore": 5})", "ignore"},
        {R"({"matrix": [1, 2]})", "matrix"},
        {R"({"ignored": []})", "ignored"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            world.LoadLayerMatrix(nlohmann::json::parse(c.json), "physics/layers.json");
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("physics/layers.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(std::string("'") + c.field + "'"), std::string::npos) << e.what();
        }
    }
    // An asymmetric matrix is refused too.
    nlohmann::json rows = nlohmann::json::array();
    for (int i = 0; i < 32; ++i) rows.push_back(0xFFFFFFFFll);
    rows[3] = 0xFFFFFFFFll & ~(1ll << 5);
    EXPECT_THROW(world.LoadLayerMatrix({{"matrix", rows}}), AssetError);
    EXPECT_TRUE(world.LayersCollide(3, 5));
}

namespace {

// A heap of shards falling into a bin, with contact events, recorded pose by pose.
std::vector<float> RunHeap(std::vector<uint32_t>& eventOrder) {
    PhysicsWorld w;
    PhysicsWorld* previous = PhysicsWorld::Current();
    PhysicsWorld::SetCurrent(&w);
    std::vector<float> poses;
    {
        Scene s;
        Object* floor = s.Create("Floor");
        floor->SetPosition({0, -0.5f, 0});
        floor->Add<BoxCollider>()->size = {4, 1, 4};
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        std::vector<Object*> shards;
        for (int i = 0; i < 60; ++i) {
            Object* o = s.Create("Shard");
            o->SetLayer(10);
            o->SetPosition({u(rng) * 0.5f, 0.5f + i * 0.05f, u(rng) * 0.5f});
            o->Add<RigidBody>()->mass = 0.2f;
            auto* c = o->Add<MeshCollider>();
            for (int k = 0; k < 10; ++k) c->points.push_back(glm::vec3(u(rng), u(rng), u(rng)) * 0.08f);
            c->rollingFriction = 0.05f;
            auto* log = o->Add<EventLog>();
            const uint32_t index = uint32_t(i);
            log->onContact = [&eventOrder, index](const Contact&) { eventOrder.push_back(index); };
            shards.push_back(o);
        }
        for (int step = 0; step < 240; ++step) {
            w.Step();
            if (step % 40 == 39)
                for (Object* o : shards) {
                    const glm::vec3 p = o->Position();
                    const glm::quat q = o->Rotation();
                    poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
                }
        }
    }
    PhysicsWorld::SetCurrent(previous);
    return poses;
}

}  // namespace

// Two runs of the same scene give the same poses to the bit, and the same events in the same order.
TEST_F(WorldTest, IdenticalRunsAreBitIdentical) {
    std::vector<uint32_t> eventsA, eventsB;
    const std::vector<float> a = RunHeap(eventsA);
    const std::vector<float> b = RunHeap(eventsB);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    EXPECT_EQ(eventsA, eventsB);
    EXPECT_GT(eventsA.size(), 60u);
}
