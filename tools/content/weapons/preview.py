"""Offline preview of generated content: a small numpy z-buffer rasteriser.

Flat shading with the palette colours (one key light, a sky fill, ambient), orthographic
3/4 views, 2x supersampling.  Used to look at the weapons and texture sets without the
engine:

    /usr/bin/python3 tools/content/weapons/preview.py        # writes docs/screenshots/content-*.png

Writes docs/screenshots/content-weapons.png (every weapon, tier 0), content-tiers.png
(tiers 0/1/2 of some weapons), content-shop.png (every shop display model as a card sees
it), content-ready.png (each ready weapon in its hang pose, seen by the thrower) and
content-texture-sets.png (the four texture sets and their palettes).
"""

from __future__ import annotations

import json
import math
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))

from lib import gltf, palette as pal  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# --------------------------------------------------------------------------------------
# Tiny bitmap font (5x7) for labels


_FONT = {
    "A": "01110100011000111111100011000110001", "B": "11110100011000111110100011000111110",
    "C": "01110100011000010000100001000101110", "D": "11110100011000110001100011000111110",
    "E": "11111100001000011110100001000011111", "F": "11111100001000011110100001000010000",
    "G": "01110100011000010111100011000101111", "H": "10001100011000111111100011000110001",
    "I": "01110001000010000100001000010001110", "J": "00111000100001000010000101001001100",
    "K": "10001100101010011000101001001010001", "L": "10000100001000010000100001000011111",
    "M": "10001110111010110101100011000110001", "N": "10001100011100110101100111000110001",
    "O": "01110100011000110001100011000101110", "P": "11110100011000111110100001000010000",
    "Q": "01110100011000110001101011001001101", "R": "11110100011000111110101001001010001",
    "S": "01111100001000001110000010000111110", "T": "11111001000010000100001000010000100",
    "U": "10001100011000110001100011000101110", "V": "10001100011000110001100010101000100",
    "W": "10001100011000110101101011010101010", "X": "10001100010101000100010101000110001",
    "Y": "10001100010101000100001000010000100", "Z": "11111000010001000100010001000011111",
    "0": "01110100011001110101110011000101110", "1": "00100011000010000100001000010001110",
    "2": "01110100010000100010001000100011111", "3": "11111000100010000010000011000101110",
    "4": "00010001100101010010111110001000010", "5": "11111100001111000001000011000101110",
    "6": "00110010001000011110100011000101110", "7": "11111000010001000100010000100001000",
    "8": "01110100011000101110100011000101110", "9": "01110100011000101111000010001001100",
    " ": "00000000000000000000000000000000000", "-": "00000000000000011111000000000000000",
    "_": "00000000000000000000000000000011111", "/": "00001000010001000100010001000010000",
    ".": "00000000000000000000000000110001100", ":": "00000011000110000000011000110000000",
}


def draw_text(img, x, y, text, color=(60, 60, 70), scale=2):
    for ch in text.upper():
        bits = _FONT.get(ch, _FONT[" "])
        for r in range(7):
            for c in range(5):
                if bits[r * 5 + c] == "1":
                    img[y + r * scale:y + (r + 1) * scale, x + c * scale:x + (c + 1) * scale] = color
        x += 6 * scale


def text_width(text, scale=2):
    return len(text) * 6 * scale


# --------------------------------------------------------------------------------------
# Rasteriser


def look_basis(view_dir):
    """Camera axes (right, up, forward) for an orthographic camera looking along -view_dir,
    i.e. view_dir points from the object towards the camera."""
    f = -np.asarray(view_dir, np.float64)
    f /= np.linalg.norm(f)
    r = np.cross(f, [0.0, 1.0, 0.0])
    r /= np.linalg.norm(r)
    u = np.cross(r, f)
    return r, u, f


def shade_colors(mesh, palette_img, light):
    """Flat colour per triangle: palette colour x lighting."""
    uv = mesh.uvs[mesh.indices[:, 0]]
    h, w = palette_img.shape[:2]
    px = np.clip((uv[:, 0] * w).astype(int), 0, w - 1)
    py = np.clip((uv[:, 1] * h).astype(int), 0, h - 1)
    base = palette_img[py, px, :3].astype(np.float64) / 255.0
    n = mesh.normals[mesh.indices[:, 0]].astype(np.float64)
    lam = np.clip(n @ light, 0.0, 1.0)
    sky = 0.5 + 0.5 * n[:, 1]
    k = 0.42 + 0.50 * lam + 0.16 * sky
    c = base * k[:, None]
    return np.clip(c, 0, 1)


def render(mesh, palette_img, size=(256, 256), view=(0.55, 0.5, 0.75), fit=None, bg=None,
           light=(-0.45, 0.8, 0.55), ssaa=2, margin=0.1):
    """Renders a mesh (already placed) into an RGB float image.  fit: (center, radius) of the
    region to frame; default the mesh's bounding sphere."""
    W, H = size[0] * ssaa, size[1] * ssaa
    light = np.asarray(light, np.float64)
    light /= np.linalg.norm(light)
    r, u, f = look_basis(view)
    p = mesh.positions.astype(np.float64)
    if fit is None:
        lo, hi = mesh.bounds()
        c = (lo + hi) / 2
        # frame the projected extent
        q = p - c
        ex = max(np.abs(q @ r).max(), np.abs(q @ u).max() * W / H, 1e-6)
        rad = ex
    else:
        c, rad = fit
    scale = min(W, H) * (0.5 - margin) / rad
    q = p - c
    sx = W / 2 + (q @ r) * scale
    sy = H / 2 - (q @ u) * scale
    sz = q @ f  # larger = farther
    img = np.zeros((H, W, 3)) if bg is None else np.broadcast_to(np.asarray(bg, np.float64), (H, W, 3)).copy()
    zbuf = np.full((H, W), np.inf)
    cols = shade_colors(mesh, palette_img, light)
    tri = mesh.indices
    X, Y, Z = sx[tri], sy[tri], sz[tri]
    # back-face culling in screen space (y down: CCW front faces have negative area)
    area = (X[:, 1] - X[:, 0]) * (Y[:, 2] - Y[:, 0]) - (X[:, 2] - X[:, 0]) * (Y[:, 1] - Y[:, 0])
    for t in np.nonzero(area < -1e-9)[0]:
        x0, x1 = int(max(0, math.floor(X[t].min()))), int(min(W - 1, math.ceil(X[t].max())))
        y0, y1 = int(max(0, math.floor(Y[t].min()))), int(min(H - 1, math.ceil(Y[t].max())))
        if x1 < x0 or y1 < y0:
            continue
        gx, gy = np.meshgrid(np.arange(x0, x1 + 1) + 0.5, np.arange(y0, y1 + 1) + 0.5)
        xa, xb, xc = X[t]
        ya, yb, yc = Y[t]
        a = area[t]
        w0 = ((xb - gx) * (yc - gy) - (xc - gx) * (yb - gy)) / a
        w1 = ((xc - gx) * (ya - gy) - (xa - gx) * (yc - gy)) / a
        w2 = 1 - w0 - w1
        inside = (w0 >= -1e-7) & (w1 >= -1e-7) & (w2 >= -1e-7)
        if not inside.any():
            continue
        z = w0 * Z[t, 0] + w1 * Z[t, 1] + w2 * Z[t, 2]
        sub = zbuf[y0:y1 + 1, x0:x1 + 1]
        m = inside & (z < sub)
        sub[m] = z[m]
        img[y0:y1 + 1, x0:x1 + 1][m] = cols[t]
    # soft dark rim where depth jumps: helps read the silhouette like the game's outline
    edge = np.zeros((H, W), bool)
    fin = np.isfinite(zbuf)
    zf = np.where(fin, zbuf, 1e9)
    thr = rad * 0.08
    for dy, dx in ((0, 1), (1, 0)):
        d = np.abs(zf - np.roll(np.roll(zf, dy, 0), dx, 1)) > thr
        edge |= d & (fin | np.roll(np.roll(fin, dy, 0), dx, 1))
    img[edge] = img[edge] * 0.55
    if ssaa > 1:
        img = img.reshape(size[1], ssaa, size[0], ssaa, 3).mean(axis=(1, 3))
    return img


def to_u8(img):
    return (np.clip(img, 0, 1) * 255 + 0.5).astype(np.uint8)


# --------------------------------------------------------------------------------------
# Loading generated content


def load_template(name):
    with open(os.path.join(ASSETS, "templates", name + ".json")) as fh:
        return json.load(fh)


def _node_matrix(node):
    m = np.eye(4)
    pos = node.get("position", [0, 0, 0])
    rot = node.get("rotation", [0, 0, 0, 1])
    if isinstance(rot, dict):
        rot = gltf.quat_euler(*rot["euler"])
    sc = node.get("scale", 1)
    sc = [sc] * 3 if isinstance(sc, (int, float)) else sc
    m[:3, :3] = gltf.quat_matrix(rot) @ np.diag(sc)
    m[:3, 3] = pos
    return m


_MESH_CACHE = {}


def template_mesh(name, with_root_pose=True):
    """Every MeshRenderer of a template merged into one mesh, in the template's space."""
    tpl = load_template(name)
    parts = []

    def walk(node, parent):
        m = parent @ _node_matrix(node)
        if node.get("active", True):
            for comp in node.get("components", []):
                if comp["type"] == "MeshRenderer":
                    file, mesh_name = comp["mesh"].split("#")
                    if file not in _MESH_CACHE:
                        _MESH_CACHE[file] = gltf.read_gltf(os.path.join(ASSETS, file))
                    parts.append(_MESH_CACHE[file][mesh_name].transformed(m))
            for ch in node.get("children", []):
                walk(ch, m)

    root = tpl["root"]
    walk(root, np.eye(4) if with_root_pose else np.linalg.inv(_node_matrix(root)))
    return gltf.merge(parts)


def weapon_palette():
    return pal.read_png(os.path.join(ASSETS, "textures", "palette_weapons.png"))


def grid_sheet(cells, cols, cell=(200, 200), label_h=26, title=None, bg=(0.93, 0.95, 0.97)):
    """cells: list of (label, rgb float image of size cell)."""
    rows = (len(cells) + cols - 1) // cols
    top = 40 if title else 0
    W, H = cols * cell[0], top + rows * (cell[1] + label_h)
    sheet = np.zeros((H, W, 3), np.uint8)
    sheet[:] = to_u8(np.asarray(bg))
    if title:
        draw_text(sheet, 12, 12, title, scale=3)
    for i, (label, img) in enumerate(cells):
        r, c = divmod(i, cols)
        x, y = c * cell[0], top + r * (cell[1] + label_h)
        sheet[y:y + cell[1], x:x + cell[0]] = to_u8(img)
        s = 2 if text_width(label, 2) < cell[0] - 4 else 1
        draw_text(sheet, x + (cell[0] - text_width(label, s)) // 2, y + cell[1] + 5, label, scale=s)
    return sheet


def cell_bg(cell):
    h = cell[1]
    t = np.linspace(0, 1, h)[:, None, None]
    top, bot = np.array([0.99, 0.97, 0.90]), np.array([0.86, 0.91, 0.96])
    return np.broadcast_to(top * (1 - t) + bot * t, (h, cell[0], 3)).copy()


def render_cell(mesh, palimg, cell=(200, 200), view=(0.55, 0.5, 0.75)):
    bg = cell_bg(cell)
    bg2 = np.repeat(np.repeat(bg, 2, 0), 2, 1)
    return render(mesh, palimg, cell, view, bg=bg2)


def main():
    sys.path.insert(0, HERE)
    import catalogue  # noqa: E402
    palimg = weapon_palette()
    out_dir = os.path.join(ROOT, "docs", "screenshots")
    os.makedirs(out_dir, exist_ok=True)

    # The weapons as thrown (tier 0), seen as a 3/4 view from the front (their +Z side).
    cells = []
    for w in catalogue.WEAPONS:
        m = template_mesh(f"weapons/{w.file}_t0", with_root_pose=False)
        cells.append((f"{w.key} {m.triangle_count}", render_cell(m, palimg)))
    pal.write_png(os.path.join(out_dir, "content-weapons.png"),
                  grid_sheet(cells, 9, title="WEAPONS TIER 0 - TRIANGLES"))

    tiers = []
    for key in catalogue.TIER_PREVIEW:
        w = catalogue.BY_KEY[key]
        for t in range(3):
            m = template_mesh(f"weapons/{w.file}_t{t}", with_root_pose=False)
            tiers.append((f"{key} T{t}", render_cell(m, palimg)))
    pal.write_png(os.path.join(out_dir, "content-tiers.png"),
                  grid_sheet(tiers, 9, title="UPGRADE TIERS 0 1 2"))

    # Shop cards: the display model as instantiated (its own pose), seen from the card camera (-Z).
    shop = []
    for w in catalogue.WEAPONS:
        for t in range(w.tiers):
            m = template_mesh(f"weapons/shop/{w.file}_t{t}")
            shop.append((f"{w.key} {t}", render(m, palimg, (120, 120), view=(0, 0, -1),
                                                 fit=(np.zeros(3), 0.62), bg=np.repeat(np.repeat(cell_bg((120, 120)), 2, 0), 2, 1), margin=0.0)))
    pal.write_png(os.path.join(out_dir, "content-shop.png"),
                  grid_sheet(shop, 12, cell=(120, 120), label_h=22, title="SHOP DISPLAY MODELS"))

    # The ready weapon as the thrower sees it: the template's own hang pose under the player,
    # whose camera sits on the player's +Z side, 13 degrees above, looking along -Z.
    ready = []
    for w in catalogue.WEAPONS:
        m = template_mesh(f"weapons/{w.file}_t0")
        ready.append((w.key, render(m, palimg, (120, 120), view=(0, 0.23, 1),
                                    bg=np.repeat(np.repeat(cell_bg((120, 120)), 2, 0), 2, 1))))
    pal.write_png(os.path.join(out_dir, "content-ready.png"),
                  grid_sheet(ready, 12, cell=(120, 120), label_h=22, title="READY WEAPONS AS THE THROWER SEES THEM"))

    import textures  # noqa: E402
    pal.write_png(os.path.join(out_dir, "content-texture-sets.png"), textures.swatch_sheet())
    print("previews written to", out_dir)


if __name__ == "__main__":
    main()
