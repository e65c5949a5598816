"""Room textures, palettes, texture sets and the shared materials.

Texture sets (assets/data/texture_sets.json, one chosen per level) pair a wall, a floor and
a ceiling texture with the furniture and room palettes of the same variant, so a level's
colours always agree:

  0 mint      striped mint wallpaper, honey wood planks, white panelled ceiling
  1 peach     peach plaster over a coral wainscot, terracotta and cream tiles, cream plaster
  2 lavender  lavender wallpaper with little diamonds, soft blue-grey carpet, white grid ceiling
  3 sunny     butter-yellow wall over white board panelling, grey-blue planks, white boards

Wall and floor textures (1024x1024: sharp on a 1080x2340 phone screen, where the nearest
floor shows about 700 px a metre) and ceilings (512x512) are drawn on a 512 px design grid
scaled by K, so every line keeps its place at any size.  Walls repeat sideways and span one
wall from the ceiling line (top row) to the floor (bottom row, the skirting board); floors
and ceilings tile both ways.  They are written with PNG row filters, which keep the larger
pictures small.  The room shell's uvs decide the scale (roomMaterial reads the mesh uvs):
  walls    u = metres along the wall / 2, v = 0 at the ceiling .. 1 at the floor
  floor    u, v = x / 2, z / 2 (metres): one floor texture per 2 x 2 m
  ceiling  u, v = x / 2, z / 2
All noise comes from fixed seeds, so the PNGs are the same on every run.
"""

from __future__ import annotations

import json
import os

import numpy as np

from lib import palette as pal

SETS = ["mint", "peach", "lavender", "sunny"]

# Room texture size over the 512 px design grid of the drawings below (ceilings are half as wide).
K = 2
SIZE = 512 * K


def _rgb(h):
    h = h.lstrip("#")
    return np.array([int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)], np.float64)


def _fill(h, w, colour):
    return np.broadcast_to(_rgb(colour), (h, w, 3)).copy()


def _noise(h, w, seed, scale=1.0, cells=16):
    """Smooth tileable value noise in [-1, 1]."""
    rng = np.random.default_rng(seed)
    g = rng.uniform(-1, 1, (cells, cells))
    y = np.arange(h)[:, None] * cells / h
    x = np.arange(w)[None, :] * cells / w
    x0, y0 = np.floor(x).astype(int), np.floor(y).astype(int)
    fx, fy = x - x0, y - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
    x0, y0 = x0 % cells, y0 % cells
    a = g[y0, x0] * (1 - fx) + g[y0, x1] * fx
    b = g[y1, x0] * (1 - fx) + g[y1, x1] * fx
    return (a * (1 - fy) + b * fy) * scale


def _shade(img, amount):
    return img * (1.0 + amount[..., None])


def _quantise(img, step=3):
    # a few grey levels of noise keep the PNGs small without visible banding
    return (np.round(np.clip(img, 0, 255) / step) * step).clip(0, 255).astype(np.uint8)


def _skirting(img, colour, height=34, shadow="#00000018"):
    h = img.shape[0]
    height *= K
    img[h - height:] = _rgb(colour)
    img[h - height:h - height + 4 * K] = _rgb(colour) * 1.04
    img[h - height - 3 * K:h - height] *= 0.86  # soft shadow line above the board
    img[h - 6 * K:] *= 0.93
    return img


# ----------------------------------------------------------------------------------------
# walls


def wall_stripes_mint():
    h = w = SIZE
    img = _fill(h, w, "#cdeedd")
    x = np.arange(w) // K  # the design grid
    band = (x % 64) < 32
    img[:, band] = _rgb("#b5e3cc")
    pin = (x % 64 == 31) | (x % 64 == 32) | (x % 64 == 63) | (x % 64 == 0)
    img[:, pin] = _rgb("#f4fbf6")
    img = _shade(img, _noise(h, w, 11, 0.015))
    img[0:10 * K] = _rgb("#ffffff")  # cornice
    img[10 * K:12 * K] *= 0.9
    return _skirting(img, "#fbf8f2")


def wall_plaster_peach():
    h = w = SIZE
    img = _fill(h, w, "#fbdcc6")
    img = _shade(img, _noise(h, w, 21, 0.025, 32) + _noise(h, w, 22, 0.012, 8))
    low = h * 2 // 3
    img[low:] = _rgb("#f3a88f")
    img[low:] = _shade(img[low:], _noise(h - low, w, 23, 0.015, 16))
    img[low - 10 * K:low + 4 * K] = _rgb("#fff8f0")  # dado rail
    img[low + 4 * K:low + 7 * K] *= 0.88
    img[0:8 * K] = _rgb("#fff8f0")
    return _skirting(img, "#fff8f0")


def wall_diamonds_lavender():
    h = w = SIZE
    img = _fill(h, w, "#e3d8f4")
    y, x = np.mgrid[0:h, 0:w]
    # diamonds on a 64 px lattice of the design grid, offset every other row
    cx = (x % (64 * K)) - 32 * K
    cy = (y % (64 * K)) - 32 * K
    d = np.abs(cx) + np.abs(cy)
    img[d < 7 * K] = _rgb("#c6b4ea")
    cx2 = ((x + 32 * K) % (64 * K)) - 32 * K
    cy2 = ((y + 32 * K) % (64 * K)) - 32 * K
    dot = cx2 * cx2 + cy2 * cy2 < 10 * K * K
    img[dot] = _rgb("#f8f0ff")
    img = _shade(img, _noise(h, w, 31, 0.012))
    img[0:10 * K] = _rgb("#ffffff")
    return _skirting(img, "#ffffff")


def wall_panels_sunny():
    h = w = SIZE
    img = _fill(h, w, "#fcefb8")
    img = _shade(img, _noise(h, w, 41, 0.018, 16))
    low = int(h * 0.58)
    x = np.arange(w)
    img[low:] = _rgb("#fbfaf4")
    seams = (x % (64 * K)) < 3 * K
    img[low:, seams] *= 0.9
    img[low:, (x % (64 * K)) == 3 * K] *= 1.02
    img[low - 12 * K:low] = _rgb("#ffffff")
    img[low:low + 3 * K] *= 0.85
    img[0:8 * K] = _rgb("#ffffff")
    return _skirting(img, "#f4efe2")


# ----------------------------------------------------------------------------------------
# floors


def floor_planks(base, alt, dark, seed, plank_w=64, lengths=(256, 192, 320)):
    """Planks `plank_w` design px wide in runs of `lengths`; grain along each plank, a dark
    joint at its side and at its ends."""
    h = w = SIZE
    plank_w *= K
    rng = np.random.default_rng(seed)
    img = np.zeros((h, w, 3))
    y, x = np.mgrid[0:h, 0:w]
    cols = [_rgb(base), _rgb(alt), _rgb(base) * 0.96 + _rgb(alt) * 0.04]
    n_cols = w // plank_w
    for c in range(n_cols):
        x0 = c * plank_w
        offset = int(rng.integers(0, 512)) * K
        length = int(lengths[c % len(lengths)]) * K
        yy = (y[:, x0:x0 + plank_w] + offset) % h
        idx = (yy // length) % 3
        seg = np.zeros((h, plank_w, 3))
        for k in range(3):
            seg[idx == k] = cols[(k + c) % 3]
        # grain along the plank (vertical in the texture): slow waves, and fine streaks that
        # only a sharp texture can show
        u = np.arange(plank_w)[None, :] / K
        grain = _noise(h, plank_w, seed * 100 + c, 0.05, 32) + 0.03 * np.sin((u + c * 13) * 0.9) + \
            0.018 * np.sin((u * 2.3 + c * 7) * 1.7 + _noise(h, plank_w, seed * 100 + 50 + c, 2.0, 24))
        seg = _shade(seg, grain)
        # plank ends: a dark joint with a lighter bevel after it
        cut = yy % length
        seg[(cut >= 2 * K) & (cut < 3 * K)] *= 1.06
        seg[cut < 2 * K] = _rgb(dark)
        img[:, x0:x0 + plank_w] = seg
        img[:, x0:x0 + 2 * K] = _rgb(dark)
        img[:, x0 + 2 * K:x0 + 3 * K] *= 1.05
    return _quantise(img)


def floor_tiles_peach():
    h = w = SIZE
    y, x = np.mgrid[0:h, 0:w]
    tile = 64 * K
    checker = ((x // tile) + (y // tile)) % 2 == 0
    img = np.where(checker[..., None], _rgb("#e48a62"), _rgb("#f6e8d2"))
    img = _shade(img, _noise(h, w, 51, 0.02, 32))
    grout = ((x % tile) < 3 * K) | ((y % tile) < 3 * K)
    img[grout] = _rgb("#d8c8b4")
    # a faint bevel along each tile's edge
    edge = (((x % tile) >= 3 * K) & ((x % tile) < 4 * K)) | (((y % tile) >= 3 * K) & ((y % tile) < 4 * K))
    img[edge & ~grout] *= 1.04
    return _quantise(img)


def floor_carpet_lavender():
    h = w = SIZE
    img = _fill(h, w, "#a9b3cc")
    rng = np.random.default_rng(61)
    img = _shade(img, _noise(h, w, 62, 0.04, 64) + _noise(h, w, 63, 0.02, 16))
    fleck = rng.random((h, w)) < 0.03
    img[fleck] = img[fleck] * 1.08
    fleck2 = rng.random((h, w)) < 0.02
    img[fleck2] = img[fleck2] * 0.92
    return _quantise(img, 4)


# ----------------------------------------------------------------------------------------
# ceilings


def ceiling_panels():
    h = w = 256 * K
    img = _fill(h, w, "#fbfaf6")
    img = _shade(img, _noise(h, w, 71, 0.01, 8))
    y, x = np.mgrid[0:h, 0:w] // K
    img[(x % 128 < 2) | (y % 128 < 2)] *= 0.93
    return _quantise(img, 2)


def ceiling_plaster_cream():
    h = w = 256 * K
    img = _fill(h, w, "#fcf4e6")
    img = _shade(img, _noise(h, w, 81, 0.02, 16) + _noise(h, w, 82, 0.01, 64))
    return _quantise(img, 2)


def ceiling_grid():
    h = w = 256 * K
    img = _fill(h, w, "#ffffff")
    y, x = np.mgrid[0:h, 0:w] // K
    img[(x % 64 < 2) | (y % 64 < 2)] = _rgb("#ece8f4")
    return _quantise(img, 2)


def ceiling_boards():
    h = w = 256 * K
    img = _fill(h, w, "#fbfaf4")
    x = np.arange(w) // K
    img = _shade(img, _noise(h, w, 91, 0.012, 8))
    img[:, (x % 32) < 2] *= 0.92
    return _quantise(img, 2)


# ----------------------------------------------------------------------------------------
# writing


def _u8(img):
    return img if img.dtype == np.uint8 else _quantise(img, 2)


def texture_table():
    """name -> HxWx3 uint8 image of every room texture."""
    return {
        "wall_stripes_mint": _u8(wall_stripes_mint()),
        "wall_plaster_peach": _u8(wall_plaster_peach()),
        "wall_diamonds_lavender": _u8(wall_diamonds_lavender()),
        "wall_panels_sunny": _u8(wall_panels_sunny()),
        "floor_planks_honey": floor_planks("#d9a25e", "#c98f4f", "#8e5c34", 5),
        "floor_tiles_peach": floor_tiles_peach(),
        "floor_carpet_lavender": floor_carpet_lavender(),
        "floor_planks_greyblue": floor_planks("#a6b2ba", "#97a4ad", "#6c7a84", 6, 64, (384, 256, 448)),
        "ceiling_panels_white": ceiling_panels(),
        "ceiling_plaster_cream": ceiling_plaster_cream(),
        "ceiling_grid_white": ceiling_grid(),
        "ceiling_boards_white": ceiling_boards(),
    }


TEXTURE_SETS = [
    ("ceiling_panels_white", "wall_stripes_mint", "floor_planks_honey"),
    ("ceiling_plaster_cream", "wall_plaster_peach", "floor_tiles_peach"),
    ("ceiling_grid_white", "wall_diamonds_lavender", "floor_carpet_lavender"),
    ("ceiling_boards_white", "wall_panels_sunny", "floor_planks_greyblue"),
]


def particle_sprite():
    """A soft round white sprite (RGBA) for the particle material."""
    n = 64
    y, x = np.mgrid[0:n, 0:n]
    d = np.sqrt((x - n / 2 + 0.5) ** 2 + (y - n / 2 + 0.5) ** 2) / (n / 2)
    a = np.clip(1.0 - d, 0, 1) ** 1.5
    img = np.zeros((n, n, 4), np.uint8)
    img[..., :3] = 255
    img[..., 3] = np.round(a * 255).astype(np.uint8)
    return img


def write_textures(assets):
    tex = os.path.join(assets, "textures")
    written = []
    for name, img in texture_table().items():
        pal.write_png(os.path.join(tex, name + ".png"), img, row_filters=True)
        written.append(name)
    for v in range(pal.VARIANTS["furniture"]):
        pal.write_png(os.path.join(tex, f"palette_furniture_{v}.png"), pal.image(pal.palette("furniture", v)))
    for v in range(pal.VARIANTS["room"]):
        pal.write_png(os.path.join(tex, f"palette_room_{v}.png"), pal.image(pal.palette("room", v)))
    pal.write_png(os.path.join(tex, "palette_objects.png"), pal.image(pal.palette("object")))
    pal.write_png(os.path.join(tex, "palette_outside.png"), pal.image(pal.palette("outside")))
    pal.write_png(os.path.join(tex, "palette_weapons.png"), pal.image(pal.palette("weapon")))
    pal.write_png(os.path.join(tex, "particle_soft.png"), particle_sprite())

    sets = []
    for v, (ceiling, wall, floor) in enumerate(TEXTURE_SETS):
        sets.append({
            "ceilingTexture": f"textures/{ceiling}.png",
            "wallTexture": f"textures/{wall}.png",
            "floorTexture": f"textures/{floor}.png",
            "furniturePalette": f"textures/palette_furniture_{v}.png",
            "roomPalette": f"textures/palette_room_{v}.png",
        })
    _write_json(os.path.join(assets, "data", "texture_sets.json"), sets)
    return written


# ----------------------------------------------------------------------------------------
# materials


def _material(shader, textures, floats=None):
    f = {"_Alpha": 1, "_Grayscale": 0}
    if floats:
        f.update(floats)
    return {"shader": shader, "textures": textures,
            "colors": {"_Color": [1, 1, 1, 1], "_EmissionColor": [0, 0, 0, 1]}, "floats": f}


def materials():
    set0 = TEXTURE_SETS[0]
    furniture = {"_BaseMap": "textures/palette_furniture_0.png"}
    objects = {"_BaseMap": "textures/palette_objects.png"}
    outside = {"_BaseMap": "textures/palette_outside.png"}
    return {
        # furniture: recoloured per level through the texture set's furniture palette
        "furnitureMaterial": _material("lit", furniture),
        "furnitureGlowMaterial": _material("lit", furniture),
        # small objects that keep their colours from level to level
        "texturedObjectMaterial": _material("lit", objects),
        "texturedObjectGlowMaterial": _material("lit", objects),
        "objectMaterial": _material("lit", objects),
        "objectGlowMaterial": _material("lit", objects),
        "outsideMaterial": _material("lit", outside),
        "outsideGlowMaterial": _material("lit", outside),
        # the room shell: walls from _FrontMap/_SideMap, floor from _TopMap, by face direction; mesh uvs
        "roomMaterial": _material("room", {"_FrontMap": f"textures/{set0[1]}.png", "_SideMap": f"textures/{set0[1]}.png",
                                           "_TopMap": f"textures/{set0[2]}.png"}, {"_Tiling": 0}),
        "ceilingMaterial": _material("room", {"_TopMap": f"textures/{set0[0]}.png"}, {"_Tiling": 0}),
        # room parts drawn from the room palette (doors, window frames, skirting blocks)
        "normalRoomMaterial": _material("lit", {"_BaseMap": "textures/palette_room_0.png"}),
        "particle": {"shader": "particle", "textures": {"_BaseMap": "textures/particle_soft.png"},
                     "colors": {"_Color": [1, 1, 1, 1]}, "floats": {"_Alpha": 1}},
        "weaponMaterial": _material("lit", {"_BaseMap": "textures/palette_weapons.png"}),
    }


def write_materials(assets):
    for name, m in materials().items():
        _write_json(os.path.join(assets, "materials", name + ".json"), m)


def _write_json(path, obj):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        json.dump(obj, f, indent=2, sort_keys=True)
        f.write("\n")


# ----------------------------------------------------------------------------------------
# preview


def swatch_sheet():
    """One row per texture set: a room corner mock-up (ceiling, wall, floor), the three
    textures, and the furniture and room palettes."""
    import preview
    # drawn on the design grid: every K-th pixel of the textures
    table = {name: img[::K, ::K] for name, img in texture_table().items()}
    rows = []
    H = 300
    for v, (ceiling, wall, floor) in enumerate(TEXTURE_SETS):
        row = np.zeros((H, 1500, 3), np.uint8)
        row[:] = 240
        # mock-up: wall tiled twice sideways, floor below in a flattened band, ceiling strip above
        wimg = table[wall]
        fimg = table[floor]
        cimg = table[ceiling]
        mock_w, wall_h = 400, 200
        wall_strip = np.concatenate([wimg, wimg], axis=1)[::512 // wall_h * 1 if False else 1]
        ys = (np.arange(wall_h) * 512 / wall_h).astype(int)
        xs = (np.arange(mock_w) * 1024 / mock_w).astype(int) % 1024
        mock = np.zeros((H - 20, mock_w, 3), np.uint8)
        mock[:30] = cimg[(np.arange(30) * 4) % 256][:, (np.arange(mock_w) * 2) % 256]
        mock[30:30 + wall_h] = wall_strip[ys][:, xs]
        fy = (np.arange(H - 20 - 30 - wall_h) * 6) % 512
        fx = (np.arange(mock_w) * 2) % 512
        mock[30 + wall_h:] = fimg[fy][:, fx]
        row[10:H - 10, 10:10 + mock_w] = mock
        x = 430
        for img in (wimg, fimg, cimg):
            small = img[::2, ::2] if img.shape[0] == 512 else img
            row[22:22 + 256, x:x + 256] = small[:256, :256]
            x += 266
        fp = pal.image(pal.palette("furniture", v))
        rp = pal.image(pal.palette("room", v))
        row[22:150, x:x + 128] = fp[::2, ::2][:128, :128]
        row[152:280, x:x + 128] = rp[::2, ::2][:128, :128]
        preview.draw_text(row, 430, 4, f"SET {v} {SETS[v]}: WALL FLOOR CEILING, FURNITURE / ROOM PALETTE", scale=2)
        rows.append(row)
    return np.concatenate(rows, axis=0)
