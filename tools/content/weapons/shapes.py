"""Modelling helpers for the weapons: thin wrappers over lib.gltf that take swatch names.

Every helper returns a lib.gltf.Mesh.  Colours are palette swatch names (lib.palette).
"""

from __future__ import annotations

import math

import numpy as np

from lib import gltf
from lib import palette as pal
from lib.gltf import merge  # noqa: F401  (re-exported for the model files)


def U(name):
    return pal.uv(name)


def _uvs(col):
    return [U(c) for c in col] if isinstance(col, (list, tuple)) else U(col)


def box(size, center=(0, 0, 0), col="grey", faces=None):
    """faces: optional six swatch names (-X, +X, -Y, +Y, -Z, +Z)."""
    if faces is not None:
        return gltf.box(size, center, [U(c) for c in faces])
    return gltf.box(size, center, U(col))


def cbox(size, center=(0, 0, 0), col="grey", bevel=0.1):
    """Box with chamfered edges; bevel is a fraction of the smallest side."""
    sx, sy, sz = (np.asarray(size, float) / 2)
    e = bevel * 2 * min(sx, sy, sz)
    pts = []
    for x in (-1, 1):
        for y in (-1, 1):
            for z in (-1, 1):
                pts += [(x * sx, y * (sy - e), z * (sz - e)), (x * (sx - e), y * sy, z * (sz - e)),
                        (x * (sx - e), y * (sy - e), z * sz)]
    return gltf.hull(pts, U(col), center)


def cyl(r, h, col="grey", seg=8, axis="y", center=(0, 0, 0), cap=None, rtop=None, phase=0.0):
    return gltf.cylinder(r, h, seg, _uvs(col), U(cap) if cap else None, axis, center, rtop, phase)


def cone(r, h, col="grey", seg=8, axis="y", center=(0, 0, 0), phase=0.0):
    return gltf.cone(r, h, seg, U(col), axis, center, phase)


def lathe(profile, col="grey", seg=8, axis="y", center=(0, 0, 0), phase=0.0, cap=None):
    """profile: [(radius, y), ...] bottom to top; col: one name or one per band."""
    return gltf.lathe(profile, seg, _uvs(col), axis, center, phase, U(cap) if cap else None)


def ball(r, col="grey", rings=4, seg=8, center=(0, 0, 0), squash=(1, 1, 1), axis="y"):
    return gltf.sphere(r, rings, seg, _uvs(col) if isinstance(col, str) else U(col[0]), center, axis, squash)


def banded_ball(r, cols, seg=8, center=(0, 0, 0), squash=(1, 1, 1), axis="y", phase=0.0):
    """Ball whose latitude bands take the given colours (bottom to top)."""
    rings = len(cols)
    prof = [(r * math.sin(math.pi * k / rings), -r * math.cos(math.pi * k / rings)) for k in range(rings + 1)]
    m = gltf.lathe(prof, seg, [U(c) for c in cols], axis, (0, 0, 0), phase)
    return m.scaled(squash).translated(center)


def segment_ball(r, cols, rings=4, center=(0, 0, 0), squash=(1, 1, 1), axis="y"):
    """Ball whose longitude segments take the given colours in turn (melon stripes, beach ball)."""
    seg = len(cols)
    m = gltf.sphere(r, rings, seg, U(cols[0]), (0, 0, 0), "y")
    # colour by the angle of each face centre around Y
    tri = m.indices
    c = m.positions[tri].mean(axis=1)
    ang = (np.arctan2(c[:, 0], c[:, 2]) / (2 * math.pi)) % 1.0
    k = np.floor(ang * seg + 1e-6).astype(int) % seg
    uvs = m.uvs.copy()
    for t in range(len(tri)):
        for v in tri[t]:
            uvs[v] = U(cols[k[t]])
    m = gltf.Mesh(m.positions, m.normals, uvs, m.indices)
    m = m.scaled(squash)
    if axis != "y":
        rot = {"x": gltf.quat_euler(0, 0, -90), "z": gltf.quat_euler(90, 0, 0)}[axis]
        m = m.rotated(quat=rot)
    return m.translated(center)


def ext(outline, depth, col="grey", side=None, center=(0, 0, 0), axis="z"):
    return gltf.extrude(outline, depth, U(col), U(side) if side else None, center, axis)


def torus(R, r, col="grey", seg=10, sides=5, axis="y", center=(0, 0, 0)):
    return gltf.torus(R, r, seg, sides, U(col), axis, center)


def hull(points, col="grey", center=(0, 0, 0)):
    return gltf.hull(points, U(col), center)


def gem(r, col="red", center=(0, 0, 0), axis="z", seg=5):
    """A cut gem: a table towards +axis, a pointed pavilion behind."""
    pts = []
    for i in range(seg):
        a = 2 * math.pi * (i + 0.5) / seg
        pts.append((r * math.cos(a), r * math.sin(a), 0.0))
        pts.append((0.5 * r * math.cos(a + math.pi / seg), 0.5 * r * math.sin(a + math.pi / seg), 0.45 * r))
    pts.append((0, 0, -0.75 * r))
    m = gltf.hull(pts, U(col))
    return orient(m, axis).translated(center)


def orient(m, axis):
    """Turns a mesh modelled along +Z so that +Z points along axis ("x", "y", "z", "-x"...)
    or a 3-vector."""
    if isinstance(axis, str):
        if axis == "z":
            return m
        d = {"x": (1, 0, 0), "-x": (-1, 0, 0), "y": (0, 1, 0), "-y": (0, -1, 0), "-z": (0, 0, -1)}[axis]
    else:
        d = axis
    return m.rotated(quat=quat_between((0, 0, 1), d))


def quat_between(a, b):
    a = np.asarray(a, float) / np.linalg.norm(a)
    b = np.asarray(b, float) / np.linalg.norm(b)
    c = np.cross(a, b)
    d = float(a @ b)
    if d < -0.999999:
        axis = np.cross(a, (1, 0, 0))
        if np.linalg.norm(axis) < 1e-6:
            axis = np.cross(a, (0, 1, 0))
        axis /= np.linalg.norm(axis)
        return [axis[0], axis[1], axis[2], 0.0]
    q = np.array([c[0], c[1], c[2], 1.0 + d])
    q /= np.linalg.norm(q)
    return list(q)


def rod(a, b, r, col="grey", seg=6, r2=None, cap=True):
    """Cylinder from point a to point b."""
    a, b = np.asarray(a, float), np.asarray(b, float)
    d = b - a
    ln = float(np.linalg.norm(d))
    m = gltf.cylinder(r, ln, seg, U(col), None, "y", (0, 0, 0), r2)
    return m.rotated(quat=quat_between((0, 1, 0), d)).translated((a + b) / 2)


def path(points, r, col="grey", seg=5):
    """A bent tube through points (fuses, cords, hoses): one rod per leg, joints overlapped."""
    pts = [np.asarray(p, float) for p in points]
    parts = []
    for i in range(len(pts) - 1):
        a, b = pts[i], pts[i + 1]
        d = (b - a) / np.linalg.norm(b - a)
        parts.append(rod(a - d * r * 0.4 * (i > 0), b + d * r * 0.4 * (i < len(pts) - 2), r, col, seg))
    return merge(parts)


def star(r_out, r_in, points=5, depth=0.01, col="yellow", center=(0, 0, 0), axis="z", solid=False):
    """A star facing +axis: a thin two-sided plate (cheap), or an extruded solid."""
    outline = []
    for i in range(points * 2):
        a = math.pi / 2 + math.pi * i / points
        rr = r_out if i % 2 == 0 else r_in
        outline.append((rr * math.cos(a), rr * math.sin(a)))
    if solid:
        m = gltf.extrude(outline, depth, U(col))
    else:
        m = plate(outline, depth, col)
    return orient(m, axis).translated(center)


def plate(outline, depth, col):
    """Two flat faces back to back, depth apart (no sides): badges, stars, labels."""
    front = flat(outline, col, (0, 0, depth / 2))
    back = flat(outline, col, (0, 0, -depth / 2), "-z")
    return merge([front, back])


def arc(cx, cy, r, a0, a1, n):
    """Points of a circular arc in 2-D (degrees)."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def recolor(m, mapping):
    """Swaps swatches: mapping {old name: new name}."""
    out = m.copy()
    for old, new in mapping.items():
        o, n = np.asarray(U(old), np.float32), np.asarray(U(new), np.float32)
        hit = np.all(np.abs(out.uvs - o) < 1e-6, axis=1)
        out.uvs[hit] = n
    return out


def rot(m, x=0.0, y=0.0, z=0.0, pivot=(0, 0, 0)):
    return m.rotated((x, y, z), pivot=pivot)


def mirror_x(m):
    return m.scaled((-1, 1, 1))


def flat(outline, col="grey", center=(0, 0, 0), axis="z"):
    """A single flat polygon facing +Z (a painted decal); concave outlines are triangulated."""
    pts = [(float(x), float(y)) for x, y in outline]
    area = sum(pts[i - 1][0] * pts[i][1] - pts[i][0] * pts[i - 1][1] for i in range(len(pts)))
    if area < 0:
        pts.reverse()
    verts = [(x, y, 0.0) for x, y in pts]
    tris = gltf._triangulate(pts)
    m = gltf.from_faces(verts, [list(t) for t in tris], [U(col)] * len(tris))
    return orient(m, axis).translated(center)


def disc(r, col="grey", seg=6, center=(0, 0, 0), axis="z", phase=0.0):
    return flat([(r * math.cos(2 * math.pi * (i + phase) / seg), r * math.sin(2 * math.pi * (i + phase) / seg))
                 for i in range(seg)], col, center, axis)


def sphere_decal(rows, cell, radius, col, lift=0.0015, center=(0, 0, 0), palette=None, radii=None):
    """Pixel-art wrapped onto the front (+Z) of a ball (or of an ellipsoid with radii
    (rx, ry, rz)): rows of characters, top row first; every non-space character is one cell
    (quad) on the surface, coloured col (or palette[char])."""
    rx, ry, rz = radii if radii is not None else (radius, radius, radius)
    quads, cols = [], []
    h = len(rows)
    w = max(len(r) for r in rows)
    verts = []
    for j, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch == " ":
                continue
            x0 = (i - w / 2) * cell
            y0 = (h / 2 - j - 1) * cell
            corners = [(x0, y0), (x0 + cell, y0), (x0 + cell, y0 + cell), (x0, y0 + cell)]
            base = len(verts)
            for x, y in corners:
                z = rz * math.sqrt(max(0.0, 1.0 - (x / rx) ** 2 - (y / ry) ** 2)) + lift
                verts.append((x, y, z))
            quads.append([base, base + 1, base + 2, base + 3])
            cols.append(U(palette[ch] if palette and ch in palette else col))
    return gltf.from_faces(verts, quads, cols).translated(center)
