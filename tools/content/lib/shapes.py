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


def _hull_faces(p, eps=1e-6, on_tol=1e-5):
    """Faces (corner index rings, counter-clockwise from outside) of the convex hull of the
    points p (n, 3).  Every triple's plane with all points on one side supports the hull;
    supporting planes that (nearly) coincide are one face, refitted through all the points
    that lie on it.  Features smaller than on_tol (10 um) are not told apart."""
    n = len(p)
    tri = np.array(list(itertools.combinations(range(n), 3)), np.int64)
    a, b, c = p[tri[:, 0]], p[tri[:, 1]], p[tri[:, 2]]
    nrm = np.cross(b - a, c - a)
    ln = np.linalg.norm(nrm, axis=1)
    scale = np.linalg.norm(b - a, axis=1) * np.linalg.norm(c - a, axis=1)
    ok = ln > 1e-4 * np.maximum(scale, 1e-30)   # skip (nearly) collinear triples
    nrm, a = nrm[ok] / ln[ok, None], a[ok]
    d = np.einsum("ij,ij->i", nrm, a)
    s = p @ nrm.T - d  # (points, planes)
    below = (s <= eps).all(axis=0)
    above = (s >= -eps).all(axis=0)
    flip = above & ~below
    nrm[flip] *= -1.0
    d[flip] *= -1.0
    keep = below | above
    nrm, d = nrm[keep], d[keep]
    # One representative per (nearly) equal plane, refitted through its points.
    key = np.round(np.concatenate([nrm, d[:, None]], axis=1) * 1e3).astype(np.int64)
    _, first = np.unique(key, axis=0, return_index=True)

    def fit(idx, hint):
        q = p[idx]
        cen = q.mean(axis=0)
        _, _, vt = np.linalg.svd(q - cen)
        m2 = vt[2] if vt[2] @ hint > 0 else -vt[2]
        return m2, cen

    faces = []   # [normal, set of point indices]
    for k in sorted(first):
        m, e = nrm[k], d[k]
        on = np.nonzero(np.abs(p @ m - e) < on_tol)[0]
        if len(on) < 3:
            continue
        m2, cen = fit(on, m)
        on = frozenset(int(i) for i in np.nonzero(np.abs((p - cen) @ m2) < on_tol)[0])
        faces.append([m2, on])
    # Faces that share an edge and (nearly) a plane are one face.
    merged = True
    while merged:
        merged = False
        for i in range(len(faces)):
            for j in range(i + 1, len(faces)):
                a_, b_ = faces[i], faces[j]
                if a_[0] @ b_[0] > 0.99998 and len(a_[1] & b_[1]) >= 2 or a_[1] <= b_[1] or b_[1] <= a_[1]:
                    union = a_[1] | b_[1]
                    m2, _ = fit(np.array(sorted(union)), a_[0] + b_[0])
                    faces[i] = [m2, union]
                    del faces[j]
                    merged = True
                    break
            if merged:
                break
    # Corners of the hull are where three faces or more with independent planes meet;
    # points on an edge or inside a face are left out, so neighbouring faces stay watertight.
    member = [[] for _ in range(n)]
    for fi, (m, on) in enumerate(faces):
        for i in on:
            member[i].append(m)
    corner = np.array([len(ms) >= 3 and np.linalg.svd(np.array(ms), compute_uv=False)[2] > 1e-2 for ms in member])
    out = []
    for m, on in faces:
        idx = np.array(sorted(i for i in on if corner[i]))
        if len(idx) < 3:
            continue
        ax = np.array([1.0, 0.0, 0.0]) if abs(m[0]) < 0.9 else np.array([0.0, 1.0, 0.0])
        u = np.cross(m, ax)
        u /= np.linalg.norm(u)
        v = np.cross(m, u)
        q = np.stack([p[idx] @ u, p[idx] @ v], axis=1)
        ring = [int(idx[k]) for k in _ring2d(q, 1e-12)]
        if len(ring) >= 3:
            out.append(ring)
    out.sort()
    return out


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
