"""Generates the weapons, the palettes, the room texture sets and the shared materials.

    /usr/bin/python3 tools/content/weapons/generate.py [Key ...] [--out DIR]

Writes (and overwrites) under assets/ (or DIR):
  meshes/weapons/<file>.gltf          one file per weapon, meshes "<Key>_t0".."<Key>_t2"
  templates/weapons/<file>_t<n>.json  the thrown weapon of each tier (layer 11)
  templates/weapons/shop/<file>_t<n>.json  the shop display model of each tier (layer 5)
  data/weapons.json                   the weapon catalogue (WeaponInfo records, shop order)
  textures/...png, data/texture_sets.json, materials/*.json   (see textures.py)

Everything is deterministic: fixed seeds, fixed rounding, sorted keys.
"""

from __future__ import annotations

import json
import math
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, HERE)

from lib import gltf  # noqa: E402

import catalogue  # noqa: E402
import models  # noqa: E402
import optimise  # noqa: E402
import textures  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

WEAPON_LAYER = 11
UI_LAYER = 5
MATERIAL = "materials/weaponMaterial"

# How a ready weapon hangs under the player: the player's camera looks along the player's -Z
# at the spawn point, so the weapon's face (+Z) already looks at it; turned a little to the
# side, top tipped towards the camera.
HANG_YAW, HANG_PITCH = 20.0, 12.0
# Shop cards: a 3/4 view for a card camera looking along +Z.
SHOP_YAW, SHOP_PITCH = 215.0, -18.0


def r4(x):
    """Four decimals; whole numbers as integers (short, stable JSON)."""
    v = round(float(x), 4)
    if v == int(v):
        return int(v)
    return v


def vec(v):
    return [r4(x) for x in v]


def pose(yaw, pitch, roll=0.0):
    """Quaternion (x, y, z, w): roll about Z first, then yaw about Y, then pitch about X."""
    q = gltf.quat_mul(gltf.quat_euler(pitch, 0, 0), gltf.quat_mul(gltf.quat_euler(0, yaw, 0), gltf.quat_euler(0, 0, roll)))
    return [r4(x) for x in q]


# ----------------------------------------------------------------------------------------
# meshes


def build_meshes(w):
    """Final meshes of every tier of a weapon: hidden faces culled, corners welded.  A tier
    that only recolours tier 0 gets tier 0's exact vertex layout, and a tier that adds parts
    to tier 0 starts with tier 0's vertices and triangles, so the file stores tier 0 once."""
    raw = [models.build(w.key, t) for t in range(w.tiers)]
    keep0 = optimise.visible_triangles(raw[0])
    n0, m0 = raw[0].vertex_count, raw[0].triangle_count
    bases, extras = [None] * w.tiers, [None] * w.tiers
    out = [None] * w.tiers
    for t in range(w.tiers):
        m = raw[t]
        if t == 0 or optimise.same_geometry(raw[0], m):
            bases[t] = optimise.cull_hidden(m, keep0)
        elif optimise.starts_with(m, raw[0]):
            bases[t] = optimise.cull_hidden(gltf.Mesh(m.positions[:n0], m.normals[:n0], m.uvs[:n0], m.indices[:m0]), keep0)
            keep = optimise.visible_triangles(m)[m0:]
            extra = gltf.Mesh(m.positions[n0:], m.normals[n0:], m.uvs[n0:], m.indices[m0:] - n0)
            extras[t] = optimise.cull_hidden(extra, keep).welded()
        else:
            out[t] = optimise.cull_hidden(m).welded()
    group = [t for t in range(w.tiers) if bases[t] is not None]
    for t, b in zip(group, optimise.weld_together([bases[t] for t in group])):
        out[t] = b if extras[t] is None else gltf.merge([b, extras[t]])
    return out


def mesh_name(w, t):
    return f"{w.key}_t{t}"


def mesh_ref(w, t):
    return f"meshes/weapons/{w.file}.gltf#{mesh_name(w, t)}"


# ----------------------------------------------------------------------------------------
# templates


def node(name, layer, components=(), children=(), position=(0, 0, 0), rotation=(0, 0, 0, 1), scale=(1, 1, 1)):
    """A template node; fields left at their defaults (active, no offset, no turn, unit scale,
    no children) are not written."""
    n = {"name": name, "layer": layer}
    if any(r4(x) != 0 for x in position):
        n["position"] = vec(position)
    if [r4(x) for x in rotation] != [0, 0, 0, 1]:
        n["rotation"] = vec(rotation)
    if any(r4(x) != 1 for x in scale):
        n["scale"] = vec(scale)
    n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def collider(w, t, mesh):
    comp = _collider_shape(w, t, mesh)
    if w.bounce:
        comp["restitution"] = r4(w.bounce)
    return comp


def _collider_shape(w, t, mesh):
    lo, hi = mesh.bounds()
    c, size = (lo + hi) / 2, hi - lo
    if w.collider == "box":
        return {"type": "BoxCollider", "center": vec(c), "size": vec(size), "isTrigger": False}
    if w.collider == "sphere":
        # the ball inside the bounds, slightly generous so round things roll on their skin
        return {"type": "SphereCollider", "center": vec(c), "radius": r4(float(np.mean(size)) / 2 * 1.02)}
    return {"type": "MeshCollider", "points": [vec3mm(p) for p in hull_points(mesh)], "convex": True}


def vec3mm(p):
    return [0 if round(float(x), 3) == 0 else round(float(x), 3) for x in p]


def hull_points(mesh, most=24):
    """The convex collider's points: corners of the mesh's hull, thinned to `most`: the
    extremes along each axis, then repeatedly the corner farthest from those already taken
    (deterministic)."""
    corners = np.unique(np.round(gltf.hull(mesh.positions).positions.astype(np.float64), 4), axis=0)
    if len(corners) <= most:
        return corners
    # the extremes along each axis first, so the collider keeps the mesh's full extent
    chosen = sorted({int(f(corners[:, a])) for a in range(3) for f in (np.argmin, np.argmax)})
    dist = np.min([np.linalg.norm(corners - corners[k], axis=1) for k in chosen], axis=0)
    while len(chosen) < most:
        k = int(np.argmax(dist))
        chosen.append(k)
        dist = np.minimum(dist, np.linalg.norm(corners - corners[k], axis=1))
    return corners[sorted(chosen)]


def particles(count, life, speed, size, gravity, start_colour, end_colour, size_over_life, drag, radius, additive):
    """A one-shot burst (played by Explosive), emitted in all directions."""
    return {"type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.1, "emissionRate": 0,
            "bursts": [{"time": 0, "count": count}], "maxParticles": count,
            "startLifetime": vec(life), "startSpeed": vec(speed), "startSize": vec(size),
            "startColor": start_colour, "endColor": end_colour, "sizeOverLife": vec(size_over_life),
            "gravityModifier": r4(gravity), "drag": r4(drag), "shapeAngle": 180, "shapeRadius": r4(radius),
            "additive": additive}


def explosion_effect(radius):
    """Fireball with smoke and sparks, scaled to the blast; played once by Explosive."""
    k = min(radius / 4.0, 4.0)
    fire = particles(30, (0.35, 0.6), (2.0 * k, 5.0 * k), (0.4 * k, 0.9 * k), -0.05, "#fff2b0ff", "#f04a2a00",
                     (1.0, 2.2), 3.0, 0.1 * k, True)
    smoke = particles(20, (0.9, 1.7), (0.8 * k, 2.0 * k), (0.6 * k, 1.2 * k), -0.06, "#9a9a9acc", "#55555500",
                      (0.8, 2.6), 1.5, 0.15 * k, False)
    sparks = particles(36, (0.3, 0.8), (4.0 * k, 9.0 * k), (0.05 * k, 0.12 * k), 1.0, "#fff2b0ff", "#ff9a3000",
                       (1.0, 0.3), 0.5, 0.05 * k, True)
    return node("Explosion", WEAPON_LAYER, [fire], [node("Smoke", WEAPON_LAYER, [smoke]),
                                                  node("Sparks", WEAPON_LAYER, [sparks])])


# A weapon that has landed sleeps after half a second at rest instead of 2 s (every throw leaves
# one in the room); half a second below the sleep speeds is past any bounce or slide.
SLEEP_DELAY = 0.5


def thrown_template(w, t, mesh):
    comps = [
        {"type": "RigidBody", "mass": w.mass_at(t), "drag": 0.05, "angularDrag": 0.3 if w.heaviness == "Heavy" else 0.1,
         "useGravity": False, "isKinematic": False, "continuous": True, "sleepDelay": SLEEP_DELAY},
        collider(w, t, mesh),
        {"type": "MeshRenderer", "mesh": mesh_ref(w, t), "material": MATERIAL, "castShadows": True},
    ]
    children = []
    if w.blast is not None:
        b = w.blast_at(t)
        comps.append({"type": "Explosive", "throwHeaviness": w.heaviness, "explosionEffect": {"ref": "Explosion"},
                      "explosionForce": r4(b.force), "explosionRadius": r4(b.radius), "damage": r4(b.damage),
                      "percentageAffected": r4(b.share), "explosionTimer": r4(b.timer), "remainAfterExplosion": False})
        children.append(explosion_effect(b.radius))
    else:
        comps.append({"type": "Thrown", "throwHeaviness": w.heaviness})
    root = node(w.key, WEAPON_LAYER, comps, children, rotation=pose(HANG_YAW, HANG_PITCH, w.roll))
    return {"root": root}


def shop_template(w, t, mesh):
    """The display model: the root keeps only a scale (the card sets position and rotation);
    the child turns the model to a 3/4 view and centres it, filling a 1 x 1 square."""
    q = pose(SHOP_YAW, SHOP_PITCH, 0.0)
    r = gltf.quat_matrix(q)
    p = mesh.positions.astype(np.float64) @ r.T
    lo, hi = p.min(axis=0), p.max(axis=0)
    centre = (lo + hi) / 2
    extent = max(hi[0] - lo[0], hi[1] - lo[1])
    s = 1.0 / extent
    model = node("Model", UI_LAYER, [{"type": "MeshRenderer", "mesh": mesh_ref(w, t), "material": MATERIAL,
                                       "castShadows": False}], position=-centre, rotation=q)
    return {"root": node(f"{w.key}Display", UI_LAYER, [], [model], scale=(s, s, s))}


# ----------------------------------------------------------------------------------------
# writing


def write_json(path, obj, compact=False):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        if compact:
            f.write(json.dumps(obj, separators=(",", ":")))
        else:
            json.dump(obj, f, indent=2)
        f.write("\n")


def clean_dir(path, ext):
    if os.path.isdir(path):
        for n in sorted(os.listdir(path)):
            if n.endswith(ext):
                os.remove(os.path.join(path, n))


def generate_weapons(assets=ASSETS, only=None, verbose=True):
    mesh_dir = os.path.join(assets, "meshes", "weapons")
    tpl_dir = os.path.join(assets, "templates", "weapons")
    if only is None:
        clean_dir(mesh_dir, ".gltf")
        clean_dir(mesh_dir, ".bin")
        clean_dir(tpl_dir, ".json")
        clean_dir(os.path.join(tpl_dir, "shop"), ".json")
    records = []
    for w in catalogue.WEAPONS:
        if only and w.key not in only:
            continue
        meshes = build_meshes(w)
        size = gltf.write_gltf(os.path.join(mesh_dir, w.file + ".gltf"),
                               [(mesh_name(w, t), m) for t, m in enumerate(meshes)])
        for t, m in enumerate(meshes):
            write_json(os.path.join(tpl_dir, f"{w.file}_t{t}.json"), thrown_template(w, t, m), compact=True)
            write_json(os.path.join(tpl_dir, "shop", f"{w.file}_t{t}.json"), shop_template(w, t, m), compact=True)
        if verbose:
            print(f"{w.key:18s} {size:7d} B  tris " + " ".join(str(m.triangle_count) for m in meshes))
    for w in catalogue.WEAPONS:
        records.append({"key": w.key, "prize": w.prize, "skinFillReward": w.skin_fill,
                        "prefabsByTier": [f"weapons/{w.file}_t{t}" for t in range(w.tiers)],
                        "shopPrefabsByTier": [f"weapons/shop/{w.file}_t{t}" for t in range(w.tiers)]})
    if only is None:
        write_json(os.path.join(assets, "data", "weapons.json"), records)


def main(argv):
    args = argv[1:]
    assets = ASSETS
    if "--out" in args:
        i = args.index("--out")
        assets = os.path.abspath(args[i + 1])
        del args[i:i + 2]
    only = set(args) or None
    unknown = (only or set()) - set(catalogue.BY_KEY)
    if unknown:
        raise SystemExit(f"unknown weapon keys: {sorted(unknown)}")
    if only is None:
        textures.write_textures(assets)
        textures.write_materials(assets)
    generate_weapons(assets, only)


if __name__ == "__main__":
    main(sys.argv)
