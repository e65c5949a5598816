#!/usr/bin/python3
"""Offline preview of the house content: a small numpy rasteriser (perspective, z-buffer,
flat shading, palette colours, a directional light with a shadow map).

It reads the committed assets the way the game builds a room -- rooms.json, the shell at
the origin, its outside at (0, -1, 0), a layout under the shell, nested templates and
their glTF meshes -- and draws what is active (hidden shards and cracks are left out).

  preview.py room Bedroom [--shell 0] [--layout 0] [--yaw 0] [--out file.png]
  preview.py tutorial 3 [--out file.png]
  preview.py piece furniture/sofa [--out file.png]      a 3/4 view on a plain floor
  preview.py sheet --out file.png                        every furniture and object piece

Palette colours come from the palette textures under assets/textures when they exist, or
else from lib/palette.py (the same tables the textures are written from).  The room's wall
and floor textures are stood in for by stripes and planks in the room palette colours.
"""

from __future__ import annotations

import argparse
import json
import math
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from lib import gltf, palette  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

W, H = 720, 1280


# ----------------------------------------------------------------------------------------
# Scene assembly


def quat_from(rot):
    if rot is None:
        return np.eye(3)
    if isinstance(rot, dict):
        q = gltf.quat_euler(*rot["euler"])
    else:
        q = rot
    return gltf.quat_matrix(q)


def load_template(name, cache={}):
    if name not in cache:
        with open(os.path.join(ASSETS, "templates", name + ".json")) as f:
            cache[name] = json.load(f)["root"]
    return cache[name]


def resolve_node(n):
    """A node with a nested template expands to that template's root with overrides."""
    if "template" in n:
        base = dict(load_template(n["template"]))
        for k in ("name", "position", "rotation", "scale", "active", "layer"):
            if k in n:
                base[k] = n[k]
        return base
    return n


def walk(n, parent=np.eye(4), active=True, out=None, state="whole", rng=None):
    """(world matrix, mesh, material, drawn, casts shadows) of every renderer under n.
    state "cracked" draws the breakables' shard visuals (turned a few degrees, as the game
    does) instead of their solid look, "shards" their loose shards pushed apart a little."""
    n = resolve_node(n)
    if out is None:
        out = []
    if rng is None:
        rng = np.random.default_rng(1)
    act = active and n.get("active", True)
    names = [c.get("name") for c in n.get("children", [])]
    broken = state != "whole" and "Cracks" in names
    if state == "cracked" and n.get("name", "").startswith("C") and n.get("_crack"):
        act = active
    m = np.eye(4)
    m[:3, :3] = quat_from(n.get("rotation"))
    sc = n.get("scale", 1.0)
    m[:3, :3] = m[:3, :3] @ np.diag(np.broadcast_to(np.asarray(sc, float), (3,)))
    m[:3, 3] = n.get("position", [0, 0, 0])
    world = parent @ m
    for c in n.get("components", []):
        if c["type"] == "MeshRenderer":
            out.append((world, c["mesh"], c["material"], act and not broken, c.get("castShadows", True)))
    for ch in n.get("children", []):
        if broken and ch.get("name") in ("Cracks", "Shards"):
            show = (state == "cracked") == (ch["name"] == "Cracks")
            for piece in ch.get("children", []):
                q = dict(piece)
                q["active"] = show
                if show and state == "cracked":
                    q["rotation"] = {"euler": [float(x) for x in rng.integers(-3, 3, 3)]}
                if show and state == "shards":
                    q["position"] = [float(x) * 1.18 for x in piece["position"]]
                walk(q, world, active and show, out, state, rng)
            continue
        walk(ch, world, act, out, state, rng)
    return out


def load_mesh(ref, cache={}):
    file, name = ref.split("#")
    if file not in cache:
        cache[file] = gltf.read_gltf(os.path.join(ASSETS, file))
    return cache[file][name]


# ----------------------------------------------------------------------------------------
# Colours


def palette_image(kind, variant):
    names = {"furniture": f"palette_furniture_{variant}", "room": f"palette_room_{variant}",
             "object": "palette_objects", "outside": "palette_outside"}
    path = os.path.join(ASSETS, "textures", names[kind] + ".png")
    if os.path.exists(path):
        return palette.read_png(path)[:, :, :3]
    return palette.image(palette.palette(kind, variant))


class Shader:
    def __init__(self, variant=0):
        self.variant = variant
        self.images = {}
        self.room_cols = palette.palette("room", variant)

    def image(self, kind):
        if kind not in self.images:
            self.images[kind] = palette_image(kind, self.variant).astype(np.float32) / 255.0
        return self.images[kind]

    def texture(self, path):
        if path not in self.images:
            self.images[path] = palette.read_png(os.path.join(ASSETS, path))[:, :, :3].astype(np.float32) / 255.0
        return self.images[path]

    def texture_set(self):
        with open(os.path.join(ASSETS, "data", "texture_sets.json")) as f:
            return json.load(f)[self.variant]

    def room_texture(self, p, n, ceiling):
        """The room textures, sampled with the shell's uvs worked out from the position:
        walls u = metres along the wall / 2, v = (3 - y) / 3; floors and ceilings x / 2, z / 2."""
        ts = self.texture_set()
        up = np.abs(n[:, 1]) > 0.7
        side = np.abs(n[:, 0]) > 0.7
        along = np.where(side, p[:, 2], p[:, 0])
        u = np.where(up, p[:, 0] / 2.0, along / 2.0)
        v = np.where(up, p[:, 2] / 2.0, (3.0 - p[:, 1]) / 3.0)
        out = np.empty((len(p), 3), np.float32)
        for mask, tex, clamp_v in ((up & ~ceiling, ts["floorTexture"], False), (up & ceiling, ts["ceilingTexture"], False),
                                   (~up, ts["wallTexture"], True)):
            if not mask.any():
                continue
            img = self.texture(tex)
            h, w = img.shape[:2]
            uu = np.mod(u[mask], 1.0)
            vv = np.clip(v[mask], 0.0, 0.999) if clamp_v else np.mod(v[mask], 1.0)
            out[mask] = img[(vv * h).astype(int), (uu * w).astype(int)]
        return out

    def colours(self, material, mesh):
        """Per-triangle base colour (T, 3)."""
        tri = mesh.indices.astype(np.int64)
        uv = mesh.uvs[tri[:, 0]].astype(np.float64)
        kind = {"furnitureMaterial": "furniture", "objectMaterial": "object", "texturedObjectMaterial": "object",
                "outsideMaterial": "outside", "normalRoomMaterial": "room"}.get(material.split("/")[-1].replace(
                    "Glow", ""))
        if kind:
            img = self.image(kind)
            px = np.clip((uv[:, 0] * img.shape[1]).astype(int), 0, img.shape[1] - 1)
            py = np.clip((uv[:, 1] * img.shape[0]).astype(int), 0, img.shape[0] - 1)
            return img[py, px]
        rc = {k: np.array(v, np.float32) / 255.0 for k, v in self.room_cols.items()}
        n = mesh.normals[tri[:, 0]]
        p = mesh.positions[tri].mean(axis=1)
        if material.endswith("ceilingMaterial"):
            return np.tile(rc["ceiling"], (len(tri), 1))
        # roomMaterial: floors get planks, walls get soft stripes (stand-ins for the textures).
        up = np.abs(n[:, 1]) > 0.7
        u = uv[:, 0]
        v = uv[:, 1]
        plank = ((np.floor(u * 5.0) + np.floor(v * 1.0 + 0.5 * (np.floor(u * 5.0) % 2))) % 2) > 0
        floor = np.where(plank[:, None], rc["floor"], rc["floor_alt"])
        stripe = (np.floor(u * 4.0) % 2) > 0
        wall = np.where(stripe[:, None], rc["wall"], rc["wall_alt"])
        return np.where(up[:, None], floor, wall)


# ----------------------------------------------------------------------------------------
# Rasteriser


def look_matrix(eye, yaw, pitch):
    cy, sy = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    cp, sp = math.cos(math.radians(pitch)), math.sin(math.radians(pitch))
    fwd = np.array([sy * cp, sp, cy * cp])
    # Right-handed, Y up: looking along +Z, world +X is on the left of the screen.
    right = np.cross(fwd, [0, 1, 0])
    right /= np.linalg.norm(right)
    up = np.cross(right, fwd)
    r = np.stack([right, up, fwd])  # rows: camera axes (x right, y up, z forward)
    return r, np.asarray(eye, float)


def clip_near(cam, near):
    """Clips camera-space triangles (T, 3, 3) against z = near; returns triangles and the
    index of their source triangle."""
    z = cam[:, :, 2]
    inside = z >= near
    full = inside.all(axis=1)
    out = [cam[full]]
    src = [np.nonzero(full)[0]]
    part = np.nonzero(inside.any(axis=1) & ~full)[0]
    extra, esrc = [], []
    for t in part:
        poly = []
        for k in range(3):
            a, b = cam[t, k], cam[t, (k + 1) % 3]
            ia, ib = a[2] >= near, b[2] >= near
            if ia:
                poly.append(a)
            if ia != ib:
                s = (near - a[2]) / (b[2] - a[2])
                poly.append(a + (b - a) * s)
        for k in range(1, len(poly) - 1):
            extra.append([poly[0], poly[k], poly[k + 1]])
            esrc.append(t)
    if extra:
        out.append(np.array(extra))
        src.append(np.array(esrc))
    return np.concatenate(out), np.concatenate(src)


def _cover(p, w, h, min_area, eps):
    """Pixels a screen triangle p (3,2) covers: (x0, y0, w0, w1, w2, mask) with barycentric
    weights over its bounding box, or None when it covers nothing."""
    x0 = max(int(math.floor(p[:, 0].min())), 0)
    x1 = min(int(math.ceil(p[:, 0].max())), w - 1)
    y0 = max(int(math.floor(p[:, 1].min())), 0)
    y1 = min(int(math.ceil(p[:, 1].max())), h - 1)
    if x1 < x0 or y1 < y0:
        return None
    (ax, ay), (bx, by), (cx, cy) = p
    area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax)
    if abs(area) < min_area:
        return None
    xs = np.arange(x0, x1 + 1) + 0.5
    ys = np.arange(y0, y1 + 1)[:, None] + 0.5
    w0 = ((bx - xs) * (cy - ys) - (by - ys) * (cx - xs)) / area
    w1 = ((cx - xs) * (ay - ys) - (cy - ys) * (ax - xs)) / area
    w2 = 1.0 - w0 - w1
    m = (w0 >= -eps) & (w1 >= -eps) & (w2 >= -eps)
    if not m.any():
        return None
    return x0, y0, w0, w1, w2, m


def rasterise(tri_screen, depth, w, h, payload, zbuf, ibuf):
    """Writes triangle ids into ibuf where they are nearest.  tri_screen (T,3,2) in pixels,
    depth (T,3) linear depth used for the z test (interpolated in screen space, which is
    fine for the small triangles of low-poly scenes after 1/z interpolation)."""
    inv = 1.0 / depth
    for t in range(len(tri_screen)):
        c = _cover(tri_screen[t], w, h, 1e-9, 1e-6)
        if c is None:
            continue
        x0, y0, w0, w1, w2, m = c
        iz = w0 * inv[t, 0] + w1 * inv[t, 1] + w2 * inv[t, 2]
        z = 1.0 / np.maximum(iz, 1e-9)
        sub = zbuf[y0:y0 + m.shape[0], x0:x0 + m.shape[1]]
        m &= z < sub
        sub[m] = z[m]
        ibuf[y0:y0 + m.shape[0], x0:x0 + m.shape[1]][m] = payload[t]


class Renderer:
    def __init__(self, w=W, h=H, ss=2, fov=60.0, light=(0.35, 0.85, -0.45)):
        self.w, self.h, self.ss = w, h, ss
        self.fov = fov
        self.light = np.asarray(light, float) / np.linalg.norm(light)

    def render(self, items, shader, eye, yaw, pitch, background=None, shadows=True):
        tris, cols, nrms, casts, kinds = [], [], [], [], []
        for world, mref, material, active, cast in items:
            if not active:
                continue
            mesh = load_mesh(mref)
            p = mesh.positions.astype(np.float64) @ world[:3, :3].T + world[:3, 3]
            t = p[mesh.indices.astype(np.int64)]
            n = np.cross(t[:, 1] - t[:, 0], t[:, 2] - t[:, 0])
            ln = np.linalg.norm(n, axis=1, keepdims=True)
            ok = ln[:, 0] > 1e-12
            tris.append(t[ok])
            nrms.append(n[ok] / ln[ok])
            cols.append(shader.colours(material, mesh)[ok])
            casts.append(np.full(int(ok.sum()), bool(cast)))
            kind = 1 if material.endswith("/roomMaterial") else (2 if material.endswith("/ceilingMaterial") else 0)
            kinds.append(np.full(int(ok.sum()), kind))
        casts = np.concatenate(casts)
        kinds = np.concatenate(kinds)
        tris = np.concatenate(tris)
        nrms = np.concatenate(nrms)
        cols = np.concatenate(cols)
        w, h = self.w * self.ss, self.h * self.ss
        rot, pos = look_matrix(eye, yaw, pitch)
        cam = (tris - pos) @ rot.T
        # Back faces away from the camera are skipped (closed meshes).
        centre = tris.mean(axis=1)
        facing = np.einsum("ij,ij->i", nrms, pos - centre) > 0
        cam, cidx = clip_near(cam[facing], 0.05)
        cidx = np.nonzero(facing)[0][cidx]
        f = (h / 2) / math.tan(math.radians(self.fov / 2))
        sx = w / 2 + cam[:, :, 0] / cam[:, :, 2] * f
        sy = h / 2 - cam[:, :, 1] / cam[:, :, 2] * f
        zbuf = np.full((h, w), np.inf)
        ibuf = np.full((h, w), -1, np.int64)
        rasterise(np.stack([sx, sy], axis=2), cam[:, :, 2], w, h, cidx, zbuf, ibuf)
        # Shading.
        hit = ibuf >= 0
        ids = ibuf[hit]
        n = nrms[ids]
        base = cols[ids]
        lam = np.clip(n @ self.light, 0.0, 1.0)
        sky = 0.5 + 0.5 * n[:, 1]
        # Ambient: sky from above, a warm bounce from the floor onto faces looking down.
        shade = 0.6 + 0.1 * sky + 0.22 * np.clip(-n[:, 1], 0, 1)
        lit = np.ones(len(ids))
        if shadows:
            # Reconstruct world positions of the visible pixels and test them against a
            # depth map seen from the light.
            yy, xx = np.nonzero(hit)
            z = zbuf[hit]
            cx = (xx + 0.5 - w / 2) / f * z
            cy = -(yy + 0.5 - h / 2) / f * z
            world = np.stack([cx, cy, z], axis=1) @ rot + pos
            lit = self.shadow(tris[casts], world + n * 0.02)
            # Walls and floors: the room textures (planks, stripes) by world position.
            rk = kinds[ids] >= 1
            if rk.any():
                base = base.copy()
                base[rk] = shader.room_texture(world[rk], n[rk], kinds[ids][rk] == 2)
        light = shade + 0.45 * lam * lit
        img = np.zeros((h, w, 3))
        if background is None:
            top, bottom = np.array([0.62, 0.84, 0.97]), np.array([0.93, 0.97, 1.0])
            g = np.linspace(0, 1, h)[:, None, None]
            img[:] = top * (1 - g) + bottom * g
        else:
            img[:] = background
        img[hit] = np.clip(base * light[:, None], 0, 1)
        # Soft edge darkening where depth jumps (reads like the game's outlines, lightly).
        dz = np.zeros((h, w))
        zl = np.where(np.isfinite(zbuf), zbuf, 1e3)
        dz[1:-1, 1:-1] = np.maximum.reduce([np.abs(zl[1:-1, 1:-1] - zl[:-2, 1:-1]), np.abs(zl[1:-1, 1:-1] - zl[2:, 1:-1]),
                                            np.abs(zl[1:-1, 1:-1] - zl[1:-1, :-2]), np.abs(zl[1:-1, 1:-1] - zl[1:-1, 2:])])
        edge = np.clip(dz / (0.04 * zl) - 0.5, 0, 1) * 0.35
        img *= (1 - edge[:, :, None])
        if self.ss > 1:
            img = img.reshape(self.h, self.ss, self.w, self.ss, 3).mean(axis=(1, 3))
        return (np.clip(img, 0, 1) * 255 + 0.5).astype(np.uint8)

    def shadow(self, tris, points, size=2048):
        L = self.light
        fwd = -L
        right = np.cross([0, 0, 1.0], fwd)
        right /= np.linalg.norm(right)
        up = np.cross(fwd, right)
        rot = np.stack([right, up, fwd])
        lp = points @ rot.T
        lt = tris @ rot.T
        # Fit the map around the visible points (plus a margin for casters).
        lo = lp[:, :2].min(axis=0) - 1.0
        hi = lp[:, :2].max(axis=0) + 1.0
        scale = (size - 1) / np.maximum(hi - lo, 1e-6)
        sxy = (lt[:, :, :2] - lo) * scale
        depth = lt[:, :, 2] - lt[:, :, 2].min() + 1.0
        zbuf = np.full((size, size), np.inf)
        ibuf = np.full((size, size), -1, np.int64)
        keep = ((sxy[:, :, 0].max(axis=1) >= 0) & (sxy[:, :, 0].min(axis=1) < size) &
                (sxy[:, :, 1].max(axis=1) >= 0) & (sxy[:, :, 1].min(axis=1) < size))
        rasterise_depth(sxy[keep], depth[keep], size, zbuf)
        q = (lp[:, :2] - lo) * scale
        qi = np.clip(q.astype(int), 0, size - 1)
        d = lp[:, 2] - lt[:, :, 2].min() + 1.0
        occ = zbuf[qi[:, 1], qi[:, 0]]
        return (d <= occ + 0.03).astype(float)


def rasterise_depth(tri_screen, depth, size, zbuf):
    for t in range(len(tri_screen)):
        c = _cover(tri_screen[t], size, size, 1e-12, 0.01)
        if c is None:
            continue
        x0, y0, w0, w1, w2, m = c
        z = w0 * depth[t, 0] + w1 * depth[t, 1] + w2 * depth[t, 2]
        sub = zbuf[y0:y0 + m.shape[0], x0:x0 + m.shape[1]]
        m &= z < sub
        sub[m] = z[m]


# ----------------------------------------------------------------------------------------
# Scenes


def room_items(kind, shell_index=0, layout_index=0):
    with open(os.path.join(ASSETS, "data", "rooms.json")) as f:
        rooms = json.load(f)["rooms"]
    entry = [r for r in rooms if r["roomType"] == kind][-1]
    shell = entry["combinations"][shell_index]
    layout = entry["combinations"][0]["itemCombinations"][layout_index]
    items = walk({"template": shell["prefab"], "name": "Room"})
    if shell.get("outsidePrefab"):
        items += walk({"template": shell["outsidePrefab"], "name": "Outside", "position": [0, -1, 0]})
    if layout:
        items += walk({"template": layout, "name": "Layout"})
    return items, (shell["prefab"], layout)


def tutorial_items(level_number):
    with open(os.path.join(ASSETS, "data", "tutorial_levels.json")) as f:
        levels = json.load(f)
    t = levels[level_number - 1]
    items = walk({"template": "outside/garden", "name": "Outside", "position": [0, -1, 0]})
    items += walk({"template": t["room"], "name": "Room"})
    items += walk({"template": t["itemCombination"], "name": "Layout"})
    return items, (t["room"], t["itemCombination"])


def piece_items(name, state="whole"):
    return walk({"template": name, "name": "Piece"}, state=state)


def floor_items():
    return []


CAMERA = dict(eye=(0.0, 1.6, -4.5), pitch=-9.0)


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("mode", choices=["room", "tutorial", "piece"])
    ap.add_argument("what")
    ap.add_argument("--shell", type=int, default=0)
    ap.add_argument("--layout", type=int, default=0)
    ap.add_argument("--yaw", type=float, default=0.0)
    ap.add_argument("--pitch", type=float, default=CAMERA["pitch"])
    ap.add_argument("--variant", type=int, default=0, help="texture set (palette variant)")
    ap.add_argument("--ss", type=int, default=2, help="supersampling factor")
    ap.add_argument("--size", default=f"{W}x{H}")
    ap.add_argument("--no-shadows", action="store_true")
    ap.add_argument("--state", choices=["whole", "cracked", "shards"], default="whole",
                    help="piece mode: the solid look, the cracked look, or the loose shards pushed apart")
    ap.add_argument("--out", default=None)
    a = ap.parse_args(argv)
    w, h = (int(x) for x in a.size.split("x"))
    r = Renderer(w, h, a.ss)
    shader = Shader(a.variant)
    if a.mode == "room":
        items, _ = room_items(a.what, a.shell, a.layout)
        img = r.render(items, shader, CAMERA["eye"], a.yaw, a.pitch, shadows=not a.no_shadows)
    elif a.mode == "tutorial":
        items, _ = tutorial_items(int(a.what))
        img = r.render(items, shader, CAMERA["eye"], a.yaw, a.pitch, shadows=not a.no_shadows)
    else:
        items = piece_items(a.what, a.state)
        lo = np.full(3, np.inf)
        hi = np.full(3, -np.inf)
        for world, mref, mat, act, _ in items:
            if act:
                m = load_mesh(mref)
                p = m.positions.astype(float) @ world[:3, :3].T + world[:3, 3]
                lo, hi = np.minimum(lo, p.min(axis=0)), np.maximum(hi, p.max(axis=0))
        size = float(np.linalg.norm(hi - lo))
        c = (lo + hi) / 2
        yaw = 180 + 35 + a.yaw
        dist = size * 1.25 + 0.3
        pitch = -25.0
        d = np.array([math.sin(math.radians(yaw)) * math.cos(math.radians(pitch)), math.sin(math.radians(pitch)),
                      math.cos(math.radians(yaw)) * math.cos(math.radians(pitch))])
        eye = c - d * dist
        img = r.render(items, shader, eye, yaw, pitch, background=np.array([0.93, 0.95, 0.97]),
                       shadows=not a.no_shadows)
    out = a.out or f"/tmp/preview_{a.mode}_{a.what.replace('/', '_')}.png"
    palette.write_png(out, img)
    print(out)


if __name__ == "__main__":
    main()
