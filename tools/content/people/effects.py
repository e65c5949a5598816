"""The people's effect sprites (RGBA, drawn with numpy) and their particle templates."""

from __future__ import annotations

import math

import numpy as np

SIZE = 64
SS = 4  # supersampling per axis


def _grid():
    n = SIZE * SS
    c = (np.arange(n) + 0.5) / n
    x, y = np.meshgrid(c, c)
    return x, y


def _inside(poly, x, y):
    """Even-odd fill of a polygon [(x, y)] in [0, 1]^2 (y down)."""
    inside = np.zeros(x.shape, bool)
    n = len(poly)
    for i in range(n):
        x0, y0 = poly[i]
        x1, y1 = poly[(i + 1) % n]
        cond = (y0 > y) != (y1 > y)
        xi = x0 + (y - y0) * (x1 - x0) / ((y1 - y0) if y1 != y0 else 1e-9)
        inside ^= cond & (x < xi)
    return inside


def _down(mask):
    return mask.reshape(SIZE, SS, SIZE, SS).mean(axis=(1, 3))


def _compose(layers):
    """layers: [(coverage HxW in [0,1], (r, g, b))] painted in order -> RGBA uint8."""
    rgb = np.zeros((SIZE, SIZE, 3))
    a = np.zeros((SIZE, SIZE))
    for cov, col in layers:
        c = np.array(col, np.float64) / 255.0
        rgb = rgb * (1 - cov[..., None]) + c * cov[..., None]
        a = a + cov * (1 - a)
    out = np.zeros((SIZE, SIZE, 4), np.uint8)
    # straight alpha: colour where covered
    safe = np.where(a > 0, a, 1)[..., None]
    out[..., :3] = np.clip(np.round(rgb / safe * 255), 0, 255).astype(np.uint8)
    out[..., 3] = np.clip(np.round(a * 255), 0, 255).astype(np.uint8)
    return out


def _grow(poly, d):
    """A polygon pushed out from its centre by d (a cheap outline for star-like shapes)."""
    cx = sum(p[0] for p in poly) / len(poly)
    cy = sum(p[1] for p in poly) / len(poly)
    out = []
    for x, y in poly:
        dx, dy = x - cx, y - cy
        ln = math.hypot(dx, dy) or 1.0
        out.append((x + dx / ln * d, y + dy / ln * d))
    return out


def _rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def star():
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        r = 0.44 if i % 2 == 0 else 0.19
        pts.append((0.5 + r * math.cos(a), 0.53 + r * math.sin(a)))
    x, y = _grid()
    return _compose([(_down(_inside(_grow(pts, 0.05), x, y)), (200, 110, 20)),
                     (_down(_inside(pts, x, y)), (255, 226, 60))])


def _shape_union(polys, x, y):
    m = np.zeros(x.shape, bool)
    for p in polys:
        m |= _inside(p, x, y)
    return m


def _outlined(polys, fill, edge, d=0.035):
    x, y = _grid()
    inner = _shape_union(polys, x, y)
    outer = np.zeros(x.shape, bool)
    for ox in (-d, 0, d):
        for oy in (-d, 0, d):
            outer |= _shape_union([[(px + ox, py + oy) for px, py in p] for p in polys], x, y)
    return _compose([(_down(outer), edge), (_down(inner), fill)])


def sleepy_z():
    z = [(0.2, 0.18), (0.8, 0.18), (0.8, 0.32), (0.42, 0.7), (0.8, 0.7), (0.8, 0.84), (0.2, 0.84), (0.2, 0.7),
         (0.58, 0.32), (0.2, 0.32)]
    return _outlined([z], (235, 240, 255), (60, 70, 140))


def exclamation():
    bar = [(0.38, 0.1), (0.62, 0.1), (0.56, 0.64), (0.44, 0.64)]
    dot = _rect(0.4, 0.72, 0.6, 0.9)
    return _outlined([bar, dot], (255, 70, 50), (255, 255, 255), d=0.05)


def grawlix():
    # '#', a spiral-ish '@' ring, '!' and a lightning bolt: the swearing symbols.
    polys = []
    for x in (0.12, 0.24):
        polys.append(_rect(x, 0.12, x + 0.05, 0.46))
    for y in (0.2, 0.34):
        polys.append(_rect(0.06, y, 0.36, y + 0.05))
    ring = []
    for i in range(24):
        a = 2 * math.pi * i / 24
        ring.append((0.72 + 0.17 * math.cos(a), 0.3 + 0.17 * math.sin(a)))
    hole = []
    for i in range(24):
        a = 2 * math.pi * (24 - i) / 24
        hole.append((0.72 + 0.09 * math.cos(a), 0.3 + 0.09 * math.sin(a)))
    polys.append(_rect(0.2, 0.56, 0.28, 0.8))
    polys.append(_rect(0.2, 0.84, 0.28, 0.92))
    polys.append([(0.62, 0.55), (0.82, 0.55), (0.7, 0.7), (0.84, 0.7), (0.56, 0.95), (0.64, 0.76), (0.52, 0.76)])
    x, y = _grid()
    inner = _shape_union(polys + [ring], x, y) & ~_inside(hole, x, y)
    d = 0.03
    outer = np.zeros(x.shape, bool)
    for ox in (-d, 0, d):
        for oy in (-d, 0, d):
            outer |= _shape_union([[(px + ox, py + oy) for px, py in p] for p in polys + [ring]], x, y)
    return _compose([(_down(outer), (30, 20, 20)), (_down(inner), (255, 90, 60))])


SPRITES = {"people_fx_star": star, "people_fx_z": sleepy_z, "people_fx_exclamation": exclamation,
           "people_fx_curse": grawlix}


def particle(**fields):
    base = {"type": "ParticleSystem", "playOnAwake": False}
    base.update(fields)
    return base


# The four effects of a person (each template's root carries the particle system).
EFFECTS = {
    # Stars rising and twinkling round the head while the person lies dazed.
    "knockdown": particle(looping=True, duration=1.0, emissionRate=6, maxParticles=12, startLifetime=[0.8, 1.2],
                          startSpeed=[0.15, 0.35], startSize=[0.09, 0.14], startColor="#ffffffff",
                          endColor="#fff6a000", sizeOverLife=[0.6, 1.2], gravityModifier=-0.02, drag=1.0,
                          shapeAngle=180, shapeRadius=0.18, texture="textures/people_fx_star.png"),
    # Sleepy Z's drifting up (asleep, or knocked out for good).
    "knockout": particle(looping=True, duration=1.5, emissionRate=1.4, maxParticles=6, startLifetime=[1.6, 2.2],
                         startSpeed=[0.05, 0.12], startSize=[0.1, 0.14], startColor="#ffffffff",
                         endColor="#ffffff00", sizeOverLife=[0.7, 1.6], gravityModifier=-0.025, drag=0.5,
                         shapeAngle=180, shapeRadius=0.05, texture="textures/people_fx_z.png"),
    # Swearing symbols popping out for a few seconds after getting up.
    "cursing": particle(looping=False, duration=2.5, emissionRate=3, bursts=[{"time": 0, "count": 2}], maxParticles=8,
                        startLifetime=[0.7, 1.0], startSpeed=[0.3, 0.6], startSize=[0.16, 0.22],
                        startColor="#ffffffff", endColor="#ffffff00", sizeOverLife=[0.5, 1.1], gravityModifier=-0.03,
                        drag=2.0, shapeAngle=50, shapeRadius=0.08, texture="textures/people_fx_curse.png"),
    # One big exclamation mark when the person jumps up in a freak-out.
    "exclamation": particle(looping=False, duration=0.5, emissionRate=0, bursts=[{"time": 0, "count": 1}], maxParticles=1,
                            startLifetime=[1.3, 1.3], startSpeed=[0.0, 0.0], startSize=[0.3, 0.3],
                            startColor="#ffffffff", endColor="#ffffff00", sizeOverLife=[1.0, 1.3],
                            gravityModifier=-0.02, shapeAngle=0, shapeRadius=0.0,
                            texture="textures/people_fx_exclamation.png"),
}
