"""The palette scheme: every low-poly model is coloured by pointing its faces at swatches.

Layout (the same for every palette texture)
  A 256x256 RGB PNG holds 16x16 swatches of 16x16 px, sampled nearest.  A swatch has a
  fixed name and slot (SLOTS below); `uv(name)` gives the centre of its swatch in glTF
  convention (u to the right, v down from the top row).  Because a mesh only stores which
  swatch each face uses, swapping the palette texture on a material recolours everything
  drawn with it (a room's furniture changes with the texture set, for example).

  rows 0-9    colours of things: woods, fabrics, metals, paints, pastels, ceramic/glass/stone,
              food and plants, paper/leather, screens/lights/fire, dark and light accents
  rows 10-11  inner / cut colours, shown on the broken faces of shards ("inner_wood", ...)
  row  12     room surfaces (walls, floors, doors, windows) for the room palette
  row  13     the outside of the house (grass, path, roof, trees)
  rows 14-15  spare slots "spare_14_0" .. "spare_15_15": to claim one, rename it in SLOTS
              (names must stay unique; the slot order never changes once content uses it)

Palettes (same layout, different colours; `palette(kind, variant)` returns one)
  "furniture" 0..3  one per texture set, written as textures/palette_furniture_<n>.png
  "room"      0..3  one per texture set, textures/palette_room_<n>.png
  "object"          small breakable objects, textures/palette_objects.png
  "weapon"          thrown weapons, textures/palette_weapons.png
  "outside"         the street outside, textures/palette_outside.png
  Every palette starts from BASE and overrides some swatches.

write_png(path, pixels[, row_filters]) writes an 8-bit RGB or RGBA PNG with zlib level 9 (deterministic).
read_png(path) reads back the PNGs written here (non-interlaced 8-bit RGB/RGBA).
"""

from __future__ import annotations

import os
import struct
import zlib

import numpy as np

SWATCH = 16          # pixels per swatch side
GRID = 16            # swatches per row and per column
SIZE = SWATCH * GRID  # texture side in pixels

_ROWS = [
    # 0 woods
    ["wood_light", "wood", "wood_dark", "wood_red", "wood_pale", "wood_grey", "wood_white",
     "wood_blue", "wood_green", "bark", "cork", "wicker", "plywood", "bamboo", "wood_black", "wood_yellow"],
    # 1 fabrics
    ["fabric_red", "fabric_orange", "fabric_yellow", "fabric_green", "fabric_teal", "fabric_blue",
     "fabric_navy", "fabric_purple", "fabric_pink", "fabric_cream", "fabric_grey", "fabric_brown",
     "fabric_white", "fabric_black", "stuffing", "foam"],
    # 2 metals
    ["metal", "metal_light", "metal_dark", "chrome", "steel_blue", "iron", "iron_dark", "gold",
     "gold_light", "gold_dark", "brass", "copper", "silver", "rust", "aluminium", "gunmetal"],
    # 3 paints and plastics
    ["white", "off_white", "grey_light", "grey", "grey_dark", "black", "red", "orange", "yellow",
     "lime", "green", "teal", "blue", "navy", "purple", "pink"],
    # 4 pastels and earth tones
    ["pastel_red", "pastel_orange", "pastel_yellow", "pastel_lime", "pastel_green", "pastel_mint",
     "pastel_teal", "pastel_sky", "pastel_blue", "pastel_lavender", "pastel_purple", "pastel_pink",
     "cream", "beige", "tan", "brown"],
    # 5 ceramics, glass, stone, rubber
    ["glass", "glass_dark", "mirror", "ceramic_white", "ceramic_blue", "terracotta", "terracotta_dark",
     "stone_light", "stone", "stone_dark", "marble", "concrete", "brick_red", "brick_dark", "clay",
     "rubber_black"],
    # 6 plants and food
    ["skin", "skin_tan", "skin_dark", "leaf_green", "leaf_dark", "leaf_light", "melon_rind",
     "melon_rind_dark", "melon_flesh", "seed_black", "pumpkin", "pumpkin_dark", "stem", "soil",
     "bread", "straw"],
    # 7 food, paper, leather
    ["cake_sponge", "cream_white", "icing_pink", "chocolate", "cherry", "strawberry", "ketchup",
     "mustard", "paper", "cardboard", "cardboard_dark", "wax", "honey", "leather", "leather_dark",
     "denim"],
    # 8 screens, lights, fire
    ["screen_black", "screen_blue", "screen_green", "screen_glow", "lamp_warm", "lamp_glow",
     "fire_yellow", "fire_orange", "fire_red", "smoke_grey", "smoke_dark", "spark", "neon_pink",
     "neon_cyan", "led_red", "led_green"],
    # 9 accents: darker and lighter shades of the paints (trims, stripes, shading)
    ["red_dark", "orange_dark", "yellow_dark", "green_dark", "teal_dark", "blue_dark",
     "purple_dark", "pink_dark", "red_light", "orange_light", "yellow_light", "green_light",
     "teal_light", "blue_light", "purple_light", "pink_light"],
    # 10 inner colours (cut faces of shards)
    ["inner_wood_light", "inner_wood", "inner_wood_dark", "inner_fabric", "inner_foam",
     "inner_metal", "inner_plastic", "inner_ceramic", "inner_glass", "inner_stone", "inner_melon",
     "inner_pumpkin", "inner_cake", "inner_bread", "inner_paper", "inner_leather"],
    # 11 inner colours, by hue
    ["inner_rubber", "inner_red", "inner_orange", "inner_yellow", "inner_green", "inner_teal",
     "inner_blue", "inner_purple", "inner_pink", "inner_white", "inner_grey", "inner_black",
     "inner_gold", "inner_brick", "inner_clay", "inner_cardboard"],
    # 12 room surfaces
    ["wall", "wall_alt", "wall_trim", "skirting", "floor", "floor_alt", "floor_dark", "ceiling",
     "ceiling_trim", "door", "door_frame", "window_frame", "window_glass", "sill", "rug", "rug_alt"],
    # 13 outside
    ["grass", "grass_dark", "path", "sky", "house_wall", "house_wall_alt", "roof", "roof_dark",
     "fence", "tree", "tree_dark", "trunk", "road", "road_line", "house_window", "house_door"],
]
_ROWS += [[f"spare_{r}_{c}" for c in range(GRID)] for r in range(len(_ROWS), GRID)]

SLOTS = {name: (r, c) for r, row in enumerate(_ROWS) for c, name in enumerate(row)}
assert len(SLOTS) == GRID * GRID, "swatch names must be unique"
NAMES = [name for row in _ROWS for name in row]


def uv(name):
    """Centre of the named swatch: (u, v) in glTF convention."""
    r, c = SLOTS[name]
    return ((c + 0.5) / GRID, (r + 0.5) / GRID)


def slot_at_uv(u, v):
    """Name of the swatch under a texture coordinate (inverse of uv)."""
    c = min(GRID - 1, max(0, int(u * GRID)))
    r = min(GRID - 1, max(0, int(v * GRID)))
    return _ROWS[r][c]


def _hex(h):
    h = h.lstrip("#")
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16))


# Soft, cheerful base colours; every palette starts from these.
BASE = {k: _hex(v) for k, v in {
    # woods
    "wood_light": "d9a566", "wood": "b97a45", "wood_dark": "7d4a2b", "wood_red": "a4553a",
    "wood_pale": "ecd2a4", "wood_grey": "a89886", "wood_white": "f2ece0", "wood_blue": "7fa7c9",
    "wood_green": "8fbf8a", "bark": "6b4a33", "cork": "c99a62", "wicker": "d6b27a",
    "plywood": "e2c28e", "bamboo": "d8c274", "wood_black": "3d3230", "wood_yellow": "f0c75e",
    # fabrics
    "fabric_red": "e0605a", "fabric_orange": "f0934e", "fabric_yellow": "f4cf5a",
    "fabric_green": "7cc26e", "fabric_teal": "4fb6a8", "fabric_blue": "5b95d6",
    "fabric_navy": "3d4f86", "fabric_purple": "9a72c8", "fabric_pink": "f09ab8",
    "fabric_cream": "f3e6c8", "fabric_grey": "a7abb3", "fabric_brown": "9b6a4a",
    "fabric_white": "f6f4ef", "fabric_black": "3a3a42", "stuffing": "fbf6ea", "foam": "f2e2a0",
    # metals
    "metal": "a9b2bc", "metal_light": "d3d9df", "metal_dark": "5e6670", "chrome": "e6ecf2",
    "steel_blue": "7f95ab", "iron": "6d7278", "iron_dark": "3f4347", "gold": "f5c542",
    "gold_light": "ffe48a", "gold_dark": "c9901e", "brass": "d6ae4f", "copper": "d0804c",
    "silver": "c8ccd2", "rust": "a55a30", "aluminium": "bcc3cb", "gunmetal": "4a5058",
    # paints and plastics
    "white": "f7f7f4", "off_white": "ece6da", "grey_light": "c9ccd1", "grey": "93979e",
    "grey_dark": "5b5f66", "black": "2e2f35", "red": "e8483f", "orange": "f58a34",
    "yellow": "f8d040", "lime": "a6d84a", "green": "4cb85c", "teal": "2eaaa0",
    "blue": "3f86e0", "navy": "2c3f78", "purple": "8a5cc8", "pink": "f27aa8",
    # pastels and earth tones
    "pastel_red": "f4a3a0", "pastel_orange": "f8c49a", "pastel_yellow": "faeaa0",
    "pastel_lime": "d8eda0", "pastel_green": "b6e0b0", "pastel_mint": "b8e8d4",
    "pastel_teal": "a4dcd8", "pastel_sky": "b4dcf4", "pastel_blue": "a8c4ec",
    "pastel_lavender": "ccc0ec", "pastel_purple": "d6b0e4", "pastel_pink": "f8c4d8",
    "cream": "f8efd6", "beige": "e6d4b4", "tan": "c8a478", "brown": "8a5a3a",
    # ceramics, glass, stone
    "glass": "bfe4f2", "glass_dark": "6fa9c2", "mirror": "dff0f8", "ceramic_white": "f4f6f8",
    "ceramic_blue": "5f8fd0", "terracotta": "d27650", "terracotta_dark": "a2553a",
    "stone_light": "c4c2bc", "stone": "9c9a94", "stone_dark": "6c6a66", "marble": "eeeae6",
    "concrete": "b3b1ab", "brick_red": "c2583e", "brick_dark": "8e3c2c", "clay": "c98e68",
    "rubber_black": "34343a",
    # plants and food
    "skin": "f6c8a4", "skin_tan": "d99a6c", "skin_dark": "9a6444", "leaf_green": "5cb84a",
    "leaf_dark": "2f8a3c", "leaf_light": "a2dc68", "melon_rind": "3e9a3c",
    "melon_rind_dark": "24702c", "melon_flesh": "f25a5e", "seed_black": "2a2420",
    "pumpkin": "f5892a", "pumpkin_dark": "c8621a", "stem": "6e8a34", "soil": "6a4a32",
    "bread": "e0a85c", "straw": "e8cf7a",
    # food, paper, leather
    "cake_sponge": "f2d08e", "cream_white": "fff8ee", "icing_pink": "f7a6c6",
    "chocolate": "6a3e26", "cherry": "d8243a", "strawberry": "ee4a5a", "ketchup": "d8302a",
    "mustard": "e8b82a", "paper": "f8f6ee", "cardboard": "c89a66", "cardboard_dark": "9a7048",
    "wax": "f4e8c8", "honey": "f0a830", "leather": "9a5a34", "leather_dark": "5e3420",
    "denim": "4a6aa0",
    # screens, lights, fire
    "screen_black": "1e2430", "screen_blue": "4a8ae8", "screen_green": "8ad06a",
    "screen_glow": "c8f0ff", "lamp_warm": "ffe2a0", "lamp_glow": "fff4d0",
    "fire_yellow": "ffe066", "fire_orange": "ff9a30", "fire_red": "f04a2a",
    "smoke_grey": "9a9a9a", "smoke_dark": "555555", "spark": "fff2b0", "neon_pink": "ff5ab4",
    "neon_cyan": "4ae8f0", "led_red": "ff3a3a", "led_green": "4aff6a",
    # accents
    "red_dark": "b02e2a", "orange_dark": "c8641c", "yellow_dark": "d8a420", "green_dark": "2e8a3e",
    "teal_dark": "1c7a74", "blue_dark": "2a5cae", "purple_dark": "5e3a9a", "pink_dark": "c84e80",
    "red_light": "f88a84", "orange_light": "fab878", "yellow_light": "fce488",
    "green_light": "94dc94", "teal_light": "84d8d0", "blue_light": "8ab8f4",
    "purple_light": "bca0ec", "pink_light": "f8b4d0",
    # inner colours
    "inner_wood_light": "f4dcae", "inner_wood": "e8c48c", "inner_wood_dark": "c89a66",
    "inner_fabric": "f6eedc", "inner_foam": "f8eaa8", "inner_metal": "8c949e",
    "inner_plastic": "e8e4dc", "inner_ceramic": "f0e6d8", "inner_glass": "d8f0f8",
    "inner_stone": "a8a49c", "inner_melon": "ff7a80", "inner_pumpkin": "f8b048",
    "inner_cake": "f8dca0", "inner_bread": "f4dca0", "inner_paper": "ffffff",
    "inner_leather": "c8906a", "inner_rubber": "4a4a50", "inner_red": "f27a70",
    "inner_orange": "f8b070", "inner_yellow": "fae08a", "inner_green": "9cd890",
    "inner_teal": "80d4cc", "inner_blue": "90b8f0", "inner_purple": "b89ae4",
    "inner_pink": "f8b0cc", "inner_white": "fbfaf6", "inner_grey": "b4b8be",
    "inner_black": "5a5a62", "inner_gold": "ffe08a", "inner_brick": "d88a6a",
    "inner_clay": "e0b08e", "inner_cardboard": "dcb888",
    # room surfaces
    "wall": "e8f0e4", "wall_alt": "cfe4d6", "wall_trim": "ffffff", "skirting": "f4f0e8",
    "floor": "d29a5e", "floor_alt": "c08450", "floor_dark": "9a6440", "ceiling": "fbfaf6",
    "ceiling_trim": "f0ece4", "door": "c8905a", "door_frame": "f4f0e8", "window_frame": "ffffff",
    "window_glass": "b8e4f8", "sill": "f4f0e8", "rug": "e8707a", "rug_alt": "f8d88a",
    # outside
    "grass": "7cc85a", "grass_dark": "58a844", "path": "d8c8a8", "sky": "a8dcf8",
    "house_wall": "f4e4c8", "house_wall_alt": "e8c8a0", "roof": "d2584a", "roof_dark": "a8403a",
    "fence": "f8f4ec", "tree": "58b048", "tree_dark": "3a8a3a", "trunk": "8a5a3a",
    "road": "7a7c84", "road_line": "f8f4e0", "house_window": "a8d8f4", "house_door": "8a5a3a",
}.items()}
# Spare slots show a neutral grey so that a face pointing at one by mistake stands out less
# than black would, yet is easy to spot in a swatch sheet.
for _n in NAMES:
    BASE.setdefault(_n, (200, 200, 200))

# Per texture set: the furniture's woods and fabrics and the room's surfaces move together.
_FURNITURE_VARIANTS = [
    # 0 mint stripes + honey planks: warm woods, coral and teal fabrics
    {},
    # 1 peach plaster + terracotta tiles: pale woods, mustard and blue fabrics
    {"wood_light": "e8c894", "wood": "d2a56e", "wood_dark": "9a6a44", "fabric_red": "f08a5a",
     "fabric_teal": "5aa6c8", "fabric_green": "9ac86a", "fabric_blue": "4a84c8",
     "fabric_yellow": "f0c040", "fabric_pink": "f4a8a0", "fabric_cream": "f8ecd0"},
    # 2 lavender wallpaper + soft carpet: dark woods, rose and plum fabrics
    {"wood_light": "b88458", "wood": "8e5a3a", "wood_dark": "5e3a26", "wood_red": "8a4030",
     "fabric_red": "d8587a", "fabric_teal": "6a9ac8", "fabric_green": "6aae8a",
     "fabric_blue": "6a74c8", "fabric_yellow": "f0c878", "fabric_pink": "e88ab8",
     "fabric_purple": "8a5ab8", "fabric_cream": "efe2ee"},
    # 3 sunny yellow panelling + grey-blue planks: white-washed woods, green and red fabrics
    {"wood_light": "ecdcc0", "wood": "c8a880", "wood_dark": "8a7058", "fabric_red": "e4504a",
     "fabric_teal": "3aa890", "fabric_green": "5ab454", "fabric_blue": "3a78c8",
     "fabric_yellow": "f8c830", "fabric_pink": "f88a9a", "fabric_cream": "fff4dc"},
]

_ROOM_VARIANTS = [
    {"wall": "dcf2e6", "wall_alt": "b4e2cc", "floor": "d8a262", "floor_alt": "c48a4e",
     "floor_dark": "9a6a3e", "rug": "f08a7a", "rug_alt": "f8d88a", "door": "c8905a"},
    {"wall": "fbe0cc", "wall_alt": "f4c8a8", "floor": "d88a62", "floor_alt": "f4e6d0",
     "floor_dark": "b06a48", "rug": "6aaee0", "rug_alt": "f8d070", "door": "e0b482"},
    {"wall": "e6dcf4", "wall_alt": "cfc0ec", "floor": "a8b4cc", "floor_alt": "98a4be",
     "floor_dark": "7a86a0", "rug": "f0a0c4", "rug_alt": "fff0f6", "door": "8e5a3a"},
    {"wall": "fbeeb4", "wall_alt": "f4d880", "floor": "9eacb4", "floor_alt": "8a98a2",
     "floor_dark": "6a7882", "rug": "e8604a", "rug_alt": "f8f0dc", "door": "ecdcc0"},
]

# Weapons keep one palette whatever the room: saturated, toy-like, readable small.
_WEAPON_OVERRIDES = {
    "red": "ee4037", "blue": "3a82e8", "green": "3cb44c", "yellow": "fccc2c", "orange": "fa8a28",
    "metal": "aab4c0", "metal_dark": "586270", "iron": "5c636c", "iron_dark": "363a40",
    "gold": "ffc52e", "gold_light": "ffe77a", "gold_dark": "d08e10", "wood": "c07a40",
    "wood_light": "e2aa62", "wood_dark": "7a4626",
}

_OBJECT_OVERRIDES = {}
_OUTSIDE_OVERRIDES = {}


def palette(kind, variant=0):
    """Swatch colours {name: (r, g, b)} of one palette."""
    colours = dict(BASE)
    if kind == "furniture":
        over = _FURNITURE_VARIANTS[variant]
    elif kind == "room":
        over = _ROOM_VARIANTS[variant]
    elif kind == "weapon":
        over = _WEAPON_OVERRIDES
    elif kind == "object":
        over = _OBJECT_OVERRIDES
    elif kind == "outside":
        over = _OUTSIDE_OVERRIDES
    else:
        raise KeyError(kind)
    for k, v in over.items():
        if k not in SLOTS:
            raise KeyError(f"unknown swatch {k}")
        colours[k] = _hex(v)
    return colours


VARIANTS = {"furniture": len(_FURNITURE_VARIANTS), "room": len(_ROOM_VARIANTS)}


def image(colours):
    """The 256x256x3 uint8 palette texture of a colour table."""
    img = np.zeros((SIZE, SIZE, 3), np.uint8)
    for name, (r, c) in SLOTS.items():
        img[r * SWATCH:(r + 1) * SWATCH, c * SWATCH:(c + 1) * SWATCH] = colours[name]
    return img


def _filtered_rows(px):
    """PNG scanlines, each with the filter (None, Sub, Up, Average or Paeth) whose output has
    the smallest sum of magnitudes, the usual choice of encoders: smooth pictures shrink a lot."""
    h, w, ch = px.shape
    cur = px.reshape(h, w * ch).astype(np.int16)
    up = np.vstack([np.zeros((1, w * ch), np.int16), cur[:-1]])
    left = np.hstack([np.zeros((h, ch), np.int16), cur[:, :-ch]])
    upleft = np.hstack([np.zeros((h, ch), np.int16), up[:, :-ch]])
    p = left + up - upleft
    pa, pb, pc = np.abs(p - left), np.abs(p - up), np.abs(p - upleft)
    paeth = np.where((pa <= pb) & (pa <= pc), left, np.where(pb <= pc, up, upleft))
    outs = [cur, cur - left, cur - up, cur - (left + up) // 2, cur - paeth]
    outs = [(o % 256).astype(np.uint8) for o in outs]
    cost = np.stack([np.minimum(o, 256 - o.astype(np.int16)).sum(axis=1) for o in outs])
    best = np.argmin(cost, axis=0)
    return b"".join(bytes([int(best[y])]) + outs[best[y]][y].tobytes() for y in range(h))


def write_png(path, pixels, row_filters=False):
    """Writes an HxWx3 (RGB) or HxWx4 (RGBA) uint8 array as a PNG (row_filters: also tries each
    row with its best PNG filter and keeps the smaller file; same bytes on every run)."""
    px = np.ascontiguousarray(pixels, np.uint8)
    h, w, ch = px.shape
    colour_type = {3: 2, 4: 6}[ch]
    raw = b"".join(b"\x00" + px[y].tobytes() for y in range(h))
    idat = zlib.compress(raw, 9)
    if row_filters:
        # noisy pictures can come out smaller unfiltered: the smaller of the two
        filtered = zlib.compress(_filtered_rows(px), 9)
        if len(filtered) < len(idat):
            idat = filtered

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    data = (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0))
            + chunk(b"IDAT", idat)
            + chunk(b"IEND", b""))
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return len(data)


def read_png(path):
    """Reads an 8-bit, non-interlaced RGB or RGBA PNG (any filter) into an HxWxC array."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, w, h, ch = 8, b"", 0, 0, 0
    while pos < len(data):
        ln = struct.unpack(">I", data[pos:pos + 4])[0]
        tag = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + ln]
        if tag == b"IHDR":
            w, h, depth, ctype = struct.unpack(">IIBB", body[:10])
            if depth != 8 or ctype not in (2, 6):
                raise ValueError(f"{path}: only 8-bit RGB/RGBA PNGs are supported")
            ch = 3 if ctype == 2 else 4
        elif tag == b"IDAT":
            idat += body
        pos += 12 + ln
    raw = zlib.decompress(idat)
    stride = w * ch
    out = np.zeros((h, stride), np.int32)
    prev = np.zeros(stride, np.int32)
    for y in range(h):
        ft = raw[y * (stride + 1)]
        line = np.frombuffer(raw, np.uint8, stride, y * (stride + 1) + 1).astype(np.int32)
        cur = np.zeros(stride, np.int32)
        if ft == 0:
            cur = line
        elif ft == 2:
            cur = (line + prev) & 255
        else:
            for x in range(stride):
                a = cur[x - ch] if x >= ch else 0
                b = prev[x]
                c = prev[x - ch] if x >= ch else 0
                if ft == 1:
                    p = a
                elif ft == 3:
                    p = (a + b) // 2
                else:
                    pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                    p = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                cur[x] = (line[x] + p) & 255
        out[y] = cur
        prev = cur
    return out.astype(np.uint8).reshape(h, w, ch)
