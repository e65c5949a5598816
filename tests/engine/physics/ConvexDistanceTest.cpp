// The distance of two convex shapes as a pair asks for it step after step (ConvexDistance), held
// against Bullet's GJK and EPA: shapes moving and turning past, into and away from each other,
// searched from where the last search ended and from cold.
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/ConvexDistance.h"

using namespace eng;

namespace {

// A hull as the game builds them: its points, a 2 mm margin.
std::unique_ptr<btConvexHullShape> Hull(const std::vector<btVector3>& points) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const btVector3& p : points) hull->addPoint(p, false);
    hull->setMargin(btScalar(0.002));
    hull->recalcLocalAabb();
    return hull;
}

// An uneven chip of a broken plate, 4-5 cm across.
std::vector<btVector3> Chip() {
    return {{-0.02f, -0.004f, -0.015f}, {0.025f, -0.004f, -0.01f}, {0.018f, -0.004f, 0.02f},
            {-0.015f, -0.004f, 0.022f}, {-0.022f, 0.004f, -0.012f}, {0.02f, 0.005f, -0.012f},
            {0.012f, 0.004f, 0.018f},   {-0.012f, 0.006f, 0.016f}, {0.0f, 0.007f, 0.0f}};
}

// A round lump of many points (a bowl's hull), 12 cm across.
std::vector<btVector3> Lump() {
    std::vector<btVector3> points;
    for (int i = 0; i < 40; ++i) {
        const float y = 1.0f - 2.0f * (float(i) + 0.5f) / 40.0f;
        const float r = std::sqrt(1.0f - y * y);
        const float a = 2.39996f * float(i);
        points.emplace_back(0.06f * r * std::cos(a), 0.05f * y, 0.06f * r * std::sin(a));
    }
    return points;
}

std::vector<btVector3> Cube(float half) {
    std::vector<btVector3> points;
    for (int i = 0; i < 8; ++i) points.emplace_back(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half);
    return points;
}

struct Reference {
    bool found = false;
    btScalar distance = 0;
    btVector3 normal{0, 0, 0}, point{0, 0, 0};
};

// What Bullet's GJK (EPA when the cores overlap) finds within `lookTo` of the cores.
Reference Bullet(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb,
                 btScalar lookTo) {
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&a, &b, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    input.m_maximumDistanceSquared = lookTo * lookTo;
    btPointCollector collector;
    gjk.getClosestPoints(input, collector, nullptr);
    Reference r;
    r.found = collector.m_hasResult;
    r.distance = collector.m_distance;
    r.normal = collector.m_normalOnBInWorld;
    r.point = collector.m_pointInWorld;
    return r;
}

}  // namespace

// Along each path (A moving and turning past B, into it and out again), the search that starts
// from the last one's corners answers as a cold one does at every step, and both are right: the
// gap along the normal they give is the distance they give (no pair of points is nearer), the
// closest point lies on B's outside, a pair called beyond reach shows a gap beyond it along the
// axis given, nothing Bullet finds within reach is missed. Overlapping cores are left to EPA.
TEST(ConvexDistanceTest, WarmSearchesFindTheClosestPointsAlongMovingTurningPaths) {
    const auto chip = Hull(Chip());
    const auto chip2 = Hull(Chip());
    const auto lump = Hull(Lump());
    const auto cube = Hull(Cube(0.03f));
    btBoxShape floor(btVector3(2.0f, 0.25f, 2.0f));  // its margin inside the extents
    btBoxShape plank(btVector3(0.2f, 0.01f, 0.05f));
    btSphereShape ball(0.05f);
    btCapsuleShape arm(0.04f, 0.2f);
    struct Case {
        const char* name;
        const btConvexShape* a;
        const btConvexShape* b;
        btVector3 from, to;  // A's centre relative to B's, along the path
        btVector3 spin;      // A's turn over the path (radians about each axis)
        btVector3 turnB;     // B's fixed turn
    };
    const btVector3 none(0, 0, 0);
    const Case cases[] = {
        {"a chip tumbling past a chip", chip.get(), chip2.get(), {-0.08f, 0.01f, 0.0f}, {0.08f, 0.0f, 0.01f},
         {3.0f, 1.0f, 2.0f}, {0.3f, 0.2f, 0.0f}},
        {"a chip dropping through a chip", chip.get(), chip2.get(), {0.005f, 0.05f, 0.0f}, {0.0f, -0.05f, 0.004f},
         {0.5f, 0.0f, 0.4f}, none},
        {"a cube landing on the floor and sinking", cube.get(), &floor, {0.0f, 0.35f, 0.0f}, {0.1f, 0.22f, 0.0f},
         {0.0f, 0.7f, 0.9f}, none},
        {"a chip skimming the floor on its face", chip.get(), &floor, {-0.3f, 0.2575f, 0.0f}, {0.3f, 0.2555f, 0.0f},
         none, none},
        {"a lump rolling over a plank", lump.get(), &plank, {-0.3f, 0.07f, 0.0f}, {0.3f, 0.055f, 0.02f},
         {0.0f, 0.0f, -6.0f}, {0.0f, 0.3f, 0.0f}},
        {"a ball rolling into a lump", &ball, lump.get(), {-0.25f, 0.01f, 0.0f}, {0.05f, 0.0f, 0.0f},
         {0.0f, 0.0f, 4.0f}, {0.2f, 0.0f, 0.1f}},
        {"an arm swinging through a chip", &arm, chip.get(), {0.0f, 0.2f, 0.06f}, {0.0f, -0.2f, 0.0f},
         {2.5f, 0.0f, 0.3f}, none},
        {"an arm lying down on the floor", &arm, &floor, {0.0f, 0.4f, 0.0f}, {0.05f, 0.285f, 0.0f},
         {0.0f, 0.0f, 1.5708f}, none},
        {"a chip sliding along an arm", chip.get(), &arm, {0.047f, -0.2f, 0.0f}, {0.047f, 0.2f, 0.0f},
         {0.0f, 2.0f, 0.0f}, none},
    };
    const btScalar reach = btScalar(0.02);  // Bullet's contact distance
    const int steps = 240;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConvexDistance warm;
        int warmSearches = 0, coldSearches = 0, near = 0;
        btTransform tb(btQuaternion(c.turnB.y(), c.turnB.x(), c.turnB.z()), btVector3(0.1f, -0.2f, 0.3f));
        for (int step = 0; step <= steps; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const btScalar t = btScalar(step) / btScalar(steps);
            const btVector3 spin = c.spin * t;
            btTransform ta(btQuaternion(spin.y(), spin.x(), spin.z()), tb(c.from + (c.to - c.from) * t));
            const btScalar lookTo = c.a->getMargin() + c.b->getMargin() + reach;
            const Reference ref = Bullet(*c.a, ta, *c.b, tb, lookTo);
            ConvexDistance cold;
            ConvexDistance::Closest fromWarm, fromCold;
            const ConvexDistance::Outcome w = warm.Find(*c.a, ta, *c.b, tb, lookTo, fromWarm);
            const ConvexDistance::Outcome o = cold.Find(*c.a, ta, *c.b, tb, lookTo, fromCold);
            warmSearches += warm.searches();
            coldSearches += cold.searches();
            ASSERT_EQ(w, o) << "a warm start answered otherwise than a cold one";
            // The gap between the cores (or the outsides) along a unit axis from B to A: a lower
            // bound of their distance, and the distance itself along the normal of the closest points.
            auto coreGapAlong = [&](const btVector3& n) {
                const btVector3 onA = ta(c.a->localGetSupportVertexWithoutMarginNonVirtual((-n) * ta.getBasis()));
                const btVector3 onB = tb(c.b->localGetSupportVertexWithoutMarginNonVirtual(n * tb.getBasis()));
                return n.dot(onA - onB);
            };
            auto gapAlong = [&](const btVector3& n) {
                return coreGapAlong(n) - c.a->getMargin() - c.b->getMargin();
            };
            if (w == ConvexDistance::Outcome::Overlap) {
                // Only cores that touch are left to EPA: no axis parts them (the largest gap over
                // directions all round is none).
                btScalar widest = -BT_LARGE_FLOAT;
                for (int k = 0; k < 5000; ++k) {
                    const float y = 1.0f - 2.0f * (float(k) + 0.5f) / 5000.0f;
                    const float r = std::sqrt(1.0f - y * y);
                    const btVector3 n(r * std::cos(2.39996f * float(k)), y, r * std::sin(2.39996f * float(k)));
                    widest = std::max(widest, coreGapAlong(n));
                }
                EXPECT_LT(widest, ConvexDistance::TouchingCores + 3e-4f) << "cores apart left to EPA";
                continue;
            }
            if (w == ConvexDistance::Outcome::Beyond) {
                EXPECT_NEAR(fromWarm.axis.length(), 1.0f, 1e-4f);
                EXPECT_GT(gapAlong(fromWarm.axis), reach - 1e-5f) << "the axis shows no gap beyond reach";
                EXPECT_TRUE(!ref.found || ref.distance > reach - 1e-5f) << "missed a contact within reach";
                continue;
            }
            ++near;
            for (const ConvexDistance::Closest* found : {&fromWarm, &fromCold}) {
                EXPECT_NEAR(gapAlong(found->normalOnB), found->distance, 2e-5f) << "not the closest points";
                // Bullet's GJK stops early now and then on thin shapes (an upper bound a few mm
                // too far); it is never nearer than the true distance.
                if (ref.found) {
                    EXPECT_LT(found->distance, ref.distance + 2e-5f);
                }
                const btVector3& n = found->normalOnB;
                const btScalar planeOfB =
                    n.dot(tb(c.b->localGetSupportVertexWithoutMarginNonVirtual(n * tb.getBasis()))) + c.b->getMargin();
                EXPECT_NEAR(n.dot(found->pointOnB), planeOfB, 2e-5f) << "the closest point off B's outside";
            }
            EXPECT_NEAR(fromWarm.distance, fromCold.distance, 2e-5f);
            EXPECT_GT(fromWarm.normalOnB.dot(fromCold.normalOnB), 0.9999f);
        }
        EXPECT_GT(near, 10) << "the path hardly came near";
        EXPECT_LT(warmSearches, coldSearches * 2 / 3) << "starting from the last corners saved little";
    }
}

// Cores that overlap are told apart from cores that almost touch, and shapes the search does not
// know (a cylinder) are not taken for it.
TEST(ConvexDistanceTest, OverlappingCoresAndUnknownShapesAreLeftToBullet) {
    const auto cube = Hull(Cube(0.03f));
    btBoxShape box(btVector3(0.1f, 0.1f, 0.1f));
    const btScalar lookTo = 0.1f;
    ConvexDistance distance;
    ConvexDistance::Closest out;
    struct Case {
        const char* name;
        btScalar y;  // the cube's centre above the box's
        ConvexDistance::Outcome outcome;
    };
    // The box's core ends its margin below its top, the cube's core (its points) 3 cm below the
    // cube's centre.
    const btScalar coreTop = box.getHalfExtentsWithoutMargin().y();
    const Case cases[] = {
        {"cores 1 mm apart", coreTop + 0.03f + 0.001f, ConvexDistance::Outcome::Near},
        {"cores 0.05 mm apart", coreTop + 0.03f + 0.00005f, ConvexDistance::Outcome::Overlap},
        {"cores 1 cm into each other", coreTop + 0.03f - 0.01f, ConvexDistance::Outcome::Overlap},
        {"cores 20 cm apart", 0.3f, ConvexDistance::Outcome::Beyond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int start = 0; start < 2; ++start) {
            if (start == 0) distance.Forget();
            const btTransform ta(btQuaternion::getIdentity(), btVector3(0.01f, c.y, 0.0f));
            EXPECT_EQ(distance.Find(*cube, ta, box, btTransform::getIdentity(), lookTo, out), c.outcome);
            if (c.outcome == ConvexDistance::Outcome::Near) {
                EXPECT_NEAR(out.distance, 0.001f - 0.002f - box.getMargin(), 1e-5f);
                EXPECT_NEAR(out.normalOnB.y(), 1.0f, 1e-5f);
                EXPECT_NEAR(out.pointOnB.y(), 0.1f, 1e-5f);
            }
        }
    }
    btCylinderShape cylinder(btVector3(0.1f, 0.1f, 0.1f));
    EXPECT_FALSE(ConvexDistance::Handles(cylinder));
    EXPECT_TRUE(ConvexDistance::Handles(*cube));
    EXPECT_TRUE(ConvexDistance::Handles(box));
}
