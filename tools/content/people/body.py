"""The common body and the looks: low-poly parts, each bound rigidly to one joint of the rig.

Every part is modelled in the bind pose (world coordinates of a person standing at the
origin, facing +Z).  A look is the common body with some regions recoloured and some extra
parts (masks, coats, beards, ...).  Region colours are swatch names of swatches.py.
"""

from __future__ import annotations

import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import gltf as G  # noqa: E402

import rig  # noqa: E402
import swatches as S  # noqa: E402

# The regions of the body and the swatch each takes on the common body.
COMMON = {
    "skin": "skin", "hair": "hair", "shirt": "shirt", "sleeve": "shirt", "collar": "shirt_trim",
    "forearm": "skin", "hand": "skin", "pants": "pants", "belt": "belt", "shoes": "shoes",
    "eye": "eye", "mouth": "mouth", "face": "skin", "neck": "skin", "hair_top": "hair", "hair_back": "hair",
}


class Builder:
    """Collects parts with their joints."""

    def __init__(self):
        self.parts = []  # (joint, Mesh)

    def add(self, joint, mesh):
        self.parts.append((joint, mesh))

    def box(self, joint, size, center, swatch):
        self.add(joint, G.box(size, center, S.uv(swatch)))

    def cyl(self, joint, radius, height, center, swatch, segments=6, radius_top=None, axis="y"):
        self.add(joint, G.cylinder(radius, height, segments=segments, uv=S.uv(swatch), center=center,
                                   radius_top=radius_top, axis=axis, phase=0.5))

    def mesh(self):
        meshes = [m for _, m in self.parts]
        joints = []
        for j, m in self.parts:
            joints += [j] * m.vertex_count
        return G.merge(meshes), joints


def both(fn):
    """Calls fn(side, sign) for the left (+X) and the right (-X) side."""
    fn("L", 1.0)
    fn("R", -1.0)


def body(b: Builder, c: dict, head=True, hair=True, face=True):
    """The common body into b, with region colours c (COMMON overridden)."""
    col = dict(COMMON)
    col.update(c)
    # pelvis, belly, chest
    b.box("Hips", (0.34, 0.19, 0.21), (0, 0.915, 0), col["pants"])
    b.box("Hips", (0.35, 0.045, 0.22), (0, 1.01, 0), col["belt"])
    b.box("Spine", (0.32, 0.17, 0.2), (0, 1.115, 0), col["shirt"])
    b.box("Chest", (0.4, 0.26, 0.23), (0, 1.33, 0), col["shirt"])
    b.box("Chest", (0.2, 0.03, 0.15), (0, 1.475, -0.005), col["collar"])
    b.cyl("Neck", 0.05, 0.09, (0, 1.5, 0), col["neck"])
    if head:
        b.box("Head", (0.22, 0.24, 0.22), (0, 1.655, 0.005), col["face"])
        b.box("Head", (0.03, 0.06, 0.06), (0.12, 1.65, -0.005), col["face"])
        b.box("Head", (0.03, 0.06, 0.06), (-0.12, 1.65, -0.005), col["face"])
        b.box("Head", (0.034, 0.05, 0.035), (0, 1.64, 0.13), col["face"])
    if face:
        b.box("Head", (0.035, 0.04, 0.012), (0.05, 1.68, 0.118), col["eye"])
        b.box("Head", (0.035, 0.04, 0.012), (-0.05, 1.68, 0.118), col["eye"])
        b.box("Head", (0.075, 0.016, 0.012), (0, 1.585, 0.118), col["mouth"])
    if hair:
        b.box("Head", (0.24, 0.06, 0.245), (0, 1.795, 0.0), col["hair_top"])
        b.box("Head", (0.24, 0.17, 0.05), (0, 1.71, -0.1), col["hair_back"])
        b.box("Head", (0.24, 0.035, 0.04), (0, 1.755, 0.105), col["hair_top"])

    def arm(s, x):
        ax = 0.21 * x
        b.cyl("UpperArm." + s, 0.062, 0.3, (ax, 1.32, 0), col["sleeve"])
        b.cyl("LowerArm." + s, 0.048, 0.26, (ax, 1.045, 0), col["forearm"], radius_top=0.052)
        b.box("Hand." + s, (0.06, 0.11, 0.09), (ax, 0.865, 0.005), col["hand"])

    def leg(s, x):
        lx = 0.1 * x
        b.cyl("UpperLeg." + s, 0.08, 0.44, (lx, 0.68, 0), col["pants"], radius_top=0.085)
        b.cyl("LowerLeg." + s, 0.062, 0.42, (lx, 0.28, 0), col["pants"], radius_top=0.07)
        b.box("Foot." + s, (0.105, 0.08, 0.25), (lx, 0.04, 0.045), col["shoes"])

    both(arm)
    both(leg)
