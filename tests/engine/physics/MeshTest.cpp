// Mesh colliders: hulls from points, triangle meshes for static geometry, meshes by name.
#include "PhysicsFixture.h"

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
