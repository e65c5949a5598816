"""Simple low-poly hats, modelled in the Head joint's space (its origin is the top of the
neck, 1.53 m above the floor in the bind pose; the hair's top is 0.295 m above it)."""

from __future__ import annotations

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import gltf as G  # noqa: E402

import swatches as S  # noqa: E402

TOP = 0.295   # top of the hair
BAND = 0.235  # where a hat's band sits on the head

HATS = {}


def hat(name, mass):
    def deco(fn):
        HATS[name] = (fn, mass)
        return fn
    return deco


def cyl(r, h, y, sw, seg=8, rt=None, z=0.0, x=0.0):
    return G.cylinder(r, h, segments=seg, uv=S.uv(sw), center=(x, y, z), radius_top=rt, phase=0.5)


def box(size, c, sw):
    return G.box(size, c, S.uv(sw))


@hat("cap", 0.15)
def cap():
    return G.merge([cyl(0.135, 0.08, BAND + 0.04, "blue", rt=0.12),
                    box((0.2, 0.018, 0.12), (0, BAND + 0.01, 0.17), "blue"),
                    box((0.03, 0.02, 0.03), (0, BAND + 0.09, 0), "white")])


@hat("beanie", 0.1)
def beanie():
    return G.merge([cyl(0.137, 0.05, BAND + 0.015, "grey_dark"),
                    cyl(0.133, 0.07, BAND + 0.075, "grey", rt=0.1),
                    G.sphere(0.04, rings=3, segments=6, uv=S.uv("white"), center=(0, BAND + 0.13, 0))])


@hat("beanie_black", 0.1)
def beanie_black():
    return G.merge([cyl(0.137, 0.05, BAND + 0.015, "black"), cyl(0.133, 0.07, BAND + 0.075, "black", rt=0.1)])


@hat("fedora", 0.2)
def fedora():
    return G.merge([cyl(0.21, 0.02, BAND + 0.01, "brown", seg=10),
                    cyl(0.13, 0.11, BAND + 0.07, "brown", seg=8, rt=0.115),
                    cyl(0.132, 0.025, BAND + 0.03, "black", seg=8)])


@hat("party_hat", 0.05)
def party_hat():
    return G.merge([cyl(0.1, 0.2, BAND + 0.14, "party_a", seg=8, rt=0.0),
                    cyl(0.1, 0.02, BAND + 0.05, "party_c", seg=8, rt=0.093),
                    cyl(0.065, 0.02, BAND + 0.12, "party_b", seg=8, rt=0.058),
                    G.sphere(0.025, rings=3, segments=6, uv=S.uv("party_c"), center=(0, BAND + 0.245, 0))])


@hat("bowler", 0.2)
def bowler():
    return G.merge([cyl(0.17, 0.018, BAND + 0.01, "black", seg=10),
                    G.lathe([(0.13, BAND + 0.01), (0.13, BAND + 0.07), (0.1, BAND + 0.12), (0.0, BAND + 0.135)],
                            segments=8, uv=S.uv("black"))])


@hat("headband", 0.03)
def headband():
    return G.merge([cyl(0.128, 0.035, 0.2, "band_red", seg=8),
                    box((0.02, 0.09, 0.02), (0.02, 0.17, -0.135), "band_red")])


@hat("top_hat", 0.25)
def top_hat():
    return G.merge([cyl(0.19, 0.02, BAND + 0.01, "black", seg=10), cyl(0.12, 0.22, BAND + 0.12, "black"),
                    cyl(0.122, 0.035, BAND + 0.04, "red")])


@hat("wide_hat", 0.25)
def wide_hat():
    return G.merge([cyl(0.27, 0.02, BAND + 0.01, "purple", seg=12), cyl(0.13, 0.12, BAND + 0.07, "purple", rt=0.11),
                    cyl(0.132, 0.03, BAND + 0.03, "gold"),
                    box((0.03, 0.2, 0.02), (0.14, BAND + 0.12, -0.03), "feather")])


@hat("chef_hat", 0.08)
def chef_hat():
    return G.merge([cyl(0.128, 0.08, BAND + 0.03, "chef_white"),
                    G.lathe([(0.0, BAND + 0.07), (0.16, BAND + 0.09), (0.17, BAND + 0.2), (0.1, BAND + 0.26),
                             (0.0, BAND + 0.27)], segments=8, uv=S.uv("chef_white"))])


@hat("cowboy_hat", 0.25)
def cowboy_hat():
    brim = G.lathe([(0.27, BAND + 0.05), (0.24, BAND + 0.01), (0.0, BAND + 0.0)], segments=12, uv=S.uv("tan"))
    return G.merge([brim, cyl(0.13, 0.12, BAND + 0.07, "tan", rt=0.105), cyl(0.132, 0.028, BAND + 0.03, "brown_dark"),
                    box((0.1, 0.02, 0.22), (0, BAND + 0.13, 0), "tan")])


@hat("straw_hat", 0.12)
def straw_hat():
    return G.merge([cyl(0.26, 0.018, BAND + 0.01, "straw", seg=12), cyl(0.13, 0.1, BAND + 0.06, "straw", rt=0.12),
                    cyl(0.132, 0.025, BAND + 0.03, "red")])


@hat("straw_hat_old", 0.12)
def straw_hat_old():
    m = G.merge([cyl(0.25, 0.018, BAND + 0.01, "straw_dark", seg=7), cyl(0.12, 0.11, BAND + 0.065, "straw", seg=6, rt=0.08)])
    return m.rotated(euler_deg=(8, 0, -6))


@hat("horned_helmet", 0.4)
def horned_helmet():
    parts = [G.lathe([(0.138, BAND - 0.01), (0.138, BAND + 0.04), (0.11, BAND + 0.1), (0.0, BAND + 0.13)],
                     segments=8, uv=S.uv("steel")),
             cyl(0.14, 0.03, BAND, "gold"),
             box((0.025, 0.12, 0.02), (0, BAND + 0.0, 0.14), "steel")]
    for x in (1, -1):
        horn = G.cylinder(0.035, 0.2, segments=5, uv=S.uv("cream"), radius_top=0.004, phase=0.5)
        horn = horn.rotated(euler_deg=(0, 0, -40 * x)).translated((0.17 * x, BAND + 0.1, 0))
        parts.append(horn)
    return G.merge(parts)


@hat("ice_crown", 0.2)
def ice_crown():
    parts = [cyl(0.135, 0.04, BAND + 0.01, "ice_dark", seg=8)]
    for i in range(7):
        a = 2 * math.pi * i / 7
        h = 0.1 if i % 2 == 0 else 0.07
        parts.append(G.cylinder(0.03, h, segments=4, uv=S.uv("ice"), radius_top=0.0,
                                center=(0.12 * math.sin(a), BAND + 0.03 + h / 2, 0.12 * math.cos(a)), phase=0.5))
    return G.merge(parts)
