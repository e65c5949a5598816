// Contacts of hulls with boxes and hulls: the faces they are clipped with, resting on a whole
// face, pairs apart skipping their query, resting pairs keeping their points, hulls getting their
// faces after they joined the world.
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "PhysicsFixture.h"
#include "engine/physics/HullPairs.h"
#include "engine/physics/WorldImpl.h"

using namespace eng;

namespace {

std::vector<glm::vec3> Corners(const glm::vec3& half) {
    std::vector<glm::vec3> points;
    for (float x : {-half.x, half.x})
        for (float y : {-half.y, half.y})
            for (float z : {-half.z, half.z}) points.push_back({x, y, z});
    return points;
}

std::vector<btVector3> ToBtPoints(const std::vector<glm::vec3>& points) {
    std::vector<btVector3> out;
    for (const glm::vec3& p : points) out.emplace_back(p.x, p.y, p.z);
    return out;
}

// Every face a plane with a unit normal pointing out: no corner in front of it, at least three on
// it, and its corners counter-clockwise seen from outside (the clipping relies on that order).
void ExpectSoundFaces(const btConvexPolyhedron& faces) {
    ASSERT_GE(faces.m_faces.size(), 4);
    for (int f = 0; f < faces.m_faces.size(); ++f) {
        SCOPED_TRACE("face " + std::to_string(f));
        const btFace& face = faces.m_faces[f];
        const btVector3 normal(face.m_plane[0], face.m_plane[1], face.m_plane[2]);
        EXPECT_NEAR(normal.length(), 1.0f, 1e-5f);
        int onIt = 0;
        for (int v = 0; v < faces.m_vertices.size(); ++v) {
            const btScalar d = normal.dot(faces.m_vertices[v]) + face.m_plane[3];
            EXPECT_LE(d, 1e-6f) << "corner " << v << " in front of the face";
            if (std::abs(d) < 1e-6f) ++onIt;
        }
        EXPECT_GE(onIt, 3);
        const int n = face.m_indices.size();
        ASSERT_GE(n, 3);
        btVector3 turn(0, 0, 0);
        for (int i = 0; i < n; ++i) {
            const btVector3& p = faces.m_vertices[face.m_indices[i]];
            const btVector3& q = faces.m_vertices[face.m_indices[(i + 1) % n]];
            turn += p.cross(q);
        }
        EXPECT_GT(turn.dot(normal), 0.0f) << "corners clockwise seen from outside";
    }
}

// The dynamic body of a scene with one, as Bullet has it.
btRigidBody* OnlyDynamicBody(btDiscreteDynamicsWorld& bullet) {
    btRigidBody* found = nullptr;
    for (int i = 0; i < bullet.getNumCollisionObjects(); ++i)
        if (btRigidBody* rb = btRigidBody::upcast(bullet.getCollisionObjectArray()[i]))
            if (!rb->isStaticOrKinematicObject()) found = rb;
    return found;
}

const btConvexHullShape* HullOf(const btCollisionObject* o) {
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->isCompound()) shape = static_cast<const btCompoundShape*>(shape)->getChildShape(0);
    return shape->getShapeType() == CONVEX_HULL_SHAPE_PROXYTYPE ? static_cast<const btConvexHullShape*>(shape)
                                                                 : nullptr;
}

// The touching contact points (within a millimetre) of a body, in the world.
std::vector<btVector3> TouchingPoints(btDiscreteDynamicsWorld& bullet, const btCollisionObject* body) {
    std::vector<btVector3> points;
    btDispatcher* dispatcher = bullet.getDispatcher();
    for (int m = 0; m < dispatcher->getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        if (manifold->getBody0() != body && manifold->getBody1() != body) continue;
        for (int p = 0; p < manifold->getNumContacts(); ++p)
            if (manifold->getContactPoint(p).getDistance() < 0.001f)
                points.push_back(manifold->getContactPoint(p).getPositionWorldOnB());
    }
    return points;
}

// The largest triangle of the points: how much of a face they cover.
float LargestTriangle(const std::vector<btVector3>& points) {
    float best = 0.0f;
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j)
            for (size_t k = j + 1; k < points.size(); ++k)
                best = std::max(best, 0.5f * float((points[j] - points[i]).cross(points[k] - points[i]).length()));
    return best;
}

float LowestCorner(const Object& o, const std::vector<glm::vec3>& corners) {
    float lowest = 1e9f;
    for (const glm::vec3& c : corners) lowest = std::min(lowest, (o.Position() + o.Rotation() * c).y);
    return lowest;
}

class HullPairsTest : public physics_test::PhysicsTest {};

}  // namespace

TEST_F(HullPairsTest, FacesOfAHullAreItsCornersFacingOutwards) {
    std::vector<glm::vec3> cube = Corners({0.05f, 0.05f, 0.05f});
    std::vector<glm::vec3> cluttered = cube;
    // Repeats, face centres, an edge's middle and points inside: none of them a corner.
    for (const glm::vec3& p : Corners({0.05f, 0.05f, 0.05f})) cluttered.push_back(p);
    for (const glm::vec3& p : std::vector<glm::vec3>{
             {0.05f, 0, 0}, {0, -0.05f, 0}, {0, 0, 0.05f}, {0.05f, 0.05f, 0}, {0.01f, 0.02f, -0.01f}, {0, 0, 0}})
        cluttered.push_back(p);
    struct Case {
        const char* name;
        std::vector<glm::vec3> points;
        bool solid;
        std::vector<int> corners;
        int faces;
    };
    const Case cases[] = {
        {"a cube", cube, true, {0, 1, 2, 3, 4, 5, 6, 7}, 6},
        {"a cube among repeats, face centres and inner points", cluttered, true, {0, 1, 2, 3, 4, 5, 6, 7}, 6},
        {"a wedge", {{-1, -1, -1}, {1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {-1, 1, 0}, {1, 1, 0}}, true,
         {0, 1, 2, 3, 4, 5}, 5},
        {"a tetrahedron", {{0, 0, 0}, {0.03f, 0, 0}, {0, 0.03f, 0}, {0, 0, 0.03f}}, true, {0, 1, 2, 3}, 4},
        {"a sliver 2 mm thick", Corners({0.04f, 0.001f, 0.03f}), true, {0, 1, 2, 3, 4, 5, 6, 7}, 6},
        {"a flat square", {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, false, {}, 0},
        {"too few points", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<btVector3> points = ToBtPoints(c.points);
        btConvexPolyhedron faces;
        std::vector<int> corners;
        ASSERT_EQ(HullFacesOf(points.data(), int(points.size()), faces, &corners), c.solid);
        if (!c.solid) continue;
        EXPECT_EQ(corners, c.corners);
        EXPECT_EQ(faces.m_faces.size(), c.faces);
        // The faces' corners are the given points themselves.
        for (int v = 0; v < faces.m_vertices.size(); ++v)
            EXPECT_NE(std::find(points.begin(), points.end(), faces.m_vertices[v]), points.end());
        ExpectSoundFaces(faces);
    }

    btBoxShape box(btVector3(0.3f, 0.1f, 0.2f));
    GiveBoxFaces(box);
    ASSERT_NE(box.getConvexPolyhedron(), nullptr);
    const btConvexPolyhedron& boxFaces = *box.getConvexPolyhedron();
    EXPECT_EQ(boxFaces.m_faces.size(), 6);
    ASSERT_EQ(boxFaces.m_vertices.size(), 8);
    for (int v = 0; v < 8; ++v)
        EXPECT_LT(boxFaces.m_vertices[v].absolute().distance(btVector3(0.3f, 0.1f, 0.2f)), 1e-6f)
            << "the box with its margin";
    ExpectSoundFaces(boxFaces);
}

// A shard dropped onto a box or a larger hull, flat, on an edge or on a corner, comes to lie on a
// face: its lowest corner at the top of what it lies on (neither sunk into it nor held off it by
// the margin), touching with points across that face, and asleep.
TEST_F(HullPairsTest, SmallHullsComeToRestOnAWholeFace) {
    struct Case {
        const char* name;
        glm::vec3 half;  // the shard's half size
        glm::vec3 tilt;  // radians
        bool onAHull;    // on a static hull block instead of a box
        float above = 0.15f;  // how high its centre starts above the top
    };
    const Case cases[] = {
        {"a 3 cm cube, flat", {0.03f, 0.03f, 0.03f}, {0.0f, 0.4f, 0.0f}, false},
        {"a 3 cm cube, on an edge", {0.03f, 0.03f, 0.03f}, {0.0f, 0.0f, 0.6f}, false},
        {"a 3 cm cube, on a corner", {0.03f, 0.03f, 0.03f}, {0.4f, 0.2f, 0.7f}, false},
        {"a 1.5 cm cube, on a corner", {0.015f, 0.015f, 0.015f}, {0.5f, 0.1f, 0.9f}, false},
        {"a thin wide slab, tilted", {0.05f, 0.006f, 0.035f}, {0.3f, 0.0f, 0.2f}, false},
        {"a 3 cm cube on a hull, flat", {0.03f, 0.03f, 0.03f}, {0.0f, 0.9f, 0.0f}, true},
        {"a 3 cm cube on a hull, on a corner", {0.03f, 0.03f, 0.03f}, {0.4f, 0.2f, 0.7f}, true},
        {"a thin wide slab on a hull", {0.05f, 0.006f, 0.035f}, {0.2f, 0.5f, 0.1f}, true, 0.06f},
        {"a thin wide slab set down on a hull", {0.05f, 0.006f, 0.035f}, {0.0f, 0.5f, 0.0f}, true, 0.0075f},
        {"a 3 cm cube set down on the floor, tilted", {0.03f, 0.03f, 0.03f}, {0.0f, 0.0f, 0.1f}, false, 0.036f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene local;
        float top = 0.0f;
        if (c.onAHull) {
            Object* block = local.Create("Block");
            block->SetPosition({0, 0.2f, 0});
            auto* hull = block->Add<MeshCollider>();
            hull->points = Corners({0.3f, 0.2f, 0.3f});
            hull->convex = true;
            top = 0.4f;
        } else {
            Object* floor = local.Create("Floor");
            floor->SetPosition({0, -0.5f, 0});
            floor->Add<BoxCollider>()->size = {4, 1, 4};
        }
        const std::vector<glm::vec3> corners = Corners(c.half);
        Object* o = local.Create("Shard");
        o->SetPosition({0.02f, top + c.above, 0.01f});
        o->SetRotation(glm::quat(c.tilt));
        auto* body = o->Add<RigidBody>();
        body->mass = 0.1f;
        body->sleepDelay = 0.5f;
        o->Add<MeshCollider>()->points = corners;
        float lowest = 1.0f;
        for (int step = 0; step < 180; ++step) {
            world.Step();
            if (step > 40) lowest = std::min(lowest, LowestCorner(*o, corners));
        }
        // The margin is inside the points, but its rounding makes faces stand out by up to the
        // margin (2 mm; a thin shard's more, its corners being pulled in sideways): the corners
        // stay at the top or up to both margins above it.
        EXPECT_GT(LowestCorner(*o, corners), top - 0.0005f) << "sank into what it lies on";
        EXPECT_LT(LowestCorner(*o, corners), top + 0.004f) << "held off what it lies on";
        EXPECT_GT(lowest, top - 0.001f) << "sank into what it lies on on the way";
        btDiscreteDynamicsWorld& bullet = world.Impl().Bullet();
        const btRigidBody* shard = OnlyDynamicBody(bullet);
        ASSERT_NE(shard, nullptr);
        const std::vector<btVector3> touching = TouchingPoints(bullet, shard);
        EXPECT_GE(touching.size(), 3u);
        // At rest on a face the points span about half of it (three corners of four span half; the
        // corners are rounded off by the margin).
        const float smallestFace = 4.0f * std::min({c.half.x * c.half.y, c.half.y * c.half.z, c.half.x * c.half.z});
        EXPECT_GT(LargestTriangle(touching), 0.35f * smallestFace) << "touches on a corner or an edge only";
        Run(1.0f);
        EXPECT_TRUE(body->Sleeping());
        EXPECT_GT(LowestCorner(*o, corners), top - 0.0005f);
    }
}

// Shapes whose bounds overlap while they are apart skip their query while the axis that parted
// them still shows a gap beyond the contact distance; a shard, a ball or a capsule sliding or
// spinning towards a block is stopped by it all the same, never passing into it.
TEST_F(HullPairsTest, PairsApartSkipTheirQueryYetMeetWhatComes) {
    world.SetGravity({0, 0, 0});
    enum class Shape { Shard, Ball, Capsule };
    struct Case {
        const char* name;
        Shape shape;
        glm::vec3 velocity;
        glm::vec3 spin;
    };
    const Case cases[] = {
        {"a shard sliding straight at it", Shape::Shard, {-0.12f, 0, 0}, {0, 0, 0}},
        {"a shard sliding and spinning", Shape::Shard, {-0.06f, 0, 0}, {0, 5.0f, 0}},
        {"a shard sliding in at a slant", Shape::Shard, {-0.1f, 0, 0.02f}, {0, 0, 2.0f}},
        {"a ball rolling at it", Shape::Ball, {-0.12f, 0, 0}, {0, 0, 3.0f}},
        {"a capsule tumbling at it", Shape::Capsule, {-0.1f, 0, 0.01f}, {0, 1.0f, 4.0f}},
    };
    const glm::vec3 blockHalf(0.1f, 0.1f, 0.1f);
    const glm::vec3 shardHalf(0.04f, 0.04f, 0.04f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene local;
        Object* block = local.Create("Block");
        auto* hull = block->Add<MeshCollider>();
        hull->points = Corners(blockHalf);
        hull->convex = true;
        Object* o = local.Create("Shard");
        // 3.5 cm from the block: the bounds (grown by the 2 cm contact distance) overlap.
        o->SetPosition({blockHalf.x + shardHalf.x + 0.035f, 0.02f, 0.0f});
        auto* body = o->Add<RigidBody>();
        body->mass = 0.1f;
        body->useGravity = false;
        // Points of the shape's outside, to tell how far it went into the block.
        std::vector<glm::vec3> outside = Corners(shardHalf);
        if (c.shape == Shape::Shard) {
            o->Add<MeshCollider>()->points = outside;
        } else if (c.shape == Shape::Ball) {
            o->Add<SphereCollider>()->radius = shardHalf.x;
        } else {
            auto* capsule = o->Add<CapsuleCollider>();
            capsule->radius = 0.02f;
            capsule->height = 2.0f * shardHalf.x;
            capsule->direction = 2;
        }
        if (c.shape != Shape::Shard) {
            outside.clear();
            const float r = c.shape == Shape::Ball ? shardHalf.x : 0.02f;
            for (int i = 0; i < 200; ++i) {
                const float y = 1.0f - 2.0f * (float(i) + 0.5f) / 200.0f;
                const float ring = std::sqrt(1.0f - y * y);
                const glm::vec3 d(ring * std::cos(2.39996f * float(i)), y, ring * std::sin(2.39996f * float(i)));
                const float end = c.shape == Shape::Ball ? 0.0f : (d.z >= 0 ? 1.0f : -1.0f) * (shardHalf.x - r);
                outside.push_back(d * r + glm::vec3(0, 0, end));
            }
        }
        world.Step();
        body->SetVelocity(c.velocity);
        body->SetAngularVelocity(c.spin);
        const HullPairs::Counts before = HullPairs::counts();
        float deepest = 0.0f;
        bool touched = false;
        for (int step = 0; step < 120; ++step) {
            world.Step();
            // How far a point of the shape is inside the block.
            for (const glm::vec3& point : outside) {
                const glm::vec3 p = o->Position() + o->Rotation() * point;
                const glm::vec3 inside = blockHalf - glm::abs(p);
                deepest = std::max(deepest, std::min({inside.x, inside.y, inside.z}));
            }
            touched = touched || !TouchingPoints(world.Impl().Bullet(), OnlyDynamicBody(world.Impl().Bullet())).empty();
        }
        EXPECT_GT(HullPairs::counts().skipped, before.skipped) << "the pair apart ran its query every step";
        EXPECT_TRUE(touched);
        EXPECT_LT(deepest, 0.0005f) << "went into the block";
        EXPECT_GT(o->Position().x, blockHalf.x) << "went through the block";
    }
}

// A shard resting on the floor keeps the points it found while it lies still (no query each step
// while it waits to sleep), stays at its height meanwhile, and looks again once it is pushed: it
// slides along the floor on its face.
TEST_F(HullPairsTest, RestingPairsKeepTheirPointsUntilTheyMove) {
    Floor();
    const glm::vec3 half(0.03f, 0.03f, 0.03f);
    const std::vector<glm::vec3> corners = Corners(half);
    Object* o = scene.Create("Shard");
    o->SetPosition({0, 0.031f, 0});
    auto* body = o->Add<RigidBody>();
    body->mass = 0.1f;
    body->sleepDelay = 100.0f;  // awake throughout
    o->Add<MeshCollider>()->points = corners;
    Run(1.0f);
    const HullPairs::Counts resting = HullPairs::counts();
    float low = 1.0f, high = -1.0f;
    for (int step = 0; step < 60; ++step) {
        world.Step();
        low = std::min(low, LowestCorner(*o, corners));
        high = std::max(high, LowestCorner(*o, corners));
    }
    const HullPairs::Counts still = HullPairs::counts();
    EXPECT_FALSE(body->Sleeping());
    EXPECT_GE(still.kept - resting.kept, 55u) << "a resting pair looked again step after step";
    EXPECT_GT(low, -0.002f);
    EXPECT_LT(high, 0.002f);

    body->SetVelocity({0.3f, 0, 0});
    low = 1.0f;
    high = -1.0f;
    // A step's contacts are found before it moves the shard: every move but the last is looked at.
    int moves = 0;
    for (int step = 0; step < 30; ++step) {
        const glm::vec3 before = o->Position();
        world.Step();
        if (glm::length(o->Position() - before) > 2.0f * HullPairs::StillWithin) ++moves;
        low = std::min(low, LowestCorner(*o, corners));
        high = std::max(high, LowestCorner(*o, corners));
    }
    EXPECT_GE(moves, 3);
    EXPECT_GE(HullPairs::counts().queries - still.queries, uint64_t(moves - 1)) << "a sliding pair kept stale points";
    EXPECT_GT(o->Position().x, 0.008f);
    EXPECT_GT(low, -0.0025f) << "sank into the floor while sliding";
    EXPECT_LT(high, 0.0025f) << "lifted off the floor while sliding";
    EXPECT_EQ(TouchingPoints(world.Impl().Bullet(), OnlyDynamicBody(world.Impl().Bullet())).size() >= 3, true);
}

// A hull built as its collider joins the world (no time to spare in that frame) has no faces at
// first and gets them in the next steps, a few per step; one built ahead has its faces at once
// and only its corners as points.
TEST_F(HullPairsTest, HullsGetTheirFacesAheadOrInTheNextSteps) {
    static const std::vector<glm::vec3> cluttered = [] {
        std::vector<glm::vec3> points;
        for (int k = 0; k < 3; ++k)
            for (const glm::vec3& p : Corners({0.04f, 0.02f, 0.03f})) points.push_back(p);
        points.push_back({0.0f, 0.0f, 0.0f});
        points.push_back({0.04f, 0.0f, 0.0f});
        return points;
    }();
    MeshCollider::meshProvider = [](const std::string& name, CollisionMesh& out) {
        if (name != "clutter") return false;
        out.points = cluttered;
        return true;
    };
    const auto previousRevision = MeshCollider::meshRevision;
    MeshCollider::meshRevision = [](const std::string& name) -> uint64_t {
        return name == "clutter" ? 0x7ffd'0000'0000ull : 0;
    };
    Floor();
    world.Impl().facesPerStep = 4;

    // Ten shards from points, joining the world at once.
    for (int i = 0; i < 10; ++i) {
        Object* o = scene.Create("Shard");
        o->SetPosition({0.2f * float(i), 0.3f, 0});
        o->Add<RigidBody>()->mass = 0.1f;
        o->Add<MeshCollider>()->points = Corners({0.03f, 0.03f, 0.03f});
    }
    // One from a named mesh, built ahead while its holder is hidden.
    Object* holder = scene.Create("Holder");
    Object* ahead = scene.Create("Ahead", holder);
    ahead->SetPosition({0, 0.08f, 1.0f});
    ahead->Add<RigidBody>()->mass = 0.1f;
    ahead->Add<MeshCollider>()->mesh = "clutter";
    holder->SetActive(false);
    world.PrepareAhead(*holder);

    auto withoutFaces = [&] {
        int n = 0;
        btDiscreteDynamicsWorld& bullet = world.Impl().Bullet();
        for (int i = 0; i < bullet.getNumCollisionObjects(); ++i)
            if (const btConvexHullShape* hull = HullOf(bullet.getCollisionObjectArray()[i]))
                if (!hull->getConvexPolyhedron()) ++n;
        return n;
    };
    world.Step();  // they join, and four get their faces after the step
    EXPECT_EQ(world.Impl().FacesPending(), 6);
    EXPECT_EQ(withoutFaces(), 6);
    world.Step();
    EXPECT_EQ(withoutFaces(), 2);
    world.Step();
    EXPECT_EQ(withoutFaces(), 0);
    EXPECT_EQ(world.Impl().FacesPending(), 0);

    holder->SetActive(true);
    world.Step();
    EXPECT_EQ(withoutFaces(), 0);
    btRigidBody* built = nullptr;
    btDiscreteDynamicsWorld& bullet = world.Impl().Bullet();
    for (int i = 0; i < bullet.getNumCollisionObjects(); ++i) {
        const btCollisionObject* co = bullet.getCollisionObjectArray()[i];
        if (std::abs(co->getWorldTransform().getOrigin().z() - 1.0f) < 0.01f) built = btRigidBody::upcast(
            const_cast<btCollisionObject*>(co));
    }
    ASSERT_NE(built, nullptr);
    ASSERT_NE(HullOf(built), nullptr);
    EXPECT_EQ(HullOf(built)->getNumPoints(), 8) << "points other than the corners kept";

    // All of them come to rest on a face, at their heights.
    Run(3.0f);
    std::vector<MeshCollider*> shards;
    scene.FindAll(shards);
    for (MeshCollider* c : shards) {
        const float half = c->mesh.empty() ? 0.03f : 0.02f;
        EXPECT_NEAR(c->object().Position().y, half, 0.002f) << c->object().Path();
    }
    MeshCollider::meshRevision = previousRevision;
    MeshCollider::meshProvider = nullptr;
}

// A shard pushed along the floor slides on its face: each step its face's points replace the ones
// left behind, so it neither tips onto its leading edge nor digs that edge into the floor.
TEST_F(HullPairsTest, SlidingShardsStayOnTheirFace) {
    struct Case {
        const char* name;
        glm::vec3 half;
        glm::vec3 velocity;
        float turn;  // about the vertical, radians
    };
    const Case cases[] = {
        {"a 3 cm cube pushed along a side", {0.03f, 0.03f, 0.03f}, {0.3f, 0, 0}, 0.0f},
        {"a 3 cm cube pushed hard along a side", {0.03f, 0.03f, 0.03f}, {0.6f, 0, 0}, 0.0f},
        {"a 3 cm cube pushed corner first", {0.03f, 0.03f, 0.03f}, {0.4f, 0, 0.4f}, 0.0f},
        {"a flat slab pushed across", {0.05f, 0.008f, 0.03f}, {0, 0, 0.6f}, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene local;
        Object* floor = local.Create("Floor");
        floor->SetPosition({0, -0.5f, 0});
        floor->Add<BoxCollider>()->size = {20, 1, 20};
        const std::vector<glm::vec3> corners = Corners(c.half);
        Object* o = local.Create("Shard");
        o->SetPosition({0, c.half.y + 0.001f, 0});
        o->SetRotation(glm::quat(glm::vec3(0, c.turn, 0)));
        auto* body = o->Add<RigidBody>();
        body->mass = 0.1f;
        body->sleepDelay = 100.0f;
        o->Add<MeshCollider>()->points = corners;
        Run(1.0f);
        const float resting = LowestCorner(*o, corners);
        body->SetVelocity(c.velocity);
        float low = 1.0f;
        size_t fewest = 4;
        for (int step = 0; step < 40; ++step) {
            world.Step();
            low = std::min(low, LowestCorner(*o, corners));
            if (glm::length(body->Velocity()) > 0.05f)
                fewest = std::min(fewest, TouchingPoints(world.Impl().Bullet(), OnlyDynamicBody(world.Impl().Bullet())).size());
        }
        EXPECT_GT(o->Position().x * c.velocity.x + o->Position().z * c.velocity.z, 0.0f) << "did not slide";
        EXPECT_GT(low, resting - 0.001f) << "dug an edge into the floor";
        EXPECT_GE(fewest, 3u) << "rode on an edge";
    }
}
