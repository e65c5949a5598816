"""Seeded convex splitting of low-poly parts into physical shards.

A part is a closed convex Mesh (see gltf.py) whose faces carry palette uvs.  Splitting it
by a plane gives two exact convex pieces: the faces are clipped, and the cut is closed by a
cap polygon that takes the "inner" uv (the colour of the broken material: pale wood inside a
painted board, white inside a glazed cup).  A member made of several convex parts is split
part by part, so every shard stays convex and can be a convex hull collider.

  clip(mesh, normal, offset, cap_uv)      the piece on the side normal . x <= offset
  split(mesh, normal, offset, cap_uv)     both pieces (None when a side is empty)
  shatter(parts, count, seed, cap_uv)     `count` pieces of the parts, as Shard records
  volume(mesh), centroid(mesh)            of a closed mesh
  hull_points(mesh)                       its distinct corners (the collider points)

Pieces are made by cutting the largest remaining piece through a point near its centre,
across its longest extent (with a good random tilt, so the pieces come out as irregular
chunks rather than as slices of a loaf), so the pieces come out chunky rather than as
slivers.  A piece of a thin panel (a door, a screen, a board) is thickened about its centre
to at least MIN_THICKNESS across its thinnest side, so no shard is a paper-thin slab.  The
same parts, count and seed always give the same pieces.
"""

from __future__ import annotations

import math
import zlib

import numpy as np

from . import gltf, shapes

_EPS = 1e-7
# Thinnest side a shard may have (m): thinner pieces of panels are thickened to it.
MIN_THICKNESS = 0.03
# How far the cutting planes lean away from square across the longest side.
CUT_TILT = 0.8


def volume(mesh: gltf.Mesh) -> float:
    p = mesh.positions.astype(np.float64)
    t = p[mesh.indices.astype(np.int64)]
    return float(np.einsum("ij,ij->i", t[:, 0], np.cross(t[:, 1], t[:, 2])).sum() / 6.0)


def centroid(mesh: gltf.Mesh) -> np.ndarray:
    p = mesh.positions.astype(np.float64)
    t = p[mesh.indices.astype(np.int64)]
    v = np.einsum("ij,ij->i", t[:, 0], np.cross(t[:, 1], t[:, 2])) / 6.0
    total = v.sum()
    if abs(total) < 1e-15:
        return p.mean(axis=0)
    c = (t[:, 0] + t[:, 1] + t[:, 2]) / 4.0
    return (c * v[:, None]).sum(axis=0) / total


def hull_points(mesh: gltf.Mesh, decimals=5) -> np.ndarray:
    """Distinct corner positions, sorted, rounded to 10^-decimals."""
    p = np.round(mesh.positions.astype(np.float64), decimals)
    p[p == 0] = 0.0
    return np.unique(p, axis=0)


def _plane_basis(n):
    a = np.array([1.0, 0.0, 0.0]) if abs(n[0]) < 0.9 else np.array([0.0, 1.0, 0.0])
    u = np.cross(n, a)
    u /= np.linalg.norm(u)
    return u, np.cross(n, u)


def _hull2d(pts):
    """Convex hull of 2-D points (monotone chain), counter-clockwise, no collinear points."""
    pts = sorted(set(pts))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in pts:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 1e-12:
            lower.pop()
        lower.append(p)
    for p in reversed(pts):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 1e-12:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


def clip(mesh: gltf.Mesh, normal, offset, cap_uv):
    """The part of a closed convex mesh on the side normal . x <= offset, closed by a cap
    with cap_uv; None if nothing (of measurable size) is left."""
    n = np.asarray(normal, np.float64)
    n = n / np.linalg.norm(n)
    p = mesh.positions.astype(np.float64)
    s = p @ n - offset
    s[np.abs(s) < _EPS] = 0.0
    if (s <= 0).all():
        return mesh.copy()
    if (s >= 0).all():
        return None
    pos, nrm, uvs, idx = [], [], [], []
    cut = []
    for tri in mesh.indices.astype(np.int64):
        ds = s[tri]
        if (ds >= 0).all() and not (ds == 0).all():
            # Entirely outside (at most touching): only its on-plane corners matter.
            cut.extend(p[i] for i, d in zip(tri, ds) if d == 0)
            continue
        poly = []
        for k in range(3):
            i, j = tri[k], tri[(k + 1) % 3]
            di, dj = s[i], s[j]
            if di <= 0:
                poly.append(p[i])
                if di == 0:
                    cut.append(p[i])
            if (di < 0 < dj) or (dj < 0 < di):
                t = di / (di - dj)
                q = p[i] + (p[j] - p[i]) * t
                poly.append(q)
                cut.append(q)
        if len(poly) < 3:
            continue
        base = len(pos)
        fn = mesh.normals[tri[0]]
        fu = mesh.uvs[tri[0]]
        for q in poly:
            pos.append(q)
            nrm.append(fn)
            uvs.append(fu)
        for k in range(1, len(poly) - 1):
            idx.append((base, base + k, base + k + 1))
    if not idx:
        return None
    # Cap: the convex polygon of the cut points, facing +n (outwards for this side).
    u, v = _plane_basis(n)
    key = {}
    for q in cut:
        uv2 = (round(float(q @ u), 9), round(float(q @ v), 9))
        key.setdefault(uv2, q)
    ring = _hull2d(list(key.keys()))
    if len(ring) >= 3:
        corners = [key[r] for r in ring]
        # (u, v, n) is right-handed, so CCW in (u, v) faces +n.
        base = len(pos)
        for q in corners:
            pos.append(q)
            nrm.append(n)
            uvs.append(cap_uv)
        for k in range(1, len(corners) - 1):
            idx.append((base, base + k, base + k + 1))
    out = gltf.Mesh(np.array(pos), np.array(nrm), np.array(uvs), np.array(idx))
    if volume(out) < 1e-9:
        return None
    return out


def _weld(p, dist=5e-4):
    """Index of a representative for every point: points closer than `dist` (0.5 mm) are
    one corner (cuts passing near a corner leave such pairs, whose tiny edges would only
    make slivers)."""
    reps, index = [], np.empty(len(p), np.int64)
    for i, q in enumerate(p):
        for k, r in enumerate(reps):
            if np.linalg.norm(p[r] - q) < dist:
                index[i] = k
                break
        else:
            index[i] = len(reps)
            reps.append(i)
    return p[reps], index


def _ring(pts, idx, normal):
    """Corner indices of the convex polygon spanned by pts[idx] in the plane with the given
    normal, counter-clockwise seen from outside, without collinear or inner points."""
    ax = np.array([1.0, 0.0, 0.0]) if abs(normal[0]) < 0.9 else np.array([0.0, 1.0, 0.0])
    u = np.cross(normal, ax)
    u /= np.linalg.norm(u)
    v = np.cross(normal, u)
    q = np.stack([pts[idx] @ u, pts[idx] @ v], axis=1)
    return [int(idx[k]) for k in shapes._ring2d(q, 1e-9)]


def clean_convex(mesh: gltf.Mesh) -> gltf.Mesh:
    """Rebuilds a convex piece left by clipping as clean polygons: triangles in one plane
    become one face (their convex outline), corners closer than 0.5 mm are welded, and a
    corner lying on a neighbour's edge is added to that edge, so the surface is closed.
    Each face keeps the uv of its largest triangle."""
    p = mesh.positions.astype(np.float64)
    pts, index = _weld(p)
    tris = index[mesh.indices.astype(np.int64)]
    t = pts[tris]
    n = np.cross(t[:, 1] - t[:, 0], t[:, 2] - t[:, 0])
    area2 = np.linalg.norm(n, axis=1)
    longest = np.max(np.linalg.norm(t[:, [1, 2, 0]] - t, axis=2), axis=1)
    good = area2 > 1e-4 * np.maximum(longest, 1e-9) ** 2
    nn = n / np.maximum(area2, 1e-30)[:, None]
    d = np.einsum("ij,ij->i", nn, t[:, 0])
    uv_src = mesh.uvs[mesh.indices[:, 0].astype(np.int64)]
    groups = []   # [normal, offset, vertex set, best triangle, best area]
    for i in np.argsort(-area2, kind="stable"):
        if not good[i]:
            continue
        for g in groups:
            if g[0] @ nn[i] > 1 - 1e-6 and abs(g[1] - d[i]) < 2e-5:
                g[2].update(int(x) for x in tris[i])
                break
        else:
            groups.append([nn[i], d[i], set(int(x) for x in tris[i]), i])
    rings = []
    for m, e, verts, best in groups:
        # Every welded corner in this face's plane belongs to it (points of slivers too).
        on = np.nonzero(np.abs(pts @ m - e) < 2e-5)[0]
        idx = np.array(sorted(set(int(x) for x in on) | verts))
        ring = _ring(pts, idx, m)
        if len(ring) >= 3:
            rings.append((ring, best))
    # Close T-junctions: a corner of one face lying on an edge of another goes into it.
    used = sorted({i for r, _ in rings for i in r})
    faces, uvs = [], []
    for ring, best in rings:
        out = []
        for k in range(len(ring)):
            a_, b_ = ring[k], ring[(k + 1) % len(ring)]
            out.append(a_)
            ab = pts[b_] - pts[a_]
            ln2 = float(ab @ ab)
            on_edge = []
            for c_ in used:
                if c_ in (a_, b_):
                    continue
                s_ = float((pts[c_] - pts[a_]) @ ab) / ln2
                if 1e-9 < s_ < 1 - 1e-9 and np.linalg.norm(pts[a_] + ab * s_ - pts[c_]) < 2e-5:
                    on_edge.append((s_, c_))
            out.extend(c_ for _, c_ in sorted(on_edge))
        faces.append(out)
        uvs.append(tuple(float(x) for x in uv_src[best]))
    return gltf.from_faces(pts, faces, uvs)


def split(mesh: gltf.Mesh, normal, offset, cap_uv):
    """Both sides of a cut, each rebuilt as a clean convex piece (None when empty)."""
    n = np.asarray(normal, np.float64)
    a, b = clip(mesh, n, offset, cap_uv), clip(mesh, -n, -offset, cap_uv)
    return (clean_convex(a) if a is not None else None), (clean_convex(b) if b is not None else None)


class Shard:
    """One piece: its mesh in member coordinates, the centre of its volume, its share of the
    member's volume, and its mesh moved so that the centre is the origin."""

    def __init__(self, mesh: gltf.Mesh, part_index: int):
        self.mesh = mesh              # what is drawn (the convex piece and any riders)
        self.convex = mesh            # the convex piece alone: the collider
        self.riders = False
        self.part = part_index
        self.center = centroid(mesh)
        self.volume = volume(mesh)
        self.local = mesh.translated(-self.center)
        self.local_convex = self.local

    @property
    def hull(self):
        return hull_points(self.local_convex)


def seed_of(*names) -> int:
    """A stable seed from names (the same on every run and machine)."""
    return zlib.crc32("/".join(str(n) for n in names).encode("utf-8"))


def _principal_axis(mesh):
    p = mesh.positions.astype(np.float64)
    lo, hi = p.min(axis=0), p.max(axis=0)
    ext = hi - lo
    axis = np.zeros(3)
    axis[int(np.argmax(ext))] = 1.0
    return axis, ext


def watertight_convex(mesh: gltf.Mesh, tol=1e-4) -> bool:
    """Closed (every edge between two triangles), connected, and bent outwards at every
    edge: then the surface is convex and a hull collider will match what is drawn."""
    p = np.round(mesh.positions.astype(np.float64), 7)
    uniq, inv = np.unique(p, axis=0, return_inverse=True)
    tris = inv[mesh.indices.astype(np.int64)]
    edges = {}
    for t, (a, b, c) in enumerate(tris):
        for u, v, w in ((a, b, c), (b, c, a), (c, a, b)):
            edges.setdefault((min(u, v), max(u, v)), []).append((t, w))
    q = uniq[tris]
    n = np.cross(q[:, 1] - q[:, 0], q[:, 2] - q[:, 0])
    area2 = np.linalg.norm(n, axis=1)
    nn = n / np.maximum(area2, 1e-30)[:, None]
    longest = np.max(np.linalg.norm(q[:, [1, 2, 0]] - q, axis=2), axis=1)
    # Slivers (fan triangles along a straight edge) have no trustworthy plane.
    flat = area2 < 1e-4 * np.maximum(longest, 1e-9) ** 2
    for lst in edges.values():
        if len(lst) != 2:
            return False
        (t1, w1), (t2, w2) = lst
        if not flat[t1] and (uniq[w2] - q[t1, 0]) @ nn[t1] > tol:
            return False
        if not flat[t2] and (uniq[w1] - q[t2, 0]) @ nn[t2] > tol:
            return False
    return volume(mesh) > 0


def _cut_once(mesh, rng, cap_uv, min_share=0.2, tries=14):
    """Cuts one piece into two of reasonable size; returns (a, b) or None.  Cuts that
    leave a piece which is not cleanly convex (a plane grazing a corner) are retried."""
    c = centroid(mesh)
    total = volume(mesh)
    axis, ext = _principal_axis(mesh)
    best, best_score = None, -1.0
    for _ in range(tries):
        tilt = rng.normal(size=3)
        tilt -= axis * (tilt @ axis)
        nrm = axis + tilt * CUT_TILT
        nrm /= np.linalg.norm(nrm)
        jitter = (rng.random(3) - 0.5) * ext * 0.36
        point = c + jitter
        a, b = split(mesh, nrm, float(nrm @ point), cap_uv)
        if a is None or b is None or not watertight_convex(a) or not watertight_convex(b):
            continue
        share = min(volume(a), volume(b)) / total
        if share > best_score:
            best, best_score = (a, b), share
        if share >= min_share:
            break
    return best


def thicken(mesh: gltf.Mesh, least=MIN_THICKNESS) -> gltf.Mesh:
    """The piece stretched about its centroid along its thinnest side (of its bounding box) to
    at least `least`; a stretch along one axis keeps a convex piece convex and closed."""
    p = mesh.positions.astype(np.float64)
    lo, hi = p.min(axis=0), p.max(axis=0)
    ext = hi - lo
    k = int(np.argmin(ext))
    if ext[k] >= least or ext[k] <= 1e-9:
        return mesh
    c = centroid(mesh)
    q = p.copy()
    stretch = least / ext[k]
    q[:, k] = c[k] + (q[:, k] - c[k]) * stretch
    # Normals take the inverse stretch (the faces across the thin side tilt towards it).
    n = mesh.normals.astype(np.float64).copy()
    n[:, k] /= stretch
    n /= np.maximum(np.linalg.norm(n, axis=1), 1e-12)[:, None]
    return gltf.Mesh(q.astype(np.float32), n.astype(np.float32), mesh.uvs.copy(), mesh.indices.copy())


def shatter(parts, count, seed, cap_uv, minor_share=0.03):
    """Splits the convex meshes `parts` (one member) into `count` convex shards in total.

    Parts holding less than `minor_share` of the member's volume (knobs, handles, casters),
    and the smallest parts when there are more parts than shards, are not split: each rides
    along with the shard nearest to it (its mesh joins the shard's drawn mesh; the shard's
    collider stays the convex piece, `Shard.convex`).  The other parts get shards in
    proportion to their volume, at least one each.  Returns a list of Shard, ordered part
    by part, then by position (bottom to top, then x, then z), so indices are stable."""
    parts = [m for m in parts if m is not None and m.triangle_count]
    if not parts:
        raise ValueError("nothing to shatter")
    vols = np.array([max(volume(m), 1e-12) for m in parts])
    order = np.argsort(-vols, kind="stable")
    major = [int(i) for i in order if vols[i] >= minor_share * vols.sum()]
    if not major:
        major = [int(order[0])]
    major = major[:count]
    minor = [int(i) for i in order if int(i) not in major]
    mv = vols[major]
    # Share the pieces out by volume (largest remainders), one at least per part.
    quota = np.ones(len(major), int)
    rest = count - len(major)
    if rest > 0:
        want = np.maximum(mv / mv.sum() * count - 1.0, 0.0)
        if want.sum() > 0:
            add = np.floor(want / want.sum() * rest).astype(int)
            quota += add
            left = count - int(quota.sum())
            frac = want / want.sum() * rest - add
            for i in np.argsort(-frac, kind="stable")[:left]:
                quota[i] += 1
        else:
            quota[0] += rest
    rng = np.random.default_rng(seed)
    pieces_all = []
    for k, (pi, q) in enumerate(zip(major, quota)):
        pieces = [parts[pi]]
        while len(pieces) < q:
            pieces.sort(key=lambda x: -volume(x))
            cut = None
            for j in range(len(pieces)):
                cut = _cut_once(pieces[j], rng, cap_uv)
                if cut is not None:
                    pieces[j:j + 1] = list(cut)
                    break
            if cut is None:
                break
        pieces_all.extend((pi, thicken(x)) for x in pieces)
    # Minor parts join the nearest piece (distance between bounding boxes, then centres).
    extra = {i: [] for i in range(len(pieces_all))}
    boxes = [x.bounds() for _, x in pieces_all]
    for mi in minor:
        lo, hi = parts[mi].bounds()
        c = (lo + hi) * 0.5
        best, best_d = 0, None
        for i, (blo, bhi) in enumerate(boxes):
            gap = np.maximum(0.0, np.maximum(blo - hi, lo - bhi))
            d = (float(np.linalg.norm(gap)), float(np.linalg.norm((blo + bhi) * 0.5 - c)))
            if best_d is None or d < best_d:
                best, best_d = i, d
        extra[best].append(parts[mi])
    shards = []
    for i, (pi, x) in enumerate(pieces_all):
        sh = Shard(x, pi)
        if extra[i]:
            sh.mesh = gltf.merge([x] + extra[i])
            sh.local = sh.mesh.translated(-sh.center)
            sh.riders = True
        shards.append(sh)
    shards.sort(key=lambda s: (s.part, round(float(s.center[1]), 4), round(float(s.center[0]), 4),
                               round(float(s.center[2]), 4)))
    return shards
