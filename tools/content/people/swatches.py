"""The people's palette: a 256x256 texture of 16x16 swatches (16 px each), like the house's.

Row 0 holds the common body's colours (skin, hair, shirt, trousers, shoes, ...), which differ
between the five cloth textures `people_cloth_<n>.png`; rows 1-15 hold the looks' colours,
the same in all five, so a look's mesh reads right whichever texture the material holds.
"""

from __future__ import annotations

import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import palette as P  # noqa: E402

BODY = ["skin", "hair", "shirt", "shirt_trim", "pants", "shoes", "belt", "eye", "mouth", "sole"]

# The five cloth variants of the common body.
CLOTH = [
    {"skin": "#f1c7a1", "hair": "#6b4226", "shirt": "#d9443b", "shirt_trim": "#f4f1ea", "pants": "#3e5f97",
     "shoes": "#ecece6", "belt": "#3a2a20", "eye": "#22201f", "mouth": "#9c4b45", "sole": "#2e2e30"},
    {"skin": "#c98e62", "hair": "#1f1a17", "shirt": "#2f9e8f", "shirt_trim": "#1d6b61", "pants": "#c7b185",
     "shoes": "#6d4a2f", "belt": "#4a3222", "eye": "#1b1716", "mouth": "#86443a", "sole": "#2a241f"},
    {"skin": "#8a5a3b", "hair": "#151212", "shirt": "#f2c53d", "shirt_trim": "#d0d0d0", "pants": "#44474d",
     "shoes": "#25262a", "belt": "#1c1c1e", "eye": "#111010", "mouth": "#5e2f28", "sole": "#f0f0f0"},
    {"skin": "#f5d2b5", "hair": "#e3c06a", "shirt": "#8e5bc2", "shirt_trim": "#f6d6ef", "pants": "#263a63",
     "shoes": "#d23b3b", "belt": "#5b4030", "eye": "#2c4a7a", "mouth": "#b5574f", "sole": "#f2f2f2"},
    {"skin": "#b07550", "hair": "#3b2418", "shirt": "#f08a2e", "shirt_trim": "#fdf3e3", "pants": "#5d6b3a",
     "shoes": "#8c8f94", "belt": "#2d2420", "eye": "#1e1a18", "mouth": "#7a3a31", "sole": "#3a3a3a"},
]

# Colours of the looks (rows 1..), fixed.
LOOK = [
    ("black", "#1f1f22"), ("white", "#f3f3ef"), ("grey", "#8d9096"), ("grey_dark", "#4a4d53"),
    ("red", "#d3352f"), ("red_dark", "#7e1a1d"), ("orange", "#ef7d22"), ("yellow", "#f4cf3a"),
    ("gold", "#e0b43a"), ("green", "#4ea34a"), ("green_dark", "#2c5b2f"), ("teal", "#2b9c9a"),
    ("blue", "#3d6fd1"), ("navy", "#1f2c52"), ("purple", "#7b3fb5"), ("pink", "#ec79b4"),
    ("brown", "#7a4b2a"), ("brown_dark", "#47291a"), ("tan", "#c9a36b"), ("straw", "#e3c560"),
    ("straw_dark", "#b8973c"), ("cream", "#f1e6c8"), ("denim", "#4a6aa0"), ("denim_dark", "#2f4673"),
    ("skin_light", "#f1c7a1"), ("skin_mid", "#c98e62"), ("skin_dark", "#8a5a3b"), ("skin_pale", "#dfe3e8"),
    ("skin_fire", "#f0662a"), ("flame", "#ffb02e"), ("flame_light", "#ffe27a"), ("skin_frost", "#a9c8e6"),
    ("ice", "#d9f1ff"), ("ice_dark", "#6fa3cf"), ("void", "#241b33"), ("void_glow", "#b36bff"),
    ("eye_glow", "#9ff7ff"), ("fur", "#a67c52"), ("fur_dark", "#6e4f33"), ("steel", "#a7adb5"),
    ("plaid_red", "#b8302c"), ("plaid_dark", "#3a1d1c"), ("lilac", "#c9a0e8"), ("magenta", "#b02a7a"),
    ("patch", "#8f6f4a"), ("sack", "#cdb88a"), ("rope", "#9e7e4a"), ("olive", "#6b7a3a"),
    ("khaki", "#b8a372"), ("chef_white", "#fbfbf7"), ("check_black", "#262626"), ("mustard", "#d6a52b"),
    ("glass", "#9fd3e6"), ("rubber", "#2a2d33"), ("beard", "#5a3a22"), ("beard_grey", "#cfcfcf"),
    ("party_a", "#ff5ca8"), ("party_b", "#41c7ff"), ("party_c", "#ffe14a"), ("band_red", "#e23b3b"),
    ("cardigan", "#8a6a48"), ("polo", "#f4f4f4"), ("slacks", "#5a6f9a"), ("feather", "#f25c9a"),
]

_SLOTS = {}
for i, n in enumerate(BODY):
    _SLOTS[n] = (0, i)
for i, (n, _) in enumerate(LOOK):
    _SLOTS[n] = (1 + i // P.GRID, i % P.GRID)


def uv(name):
    row, col = _SLOTS[name]
    return ((col + 0.5) / P.GRID, (row + 0.5) / P.GRID)


def _rgb(h):
    h = h.lstrip("#")
    return [int(h[i:i + 2], 16) for i in (0, 2, 4)]


def image(variant):
    px = np.zeros((P.SIZE, P.SIZE, 3), np.uint8)
    px[:, :] = (128, 128, 128)
    colours = dict(CLOTH[variant])
    colours.update(dict(LOOK))
    for name, (row, col) in _SLOTS.items():
        px[row * P.SWATCH:(row + 1) * P.SWATCH, col * P.SWATCH:(col + 1) * P.SWATCH] = _rgb(colours[name])
    return px


def colour(name, variant=0):
    if name in CLOTH[variant]:
        return _rgb(CLOTH[variant][name])
    return _rgb(dict(LOOK)[name])
