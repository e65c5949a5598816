"""Convex building blocks of furniture, objects and rooms, coloured by palette swatch name.

Every builder returns a closed, convex gltf.Mesh (so it can be shattered, see shatter.py)
with flat normals and palette uvs.  A colour argument is a swatch name of palette.py
("wood_light") or a (u, v) pair.  Sizes are full extents in metres; `center` is the centre
of the bounding box unless noted; `base` variants stand on y = 0 of their centre.

  box(size, center, c, top=, bottom=, front=, back=, sides=)   per-face colours
  bevel_box(size, bevel, center, c, edge=)     box with chamfered edges and corners
  cyl(radius, height, center, c, ...)          n-sided prism / frustum (radius_top), any axis
  cone(radius, height, center, c, ...)
  ball(radius, center, c, rings, segments, squash)
  prism(outline, depth, center, c, ...)        convex 2-D outline extruded (like a gltf.extrude)
  hull(points, c)                              convex hull of points (leaves, rocks, bananas)
  wedge(size, center, c, ...)                  ramp: full height at -Z, zero at +Z
  lathe_bands(profile, c, segments)            a revolved profile as one convex band per step

Placing: place(mesh, pos, euler) rotates (degrees, X then Y then Z) about the origin and
then moves; both helpers keep meshes closed and convex.
"""

from __future__ import annotations

import itertools
import math

import numpy as np

from . import gltf, palette


def col(c):
    """Swatch name or (u, v) -> (u, v)."""
    if isinstance(c, str):
        return palette.uv(c)
    return tuple(c)


def place(mesh: gltf.Mesh, pos=(0.0, 0.0, 0.0), euler=None) -> gltf.Mesh:
    m = mesh
    if euler is not None and any(abs(a) > 1e-12 for a in euler):
        m = m.rotated(euler)
    return m.translated(pos)


def box(size, center=(0.0, 0.0, 0.0), c="white", top=None, bottom=None, front=None, back=None,
        sides=None) -> gltf.Mesh:
    """Axis-aligned box; `front` is the +Z face, `back` -Z, `sides` both X faces."""
    base = col(c)
    s = col(sides) if sides else base
    uvs = [s, s, col(bottom) if bottom else base, col(top) if top else base,
           col(back) if back else base, col(front) if front else base]
    return gltf.box(size, center, uvs)


def bevel_box(size, bevel=0.02, center=(0.0, 0.0, 0.0), c="white", edge=None, top=None) -> gltf.Mesh:
    """Box with every edge chamfered by `bevel` (clamped to a third of the smallest side).
    The chamfers take `edge` (default: the main colour), the top face `top`."""
    sx, sy, sz = (np.asarray(size, np.float64) * 0.5)
    b = min(float(bevel), sx * 0.66, sy * 0.66, sz * 0.66)
    pts = []
    for x, y, z in itertools.product((-1, 1), repeat=3):
        pts += [(x * (sx - b), y * (sy - b), z * sz), (x * (sx - b), y * sy, z * (sz - b)),
                (x * sx, y * (sy - b), z * (sz - b))]
    m = hull(pts, col(c))
    # Recolour: main faces keep c, the chamfer faces take `edge`, the top face `top`.
    if edge is not None or top is not None:
        m = m.copy()
        n = m.normals
        axis_aligned = np.max(np.abs(n), axis=1) > 0.999
        if edge is not None:
            m.uvs[~axis_aligned] = col(edge)
        if top is not None:
            m.uvs[axis_aligned & (n[:, 1] > 0.999)] = col(top)
    return m.translated(center)


def cyl(radius, height, center=(0.0, 0.0, 0.0), c="white", cap=None, segments=8, axis="y",
        radius_top=None, phase=0.5) -> gltf.Mesh:
    return gltf.cylinder(radius, height, segments, col(c), col(cap) if cap else None, axis, center,
                         radius_top, phase)


def cone(radius, height, center=(0.0, 0.0, 0.0), c="white", segments=8, axis="y", phase=0.5) -> gltf.Mesh:
    return gltf.cone(radius, height, segments, col(c), axis, center, phase)


def ball(radius, center=(0.0, 0.0, 0.0), c="white", rings=4, segments=8, squash=(1.0, 1.0, 1.0)) -> gltf.Mesh:
    return gltf.sphere(radius, rings, segments, col(c), center, "y", squash)


def prism(outline, depth, center=(0.0, 0.0, 0.0), c="white", side=None, axis="z") -> gltf.Mesh:
    """Convex outline [(x, y), ...] extruded by depth (see gltf.extrude for the axes)."""
    return gltf.extrude(outline, depth, col(c), col(side) if side else None, center, axis)


def wedge(size, center=(0.0, 0.0, 0.0), c="white", low=0.0) -> gltf.Mesh:
    """Ramp of the given bounding size: full height at -Z falling to `low` x height at +Z."""
    sx, sy, sz = np.asarray(size, np.float64) * 0.5
    pts = [(x, -sy, z) for x in (-sx, sx) for z in (-sz, sz)]
    pts += [(x, sy, -sz) for x in (-sx, sx)]
    if low > 0:
        pts += [(x, -sy + 2 * sy * low, sz) for x in (-sx, sx)]
    return hull(pts, col(c)).translated(center)


def lathe_bands(profile, c="white", segments=8, cap=None, phase=0.5):
    """A revolved profile [(radius, y), ...] (bottom to top) as a list of closed convex
    frustum bands; `c` is one colour (swatch name) or a list with one per band."""
    out = []
    per_band = isinstance(c, list)
    for i in range(len(profile) - 1):
        (r0, y0), (r1, y1) = profile[i], profile[i + 1]
        band_c = c[i] if per_band else c
        out.append(gltf.cylinder(r0, y1 - y0, segments, col(band_c), col(cap) if cap else None, "y",
                                 (0.0, (y0 + y1) * 0.5, 0.0), r1, phase))
    return out


# ----------------------------------------------------------------------------------------
# Convex hull of a few points (brute force over triples; fine for the tens of points of a
# low-poly part).


def _ring2d(q, rel=1e-12):
    """Indices of the convex hull of 2-D points q, counter-clockwise, without collinear
    corners (monotone chain; `rel` is the tolerance relative to the square of the extent)."""
    order = sorted(range(len(q)), key=lambda i: (q[i][0], q[i][1]))
    ext = max(np.ptp(q[:, 0]), np.ptp(q[:, 1]), 1e-12)
    tol = rel * ext * ext

    def cross(o, a, b):
        return (q[a][0] - q[o][0]) * (q[b][1] - q[o][1]) - (q[a][1] - q[o][1]) * (q[b][0] - q[o][0])

    lower, upper = [], []
    for i in order:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], i) <= tol:
            lower.pop()
        lower.append(i)
    for i in reversed(order):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], i) <= tol:
            upper.pop()
        upper.append(i)
    return lower[:-1] + upper[:-1]


def _hull_triangles(p, eps):
    """Incremental 3-D convex hull: outward triangles (index triples) of points p.  Points
    within eps of the surface built so far count as inside, so the result is always a
    closed surface (no slivers thinner than eps)."""
    n = len(p)
    # A starting tetrahedron of well-spread points.
    i0 = int(np.argmin(p[:, 0]))
    i1 = int(np.argmax(np.linalg.norm(p - p[i0], axis=1)))
    d01 = p[i1] - p[i0]
    i2 = int(np.argmax(np.linalg.norm(np.cross(p - p[i0], d01), axis=1)))
    nrm = np.cross(d01, p[i2] - p[i0])
    i3 = int(np.argmax(np.abs((p - p[i0]) @ nrm)))
    if abs((p[i3] - p[i0]) @ nrm) < eps * max(np.linalg.norm(nrm), 1e-30):
        raise ValueError("points are (nearly) flat: no volume to hull")
    tris = [(i0, i1, i2), (i0, i2, i3), (i0, i3, i1), (i1, i3, i2)]
    centre = p[[i0, i1, i2, i3]].mean(axis=0)

    def plane(t):
        a, b, c = p[t[0]], p[t[1]], p[t[2]]
        m = np.cross(b - a, c - a)
        ln = np.linalg.norm(m)
        return m / ln, float(m @ a) / ln

    faces = []
    for t in tris:
        m, e = plane(t)
        if m @ centre - e > 0:
            t = (t[0], t[2], t[1])
            m, e = plane(t)
        faces.append((t, m, e))
    # Furthest points first give fewer temporary faces and better-shaped triangles.
    order = sorted(set(range(n)) - {i0, i1, i2, i3}, key=lambda k: -float(np.linalg.norm(p[k] - centre)))
    for k in order:
        q = p[k]
        dist = [q @ f[1] - f[2] for f in faces]
        if not any(d > eps for d in dist):
            continue
        horizon = None
        # The visible faces must form one patch with one horizon loop.  Faces in whose plane
        # the point (nearly) lies join a visible neighbour; if the patch still pinches at a
        # corner, the allowance grows; a point that never gives one loop is left out (it
        # lies all but on the hull).
        for slack in (eps, 1e2 * eps, 1e4 * eps):
            seen = [d > eps for d in dist]
            grown = True
            while grown:
                grown = False
                vis_edges = set()
                for f, s_ in zip(faces, seen):
                    if s_:
                        t = f[0]
                        vis_edges.update(((t[1], t[0]), (t[2], t[1]), (t[0], t[2])))
                for i, f in enumerate(faces):
                    if not seen[i] and dist[i] > -slack:
                        t = f[0]
                        if {(t[0], t[1]), (t[1], t[2]), (t[2], t[0])} & vis_edges:
                            seen[i] = True
                            grown = True
            edges = set()
            for f, s_ in zip(faces, seen):
                if s_:
                    t = f[0]
                    edges.update(((t[0], t[1]), (t[1], t[2]), (t[2], t[0])))
            rim = [(u, v) for (u, v) in edges if (v, u) not in edges]
            starts = [u for u, _ in rim]
            if len(set(starts)) == len(starts):
                horizon = rim
                break
        if horizon is None:
            continue
        faces = [f for f, s_ in zip(faces, seen) if not s_]
        for u, v in horizon:
            t = (u, v, k)
            m, e = plane(t)
            faces.append((t, m, e))
    return [f[0] for f in faces], [(f[1], f[2]) for f in faces]


def _hull_faces(p, eps=1e-7, on_tol=1e-5):
    """Faces (corner index rings, counter-clockwise from outside) of the convex hull of the
    points p (n, 3): the hull's triangles, with neighbours in the same plane (within on_tol)
    merged into one polygon.  Points closer than eps to the hull's surface are inside."""
    tris, planes = _hull_triangles(np.asarray(p, np.float64), eps)
    # Group triangles that share an edge and a plane.
    owner = list(range(len(tris)))

    def find(x):
        while owner[x] != x:
            owner[x] = owner[owner[x]]
            x = owner[x]
        return x

    by_edge = {}
    for i, t in enumerate(tris):
        for u, v in ((t[0], t[1]), (t[1], t[2]), (t[2], t[0])):
            by_edge[(u, v)] = i
    for (u, v), i in by_edge.items():
        j = by_edge.get((v, u))
        if j is None or find(i) == find(j):
            continue
        (mi, ei), (mj, ej) = planes[i], planes[j]
        # Same plane: the far corner of each lies on the other's plane.
        far_j = [w for w in tris[j] if w not in (u, v)][0]
        far_i = [w for w in tris[i] if w not in (u, v)][0]
        if abs(p[far_j] @ mi - ei) < on_tol and abs(p[far_i] @ mj - ej) < on_tol:
            owner[find(i)] = find(j)
    groups = {}
    for i in range(len(tris)):
        groups.setdefault(find(i), []).append(i)
    faces = []
    for members in groups.values():
        if len(members) == 1:
            faces.append(list(tris[members[0]]))
            continue
        # The boundary of the merged triangles, walked in order.
        edges = {}
        for i in members:
            t = tris[i]
            for u, v in ((t[0], t[1]), (t[1], t[2]), (t[2], t[0])):
                edges[(u, v)] = True
        boundary = [(u, v) for (u, v) in edges if (v, u) not in edges]
        nxt = dict(boundary)
        ring = []
        if len(nxt) == len(boundary):
            start = min(nxt)
            ring, u = [start], nxt[start]
            while u != start and u in nxt and len(ring) <= len(nxt):
                ring.append(u)
                u = nxt[u]
            if u != start or len(ring) != len(nxt):
                ring = []
        if ring:
            faces.append(ring)
        else:
            # Not one simple loop (a pinched group): keep its triangles as they are.
            faces.extend(list(tris[i]) for i in members)
    faces.sort()
    return faces


def hull(points, c="white") -> gltf.Mesh:
    """Closed convex mesh around the points, one colour."""
    p = np.unique(np.round(np.asarray(points, np.float64).reshape(-1, 3), 9), axis=0)
    if len(p) < 4:
        raise ValueError("a hull needs at least four points")
    faces = _hull_faces(p)
    return gltf.from_faces(p, faces, col(c))


# ----------------------------------------------------------------------------------------
# Queries


def is_convex(mesh: gltf.Mesh, tol=1e-4, min_area=1e-6) -> bool:
    """True if every vertex lies behind (or on) the plane of every triangle (triangles too
    small to have a trustworthy plane are skipped)."""
    p = mesh.positions.astype(np.float64)
    t = p[mesh.indices.astype(np.int64)]
    n = np.cross(t[:, 1] - t[:, 0], t[:, 2] - t[:, 0])
    ln = np.linalg.norm(n, axis=1)
    ok = ln > 2 * min_area
    n = n[ok] / ln[ok, None]
    d = np.einsum("ij,ij->i", n, t[ok, 0])
    return bool(((p @ n.T) - d <= tol).all())
