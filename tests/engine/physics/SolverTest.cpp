// The constraint solver: iterations by island, torsional friction once per manifold, and the
// settling of a heap of loose hull shards.
#include <array>
#include <glm/geometric.hpp>

#include "PhysicsFixture.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/WorldImpl.h"

using namespace eng;

namespace {

std::vector<glm::vec3> Corners(const glm::vec3& h) {
    std::vector<glm::vec3> points;
    for (float x : {-h.x, h.x})
        for (float y : {-h.y, h.y})
            for (float z : {-h.z, h.z}) points.push_back({x, y, z});
    return points;
}

class SolverTest : public physics_test::PhysicsTest {
protected:
    IslandSolver& Solver() { return world.Impl().Solver(); }

    // The islands with bodies solved in one step.
    std::vector<IslandSolver::Group> SolveOnce() {
        Solver().SetRecording(true);
        world.Step();
        std::vector<IslandSolver::Group> groups;
        for (const IslandSolver::Group& g : Solver().Groups())
            if (g.bodies > 0) groups.push_back(g);
        Solver().SetRecording(false);
        return groups;
    }

    // A hull cube of half size h (a shard's kind of shape) resting on the floor.
    Object* HullCube(const std::string& name, const glm::vec3& position, float h, float mass) {
        Object* o = scene.Create(name);
        o->SetPosition(position);
        o->Add<RigidBody>()->mass = mass;
        o->Add<MeshCollider>()->points = Corners(glm::vec3(h));
        return o;
    }
};

}  // namespace

// An island is solved with the most iterations any of its bodies asks for; a body that asks for
// none keeps the world's ten, and so does an island held together by a joint.
TEST_F(SolverTest, IslandsGetTheIterationsTheirBodiesAskFor) {
    struct Case {
        const char* name;
        int lower;         // iterations the lower body asks for (it rests on the floor)
        int upper;         // the body resting on it; -1: none
        bool joined;       // a fixed joint holds the two together
        int expected;
    };
    const Case cases[] = {
        {"a shard alone", 4, -1, false, 4},
        {"a body asking for none", 0, -1, false, 10},
        {"a shard on a crate of the world's count", 0, 4, false, 10},
        {"two askers: the most", 4, 6, false, 6},
        {"more than the world's", 16, -1, false, 16},
        {"held by a joint", 4, 4, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        PhysicsWorld::SetCurrent(&w);
        Scene sc;
        Object* floor = sc.Create("Floor");
        floor->SetPosition({0, -0.5f, 0});
        floor->Add<BoxCollider>()->size = {40, 1, 40};
        auto box = [&](const char* name, float y, int iterations) {
            Object* o = sc.Create(name);
            o->SetPosition({0, y, 0});
            auto* rb = o->Add<RigidBody>();
            rb->solverIterations = iterations;
            o->Add<BoxCollider>()->size = glm::vec3(0.2f);
            return o;
        };
        Object* lower = box("Lower", 0.1f, c.lower);
        if (c.upper >= 0) {
            Object* upper = box("Upper", 0.3f, c.upper);
            if (c.joined) upper->Add<FixedJoint>()->connectedBody = lower->Get<RigidBody>();
        }
        for (int i = 0; i < 10; ++i) w.Step();
        IslandSolver& solver = w.Impl().Solver();
        solver.SetRecording(true);
        solver.ClearGroups();
        w.Step();
        std::vector<IslandSolver::Group> groups;
        for (const IslandSolver::Group& g : solver.Groups())
            if (g.bodies > 0) groups.push_back(g);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].bodies, c.upper >= 0 ? 2 : 1);
        EXPECT_EQ(groups[0].iterations, c.expected);
        EXPECT_EQ(groups[0].iterationsUsed, c.expected);
        // Fewer iterations still hold a resting stack where it stands.
        EXPECT_NEAR(lower->Position().y, 0.1f, 0.005f);
        sc.RunDeferred();
        PhysicsWorld::SetCurrent(&world);
    }
}

// The rolling and spinning friction of a resting hull's points is set up once per manifold (three
// torsional rows instead of three per point) and resists as much as the rows of every point: a
// hull spinning on the spot stops in the same time either way (it has no sliding friction of its
// own, so that only the spinning friction brakes it).
TEST_F(SolverTest, TorsionalFrictionOncePerManifoldResistsAsMuch) {
    struct Case {
        const char* name;
        glm::vec3 halfSize;
        float mass;
        float spin;  // rad/s about the vertical
        float spinning;
    };
    const Case cases[] = {
        {"a shard", glm::vec3(0.05f), 0.2f, 8.0f, 0.005f},
        {"a heavier piece", glm::vec3(0.1f), 2.0f, 4.0f, 0.01f},
        {"a flat one", {0.1f, 0.02f, 0.05f}, 0.5f, 6.0f, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Outcome {
            int stepsToStop = -1;
            int rows = 0;  // torsional rows of the resting hull's island, the step before the spin
        };
        auto spinDown = [&](bool once) {
            PhysicsWorld w;
            PhysicsWorld::SetCurrent(&w);
            w.Impl().Solver().torsionOncePerManifold = once;
            Scene sc;
            Object* floor = sc.Create("Floor");
            floor->SetPosition({0, -0.5f, 0});
            floor->Add<BoxCollider>()->size = {40, 1, 40};
            Object* o = sc.Create("Hull");
            o->SetPosition({0, c.halfSize.y, 0});
            auto* body = o->Add<RigidBody>();
            body->mass = c.mass;
            body->angularDrag = 0.0f;
            auto* collider = o->Add<MeshCollider>();
            collider->points = Corners(c.halfSize);
            collider->friction = 0.0f;
            collider->rollingFriction = 0.01f;
            collider->spinningFriction = c.spinning;
            for (int i = 0; i < 30; ++i) w.Step();
            Outcome out;
            IslandSolver& solver = w.Impl().Solver();
            solver.SetRecording(true);
            solver.ClearGroups();
            w.Step();
            for (const IslandSolver::Group& g : solver.Groups()) out.rows += g.torsionalRows;
            solver.SetRecording(false);
            body->SetAngularVelocity({0, c.spin, 0});
            for (int i = 0; i < 1200 && out.stepsToStop < 0; ++i) {
                w.Step();
                if (glm::length(body->AngularVelocity()) < 0.05f) out.stepsToStop = i + 1;
            }
            EXPECT_NEAR(o->Position().y, c.halfSize.y, 0.003f);
            sc.RunDeferred();
            PhysicsWorld::SetCurrent(&world);
            return out;
        };
        const Outcome perPoint = spinDown(false);
        const Outcome once = spinDown(true);
        ASSERT_GT(perPoint.stepsToStop, 0);
        ASSERT_GT(once.stepsToStop, 0);
        EXPECT_NEAR(once.stepsToStop, perPoint.stepsToStop, 0.2 * perPoint.stepsToStop + 2);
        // Three rows for each of the hull's points (three or four on a face), or three in all.
        EXPECT_EQ(perPoint.rows % 3, 0);
        EXPECT_GE(perPoint.rows, 9);
        EXPECT_EQ(once.rows, 3);
    }
}

// A heap of loose hull shards with the game's settings (passing through each other, rolling and
// spinning friction, four solver iterations, asleep after 0.3 s at rest) dropped on the floor
// settles on it and falls asleep within three seconds, none of them below the floor.
TEST_F(SolverTest, AHeapOfShardsSettlesAndSleeps) {
    constexpr int kShardLayer = 10;
    world.SetLayersCollide(kShardLayer, kShardLayer, false);
    Floor();
    std::vector<Object*> shards;
    for (int i = 0; i < 60; ++i) {
        const float h = 0.02f + 0.01f * float(i % 4);
        const glm::vec3 at{0.05f * float(i % 5) - 0.1f, 0.1f + 0.04f * float(i), 0.05f * float(i % 3)};
        Object* o = HullCube("Shard", at, h, 0.1f + 0.05f * float(i % 3));
        o->SetLayer(kShardLayer);
        o->SetRotation(glm::quat(glm::vec3(0.3f * float(i % 7), 0.2f * float(i % 5), 0.5f * float(i % 3))));
        auto* rb = o->Get<RigidBody>();
        rb->drag = 0.1f;
        rb->angularDrag = 0.5f;
        rb->sleepDelay = 0.3f;
        rb->solverIterations = 4;
        auto* c = o->Get<Collider>();
        c->rollingFriction = 0.02f;
        c->spinningFriction = 0.1f;
        shards.push_back(o);
    }
    Run(3.0f);
    int awake = 0;
    for (Object* o : shards) {
        if (!o->Get<RigidBody>()->Sleeping()) ++awake;
        EXPECT_GT(o->Position().y, 0.015f) << "a shard sank into the floor";
        EXPECT_LT(o->Position().y, 0.1f) << "a shard hangs in the air";
    }
    EXPECT_EQ(awake, 0);
    for (const IslandSolver::Group& g : SolveOnce()) ADD_FAILURE() << "an island was solved: " << g.bodies << " bodies";
}

namespace {

// The solver's set-up of one manifold's rows, for looking at them.
class RowsOfOneManifold : public IslandSolver {
public:
    RowsOfOneManifold() : IslandSolver([](const btCollisionObject&) { return 0; }) {}
    struct Row {
        btScalar friction;
    };
    std::vector<Row> TorsionalRows(btCollisionObject* body, btPersistentManifold* manifold) {
        btContactSolverInfo info;
        solveGroupCacheFriendlySetup(&body, 1, &manifold, 1, nullptr, 0, info, nullptr);
        std::vector<Row> rows;
        for (int i = 0; i < m_tmpSolverContactRollingFrictionConstraintPool.size(); ++i)
            rows.push_back({m_tmpSolverContactRollingFrictionConstraintPool[i].m_friction});
        solveGroupCacheFriendlyFinish(&body, 1, info);
        return rows;
    }
};

}  // namespace

// The one point that carries a manifold's torsional friction is the one with the most load, and
// its friction is scaled by the manifold's total normal impulse over its own (the step before),
// so that its limit is the sum of the points' limits; points without an impulse yet share alike.
// The points' own friction values are left as they were.
TEST(SolverRowsTest, TorsionalFrictionTakesTheWholeManifoldsLoad) {
    struct Case {
        const char* name;
        std::array<float, 4> impulses;
        float scale;  // expected friction of the rows over a point's own
    };
    const Case cases[] = {
        {"unequal loads", {0.1f, 0.3f, 0.2f, 0.4f}, 2.5f},
        {"one point carries all", {0.0f, 0.0f, 0.5f, 0.0f}, 1.0f},
        {"new points", {0.0f, 0.0f, 0.0f, 0.0f}, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        btBoxShape box(btVector3(0.1f, 0.1f, 0.1f));
        btVector3 inertia;
        box.calculateLocalInertia(1.0f, inertia);
        btRigidBody body(1.0f, nullptr, &box, inertia);
        btRigidBody ground(0.0f, nullptr, &box);
        btPersistentManifold manifold(&body, &ground, 0, 0.02f, 0.02f);
        const float rolling = 0.02f, spinning = 0.1f;
        for (int i = 0; i < 4; ++i) {
            const btVector3 at(i & 1 ? 0.1f : -0.1f, -0.1f, i & 2 ? 0.1f : -0.1f);
            btManifoldPoint cp(at, at, btVector3(0, 1, 0), -0.001f);
            cp.m_positionWorldOnA = at;
            cp.m_positionWorldOnB = at;
            cp.m_combinedFriction = 0.5f;
            cp.m_combinedRollingFriction = rolling;
            cp.m_combinedSpinningFriction = spinning;
            cp.m_appliedImpulse = c.impulses[size_t(i)];
            manifold.addManifoldPoint(cp);
        }
        RowsOfOneManifold solver;
        const auto rows = solver.TorsionalRows(&body, &manifold);
        // Spin about the normal and roll about two axes across it, once.
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_NEAR(rows[0].friction, spinning * c.scale, 1e-5f);
        EXPECT_NEAR(rows[1].friction, rolling * c.scale, 1e-5f);
        EXPECT_NEAR(rows[2].friction, rolling * c.scale, 1e-5f);
        for (int i = 0; i < manifold.getNumContacts(); ++i) {
            EXPECT_EQ(manifold.getContactPoint(i).m_combinedRollingFriction, rolling);
            EXPECT_EQ(manifold.getContactPoint(i).m_combinedSpinningFriction, spinning);
        }
        // Bullet's rows for every point, for comparison.
        solver.torsionOncePerManifold = false;
        EXPECT_EQ(solver.TorsionalRows(&body, &manifold).size(), 12u);
    }
}
