"""Shrinks generated meshes without changing how they look.

cull_hidden(mesh) drops triangles that no view can see: the faces of parts buried in other
parts (a cylinder cap inside a body, the back of a label glued onto a bottle).  Weapons
tumble through the air, so "no view" means none of 42 directions spread over the sphere.  A
triangle is kept when any of a few sample points on it is in front of (or level with, within
0.6 mm) the depth buffer in any view it faces; faces that merely touch stay.  Pure numpy,
deterministic for a given mesh.
"""

from __future__ import annotations

import math

import numpy as np

from lib import gltf


def _directions(n=42):
    # Fibonacci sphere: even, deterministic.
    out = []
    g = math.pi * (3 - math.sqrt(5))
    for i in range(n):
        y = 1 - 2 * (i + 0.5) / n
        r = math.sqrt(max(0.0, 1 - y * y))
        out.append((r * math.cos(g * i), y, r * math.sin(g * i)))
    return np.array(out)


def _zbuffer(X, Y, Z, front, W, H):
    zbuf = np.full((H, W), np.inf)
    for t in np.nonzero(front)[0]:
        xs, ys = X[t], Y[t]
        x0, x1 = int(max(0, math.floor(xs.min()))), int(min(W - 1, math.ceil(xs.max())))
        y0, y1 = int(max(0, math.floor(ys.min()))), int(min(H - 1, math.ceil(ys.max())))
        if x1 < x0 or y1 < y0:
            continue
        gx, gy = np.meshgrid(np.arange(x0, x1 + 1) + 0.5, np.arange(y0, y1 + 1) + 0.5)
        xa, xb, xc = xs
        ya, yb, yc = ys
        a = (xb - xa) * (yc - ya) - (xc - xa) * (yb - ya)
        if abs(a) < 1e-12:
            continue
        w0 = ((xb - gx) * (yc - gy) - (xc - gx) * (yb - gy)) / a
        w1 = ((xc - gx) * (ya - gy) - (xa - gx) * (yc - gy)) / a
        w2 = 1 - w0 - w1
        inside = (w0 >= -1e-6) & (w1 >= -1e-6) & (w2 >= -1e-6)
        if not inside.any():
            continue
        z = w0 * Z[t, 0] + w1 * Z[t, 1] + w2 * Z[t, 2]
        sub = zbuf[y0:y1 + 1, x0:x1 + 1]
        m = inside & (z < sub)
        sub[m] = z[m]
    return zbuf


def visible_triangles(mesh: gltf.Mesh, res=320, tolerance=0.0006, views=42):
    p = mesh.positions.astype(np.float64)
    tri = mesh.indices
    lo, hi = p.min(0), p.max(0)
    c = (lo + hi) / 2
    rad = float(np.linalg.norm(hi - lo) / 2) + 1e-6
    scale = res * 0.5 / (rad * 1.02)
    P = p[tri]  # (T,3,3)
    # sample points: centroid and three points pulled towards the corners
    cen = P.mean(axis=1)
    samples = [cen] + [cen * 0.25 + P[:, k] * 0.75 for k in range(3)] + \
              [(P[:, k] + P[:, (k + 1) % 3]) * 0.5 * 0.8 + cen * 0.2 for k in range(3)]
    fn = np.cross(P[:, 1] - P[:, 0], P[:, 2] - P[:, 0])
    keep = np.zeros(len(tri), bool)
    for d in _directions(views):
        f = -d  # camera looks along f
        r = np.cross(f, [0.0, 1.0, 0.0]) if abs(f[1]) < 0.99 else np.cross(f, [1.0, 0.0, 0.0])
        r /= np.linalg.norm(r)
        u = np.cross(r, f)
        q = p - c
        X = res / 2 + (q @ r) * scale
        Y = res / 2 - (q @ u) * scale
        Z = q @ f
        front = (fn @ f) < 0
        zb = _zbuffer(X[tri], Y[tri], Z[tri], front, res, res)
        for s in samples:
            qs = s - c
            sx = np.clip((res / 2 + (qs @ r) * scale).astype(int), 0, res - 1)
            sy = np.clip((res / 2 - (qs @ u) * scale).astype(int), 0, res - 1)
            sz = qs @ f
            keep |= front & (sz <= zb[sy, sx] + tolerance)
    return keep


def cull_hidden(mesh: gltf.Mesh, keep=None) -> gltf.Mesh:
    if keep is None:
        keep = visible_triangles(mesh)
    return gltf.Mesh(mesh.positions, mesh.normals, mesh.uvs, mesh.indices[keep])


def weld_together(meshes):
    """Welds meshes that share one geometry (same positions, normals, triangles; different
    uvs) with one common vertex layout, so the glTF writer can store their geometry once."""
    base = meshes[0]
    key = np.concatenate([np.round(base.positions.astype(np.float64), 5),
                          np.round(base.normals.astype(np.float64), 4)] +
                         [np.round(m.uvs.astype(np.float64), 5) for m in meshes], axis=1)
    _, first, inverse = np.unique(key, axis=0, return_index=True, return_inverse=True)
    order = np.argsort(first)
    remap = np.empty_like(order)
    remap[order] = np.arange(len(order))
    keepv = first[order]
    idx = remap[inverse.reshape(-1)][base.indices]
    good = (idx[:, 0] != idx[:, 1]) & (idx[:, 1] != idx[:, 2]) & (idx[:, 0] != idx[:, 2])
    return [gltf.Mesh(m.positions[keepv], m.normals[keepv], m.uvs[keepv], idx[good]) for m in meshes]


def same_geometry(a: gltf.Mesh, b: gltf.Mesh) -> bool:
    return (a.positions.shape == b.positions.shape and a.indices.shape == b.indices.shape
            and np.array_equal(a.positions, b.positions) and np.array_equal(a.normals, b.normals)
            and np.array_equal(a.indices, b.indices))


def starts_with(m: gltf.Mesh, base: gltf.Mesh) -> bool:
    """m's vertices and triangles begin with base's (a tier that adds parts to another)."""
    n, k = base.vertex_count, base.triangle_count
    return (m.vertex_count >= n and m.triangle_count >= k
            and np.array_equal(m.positions[:n], base.positions) and np.array_equal(m.normals[:n], base.normals)
            and np.array_equal(m.indices[:k], base.indices) and bool((m.indices[k:] >= n).all()))
