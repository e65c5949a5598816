#include "engine/physics/ConvexDistance.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <cmath>

namespace eng {

namespace {

// The search's own arithmetic is in double: a floor's corners are metres from where a shard
// touches it, and the corners of the difference of the two are metres apart while the distance
// sought is millimetres, which single precision would lose.
struct D3 {
    double x = 0, y = 0, z = 0;
    D3() = default;
    D3(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}
    explicit D3(const btVector3& v) : x(v.x()), y(v.y()), z(v.z()) {}
    btVector3 bt() const { return btVector3(btScalar(x), btScalar(y), btScalar(z)); }
    D3 operator+(const D3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    D3 operator-(const D3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    D3 operator-() const { return {-x, -y, -z}; }
    D3 operator*(double k) const { return {x * k, y * k, z * k}; }
    D3& operator+=(const D3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    double dot(const D3& o) const { return x * o.x + y * o.y + z * o.z; }
    D3 cross(const D3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    double length2() const { return dot(*this); }
};

// A search ends when a support search brings the squared distance down by less than this share.
constexpr double RelativeGain = 1e-6;
// A search that has not ended by then gives up (the caller asks Bullet instead).
constexpr int MostSearches = 64;

// A shape's core as the search sees it, in the shape's own frame: its corners by index.
struct Core {
    enum Kind { Hull, Box, Point, Segment } kind = Point;
    const btVector3* points = nullptr;
    int count = 1;
    btVector3 scale{1, 1, 1};
    bool scaled = false;
    btVector3 half{0, 0, 0};  // a box's, inside its margin; a segment's along its axis
    int up = 1;
    btScalar margin = 0;

    bool of(const btConvexShape& shape) {
        margin = shape.getMarginNonVirtual();
        switch (shape.getShapeType()) {
            case CONVEX_HULL_SHAPE_PROXYTYPE: {
                const auto& hull = static_cast<const btConvexHullShape&>(shape);
                kind = Hull;
                points = hull.getUnscaledPoints();
                count = hull.getNumPoints();
                scale = hull.getLocalScalingNV();
                scaled = scale != btVector3(1, 1, 1);
                return count > 0;
            }
            case BOX_SHAPE_PROXYTYPE:
                kind = Box;
                count = 8;
                half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithoutMargin();
                return true;
            case SPHERE_SHAPE_PROXYTYPE:
                kind = Point;
                count = 1;
                return true;
            case CAPSULE_SHAPE_PROXYTYPE: {
                const auto& capsule = static_cast<const btCapsuleShape&>(shape);
                kind = Segment;
                count = 2;
                up = capsule.getUpAxis();
                half.setValue(0, 0, 0);
                half[up] = capsule.getHalfHeight();
                return true;
            }
            default:
                return false;
        }
    }

    // The corner farthest along `d` (the first of equals).
    int support(const btVector3& d) const {
        switch (kind) {
            case Hull: {
                const btVector3 dir = scaled ? d * scale : d;
                int best = 0;
                btScalar most = dir.dot(points[0]);
                for (int i = 1; i < count; ++i) {
                    const btScalar along = dir.dot(points[i]);
                    if (along > most) {
                        most = along;
                        best = i;
                    }
                }
                return best;
            }
            case Box:
                return (d.x() >= 0 ? 1 : 0) | (d.y() >= 0 ? 2 : 0) | (d.z() >= 0 ? 4 : 0);
            case Segment:
                return d[up] >= 0 ? 0 : 1;
            case Point:
                break;
        }
        return 0;
    }

    btVector3 corner(int i) const {
        switch (kind) {
            case Hull:
                return scaled ? points[i] * scale : points[i];
            case Box:
                return btVector3(i & 1 ? half.x() : -half.x(), i & 2 ? half.y() : -half.y(),
                                 i & 4 ? half.z() : -half.z());
            case Segment:
                return i == 0 ? half : -half;
            case Point:
                break;
        }
        return btVector3(0, 0, 0);
    }
};

// A corner of the difference A − B (in B's frame), with the corners of A and B it comes from.
struct Corner {
    D3 w, a, b;
    int ia, ib;
};

// How far along the segment (0 at a, 1 at b) its point closest to the origin is; the squared distance.
double onSegment(const D3& a, const D3& b, double& t) {
    const D3 ab = b - a;
    const double along = -a.dot(ab);
    const double length2 = ab.length2();
    if (along <= 0 || length2 <= 0) {
        t = 0;
        return a.length2();
    }
    if (along >= length2) {
        t = 1;
        return b.length2();
    }
    t = along / length2;
    return (a + ab * t).length2();
}

// Weights of the triangle's corners for its point closest to the origin; the squared distance.
double onTriangle(const D3& a, const D3& b, const D3& c, double weight[3]) {
    const D3 ab = b - a, ac = c - a;
    const double d1 = -ab.dot(a), d2 = -ac.dot(a);
    auto only = [&](int i, const D3& p) {
        weight[0] = weight[1] = weight[2] = 0;
        weight[i] = 1;
        return p.length2();
    };
    auto edge = [&](int i, int j, double t, const D3& p, const D3& q) {
        weight[0] = weight[1] = weight[2] = 0;
        weight[i] = 1 - t;
        weight[j] = t;
        return (p + (q - p) * t).length2();
    };
    if (d1 <= 0 && d2 <= 0) return only(0, a);
    const double d3 = -ab.dot(b), d4 = -ac.dot(b);
    if (d3 >= 0 && d4 <= d3) return only(1, b);
    const double vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return d1 - d3 > 0 ? edge(0, 1, d1 / (d1 - d3), a, b) : only(0, a);
    const double d5 = -ab.dot(c), d6 = -ac.dot(c);
    if (d6 >= 0 && d5 <= d6) return only(2, c);
    const double vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return d2 - d6 > 0 ? edge(0, 2, d2 / (d2 - d6), a, c) : only(0, a);
    const double va = d3 * d6 - d5 * d4;
    if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) {
        const double den = (d4 - d3) + (d5 - d6);
        return den > 0 ? edge(1, 2, (d4 - d3) / den, b, c) : only(1, b);
    }
    const double den = va + vb + vc;
    // A sliver of a triangle: its closest point is on one of its sides.
    if (!(den > 1e-12 * ab.length2() * ac.length2())) {
        double t[3];
        const double dab = onSegment(a, b, t[0]), dac = onSegment(a, c, t[1]), dbc = onSegment(b, c, t[2]);
        if (dab <= dac && dab <= dbc) return edge(0, 1, t[0], a, b);
        if (dac <= dbc) return edge(0, 2, t[1], a, c);
        return edge(1, 2, t[2], b, c);
    }
    const double v = vb / den, w = vc / den;
    weight[0] = 1 - v - w;
    weight[1] = v;
    weight[2] = w;
    return (a * weight[0] + b * v + c * w).length2();
}

// Keeps the corners of `s` that the point closest to the origin needs, with their weights, and
// gives that point. False when the origin is inside (a tetrahedron around it).
bool reduce(Corner* s, int& n, double* weight, D3& v) {
    double w[4] = {1, 0, 0, 0};
    switch (n) {
        case 1:
            break;
        case 2: {
            double t;
            onSegment(s[0].w, s[1].w, t);
            w[0] = 1 - t;
            w[1] = t;
            break;
        }
        case 3:
            onTriangle(s[0].w, s[1].w, s[2].w, w);
            break;
        default: {
            const D3& a = s[0].w;
            const D3& b = s[1].w;
            const D3& c = s[2].w;
            const D3& d = s[3].w;
            const double volume = (b - a).dot((c - a).cross(d - a));
            const bool flat = volume * volume <=
                              1e-12 * (b - a).length2() * (c - a).length2() * (d - a).length2();
            // Each side with the corner opposite it; the origin beyond a side has its closest
            // point on one of those sides. A flat tetrahedron is covered by its four triangles.
            static const int sides[4][4] = {{0, 1, 2, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {1, 3, 2, 0}};
            double best = 1e300;
            bool outside = false;
            for (const auto& side : sides) {
                const D3& p = s[side[0]].w;
                const D3& q = s[side[1]].w;
                const D3& r = s[side[2]].w;
                const D3 normal = (q - p).cross(r - p);
                const double origin = -p.dot(normal);
                const double opposite = (s[side[3]].w - p).dot(normal);
                if (!flat && !(origin * opposite < 0)) continue;
                outside = true;
                double t[3];
                const double d2 = onTriangle(p, q, r, t);
                if (d2 < best) {
                    best = d2;
                    w[0] = w[1] = w[2] = w[3] = 0;
                    for (int k = 0; k < 3; ++k) w[side[k]] = t[k];
                }
            }
            if (!outside) return false;
            break;
        }
    }
    int kept = 0;
    v = D3();
    for (int i = 0; i < n; ++i) {
        if (!(w[i] > 0)) continue;
        v += s[i].w * w[i];
        weight[kept] = w[i];
        s[kept++] = s[i];
    }
    if (kept == 0) {
        // Only when every weight came out as nothing (rounding): the newest corner alone.
        s[0] = s[n - 1];
        weight[0] = 1;
        v = s[0].w;
        kept = 1;
    }
    n = kept;
    return true;
}

}  // namespace

bool ConvexDistance::Handles(const btConvexShape& shape) {
    switch (shape.getShapeType()) {
        case CONVEX_HULL_SHAPE_PROXYTYPE:
            return static_cast<const btConvexHullShape&>(shape).getNumPoints() > 0;
        case BOX_SHAPE_PROXYTYPE:
        case SPHERE_SHAPE_PROXYTYPE:
        case CAPSULE_SHAPE_PROXYTYPE:
            return true;
        default:
            return false;
    }
}

ConvexDistance::Outcome ConvexDistance::Find(const btConvexShape& shapeA, const btTransform& ta,
                                             const btConvexShape& shapeB, const btTransform& tb, btScalar coreReach,
                                             Closest& out) {
    lastSearches = 0;
    Core A, B;
    if (!A.of(shapeA) || !B.of(shapeB)) return Outcome::Overlap;
    // Everything in B's frame: A's corners are moved there, B's are as they are.
    const btTransform relative = tb.inverseTimes(ta);
    const btMatrix3x3& turn = relative.getBasis();
    const D3 rows[3] = {D3(turn[0]), D3(turn[1]), D3(turn[2])};
    const D3 shift(relative.getOrigin());
    auto cornerOf = [&](int ia, int ib) {
        Corner c;
        c.ia = ia;
        c.ib = ib;
        const D3 p(A.corner(ia));
        c.a = D3(rows[0].dot(p), rows[1].dot(p), rows[2].dot(p)) + shift;
        c.b = D3(B.corner(ib));
        c.w = c.a - c.b;
        return c;
    };
    // The corner of A − B farthest along −d.
    auto search = [&](const D3& d) {
        ++lastSearches;
        const btVector3 along = d.bt();
        return cornerOf(A.support((-along) * turn), B.support(along));
    };

    Corner s[4];
    double weight[4] = {1, 0, 0, 0};
    int n = 0;
    D3 v;
    auto keep = [&] {
        kept = n;
        for (int i = 0; i < n; ++i) {
            keptA[i] = s[i].ia;
            keptB[i] = s[i].ib;
        }
        lastAxis = v.bt();
    };

    bool warm = kept > 0;
    for (int i = 0; i < kept; ++i)
        if (keptA[i] >= A.count || keptB[i] >= B.count) warm = false;
    if (warm) {
        // The corners closest last time, where they are now.
        for (int i = 0; i < kept; ++i) s[n++] = cornerOf(keptA[i], keptB[i]);
        if (!reduce(s, n, weight, v)) {
            keep();
            return Outcome::Overlap;
        }
    } else {
        D3 d(lastAxis.length2() > 0 ? lastAxis : relative.getOrigin());
        if (!(d.length2() > 1e-12)) d = D3(0, 1, 0);
        s[n++] = search(d);
        v = s[0].w;
    }

    const double touching2 = double(TouchingCores) * double(TouchingCores);
    const double reach2 = double(coreReach) * double(coreReach);
    bool ended = false;
    while (lastSearches < MostSearches) {
        const double vv = v.length2();
        if (vv <= touching2) {
            keep();
            return Outcome::Overlap;
        }
        const Corner w = search(v);
        bool known = false;
        for (int i = 0; i < n; ++i) known = known || (s[i].ia == w.ia && s[i].ib == w.ib);
        if (known) {
            ended = true;
            break;
        }
        const double vw = v.dot(w.w);
        if (vw > 0 && vw * vw > vv * reach2) {
            // A plane between them farther than asked.
            keep();
            out.axis = tb.getBasis() * (v * (1.0 / std::sqrt(vv))).bt();
            return Outcome::Beyond;
        }
        if (vv - vw <= vv * RelativeGain) {
            ended = true;
            break;
        }
        Corner before[4];
        double weightBefore[4];
        const int nBefore = n;
        for (int i = 0; i < n; ++i) {
            before[i] = s[i];
            weightBefore[i] = weight[i];
        }
        const D3 vBefore = v;
        s[n++] = w;
        if (!reduce(s, n, weight, v)) {
            keep();
            return Outcome::Overlap;
        }
        if (v.length2() >= vv) {
            // No nearer: the last simplex stands.
            n = nBefore;
            for (int i = 0; i < n; ++i) {
                s[i] = before[i];
                weight[i] = weightBefore[i];
            }
            v = vBefore;
            ended = true;
            break;
        }
    }
    keep();
    if (!ended) {
        kept = 0;
        return Outcome::Overlap;
    }

    D3 onA, onB;
    for (int i = 0; i < n; ++i) {
        onA += s[i].a * weight[i];
        onB += s[i].b * weight[i];
    }
    const D3 between = onA - onB;
    const double length = std::sqrt(between.length2());
    if (!(length > double(TouchingCores))) return Outcome::Overlap;
    const D3 normal = between * (1.0 / length);
    if (length > double(coreReach)) {
        out.axis = tb.getBasis() * normal.bt();
        return Outcome::Beyond;
    }
    out.distance = btScalar(length) - A.margin - B.margin;
    out.normalOnB = tb.getBasis() * normal.bt();
    out.pointOnB = tb((onB + normal * double(B.margin)).bt());
    out.axis = out.normalOnB;
    return Outcome::Near;
}

}  // namespace eng
