"""Small breakable objects (kind SmallObject): the things on tables, shelves and walls.

Object coordinates: origin at the centre of the bottom, resting on y = 0, front along +Z.
Wall objects (pictures, clocks) have their back on z = 0 and hang from a nail at their
lowest point plus their own height (the layout gives the height); they are kinematic.
Small light things get few hit points: a 0.3 kg cup hit by a 2 kg brick at 15 m/s takes
only about 4 N s, so it must break at 2.  Heavier things (a TV, a microwave) take 5-8.
"""

from __future__ import annotations

import math

import numpy as np

from kit import Member, Piece, Surface, shapes
from parts import blob, bx, cushion, cyl_x, cyl_y, cyl_z, leaf, ring_points

PIECES = {}


def piece(fn):
    p = fn()
    PIECES[p.path] = p
    return fn


def obj(path, parts, hp, mass, shards, inner, burst, item_type=None, collider="box", kinematic=False,
        mount="surface", label=None, component="Breakable", name="Body", surfaces=()):
    # Stand every object on y = 0 (wall objects hang from their lowest point).
    lo = min(float(m.bounds()[0][1]) for m in parts)
    parts = [m.translated((0.0, -lo, 0.0)) for m in parts]
    return Piece(path, "SmallObject", [Member(name, parts, hp=hp, mass=mass, shards=shards, inner=inner, burst=burst,
                                              collider=collider, kinematic=kinematic, component=component)],
                 item_type=item_type, mount=mount, label=label, surfaces=surfaces)


def bands(profile, colours, seg=10):
    return shapes.lathe_bands(profile, colours, segments=seg)


def _tube(points, radii, c, seg=7):
    """Convex segments along a polyline (a banana, a handle)."""
    out = []
    pts = [np.asarray(p, float) for p in points]
    for i in range(len(pts) - 1):
        a, b = pts[i], pts[i + 1]
        d = b - a
        d /= np.linalg.norm(d)
        u = np.cross(d, [0.0, 0.0, 1.0])
        if np.linalg.norm(u) < 1e-6:
            u = np.cross(d, [1.0, 0.0, 0.0])
        u /= np.linalg.norm(u)
        v = np.cross(d, u)
        ring = []
        for centre, r in ((a, radii[i]), (b, radii[i + 1])):
            if r <= 1e-4:
                ring.append(centre)
                continue
            for k in range(seg):
                t = k / seg * 2 * math.pi
                ring.append(centre + (u * math.cos(t) + v * math.sin(t)) * r)
        cc = c[i] if isinstance(c, list) else c
        out.append(shapes.hull(ring, cc))
    return out


# ----------------------------------------------------------------------------------------
# Food and kitchen things


@piece
def banana():
    # A curved banana lying on its side: five convex segments along an arc, brown tips.
    pts, radii = [], []
    for i in range(6):
        t = -0.55 + 1.1 * i / 5
        pts.append((math.sin(t) * 0.11, 0.022 + (1 - math.cos(t)) * 0.11 * 0.6, 0.0))
        radii.append([0.006, 0.018, 0.022, 0.022, 0.018, 0.004][i])
    cols = ["wood_dark", "yellow", "yellow", "yellow", "stem"]
    parts = _tube(pts, radii, cols, seg=6)
    lo = min(float(m.bounds()[0][1]) for m in parts)
    parts = [m.translated((0, -lo, 0)) for m in parts]
    return obj("objects/banana", parts, 2, 0.15, 4, "inner_yellow", "fruit", item_type="Banana", label="banana")


@piece
def fruit_bowl():
    bowl = bands([(0.06, 0.0), (0.1, 0.02), (0.15, 0.07)], ["ceramic_blue", "ceramic_white"], seg=12)
    fruit = [shapes.ball(0.045, (-0.05, 0.09, 0.0), "red", rings=4, segments=8),
             shapes.ball(0.045, (0.05, 0.09, 0.02), "lime", rings=4, segments=8),
             shapes.ball(0.042, (0.0, 0.1, -0.06), "orange", rings=4, segments=8),
             shapes.ball(0.04, (0.01, 0.14, 0.0), "red", rings=4, segments=8)]
    return obj("objects/fruit_bowl", bowl + fruit, 3, 1.2, 4, "inner_ceramic", "fruit", label="fruit bowl")


@piece
def plate():
    parts = [cyl_y(0, 0, 0.0, 0.008, 0.07, "ceramic_white", seg=12, r_top=0.1),
             cyl_y(0, 0, 0.008, 0.018, 0.1, "ceramic_blue", seg=12, r_top=0.115),
             cyl_y(0, 0, 0.018, 0.019, 0.09, "ceramic_white", seg=12)]
    return obj("objects/plate", parts, 2, 0.35, 4, "inner_ceramic", "ceramic", label="plate")


@piece
def plate_stack():
    parts = []
    for i in range(4):
        y = i * 0.018
        parts.append(cyl_y(0, 0, y, y + 0.008, 0.07, "ceramic_white", seg=12, r_top=0.1))
        parts.append(cyl_y(0, 0, y + 0.008, y + 0.018, 0.1, "ceramic_blue", seg=12, r_top=0.112))
    parts.append(cyl_y(0, 0, 0.072, 0.073, 0.088, "ceramic_white", seg=12))
    return obj("objects/plate_stack", parts, 3, 1.4, 4, "inner_ceramic", "ceramic", label="stack of plates")


@piece
def mug():
    parts = [cyl_y(0, 0, 0.0, 0.1, 0.042, "red", seg=10, cap="white"),
             cyl_y(0, 0, 0.1, 0.102, 0.034, "chocolate", seg=10)]
    parts += _tube([(0.04, 0.08, 0), (0.068, 0.075, 0), (0.072, 0.035, 0), (0.04, 0.025, 0)],
                   [0.009, 0.009, 0.009, 0.009], "red", seg=5)
    return obj("objects/mug", parts, 2, 0.3, 4, "inner_ceramic", "ceramic", label="mug")


@piece
def teapot():
    body = bands([(0.06, 0.0), (0.1, 0.05), (0.09, 0.11), (0.05, 0.14)], ["white", "pastel_pink", "white"], seg=10)
    lid = [cyl_y(0, 0, 0.14, 0.155, 0.05, "pastel_pink", seg=10), shapes.ball(0.018, (0, 0.165, 0), "white", 3, 6)]
    spout = _tube([(0.08, 0.05, 0), (0.13, 0.1, 0), (0.155, 0.13, 0)], [0.022, 0.014, 0.011], "white", seg=6)
    handle = _tube([(-0.085, 0.11, 0), (-0.13, 0.1, 0), (-0.13, 0.05, 0), (-0.09, 0.035, 0)], [0.011] * 4,
                   "pastel_pink", seg=5)
    return obj("objects/teapot", body + lid + spout + handle, 3, 0.7, 4, "inner_ceramic", "ceramic", label="teapot")


@piece
def kettle():
    body = bands([(0.08, 0.0), (0.085, 0.14), (0.06, 0.2)], ["chrome", "chrome"], seg=10)
    parts = body + [cyl_y(0, 0, 0.2, 0.215, 0.045, "black", seg=8),
                    bx(-0.015, 0.015, 0.215, 0.26, -0.07, 0.05, "black"),
                    bx(-0.015, 0.015, 0.2, 0.26, -0.085, -0.055, "black")]
    parts += _tube([(0.07, 0.12, 0), (0.12, 0.17, 0)], [0.02, 0.012], "chrome", seg=6)
    return obj("objects/kettle", parts, 3, 1.0, 4, "inner_metal", "metal", label="kettle")


@piece
def saucepan():
    parts = [cyl_y(0, 0, 0.0, 0.1, 0.1, "red", seg=12, cap="grey_dark"),
             cyl_y(0, 0, 0.1, 0.115, 0.103, "grey_dark", seg=12),
             shapes.ball(0.02, (0, 0.125, 0), "black", 3, 6)]
    parts += _tube([(0.1, 0.08, 0), (0.28, 0.09, 0)], [0.014, 0.014], "black", seg=6)
    return obj("objects/saucepan", parts, 3, 1.2, 4, "inner_metal", "metal", label="saucepan")


@piece
def bottle():
    parts = bands([(0.035, 0.0), (0.035, 0.16), (0.014, 0.22), (0.013, 0.27)], ["green", "green", "green"], seg=8)
    parts += [cyl_y(0, 0, 0.27, 0.29, 0.015, "gold", seg=8),
              cyl_y(0, 0, 0.05, 0.12, 0.0355, "paper", seg=8)]
    return obj("objects/bottle", parts, 2, 0.6, 4, "inner_glass", "glass", label="bottle")


@piece
def wine_bottles():
    parts = []
    for x, c, lab in ((-0.045, "wood_red", "paper"), (0.045, "glass_dark", "gold_light")):
        parts += [p.translated((x, 0, 0)) for p in bands([(0.034, 0.0), (0.034, 0.2), (0.013, 0.27), (0.012, 0.32)],
                                                         [c, c, c], seg=8)]
        parts.append(cyl_y(x, 0, 0.07, 0.14, 0.0345, lab, seg=8))
        parts.append(cyl_y(x, 0, 0.32, 0.335, 0.013, "red_dark", seg=6))
    return obj("objects/wine_bottles", parts, 3, 1.6, 4, "inner_glass", "glass", label="two wine bottles")


@piece
def jar():
    parts = [cyl_y(0, 0, 0.0, 0.16, 0.06, "glass", seg=10),
             cyl_y(0, 0, 0.03, 0.12, 0.061, "cake_sponge", seg=10),
             cyl_y(0, 0, 0.16, 0.185, 0.064, "red", seg=10)]
    return obj("objects/jar", parts, 2, 0.7, 4, "inner_glass", "glass", label="cookie jar")


@piece
def microwave():
    w, h, d = 0.5, 0.3, 0.36
    parts = [bx(-w / 2, w / 2, 0.0, h, -d / 2, d / 2 - 0.01, "white", bevel=0.02),
             bx(-w / 2 + 0.03, 0.1, 0.04, h - 0.04, d / 2 - 0.01, d / 2, "screen_black", bevel=0.006),
             bx(0.13, w / 2 - 0.03, 0.2, 0.25, d / 2 - 0.01, d / 2, "screen_green"),
             bx(0.15, 0.2, 0.06, 0.16, d / 2 - 0.01, d / 2 + 0.005, "grey")]
    return obj("objects/microwave", parts, 6, 10, 6, "inner_metal", "spark", label="microwave")


# ----------------------------------------------------------------------------------------
# Living things and decoration


@piece
def vase_flowers():
    vase = bands([(0.045, 0.0), (0.075, 0.07), (0.05, 0.15), (0.035, 0.2), (0.045, 0.22)],
                 ["ceramic_blue", "ceramic_blue", "ceramic_white", "ceramic_blue"], seg=10)
    flowers = []
    for i, (x, z, hgt, c) in enumerate(((-0.04, 0.0, 0.36, "pink"), (0.035, 0.02, 0.33, "yellow"),
                                        (0.0, -0.035, 0.4, "red"))):
        flowers.append(cyl_y(x * 0.5, z * 0.5, 0.2, hgt - 0.03, 0.005, "leaf_dark", seg=4).rotated(
            (z * 200, 0, -x * 200), pivot=(0, 0.2, 0)))
        cx = x * 0.5 + (hgt - 0.2) * math.sin(math.radians(x * 200))
        cz = z * 0.5 - (hgt - 0.2) * math.sin(math.radians(z * 200))
        flowers.append(blob((cx, hgt, cz), (0.035, 0.025, 0.035), c, n=6, rings=2, seed=i))
        flowers.append(shapes.ball(0.012, (cx, hgt + 0.022, cz), "yellow_light", 2, 5))
    return obj("objects/vase_flowers", vase + flowers, 3, 0.9, 4, "inner_ceramic", "ceramic", label="vase of flowers")


@piece
def vase_tall():
    parts = bands([(0.09, 0.0), (0.15, 0.2), (0.12, 0.45), (0.07, 0.58), (0.09, 0.62)],
                  ["terracotta", "terracotta_dark", "terracotta", "terracotta_dark"], seg=10)
    return obj("objects/vase_tall", parts, 5, 4, 5, "inner_clay", "ceramic", mount="floor", label="tall floor vase")


def _pot(r, h, c="terracotta", rim="terracotta_dark"):
    return [cyl_y(0, 0, 0.0, h * 0.85, r * 0.78, c, seg=10, r_top=r),
            cyl_y(0, 0, h * 0.85, h, r * 1.06, rim, seg=10),
            cyl_y(0, 0, h, h + 0.005, r * 0.95, "soil", seg=10)]


@piece
def plant_small():
    pot = _pot(0.07, 0.11)
    leaves = [blob((0.0, 0.2, 0.0), (0.1, 0.09, 0.1), "leaf_green", n=7, rings=3, seed=3),
              blob((0.04, 0.26, 0.02), (0.06, 0.06, 0.06), "leaf_light", n=6, rings=2, seed=4)]
    return obj("objects/plant_small", pot + leaves, 3, 1.0, 4, "inner_clay", "leaf", label="potted plant")


@piece
def plant_big():
    pot = _pot(0.17, 0.32, "white", "grey_light")
    leaves = [cyl_y(0, 0, 0.32, 0.7, 0.015, "stem", seg=5)]
    for i in range(7):
        a = i / 7 * 2 * math.pi + 0.3
        length = 0.3 + 0.06 * (i % 3)
        base = (math.sin(a) * 0.03, 0.45 + 0.07 * (i % 4), math.cos(a) * 0.03)
        tip = (math.sin(a) * length, base[1] + 0.36 - 0.06 * (i % 2), math.cos(a) * length)
        leaves.append(leaf(base, tip, 0.17, "leaf_green" if i % 2 else "leaf_dark", bend=0.05))
    return obj("objects/plant_big", pot + leaves, 6, 6, 6, "inner_clay", "leaf", mount="floor", label="big house plant")


@piece
def cactus():
    pot = _pot(0.055, 0.08, "pastel_pink", "pink")
    body = [cyl_y(0, 0, 0.085, 0.22, 0.035, "leaf_dark", seg=8, r_top=0.03),
            shapes.ball(0.03, (0, 0.22, 0), "leaf_dark", 3, 8),
            cyl_x(0.03, 0.06, 0.15, 0, 0.014, "leaf_dark", seg=6),
            cyl_y(0.06, 0, 0.14, 0.19, 0.014, "leaf_dark", seg=6),
            shapes.ball(0.012, (0, 0.255, 0), "pink", 2, 6)]
    return obj("objects/cactus", pot + body, 2, 0.6, 4, "inner_green", "leaf", label="cactus")


@piece
def candles():
    parts = [cyl_y(0, 0, 0.0, 0.015, 0.07, "gold", seg=10)]
    for x, hgt in ((-0.03, 0.17), (0.03, 0.13)):
        parts.append(cyl_y(x, 0, 0.015, hgt, 0.018, "wax", seg=8))
        parts.append(shapes.cone(0.009, 0.03, (x, hgt + 0.017, 0), "fire_yellow", segments=5))
    return obj("objects/candles", parts, 2, 0.4, 4, "inner_white", "spark", label="candles")


@piece
def photo_frame():
    parts = [bx(-0.09, 0.09, 0.0, 0.22, -0.01, 0.01, "wood", bevel=0.005),
             bx(-0.07, 0.07, 0.025, 0.195, 0.01, 0.013, "pastel_sky"),
             bx(-0.07, 0.07, 0.025, 0.08, 0.013, 0.015, "grass"),
             shapes.ball(0.02, (0.035, 0.15, 0.014), "yellow", 2, 6, squash=(1, 1, 0.15)),
             bx(-0.015, 0.015, 0.0, 0.14, -0.07, -0.01, "wood_dark")]
    return obj("objects/photo_frame", parts, 2, 0.3, 4, "inner_wood", "glass", label="photo frame")


@piece
def painting():
    w, h = 0.8, 0.56
    parts = [bx(-w / 2, w / 2, 0.0, h, 0.0, 0.035, "gold", bevel=0.01),
             bx(-w / 2 + 0.05, w / 2 - 0.05, 0.05, h - 0.05, 0.035, 0.04, "pastel_sky"),
             bx(-w / 2 + 0.05, w / 2 - 0.05, 0.05, 0.2, 0.04, 0.045, "grass"),
             shapes.prism([(-0.33, 0.2), (-0.12, 0.38), (0.08, 0.2)], 0.006, (0, 0, 0.044), "leaf_dark"),
             shapes.prism([(-0.05, 0.2), (0.15, 0.33), (0.35, 0.2)], 0.006, (0, 0, 0.046), "leaf_green"),
             shapes.ball(0.05, (0.22, 0.42, 0.043), "yellow", 2, 8, squash=(1, 1, 0.12))]
    return obj("objects/painting", parts, 4, 2.5, 5, "inner_wood", "wood", kinematic=True, mount="wall",
               label="framed painting")


@piece
def painting_tall():
    w, h = 0.5, 0.72
    parts = [bx(-w / 2, w / 2, 0.0, h, 0.0, 0.03, "wood_dark", bevel=0.008),
             bx(-w / 2 + 0.04, w / 2 - 0.04, 0.04, h - 0.04, 0.03, 0.035, "cream"),
             shapes.ball(0.13, (0.0, 0.42, 0.036), "orange", 2, 10, squash=(1, 1, 0.05)),
             bx(-0.15, 0.15, 0.12, 0.2, 0.035, 0.041, "teal"),
             bx(-0.06, 0.12, 0.2, 0.24, 0.035, 0.04, "pink")]
    return obj("objects/painting_tall", parts, 4, 2.0, 5, "inner_wood", "wood", kinematic=True, mount="wall",
               label="modern painting")


@piece
def wall_clock():
    r = 0.17
    parts = [cyl_z(0, r, 0.0, 0.04, r, "red", seg=14),
             cyl_z(0, r, 0.04, 0.045, r * 0.85, "white", seg=14),
             bx(-0.006, 0.006, r - 0.01, r + 0.11, 0.045, 0.05, "black"),
             bx(-0.006, 0.006, r - 0.01, r + 0.07, 0.045, 0.05, "black").rotated((0, 0, -60), pivot=(0, r, 0))]
    for i in range(4):
        a = i * math.pi / 2
        parts.append(bx(-0.01, 0.01, -0.01, 0.01, 0.045, 0.048, "black").translated(
            (math.sin(a) * r * 0.7, r + math.cos(a) * r * 0.7, 0)))
    return obj("objects/wall_clock", parts, 3, 0.8, 4, "inner_plastic", "glass", kinematic=True, mount="wall",
               label="wall clock")


@piece
def alarm_clock():
    parts = [cyl_z(0, 0.07, -0.025, 0.025, 0.065, "teal", seg=12),
             cyl_z(0, 0.07, 0.025, 0.03, 0.052, "white", seg=12),
             bx(-0.004, 0.004, 0.068, 0.11, 0.03, 0.034, "black"),
             shapes.ball(0.025, (-0.045, 0.13, 0), "gold", 2, 6, squash=(1, 0.6, 1)),
             shapes.ball(0.025, (0.045, 0.13, 0), "gold", 2, 6, squash=(1, 0.6, 1)),
             bx(-0.05, -0.035, 0.0, 0.015, -0.01, 0.01, "black"), bx(0.035, 0.05, 0.0, 0.015, -0.01, 0.01, "black")]
    return obj("objects/alarm_clock", parts, 2, 0.3, 4, "inner_plastic", "metal", label="alarm clock")


@piece
def teddy_bear():
    c = "fabric_brown"
    parts = [shapes.ball(0.09, (0, 0.09, 0), c, 3, 8, squash=(1, 1.1, 0.9)),
             shapes.ball(0.065, (0, 0.24, 0.0), c, 3, 8),
             shapes.ball(0.024, (-0.05, 0.3, 0), c, 2, 6), shapes.ball(0.024, (0.05, 0.3, 0), c, 2, 6),
             shapes.ball(0.028, (0, 0.225, 0.055), "fabric_cream", 2, 6),
             shapes.ball(0.036, (-0.06, 0.035, 0.07), c, 2, 6), shapes.ball(0.036, (0.06, 0.035, 0.07), c, 2, 6),
             bx(-0.05, 0.05, 0.17, 0.19, -0.05, 0.07, "fabric_red")]
    return obj("objects/teddy_bear", parts, 3, 0.4, 4, "inner_fabric", "fabric", label="teddy bear")


@piece
def globe():
    parts = [cyl_y(0, 0, 0.0, 0.02, 0.07, "wood_dark", seg=10),
             cyl_y(0, 0, 0.02, 0.1, 0.012, "brass", seg=6),
             shapes.ball(0.11, (0, 0.2, 0), "blue", 5, 10),
             blob((0.05, 0.24, 0.07), (0.05, 0.04, 0.05), "green", n=5, rings=2, seed=7),
             blob((-0.06, 0.17, 0.07), (0.04, 0.05, 0.04), "green", n=5, rings=2, seed=8)]
    return obj("objects/globe", parts, 3, 1.2, 4, "inner_plastic", "paper", label="globe")


# ----------------------------------------------------------------------------------------
# Books and electronics


_BOOK_COLOURS = ["red", "teal", "yellow", "navy", "orange", "green", "purple", "pink"]


@piece
def books():
    parts, x = [], -0.12
    for i, (w, h) in enumerate(((0.045, 0.24), (0.035, 0.21), (0.05, 0.26), (0.04, 0.22), (0.045, 0.25))):
        parts.append(bx(x, x + w, 0.0, h, -0.08, 0.08, _BOOK_COLOURS[i], bevel=0.004))
        parts.append(bx(x + 0.006, x + w - 0.006, h - 0.05, h - 0.035, 0.08, 0.0815, "gold_light"))
        x += w + 0.002
    return obj("objects/books", parts, 4, 1.6, 4, "inner_paper", "paper", label="row of books")


@piece
def book_stack():
    parts, y = [], 0.0
    for i, (w, d, t, a) in enumerate(((0.26, 0.19, 0.045, 0), (0.23, 0.17, 0.035, 8), (0.2, 0.15, 0.04, -6))):
        b = bx(-w / 2, w / 2, y, y + t, -d / 2, d / 2, _BOOK_COLOURS[(i * 3 + 1) % 8], bevel=0.004)
        pages = bx(-w / 2 + 0.01, w / 2 - 0.006, y + 0.006, y + t - 0.006, -d / 2 + 0.006, d / 2 + 0.0005, "paper")
        parts += [m.rotated((0, a, 0)) for m in (b, pages)]
        y += t
    return obj("objects/book_stack", parts, 3, 1.2, 4, "inner_paper", "paper", label="stack of books")


@piece
def tv():
    w, h = 0.86, 0.5
    parts = [bx(-0.16, 0.16, 0.0, 0.02, -0.1, 0.1, "black", bevel=0.006),
             bx(-0.03, 0.03, 0.02, 0.12, -0.03, 0.0, "black"),
             bx(-w / 2, w / 2, 0.1, 0.1 + h, -0.02, 0.02, "black", bevel=0.012),
             bx(-w / 2 + 0.02, w / 2 - 0.02, 0.12, 0.08 + h, 0.02, 0.024, "screen_blue"),
             shapes.prism([(-0.36, 0.6), (-0.18, 0.6), (-0.32, 0.14), (-0.4, 0.14)], 0.003, (0, 0, 0.0255),
                          "screen_glow")]
    return obj("objects/tv", parts, 6, 7, 6, "inner_metal", "spark", item_type="TV", label="flat TV")


@piece
def tv_big():
    w, h = 1.4, 0.8
    parts = [bx(-0.25, 0.25, 0.0, 0.025, -0.13, 0.13, "gunmetal", bevel=0.008),
             bx(-0.04, 0.04, 0.025, 0.14, -0.04, 0.0, "gunmetal"),
             bx(-w / 2, w / 2, 0.12, 0.12 + h, -0.025, 0.025, "black", bevel=0.015),
             bx(-w / 2 + 0.025, w / 2 - 0.025, 0.145, 0.095 + h, 0.025, 0.029, "screen_blue"),
             shapes.prism([(-0.6, 0.9), (-0.3, 0.9), (-0.52, 0.16), (-0.64, 0.16)], 0.003, (0, 0, 0.0305),
                          "screen_glow")]
    return obj("objects/tv_big", parts, 8, 12, 6, "inner_metal", "spark", item_type="TV", label="huge TV")


@piece
def laptop():
    parts = [bx(-0.17, 0.17, 0.0, 0.018, -0.12, 0.12, "silver", bevel=0.005),
             bx(-0.15, 0.15, 0.018, 0.02, -0.09, 0.04, "grey_dark"),
             bx(-0.17, 0.17, 0.0, 0.22, -0.012, 0.0, "silver", bevel=0.003).rotated((-12, 0, 0)).translated(
                 (0, 0.018, -0.12)),
             bx(-0.155, 0.155, 0.012, 0.205, 0.0, 0.002, "screen_blue").rotated((-12, 0, 0)).translated(
                 (0, 0.018, -0.12))]
    return obj("objects/laptop", parts, 4, 1.6, 4, "inner_metal", "spark", label="laptop")


@piece
def radio():
    parts = [bx(-0.14, 0.14, 0.0, 0.16, -0.05, 0.05, "pastel_orange", bevel=0.02),
             cyl_z(-0.06, 0.08, 0.05, 0.056, 0.045, "cream", seg=10),
             bx(0.02, 0.11, 0.09, 0.12, 0.05, 0.053, "screen_black"),
             cyl_z(0.04, 0.045, 0.05, 0.065, 0.013, "brown", seg=6),
             cyl_z(0.09, 0.045, 0.05, 0.065, 0.013, "brown", seg=6),
             bx(0.1, 0.108, 0.16, 0.32, -0.004, 0.004, "chrome")]
    return obj("objects/radio", parts, 3, 1.5, 4, "inner_plastic", "spark", label="radio")


@piece
def game_console():
    parts = [bx(-0.14, 0.14, 0.0, 0.05, -0.1, 0.1, "white", bevel=0.012),
             bx(-0.14, 0.14, 0.05, 0.056, -0.1, 0.1, "black", bevel=0.002),
             bx(0.07, 0.12, 0.02, 0.03, 0.1, 0.102, "led_green"),
             shapes.ball(0.045, (0.22, 0.025, 0.03), "black", 2, 8, squash=(1.3, 0.55, 0.8))]
    return obj("objects/game_console", parts, 3, 1.3, 4, "inner_plastic", "spark", label="game console")


@piece
def speaker():
    parts = [bx(-0.14, 0.14, 0.0, 0.72, -0.14, 0.13, "wood_dark", bevel=0.012),
             bx(-0.13, 0.13, 0.02, 0.7, 0.13, 0.135, "black"),
             cyl_z(0, 0.2, 0.135, 0.15, 0.1, "grey_dark", seg=12), cyl_z(0, 0.2, 0.15, 0.16, 0.04, "grey", seg=8),
             cyl_z(0, 0.5, 0.135, 0.15, 0.07, "grey_dark", seg=12), cyl_z(0, 0.62, 0.135, 0.148, 0.03, "chrome", seg=8)]
    return obj("objects/speaker", parts, 5, 7, 6, "inner_wood_dark", "spark", mount="floor", label="hi-fi speaker")


@piece
def table_lamp():
    parts = [cyl_y(0, 0, 0.0, 0.03, 0.08, "ceramic_white", seg=10, r_top=0.07),
             cyl_y(0, 0, 0.03, 0.12, 0.055, "pastel_mint", seg=10, r_top=0.035),
             cyl_y(0, 0, 0.12, 0.24, 0.01, "brass", seg=6),
             cyl_y(0, 0, 0.2, 0.36, 0.14, "lamp_warm", seg=10, r_top=0.09)]
    return obj("objects/table_lamp", parts, 3, 1.5, 4, "inner_fabric", "glass", label="table lamp")


@piece
def floor_lamp():
    parts = [cyl_y(0, 0, 0.0, 0.035, 0.17, "black", seg=12, r_top=0.15),
             cyl_y(0, 0, 0.035, 1.3, 0.014, "brass", seg=6),
             cyl_y(0, 0, 1.22, 1.6, 0.24, "lamp_warm", seg=12, r_top=0.16),
             cyl_y(0, 0, 1.595, 1.605, 0.16, "lamp_glow", seg=12)]
    return obj("objects/floor_lamp", parts, 5, 4, 5, "inner_fabric", "glass", mount="floor", label="floor lamp",
               collider=("box", (0, 0.8, 0), (0.34, 1.6, 0.34)))


# ----------------------------------------------------------------------------------------
# Boss room treasures


@piece
def trophy():
    parts = [bx(-0.06, 0.06, 0.0, 0.05, -0.06, 0.06, "wood_black", bevel=0.006),
             cyl_y(0, 0, 0.05, 0.12, 0.012, "gold", seg=8, r_top=0.02),
             cyl_y(0, 0, 0.12, 0.24, 0.03, "gold", seg=10, r_top=0.07)]
    parts += _tube([(-0.065, 0.22, 0), (-0.095, 0.19, 0), (-0.05, 0.15, 0)], [0.008] * 3, "gold_dark", seg=5)
    parts += _tube([(0.065, 0.22, 0), (0.095, 0.19, 0), (0.05, 0.15, 0)], [0.008] * 3, "gold_dark", seg=5)
    return obj("objects/trophy", parts, 4, 1.5, 4, "inner_gold", "gold", label="golden trophy")


@piece
def gold_bars():
    parts = []
    for i, (x, y, z) in enumerate(((-0.07, 0, -0.045), (0.07, 0, -0.045), (-0.07, 0, 0.045), (0.07, 0, 0.045),
                                   (0.0, 0.05, -0.045), (0.0, 0.05, 0.045))):
        pts = [(x + sx * 0.065, y, z + sz * 0.04) for sx in (-1, 1) for sz in (-1, 1)]
        pts += [(x + sx * 0.05, y + 0.05, z + sz * 0.028) for sx in (-1, 1) for sz in (-1, 1)]
        parts.append(shapes.hull(pts, "gold" if i % 2 else "gold_light"))
    return obj("objects/gold_bars", parts, 5, 6, 6, "inner_gold", "gold", label="gold bars")


@piece
def statue():
    # A golden lucky cat on a marble plinth.
    parts = [bx(-0.13, 0.13, 0.0, 0.1, -0.11, 0.11, "marble", bevel=0.012),
             shapes.ball(0.11, (0, 0.2, 0), "gold", 4, 10, squash=(1, 1.05, 0.85)),
             shapes.ball(0.085, (0, 0.36, 0.01), "gold", 3, 10),
             shapes.cone(0.03, 0.06, (-0.05, 0.45, 0.0), "gold_dark", segments=4),
             shapes.cone(0.03, 0.06, (0.05, 0.45, 0.0), "gold_dark", segments=4),
             cyl_y(0.09, 0.03, 0.26, 0.42, 0.026, "gold_light", seg=6),
             shapes.ball(0.035, (0, 0.2, 0.09), "red", 2, 8)]
    return obj("objects/statue", parts, 8, 9, 6, "inner_gold", "gold", mount="floor", label="golden cat statue")


@piece
def money_stack():
    parts = []
    for i in range(4):
        a = (i * 7) % 11 - 5
        parts.append(bx(-0.08, 0.08, i * 0.03, i * 0.03 + 0.028, -0.04, 0.04, "green_light", bevel=0.003).rotated(
            (0, a, 0)))
        parts.append(bx(-0.02, 0.02, i * 0.03 + 0.0, i * 0.03 + 0.029, -0.0405, 0.0405, "paper").rotated((0, a, 0)))
    return obj("objects/money_stack", parts, 4, 0.8, 4, "inner_paper", "paper", label="stacks of banknotes")


# ----------------------------------------------------------------------------------------
# Special breakables: the super bomb and the chest key


@piece
def super_bomb():
    parts = [shapes.ball(0.15, (0, 0.15, 0), "black", 5, 12),
             cyl_y(0, 0, 0.28, 0.32, 0.045, "metal_dark", seg=8),
             cyl_y(0, 0, 0.32, 0.36, 0.008, "cardboard", seg=5),
             cyl_y(0.012, 0, 0.36, 0.4, 0.007, "cardboard", seg=5),
             shapes.ball(0.02, (0.014, 0.41, 0), "fire_yellow", 2, 5),
             shapes.ball(0.035, (-0.06, 0.23, 0.1), "grey_dark", 2, 6, squash=(1, 1, 0.5))]
    return Piece("objects/super_bomb", "SmallObject", [
        Member("Bomb", parts, hp=3, mass=3, shards=8, inner="inner_black", burst="spark", component="SuperBomb",
               collider=("box", (0, 0.16, 0), (0.3, 0.32, 0.3)))], label="super bomb")


@piece
def chest_key():
    cush = [cushion(-0.11, 0.11, 0.0, 0.07, -0.11, 0.11, "fabric_red", 0.35),
            shapes.ball(0.014, (-0.1, 0.055, -0.1), "gold", 2, 5), shapes.ball(0.014, (0.1, 0.055, -0.1), "gold", 2, 5),
            shapes.ball(0.014, (-0.1, 0.055, 0.1), "gold", 2, 5), shapes.ball(0.014, (0.1, 0.055, 0.1), "gold", 2, 5)]
    y = 0.07
    key = [cyl_y(-0.06, 0, y, y + 0.02, 0.04, "gold", seg=10),
           cyl_y(-0.06, 0, y + 0.02, y + 0.021, 0.018, "gold_dark", seg=8),
           bx(-0.025, 0.09, y, y + 0.018, -0.011, 0.011, "gold"),
           bx(0.05, 0.065, y, y + 0.018, 0.011, 0.04, "gold_light"),
           bx(0.075, 0.09, y, y + 0.018, 0.011, 0.032, "gold_light")]
    return Piece("objects/chest_key", "SmallObject", [
        Member("Key", cush + key, hp=3, mass=0.5, shards=6, inner="inner_gold", burst="gold", component="ChestRoomKey")],
        label="chest key on a cushion")
