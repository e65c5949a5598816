// Mesh colliders: hulls from points, triangle meshes for static geometry, meshes by name.
#include "PhysicsFixture.h"
#include "engine/physics/WorldImpl.h"

using namespace eng;

namespace {

// A V-shaped trough along Z: two slopes meeting at y = 0, rims at y = 1, x = ±2.
CollisionMesh Trough() {
    CollisionMesh m;
    m.points = {{-2, 1, -2}, {-2, 1, 2}, {0, 0, -2}, {0, 0, 2}, {2, 1, -2}, {2, 1, 2}};
    m.indices = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};
    return m;
}

class MeshTest : public physics_test::PhysicsTest {
protected:
    MeshTest() {
        MeshCollider::meshProvider = [](const std::string& name, CollisionMesh& out) {
            if (name != "trough") return false;
            out = Trough();
            return true;
        };
    }
    ~MeshTest() override { MeshCollider::meshProvider = nullptr; }

    Object* StaticMesh(const std::string& mesh, bool convex) {
        Object* o = scene.Create("Mesh");
        auto* c = o->Add<MeshCollider>();
        c->mesh = mesh;
        c->convex = convex;
        return o;
    }
};

}  // namespace

// A static triangle mesh keeps its hollows: a ball rolls down into the trough. The same mesh as
// a convex hull is a solid wedge, on whose top the ball stays.
TEST_F(MeshTest, StaticTrianglesKeepHollowsHullsDoNot) {
    struct Case {
        bool convex;
        float restHeight;
    };
        // In the trough the ball touches both 1-in-2 slopes: its centre is r·√5/2 above the bottom.
    for (Case c : {Case{false, 0.05f * std::sqrt(5.0f)}, Case{true, 1.1f}}) {
        SCOPED_TRACE(c.convex ? "hull" : "triangles");
        Scene local;
        Object* mesh = local.Create("Trough");
        auto* collider = mesh->Add<MeshCollider>();
        collider->mesh = "trough";
        collider->convex = c.convex;
        Object* ball = local.Create("Ball");
        ball->SetPosition({0.5f, 1.5f, 0});
        ball->Add<RigidBody>();
        auto* sphere = ball->Add<SphereCollider>();
        sphere->radius = 0.1f;
        sphere->rollingFriction = 0.1f;
        Run(4.0f);
        EXPECT_NEAR(ball->Position().y, c.restHeight, 0.02f);
    }
}

// On a rigid body a mesh always becomes its hull: a cup given as triangles is a solid block, and
// a ball dropped into it stays on its rim level.
TEST_F(MeshTest, BodiesUseTheHull) {
    Floor();
    Object* cup = scene.Create("Cup");
    cup->Add<RigidBody>()->mass = 5.0f;
    auto* c = cup->Add<MeshCollider>();
    for (float x : {-0.5f, 0.5f})
        for (float y : {0.0f, 0.5f})
            for (float z : {-0.5f, 0.5f}) c->points.push_back({x, y, z});
    for (float x : {-0.4f, 0.4f})
        for (float z : {-0.4f, 0.4f}) c->points.push_back({x, 0.1f, z});
    // The inner floor as triangles: on a body they do not matter.
    c->indices = {8, 9, 10, 10, 9, 11};
    Object* ball = Sphere("Ball", {0, 2, 0}, 0.1f, 0.1f);
    Run(3.0f);
    EXPECT_NEAR(cup->Position().y, 0.0f, 0.01f);
    EXPECT_NEAR(ball->Position().y, 0.6f, 0.01f);
}

// An unknown mesh name leaves the collider without a shape instead of failing later.
TEST_F(MeshTest, UnknownMeshBuildsNothing) {
    Floor();
    Object* mesh = StaticMesh("nowhere", false);
    mesh->SetPosition({0, 1, 0});
    Object* ball = Sphere("Ball", {0, 2, 0}, 0.1f, 1.0f);
    Run(2.0f);
    EXPECT_NEAR(ball->Position().y, 0.1f, 0.01f);  // fell past it onto the floor
}

// Shards: small hulls of a few points keep their size (the margin is inside the points).
TEST_F(MeshTest, SmallHullsRestOnTheirPoints) {
    Floor();
    struct Case {
        float halfSize;
    };
    float x = 0;
    std::vector<std::pair<Object*, float>> shards;
    for (Case c : {Case{0.025f}, Case{0.05f}, Case{0.15f}}) {
        Object* o = scene.Create("Shard");
        o->SetPosition({x, 0.5f, 0});
        o->Add<RigidBody>()->mass = 0.1f;
        auto* collider = o->Add<MeshCollider>();
        const float h = c.halfSize;
        // A wedge of 6 points with a flat bottom at −h.
        collider->points = {{-h, -h, -h}, {h, -h, -h}, {-h, -h, h}, {h, -h, h}, {-h, h, 0}, {h, h, 0}};
        shards.emplace_back(o, h);
        x += 1.0f;
    }
    Run(3.0f);
    for (auto& [o, h] : shards) {
        SCOPED_TRACE(h);
        EXPECT_NEAR(o->Position().y, h, 0.0015f);
    }
}

namespace {

// Corners of a box of half size h, each given `copies` times (as a mesh whose every face has its
// own copies of the corners it touches gives them).
std::vector<glm::vec3> BoxCorners(float h, int copies) {
    std::vector<glm::vec3> points;
    for (int k = 0; k < copies; ++k)
        for (float x : {-h, h})
            for (float y : {-h, h})
                for (float z : {-h, h}) points.push_back({x, y, z});
    return points;
}

}  // namespace

// A hull given every corner three times moves exactly as the same hull given each corner once:
// repeats are dropped without changing which point answers. (Corners a power of two from the
// origin, so that the hull's centre is exact either way.)
TEST_F(MeshTest, RepeatedPointsMoveExactlyAsSinglePoints) {
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
        bool operator==(const Pose&) const = default;
    };
    auto fall = [](int copies) {
        std::vector<Pose> poses;
        PhysicsWorld local;
        PhysicsWorld::SetCurrent(&local);
        {
            Scene scene;
            Object* floor = scene.Create("Floor");
            floor->SetPosition({0, -0.5f, 0});
            floor->Add<BoxCollider>()->size = {40, 1, 40};
            Object* o = scene.Create("Shard");
            o->SetPosition({0.3f, 0.4f, 0});
            o->SetRotation(glm::quat(glm::vec3(0.0f, 0.7f, 0.0f)));
            o->Add<RigidBody>()->mass = 0.2f;
            o->Add<MeshCollider>()->points = BoxCorners(0.0625f, copies);
            for (int step = 0; step < 120; ++step) {
                local.Step();
                poses.push_back({o->Position(), o->Rotation()});
            }
            scene.RunDeferred();
        }
        return poses;
    };
    const std::vector<Pose> once = fall(1);
    const std::vector<Pose> thrice = fall(3);
    PhysicsWorld::SetCurrent(&world);
    ASSERT_EQ(once.size(), thrice.size());
    for (size_t i = 0; i < once.size(); ++i) ASSERT_TRUE(once[i] == thrice[i]) << "step " << i;
    // It came to rest on a face.
    EXPECT_NEAR(once.back().position.y, 0.0625f, 0.0025f);
}

// Hulls of named meshes are kept by the mesh's revision and the collider's scale: the same mesh
// at another scale, or the mesh after a change (a new revision), gets a hull of its own.
TEST_F(MeshTest, KeptHullsFollowScaleAndRevision) {
    struct Geometry {
        float halfSize = 0.1f;
        uint64_t revision = 1;
    };
    static Geometry geometry;
    geometry = Geometry{};
    // Revisions well away from those of real meshes made by other tests in this program.
    const uint64_t base = 0x7fff'0000'0000ull;
    MeshCollider::meshProvider = [](const std::string& name, CollisionMesh& out) {
        if (name != "block") return false;
        out.points = BoxCorners(geometry.halfSize, 3);
        return true;
    };
    const auto previousRevision = MeshCollider::meshRevision;
    MeshCollider::meshRevision = [base](const std::string& name) -> uint64_t {
        return name == "block" ? base + geometry.revision : 0;
    };
    Floor();
    struct Case {
        const char* what;
        float halfSize;
        uint64_t revision;
        float scale;
        float restHeight;
    };
    const Case cases[] = {
        {"first build", 0.1f, 1, 1.0f, 0.1f},
        {"same mesh again", 0.1f, 1, 1.0f, 0.1f},
        {"same mesh, twice the scale", 0.1f, 1, 2.0f, 0.2f},
        {"changed mesh, new revision", 0.05f, 2, 1.0f, 0.05f},
        {"changed mesh, twice the scale", 0.05f, 2, 2.0f, 0.1f},
    };
    float x = 0.0f;
    std::vector<std::pair<Object*, const Case*>> blocks;
    for (const Case& c : cases) {
        geometry = Geometry{c.halfSize, c.revision};
        Object* o = scene.Create(c.what);
        o->SetPosition({x, 0.6f, 0});
        o->SetLocalScale(glm::vec3(c.scale));
        o->Add<RigidBody>()->mass = 1.0f;
        o->Add<MeshCollider>()->mesh = "block";
        // Built now, while the provider gives this case's geometry.
        world.Step();
        blocks.emplace_back(o, &c);
        x += 1.0f;
    }
    Run(2.0f);
    for (auto& [o, c] : blocks) {
        SCOPED_TRACE(c->what);
        EXPECT_NEAR(o->Position().y, c->restHeight, 0.003f);
    }
    MeshCollider::meshRevision = previousRevision;
}

// A small hull (a shard's thin margin) dropped tilted onto a box lands on a corner or an edge and
// settles on a face at its own height, and then sleeps: it neither sinks into the floor nor keeps
// rocking on its corners.
TEST_F(MeshTest, SmallTiltedHullsSettleOnAFaceAndSleep) {
    struct Case {
        const char* name;
        glm::vec3 tilt;  // radians
        float halfSize;
    };
    const Case cases[] = {
        {"level", {0.0f, 0.7f, 0.0f}, 0.0625f},
        {"on an edge", {0.0f, 0.0f, 0.6f}, 0.0625f},
        {"on a corner", {0.4f, 0.2f, 0.7f}, 0.0625f},
        {"a small one on a corner", {0.5f, 0.1f, 0.9f}, 0.02f},
        {"a large one on a corner", {0.3f, 0.6f, 0.2f}, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene local;
        Object* floor = local.Create("Floor");
        floor->SetPosition({0, -0.5f, 0});
        floor->Add<BoxCollider>()->size = {40, 1, 40};
        Object* o = local.Create("Shard");
        o->SetPosition({0.3f, 0.4f, 0});
        o->SetRotation(glm::quat(c.tilt));
        auto* body = o->Add<RigidBody>();
        body->mass = 0.2f;
        o->Add<MeshCollider>()->points = BoxCorners(c.halfSize, 3);
        float lowest = 1.0f;
        for (int step = 0; step < 240; ++step) {
            world.Step();
            if (step > 60) lowest = std::min(lowest, o->Position().y);
        }
        EXPECT_NEAR(o->Position().y, c.halfSize, 0.0025f);
        EXPECT_GT(lowest, c.halfSize - 0.0025f) << "sank into the floor on the way";
        Run(2.0f);
        EXPECT_TRUE(body->Sleeping());
    }
}

// Hulls built ahead: the colliders below an inactive object (a breakable's hidden shards) are
// queued and built a few per step while they wait, so that when they join the world the mesh is
// not read again and the body behaves as one built on the spot. A queued collider that is
// destroyed, or that joins the world before its turn, is skipped.
TEST_F(MeshTest, HullsBuiltAheadAreReadyWhenShardsComeLoose) {
    static int reads = 0;
    reads = 0;
    const uint64_t base = 0x7ffe'0000'0000ull;
    MeshCollider::meshProvider = [](const std::string& name, CollisionMesh& out) {
        if (name.rfind("shard", 0) != 0) return false;
        ++reads;
        // Each shard mesh a box of its own size: 5 cm plus 1 mm per number.
        out.points = BoxCorners(0.05f + 0.001f * float(std::stoi(name.substr(5))), 3);
        return true;
    };
    const auto previousRevision = MeshCollider::meshRevision;
    MeshCollider::meshRevision = [base](const std::string& name) -> uint64_t {
        return name.rfind("shard", 0) == 0 ? base + uint64_t(std::stoi(name.substr(5))) : 0;
    };
    Floor();
    world.Impl().aheadPerStep = 4;

    // Two holders of hidden shards; the second gets one shard more than a step builds.
    auto holder = [&](const std::string& name, int first, int count, float z) {
        Object* root = scene.Create(name);
        for (int i = 0; i < count; ++i) {
            Object* shard = scene.Create("Shard", root);
            shard->SetPosition({0.3f * float(i), 0.5f, z});
            shard->Add<RigidBody>()->mass = 0.1f;
            shard->Add<MeshCollider>()->mesh = "shard" + std::to_string(first + i);
        }
        root->SetActive(false);
        return root;
    };
    Object* early = holder("Early", 0, 3, 0.0f);
    Object* late = holder("Late", 3, 5, 2.0f);
    world.PrepareAhead(*early);
    world.PrepareAhead(*late);
    world.PrepareAhead(*early);  // queued once only
    EXPECT_EQ(world.PreparingAhead(), 8);
    // One queued shard goes before its turn, another joins the world early.
    Object* gone = late->Children()[0];
    Object* joined = late->Children()[1];
    scene.Destroy(gone);
    scene.RunDeferred();
    joined->SetParent(nullptr, true);
    ASSERT_TRUE(joined->ActiveInHierarchy());
    world.Step();
    const int readsAfterFirstStep = reads;
    EXPECT_EQ(readsAfterFirstStep, 4 + 1);  // four built ahead and the early one on joining
    world.Step();
    EXPECT_EQ(world.PreparingAhead(), 0);
    EXPECT_EQ(reads, 3 + 4);  // every remaining mesh once

    // Coming loose reads no mesh, and the shards rest on the floor at their own half sizes.
    early->SetActive(true);
    late->SetActive(true);
    Run(2.0f);
    EXPECT_EQ(reads, 7);
    std::vector<MeshCollider*> shards;
    scene.FindAll(shards);
    ASSERT_EQ(shards.size(), 7u);
    for (MeshCollider* c : shards) {
        SCOPED_TRACE(c->mesh);
        EXPECT_NEAR(c->object().Position().y, 0.05f + 0.001f * float(std::stoi(c->mesh.substr(5))), 0.003f);
    }
    MeshCollider::meshRevision = previousRevision;
}

// A world that goes while colliders wait in its queue leaves them safe to destroy afterwards.
TEST(MeshAheadTest, CollidersOutliveTheWorldThatQueuedThem) {
    Scene scene;
    Object* shard = scene.Create("Shard");
    shard->Add<MeshCollider>()->mesh = "anything";
    shard->SetActive(false);
    {
        PhysicsWorld world;
        world.PrepareAhead(*shard);
        EXPECT_EQ(world.PreparingAhead(), 1);
    }
    scene.Destroy(shard);
    scene.RunDeferred();
    EXPECT_EQ(scene.ObjectCount(), 0u);
}
