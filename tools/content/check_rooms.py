#!/usr/bin/python3
"""Offline checks of the house content, without the engine.

Every template under assets/templates/{rooms,furniture,objects,outside}:
  * node keys, component types and their fields are ones the game knows;
  * every mesh "file#name" exists in its glTF file, with POSITION, NORMAL, TEXCOORD_0 and
    uint16 indices; palette uvs sit on swatch centres;
  * every {"ref": path} names a node of its template (references resolve from the root of
    the template that holds them), and the node has the component the field wants;
  * every breakable has a BreakableParent on itself or an ancestor, a rigid body, a mesh
    renderer and one collider on its own node, layer 9, 4-16 shards, at least as many shard
    visuals as shards; shards are hidden convex hulls on layer 10 with rigid bodies;
  * materials follow the group's kind (furniture, small object, outside, room).
Every room the game can build (each shell of a kind with each layout of its entry 0, and
the nine tutorial rooms):
  * triangles and shards within budget; worth and an estimate of the throws it takes;
  * layout inside the shell, nothing in front of a window or a door that should not be;
  * nothing floating or intersecting: every dynamic body rests on the floor or on another
    collider, no two colliders overlap where one of them is dynamic.
Data assets: rooms.json, tutorial_levels.json, furniture.json, small_objects.json.

Prints a table and exits with 1 if anything fails.  --verbose lists every finding.
"""

from __future__ import annotations

import argparse
import glob
import json
import math
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from lib import gltf, palette, shapes  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

TRIANGLE_BUDGET = 30000
SHARD_BUDGET = 300
SHARDS_PER_MEMBER = (4, 16)
HULL_POINTS_MAX = 64
THROWS_WANTED = (15, 40)
TYPICAL_HIT = 15.0  # N s, a medium weapon's hit

NODE_KEYS = {"name", "layer", "active", "position", "rotation", "scale", "components", "children", "template",
             "overrides", "comment"}

BREAKABLE_FIELDS = {"particles", "important", "independent", "hitpoints", "shardVisuals", "shards", "renderers"}
COMPONENTS = {
    "MeshRenderer": {"mesh", "material", "castShadows", "receiveShadows", "outline", "outlineColor", "outlineWidth"},
    "BoxCollider": {"center", "size", "isTrigger", "friction", "rollingFriction", "spinningFriction", "restitution"},
    "SphereCollider": {"center", "radius", "isTrigger", "friction", "rollingFriction", "spinningFriction",
                       "restitution"},
    "CapsuleCollider": {"center", "radius", "height", "direction", "isTrigger", "friction", "rollingFriction",
                        "spinningFriction", "restitution"},
    "MeshCollider": {"mesh", "convex", "points", "indices", "isTrigger", "friction", "rollingFriction",
                     "spinningFriction", "restitution"},
    "RigidBody": {"mass", "drag", "angularDrag", "useGravity", "isKinematic", "continuous", "detectCollisions",
                  "sleepLinearThreshold", "sleepAngularThreshold", "sleepDelay", "solverIterations"},
    # The engine's fields and the shorthands it reads (burstCount, gravity, colorOverLife,
    # playOnStart, material).
    "ParticleSystem": {"maxParticles", "burstCount", "startLifetime", "startSpeed", "startSize", "gravity",
                       "colorOverLife", "sizeOverLife", "playOnStart", "looping", "material", "playOnAwake",
                       "duration", "emissionRate", "bursts", "startColor", "endColor", "gravityModifier", "drag",
                       "shapeAngle", "shapeRadius", "texture", "additive"},
    "Breakable": BREAKABLE_FIELDS,
    "SuperBomb": BREAKABLE_FIELDS,
    "ChestRoomKey": BREAKABLE_FIELDS,
    "BreakableParent": {"breakableType", "hasLargeTexture"},
    "ChunkRemover": set(),
    "KillVolume": {"center", "size"},
    "EndSequencePart": {"endSequencePiece"},
    "EndObjectActivator": set(),
}
BREAKABLES = ("Breakable", "SuperBomb", "ChestRoomKey")
COLLIDERS = ("BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider")
# What a reference field must point at.
REF_FIELDS = {"particles": "ParticleSystem", "shards": "RigidBody", "shardVisuals": None, "renderers": "MeshRenderer"}
KINDS = {"SmallObject", "Furniture", "Outside", "Room"}
KIND_MATERIALS = {
    "SmallObject": {"materials/objectMaterial", "materials/texturedObjectMaterial"},
    "Furniture": {"materials/furnitureMaterial"},
    "Outside": {"materials/outsideMaterial"},
    "Room": {"materials/normalRoomMaterial"},
}
PALETTE_MATERIALS = {"materials/furnitureMaterial", "materials/objectMaterial", "materials/outsideMaterial",
                     "materials/normalRoomMaterial", "materials/texturedObjectMaterial"}
ROOM_TYPES = ["Bedroom", "Kitchen", "LivingRoom", "BossRoom"]
FURNITURE_TYPES = ["Bed", "Sofa", "RoomTable", "SmallShelf", "LargeShelf", "Wardrobe", "DiningTable", "Chair",
                   "LargeWallShelf", "SingleWallShelf", "DoubleWallShelf", "ComplexWallShelf", "Armchair", "Fridge",
                   "Stove", "Cupboard", "Sink"]
INTERIOR = dict(x0=-3.0, x1=3.0, y0=0.0, y1=3.0, z0=-6.0, z1=4.5)


class Findings:
    def __init__(self):
        self.items = []

    def add(self, where, what):
        self.items.append((where, what))

    def __len__(self):
        return len(self.items)


# ----------------------------------------------------------------------------------------
# Loading


_TEMPLATES = {}
_GLTF = {}


def set_assets(path):
    """Checks another assets folder (the tests build small broken ones)."""
    global ASSETS
    ASSETS = path
    for cache in (_TEMPLATES, _GLTF, _CHECKED_MESHES, _SHAPES):
        cache.clear()


def template_json(name):
    if name not in _TEMPLATES:
        path = os.path.join(ASSETS, "templates", name + ".json")
        with open(path) as f:
            _TEMPLATES[name] = json.load(f)
    return _TEMPLATES[name]


def template_exists(name):
    return os.path.exists(os.path.join(ASSETS, "templates", name + ".json"))


def gltf_doc(file):
    if file not in _GLTF:
        path = os.path.join(ASSETS, file)
        with open(path) as f:
            doc = json.load(f)
        meshes = gltf.read_gltf(path)
        _GLTF[file] = (doc, meshes)
    return _GLTF[file]


def mesh_of(ref):
    file, name = ref.split("#", 1)
    return gltf_doc(file)[1][name]


class Node:
    """An instantiated node: resolved nested templates, overrides applied, world pose."""

    def __init__(self, raw, parent, scope, template_name):
        self.parent = parent
        self.scope = scope if scope is not None else self
        self.template = template_name
        self.name = raw.get("name", "")
        self.layer = raw.get("layer", 0)
        self.active = raw.get("active", True)
        self.position = np.asarray(raw.get("position", [0, 0, 0]), float)
        rot = raw.get("rotation")
        if rot is None:
            self.rot = np.eye(3)
        elif isinstance(rot, dict):
            self.rot = gltf.quat_matrix(gltf.quat_euler(*rot["euler"]))
        else:
            self.rot = gltf.quat_matrix(rot)
        sc = raw.get("scale", 1.0)
        self.scale = np.broadcast_to(np.asarray(sc, float), (3,)).copy()
        self.components = [dict(c) for c in raw.get("components", [])]
        self.children = []
        self.raw = raw

    def path_from_scope(self):
        parts = []
        n = self
        while n is not n.scope:
            parts.append(n.name)
            n = n.parent
        return "/".join(reversed(parts))

    def find(self, path):
        n = self
        for part in [p for p in path.split("/") if p and p != "."]:
            nxt = [c for c in n.children if c.name == part]
            if not nxt:
                return None
            n = nxt[0]
        return n

    def comp(self, type_):
        for c in self.components:
            if c["type"] == type_:
                return c
        return None

    def world(self):
        m = np.eye(4)
        m[:3, :3] = self.rot @ np.diag(self.scale)
        m[:3, 3] = self.position
        if self.parent is None:
            return m
        return self.parent.world() @ m

    def active_in_hierarchy(self):
        n = self
        while n is not None:
            if not n.active:
                return False
            n = n.parent
        return True

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()

    def label(self):
        names = []
        n = self
        while n is not None:
            names.append(n.name)
            n = n.parent
        return "/".join(reversed(names))


def instantiate(raw, findings, parent=None, scope=None, template_name="", where="", depth=0):
    if depth > 40:
        raise RuntimeError("templates nest too deeply")
    for k in raw:
        if k not in NODE_KEYS:
            findings.add(where, f"unknown node key '{k}'")
    if "template" in raw:
        tn = raw["template"]
        if tn.startswith("people/"):
            # People are checked by their own generator and tests (rig, ragdoll, placement on seats).
            return None
        if not template_exists(tn):
            findings.add(where, f"nested template '{tn}' does not exist")
            return None
        base = template_json(tn)["root"]
        merged = dict(base)
        for k in ("name", "layer", "active", "position", "rotation", "scale"):
            if k in raw:
                merged[k] = raw[k]
        node = instantiate(merged, findings, parent, None, tn, f"{where}>{tn}", depth + 1)
        if node is None:
            return None
        node.parent = parent
        for o in raw.get("overrides", []):
            target = node.find(o.get("path", ""))
            if target is None:
                findings.add(where, f"override path '{o.get('path')}' names no node of {tn}")
                continue
            comp = target.comp(o.get("type"))
            if comp is None:
                findings.add(where, f"override: {o.get('path')} has no {o.get('type')}")
                continue
            for k, v in o.get("fields", {}).items():
                if k not in COMPONENTS.get(comp["type"], set()):
                    findings.add(where, f"override: unknown field {comp['type']}.{k}")
                comp[k] = v
        return node
    node = Node(raw, parent, scope, template_name)
    for ch in raw.get("children", []):
        c = instantiate(ch, findings, node, node.scope, template_name, f"{where}/{ch.get('name', '?')}", depth + 1)
        if c is not None:
            node.children.append(c)
    return node


# ----------------------------------------------------------------------------------------
# Template checks


def check_components(root, f):
    for n in root.walk():
        where = f"{n.template}:{n.path_from_scope() or '<root>'}"
        for c in n.components:
            t = c.get("type")
            if t not in COMPONENTS:
                f.add(where, f"unknown component type {t}")
                continue
            for k in c:
                if k != "type" and k not in COMPONENTS[t]:
                    f.add(where, f"unknown field {t}.{k}")
            for k in ("mesh",):
                if k in c:
                    check_mesh_ref(c[k], c.get("material"), where, f)
            if t in BREAKABLES:
                for k in REF_FIELDS:
                    for r in c.get(k, []):
                        if not isinstance(r, dict) or "ref" not in r:
                            f.add(where, f"{t}.{k}: expected {{'ref': path}}")
                            continue
                        target = n.scope.find(r["ref"])
                        if target is None:
                            f.add(where, f"{t}.{k}: ref '{r['ref']}' names no node")
                        elif REF_FIELDS[k] and target.comp(REF_FIELDS[k]) is None:
                            f.add(where, f"{t}.{k}: '{r['ref']}' has no {REF_FIELDS[k]}")
            if t == "BreakableParent" and c.get("breakableType") not in KINDS:
                f.add(where, f"unknown breakableType {c.get('breakableType')}")
            if t == "EndSequencePart" and c.get("endSequencePiece") not in ("None", "Window", "Door"):
                f.add(where, "unknown endSequencePiece")
            if t == "MeshCollider" and c.get("convex") is not True:
                f.add(where, "mesh colliders must be convex")


_CHECKED_MESHES = set()


def check_mesh_ref(ref, material, where, f):
    if not isinstance(ref, str) or "#" not in ref:
        f.add(where, f"mesh reference '{ref}' is not file#name")
        return
    file, name = ref.split("#", 1)
    if not os.path.exists(os.path.join(ASSETS, file)):
        f.add(where, f"mesh file {file} missing")
        return
    doc, meshes = gltf_doc(file)
    if name not in meshes:
        f.add(where, f"mesh {name} not in {file}")
        return
    key = (ref, material)
    if key in _CHECKED_MESHES:
        return
    _CHECKED_MESHES.add(key)
    gm = [m for m in doc["meshes"] if m["name"] == name][0]
    pr = gm["primitives"][0]
    for a in ("POSITION", "NORMAL", "TEXCOORD_0"):
        if a not in pr["attributes"]:
            f.add(where, f"mesh {name}: no {a}")
    if doc["accessors"][pr["indices"]]["componentType"] != 5123:
        f.add(where, f"mesh {name}: indices are not uint16")
    if material in PALETTE_MATERIALS:
        uv = meshes[name].uvs.astype(np.float64) * palette.GRID
        off = np.abs(uv - np.floor(uv) - 0.5)
        if (off > 1e-3).any():
            f.add(where, f"mesh {name}: uvs off swatch centres")


def volume(mesh):
    t = mesh.positions.astype(np.float64)[mesh.indices.astype(np.int64)]
    return float(np.einsum("ij,ij->i", t[:, 0], np.cross(t[:, 1], t[:, 2])).sum() / 6.0)


def convex_ok(mesh):
    """A closed, connected surface whose every edge bends outwards is convex.  For each
    edge, the far corner of one neighbouring triangle must lie behind the other's plane,
    allowing 0.1 mm; positions are stored to 10 um, which tilts the planes of narrow
    triangles, so the allowance grows as the triangle gets narrower."""
    p = np.round(mesh.positions.astype(np.float64), 6)
    uniq, inv = np.unique(p, axis=0, return_inverse=True)
    tris = inv[mesh.indices.astype(np.int64)]
    edges = {}
    for t, (a, b, c) in enumerate(tris):
        for u, v, w in ((a, b, c), (b, c, a), (c, a, b)):
            edges.setdefault((min(u, v), max(u, v)), []).append((t, w))
    # Connected and closed.
    parent = list(range(len(tris)))

    def find(x):
        while parent[x] != x:
            parent[x] = parent[parent[x]]
            x = parent[x]
        return x

    for (u, v), lst in edges.items():
        if len(lst) != 2:
            return False
        parent[find(lst[0][0])] = find(lst[1][0])
    if len({find(t) for t in range(len(tris))}) != 1:
        return False
    q = uniq[tris]
    n = np.cross(q[:, 1] - q[:, 0], q[:, 2] - q[:, 0])
    area2 = np.linalg.norm(n, axis=1)
    longest = np.max(np.linalg.norm(q[:, [1, 2, 0]] - q, axis=2), axis=1)
    height = area2 / np.maximum(longest, 1e-12)          # the triangle's smallest altitude
    nn = n / np.maximum(area2, 1e-30)[:, None]
    sliver = area2 < 1e-4 * np.maximum(longest, 1e-9) ** 2
    for (u, v), ((t1, w1), (t2, w2)) in edges.items():
        for t, w in ((t1, w2), (t2, w1)):
            if sliver[t]:
                continue
            r = uniq[w] - q[t, 0]
            tol = 1e-4 + 2e-5 * np.linalg.norm(r) / max(height[t], 1e-9)
            if r @ nn[t] > tol:
                return False
    return volume(mesh) > 0


_SHAPES = {}


def shard_shape(ref):
    if ref not in _SHAPES:
        m = mesh_of(ref)
        _SHAPES[ref] = (convex_ok(m), len(np.unique(np.round(m.positions.astype(np.float64), 5), axis=0)))
    return _SHAPES[ref]


def check_breakables(root, f):
    """Per breakable member; returns a list of member records."""
    out = []
    for n in root.walk():
        comp = None
        for t in BREAKABLES:
            comp = comp or n.comp(t)
        if comp is None:
            continue
        where = f"{n.template}:{n.path_from_scope()}"
        group = None
        a = n
        while a is not None:
            if a.comp("BreakableParent"):
                group = a.comp("BreakableParent")
                break
            a = a.parent
        if group is None:
            f.add(where, "breakable without a BreakableParent on itself or an ancestor")
            kind = None
        else:
            kind = group.get("breakableType")
        if n.comp("RigidBody") is None:
            f.add(where, "breakable without a RigidBody")
        if n.comp("MeshRenderer") is None:
            f.add(where, "breakable without a MeshRenderer")
        cols = [c for c in n.components if c["type"] in COLLIDERS]
        if len(cols) != 1:
            f.add(where, f"breakable with {len(cols)} colliders on its node (one expected)")
        if n.layer != 9:
            f.add(where, f"breakable on layer {n.layer}, not 9")
        shards = [n.scope.find(r["ref"]) for r in comp.get("shards", []) if isinstance(r, dict)]
        visuals = [n.scope.find(r["ref"]) for r in comp.get("shardVisuals", []) if isinstance(r, dict)]
        if len(visuals) < len(shards):
            f.add(where, f"{len(shards)} shards but only {len(visuals)} shard visuals")
        if not (SHARDS_PER_MEMBER[0] <= len(shards) <= SHARDS_PER_MEMBER[1]):
            f.add(where, f"{len(shards)} shards (want {SHARDS_PER_MEMBER[0]}-{SHARDS_PER_MEMBER[1]})")
        if not comp.get("particles"):
            f.add(where, "no break particles")
        if not isinstance(comp.get("hitpoints"), (int, float)) or comp.get("hitpoints", 0) <= 0:
            f.add(where, "hitpoints missing or not positive")
        mats = set()
        for s in shards:
            if s is None:
                continue
            if s.layer != 10:
                f.add(where, f"shard {s.name} on layer {s.layer}, not 10")
            if s.active:
                f.add(where, f"shard {s.name} is not hidden")
            mc = s.comp("MeshCollider")
            if mc is None or s.comp("RigidBody") is None or s.comp("MeshRenderer") is None:
                f.add(where, f"shard {s.name} needs MeshRenderer, MeshCollider and RigidBody")
                continue
            mats.add(s.comp("MeshRenderer")["material"])
            try:
                convex, points = shard_shape(mc["mesh"])
            except (KeyError, FileNotFoundError):
                continue
            if not convex:
                f.add(where, f"shard {s.name} is not convex")
            if points > HULL_POINTS_MAX:
                f.add(where, f"shard {s.name} has {points} hull points")
        for v in visuals:
            if v is None:
                continue
            if v.active:
                f.add(where, f"shard visual {v.name} is not hidden")
            if v.comp("MeshRenderer") is None:
                f.add(where, f"shard visual {v.name} has no MeshRenderer")
            else:
                mats.add(v.comp("MeshRenderer")["material"])
        mr = n.comp("MeshRenderer")
        if mr:
            mats.add(mr["material"])
        if kind in KIND_MATERIALS and not mats <= KIND_MATERIALS[kind]:
            f.add(where, f"materials {sorted(mats - KIND_MATERIALS[kind])} do not fit kind {kind}")
        rb = n.comp("RigidBody") or {}
        out.append(dict(node=n, comp=comp, kind=kind, hp=float(comp.get("hitpoints", 0)),
                        important=bool(comp.get("important")), independent=bool(comp.get("independent")),
                        shards=len(shards), kinematic=bool(rb.get("isKinematic")), group=a))
    return out


# ----------------------------------------------------------------------------------------
# Geometry of an assembled room


class Box:
    """An oriented box in world space."""

    def __init__(self, centre, axes, half, owner, dynamic, kind):
        self.c = np.asarray(centre, float)
        self.axes = np.asarray(axes, float)   # rows: unit axes
        self.half = np.asarray(half, float)
        self.owner, self.dynamic, self.kind = owner, dynamic, kind

    def aabb(self):
        r = np.abs(self.axes.T) @ self.half
        return self.c - r, self.c + r

    def penetration(self, o):
        """Smallest overlap over the separating axes (<= 0: apart or touching)."""
        axes = list(self.axes) + list(o.axes)
        for a in self.axes:
            for b in o.axes:
                x = np.cross(a, b)
                if np.linalg.norm(x) > 1e-6:
                    axes.append(x / np.linalg.norm(x))
        best = np.inf
        for ax in axes:
            r1 = np.abs(self.axes @ ax) @ self.half
            r2 = np.abs(o.axes @ ax) @ o.half
            d = abs((o.c - self.c) @ ax)
            best = min(best, r1 + r2 - d)
            if best <= 0:
                return best
        return best


def collider_box(n):
    w = n.world()
    lin = w[:3, :3]
    sc = np.linalg.norm(lin, axis=0)
    axes = (lin / sc).T
    bc = n.comp("BoxCollider")
    if bc:
        c = w[:3, :3] @ np.asarray(bc["center"]) + w[:3, 3]
        return c, axes, np.abs(np.asarray(bc["size"]) * sc) / 2, bool(bc.get("isTrigger"))
    sc_ = n.comp("SphereCollider")
    if sc_:
        c = w[:3, :3] @ np.asarray(sc_["center"]) + w[:3, 3]
        r = sc_["radius"] * sc.max()
        return c, np.eye(3), np.array([r, r, r]), bool(sc_.get("isTrigger"))
    mc = n.comp("MeshCollider")
    if mc:
        m = mesh_of(mc["mesh"])
        lo, hi = m.bounds()
        c = w[:3, :3] @ ((lo + hi) / 2) + w[:3, 3]
        return c, axes, (hi - lo) * sc / 2, False
    return None


def world_bounds(n):
    lo, hi = np.full(3, np.inf), np.full(3, -np.inf)
    for m in n.walk():
        if not m.active_in_hierarchy():
            continue
        mr = m.comp("MeshRenderer")
        if not mr:
            continue
        try:
            mesh = mesh_of(mr["mesh"])
        except KeyError:
            continue
        w = m.world()
        p = mesh.positions.astype(np.float64) @ w[:3, :3].T + w[:3, 3]
        lo, hi = np.minimum(lo, p.min(axis=0)), np.maximum(hi, p.max(axis=0))
    return lo, hi


def room_stats(shell, layout, outside, f, shell_meta, where):
    """Assembles a room like the game does and checks it."""
    nodes = [shell]
    if layout is not None:
        nodes.append(layout)
    tris_solid = 0
    tris_all = 0
    shards = 0
    for root in nodes:
        for n in root.walk():
            mr = n.comp("MeshRenderer")
            if not mr:
                continue
            try:
                t = mesh_of(mr["mesh"]).triangle_count
            except KeyError:
                continue
            if n.active_in_hierarchy():
                tris_solid += t
                tris_all += t
            elif n.comp("RigidBody"):
                tris_all += t
                shards += 1
    members = []
    for root in nodes:
        members += check_breakables(root, Findings())
    counted = [m for m in members if m["kind"] in ("SmallObject", "Furniture")]
    worth = sum(m["hp"] for m in counted)
    room_worth = sum(m["hp"] for m in members if m["kind"] == "Room")
    throws = {j: estimate_throws(counted, j) for j in (8.0, TYPICAL_HIT, 25.0)}
    if tris_all >= TRIANGLE_BUDGET:
        f.add(where, f"{tris_all} triangles (budget: under {TRIANGLE_BUDGET})")
    if shards >= SHARD_BUDGET:
        f.add(where, f"{shards} shards (budget: under {SHARD_BUDGET})")
    if not (THROWS_WANTED[0] <= throws[TYPICAL_HIT] <= THROWS_WANTED[1]):
        f.add(where, f"about {throws[TYPICAL_HIT]} throws to win (want {THROWS_WANTED[0]}-{THROWS_WANTED[1]})")
    if layout is not None:
        check_placement(shell, layout, f, shell_meta, where)
    return dict(tris_solid=tris_solid, tris_all=tris_all, shards=shards, worth=worth, room_worth=room_worth,
                throws=throws, members=len(counted))


def estimate_throws(members, hit):
    """Throws to reach 90 % of the worth, cheapest first: one throw deals `hit` to one
    member; breaking all load-bearing members of a group also breaks its other members."""
    groups = {}
    for m in members:
        groups.setdefault(id(m["group"]), []).append(m)
    options = []
    for g in groups.values():
        imp = [m for m in g if m["important"]]
        ordinary = [m for m in g if not m["important"] and not m["independent"]]
        indep = [m for m in g if m["independent"]]
        cost = lambda m: max(1, math.ceil(m["hp"] / hit))
        for m in indep:
            options.append((m["hp"], cost(m)))
        if imp:
            c_imp = sum(cost(m) for m in imp)
            w_all = sum(m["hp"] for m in imp + ordinary)
            c_each = sum(cost(m) for m in imp + ordinary)
            options.append((w_all, min(c_imp, c_each)))
        else:
            for m in ordinary:
                options.append((m["hp"], cost(m)))
    total = sum(w for w, _ in options)
    options.sort(key=lambda o: -o[0] / o[1])
    got, throws = 0.0, 0
    for w, c in options:
        if got >= 0.9 * total:
            break
        got += w
        throws += c
    return throws


def check_placement(shell, layout, f, meta, where):
    tol = 0.003
    # Inside the room.
    for item in layout.children:
        lo, hi = world_bounds(item)
        if not np.isfinite(lo).all():
            continue
        if (lo[0] < INTERIOR["x0"] - tol or hi[0] > INTERIOR["x1"] + tol or lo[2] < INTERIOR["z0"] - tol or
                hi[2] > INTERIOR["z1"] + tol or lo[1] < INTERIOR["y0"] - tol or hi[1] > INTERIOR["y1"] + tol):
            f.add(where, f"{item.name} reaches outside the room ({np.round(lo, 2)}..{np.round(hi, 2)})")
        # Windows and doors of this shell.
        for op in meta["openings"]:
            a0, a1, d_max, top = op["u0"] - 0.1, op["u1"] + 0.1, op["depth"], op["limit"]
            wall = op["wall"]
            if wall == "back":
                u0, u1, d0 = lo[0], hi[0], INTERIOR["z1"] - hi[2]
            elif wall == "front":
                u0, u1, d0 = lo[0], hi[0], lo[2] - INTERIOR["z0"]
            elif wall == "left":
                u0, u1, d0 = lo[2], hi[2], INTERIOR["x1"] - hi[0]
            else:
                u0, u1, d0 = lo[2], hi[2], lo[0] - INTERIOR["x0"]
            if u1 > a0 and u0 < a1 and d0 < d_max and hi[1] > top and lo[1] < op["y1"]:
                f.add(where, f"{item.name} stands in front of the {op['kind']} in the {wall} wall")
    # Physics: colliders of the room.
    boxes = []
    for root, static in ((shell, True), (layout, False)):
        for n in root.walk():
            if not n.active_in_hierarchy():
                continue
            cb = collider_box(n)
            if cb is None:
                continue
            c, axes, half, trigger = cb
            if trigger:
                continue
            rb = n.comp("RigidBody")
            dynamic = rb is not None and not rb.get("isKinematic", False)
            boxes.append(Box(c, axes, half, n, dynamic, "static" if rb is None else ("dynamic" if dynamic else
                                                                                      "kinematic")))
    for i, a in enumerate(boxes):
        for b in boxes[i + 1:]:
            if not (a.dynamic or b.dynamic):
                continue
            alo, ahi = a.aabb()
            blo, bhi = b.aabb()
            if (alo > bhi + 0.01).any() or (blo > ahi + 0.01).any():
                continue
            p = a.penetration(b)
            if p > tol:
                f.add(where, f"{a.owner.label()} and {b.owner.label()} overlap by {p * 1000:.0f} mm")
    for a in boxes:
        if not a.dynamic:
            continue
        alo, ahi = a.aabb()
        bottom = alo[1]
        if abs(bottom) < tol:
            continue
        # The tops this body rests on (touching its bottom, overlapping its footprint); its
        # centre must lie over the region they span together (a table top over its legs).
        corners = []
        foot = footprint(a)
        for b in boxes:
            if b is a:
                continue
            blo, bhi = b.aabb()
            if abs(bhi[1] - bottom) > 0.004:
                continue
            fb = footprint(b)
            if polygons_overlap(foot, fb):
                corners.extend(fb)
        if not corners or not point_in_hull(a.c[[0, 2]], np.array(corners)):
            f.add(where, f"{a.owner.label()} floats (bottom at {bottom:.3f} m, nothing under its centre)")


def footprint(b):
    """The four corners (x, z) of a box seen from above (boxes here only turn about Y)."""
    ax = [v for v in b.axes if abs(v[1]) < 0.5]
    hs = [h for v, h in zip(b.axes, b.half) if abs(v[1]) < 0.5]
    c = b.c
    pts = []
    for s0, s1 in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
        q = c + ax[0] * hs[0] * s0 + ax[1] * hs[1] * s1
        pts.append((q[0], q[2]))
    return pts


def _hull2(pts):
    pts = sorted(set((round(x, 6), round(y, 6)) for x, y in pts))
    if len(pts) < 3:
        return pts

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lo, hi = [], []
    for p in pts:
        while len(lo) >= 2 and cross(lo[-2], lo[-1], p) <= 0:
            lo.pop()
        lo.append(p)
    for p in reversed(pts):
        while len(hi) >= 2 and cross(hi[-2], hi[-1], p) <= 0:
            hi.pop()
        hi.append(p)
    return lo[:-1] + hi[:-1]


def point_in_hull(p, pts, margin=0.005):
    h = _hull2([tuple(x) for x in pts])
    if len(h) < 3:
        return False
    for i in range(len(h)):
        a, b = np.array(h[i]), np.array(h[(i + 1) % len(h)])
        e = b - a
        if (e[0] * (p[1] - a[1]) - e[1] * (p[0] - a[0])) / np.linalg.norm(e) < -margin:
            return False
    return True


def polygons_overlap(a, b, margin=0.002):
    """Separating-axis test of two convex quads in the plane (touching counts as apart)."""
    for poly in (a, b):
        for i in range(len(poly)):
            p0, p1 = np.array(poly[i]), np.array(poly[(i + 1) % len(poly)])
            n = np.array([p1[1] - p0[1], p0[0] - p1[0]])
            n /= np.linalg.norm(n)
            pa = [np.dot(n, q) for q in a]
            pb = [np.dot(n, q) for q in b]
            if max(pa) <= min(pb) + margin or max(pb) <= min(pa) + margin:
                return False
    return True


# ----------------------------------------------------------------------------------------
# The shells name their openings in the root's comment ("window back u=0 w=1.6 y=1.15..2.45;
# door right u=-4 w=0.95 y=0..2.12"): in front of a window nothing may rise more than 0.25 m
# above the sill within 0.7 m of the wall; in front of a door nothing may stand within 1 m.


def shell_meta(name):
    root = template_json(name)["root"]
    ops = []
    for item in filter(None, (s.strip() for s in root.get("comment", "").split(";"))):
        kind, wall, *kv = item.split()
        vals = dict(x.split("=") for x in kv)
        u, w = float(vals["u"]), float(vals["w"])
        y0, y1 = (float(v) for v in vals["y"].split(".."))
        if kind == "window":
            ops.append(dict(kind=kind, wall=wall, u0=u - w / 2, u1=u + w / 2, depth=0.7, limit=y0 + 0.25, y1=y1))
        else:
            ops.append(dict(kind=kind, wall=wall, u0=u - w / 2, u1=u + w / 2, depth=1.0, limit=0.0, y1=y1))
    return {"openings": ops}


# ----------------------------------------------------------------------------------------


def all_template_names():
    names = []
    for top in ("rooms", "furniture", "objects", "outside"):
        for p in sorted(glob.glob(os.path.join(ASSETS, "templates", top, "**", "*.json"), recursive=True)):
            names.append(os.path.relpath(p, os.path.join(ASSETS, "templates"))[:-5])
    return names


def check_data(f):
    out = {}
    with open(os.path.join(ASSETS, "data", "rooms.json")) as fh:
        rooms = json.load(fh)
    kinds = [r["roomType"] for r in rooms["rooms"]]
    for k in ROOM_TYPES:
        if k not in kinds:
            f.add("data/rooms", f"no entry for {k}")
    for r in rooms["rooms"]:
        combos = r.get("combinations", [])
        if not combos:
            f.add("data/rooms", f"{r['roomType']}: no combinations")
            continue
        if not combos[0].get("itemCombinations"):
            f.add("data/rooms", f"{r['roomType']}: entry 0 has no layouts")
        for c in combos:
            for key in ("prefab", "outsidePrefab"):
                if c.get(key) and not template_exists(c[key]):
                    f.add("data/rooms", f"{r['roomType']}: {key} {c[key]} missing")
            for l in c.get("itemCombinations", []):
                if l and not template_exists(l):
                    f.add("data/rooms", f"{r['roomType']}: layout {l} missing")
        out[r["roomType"]] = r
    with open(os.path.join(ASSETS, "data", "tutorial_levels.json")) as fh:
        tut = json.load(fh)
    if len(tut) < 9:
        f.add("data/tutorial_levels", f"{len(tut)} entries, 9 needed")
    for i, t in enumerate(tut):
        for key in ("room", "itemCombination"):
            if not t.get(key) or not template_exists(t[key]):
                f.add("data/tutorial_levels", f"entry {i}: {key} {t.get(key)} missing")
    with open(os.path.join(ASSETS, "data", "furniture.json")) as fh:
        fur = json.load(fh)
    types = [t["furnitureType"] for t in fur["tiers"]]
    for t in FURNITURE_TYPES:
        if t not in types:
            f.add("data/furniture", f"no {t}")
    for t in fur["tiers"]:
        for p in t["prefabs"]:
            if not template_exists(p):
                f.add("data/furniture", f"{p} missing")
    with open(os.path.join(ASSETS, "data", "small_objects.json")) as fh:
        so = json.load(fh)
    for t in so["tiers"]:
        for p in t["prefabs"]:
            if not template_exists(p):
                f.add("data/small_objects", f"{p} missing")
    return out, tut


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--verbose", action="store_true")
    ap.add_argument("--assets", default=None, help="assets folder to check (default: the project's)")
    a = ap.parse_args(argv)
    if a.assets:
        set_assets(os.path.abspath(a.assets))

    f = Findings()
    names = all_template_names()
    n_members = 0
    for name in names:
        root = instantiate(template_json(name)["root"], f, template_name=name, where=name)
        if root is None:
            continue
        check_components(root, f)
        n_members += len(check_breakables(root, f))
    rooms, tut = check_data(f)

    rows = []
    fr = Findings()
    for kind in ROOM_TYPES:
        entry = rooms.get(kind)
        if not entry:
            continue
        layouts = entry["combinations"][0].get("itemCombinations", [])
        for combo in entry["combinations"]:
            meta = shell_meta(combo["prefab"])
            for lay in layouts:
                shell = instantiate({"template": combo["prefab"], "name": "Room"}, fr, where=combo["prefab"])
                layout = instantiate({"template": lay, "name": "Layout"}, fr, parent=shell, where=lay) if lay else None
                where = f"{kind} {combo['prefab']} + {lay}"
                st = room_stats(shell, layout, None, fr, meta, where)
                rows.append((kind, combo["prefab"].split("/")[-1], (lay or "-").split("/")[-1], st))
    for i, t in enumerate(tut):
        if i == 4:
            continue  # level 5 is a boss level; the game never builds it from this list
        shell = instantiate({"template": t["room"], "name": "Room"}, fr, where=t["room"])
        layout = instantiate({"template": t["itemCombination"], "name": "Layout"}, fr, where=t["itemCombination"])
        where = f"tutorial {i + 1} {t['room']} + {t['itemCombination']}"
        ff = Findings()
        st = room_stats(shell, layout, None, ff, shell_meta(t["room"]), where)
        # The first tutorial rooms are meant to be quick: only budgets and placement count there.
        for w, what in ff.items:
            if "throws to win" not in what or i >= 5:
                fr.add(w, what)
        rows.append((f"Tutorial {i + 1}", t["room"].split("/")[-1], t["itemCombination"].split("/")[-1], st))

    # The developer menu's showcase rooms: budgets and placement in the shell they stand in (they
    # are for looking at, not levels to win, so the throws do not count).
    showcase_file = os.path.join(ASSETS, "data", "showcase_rooms.json")
    showcases = json.load(open(showcase_file))["showcases"] if os.path.exists(showcase_file) else []
    for sc in showcases:
        where = f"showcase {sc['template']} in {sc['room']}"
        for key in ("template", "room", "outside", "layout"):
            if not template_exists(sc[key]):
                fr.add(where, f"no template {sc[key]}")
                break
        else:
            shell = instantiate({"template": sc["room"], "name": "Room"}, fr, where=sc["room"])
            layout = instantiate({"template": sc["layout"], "name": "Layout"}, fr, where=sc["layout"])
            ff = Findings()
            st = room_stats(shell, layout, None, ff, shell_meta(sc["room"]), where)
            for w, what in ff.items:
                if "throws to win" not in what:
                    fr.add(w, what)
            rows.append(("Showcase", sc["room"].split("/")[-1], sc["template"].split("/")[-1], st))

    print(f"{len(names)} templates, {n_members} breakable members checked")
    hdr = f"{'room':11s} {'shell':13s} {'layout':13s} {'tris':>6s} {'+shards':>7s} {'shards':>6s} {'worth':>6s} " \
          f"{'room':>5s} {'throws (8/15/25 N s)':>20s}"
    print(hdr)
    print("-" * len(hdr))
    for kind, sh, lay, st in rows:
        th = st["throws"]
        print(f"{kind:11s} {sh:13s} {lay:13s} {st['tris_solid']:6d} {st['tris_all']:7d} {st['shards']:6d} "
              f"{st['worth']:6.0f} {st['room_worth']:5.0f} {th[8.0]:>8d} {th[TYPICAL_HIT]:>5d} {th[25.0]:>5d}")
    allf = f.items + fr.items
    # Room findings repeat per layout and shell; show each once.
    seen = []
    for it in allf:
        if it not in seen:
            seen.append(it)
    print()
    if seen:
        print(f"{len(seen)} problems:")
        for w, what in (seen if a.verbose else seen[:60]):
            print(f"  {w}: {what}")
        if not a.verbose and len(seen) > 60:
            print(f"  ... and {len(seen) - 60} more (--verbose)")
        return 1
    print("no problems found")
    return 0


if __name__ == "__main__":
    sys.exit(main())
