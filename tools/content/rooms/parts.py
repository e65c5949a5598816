"""Short-hands for modelling pieces by their corner coordinates (all convex, see shapes.py)."""

from __future__ import annotations

import math

import numpy as np

from kit import gltf, shapes


def bx(x0, x1, y0, y1, z0, z1, c, bevel=0.0, edge=None, top=None, **faces):
    """Box between two corners; bevelled when bevel > 0."""
    size = (x1 - x0, y1 - y0, z1 - z0)
    center = ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)
    if bevel > 0:
        return shapes.bevel_box(size, bevel, center, c, edge=edge, top=top)
    return shapes.box(size, center, c, top=top, **faces)


def cyl_y(x, z, y0, y1, r, c, seg=8, r_top=None, cap=None, phase=0.5):
    """Upright prism/frustum from y0 to y1 at (x, z)."""
    return shapes.cyl(r, y1 - y0, (x, (y0 + y1) / 2, z), c, cap=cap, segments=seg, radius_top=r_top, phase=phase)


def cyl_x(x0, x1, y, z, r, c, seg=8, cap=None):
    return shapes.cyl(r, x1 - x0, ((x0 + x1) / 2, y, z), c, cap=cap, segments=seg, axis="x")


def cyl_z(x, y, z0, z1, r, c, seg=8, cap=None, r_top=None):
    return shapes.cyl(r, z1 - z0, (x, y, (z0 + z1) / 2), c, cap=cap, segments=seg, axis="z", radius_top=r_top)


def leg(x, z, y0, y1, w, c, taper=0.75, bevel=0.006):
    """Square tapered furniture leg (convex hull of two squares)."""
    a, b = w / 2, w * taper / 2
    pts = [(x + sx * a, y1, z + sz * a) for sx in (-1, 1) for sz in (-1, 1)]
    pts += [(x + sx * b, y0, z + sz * b) for sx in (-1, 1) for sz in (-1, 1)]
    return shapes.hull(pts, c)


def round_leg(x, z, y0, y1, r, c, taper=0.7, seg=6):
    return cyl_y(x, z, y0, y1, r * taper, c, seg=seg, r_top=r)


def cushion(x0, x1, y0, y1, z0, z1, c, soft=0.35):
    """A plump box: large chamfers, a slightly domed top."""
    size = np.array([x1 - x0, y1 - y0, z1 - z0])
    b = min(size) * soft
    return bx(x0, x1, y0, y1, z0, z1, c, bevel=b)


def ring_points(cx, cz, y, r, n, phase=0.0):
    return [(cx + r * math.sin((i + phase) / n * 2 * math.pi), y, cz + r * math.cos((i + phase) / n * 2 * math.pi))
            for i in range(n)]


def blob(center, radii, c, n=7, rings=3, seed=0, jitter=0.12):
    """A lumpy convex blob (leaves, rocks, bushes): a perturbed ellipsoid hull."""
    rng = np.random.default_rng(seed)
    pts = []
    for k in range(rings + 1):
        t = math.pi * (k / rings)
        if k in (0, rings):
            pts.append((0.0, -math.cos(t), 0.0))
            continue
        for i in range(n):
            a = (i + 0.5 * (k % 2)) / n * 2 * math.pi
            pts.append((math.sin(t) * math.sin(a), -math.cos(t), math.sin(t) * math.cos(a)))
    p = np.array(pts) * (1 + (rng.random((len(pts), 1)) - 0.5) * 2 * jitter)
    p = p * np.asarray(radii) + np.asarray(center)
    return shapes.hull(p, c)


def leaf(base, tip, width, c, thick=0.012, bend=0.0):
    """A flat pointed leaf from base to tip (a thin convex diamond)."""
    b, t = np.asarray(base, float), np.asarray(tip, float)
    d = t - b
    ln = np.linalg.norm(d)
    d /= ln
    side = np.cross(d, [0, 1, 0])
    if np.linalg.norm(side) < 1e-6:
        side = np.array([1.0, 0, 0])
    side /= np.linalg.norm(side)
    up = np.cross(side, d)
    mid = b + d * ln * 0.45 + up * bend
    pts = [b, t, mid + side * width / 2, mid - side * width / 2]
    pts = [p + up * thick / 2 for p in pts] + [p - up * thick / 2 for p in pts]
    return shapes.hull(pts, c)


def moved(meshes, dx=0.0, dy=0.0, dz=0.0):
    return [m.translated((dx, dy, dz)) for m in meshes]


def rotated_y(meshes, yaw, pivot=(0, 0, 0)):
    return [m.rotated((0, yaw, 0), pivot=pivot) for m in meshes]


def merge(meshes):
    return gltf.merge(meshes)


def spoke(angle, length, width, height, c, y=0.05):
    """A bar of an office chair's star base, from the centre outwards at `angle` degrees."""
    a = math.radians(angle)
    d = np.array([math.sin(a), 0.0, math.cos(a)])
    s = np.array([d[2], 0.0, -d[0]])
    pts = []
    for t, hw, hh in ((0.0, width * 0.7, height * 0.6), (length, width * 0.45, height * 0.4)):
        for ws in (-1, 1):
            for hs in (-1, 1):
                p = d * t + s * ws * hw
                pts.append((p[0], y + hs * hh, p[2]))
    return shapes.hull(pts, c)


def caster(angle, dist, c, r=0.03):
    a = math.radians(angle)
    return shapes.cyl(r, 0.025, (math.sin(a) * dist, r, math.cos(a) * dist), c, segments=8, axis="x")


def gusset(x, y_top, depth, height, thick, c):
    """Triangular bracket under a wall shelf board: along the wall (z = 0) and under the board."""
    pts = []
    for dx in (-thick / 2, thick / 2):
        pts += [(x + dx, y_top, 0.0), (x + dx, y_top, depth), (x + dx, y_top - height, 0.0)]
    return shapes.hull(pts, c)


def badge(x, y, z, r, c, sides=5, depth=0.01):
    """A flat regular polygon standing out of a front face at z (a toy chest's emblem)."""
    pts = [(x + r * math.sin(i / sides * 2 * math.pi), y + r * math.cos(i / sides * 2 * math.pi)) for i in range(sides)]
    return shapes.prism(pts, depth, (0, 0, z + depth / 2), c)
