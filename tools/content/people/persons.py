"""Writes the person templates: the people in the rooms and the dressed display model.

    /usr/bin/python3 tools/content/people/persons.py            # writes assets/templates/people/
    /usr/bin/python3 tools/content/people/persons.py --check    # compares with the committed files

A person (`templates/people/person`):

    Person                  Character (authored values below)
      Armature              armatureParent: carries the animated skeleton and, while the
                            person stands, the physical one; kept above the lying body
        Animated            Animator (the action's controller); its descendants are the
          Hips ...          animated skeleton (bones only)
        Hips ...            armatureRoot: the physical skeleton; every body part has a
                            RigidBody, one collider, a CharacterCollision and a joint to the
                            part above it (ragdoll.py), layer 13
      Body                  SkinnedMeshRenderer following the physical skeleton
      HatHolder             where hats are instantiated (the top of the head at rest)
      Effects/<Kind>/Fx     the four effects, each under a holder of its own

A display model (`templates/people/display_person`, layer 5): Animator, the skeleton, the
skinned body, a hat holder under the head and CharacterSkin; no physics.

Respawnable skins get `templates/people/person_<Key>` with their own mesh (LOOKS below).
Same bytes on every run (sorted keys, rounded floats).
"""

from __future__ import annotations

import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import ragdoll as R  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
OUT = os.path.join(ASSETS, "templates", "people")

# Content made by the people's animation generator (see TEAM notes / tools/content/people).
BODY_FILE = "meshes/people/body.gltf"
BODY_MESH = BODY_FILE + "#Body"
MATERIAL = "materials/personMaterial"
CLOTHS = ["textures/people_cloth_%d.png" % i for i in range(5)]
# Entry i of `animators`: 0 Breakdancing, 1 SillyDancing, 2 Sitting, 3 LookingAround, 4 Sleeping.
CONTROLLERS = ["anim/people/breakdancing", "anim/people/sillydancing", "anim/people/sitting",
               "anim/people/lookingaround", "anim/people/sleeping"]
DISPLAY_CONTROLLER = "anim/people/lookingaround"
EFFECTS = ["knockdown", "knockout", "cursing", "exclamation"]
EFFECT_TEMPLATE = "people/effects/%s"

# Respawnable skins: key -> mesh of their own body (empty while the catalogue has none).
LOOKS_RESPAWNABLE: dict[str, str] = {}

HIT_POINTS = 100.0
# Hats are modelled in the Head bone's space: the holder sits at the Head bone's rest position.
HAT_HOLDER = (0.0, 1.53, 0.0)


def rnd(v):
    if isinstance(v, float):
        return round(v, 5) + 0.0
    if isinstance(v, (list, tuple)):
        return [rnd(x) for x in v]
    if isinstance(v, dict):
        return {k: rnd(x) for k, x in v.items()}
    return v


def rest_offsets():
    """Bone offsets from the body's glTF when it exists (checked against the ragdoll's table)."""
    table = {name: (parent, offset) for name, parent, offset in R.BONES}
    path = os.path.join(ASSETS, BODY_FILE)
    if not os.path.exists(path):
        return table
    with open(path) as f:
        doc = json.load(f)
    for node in doc.get("nodes", []):
        name = node.get("name")
        if name in table:
            t = tuple(node.get("translation", [0.0, 0.0, 0.0]))
            parent, want = table[name]
            if max(abs(a - b) for a, b in zip(t, want)) > 1e-4:
                raise SystemExit(f"{BODY_FILE}: bone {name} at {t}, the ragdoll expects {want}")
            if node.get("rotation") not in (None, [0, 0, 0, 1], [0.0, 0.0, 0.0, 1.0]):
                raise SystemExit(f"{BODY_FILE}: bone {name} has a rest rotation; the ragdoll expects none")
    return table


def children_of(table, parent):
    return [n for n, (p, _) in table.items() if p == parent]


def bone_path(table, name):
    parts = []
    while name is not None:
        parts.append(name)
        name = table[name][0]
    return "/".join(reversed(parts))


def skeleton(table, name, physical, prefix):
    """The node tree of one skeleton from `name` down; physical bones carry the ragdoll."""
    _, offset = table[name]
    node = {"name": name, "position": list(offset)}
    if physical:
        node["layer"] = R.BODY_PART_LAYER
        if name in R.PARTS:
            mass, collider, joint = R.PARTS[name]
            comps = [{"type": "RigidBody", "mass": mass, "isKinematic": True, "useGravity": False, "continuous": True,
                      "drag": R.DRAG, "angularDrag": R.ANGULAR_DRAG,
                      "sleepLinearThreshold": R.SLEEP_LINEAR, "sleepAngularThreshold": R.SLEEP_ANGULAR}]
            c = dict(collider)
            c["friction"] = R.FRICTION
            c["rollingFriction"] = R.ROLLING_FRICTION
            comps.append(c)
            comps.append({"type": "CharacterCollision"})
            if joint:
                j = {k: v for k, v in joint.items() if k != "connected"}
                j["connectedBody"] = {"ref": prefix + bone_path(table, joint["connected"])}
                comps.append(j)
            node["components"] = comps
    kids = [skeleton(table, c, physical, prefix) for c in children_of(table, name)]
    if kids:
        node["children"] = kids
    return node


def effect_node(kind):
    """An effect under a holder of its own. The animation generator's effect template is copied
    in (its particle node becomes Fx), so the person template is whole and its refs stay inside it."""
    path = os.path.join(ASSETS, "templates", EFFECT_TEMPLATE % kind + ".json")
    holder = {"name": kind.capitalize()}
    if os.path.exists(path):
        with open(path) as f:
            root = json.load(f)["root"]
        def has_particles(n):
            return any(c.get("type") == "ParticleSystem" for c in n.get("components", []))
        fx = root if has_particles(root) else next(c for c in root.get("children", []) if has_particles(c))
        fx = dict(fx)
        fx["name"] = "Fx"
        holder["children"] = [fx]
    else:
        # A plain puff until the effect templates exist.
        holder["children"] = [{"name": "Fx", "components": [{
            "type": "ParticleSystem", "playOnAwake": False, "looping": True, "duration": 1.0,
            "emissionRate": 6.0, "startLifetime": [0.6, 0.9], "startSpeed": [0.2, 0.4], "startSize": [0.08, 0.12],
            "startColor": [1.0, 0.9, 0.3, 1.0], "endColor": [1.0, 1.0, 1.0, 0.0], "shapeAngle": 180.0,
            "shapeRadius": 0.15}]}]
    return holder


def effect_ref(kind):
    return {"ref": "Effects/%s/Fx" % kind.capitalize()}


def person(mesh=BODY_MESH, name="Person"):
    table = rest_offsets()
    physical = skeleton(table, "Hips", True, "Armature/")
    animated = skeleton(table, "Hips", False, "")
    character = {
        "type": "Character",
        "knockdownParticles": effect_ref("knockdown"),
        "knockoutParticles": effect_ref("knockout"),
        "cursingParticles": effect_ref("cursing"),
        "exclamationParticles": effect_ref("exclamation"),
        "hatHolder": {"ref": "HatHolder"},
        "meshRenderer": {"ref": "Body"},
        "headTransform": {"ref": "Armature/" + bone_path(table, "Head")},
        "animators": list(CONTROLLERS),
        "armatureParent": {"ref": "Armature"},
        "armatureRoot": {"ref": "Armature/Hips"},
        "animatedArmatureRoot": {"ref": "Armature/Animated/Hips"},
        "clothColors": list(CLOTHS),
        "predefinedSkin": "Normal",
        "actionType": "SillyDancing",
        "hitPoints": HIT_POINTS,
        "selfDeactivationChance": 0.0,
    }
    root = {
        "name": name,
        "components": [character],
        "children": [
            {"name": "Armature", "children": [
                {"name": "Animated", "components": [{"type": "Animator", "controller": CONTROLLERS[1], "skeleton": BODY_FILE}],
                 "children": [animated]},
                physical,
            ]},
            {"name": "Body", "components": [{"type": "SkinnedMeshRenderer", "mesh": mesh, "material": MATERIAL,
                                             "castShadows": True, "rootBone": {"ref": "Armature/Hips"}}]},
            {"name": "HatHolder", "position": list(HAT_HOLDER)},
            {"name": "Effects", "children": [effect_node(k) for k in EFFECTS]},
        ],
    }
    return {"root": rnd(root)}


def display_person():
    table = rest_offsets()
    animated = skeleton(table, "Hips", False, "")
    head = "Model/" + bone_path(table, "Head")
    # The hat holder sits on the head bone, so hats move with the display model's animation.
    def add_holder(node):
        if node["name"] == "Head":
            node.setdefault("children", []).append({"name": "HatHolder"})
        for c in node.get("children", []):
            add_holder(c)
    add_holder(animated)
    root = {
        "name": "DisplayPerson",
        "layer": 5,
        "components": [{"type": "CharacterSkin", "skinnedMesh": {"ref": "Model/Body"},
                        "hatHolder": {"ref": head + "/HatHolder"}, "headBone": {"ref": head}}],
        "children": [
            {"name": "Model", "layer": 5, "components": [{"type": "Animator", "controller": DISPLAY_CONTROLLER, "skeleton": BODY_FILE}],
             "children": [animated,
                          {"name": "Body", "layer": 5,
                           "components": [{"type": "SkinnedMeshRenderer", "mesh": BODY_MESH, "material": MATERIAL,
                                           "castShadows": False, "rootBone": {"ref": "Model/Hips"}}]}]},
        ],
    }
    return {"root": rnd(root)}


def catalogue():
    """The skin catalogue (data/characters.json) with each record's look: the mesh and hats of
    data/people_looks.json, and for respawnable skins their own person template. Other fields
    stay as authored (the shop's display model is the shop's to choose: people/display_person
    dressed with CharacterSkin is the one made for it)."""
    with open(os.path.join(ASSETS, "data", "characters.json")) as f:
        sets = json.load(f)
    looks_path = os.path.join(ASSETS, "data", "people_looks.json")
    looks = {}
    if os.path.exists(looks_path):
        with open(looks_path) as f:
            looks = {l["key"]: l for l in json.load(f)["looks"]}
    for s in sets:
        for rec in s["characters"]:
            look = looks.get(rec["key"])
            if not look or rec.get("notImplemented"):
                continue
            rec["mesh"] = look["mesh"]
            rec["hats"] = list(look["hats"])
            if rec.get("respawnable"):
                rec["inGamePrefab"] = "people/person_%s" % rec["key"]
                LOOKS_RESPAWNABLE[rec["key"]] = look["mesh"]
    return json.dumps(sets, indent=1, sort_keys=True) + "\n"


def outputs():
    files = {"person.json": person(), "display_person.json": display_person()}
    for key, mesh in sorted(LOOKS_RESPAWNABLE.items()):
        files["person_%s.json" % key] = person(mesh=mesh, name="Person" + key)
    return {k: json.dumps(v, indent=1, sort_keys=True) + "\n" for k, v in files.items()}


def all_outputs():
    """Every file this generator writes, by path under assets/."""
    files = {"data/characters.json": catalogue()}
    for name, text in outputs().items():
        files["templates/people/" + name] = text
    return files


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true", help="compare with the committed files, write nothing")
    args = ap.parse_args()
    bad = 0
    for name, text in all_outputs().items():
        path = os.path.join(ASSETS, name)
        if args.check:
            have = open(path).read() if os.path.exists(path) else None
            if have != text:
                print("differs:", os.path.relpath(path, ROOT))
                bad += 1
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
    if bad:
        sys.exit(1)


if __name__ == "__main__":
    main()
