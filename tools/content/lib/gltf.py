"""Flat-shaded low-poly meshes and a small deterministic glTF 2.0 writer.

Conventions (shared by every generator under tools/content):
  * metres, right-handed, Y up; an object looks along its local +Z;
  * triangles are counter-clockwise seen from outside (glTF front faces);
  * flat shading: every polygon of a model owns its vertices, so each vertex carries the
    normal of its face (a box has 24 vertices, not 8);
  * texture coordinates point into a palette texture (see palette.py): every face takes the
    centre of one swatch, in glTF convention (u to the right, v down from the top row of
    the PNG).

Mesh
  A plain container: positions (N,3) float32, normals (N,3) float32, uvs (N,2) float32 and
  indices (M,3) uint32, one row per triangle.  Helpers: transformed / translated / rotated /
  scaled (new meshes; normals follow, mirrored transforms flip the winding), merge (also
  `a + b`), welded (shares corners of coplanar faces of one colour), with_uv, triangle_count, vertex_count, bounds, size, center.

Builders (all return a Mesh; `uv` is one (u, v) for the whole part unless noted)
  from_faces(vertices, faces, uv)    polygons given as index lists (convex, CCW outward);
                                     uv may be a list with one (u, v) per face
  box(size, center, uv)              axis-aligned box
  cylinder(radius, height, ...)      prism / frustum / cone along an axis, optional caps
  cone(radius, height, ...)          cylinder with a tip
  lathe(profile, segments, uv)       revolve [(radius, y), ...] around Y; per-band uvs allowed
  extrude(outline, depth, uv)        extrude a 2-D outline (x, y; may be concave) along Z
  sphere(radius, rings, segments)    latitude/longitude low-poly ball (a lathe)
  torus(radius, tube, ...)           ring around Y
  hull(points, uv)                   convex hull of a point cloud (gems, rocks, chamfers)
  quat_euler(x, y, z)                quaternion (x, y, z, w) from degrees, applied X then Y then Z

write_gltf(path, meshes, nodes=None)
  meshes: dict name -> Mesh, or a list of (name, Mesh) pairs; the order given is the order
  written.  Writes the .gltf file (JSON) and its buffer as raw bytes in a .bin file of the
  same name beside it (the game reads the bytes as they are, with no base64 to decode).  One glTF mesh per named Mesh with a single
  triangle primitive: POSITION (with min/max), NORMAL, TEXCOORD_0 and indices (unsigned
  short when the mesh has at most 65535 vertices, else unsigned int).  Identical attribute
  arrays are stored once and shared between meshes (a recoloured tier that keeps the
  geometry of the plain one only adds its texture coordinates), and an array that is the
  beginning of a longer one of the same kind is read from the longer one's storage (an
  accessor with a smaller count over the same bufferView), so a model whose vertices and
  triangles start with another model's only adds what it appends.
  nodes=None gives one root node per mesh, named as the mesh.  Otherwise a list of dicts
  {"name", "mesh" (mesh name, optional), "translation", "rotation" [x,y,z,w], "scale",
  "children" [node names], "extras" {...}}; nodes that are nobody's child are the scene roots.
  Texture coordinates that all lie in [0, 1] (palette coordinates) are stored as normalised
  unsigned shorts (exact to 1/65535, half the size of floats; core glTF 2.0); others, such
  as tiling wall coordinates, stay floats (compact_uvs=False keeps floats for all).
  Positions are rounded to 1e-5 m and normals to 1e-5 before writing; the JSON is compact
  with sorted keys, so the same input gives the same bytes on every run.

read_gltf(path) -> dict name -> Mesh
  Reads back the meshes of a file written by write_gltf (used by checks and previews).
"""

from __future__ import annotations

import base64
import json
import math
import os
import struct

import numpy as np

__all__ = [
    "Mesh", "merge", "from_faces", "box", "cylinder", "cone", "lathe", "extrude", "sphere",
    "torus", "hull", "quat_euler", "quat_mul", "quat_matrix", "write_gltf", "read_gltf",
]


# ----------------------------------------------------------------------------------------
# Mesh container


class Mesh:
    """Triangle soup with per-vertex normal and palette uv (flat-shaded by construction)."""

    def __init__(self, positions=None, normals=None, uvs=None, indices=None):
        self.positions = np.zeros((0, 3), np.float32) if positions is None else np.asarray(positions, np.float32).reshape(-1, 3)
        self.normals = np.zeros((0, 3), np.float32) if normals is None else np.asarray(normals, np.float32).reshape(-1, 3)
        self.uvs = np.zeros((0, 2), np.float32) if uvs is None else np.asarray(uvs, np.float32).reshape(-1, 2)
        self.indices = np.zeros((0, 3), np.uint32) if indices is None else np.asarray(indices, np.uint32).reshape(-1, 3)
        n = len(self.positions)
        if len(self.normals) != n or len(self.uvs) != n:
            raise ValueError("positions, normals and uvs must have the same length")
        if len(self.indices) and int(self.indices.max()) >= n:
            raise ValueError("index out of range")

    # -- queries
    @property
    def triangle_count(self) -> int:
        return int(len(self.indices))

    @property
    def vertex_count(self) -> int:
        return int(len(self.positions))

    def bounds(self):
        """(min, max) corners as float64 arrays; zeros for an empty mesh."""
        if not len(self.positions):
            return np.zeros(3), np.zeros(3)
        p = self.positions.astype(np.float64)
        return p.min(axis=0), p.max(axis=0)

    @property
    def size(self):
        lo, hi = self.bounds()
        return hi - lo

    @property
    def center(self):
        lo, hi = self.bounds()
        return (lo + hi) * 0.5

    def copy(self) -> "Mesh":
        return Mesh(self.positions.copy(), self.normals.copy(), self.uvs.copy(), self.indices.copy())

    # -- edits (all return new meshes)
    def with_uv(self, uv) -> "Mesh":
        m = self.copy()
        m.uvs[:] = np.asarray(uv, np.float32)
        return m

    def transformed(self, matrix) -> "Mesh":
        """Applies a 4x4 (or 3x3) matrix; normals use the inverse transpose."""
        mat = np.asarray(matrix, np.float64)
        if mat.shape == (3, 3):
            m4 = np.eye(4)
            m4[:3, :3] = mat
            mat = m4
        lin = mat[:3, :3]
        p = self.positions.astype(np.float64) @ lin.T + mat[:3, 3]
        nrm = self.normals.astype(np.float64) @ np.linalg.inv(lin)
        ln = np.linalg.norm(nrm, axis=1, keepdims=True)
        nrm = nrm / np.where(ln > 0, ln, 1.0)
        idx = self.indices.copy()
        if np.linalg.det(lin) < 0:
            idx = idx[:, [0, 2, 1]]
        return Mesh(p, nrm, self.uvs.copy(), idx)

    def translated(self, offset) -> "Mesh":
        m = self.copy()
        m.positions += np.asarray(offset, np.float32)
        return m

    def scaled(self, factor) -> "Mesh":
        f = np.broadcast_to(np.asarray(factor, np.float64), (3,))
        return self.transformed(np.diag(f))

    def rotated(self, euler_deg=None, quat=None, pivot=(0.0, 0.0, 0.0)) -> "Mesh":
        """Rotation by Euler degrees (X then Y then Z) or a quaternion (x, y, z, w) about pivot."""
        q = quat if quat is not None else quat_euler(*euler_deg)
        r = quat_matrix(q)
        m4 = np.eye(4)
        m4[:3, :3] = r
        piv = np.asarray(pivot, np.float64)
        m4[:3, 3] = piv - r @ piv
        return self.transformed(m4)

    def welded(self) -> "Mesh":
        """Merges vertices that agree in position, normal and uv (after rounding to 1e-5), so
        coplanar triangles of one colour share corners.  Keeps flat shading intact."""
        if not self.vertex_count:
            return self.copy()
        key = np.concatenate([np.round(self.positions.astype(np.float64), 5),
                              np.round(self.normals.astype(np.float64), 4),
                              np.round(self.uvs.astype(np.float64), 5)], axis=1)
        _, first, inverse = np.unique(key, axis=0, return_index=True, return_inverse=True)
        order = np.argsort(first)          # keep the first-seen order: deterministic and stable
        remap = np.empty_like(order)
        remap[order] = np.arange(len(order))
        keep = first[order]
        idx = remap[inverse.reshape(-1)][self.indices]
        # Triangles that collapsed onto a line are dropped.
        good = (idx[:, 0] != idx[:, 1]) & (idx[:, 1] != idx[:, 2]) & (idx[:, 0] != idx[:, 2])
        return Mesh(self.positions[keep], self.normals[keep], self.uvs[keep], idx[good])

    def __add__(self, other: "Mesh") -> "Mesh":
        return merge([self, other])


def merge(meshes) -> Mesh:
    """One mesh holding all the given ones (None entries are skipped)."""
    meshes = [m for m in meshes if m is not None and m.vertex_count]
    if not meshes:
        return Mesh()
    offsets = np.cumsum([0] + [m.vertex_count for m in meshes[:-1]])
    return Mesh(
        np.concatenate([m.positions for m in meshes]),
        np.concatenate([m.normals for m in meshes]),
        np.concatenate([m.uvs for m in meshes]),
        np.concatenate([m.indices + np.uint32(o) for m, o in zip(meshes, offsets)]),
    )


# ----------------------------------------------------------------------------------------
# Rotations


def quat_euler(x=0.0, y=0.0, z=0.0):
    """Quaternion (x, y, z, w) of a rotation by x degrees about X, then y about Y, then z about Z."""
    def axis(a, i):
        h = math.radians(a) * 0.5
        q = [0.0, 0.0, 0.0, math.cos(h)]
        q[i] = math.sin(h)
        return q
    return quat_mul(axis(z, 2), quat_mul(axis(y, 1), axis(x, 0)))


def quat_mul(a, b):
    """Hamilton product a*b (apply b first, then a); quaternions as (x, y, z, w)."""
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return [
        aw * bx + ax * bw + ay * bz - az * by,
        aw * by - ax * bz + ay * bw + az * bx,
        aw * bz + ax * by - ay * bx + az * bw,
        aw * bw - ax * bx - ay * by - az * bz,
    ]


def quat_matrix(q):
    x, y, z, w = q
    return np.array([
        [1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w)],
        [2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w)],
        [2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y)],
    ], np.float64)


# ----------------------------------------------------------------------------------------
# Builders


def _face_normal(pts):
    # Newell's method: robust for any planar (or nearly planar) polygon.
    n = np.zeros(3)
    for i in range(len(pts)):
        a, b = pts[i], pts[(i + 1) % len(pts)]
        n[0] += (a[1] - b[1]) * (a[2] + b[2])
        n[1] += (a[2] - b[2]) * (a[0] + b[0])
        n[2] += (a[0] - b[0]) * (a[1] + b[1])
    ln = np.linalg.norm(n)
    return n / ln if ln > 1e-12 else None


def _is_uv_list(uv):
    """True for a list of (u, v) pairs, False for a single (u, v)."""
    return len(uv) > 0 and hasattr(uv[0], "__len__")


def from_faces(vertices, faces, uv) -> Mesh:
    """Flat-shaded mesh from shared corner positions and convex polygons (index lists, CCW
    from outside).  uv: one (u, v) for all faces, or a list with one per face.  Degenerate
    polygons are dropped; repeated consecutive corners (a cone tip) are collapsed."""
    v = np.asarray(vertices, np.float64).reshape(-1, 3)
    per_face = _is_uv_list(uv)
    if per_face and len(uv) != len(faces):
        raise ValueError("one uv per face expected")
    pos, nrm, uvs, idx = [], [], [], []
    for fi, face in enumerate(faces):
        corners = []
        for k in face:
            p = v[k]
            if corners and np.allclose(corners[-1], p, atol=1e-9):
                continue
            corners.append(p)
        if len(corners) > 2 and np.allclose(corners[0], corners[-1], atol=1e-9):
            corners.pop()
        if len(corners) < 3:
            continue
        n = _face_normal(corners)
        if n is None:
            continue
        base = len(pos)
        f_uv = uv[fi] if per_face else uv
        for p in corners:
            pos.append(p)
            nrm.append(n)
            uvs.append(f_uv)
        for i in range(1, len(corners) - 1):
            idx.append((base, base + i, base + i + 1))
    if not pos:
        return Mesh()
    return Mesh(np.array(pos), np.array(nrm), np.array(uvs), np.array(idx))


def box(size, center=(0.0, 0.0, 0.0), uv=(0.5, 0.5)) -> Mesh:
    """Axis-aligned box. uv: one (u, v), or six for the faces -X, +X, -Y, +Y, -Z, +Z."""
    sx, sy, sz = (np.asarray(size, np.float64) * 0.5)
    c = np.asarray(center, np.float64)
    v = np.array([[x, y, z] for x in (-sx, sx) for y in (-sy, sy) for z in (-sz, sz)]) + c
    # corner index = 4*ix + 2*iy + iz
    faces = [
        [0, 1, 3, 2],  # -X
        [4, 6, 7, 5],  # +X
        [0, 4, 5, 1],  # -Y
        [2, 3, 7, 6],  # +Y
        [0, 2, 6, 4],  # -Z
        [1, 5, 7, 3],  # +Z
    ]
    if _is_uv_list(uv):
        return from_faces(v, faces, list(uv))
    return from_faces(v, faces, [tuple(uv)] * 6)


_AXES = {
    "x": np.array([[0, 1, 0], [1, 0, 0], [0, 0, -1]], np.float64),  # y -> x
    "y": np.eye(3),
    "z": np.array([[1, 0, 0], [0, 0, -1], [0, 1, 0]], np.float64),  # y -> z
}


def _orient(mesh: Mesh, axis, center) -> Mesh:
    m4 = np.eye(4)
    m4[:3, :3] = _AXES[axis] if isinstance(axis, str) else np.asarray(axis, np.float64)
    m4[:3, 3] = np.asarray(center, np.float64)
    return mesh.transformed(m4)


def lathe(profile, segments=8, uv=(0.5, 0.5), axis="y", center=(0.0, 0.0, 0.0), phase=0.0,
          cap_uv=None) -> Mesh:
    """Revolves profile [(radius, y), ...] (bottom to top) around the axis.  uv: one (u, v)
    or one per band (len(profile) - 1).  Open ends with radius > 0 are closed with flat caps
    (cap_uv, default the uv of the nearest band).  phase: start angle in segment fractions."""
    prof = [(float(r), float(y)) for r, y in profile]
    nb = len(prof) - 1
    band_uv = [tuple(u) for u in uv] if _is_uv_list(uv) else [tuple(uv)] * nb
    if len(band_uv) != nb:
        raise ValueError("one uv per band expected")
    ang = [(i + phase) / segments * 2 * math.pi for i in range(segments)]
    ring = lambda r, y: [(r * math.sin(a), y, r * math.cos(a)) for a in ang]
    verts, faces, fuv = [], [], []
    rings = []
    for r, y in prof:
        rings.append(len(verts))
        verts.extend(ring(r, y))
    for b in range(nb):
        r0, r1 = rings[b], rings[b + 1]
        for i in range(segments):
            j = (i + 1) % segments
            faces.append([r0 + i, r0 + j, r1 + j, r1 + i])
            fuv.append(band_uv[b])
    if prof[0][0] > 1e-9:
        faces.append([rings[0] + i for i in reversed(range(segments))])
        fuv.append(cap_uv if cap_uv is not None else band_uv[0])
    if prof[-1][0] > 1e-9:
        faces.append([rings[-1] + i for i in range(segments)])
        fuv.append(cap_uv if cap_uv is not None else band_uv[-1])
    # Faces of a band that touches the axis collapse to triangles in from_faces.
    return _orient(from_faces(verts, faces, fuv), axis, center)


def cylinder(radius, height, segments=8, uv=(0.5, 0.5), cap_uv=None, axis="y",
             center=(0.0, 0.0, 0.0), radius_top=None, phase=0.0) -> Mesh:
    """Prism (or frustum with radius_top) of the given height centred on center."""
    rt = radius if radius_top is None else radius_top
    h = height * 0.5
    return lathe([(radius, -h), (rt, h)], segments, uv, axis, center, phase, cap_uv)


def cone(radius, height, segments=8, uv=(0.5, 0.5), axis="y", center=(0.0, 0.0, 0.0), phase=0.0) -> Mesh:
    """Cone with its tip at +height/2 along the axis."""
    return cylinder(radius, height, segments, uv, None, axis, center, 0.0, phase)


def sphere(radius, rings=4, segments=8, uv=(0.5, 0.5), center=(0.0, 0.0, 0.0), axis="y",
           squash=(1.0, 1.0, 1.0)) -> Mesh:
    """Low-poly ball: `rings` latitude bands; squash scales it per axis afterwards."""
    prof = [(radius * math.sin(math.pi * k / rings), -radius * math.cos(math.pi * k / rings))
            for k in range(rings + 1)]
    m = lathe(prof, segments, uv, axis, (0, 0, 0), 0.5 if segments % 2 else 0.0)
    if tuple(squash) != (1.0, 1.0, 1.0):
        m = m.scaled(squash)
    return m.translated(center)


def hull(points, uv=(0.5, 0.5), center=(0.0, 0.0, 0.0)) -> Mesh:
    """Convex hull of a point cloud (gems, rocks, chamfered blocks), flat-shaded.  Coplanar
    hull triangles share their corners (welded)."""
    p = np.asarray(points, np.float64).reshape(-1, 3)
    n = len(p)
    if n < 4:
        raise ValueError("a hull needs at least 4 points")
    eps = 1e-9 * max(1.0, float(np.abs(p).max()))
    # Start from a non-degenerate tetrahedron.
    i0 = 0
    i1 = int(np.argmax(np.linalg.norm(p - p[i0], axis=1)))
    d = np.linalg.norm(np.cross(p - p[i0], p[i1] - p[i0]), axis=1)
    i2 = int(np.argmax(d))
    vol = (p - p[i0]) @ np.cross(p[i1] - p[i0], p[i2] - p[i0])
    i3 = int(np.argmax(np.abs(vol)))
    if abs(vol[i3]) < eps:
        raise ValueError("points are coplanar")
    faces = [(i0, i1, i2), (i0, i2, i3), (i0, i3, i1), (i1, i3, i2)]
    if vol[i3] > 0:
        faces = [(a, c, b) for a, b, c in faces]

    def plane(f):
        a, b, c = p[f[0]], p[f[1]], p[f[2]]
        nn = np.cross(b - a, c - a)
        return nn / np.linalg.norm(nn), a

    for k in range(n):
        if k in (i0, i1, i2, i3):
            continue
        visible = []
        for f in faces:
            nn, a = plane(f)
            if (p[k] - a) @ nn > eps:
                visible.append(f)
        if not visible:
            continue
        edges = {}
        for f in visible:
            for e in ((f[0], f[1]), (f[1], f[2]), (f[2], f[0])):
                edges[e] = edges.get(e, 0) + 1
        horizon = [e for e in edges if (e[1], e[0]) not in edges]
        faces = [f for f in faces if f not in visible]
        faces += [(a, b, k) for a, b in horizon]
    tri = from_faces(p, [list(f) for f in faces], [tuple(uv)] * len(faces))
    return tri.welded().translated(center)


def torus(radius, tube, segments=10, sides=6, uv=(0.5, 0.5), axis="y", center=(0.0, 0.0, 0.0)) -> Mesh:
    verts, faces = [], []
    for i in range(segments):
        a = i / segments * 2 * math.pi
        for j in range(sides):
            b = j / sides * 2 * math.pi
            r = radius + tube * math.cos(b)
            verts.append((r * math.sin(a), tube * math.sin(b), r * math.cos(a)))
    for i in range(segments):
        i2 = (i + 1) % segments
        for j in range(sides):
            j2 = (j + 1) % sides
            faces.append([i * sides + j, i2 * sides + j, i2 * sides + j2, i * sides + j2])
    return _orient(from_faces(verts, faces, [tuple(uv)] * len(faces)), axis, center)


def _triangulate(outline):
    """Ear clipping of a simple CCW polygon; returns index triples."""
    pts = [tuple(p) for p in outline]
    idx = list(range(len(pts)))
    tris = []

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    guard = 0
    while len(idx) > 3 and guard < 10000:
        guard += 1
        found = False
        for k in range(len(idx)):
            i0, i1, i2 = idx[k - 1], idx[k], idx[(k + 1) % len(idx)]
            a, b, c = pts[i0], pts[i1], pts[i2]
            if cross(a, b, c) <= 1e-12:
                continue
            inside = False
            for j in idx:
                if j in (i0, i1, i2):
                    continue
                p = pts[j]
                if cross(a, b, p) >= 0 and cross(b, c, p) >= 0 and cross(c, a, p) >= 0:
                    inside = True
                    break
            if inside:
                continue
            tris.append((i0, i1, i2))
            idx.pop(k)
            found = True
            break
        if not found:
            break
    if len(idx) == 3:
        tris.append(tuple(idx))
    return tris


def _is_convex(pts):
    n = len(pts)
    for i in range(n):
        a, b, c = pts[i - 1], pts[i], pts[(i + 1) % n]
        if (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]) < -1e-12:
            return False
    return True


def extrude(outline, depth, uv=(0.5, 0.5), side_uv=None, center=(0.0, 0.0, 0.0), axis="z") -> Mesh:
    """Extrudes a 2-D outline [(x, y), ...] (any winding; may be concave) by depth along Z,
    centred on z = 0, then places it at center.  axis "x": turned 90 degrees about Y
    (outline x becomes -Z, the extrusion runs along X); axis "y": turned -90 degrees about X
    (outline y becomes -Z, the extrusion runs along Y: the outline lies flat)."""
    pts = [(float(x), float(y)) for x, y in outline]
    area = sum(pts[i - 1][0] * pts[i][1] - pts[i][0] * pts[i - 1][1] for i in range(len(pts)))
    if area < 0:
        pts.reverse()
    n = len(pts)
    h = depth * 0.5
    verts = [(x, y, h) for x, y in pts] + [(x, y, -h) for x, y in pts]
    faces, fuv = [], []
    s_uv = tuple(side_uv) if side_uv is not None else tuple(uv)
    for i in range(n):
        j = (i + 1) % n
        faces.append([i, n + i, n + j, j])
        fuv.append(s_uv)
    mesh_caps = []
    if _is_convex(pts):
        faces.append(list(range(n)))
        fuv.append(tuple(uv))
        faces.append([n + i for i in reversed(range(n))])
        fuv.append(tuple(uv))
    else:
        tris = _triangulate(pts)
        front = from_faces(verts, [list(t) for t in tris], [tuple(uv)] * len(tris))
        back = from_faces(verts, [[n + t[0], n + t[2], n + t[1]] for t in tris], [tuple(uv)] * len(tris))
        mesh_caps = [front, back]
    m = merge([from_faces(verts, faces, fuv)] + mesh_caps)
    if axis == "z":
        return m.translated(center)
    rot = {"x": quat_euler(0, 90, 0), "y": quat_euler(-90, 0, 0)}[axis]
    return m.rotated(quat=rot).translated(center)


# ----------------------------------------------------------------------------------------
# Writing and reading


_FLOAT, _USHORT, _UINT = 5126, 5123, 5125
_ARRAY_BUFFER, _ELEMENT_ARRAY_BUFFER = 34962, 34963


def _as_float(x):
    """A float32 value written with the fewest digits that read back as the same float32."""
    return float(np.format_float_positional(np.float32(x), unique=True, trim="-"))


def write_gltf(path, meshes, nodes=None, generator="shatterhouse content tools", compact_uvs=True):
    items = list(meshes.items()) if isinstance(meshes, dict) else list(meshes)
    names = [n for n, _ in items]
    if len(set(names)) != len(names):
        raise ValueError("mesh names must be unique")

    # Gather every attribute array first, so that identical arrays are stored once and an
    # array that is the beginning of a longer one of the same kind reads from its storage.
    arrays = []  # (mesh index, kind, bytes, count, componentType, type, target, minmax)
    for mi, (name, m) in enumerate(items):
        if m.triangle_count == 0:
            raise ValueError(f"mesh {name} is empty")
        pos = np.round(m.positions.astype(np.float64), 5).astype(np.float32)
        pos[pos == 0] = 0.0  # no negative zeros
        nrm = np.round(m.normals.astype(np.float64), 5).astype(np.float32)
        nrm[nrm == 0] = 0.0
        uv64 = m.uvs.astype(np.float64)
        lo, hi = pos.min(axis=0), pos.max(axis=0)
        arrays.append((mi, "POSITION", pos.astype("<f4").tobytes(), len(pos), _FLOAT, "VEC3", _ARRAY_BUFFER,
                       ([_as_float(x) for x in lo], [_as_float(x) for x in hi])))
        arrays.append((mi, "NORMAL", nrm.astype("<f4").tobytes(), len(nrm), _FLOAT, "VEC3", _ARRAY_BUFFER, None))
        if compact_uvs and len(uv64) and uv64.min() >= 0.0 and uv64.max() <= 1.0:
            # palette coordinates: normalised unsigned shorts are exact to 1/65535 at half the size
            q = np.round(uv64 * 65535.0).astype("<u2")
            arrays.append((mi, "TEXCOORD_0", q.tobytes(), len(q), _USHORT, "VEC2", _ARRAY_BUFFER, None))
        else:
            uv = np.round(uv64, 6).astype(np.float32)
            arrays.append((mi, "TEXCOORD_0", uv.astype("<f4").tobytes(), len(uv), _FLOAT, "VEC2", _ARRAY_BUFFER, None))
        small = len(pos) <= 65535
        ib = m.indices.astype("<u2" if small else "<u4").tobytes()
        arrays.append((mi, "indices", ib, m.triangle_count * 3, _USHORT if small else _UINT, "SCALAR",
                       _ELEMENT_ARRAY_BUFFER, None))

    def family(a):
        # arrays may share storage only with arrays of the same kind and component type
        return (a[1] if a[1] != "POSITION" and a[1] != "NORMAL" else "VEC3" + a[1], a[4])

    blob = bytearray()
    views, accessors = [], []
    view_of = {}      # (family, bytes) -> bufferView index of its storage
    accessor_of = {}  # (family, bytes, count) -> accessor index
    for a in arrays:
        fam, data = family(a), a[2]
        if (fam, data) in view_of:
            continue
        # the longest array of the family that begins with this one holds the storage
        host = max((b for b in arrays if family(b) == fam and b[2].startswith(data)),
                   key=lambda b: (len(b[2]), -arrays.index(b)))
        hkey = (fam, host[2])
        if hkey not in view_of:
            while len(blob) % 4:
                blob.append(0)
            views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(host[2]), "target": host[6]})
            blob.extend(host[2])
            view_of[hkey] = len(views) - 1
        view_of[(fam, data)] = view_of[hkey]

    gl_meshes = []
    for mi, (name, m) in enumerate(items):
        attrs = {}
        for a in arrays:
            if a[0] != mi:
                continue
            fam = family(a)
            akey = (fam, a[2], a[3])
            if akey not in accessor_of:
                acc = {"bufferView": view_of[(fam, a[2])], "componentType": a[4], "count": a[3], "type": a[5]}
                if a[1] == "TEXCOORD_0" and a[4] == _USHORT:
                    acc["normalized"] = True
                if a[7] is not None:
                    acc["min"], acc["max"] = a[7]
                accessors.append(acc)
                accessor_of[akey] = len(accessors) - 1
            attrs[a[1]] = accessor_of[akey]
        idx = attrs.pop("indices")
        gl_meshes.append({"name": name, "primitives": [{"attributes": attrs, "indices": idx, "mode": 4}]})
    while len(blob) % 4:
        blob.append(0)

    mesh_index = {n: i for i, n in enumerate(names)}
    if nodes is None:
        nodes = [{"name": n, "mesh": n} for n in names]
    node_index = {nd["name"]: i for i, nd in enumerate(nodes)}
    gl_nodes, child_set = [], set()
    for nd in nodes:
        g = {"name": nd["name"]}
        if nd.get("mesh") is not None:
            g["mesh"] = mesh_index[nd["mesh"]]
        for k in ("translation", "rotation", "scale"):
            if nd.get(k) is not None:
                g[k] = [_as_float(x) for x in nd[k]]
        if nd.get("children"):
            g["children"] = [node_index[c] for c in nd["children"]]
            child_set.update(g["children"])
        if nd.get("extras"):
            g["extras"] = nd["extras"]
        gl_nodes.append(g)
    roots = [i for i in range(len(gl_nodes)) if i not in child_set]

    doc = {
        "asset": {"version": "2.0", "generator": generator},
        "scene": 0,
        "scenes": [{"nodes": roots}],
        "nodes": gl_nodes,
        "meshes": gl_meshes,
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(blob), "uri": os.path.basename(_bin_path(path))}],
    }
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    text = json.dumps(doc, sort_keys=True, separators=(",", ":"), ensure_ascii=True) + "\n"
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    with open(_bin_path(path), "wb") as f:
        f.write(bytes(blob))
    return len(text) + len(blob)


def _bin_path(path):
    """The buffer file beside a .gltf file: chair.gltf -> chair.bin."""
    stem, _ = os.path.splitext(path)
    return stem + ".bin"


def _read_buffer(path, uri):
    if uri.startswith("data:"):
        return base64.b64decode(uri.split(",", 1)[1])
    with open(os.path.join(os.path.dirname(path), uri), "rb") as f:
        return f.read()


def read_gltf(path) -> dict:
    with open(path, "r", encoding="ascii") as f:
        doc = json.load(f)
    blob = _read_buffer(path, doc["buffers"][0]["uri"])
    sizes = {"SCALAR": 1, "VEC2": 2, "VEC3": 3}
    dtypes = {_FLOAT: "<f4", _USHORT: "<u2", _UINT: "<u4"}

    def get(i):
        a = doc["accessors"][i]
        v = doc["bufferViews"][a["bufferView"]]
        n = a["count"] * sizes[a["type"]]
        arr = np.frombuffer(blob, dtypes[a["componentType"]], n, v["byteOffset"] + a.get("byteOffset", 0))
        if a.get("normalized") and a["componentType"] == _USHORT:
            arr = arr.astype(np.float32) / 65535.0
        return arr.reshape(a["count"], sizes[a["type"]]) if sizes[a["type"]] > 1 else arr

    out = {}
    for gm in doc["meshes"]:
        pr = gm["primitives"][0]
        at = pr["attributes"]
        out[gm["name"]] = Mesh(get(at["POSITION"]), get(at["NORMAL"]), get(at["TEXCOORD_0"]),
                               get(pr["indices"]).astype(np.uint32).reshape(-1, 3))
    return out
