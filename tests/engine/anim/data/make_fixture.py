"""Writes meshes/rig.gltf, the animation tests' fixture: a three-joint skin and one clip.

Nodes: Hips (root, at y 1) -> Spine (y 0.5 above) and Arm (x 0.4, rotated 10 degrees about Y).
Skin "Rig" over Hips, Spine, Arm (inverse bind matrices: translations only).
Animation "Wave" (keys at 0, 0.5, 1 s):
  Arm rotation   LINEAR  about Z: 0, 45, 90 degrees
  Hips translation STEP  (0, 1, 0), (0, 0.5, 0), (0, 0.25, 0)
  Spine scale    LINEAR  1, 1.5, 3
Animation "Cubic": Hips translation CUBICSPLINE x 0 -> 1 over 1 s, zero tangents (smoothstep).
Run: /usr/bin/python3 tests/engine/anim/data/make_fixture.py
"""
import base64, json, math, os, struct

def f32(values):
    return struct.pack("<%df" % len(values), *values)

def quat_z(deg):
    a = math.radians(deg) / 2
    return [0.0, 0.0, math.sin(a), math.cos(a)]

blobs = []
accessors = []
views = []

def add(values, type_, count):
    data = f32(values)
    offset = sum(len(b) for b in blobs)
    blobs.append(data)
    views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(data)})
    accessors.append({"bufferView": len(views) - 1, "componentType": 5126, "count": count, "type": type_})
    return len(accessors) - 1

times = add([0.0, 0.5, 1.0], "SCALAR", 3)
accessors[times]["min"] = [0.0]
accessors[times]["max"] = [1.0]
rot = add(quat_z(0) + quat_z(45) + quat_z(90), "VEC4", 3)
hips = add([0, 1, 0, 0, 0.5, 0, 0, 0.25, 0], "VEC3", 3)
scale = add([1, 1, 1, 1.5, 1.5, 1.5, 3, 3, 3], "VEC3", 3)
ibm = []
for t in [(0, -1, 0), (0, -1.5, 0), (-0.4, -1, 0)]:
    ibm += [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, t[0], t[1], t[2], 1]
ibm_acc = add(ibm, "MAT4", 3)
ctimes = add([0.0, 1.0], "SCALAR", 2)
accessors[ctimes]["min"] = [0.0]
accessors[ctimes]["max"] = [1.0]
# in-tangent, value, out-tangent per key
cvals = add([0, 0, 0, 0, 0, 0, 0, 0, 0,
             0, 0, 0, 1, 0, 0, 0, 0, 0], "VEC3", 6)

buffer = b"".join(blobs)
a10 = math.radians(10) / 2
doc = {
    "asset": {"version": "2.0", "generator": "animation test fixture"},
    "scene": 0,
    "scenes": [{"nodes": [0]}],
    "nodes": [
        {"name": "Hips", "translation": [0, 1, 0], "children": [1, 2]},
        {"name": "Spine", "translation": [0, 0.5, 0]},
        {"name": "Arm", "translation": [0.4, 0, 0], "rotation": [0, math.sin(a10), 0, math.cos(a10)]},
    ],
    "skins": [{"name": "Rig", "joints": [0, 1, 2], "inverseBindMatrices": ibm_acc}],
    "animations": [
        {"name": "Wave",
         "samplers": [{"input": times, "output": rot, "interpolation": "LINEAR"},
                      {"input": times, "output": hips, "interpolation": "STEP"},
                      {"input": times, "output": scale, "interpolation": "LINEAR"}],
         "channels": [{"sampler": 0, "target": {"node": 2, "path": "rotation"}},
                      {"sampler": 1, "target": {"node": 0, "path": "translation"}},
                      {"sampler": 2, "target": {"node": 1, "path": "scale"}}]},
        {"name": "Cubic",
         "samplers": [{"input": ctimes, "output": cvals, "interpolation": "CUBICSPLINE"}],
         "channels": [{"sampler": 0, "target": {"node": 0, "path": "translation"}}]},
    ],
    "accessors": accessors,
    "bufferViews": views,
    "buffers": [{"byteLength": len(buffer),
                 "uri": "data:application/octet-stream;base64," + base64.b64encode(buffer).decode()}],
}
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "meshes", "rig.gltf"), "w") as f:
    json.dump(doc, f, sort_keys=True, separators=(",", ":"))
