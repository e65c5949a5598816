"""Checks the generated weapons, texture sets and shared materials.

    /usr/bin/python3 tools/content/check_weapons.py [--regenerate]

Catalogue: all 45 WeaponKey values once each, in shop order (starting set, group 1,
group 2, one page of nine each, then prize and skin-fill weapons, both pools non-empty);
three tiers for every weapon the shop can upgrade.
Templates: every referenced file exists and uses only node keys and component fields the
engine and game read (taken from their Reflect functions in the C++ sources); thrown
weapons on layer 11 with a non-kinematic, gravity-off, continuous rigid body, one collider
that fits the mesh, a mass that fits the throw heaviness, Thrown or (for the explosive keys)
Explosive with its effect; shop models on layer 5 with no physics, filling a unit square.
Meshes: the named meshes exist, are flat-shaded, point at swatch centres, keep to the
triangle budget and hand-held sizes.  Budget: weapon meshes and templates under 1 MB.
Texture sets and materials: the files they name exist and have the expected sizes; floor and
ceiling textures tile.
--regenerate also runs the generator into a temporary folder and compares every byte with
the committed files (deterministic and up to date).
Exit code 0 when everything passes, 1 otherwise.
"""

from __future__ import annotations

import filecmp
import json
import os
import re
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "weapons"))

from lib import gltf, palette as pal  # noqa: E402

import catalogue  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")  # the tests point this at a copy
BUDGET = 1_000_000
MASS = {"Light": (0.2, 1.0), "Medium": (1.0, 4.0), "Heavy": (5.0, 30.0)}
TIER_MASS = 1.3  # upgrades may be this much heavier than tier 0
NODE_KEYS = {"name", "layer", "active", "position", "rotation", "scale", "components", "children",
             "template", "overrides"}
COLLIDERS = {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"}
MATERIALS = ["furnitureGlowMaterial", "furnitureMaterial", "texturedObjectGlowMaterial", "texturedObjectMaterial",
             "objectGlowMaterial", "objectMaterial", "outsideGlowMaterial", "outsideMaterial", "roomMaterial",
             "ceilingMaterial", "normalRoomMaterial", "particle", "weaponMaterial"]
SHADERS = {"lit", "room", "unlit", "particle"}
# What the game's Explosive adds to Thrown, as its data model names it (used while the class
# is not in the sources yet).
EXPLOSIVE_FIELDS = {"explosionEffect", "explosionForce", "explosionRadius", "damage", "percentageAffected",
                    "explosionTimer", "remainAfterExplosion"}


class Report:
    def __init__(self):
        self.faults, self.notes = [], []

    def fail(self, msg):
        self.faults.append(msg)

    def note(self, msg):
        self.notes.append(msg)

    def check(self, ok, msg):
        if not ok:
            self.fail(msg)
        return ok


# ----------------------------------------------------------------------------------------
# What the C++ code reads


def _sources():
    out = []
    for top in ("engine", "game"):
        for dirpath, _, files in os.walk(os.path.join(ROOT, top)):
            for f in sorted(files):
                if f.endswith((".h", ".cpp")):
                    out.append(os.path.join(dirpath, f))
    return sorted(out)


def reflected_fields():
    """{type name: set of field names} from every `Reflect(Fields<T>& f) { ... }` body,
    following `f.Base<B>()` to the base's fields."""
    own, bases = {}, {}
    head = re.compile(r"Reflect\(\s*(?:eng::)?Fields<(\w+)>\s*&\s*f\s*\)\s*\{")
    for path in _sources():
        with open(path, encoding="utf-8", errors="replace") as fh:
            text = fh.read()
        for m in head.finditer(text):
            t = m.group(1)
            depth, i = 1, m.end()
            while i < len(text) and depth:
                depth += {"{": 1, "}": -1}.get(text[i], 0)
                i += 1
            body = text[m.end():i]
            own.setdefault(t, set()).update(re.findall(r'\.Field\(\s*"(\w+)"', body))
            bases.setdefault(t, set()).update(re.findall(r"Base<(?:eng::)?(\w+)>", body))

    def all_fields(t, seen=()):
        s = set(own.get(t, ()))
        for b in bases.get(t, ()):
            if b not in seen:
                s |= all_fields(b, seen + (t,))
        return s

    return {t: all_fields(t) for t in own}


def enum_names(name):
    for path in _sources():
        if not path.endswith(".h"):
            continue
        with open(path, encoding="utf-8", errors="replace") as fh:
            text = fh.read()
        m = re.search(r"SH_ENUM\(\s*" + name + r"\s*,(.*?)\)\s*;?", text, re.S)
        if m:
            return re.findall(r'"(\w+)"', m.group(1))
    return None


# ----------------------------------------------------------------------------------------
# Templates


def load_json(rep, path):
    try:
        with open(path, encoding="utf-8") as fh:
            return json.load(fh)
    except (OSError, ValueError) as e:
        rep.fail(f"{os.path.relpath(path, ASSETS)}: {e}")
        return None


def walk(node, path=""):
    here = path + "/" + node.get("name", "?") if path else node.get("name", "?")
    yield here, node
    for ch in node.get("children", []):
        yield from walk(ch, here)


def find_child(root, ref):
    n = root
    for part in [p for p in ref.split("/") if p and p != "."]:
        n = next((c for c in n.get("children", []) if c.get("name") == part), None)
        if n is None:
            return None
    return n


def node_matrix(node):
    m = np.eye(4)
    rot = node.get("rotation", [0, 0, 0, 1])
    if isinstance(rot, dict):
        rot = gltf.quat_euler(*rot["euler"])
    sc = node.get("scale", 1)
    sc = [sc] * 3 if isinstance(sc, (int, float)) else sc
    m[:3, :3] = gltf.quat_matrix(rot) @ np.diag(sc)
    m[:3, 3] = node.get("position", [0, 0, 0])
    return m


class Meshes:
    def __init__(self, rep):
        self.rep, self.files = rep, {}

    def get(self, ref):
        file, _, name = ref.partition("#")
        if file not in self.files:
            path = os.path.join(ASSETS, file)
            self.files[file] = gltf.read_gltf(path) if os.path.exists(path) else None
        meshes = self.files[file]
        if meshes is None:
            self.rep.fail(f"mesh file {file} is missing")
            return None
        if name not in meshes:
            self.rep.fail(f"{file} has no mesh '{name}'")
            return None
        return meshes[name]


def check_fields(rep, where, comp, fields):
    t = comp.get("type")
    allowed = fields.get(t)
    if allowed is None:
        if t == "Explosive" and "Thrown" in fields:
            allowed = fields["Thrown"] | EXPLOSIVE_FIELDS
            rep.note("Explosive is not in the game sources yet: checked against Thrown plus its data model")
        else:
            rep.fail(f"{where}: component type {t} is not in the engine or game sources")
            return
    for k in comp:
        if k != "type" and k not in allowed:
            rep.fail(f"{where}: {t} has no field '{k}'")
    if t == "ParticleSystem" and "ParticleBurst" in fields:
        for b in comp.get("bursts", []):
            for k in b:
                rep.check(k in fields["ParticleBurst"], f"{where}: a burst has no field '{k}'")


def check_common(rep, name, tpl, fields, layer):
    root = tpl.get("root") if isinstance(tpl, dict) else None
    if not rep.check(isinstance(root, dict), f"{name}: no root node"):
        return None
    for path, node in walk(root):
        where = f"{name} [{path}]"
        for k in node:
            rep.check(k in NODE_KEYS, f"{where}: unknown node key '{k}'")
        rep.check(node.get("layer") == layer, f"{where}: layer {node.get('layer')}, expected {layer}")
        for comp in node.get("components", []):
            check_fields(rep, where, comp, fields)
            if comp.get("type") == "MeshRenderer":
                mat = comp.get("material", "")
                rep.check(os.path.exists(os.path.join(ASSETS, mat + ".json")), f"{where}: no material {mat}")
    return root


def comps_of(node, t):
    return [c for c in node.get("components", []) if c.get("type") == t]


def check_thrown(rep, w, tier, fields, meshes, heaviness_names):
    name = f"weapons/{w.file}_t{tier}"
    tpl = load_json(rep, os.path.join(ASSETS, "templates", name + ".json"))
    if tpl is None:
        return
    root = check_common(rep, name, tpl, fields, 11)
    if root is None:
        return
    rb = comps_of(root, "RigidBody")
    if rep.check(len(rb) == 1, f"{name}: root needs exactly one RigidBody"):
        rb = rb[0]
        rep.check(rb.get("useGravity") is False, f"{name}: useGravity must be false (it hangs until thrown)")
        rep.check(rb.get("isKinematic") is False, f"{name}: isKinematic must be false")
        rep.check(rb.get("continuous") is True, f"{name}: thrown weapons need continuous collision")
        lo, hi = MASS[w.heaviness]
        mass = rb.get("mass", 0)
        top = hi * (TIER_MASS if tier else 1.0) + 1e-9
        rep.check(lo - 1e-9 <= mass <= top, f"{name}: mass {mass} does not fit {w.heaviness} ({lo}-{hi} kg)")
    cols = [c for c in root.get("components", []) if c.get("type") in COLLIDERS]
    rep.check(len(cols) == 1, f"{name}: root needs exactly one collider, has {len(cols)}")
    mr = comps_of(root, "MeshRenderer")
    mesh = None
    if rep.check(len(mr) == 1, f"{name}: root needs one MeshRenderer"):
        ref = mr[0].get("mesh", "")
        rep.check(ref == f"meshes/weapons/{w.file}.gltf#{w.key}_t{tier}", f"{name}: mesh {ref} is not its tier's mesh")
        mesh = meshes.get(ref)
    if cols and mesh is not None:
        c = cols[0]
        lo, hi = mesh.bounds()
        size, centre = hi - lo, (lo + hi) / 2
        if c["type"] == "BoxCollider":
            rep.check(np.allclose(c.get("size"), size, atol=2e-3) and np.allclose(c.get("center"), centre, atol=2e-3),
                      f"{name}: box collider does not match the mesh bounds")
        elif c["type"] == "SphereCollider":
            r = c.get("radius", 0)
            rep.check(0.35 * size.max() <= r <= 0.6 * size.max(), f"{name}: sphere radius {r} does not fit the mesh")
        elif c["type"] == "MeshCollider":
            rep.check(c.get("convex") is True, f"{name}: a rigid body needs a convex mesh collider")
            pts = np.asarray(c.get("points", []), np.float64).reshape(-1, 3)
            if rep.check(len(pts) >= 4, f"{name}: a convex collider needs its hull points"):
                inside = bool(((pts >= lo - 2e-3) & (pts <= hi + 2e-3)).all())
                cover = (pts.max(axis=0) - pts.min(axis=0)) / np.maximum(size, 1e-9)
                rep.check(inside and bool((cover > 0.85).all()), f"{name}: collider points do not wrap the mesh")
    thrown, explosive = comps_of(root, "Thrown"), comps_of(root, "Explosive")
    if w.key in catalogue.EXPLOSIVES:
        if rep.check(len(explosive) == 1 and not thrown, f"{name}: explosive weapons carry Explosive (not Thrown)"):
            e = explosive[0]
            for k in ("explosionForce", "explosionRadius", "damage", "explosionTimer"):
                rep.check(isinstance(e.get(k), (int, float)) and e[k] > 0, f"{name}: {k} must be positive")
            rep.check(0 <= e.get("percentageAffected", -1) <= 100, f"{name}: percentageAffected must be 0-100")
            rep.check(isinstance(e.get("remainAfterExplosion"), bool), f"{name}: remainAfterExplosion must be set")
            ref = e.get("explosionEffect", {})
            target = find_child(root, ref.get("ref", "")) if isinstance(ref, dict) else None
            if rep.check(target is not None, f"{name}: explosionEffect {ref} names no node"):
                rep.check(len(comps_of(target, "ParticleSystem")) >= 1, f"{name}: the explosion effect has no ParticleSystem")
                systems = sum(len(comps_of(n, "ParticleSystem")) for _, n in walk(target))
                rep.check(systems >= 3, f"{name}: the explosion should have fireball, smoke and sparks")
                for _, n in walk(target):
                    for p in comps_of(n, "ParticleSystem"):
                        rep.check(p.get("playOnAwake") is False, f"{name}: the explosion must not play on spawn")
            heaviness = e.get("throwHeaviness")
        else:
            heaviness = None
    else:
        rep.check(len(thrown) == 1 and not explosive, f"{name}: needs one Thrown component")
        heaviness = thrown[0].get("throwHeaviness") if thrown else None
    if heaviness is not None:
        rep.check(heaviness in heaviness_names, f"{name}: throwHeaviness {heaviness} is not a ThrowHeaviness")
        rep.check(heaviness == w.heaviness, f"{name}: throwHeaviness {heaviness}, catalogue says {w.heaviness}")
    return mesh


def check_shop(rep, w, tier, fields, meshes):
    name = f"weapons/shop/{w.file}_t{tier}"
    tpl = load_json(rep, os.path.join(ASSETS, "templates", name + ".json"))
    if tpl is None:
        return
    root = check_common(rep, name, tpl, fields, 5)
    if root is None:
        return
    parts = []

    def visit(node, parent):
        m = parent @ node_matrix(node)
        for c in node.get("components", []):
            t = c.get("type")
            rep.check(t in ("MeshRenderer",), f"{name}: display models carry only renderers, found {t}")
            if t == "MeshRenderer":
                mesh = meshes.get(c.get("mesh", ""))
                if mesh is not None:
                    parts.append(mesh.transformed(m))
        for ch in node.get("children", []):
            visit(ch, m)

    # the card places the root at its own position with no rotation: only the root's scale counts
    sc = root.get("scale", 1)
    sc = [sc] * 3 if isinstance(sc, (int, float)) else sc
    top = np.diag(list(sc) + [1.0])
    for c in root.get("components", []):
        rep.check(c.get("type") == "MeshRenderer", f"{name}: display models carry only renderers")
    for ch in root.get("children", []):
        visit(ch, top)
    if rep.check(parts, f"{name}: no MeshRenderer"):
        m = gltf.merge(parts)
        lo, hi = m.bounds()
        ext = max(hi[0] - lo[0], hi[1] - lo[1])
        rep.check(0.9 <= ext <= 1.1, f"{name}: display model spans {ext:.2f}, expected to fill a unit square")
        rep.check(np.all(np.abs((lo + hi)[:2] / 2) < 0.05), f"{name}: display model is not centred")


def check_mesh(rep, name, m):
    if m is None:
        return
    rep.check(30 <= m.triangle_count <= 400, f"{name}: {m.triangle_count} triangles (budget 30-400)")
    p = m.positions.astype(np.float64)
    tri = m.indices
    fn = np.cross(p[tri[:, 1]] - p[tri[:, 0]], p[tri[:, 2]] - p[tri[:, 0]])
    ln = np.linalg.norm(fn, axis=1)
    rep.check(bool((ln > 1e-12).all()), f"{name}: degenerate triangles")
    fn = fn / np.maximum(ln, 1e-12)[:, None]
    for k in range(3):
        d = np.einsum("ij,ij->i", fn, m.normals[tri[:, k]].astype(np.float64))
        if not rep.check(bool((d > 0.999).all()), f"{name}: not flat-shaded or wound against its normals"):
            break
    corner_uvs = m.uvs[tri].astype(np.float64)
    rep.check(bool((np.abs(corner_uvs - corner_uvs[:, :1]) < 1e-6).all()),
              f"{name}: a triangle spans several swatches (its colour would smear)")
    uv = m.uvs.astype(np.float64) * pal.GRID
    off = np.abs(uv - np.floor(uv) - 0.5)
    rep.check(bool((off < 0.02).all()), f"{name}: uvs off swatch centres")
    size = m.size
    rep.check(0.05 <= size.max() <= 0.9, f"{name}: largest side {size.max():.2f} m is not hand-held")


# ----------------------------------------------------------------------------------------
# Textures and materials


def check_textures(rep):
    sets = load_json(rep, os.path.join(ASSETS, "data", "texture_sets.json"))
    if sets is None:
        return
    rep.check(isinstance(sets, list) and len(sets) >= 4, "texture_sets.json: at least four texture sets")
    keys = ["ceilingTexture", "wallTexture", "floorTexture", "furniturePalette", "roomPalette"]
    for i, s in enumerate(sets):
        rep.check(sorted(s) == sorted(keys), f"texture set {i}: fields {sorted(s)}")
        for k in keys:
            path = os.path.join(ASSETS, s.get(k, ""))
            if not rep.check(os.path.exists(path), f"texture set {i}: {k} {s.get(k)} is missing"):
                continue
            img = pal.read_png(path).astype(np.float64)
            h, w = img.shape[:2]
            if k.endswith("Palette"):
                rep.check((h, w) == (pal.SIZE, pal.SIZE), f"{s[k]}: palettes are {pal.SIZE} px square")
                continue
            rep.check(h == w and h in (512, 1024), f"{s[k]}: textures are 512 or 1024 px square")

            def seam(a, b, inner):
                # a wrap-around seam no rougher than the roughest step inside the texture
                return np.abs(a - b).mean() <= max(2.0, 1.5 * inner)
            inner_x = np.abs(np.diff(img, axis=1)).mean(axis=(0, 2)).max()
            rep.check(seam(img[:, 0], img[:, -1], inner_x), f"{s[k]}: does not tile sideways")
            if k != "wallTexture":
                inner_y = np.abs(np.diff(img, axis=0)).mean(axis=(1, 2)).max()
                rep.check(seam(img[0], img[-1], inner_y), f"{s[k]}: does not tile top to bottom")


def check_materials(rep):
    for name in MATERIALS:
        m = load_json(rep, os.path.join(ASSETS, "materials", name + ".json"))
        if m is None:
            continue
        rep.check(m.get("shader") in SHADERS, f"materials/{name}: shader {m.get('shader')}")
        for prop, tex in m.get("textures", {}).items():
            rep.check(os.path.exists(os.path.join(ASSETS, tex)), f"materials/{name}: {prop} {tex} is missing")
        for k in m:
            rep.check(k in ("shader", "textures", "colors", "floats", "comment"), f"materials/{name}: unknown key {k}")
    room = load_json(rep, os.path.join(ASSETS, "materials", "roomMaterial.json")) or {}
    rep.check(room.get("shader") == "room" and {"_FrontMap", "_SideMap", "_TopMap"} <= set(room.get("textures", {})),
              "roomMaterial: room shader with _FrontMap, _SideMap and _TopMap")
    ceil = load_json(rep, os.path.join(ASSETS, "materials", "ceilingMaterial.json")) or {}
    rep.check(ceil.get("shader") == "room" and "_TopMap" in ceil.get("textures", {}), "ceilingMaterial: room shader with _TopMap")
    for glow in ("furniture", "texturedObject", "object", "outside"):
        a = load_json(rep, os.path.join(ASSETS, "materials", glow + "Material.json"))
        b = load_json(rep, os.path.join(ASSETS, "materials", glow + "GlowMaterial.json"))
        rep.check(a == b, f"{glow}GlowMaterial should start as a twin of {glow}Material")


# ----------------------------------------------------------------------------------------
# Catalogue


def check_catalogue(rep, fields):
    records = load_json(rep, os.path.join(ASSETS, "data", "weapons.json"))
    if records is None:
        return []
    keys = [r.get("key") for r in records]
    enum = enum_names("WeaponKey")
    if enum is None:
        enum = catalogue.ENUM_ORDER
        rep.note("WeaponKey not found in the sources; checked against the generator's list")
    rep.check(len(records) == len(enum) == 45, f"weapons.json: {len(records)} records, WeaponKey has {len(enum)} values")
    for k in enum:
        rep.check(keys.count(k) == 1, f"weapons.json: {k} appears {keys.count(k)} times")
    for k in keys:
        rep.check(k in enum, f"weapons.json: {k} is not a WeaponKey")
    for i, (group, members) in enumerate(catalogue.GROUPS.items()):
        page = keys[i * 9:(i + 1) * 9]
        rep.check(sorted(page) == sorted(members), f"weapons.json: shop page {i + 1} should be the {group} weapons, is {page}")
    fields_wi = fields.get("WeaponInfo")
    prize = skin = 0
    for i, r in enumerate(records):
        where = f"weapons.json [{r.get('key')}]"
        if fields_wi:
            for k in r:
                rep.check(k in fields_wi, f"{where}: WeaponInfo has no field {k}")
        in_group = i < 27
        pool = r.get("prize") or r.get("skinFillReward")
        prize += bool(r.get("prize"))
        skin += bool(r.get("skinFillReward"))
        if in_group:
            rep.check(not pool, f"{where}: a shop weapon cannot be a prize or skin-fill reward")
            rep.check(len(r.get("prefabsByTier", [])) == 3 and len(r.get("shopPrefabsByTier", [])) == 3,
                      f"{where}: shop weapons need three tiers")
        else:
            rep.check(bool(pool), f"{where}: weapons after the three shop groups are prizes or skin-fill rewards")
            rep.check(len(r.get("prefabsByTier", [])) >= 1, f"{where}: needs at least tier 0")
        rep.check(len(r.get("prefabsByTier", [])) == len(r.get("shopPrefabsByTier", [])),
                  f"{where}: as many shop models as tiers")
        w = catalogue.BY_KEY.get(r.get("key"))
        if w is not None:
            rep.check(r.get("prefabsByTier") == [f"weapons/{w.file}_t{t}" for t in range(w.tiers)], f"{where}: prefab names")
            rep.check(r.get("shopPrefabsByTier") == [f"weapons/shop/{w.file}_t{t}" for t in range(w.tiers)],
                      f"{where}: shop prefab names")
    rep.check(prize >= 3 and skin >= 3, f"weapons.json: {prize} prize and {skin} skin-fill weapons, want several of each")
    return records


def budget(rep):
    total = 0
    for sub in ("meshes/weapons", "templates/weapons"):
        for dirpath, _, files in os.walk(os.path.join(ASSETS, sub)):
            for f in files:
                total += os.path.getsize(os.path.join(dirpath, f))
    rep.check(total < BUDGET, f"weapon meshes and templates take {total} bytes, budget {BUDGET}")
    return total


def regenerate(rep):
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run([sys.executable, os.path.join(HERE, "weapons", "generate.py"), "--out", tmp],
                       check=True, stdout=subprocess.DEVNULL)
        n = 0
        for dirpath, _, files in os.walk(tmp):
            for f in sorted(files):
                new = os.path.join(dirpath, f)
                rel = os.path.relpath(new, tmp)
                old = os.path.join(ASSETS, rel)
                n += 1
                rep.check(os.path.exists(old) and filecmp.cmp(new, old, shallow=False),
                          f"assets/{rel} differs from what the generator writes")
        return n


def main(argv):
    rep = Report()
    fields = reflected_fields()
    if not fields:
        rep.note("no C++ sources found: component fields not checked")
    heaviness = enum_names("ThrowHeaviness") or ["Light", "Medium", "Heavy"]
    records = check_catalogue(rep, fields)
    meshes = Meshes(rep)
    count = 0
    for w in catalogue.WEAPONS:
        for t in range(w.tiers):
            m = check_thrown(rep, w, t, fields, meshes, heaviness)
            check_mesh(rep, f"{w.key}_t{t}", m)
            check_shop(rep, w, t, fields, meshes)
            count += 1
    total = budget(rep)
    check_textures(rep)
    check_materials(rep)
    regenerated = regenerate(rep) if "--regenerate" in argv else None
    for n in sorted(set(rep.notes)):
        print("note:", n)
    for f in rep.faults:
        print("FAULT:", f)
    print(f"{len(records)} catalogue records, {count} weapon tiers, {total} bytes of weapon meshes and templates"
          + (f", {regenerated} files regenerated and compared" if regenerated is not None else ""))
    print("OK" if not rep.faults else f"{len(rep.faults)} faults")
    return 0 if not rep.faults else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
