#!/usr/bin/env python3
"""Writes the small fixed files the render tests load: a palette texture, a glTF chair with a
node tree, extras and a two-bone skinned bar. Run by hand; the outputs are committed and the
same on every run."""
import base64
import json
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

# A 4x4 palette: warm woods, fabric, greens, a light and a dark.
PALETTE = [
    (0xE8, 0xA8, 0x6A), (0xC9, 0x7B, 0x4A), (0x8E, 0x55, 0x34), (0x5A, 0x36, 0x24),
    (0xF2, 0x6B, 0x5B), (0xF7, 0xC5, 0x59), (0x7F, 0xC8, 0xA9), (0x4A, 0x9B, 0xD6),
    (0x9B, 0xD1, 0x6B), (0x5E, 0x9E, 0x4F), (0xB5, 0x8D, 0xD6), (0xF5, 0xF0, 0xE6),
    (0xD9, 0xD4, 0xCC), (0xA6, 0xA2, 0x9C), (0x6B, 0x68, 0x66), (0x33, 0x31, 0x30),
]


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(c for px in pixels[y * w:(y + 1) * w] for c in px) for y in range(h))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def palette_uv(i):
    """The centre of palette cell i (row-major from the top-left)."""
    return ((i % 4 + 0.5) / 4.0, (i // 4 + 0.5) / 4.0)


def box(sx, sy, sz, cell):
    """A flat-shaded box centred on the origin, every face on one palette cell."""
    hx, hy, hz = sx / 2, sy / 2, sz / 2
    faces = [((0, 0, 1), (1, 0, 0), (0, 1, 0)), ((0, 0, -1), (-1, 0, 0), (0, 1, 0)),
             ((1, 0, 0), (0, 0, -1), (0, 1, 0)), ((-1, 0, 0), (0, 0, 1), (0, 1, 0)),
             ((0, 1, 0), (1, 0, 0), (0, 0, -1)), ((0, -1, 0), (1, 0, 0), (0, 0, 1))]
    pos, nrm, uv, idx = [], [], [], []
    for n, u, v in faces:
        c = (n[0] * hx, n[1] * hy, n[2] * hz)
        du = (u[0] * hx, u[1] * hy, u[2] * hz)
        dv = (v[0] * hx, v[1] * hy, v[2] * hz)
        base = len(pos)
        for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            pos.append(tuple(c[k] + a * du[k] + b * dv[k] for k in range(3)))
            nrm.append(n)
            uv.append(palette_uv(cell))
        idx += [base, base + 1, base + 2, base, base + 2, base + 3]
    return pos, nrm, uv, idx


class Builder:
    def __init__(self):
        self.bin = bytearray()
        self.views, self.accessors = [], []

    def add(self, data, fmt, count, type_, comp, target=None, minmax=None):
        while len(self.bin) % 4:
            self.bin += b"\x00"
        offset = len(self.bin)
        self.bin += struct.pack("<" + fmt * (len(data)), *data)
        view = {"buffer": 0, "byteOffset": offset, "byteLength": len(self.bin) - offset}
        if target:
            view["target"] = target
        self.views.append(view)
        acc = {"bufferView": len(self.views) - 1, "componentType": comp, "count": count, "type": type_}
        if minmax:
            acc["min"], acc["max"] = minmax
        self.accessors.append(acc)
        return len(self.accessors) - 1

    def mesh(self, name, pos, nrm, uv, idx, material, joints=None, weights=None):
        flat = [c for p in pos for c in p]
        mins = [min(p[k] for p in pos) for k in range(3)]
        maxs = [max(p[k] for p in pos) for k in range(3)]
        attrs = {
            "POSITION": self.add(flat, "f", len(pos), "VEC3", 5126, 34962, (mins, maxs)),
            "NORMAL": self.add([c for n in nrm for c in n], "f", len(nrm), "VEC3", 5126, 34962),
            "TEXCOORD_0": self.add([c for t in uv for c in t], "f", len(uv), "VEC2", 5126, 34962),
        }
        if joints:
            attrs["JOINTS_0"] = self.add([c for j in joints for c in j], "B", len(joints), "VEC4", 5121, 34962)
            attrs["WEIGHTS_0"] = self.add([c for w in weights for c in w], "f", len(weights), "VEC4", 5126, 34962)
        prim = {"attributes": attrs, "indices": self.add(idx, "H", len(idx), "SCALAR", 5123, 34963), "material": material}
        return {"name": name, "primitives": [prim]}


def chair():
    b = Builder()
    meshes = [
        b.mesh("Seat", *box(0.9, 0.12, 0.9, 0), 0),
        b.mesh("Leg", *box(0.1, 0.5, 0.1, 2), 0),
        b.mesh("Back", *box(0.9, 0.8, 0.1, 4), 0),
    ]
    # A bar of two segments along +Y, bound to two joints at y = 0 and y = 1.
    pos, nrm, uv, idx = [], [], [], []
    for seg in range(2):
        p, n, t, i = box(0.2, 1.0, 0.2, 7)
        base = len(pos)
        pos += [(x, y + 0.5 + seg, z) for x, y, z in p]
        nrm += n
        uv += t
        idx += [base + k for k in i]
    joints = [(0 if y < 1.0 - 1e-6 else 1, 0, 0, 0) for _, y, _ in pos]
    weights = [(1.0, 0.0, 0.0, 0.0)] * len(pos)
    meshes.append(b.mesh("Bar", pos, nrm, uv, idx, 0, joints, weights))
    # Inverse bind matrices (column-major): joint 0 at the origin, joint 1 at y = 1.
    ibm = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1] + [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1]
    ibm_acc = b.add(ibm, "f", 2, "MAT4", 5126)

    legs = [(-0.38, -0.38), (0.38, -0.38), (-0.38, 0.38), (0.38, 0.38)]
    nodes = [
        {"name": "Chair", "children": [1, 2, 3, 4, 5, 6, 7],
         "extras": {"layer": 9, "components": [{"type": "ParticleSystem", "playOnAwake": False, "emissionRate": 0}]}},
        {"name": "Seat", "mesh": 0, "translation": [0, 0.56, 0],
         "extras": {"components": json.dumps([{"type": "MeshRenderer", "outline": True, "outlineWidth": 5}])}},
    ]
    for k, (x, z) in enumerate(legs):
        nodes.append({"name": "Leg%d" % (k + 1), "mesh": 1, "translation": [x, 0.25, z],
                      "extras": {"material": "materials/test_dark"}})
    nodes.append({"name": "Back", "mesh": 2, "translation": [0, 1.02, 0.4],
                  "rotation": [0.0, 0.0, 0.0, 1.0]})
    nodes.append({"name": "Rig", "children": [8, 10], "translation": [1.5, 0, 0], "extras": {"active": 0}})
    nodes.append({"name": "Bone0", "children": [9]})
    nodes.append({"name": "Bone1", "translation": [0, 1, 0]})
    nodes.append({"name": "BarMesh", "mesh": 3, "skin": 0})
    gltf = {
        "asset": {"version": "2.0", "generator": "make_test_data.py"},
        "scene": 0,
        "scenes": [{"nodes": [0]}],
        "nodes": nodes,
        "meshes": meshes,
        "skins": [{"joints": [8, 9], "inverseBindMatrices": ibm_acc, "skeleton": 8}],
        "materials": [{"name": "Wood", "pbrMetallicRoughness": {"baseColorTexture": {"index": 0},
                                                                  "metallicFactor": 0.0}}],
        "textures": [{"source": 0, "sampler": 0}],
        "samplers": [{"magFilter": 9728, "minFilter": 9728}],
        "images": [{"uri": "../textures/palette_test.png"}],
        "buffers": [{"byteLength": len(b.bin),
                     "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(b.bin)).decode()}],
        "bufferViews": b.views,
        "accessors": b.accessors,
    }
    with open(os.path.join(HERE, "meshes", "test_chair.gltf"), "w") as f:
        json.dump(gltf, f, indent=1, sort_keys=True)
        f.write("\n")


def main():
    png(os.path.join(HERE, "textures", "palette_test.png"), 4, 4, PALETTE)
    # A broken file for the error tests: a PNG signature and nothing else.
    with open(os.path.join(HERE, "textures", "broken.png"), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
    chair()


if __name__ == "__main__":
    main()
