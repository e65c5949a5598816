"""Generates the people's content (Python 3 + numpy); same bytes on every run.

Writes, under assets/:
  meshes/people/body.gltf        the rig's nodes and the common body "Body" (skin "Rig")
  meshes/people/looks.gltf       one skinned mesh per implemented character key
  meshes/people/animations.gltf  the rig's nodes and every clip
  meshes/people/hats.gltf        one mesh per hat (Head-joint space)
  textures/people_cloth_<n>.png  the five cloth textures; people_fx_*.png the effect sprites
  materials/personMaterial.json, materials/hatMaterial.json
  anim/people/<action>.json      the five action controllers
  templates/people/hats/<hat>.json, templates/people/effects/<effect>.json
  data/people_looks.json         key -> look mesh and hat templates (for the catalogue)
Run: /usr/bin/python3 tools/content/people/generate.py
"""

from __future__ import annotations

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, ".."))

from lib import gltf as G  # noqa: E402
from lib import palette as P  # noqa: E402

import body  # noqa: E402
import clips  # noqa: E402
import controllers  # noqa: E402
import effects  # noqa: E402
import hats  # noqa: E402
import looks  # noqa: E402
import rig  # noqa: E402
import swatches  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
ASSETS = os.path.join(ROOT, "assets")


def write_json(rel, value):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(value, f, indent=2, sort_keys=True)
        f.write("\n")


def implemented_keys():
    data = json.load(open(os.path.join(ASSETS, "data", "characters.json")))
    keys = []
    for group in data:
        for c in group["characters"]:
            if not c["notImplemented"]:
                keys.append(c["key"])
    return keys


def material(texture):
    return {"colors": {"_Color": [1, 1, 1, 1], "_EmissionColor": [0, 0, 0, 1]},
            "floats": {"_Alpha": 1, "_Grayscale": 0}, "shader": "lit", "textures": {"_BaseMap": texture}}


def hat_template(name, mass):
    mesh = "meshes/people/hats.gltf#" + name
    return {"root": {"name": "Hat_" + name, "children": [{
        "name": "Hat", "layer": 14,
        "components": [
            {"type": "MeshRenderer", "mesh": mesh, "material": "materials/hatMaterial"},
            {"type": "RigidBody", "mass": mass, "drag": 0.1, "angularDrag": 0.2, "useGravity": True},
            {"type": "MeshCollider", "mesh": mesh, "convex": True},
            {"type": "FixedJoint"},
        ]}]}}


def effect_template(name, system):
    title = name[:1].upper() + name[1:]
    return {"root": {"name": title, "children": [
        {"name": "Particles", "position": [0, 0.32, 0], "components": [system]}]}}


def main():
    keys = implemented_keys()
    missing = [k for k in keys if k not in looks.LOOKS]
    if missing:
        raise SystemExit("no look for: " + ", ".join(missing))

    common, joints = body.Builder(), None
    body.body(common, {})
    mesh, joints = common.mesh()
    rig.write(os.path.join(ASSETS, "meshes/people/body.gltf"), meshes=[("Body", mesh, joints)])

    look_meshes = []
    for k in keys:
        m, j = looks.build(k).mesh()
        look_meshes.append((k, m, j))
    rig.write(os.path.join(ASSETS, "meshes/people/looks.gltf"), meshes=look_meshes)
    rig.write(os.path.join(ASSETS, "meshes/people/animations.gltf"), clips=clips.all_clips())

    G.write_gltf(os.path.join(ASSETS, "meshes/people/hats.gltf"), [(n, fn()) for n, (fn, _) in hats.HATS.items()])
    for n, (_, mass) in hats.HATS.items():
        write_json("templates/people/hats/%s.json" % n, hat_template(n, mass))

    for v in range(len(swatches.CLOTH)):
        P.write_png(os.path.join(ASSETS, "textures/people_cloth_%d.png" % v), swatches.image(v))
    for n, fn in effects.SPRITES.items():
        P.write_png(os.path.join(ASSETS, "textures/%s.png" % n), fn())
    write_json("materials/personMaterial.json", material("textures/people_cloth_0.png"))
    write_json("materials/hatMaterial.json", material("textures/people_cloth_0.png"))
    for n, system in effects.EFFECTS.items():
        write_json("templates/people/effects/%s.json" % n, effect_template(n, system))

    for n, c in controllers.all_controllers().items():
        write_json("anim/people/%s.json" % n, c)

    write_json("data/people_looks.json", {
        "comment": "Made by tools/content/people/generate.py: per implemented CharacterKey the look's mesh and its hats.",
        "looks": [{"key": k, "mesh": "meshes/people/looks.gltf#" + k,
                   "hats": ["people/hats/" + h for h in looks.HATS_OF[k]]} for k in keys]})


if __name__ == "__main__":
    main()
