"""The people's rig and a small deterministic writer of skinned glTF files with animations.

Rig (metres, Y up, the person looks along +Z, so its left hand is on +X; glTF's own
convention).  Every joint's rest rotation is the identity, so a joint's local axes are the
world axes in the bind pose: arms and legs hang along -Y, the feet point along +Z.  A person
is about 1.75 m tall; the Hips joint stands at 0.95 m.

Rotations in clips are local to the joint (X: pitch, a limb swings forward with a negative
angle; Y: yaw; Z: roll, a left limb lifts sideways with a positive angle, a right one with
a negative angle).
"""

from __future__ import annotations

import json
import math
import os
import struct
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import gltf as G  # noqa: E402

# name, parent, offset from the parent joint (rest pose)
JOINTS = [
    ("Hips", None, (0.0, 0.95, 0.0)),
    ("Spine", "Hips", (0.0, 0.12, 0.0)),
    ("Chest", "Spine", (0.0, 0.17, 0.0)),
    ("Neck", "Chest", (0.0, 0.21, 0.0)),
    ("Head", "Neck", (0.0, 0.08, 0.0)),
    ("UpperArm.L", "Chest", (0.21, 0.16, 0.0)),
    ("LowerArm.L", "UpperArm.L", (0.0, -0.28, 0.0)),
    ("Hand.L", "LowerArm.L", (0.0, -0.25, 0.0)),
    ("UpperArm.R", "Chest", (-0.21, 0.16, 0.0)),
    ("LowerArm.R", "UpperArm.R", (0.0, -0.28, 0.0)),
    ("Hand.R", "LowerArm.R", (0.0, -0.25, 0.0)),
    ("UpperLeg.L", "Hips", (0.1, -0.06, 0.0)),
    ("LowerLeg.L", "UpperLeg.L", (0.0, -0.42, 0.0)),
    ("Foot.L", "LowerLeg.L", (0.0, -0.4, 0.0)),
    ("UpperLeg.R", "Hips", (-0.1, -0.06, 0.0)),
    ("LowerLeg.R", "UpperLeg.R", (0.0, -0.42, 0.0)),
    ("Foot.R", "LowerLeg.R", (0.0, -0.4, 0.0)),
]
NAMES = [j[0] for j in JOINTS]
INDEX = {n: i for i, n in enumerate(NAMES)}
PARENT = {j[0]: j[1] for j in JOINTS}
OFFSET = {j[0]: np.array(j[2], np.float64) for j in JOINTS}


def world_rest(name):
    """World position of a joint in the bind pose."""
    p = np.zeros(3)
    while name is not None:
        p = p + OFFSET[name]
        name = PARENT[name]
    return p


def quat_to_matrix(q):
    m = np.eye(4)
    m[:3, :3] = G.quat_matrix(q)
    return m


def pose_at(tracks, t):
    """World matrices of the joints at time t (nearest earlier key)."""
    out = {}
    for name in NAMES:
        tr = tracks.get(name, {}) if tracks else {}
        rot = tr.get("rotation") or [(0.0, [0, 0, 0, 1])]
        q = rot[0][1]
        for kt, kv in rot:
            if kt <= t + 1e-6:
                q = kv
        local = quat_to_matrix(q)
        if name == "Hips" and tracks and tr.get("translation"):
            p = tr["translation"][0][1]
            for kt, kv in tr["translation"]:
                if kt <= t + 1e-6:
                    p = kv
            local[:3, 3] = p
        else:
            local[:3, 3] = OFFSET[name]
        parent = PARENT[name]
        out[name] = (out[parent] if parent else np.eye(4)) @ local
    return out


def r(v, digits=5):
    return [round(float(x), digits) + 0.0 for x in v]


class _Buffer:
    def __init__(self):
        self.data = bytearray()
        self.views = []
        self.accessors = []

    def add(self, array, component, type_, count, normalized=False, minmax=False, target=None):
        raw = array.tobytes()
        while len(self.data) % 4:
            self.data.append(0)
        view = {"buffer": 0, "byteOffset": len(self.data), "byteLength": len(raw)}
        if target:
            view["target"] = target
        self.data += raw
        self.views.append(view)
        acc = {"bufferView": len(self.views) - 1, "componentType": component, "count": count, "type": type_}
        if normalized:
            acc["normalized"] = True
        if minmax:
            a = array.reshape(count, -1).astype(np.float64)
            acc["min"] = r(a.min(axis=0))
            acc["max"] = r(a.max(axis=0))
        self.accessors.append(acc)
        return len(self.accessors) - 1


def write(path, meshes=(), clips=(), generator="shatterhouse people generator"):
    """Writes a glTF file with the rig's joint nodes.

    meshes: list of (name, Mesh, joints) with joints one bone name per vertex (rigid skinning);
            each becomes a node showing the mesh with the rig's skin.
    clips:  list of (name, {bone: {"rotation": [(t, [x, y, z, w])], "translation": [(t, [x, y, z])]}},
            interpolation) with interpolation "LINEAR" or "STEP".
    """
    buf = _Buffer()
    nodes = []
    for name, parent, offset in JOINTS:
        nodes.append({"name": name, "translation": r(offset)})
    for i, (name, parent, _) in enumerate(JOINTS):
        if parent is not None:
            nodes[INDEX[parent]].setdefault("children", []).append(i)
    roots = [INDEX["Hips"]]
    doc = {"asset": {"version": "2.0", "generator": generator}, "scene": 0}
    gl_meshes = []
    if meshes:
        ibm = np.zeros((len(NAMES), 4, 4), np.float32)
        for i, n in enumerate(NAMES):
            m = np.eye(4)
            m[:3, 3] = -world_rest(n)
            ibm[i] = m.T  # column-major
        ibm_acc = buf.add(np.round(ibm, 6).astype(np.float32), 5126, "MAT4", len(NAMES))
        doc["skins"] = [{"name": "Rig", "joints": list(range(len(NAMES))), "inverseBindMatrices": ibm_acc,
                         "skeleton": INDEX["Hips"]}]
        for name, mesh, joints in meshes:
            n = mesh.vertex_count
            pos = np.round(mesh.positions.astype(np.float64), 5).astype(np.float32)
            nrm = np.round(mesh.normals.astype(np.float64), 5).astype(np.float32)
            uv = np.round(np.clip(mesh.uvs.astype(np.float64), 0, 1) * 65535).astype(np.uint16)
            jo = np.zeros((n, 4), np.uint8)
            jo[:, 0] = [INDEX[j] for j in joints]
            we = np.zeros((n, 4), np.float32)
            we[:, 0] = 1.0
            idx = mesh.indices.astype(np.uint16).reshape(-1)
            attrs = {
                "POSITION": buf.add(pos, 5126, "VEC3", n, minmax=True, target=34962),
                "NORMAL": buf.add(nrm, 5126, "VEC3", n, target=34962),
                "TEXCOORD_0": buf.add(uv, 5123, "VEC2", n, normalized=True, target=34962),
                "JOINTS_0": buf.add(jo, 5121, "VEC4", n, target=34962),
                "WEIGHTS_0": buf.add(we, 5126, "VEC4", n, target=34962),
            }
            ind = buf.add(idx, 5123, "SCALAR", len(idx), target=34963)
            gl_meshes.append({"name": name, "primitives": [{"attributes": attrs, "indices": ind, "material": 0}]})
            nodes.append({"name": name, "mesh": len(gl_meshes) - 1, "skin": 0})
            roots.append(len(nodes) - 1)
        doc["meshes"] = gl_meshes
        doc["materials"] = [{"name": "personMaterial", "pbrMetallicRoughness": {"metallicFactor": 0.0}}]
    anims = []
    for clip_name, tracks, interpolation in clips:
        samplers = []
        channels = []
        for bone in NAMES:
            if bone not in tracks:
                continue
            for kind in ("translation", "rotation"):
                keys = tracks[bone].get(kind)
                if not keys:
                    continue
                times = np.array([k[0] for k in keys], np.float32)
                vals = np.array([k[1] for k in keys], np.float64)
                vals = np.round(vals, 5).astype(np.float32)
                ti = buf.add(np.round(times.astype(np.float64), 4).astype(np.float32), 5126, "SCALAR", len(times), minmax=True)
                vi = buf.add(vals, 5126, "VEC4" if kind == "rotation" else "VEC3", len(times))
                samplers.append({"input": ti, "output": vi, "interpolation": interpolation})
                channels.append({"sampler": len(samplers) - 1, "target": {"node": INDEX[bone], "path": kind}})
        anims.append({"name": clip_name, "samplers": samplers, "channels": channels})
    if anims:
        doc["animations"] = anims
    doc["nodes"] = nodes
    doc["scenes"] = [{"nodes": roots}]
    doc["accessors"] = buf.accessors
    doc["bufferViews"] = buf.views
    # The buffer is a raw file beside the .gltf (body.gltf -> body.bin): the game reads it as it
    # is, with no base64 to decode.
    bin_path = os.path.splitext(path)[0] + ".bin"
    doc["buffers"] = [{"byteLength": len(buf.data), "uri": os.path.basename(bin_path)}]
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    text = json.dumps(doc, sort_keys=True, separators=(",", ":"))
    with open(path, "w") as f:
        f.write(text)
    with open(bin_path, "wb") as f:
        f.write(bytes(buf.data))
    return len(text) + len(buf.data)
