"""The building kit of the house: breakable pieces, their templates and meshes.

A Piece is one breakable group (a chair, a cup, a window sash): a template whose root carries
`BreakableParent` and whose children are its members.  A Member is one `Breakable`: its
solid look (convex parts merged into one mesh), one collider, a rigid body, its shards (the
parts split into convex pieces, hidden until it breaks), its shard visuals (the same pieces,
shown slightly shrunk and askew as the cracked look) and a burst of particles.

Node tree of a piece template (names are the paths the references use):

    <Piece>                    BreakableParent                               layer 9
      <Member>                 MeshRenderer, collider, RigidBody, Breakable  layer 9
        Cracks/C0..Cn          MeshRenderer (inactive, scale 0.97)           layer 9
        Shards/S0..Sn          MeshRenderer, MeshCollider, RigidBody (inactive)  layer 10
        Burst                  ParticleSystem
      Seat / Bed               empty markers where people sit or lie (+Z is their front)

Meshes go to one glTF file per piece: "<Member>" for the solid look and "<Member>_<i>" for
shard i, centred on the shard's centre of volume (which is the shard node's position).

Also here: plain static nodes (room geometry), JSON writing with fixed float formatting,
and the metadata the layouts use to put things on each other (footprints and surfaces).
"""

from __future__ import annotations

import json
import math
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

from lib import gltf, palette, shapes, shatter  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

LAYER_DEFAULT = 0
LAYER_BREAKABLE = 9
LAYER_SHARD = 10
LAYER_OUTSIDE = 12

MATERIALS = {
    "Furniture": "materials/furnitureMaterial",
    "SmallObject": "materials/objectMaterial",
    "SmallObjectTextured": "materials/texturedObjectMaterial",
    "Outside": "materials/outsideMaterial",
    "Room": "materials/normalRoomMaterial",
}

# Which palette texture a material samples (for the preview and the checks).
MATERIAL_PALETTE = {
    "materials/furnitureMaterial": "furniture",
    "materials/objectMaterial": "object",
    "materials/texturedObjectMaterial": "object",
    "materials/outsideMaterial": "outside",
    "materials/normalRoomMaterial": "room",
    "materials/roomMaterial": "room_surface",
    "materials/ceilingMaterial": "ceiling",
}

CRACK_SCALE = 0.97


# ----------------------------------------------------------------------------------------
# Output helpers


def _clean(v):
    """Rounds floats for stable, readable JSON (no negative zero)."""
    if isinstance(v, float):
        r = round(v, 5)
        return 0.0 if r == 0 else r
    if isinstance(v, (np.floating,)):
        return _clean(float(v))
    if isinstance(v, (np.integer,)):
        return int(v)
    if isinstance(v, np.ndarray):
        return [_clean(x) for x in v.tolist()]
    if isinstance(v, dict):
        return {k: _clean(x) for k, x in v.items()}
    if isinstance(v, (list, tuple)):
        return [_clean(x) for x in v]
    return v


def write_json(path, doc):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(_clean(doc), sort_keys=True, indent=1, ensure_ascii=True) + "\n"
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    return path


def vec(v):
    return [float(x) for x in v]


def ref(path):
    return {"ref": path}


def mesh_ref(mesh_file, name):
    return f"{mesh_file}#{name}"


# ----------------------------------------------------------------------------------------
# Components


def mesh_renderer(mesh, material, shadows=True):
    return {"type": "MeshRenderer", "mesh": mesh, "material": material, "castShadows": shadows}


def box_collider(center, size, trigger=False):
    return {"type": "BoxCollider", "center": vec(center), "size": vec(size), "isTrigger": trigger}


def sphere_collider(center, radius, trigger=False):
    return {"type": "SphereCollider", "center": vec(center), "radius": float(radius), "isTrigger": trigger}


def mesh_collider(mesh, rolling=0.0):
    c = {"type": "MeshCollider", "mesh": mesh, "convex": True}
    if rolling:
        c["rollingFriction"] = rolling
    return c


def rigid_body(mass, kinematic=False, drag=0.05, angular_drag=0.3, gravity=True, sleep_delay=None,
               solver_iterations=None):
    c = {"type": "RigidBody", "mass": float(mass), "drag": float(drag), "angularDrag": float(angular_drag),
         "useGravity": gravity, "isKinematic": kinematic}
    if sleep_delay is not None:
        c["sleepDelay"] = float(sleep_delay)
    if solver_iterations is not None:
        c["solverIterations"] = int(solver_iterations)
    return c


# A loose shard sleeps after 0.3 s at rest instead of the engine's 2 s: a smashed room holds
# hundreds of them, each costing a physics step while awake. Below the sleep speeds (0.8 m/s,
# 1 rad/s) for 0.3 s it has come to rest: a fall or a bounce is below 0.8 m/s for at most
# 2 * 0.8 / 9.81 = 0.16 s, and floor friction stops a slide from 0.8 m/s in about that time.
SHARD_SLEEP_DELAY = 0.3
# A loose shard rests on the floor or on one thing, alone in its simulation island (shards pass
# through each other): four solver iterations settle it where a stack needs the engine's ten. An
# island with a ragdoll, a joint or a body that keeps the full count is solved with the full count.
SHARD_SOLVER_ITERATIONS = 4
# A member (a piece of furniture, a small object) sleeps after 0.5 s at rest instead of 2 s: a
# room starts with every body awake, and one that is knocked and settles again costs a physics
# step for as long as it waits. Half a second below the sleep speeds is well past a bounce or a
# slide coming to rest (see the shards above); a body tipping over is past 1 rad/s sooner.
# Kinematic members (cupboards, shelves) too: while awake they keep what stands on them awake.
MEMBER_SLEEP_DELAY = 0.5


# Bursts played when a member breaks, by material.  Colours fade to transparent.
BURSTS = {
    "wood": dict(colors=("#d6a268ff", "#b07a4a00"), size=(0.025, 0.06), speed=(1.2, 3.2), life=(0.5, 1.0),
                 gravity=1.2, grow=(1.0, 0.5)),
    "dust": dict(colors=("#f3ece0d0", "#f3ece000"), size=(0.12, 0.26), speed=(0.3, 1.1), life=(0.6, 1.2),
                 gravity=-0.05, grow=(0.6, 1.7)),
    "fabric": dict(colors=("#fffaf0e0", "#fffaf000"), size=(0.04, 0.09), speed=(0.6, 2.0), life=(0.8, 1.5),
                   gravity=0.25, grow=(1.0, 0.7)),
    "ceramic": dict(colors=("#fbf8f2ff", "#e8e2d800"), size=(0.015, 0.04), speed=(1.4, 3.4), life=(0.4, 0.8),
                    gravity=1.5, grow=(1.0, 0.6)),
    "glass": dict(colors=("#d8f2ffff", "#b8e4f800"), size=(0.012, 0.035), speed=(1.6, 3.8), life=(0.35, 0.7),
                  gravity=1.4, grow=(1.0, 0.4)),
    "metal": dict(colors=("#fff2b0ff", "#ff9a3000"), size=(0.012, 0.03), speed=(2.0, 4.5), life=(0.25, 0.55),
                  gravity=0.8, grow=(1.0, 0.2)),
    "spark": dict(colors=("#fff6c8ff", "#4ae8f000"), size=(0.015, 0.04), speed=(1.5, 4.0), life=(0.3, 0.7),
                  gravity=0.6, grow=(1.0, 0.3)),
    "fruit": dict(colors=("#ffe066ff", "#f8c83000"), size=(0.02, 0.05), speed=(1.0, 2.6), life=(0.4, 0.8),
                  gravity=1.6, grow=(1.0, 0.6)),
    "leaf": dict(colors=("#7cc85aff", "#3a8a3a00"), size=(0.03, 0.07), speed=(0.8, 2.4), life=(0.8, 1.5),
                 gravity=0.35, grow=(1.0, 0.8)),
    "paper": dict(colors=("#fffffaff", "#f8f6ee00"), size=(0.03, 0.06), speed=(0.8, 2.2), life=(0.9, 1.6),
                  gravity=0.25, grow=(1.0, 0.9)),
    "gold": dict(colors=("#ffe48aff", "#f5c54200"), size=(0.02, 0.05), speed=(1.2, 3.0), life=(0.6, 1.2),
                 gravity=0.6, grow=(1.0, 0.4)),
    "stone": dict(colors=("#c4c2bcff", "#9c9a9400"), size=(0.02, 0.06), speed=(1.0, 2.8), life=(0.5, 1.0),
                  gravity=1.6, grow=(1.0, 0.6)),
}


def particle_system(kind, amount, radius):
    """A one-shot burst (no emission over time) from a sphere of the member's size."""
    b = BURSTS[kind]
    count = int(max(6, min(40, round(amount))))
    return {
        "type": "ParticleSystem", "maxParticles": count + 4, "burstCount": count, "emissionRate": 0.0,
        "startLifetime": list(b["life"]), "startSpeed": list(b["speed"]), "startSize": list(b["size"]),
        "gravity": b["gravity"], "colorOverLife": list(b["colors"]), "sizeOverLife": list(b["grow"]),
        "shapeAngle": 180.0, "shapeRadius": float(radius), "drag": 1.0,
        "playOnStart": False, "looping": False, "material": "materials/particle",
    }


# ----------------------------------------------------------------------------------------
# Nodes


def node(name, position=(0, 0, 0), components=None, children=None, layer=LAYER_DEFAULT, active=True,
         euler=None, scale=None):
    n = {"name": name, "layer": layer, "active": active, "position": vec(position)}
    if euler is not None and any(abs(a) > 1e-9 for a in euler):
        n["rotation"] = {"euler": vec(euler)}
    if scale is not None:
        n["scale"] = scale
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def instance(template, name, position=(0, 0, 0), yaw=0.0, overrides=None):
    n = {"template": template, "name": name, "position": vec(position)}
    if abs(yaw) > 1e-9:
        n["rotation"] = {"euler": [0.0, float(yaw), 0.0]}
    if overrides:
        n["overrides"] = overrides
    return n


# ----------------------------------------------------------------------------------------
# Breakable pieces


class Surface:
    """A flat top in piece coordinates where small objects may stand."""

    def __init__(self, name, y, x0, x1, z0, z1):
        self.name, self.y = name, float(y)
        self.x0, self.x1, self.z0, self.z1 = float(x0), float(x1), float(z0), float(z1)


class Member:
    def __init__(self, name, parts, hp, mass, shards, inner, burst="wood", important=False,
                 independent=False, kinematic=False, collider="box", component="Breakable",
                 burst_amount=None, look=None):
        if isinstance(parts, gltf.Mesh):
            parts = [parts]
        self.name = name
        self.parts = parts                  # convex meshes in piece coordinates
        self.look = look                    # optional non-convex look (default: the parts)
        self.hp = float(hp)
        self.mass = float(mass)
        self.shard_count = int(shards)
        self.inner = inner                  # swatch of the cut faces
        self.burst = burst
        self.burst_amount = burst_amount
        self.important = important
        self.independent = independent
        self.kinematic = kinematic
        self.collider = collider            # "box", "sphere" or ("box", center, size) in piece coords
        self.component = component          # "Breakable", "SuperBomb" or "ChestRoomKey"

    def solid(self):
        return gltf.merge(self.look if self.look is not None else self.parts)

    def bounds(self):
        return self.solid().bounds()


class Piece:
    """One breakable group; `path` is its template name ("furniture/chair")."""

    def __init__(self, path, kind, members, furniture_type=None, item_type=None, large_texture=False,
                 surfaces=(), markers=(), mount="floor", label=None, decor=None):
        self.path = path
        self.kind = kind                    # BreakableType name
        self.members = members
        self.furniture_type = furniture_type
        self.item_type = item_type
        self.large_texture = large_texture
        self.surfaces = {s.name: s for s in surfaces}
        self.markers = list(markers)        # ("Seat" | "Bed", position, yaw)
        self.mount = mount                  # "floor", "wall" or "surface"
        self.label = label or path.split("/")[-1]
        self.decor = decor                  # static (unbreakable) meshes, dict name -> Mesh
        names = [m.name for m in members]
        if len(set(names)) != len(names):
            raise ValueError(f"{path}: member names must be unique")
        for m in members:
            if m.name in ("Seat", "Bed"):
                raise ValueError(f"{path}: member name {m.name} is reserved for markers")
        self._built = None

    @property
    def material(self):
        if self.kind == "SmallObject" and self.large_texture:
            return MATERIALS["SmallObjectTextured"]
        return MATERIALS[self.kind]

    @property
    def mesh_file(self):
        return mesh_file_of(self.path)

    def bounds(self):
        lo = np.full(3, np.inf)
        hi = np.full(3, -np.inf)
        for m in self.members:
            a, b = m.bounds()
            lo, hi = np.minimum(lo, a), np.maximum(hi, b)
        return lo, hi

    # -- building
    def build(self):
        """(template dict, [(mesh name, Mesh)]) -- deterministic."""
        if self._built is not None:
            return self._built
        meshes = []
        children = []
        for m in self.members:
            child, mm = self._member_node(m)
            children.append(child)
            meshes.extend(mm)
        if self.decor:
            for name, mesh in self.decor.items():
                meshes.append((name, mesh))
                children.append(node(name, components=[mesh_renderer(mesh_ref(self.mesh_file, name), self.material)],
                                     layer=LAYER_BREAKABLE))
        for i, (mk, pos, yaw) in enumerate(self.markers):
            children.append(node(mk, pos, euler=(0, yaw, 0)))
        root_name = self.path.split("/")[-1].title().replace("_", "")
        root = node(root_name, layer=LAYER_BREAKABLE, children=children, components=[{
            "type": "BreakableParent", "breakableType": self.kind, "hasLargeTexture": bool(self.large_texture)}])
        self._built = ({"root": root}, meshes)
        return self._built

    def _member_node(self, m: Member):
        solid = m.solid()
        lo, hi = solid.bounds()
        center = (lo + hi) * 0.5
        local = solid.translated(-center)
        meshes = [(m.name, local)]
        seed = shatter.seed_of(self.path, m.name)
        parts_local = [p.translated(-center) for p in m.parts]
        shards = shatter.shatter(parts_local, m.shard_count, seed, shapes.col(m.inner))
        total_v = sum(s.volume for s in shards)
        crack_nodes, shard_nodes = [], []
        for i, s in enumerate(shards):
            name = f"{m.name}_{i}"
            meshes.append((name, s.local))
            mref = mesh_ref(self.mesh_file, name)
            cref = mref
            if s.riders:
                # Knobs and handles ride on the shard's drawn mesh; the collider is the
                # convex piece alone.
                meshes.append((name + "_hull", s.local_convex))
                cref = mesh_ref(self.mesh_file, name + "_hull")
            crack_nodes.append(node(f"C{i}", s.center, [mesh_renderer(mref, self.material)],
                                    layer=LAYER_BREAKABLE, active=False, scale=CRACK_SCALE))
            mass = max(0.02, m.mass * s.volume / total_v)
            shard_nodes.append(node(f"S{i}", s.center, [mesh_renderer(mref, self.material), mesh_collider(cref, rolling=0.02),
                                                        rigid_body(mass, drag=0.1, angular_drag=0.5,
                                                                   sleep_delay=SHARD_SLEEP_DELAY,
                                                                   solver_iterations=SHARD_SOLVER_ITERATIONS)],
                                    layer=LAYER_SHARD, active=False))
        comps = [mesh_renderer(mesh_ref(self.mesh_file, m.name), self.material)]
        if m.collider == "sphere":
            ext = hi - lo
            comps.append(sphere_collider((0, 0, 0), float(ext.max() * 0.5)))
        elif isinstance(m.collider, tuple):
            _, c, size = m.collider
            comps.append(box_collider(np.asarray(c) - center, size))
        else:
            comps.append(box_collider((0, 0, 0), hi - lo))
        comps.append(rigid_body(m.mass, kinematic=m.kinematic, sleep_delay=MEMBER_SLEEP_DELAY))
        base = f"{m.name}"
        ext = hi - lo
        amount = m.burst_amount if m.burst_amount is not None else 8 + 30 * float(np.cbrt(ext.prod()))
        comps.append({
            "type": m.component,
            "particles": [ref(f"{base}/Burst")],
            "important": m.important,
            "independent": m.independent,
            "hitpoints": m.hp,
            "shardVisuals": [ref(f"{base}/Cracks/C{i}") for i in range(len(shards))],
            "shards": [ref(f"{base}/Shards/S{i}") for i in range(len(shards))],
            "renderers": [],
        })
        children = [
            node("Cracks", children=crack_nodes, layer=LAYER_BREAKABLE),
            node("Shards", children=shard_nodes, layer=LAYER_SHARD),
            node("Burst", components=[particle_system(m.burst, amount, min(0.3, float(ext.max()) * 0.3))]),
        ]
        return node(m.name, center, comps, children, layer=LAYER_BREAKABLE), meshes

    def write(self):
        tmpl, meshes = self.build()
        write_json(template_file_of(self.path), tmpl)
        gltf.write_gltf(os.path.join(ASSETS, self.mesh_file), meshes)

    # -- statistics
    def stats(self):
        tmpl, meshes = self.build()
        solid = sum(mesh.triangle_count for name, mesh in meshes if "_" not in name or name in
                    [m.name for m in self.members] or (self.decor and name in self.decor))
        shards = sum(m.shard_count for m in self.members)
        return {"worth": sum(m.hp for m in self.members), "shards": shards, "triangles": solid}


def template_file_of(path):
    return os.path.join(ASSETS, "templates", path + ".json")


def mesh_file_of(path):
    """Mesh asset of a template: furniture/chair -> meshes/furniture/chair.gltf; outside parts
    and room pieces live under meshes/rooms."""
    top, rest = path.split("/", 1)
    if top in ("furniture", "objects"):
        return f"meshes/{top}/{rest.replace('/', '_')}.gltf"
    return f"meshes/rooms/{path.replace('/', '_')}.gltf"


# ----------------------------------------------------------------------------------------
# Static geometry (room shells, outsides): named meshes with one material each.


class StaticModel:
    """Collects named static meshes of one template into one glTF file."""

    def __init__(self, path):
        self.path = path
        self.meshes = []  # (name, Mesh)

    @property
    def mesh_file(self):
        return mesh_file_of(self.path)

    def add(self, name, mesh):
        if any(n == name for n, _ in self.meshes):
            raise ValueError(f"{self.path}: mesh {name} twice")
        if mesh.triangle_count == 0:
            raise ValueError(f"{self.path}: mesh {name} is empty")
        self.meshes.append((name, mesh))
        return mesh_ref(self.mesh_file, name)

    def write(self):
        gltf.write_gltf(os.path.join(ASSETS, self.mesh_file), self.meshes)


def planar_uv(mesh: gltf.Mesh, offset=(0.0, 0.0, 0.0)) -> gltf.Mesh:
    """Texture coordinates of walls, floors and ceilings from the world position: a wall
    texture spans one wall from the ceiling line (v = 0, y = 3) to the floor (v = 1) and
    repeats sideways every 2 m (u = metres along the wall / 2); floors and ceilings tile
    every 2 x 2 m (u, v = x / 2, z / 2)."""
    m = mesh.copy()
    p = m.positions.astype(np.float64) + np.asarray(offset)
    n = np.abs(m.normals.astype(np.float64))
    axis = np.argmax(n, axis=1)
    along = np.where(axis == 0, p[:, 2], p[:, 0])
    u = np.where(axis == 1, p[:, 0] / 2.0, along / 2.0)
    v = np.where(axis == 1, p[:, 2] / 2.0, (3.0 - p[:, 1]) / 3.0)
    m.uvs = np.stack([u, v], axis=1).astype(np.float32)
    return m


def yaw_matrix(yaw):
    a = math.radians(yaw)
    c, s = math.cos(a), math.sin(a)
    return np.array([[c, 0, s], [0, 1, 0], [-s, 0, c]])


def to_world(pos, yaw, local):
    """A point of a piece placed at pos with yaw (degrees about +Y)."""
    return np.asarray(pos, np.float64) + yaw_matrix(yaw) @ np.asarray(local, np.float64)
