"""The weapon models: one builder per weapon, `build(key, tier) -> Mesh`.

Conventions: metres, Y up, the weapon's face (the side that reads best: a screen, a dial, a
label) towards +Z.  Tier 0 is the plain weapon, tier 1 a painted or striped colourway (where
it can, it reuses tier 0's geometry so the file only stores new texture coordinates), tier 2
the gold, premium version with extra detail.  Prize and skin-fill weapons have tier 0 only.
"""

from __future__ import annotations

import math

import numpy as np

from shapes import (U, arc, ball, banded_ball, box, cbox, cone, cyl, disc, ext, flat, gem, hull, lathe, plate,  # noqa: F401
                    merge, mirror_x, orient, path, recolor, rod, rot, segment_ball, sphere_decal, star, torus)

BUILDERS = {}


def weapon(key):
    def deco(fn):
        BUILDERS[key] = fn
        return fn
    return deco


def build(key, tier):
    return BUILDERS[key](tier)


def pick(tier, *schemes):
    return schemes[min(tier, len(schemes) - 1)]


# ----------------------------------------------------------------------------------------
# Tier 2 trimmings


def jewels(spots, r, cols=("red", "blue")):
    """Gems set into a surface: spots are (position, outward direction)."""
    return [gem(r, cols[i % len(cols)], p, d, seg=4) for i, (p, d) in enumerate(spots)]


def sparkle(r, center, axis="z", col="gold_light"):
    return star(r, r * 0.34, 4, r * 0.12, col, center, axis)


# ----------------------------------------------------------------------------------------
# Starting set


@weapon("Anvil")
def anvil(t):
    c = pick(t, dict(body="iron", face="metal", base="iron_dark", band="iron"),
             dict(body="red", face="metal_light", base="red_dark", band="white"),
             dict(body="gold", face="gold_light", base="gold_dark", band="gold_dark"))
    # side profile in the XY plane, horn towards -X
    outline = [(-0.20, 0.19), (-0.11, 0.16), (-0.09, 0.14), (0.13, 0.14), (0.17, 0.16), (0.17, 0.23),
               (-0.08, 0.23), (-0.14, 0.22)]
    top = ext(outline, 0.13, c["face"], c["body"])
    horn_tip = ext([(-0.27, 0.205), (-0.20, 0.19), (-0.14, 0.22), (-0.20, 0.215)], 0.05, c["body"])
    waist = ext([(-0.06, 0.04), (0.11, 0.04), (0.08, 0.14), (-0.04, 0.14)], 0.09, c["body"])
    base = ext([(-0.13, 0.0), (0.17, 0.0), (0.13, 0.045), (-0.09, 0.045)], 0.17, c["base"])
    band = box((0.31, 0.014, 0.132), (0.0, 0.185, 0), c["band"])
    parts = [top, horn_tip, waist, base, band]
    if t == 2:
        parts += jewels([((0.025, 0.09, 0.045), "z"), ((0.025, 0.09, -0.045), "-z")], 0.024)
        parts += [sparkle(0.035, (-0.2, 0.26, 0.0)), crown(0.045, (0.06, 0.23, 0))]
    return merge(parts).translated((0, -0.115, 0))


def crown(r, center, col="gold_light", jewel="red"):
    """A little crown, the premium tier's signature: a five-sided band, five points, a jewel."""
    ring = cyl(r, r * 0.6, col, 5, center=(0, r * 0.3, 0))
    spikes = []
    for a in np.linspace(0, 2 * math.pi, 5, endpoint=False):
        d = (math.sin(a), 0.0, math.cos(a))
        tri = plate([(-r * 0.5, 0.0), (r * 0.5, 0.0), (0.0, r * 0.75)], 0.002, col)
        spikes.append(orient(tri, d).translated((r * 0.82 * d[0], r * 0.6, r * 0.82 * d[2])))
    top = gem(r * 0.38, jewel, (0, r * 0.32, r * 0.86), seg=4)
    return merge([ring, top] + spikes).translated(center)


@weapon("Ball")
def ball_(t):
    c = pick(t, ("white", "black"), ("yellow", "blue"), ("white", "gold"))
    m = football(0.11, c[0], c[1])
    if t == 2:
        m = merge([m] + jewels([((0, 0.108, 0.0), "y"), ((0.0, 0.0, 0.108), "z")], 0.024))
    return m


def football(r, light, dark):
    """Truncated icosahedron: dark pentagons, light hexagons."""
    from lib import gltf
    phi = (1 + 5 ** 0.5) / 2
    ico = np.array([(-1, phi, 0), (1, phi, 0), (-1, -phi, 0), (1, -phi, 0), (0, -1, phi), (0, 1, phi),
                    (0, -1, -phi), (0, 1, -phi), (phi, 0, -1), (phi, 0, 1), (-phi, 0, -1), (-phi, 0, 1)], float)
    ico /= np.linalg.norm(ico, axis=1, keepdims=True)
    pts = []
    for i in range(12):
        for j in range(i + 1, 12):
            if ico[i] @ ico[j] > 0.4:  # neighbours on the icosahedron
                pts += [ico[i] + (ico[j] - ico[i]) / 3, ico[i] + 2 * (ico[j] - ico[i]) / 3]
    pts = np.array(pts)
    pts /= np.linalg.norm(pts, axis=1, keepdims=True)
    m = gltf.hull(pts * r, U(light))
    pent = (m.normals.astype(float) @ ico.T).max(axis=1) > 0.99
    m.uvs[pent] = U(dark)
    return m


@weapon("Bomb")
def bomb(t):
    c = pick(t, dict(body="black", cap="grey_dark", band="black", fuse="tan"),
             dict(body="red", cap="grey_dark", band="white", fuse="tan"),
             dict(body="gold", cap="gold_dark", band="red", fuse="tan"))
    r = 0.11
    body = banded_ball(r, [c["body"], c["body"], c["band"], c["body"], c["body"]], seg=9)
    capm = cyl(0.04, 0.05, c["cap"], 6, center=(0, r + 0.008, 0))
    fuse = path([(0, r + 0.03, 0), (0.008, r + 0.065, 0), (0.035, r + 0.085, 0)], 0.008, c["fuse"], 4)
    spark = star(0.026, 0.011, 5, 0.008, "fire_yellow", (0.042, r + 0.09, 0))
    parts = [body, capm, fuse, spark]
    if t == 2:
        parts += jewels([((r * 0.7, 0.0, r * 0.7), (0.7, 0, 0.7)), ((-r * 0.7, 0.0, r * 0.7), (-0.7, 0, 0.7))], 0.024)
        parts.append(sparkle(0.03, (-0.06, r + 0.02, 0.04)))
    return merge(parts).translated((0, -0.02, 0))


@weapon("Boot")
def boot(t):
    c = pick(t, dict(upper="leather", sole="leather_dark", lace="cream", toe="leather", cuff="leather_dark"),
             dict(upper="red", sole="white", lace="white", toe="white", cuff="yellow"),
             dict(upper="gold", sole="leather_dark", lace="red", toe="gold_dark", cuff="gold_dark"))
    up = [(-0.085, 0.035), (0.06, 0.035), (0.105, 0.05), (0.115, 0.08), (0.06, 0.10), (0.02, 0.11),
          (0.02, 0.24), (-0.085, 0.24)]
    upper = ext(up, 0.085, c["upper"])
    sole = ext([(-0.09, 0.0), (0.11, 0.0), (0.125, 0.02), (0.115, 0.04), (-0.09, 0.04)], 0.095, c["sole"])
    heel = box((0.05, 0.02, 0.09), (-0.062, 0.0, 0), c["sole"])
    cuff = box((0.115, 0.03, 0.095), (-0.032, 0.235, 0), c["cuff"])
    toe = ext([(0.06, 0.035), (0.105, 0.05), (0.115, 0.08), (0.075, 0.095)], 0.09, c["toe"])
    laces = [box((0.012, 0.006, 0.092), (0.02 - 0.004 * i, 0.125 + 0.03 * i, 0), c["lace"]) for i in range(3)]
    parts = [upper, sole, heel, cuff, toe] + laces
    if t == 2:
        spur = merge([rod((-0.09, 0.05, 0), (-0.125, 0.05, 0), 0.006, "gold_light", 4),
                      star(0.028, 0.012, 6, 0.006, "gold_light", (-0.13, 0.05, 0))])
        parts += [spur, star(0.03, 0.013, 5, 0.008, "red", (-0.03, 0.17, 0.044)),
                  star(0.03, 0.013, 5, 0.008, "red", (-0.03, 0.17, -0.044))]
    return merge(parts).translated((0, -0.12, 0))


@weapon("Brick")
def brick(t):
    c = pick(t, dict(body="brick_red", mid="brick_red", hole="brick_dark"),
             dict(body="blue", mid="white", hole="blue_dark"),
             dict(body="gold", mid="gold", hole="gold_dark"))
    w, h, d = 0.22, 0.07, 0.10
    if t == 2:
        # the premium brick is a gold bar
        bar = hull([(x * w / 2, -h / 2, z * d / 2) for x in (-1, 1) for z in (-1, 1)] +
                   [(x * (w / 2 - 0.02), h / 2, z * (d / 2 - 0.015)) for x in (-1, 1) for z in (-1, 1)], "gold")
        stamp = flat([(-0.05, -0.02), (0.05, -0.02), (0.05, 0.02), (-0.05, 0.02)], "gold_light", (0, h / 2 + 0.0008, 0), "y")
        return merge([bar, stamp, star(0.016, 0.007, 5, 0.004, "gold_dark", (0, h / 2 + 0.002, 0), "y")] +
                     jewels([((-0.06, 0, 0.0425), (0, 0.35, 1)), ((0.06, 0, 0.0425), (0, 0.35, 1))], 0.02) +
                     [sparkle(0.03, (0.1, 0.05, 0.03))])
    # three slabs so the painted brick can carry a white stripe on the same geometry
    parts = [cbox((w * 0.36, h, d), (-w * 0.32, 0, 0), c["body"], 0.08),
             box((w * 0.28, h * 0.985, d * 0.985), (0, 0, 0), c["mid"]),
             cbox((w * 0.36, h, d), (w * 0.32, 0, 0), c["body"], 0.08)]
    parts += [disc(0.017, c["hole"], 6, (x, h / 2 + 0.0008, 0), "y") for x in (-0.065, 0.0, 0.065)]
    return merge(parts)


@weapon("Clock")
def clock(t):
    c = pick(t, dict(body="red", face="white", bell="metal", metal="metal_dark", hand="black"),
             dict(body="teal", face="cream", bell="yellow", metal="yellow_dark", hand="navy"),
             dict(body="gold", face="white", bell="gold_light", metal="gold_dark", hand="black"))
    r = 0.075
    body = cyl(r, 0.05, c["body"], 10, "z", phase=0.5)
    face = disc(r * 0.84, c["face"], 10, (0, 0, 0.0255), phase=0.5)
    hands = [box((0.007, 0.05, 0.004), (0, 0.02, 0.028), c["hand"]),
             rot(box((0.007, 0.036, 0.004), (0, 0.014, 0.029), c["hand"]), z=-65),
             disc(0.008, "red", 5, (0, 0, 0.031))]
    ticks = [disc(0.006, c["hand"], 4, (0.053 * math.sin(a), 0.053 * math.cos(a), 0.0262))
             for a in np.linspace(0, 2 * math.pi, 4, endpoint=False)]
    bells = [rot(lathe([(0.034, 0), (0.03, 0.016), (0.0, 0.032)], c["bell"], 6), z=s * 35).translated((s * 0.05, 0.066, 0))
             for s in (-1, 1)]
    hammer = rod((0, 0.07, 0), (0, 0.098, 0), 0.004, c["metal"], 4)
    knob = box((0.05, 0.008, 0.012), (0, 0.1, 0), c["metal"])
    feet = [rod((s * 0.04, -0.058, 0), (s * 0.062, -0.095, 0), 0.006, c["metal"], 4) for s in (-1, 1)]
    parts = [body, face, hammer, knob] + hands + ticks + bells + feet
    if t == 2:
        parts += jewels([((0.053 * math.sin(a), 0.053 * math.cos(a), 0.027), "z")
                         for a in (math.pi / 2, 3 * math.pi / 2)], 0.013)
        parts.append(crown(0.034, (0, 0.104, 0)))
    return merge(parts)


@weapon("CRT")
def crt(t):
    c = pick(t, dict(case="grey_light", front="grey", screen="screen_blue", glow="screen_glow", knob="grey_dark", ant="metal"),
             dict(case="orange", front="cream", screen="screen_green", glow="lime", knob="red", ant="metal"),
             dict(case="gold", front="gold_dark", screen="screen_blue", glow="screen_glow", knob="red", ant="gold_light"))
    w, h = 0.40, 0.32
    front = cbox((w, h, 0.08), (0, 0, 0.10), c["case"], 0.12)
    back = hull([(x * 0.17, y * 0.13, 0.06) for x in (-1, 1) for y in (-1, 1)] +
                [(x * 0.10, y * 0.08, -0.17) for x in (-1, 1) for y in (-1, 1)], c["case"])
    bezel = box((0.29, 0.23, 0.01), (-0.035, 0.0, 0.142), c["front"])
    screen = flat([(-0.125, -0.095), (0.125, -0.095), (0.125, 0.095), (-0.125, 0.095)], c["screen"], (-0.035, 0, 0.1475))
    shine = flat([(-0.035, -0.012), (0.035, -0.012), (0.035, 0.012), (-0.035, 0.012)], c["glow"], (-0.1, 0.055, 0.148))
    knobs = [cyl(0.016, 0.014, c["knob"], 6, "z", (0.16, y, 0.146)) for y in (0.06, 0.0)]
    grill = [flat([(-0.025, -0.003), (0.025, -0.003), (0.025, 0.003), (-0.025, 0.003)], c["knob"], (0.16, y, 0.1405))
             for y in (-0.05, -0.07, -0.09)]
    ants = [rod((0, h / 2, 0.05), (s * 0.12, h / 2 + 0.16, 0.03), 0.004, c["ant"], 4) for s in (-1, 1)]
    antbase = cyl(0.03, 0.02, c["knob"], 6, center=(0, h / 2 + 0.005, 0.05))
    parts = [front, back, bezel, screen, shine, antbase] + knobs + grill + ants
    if t == 2:
        parts += [star(0.04, 0.017, 5, 0.006, "gold_light", (-0.035, 0.0, 0.149)), crown(0.05, (0, h / 2 + 0.015, 0.1))]
    return merge(parts).translated((0, 0, -0.02))


@weapon("Dynamite")
def dynamite(t):
    c = pick(t, dict(stick="red", end="cream", tape="black", fuse="tan"),
             dict(stick="orange", end="yellow", tape="navy", fuse="tan"),
             dict(stick="gold", end="red", tape="red", fuse="tan"))
    r, h = 0.024, 0.20
    pos = [(-0.024, -0.013), (0.024, -0.013), (0.0, 0.028)]
    parts = [lathe([(r, -h / 2), (r, h / 2 - 0.006), (r * 0.8, h / 2)], [c["stick"], c["end"]], 6, center=(x, 0, z))
             for x, z in pos]
    parts += [box((0.1, 0.024, 0.094), (0, y, 0.007), c["tape"]) for y in (-0.05, 0.05)]
    parts.append(path([(0, h / 2 - 0.005, 0.028), (0.006, h / 2 + 0.03, 0.028), (0.03, h / 2 + 0.05, 0.028)], 0.005, c["fuse"], 3))
    parts.append(star(0.02, 0.009, 5, 0.006, "fire_yellow", (0.034, h / 2 + 0.056, 0.028)))
    if t == 2:
        parts += jewels([((x, 0.05, 0.055), "z") for x in (-0.03, 0.03)], 0.014, ("blue",))
        parts += [star(0.03, 0.013, 5, 0.006, "gold_light", (0, -0.05, 0.055))]
    return merge(parts)


@weapon("Fireworks")
def fireworks(t):
    c = pick(t, dict(body="red", stripe="red", nose="yellow", fin="blue", stick="wood_light"),
             dict(body="blue", stripe="white", nose="red", fin="yellow", stick="wood_light"),
             dict(body="gold", stripe="red", nose="gold_light", fin="red", stick="gold_dark"))
    r = 0.034
    body = lathe([(r, 0.0), (r, 0.06), (r, 0.09), (r, 0.15), (r, 0.18)], [c["body"], c["stripe"], c["body"], c["stripe"]], 8)
    nose = cone(r * 1.15, 0.09, c["nose"], 8, center=(0, 0.225, 0))
    fins = [rot(ext([(0, 0.0), (0.05, -0.02), (0.05, 0.02), (0, 0.06)], 0.006, c["fin"]).translated((r - 0.004, 0.0, 0)), y=a)
            for a in (0, 120, 240)]
    stick = box((0.01, 0.26, 0.01), (r + 0.003, -0.08, 0), c["stick"])
    fuse = path([(0, 0.0, 0), (0, -0.03, 0.0), (-0.012, -0.05, 0)], 0.004, "tan", 4)
    parts = [body, nose, stick, fuse] + fins
    if t == 2:
        parts += [star(0.034, 0.014, 5, 0.008, "gold_light", (0, 0.29, 0)),
                  star(0.02, 0.008, 5, 0.004, "white", (0, 0.12, r + 0.002)),
                  star(0.02, 0.008, 5, 0.004, "white", (0, 0.12, -r - 0.002))]
    return merge(parts).translated((0, -0.06, 0))


# ----------------------------------------------------------------------------------------
# Weapon group 1


@weapon("Grenade")
def grenade(t):
    c = pick(t, dict(a="green_dark", b="green", top="metal", lever="metal", ring="metal_light"),
             dict(a="tan", b="beige", top="brown", lever="metal", ring="red"),
             dict(a="gold", b="gold_dark", top="gold_light", lever="gold_light", ring="red"))
    r = 0.05
    body = checker_ball(r, c["a"], c["b"], rings=5, seg=8, squash=(1, 1.25, 1))
    top = cyl(0.02, 0.03, c["top"], 6, center=(0, r * 1.25 + 0.01, 0))
    lever = path([(0.0, r * 1.25 + 0.02, 0.0), (0.028, r * 1.25 + 0.02, 0.0), (0.045, r * 0.6, 0.0), (0.04, 0.0, 0.0)],
                 0.005, c["lever"], 4)
    ring = torus(0.017, 0.0035, c["ring"], 6, 3, "z", (-0.032, r * 1.25 + 0.015, 0))
    parts = [body, top, lever, ring]
    if t == 2:
        parts += jewels([((0, 0, r), "z"), ((0, 0, -r), "-z")], 0.018)
        parts += [star(0.025, 0.011, 5, 0.006, "red", (0, r * 1.25 + 0.036, 0), "y")]
    return merge(parts)


def on_surface(m, direction, sink=0.3):
    """Where a ray from the centre of a convex mesh along direction leaves it, and the face
    normal there: a spot for a gem (sunk a little into the surface)."""
    d = np.asarray(direction, float) / np.linalg.norm(direction)
    tri = m.indices
    p = m.positions.astype(float)
    n = m.normals[tri[:, 0]].astype(float)
    c = (p.min(axis=0) + p.max(axis=0)) / 2
    dist = np.einsum("ij,ij->i", n, p[tri[:, 0]] - c)  # plane offsets from the centre
    facing = n @ d
    t = np.where(facing > 1e-6, dist / np.maximum(facing, 1e-6), np.inf)
    k = int(np.argmin(t))
    point = c + d * t[k]
    return (tuple(point - n[k] * 0.004 * sink), tuple(n[k]))


def checker_ball(r, a, b, rings=5, seg=8, squash=(1, 1, 1)):
    from lib import gltf
    m = gltf.sphere(r, rings, seg, U(a))
    tri = m.indices
    cen = m.positions[tri].astype(float).mean(axis=1)
    ang = (np.arctan2(cen[:, 0], cen[:, 2]) / (2 * math.pi)) % 1.0
    k = np.floor(ang * seg + 1e-6).astype(int)  # both triangles of a quad fall in one segment
    lat = np.floor((np.arccos(np.clip(-cen[:, 1] / np.linalg.norm(cen, axis=1), -1, 1)) / math.pi) * rings).astype(int)
    odd = (k + lat) % 2 == 1
    for ti in np.nonzero(odd)[0]:
        m.uvs[tri[ti]] = U(b)
    return m.scaled(squash)


@weapon("Hammer")
def hammer(t):
    c = pick(t, dict(handle="wood_light", grip="wood", head="metal", face="metal_dark"),
             dict(handle="red", grip="black", head="metal_light", face="metal_dark"),
             dict(handle="black", grip="gold", head="gold", face="gold_dark"))
    handle = box((0.03, 0.28, 0.022), (0, 0.0, 0), c["handle"])
    grip = box((0.036, 0.09, 0.028), (0, -0.1, 0), c["grip"])
    head = cbox((0.11, 0.048, 0.048), (0.015, 0.15, 0), c["head"], 0.1)
    face = cyl(0.028, 0.022, c["face"], 8, "x", (0.075, 0.15, 0))
    claw = merge([ext([(-0.035, 0.174), (-0.08, 0.17), (-0.12, 0.13), (-0.11, 0.125), (-0.075, 0.148), (-0.035, 0.128)], 0.016,
                      c["head"], center=(0, 0, s * 0.012)) for s in (-1, 1)])
    parts = [handle, grip, head, face, claw]
    if t == 2:
        parts += jewels([((0.015, 0.15, 0.024), "z"), ((0.015, 0.15, -0.024), "-z")], 0.017)
        parts += [sparkle(0.028, (0.09, 0.2, 0.0))]
    return merge(parts).translated((0, -0.03, 0))


@weapon("Iron")
def iron(t):
    c = pick(t, dict(body="pastel_sky", plate="metal_light", handle="white", dial="blue", cord="grey_dark"),
             dict(body="pink", plate="metal_light", handle="white", dial="yellow", cord="grey_dark"),
             dict(body="gold", plate="chrome", handle="gold_light", dial="red", cord="black"))
    sole = ext([(-0.10, -0.045), (0.04, -0.05), (0.13, 0.0), (0.04, 0.05), (-0.10, 0.045)], 0.018, c["plate"], axis="y")
    body = hull([(-0.10, 0.009, 0.045), (-0.10, 0.009, -0.045), (0.04, 0.009, 0.05), (0.04, 0.009, -0.05), (0.13, 0.009, 0.0),
                 (-0.09, 0.05, 0.038), (-0.09, 0.05, -0.038), (0.03, 0.05, 0.035), (0.03, 0.05, -0.035), (0.09, 0.04, 0.0)],
                c["body"])
    handle = path([(-0.07, 0.05, 0), (-0.06, 0.11, 0), (0.05, 0.11, 0), (0.07, 0.05, 0)], 0.013, c["handle"], 6)
    dial = cyl(0.02, 0.012, c["dial"], 8, "z", (-0.03, 0.033, 0.042))
    cord = path([(-0.10, 0.04, 0), (-0.13, 0.05, 0), (-0.15, 0.03, 0)], 0.006, c["cord"], 4)
    parts = [sole, body, handle, dial, cord]
    if t == 2:
        parts += [gem(0.018, "red", (0.0, 0.125, 0.0), "y", seg=4), star(0.022, 0.009, 5, 0.004, "gold_light", (0.055, 0.03, 0.042)),
                  star(0.022, 0.009, 5, 0.004, "gold_light", (0.055, 0.03, -0.042), "-z")]
    return merge(parts).translated((0, -0.05, 0))


@weapon("Ketchup")
def ketchup(t):
    c = pick(t, dict(body="ketchup", label="white", cap="white", mark="green"),
             dict(body="mustard", label="red", cap="red", mark="white"),
             dict(body="gold", label="red", cap="gold_light", mark="gold_light"))
    body = lathe([(0.028, 0.0), (0.034, 0.01), (0.034, 0.05), (0.034, 0.10), (0.032, 0.13), (0.022, 0.16)],
                 [c["body"], c["body"], c["label"], c["body"], c["body"]], 8, phase=0.5)
    cap = lathe([(0.022, 0.158), (0.022, 0.178), (0.01, 0.185), (0.006, 0.205), (0.0, 0.21)], c["cap"], 6)
    tomato = disc(0.014, c["mark"], 6, (0, 0.075, 0.0326))
    leaf = disc(0.008, "leaf_green" if t != 0 else "red", 3, (0, 0.092, 0.0326), phase=0.25)
    parts = [body, cap, tomato, leaf]
    if t == 2:
        parts += [gem(0.016, "red", (0, 0.075, 0.033), seg=4), crown(0.028, (0, 0.205, 0))]
    return merge(parts).translated((0, -0.1, 0))


@weapon("OldPhone")
def old_phone(t):
    c = pick(t, dict(body="black", dial="cream", hand="black", holes="grey_dark"),
             dict(body="red", dial="white", hand="red", holes="red_dark"),
             dict(body="gold", dial="cream", hand="gold", holes="gold_dark"))
    base = hull([(x * 0.09, 0, z * 0.08) for x in (-1, 1) for z in (-1, 1)] +
                [(x * 0.065, 0.07, z) for x in (-1, 1) for z in (-0.05, 0.04)] +
                [(x * 0.075, 0.05, 0.085) for x in (-1, 1)], c["body"])
    tilt = -28
    dialp = rot(cyl(0.046, 0.01, c["dial"], 8, "z", phase=0.5), x=tilt).translated((0, 0.043, 0.075))
    holes = [rot(disc(0.008, c["holes"], 5, (0.031 * math.cos(a), 0.031 * math.sin(a), 0.0055)), x=tilt).translated((0, 0.043, 0.075))
             for a in np.linspace(0.3, 5.2, 7)]
    hub = rot(disc(0.013, c["body"], 6, (0, 0, 0.0056)), x=tilt).translated((0, 0.043, 0.075))
    handset = merge([box((0.17, 0.025, 0.035), (0, 0.095, -0.005), c["hand"]),
                     hull([(x, y, z) for x in (-0.11, -0.062) for y in (0.068, 0.1) for z in (-0.03, 0.02)] +
                          [(-0.108, 0.066, -0.005)], c["hand"]),
                     hull([(x, y, z) for x in (0.062, 0.11) for y in (0.068, 0.1) for z in (-0.03, 0.02)] +
                          [(0.108, 0.066, -0.005)], c["hand"])])
    cradle = [box((0.02, 0.03, 0.03), (s * 0.05, 0.075, -0.005), c["body"]) for s in (-1, 1)]
    cord = path([(-0.09, 0.07, 0.0), (-0.12, 0.04, 0.02), (-0.105, 0.01, 0.05)], 0.005, c["hand"], 4)
    parts = [base, dialp, hub, handset, cord] + holes + cradle
    if t == 2:
        parts += [gem(0.018, "red", (0, 0.112, -0.005), "y", seg=4), sparkle(0.03, (0.1, 0.12, 0.0))]
    return merge(parts).translated((0, -0.055, 0))


@weapon("Plunger")
def plunger(t):
    c = pick(t, dict(cup="red", stick="wood_light", knob="wood", band="wood_light"),
             dict(cup="blue", stick="white", knob="blue", band="blue"),
             dict(cup="gold", stick="black", knob="gold", band="gold"))
    cup = lathe([(0.066, 0.0), (0.06, 0.03), (0.035, 0.065), (0.012, 0.078)], c["cup"], 8, cap="black", phase=0.5)
    stick = lathe([(0.011, 0.07), (0.011, 0.16), (0.0115, 0.18), (0.011, 0.24), (0.0115, 0.26), (0.011, 0.37)],
                  [c["stick"], c["band"], c["stick"], c["band"], c["stick"]], 6)
    knob = ball(0.021, c["knob"], 3, 5, (0, 0.375, 0))
    parts = [cup, stick, knob]
    if t == 2:
        parts += jewels([((0, 0.04, 0.055), (0, 0.5, 1)), ((0.055, 0.04, 0), (1, 0.5, 0))], 0.016)
        parts += [star(0.03, 0.013, 5, 0.006, "gold_light", (0, 0.415, 0))]
    return merge(parts).translated((0, -0.17, 0))


@weapon("Pot")
def pot(t):
    c = pick(t, dict(body="metal", band="metal", lid="metal_light", handle="black"),
             dict(body="red", band="white", lid="red", handle="black"),
             dict(body="gold", band="gold_dark", lid="gold_light", handle="wood_dark"))
    body = lathe([(0.09, 0.0), (0.095, 0.04), (0.095, 0.055), (0.095, 0.11)],
                 [c["body"], c["band"], c["body"]], 9, phase=0.5)
    lid = lathe([(0.1, 0.11), (0.055, 0.14), (0.0, 0.145)], c["lid"], 9, phase=0.5)
    knob = cyl(0.014, 0.02, c["handle"], 6, center=(0, 0.152, 0))
    handles = [box((0.04, 0.015, 0.03), (s * 0.11, 0.09, 0), c["handle"]) for s in (-1, 1)]
    parts = [body, lid, knob] + handles
    if t == 2:
        parts += jewels([((0, 0.075, 0.095), "z"), ((0, 0.075, -0.095), "-z")], 0.018)
        parts += [crown(0.036, (0, 0.16, 0))]
    return merge(parts).translated((0, -0.07, 0))


@weapon("Present")
def present(t):
    c = pick(t, dict(box="blue", ribbon="yellow", lid="blue"),
             dict(box="pink", ribbon="white", lid="red"),
             dict(box="gold", ribbon="red", lid="gold"))
    s = 0.16
    body = box((s, s * 0.8, s), (0, 0, 0), c["box"])
    lid = box((s * 1.06, s * 0.18, s * 1.06), (0, s * 0.42, 0), c["lid"])
    rib = [box((0.03, s * 0.82, s * 1.01), (0, 0, 0), c["ribbon"]), box((s * 1.01, s * 0.82, 0.03), (0, 0, 0), c["ribbon"]),
           box((0.032, s * 0.2, s * 1.08), (0, s * 0.42, 0), c["ribbon"]), box((s * 1.08, s * 0.2, 0.032), (0, s * 0.42, 0), c["ribbon"])]
    bow = [rot(ext([(0, 0), (0.055, 0.035), (0.06, -0.01)], 0.02, c["ribbon"]), y=a).translated((0, s * 0.52, 0)) for a in (45, 225)]
    bow += [rot(ext([(0, 0), (0.045, 0.028), (0.05, -0.008)], 0.018, c["ribbon"]), y=a).translated((0, s * 0.52, 0)) for a in (-45, 135)]
    knot = ball(0.018, c["ribbon"], 3, 6, (0, s * 0.53, 0))
    parts = [body, lid, knot] + rib + bow
    if t == 2:
        parts += jewels([((0, -0.0, s / 2 + 0.004), "z"), ((s / 2 + 0.004, 0.0, 0), "x")], 0.02, ("blue",))
        parts += [star(0.024, 0.01, 5, 0.005, "white", (0.045, -0.035, s / 2 + 0.001)),
                  star(0.024, 0.01, 5, 0.005, "white", (-0.045, 0.03, s / 2 + 0.001)), sparkle(0.03, (0.06, 0.13, 0.06))]
    return merge(parts)


@weapon("Pumpkin")
def pumpkin(t):
    c = pick(t, dict(a="pumpkin", b="pumpkin_dark", stem="stem", face="pumpkin_dark"),
             dict(a="pumpkin", b="pumpkin_dark", stem="stem", face="black"),
             dict(a="gold", b="gold_dark", stem="green", face="black"))
    r = 0.14
    body = segment_ball(r, [c["a"], c["b"]] * 5, rings=5, squash=(1, 0.78, 1))
    stem = path([(0, r * 0.7, 0), (0.01, r * 0.9, 0), (0.03, r * 0.98, 0)], 0.013, c["stem"], 5)
    leaf = rot(ext([(0, 0), (0.05, 0.02), (0.07, -0.01), (0.03, -0.02)], 0.004, "leaf_green"), x=-70).translated((-0.01, r * 0.78, 0))
    # the carved face is painted on every tier: faint on the plain pumpkin, dark once carved
    face = sphere_decal(["  X    X  ",
                         " XXX  XXX ",
                         "          ",
                         " X X  X X ",
                         " XXXXXXXX ",
                         "  XX  XX  "], 0.017, r, c["face"], radii=(r * 0.97, r * 0.78 * 0.97, r * 0.97), center=(0, 0.004, 0))
    parts = [body, stem, leaf, face]
    if t == 2:
        parts += jewels([((s * 0.034, 0.035, r * 0.93), "z") for s in (-1, 1)], 0.013, ("red",))
        parts.append(crown(0.05, (0.0, r * 0.74, 0)))
    return merge(parts)


# ----------------------------------------------------------------------------------------
# Weapon group 2


@weapon("Spade")
def spade(t):
    c = pick(t, dict(blade="metal", shaft="wood_light", grip="black", collar="metal_dark"),
             dict(blade="red", shaft="wood_light", grip="red", collar="black"),
             dict(blade="gold", shaft="wood_dark", grip="gold", collar="gold_dark"))
    blade = ext([(-0.075, 0.0), (0.075, 0.0), (0.08, -0.15), (0.0, -0.21), (-0.08, -0.15)], 0.012, c["blade"])
    collar = cbox((0.05, 0.05, 0.03), (0, 0.01, 0), c["collar"], 0.2)
    shaft = cyl(0.015, 0.34, c["shaft"], 6, center=(0, 0.2, 0))
    grip = merge([box((0.1, 0.022, 0.026), (0, 0.42, 0), c["grip"]),
                  rod((-0.045, 0.41, 0), (-0.015, 0.36, 0), 0.011, c["grip"], 4),
                  rod((0.045, 0.41, 0), (0.015, 0.36, 0), 0.011, c["grip"], 4)])
    parts = [blade, collar, shaft, grip]
    if t == 2:
        parts += jewels([((0, -0.09, 0.007), "z"), ((0, -0.09, -0.007), "-z")], 0.02, ("blue",))
        parts += [star(0.024, 0.01, 5, 0.005, "gold_light", (0, 0.435, 0.014)), sparkle(0.03, (0.07, -0.03, 0.01))]
    return merge(parts).translated((0, -0.11, 0))


@weapon("Stone")
def stone(t):
    rng = np.random.default_rng(7)
    pts = rng.normal(size=(40, 3))
    pts /= np.linalg.norm(pts, axis=1, keepdims=True)
    pts *= rng.uniform(0.9, 1.05, size=(40, 1))
    pts *= (0.09, 0.062, 0.078)
    col = pick(t, ("stone", "stone_light", "stone_dark"), ("stone_light", "leaf_green", "stone"),
               ("gold", "gold_light", "gold_dark"))
    m = hull(pts, col[0])
    # a little shading by facet: top facets light (moss on the mossy stone), undersides dark
    m.uvs[m.normals[:, 1] > 0.55] = U(col[1])
    m.uvs[m.normals[:, 1] < -0.6] = U(col[2])
    parts = [m]
    if t == 2:
        parts += jewels([on_surface(m, d) for d in ((0.0, 0.1, 1.0), (1.0, 0.5, 0.8))], 0.026, ("red", "blue"))
        top, _ = on_surface(m, (0.3, 1.0, 0.3))
        parts.append(sparkle(0.03, (top[0] + 0.02, top[1] + 0.02, top[2])))
    return merge(parts)


@weapon("Tire")
def tire(t):
    c = pick(t, dict(rubber="rubber_black", wall="rubber_black", rim="metal", hub="metal_dark"),
             dict(rubber="rubber_black", wall="white", rim="red", hub="metal_light"),
             dict(rubber="rubber_black", wall="gold", rim="gold", hub="gold_light"))
    R, w = 0.17, 0.11
    parts = [cyl(R, w, c["rubber"], 10, "z", cap=c["wall"])]
    for s in (-1, 1):
        ax = "z" if s > 0 else "-z"
        parts += [disc(R * 0.62, c["rim"], 10, (0, 0, s * (w / 2 + 0.001)), ax),
                  disc(R * 0.2, c["hub"], 6, (0, 0, s * (w / 2 + 0.002)), ax)]
        parts += [disc(0.011, c["hub"], 4, (R * 0.4 * math.cos(a), R * 0.4 * math.sin(a), s * (w / 2 + 0.0015)), ax)
                  for a in np.linspace(0, 2 * math.pi, 5, endpoint=False)]
    parts += [rot(box((0.04, 0.022, w * 0.8), (0, R + 0.004, 0), c["rubber"]), z=a) for a in np.linspace(18, 378, 8, endpoint=False)]
    if t == 2:
        parts += [star(0.05, 0.02, 5, 0.006, "red", (0, 0, s * (w / 2 + 0.012)), "z" if s > 0 else "-z") for s in (-1, 1)]
    return merge(parts)


@weapon("Toaster")
def toaster(t):
    c = pick(t, dict(body="chrome", band="chrome", slot="black", lever="black", toast="bread", crust="wood"),
             dict(body="pastel_mint", band="white", slot="black", lever="red", toast="bread", crust="wood"),
             dict(body="gold", band="gold_dark", slot="black", lever="red", toast="bread", crust="wood"))
    body = cbox((0.24, 0.15, 0.13), (0, 0, 0), c["body"], 0.25)
    band = box((0.241, 0.025, 0.131), (0, -0.03, 0), c["band"])
    slots = [flat([(-0.085, -0.011), (0.085, -0.011), (0.085, 0.011), (-0.085, 0.011)], c["slot"], (0, 0.0755, s * 0.03), "y")
             for s in (-1, 1)]
    toast = [box((0.13, 0.075, 0.014), (0, 0.1, s * 0.03), c["toast"], faces=[c["crust"]] * 2 + [c["crust"]] * 2 + [c["toast"]] * 2)
             for s in (-1, 1)]
    lever = box((0.03, 0.012, 0.03), (0.135, 0.02, 0.0), c["lever"])
    dial = cyl(0.014, 0.01, c["lever"], 6, "z", (0.08, 0.02, 0.066))
    feet = [box((0.03, 0.01, 0.11), (x, -0.079, 0), "black") for x in (-0.09, 0.09)]
    parts = [body, band, lever, dial] + slots + toast + feet
    if t == 2:
        parts += jewels([((x, -0.03, 0.066), "z") for x in (-0.05, 0.05)], 0.016)
        parts += [sparkle(0.032, (0.1, 0.1, 0.05))]
    return merge(parts)


@weapon("Torch")
def torch(t):
    c = pick(t, dict(stick="wood", band="metal_dark", cup="metal_dark", wrap="tan"),
             dict(stick="wood_dark", band="red", cup="iron", wrap="red"),
             dict(stick="gold", band="gold_dark", cup="gold", wrap="gold_light"))
    stick = cyl(0.016, 0.3, c["stick"], 6, rtop=0.02)
    bands = [cyl(0.021, 0.014, c["band"], 6, center=(0, y, 0)) for y in (-0.06, 0.04)]
    cup = lathe([(0.02, 0.13), (0.042, 0.17), (0.045, 0.19)], c["cup"], 8, cap=c["wrap"])
    flame = merge([lathe([(0.038, 0.19), (0.032, 0.24), (0.0, 0.31)], "fire_orange", 6),
                   lathe([(0.022, 0.19), (0.018, 0.23), (0.0, 0.275)], "fire_yellow", 5, center=(0, 0.005, 0.014))])
    parts = [stick, cup, flame] + bands
    if t == 2:
        parts += jewels([((0, 0.165, 0.036), (0, -0.5, 1)), ((0, 0.165, -0.036), (0, -0.5, -1))], 0.015)
        parts += [sparkle(0.03, (0.05, 0.3, 0.0))]
    return merge(parts).translated((0, -0.04, 0))


@weapon("Utensil")
def utensil(t):
    c = pick(t, dict(metal="chrome", handle="chrome", rivet="metal"),
             dict(metal="chrome", handle="teal", rivet="white"),
             dict(metal="gold", handle="gold", rivet="red"))
    # a big fork, face-on
    head = ext([(-0.03, 0.0), (0.03, 0.0), (0.032, 0.03), (-0.032, 0.03)], 0.009, c["metal"])
    neck = ext([(-0.03, 0.0), (0.03, 0.0), (0.009, -0.04), (-0.009, -0.04)], 0.009, c["metal"])
    tines = [box((0.009, 0.075, 0.009), (x, 0.067, 0), c["metal"]) for x in (-0.0275, -0.009, 0.009, 0.0275)]
    handle = ext([(-0.009, -0.04), (0.009, -0.04), (0.018, -0.21), (0.0, -0.228), (-0.018, -0.21)], 0.014, c["handle"])
    rivets = [cyl(0.0055, 0.016, c["rivet"], 5, "z", (0, y, 0)) for y in (-0.12, -0.17)]
    parts = [head, neck, handle] + tines + rivets
    if t == 2:
        parts += jewels([((0, 0.012, 0.005), "z"), ((0, 0.012, -0.005), "-z")], 0.017, ("red",))
        parts += [sparkle(0.026, (0.035, 0.11, 0.0))]
    return merge(parts).translated((0, 0.06, 0))


@weapon("Watermelon")
def watermelon(t):
    c = pick(t, ("melon_rind", "melon_rind_dark"), ("leaf_light", "melon_rind_dark"), ("gold", "gold_dark"))
    r = 0.13
    # stripes run pole to pole along X, the long axis
    body = segment_ball(r, [c[0], c[1]] * 5, rings=5, squash=(0.84, 1.06, 0.84), axis="x")
    stem = path([(r * 1.03, 0, 0), (r * 1.1, 0.01, 0), (r * 1.13, 0.03, 0.0)], 0.007, "stem", 4)
    parts = [body, stem]
    if t == 2:
        parts += jewels([((0, 0.0, r * 0.83), "z"), ((0, 0.0, -r * 0.83), "-z")], 0.022)
        parts += [crown(0.04, (0, r * 0.8, 0))]
    return merge(parts)


@weapon("Wrench")
def wrench(t):
    c = pick(t, dict(metal="metal", grip="metal"), dict(metal="chrome", grip="blue"), dict(metal="gold", grip="black"))
    head = ext([(-0.05, -0.02), (-0.03, -0.05), (0.03, -0.05), (0.05, -0.02), (0.05, 0.035), (0.022, 0.035),
                (0.018, 0.0), (-0.018, 0.0), (-0.022, 0.035), (-0.05, 0.035)], 0.016, c["metal"], center=(0, 0.16, 0))
    shaft = ext([(-0.016, 0.11), (0.016, 0.11), (0.013, -0.11), (-0.013, -0.11)], 0.012, c["grip"])
    ring = torus(0.028, 0.011, c["metal"], 8, 4, "z", (0, -0.14, 0))
    parts = [head, shaft, ring]
    if t == 2:
        parts += jewels([((0, y, 0.0065), "z") for y in (-0.04, 0.04)], 0.014, ("red", "blue"))
        parts += [sparkle(0.03, (0.06, 0.2, 0.0))]
    return merge(parts)


@weapon("Dumbbell")
def dumbbell(t):
    c = pick(t, dict(plate="iron_dark", bar="metal", rim="iron_dark"),
             dict(plate="blue", bar="chrome", rim="red"),
             dict(plate="gold", bar="gold_light", rim="gold_dark"))
    parts = [cyl(0.016, 0.34, c["bar"], 6, "x")]
    for s in (-1, 1):
        parts.append(cyl(0.078, 0.045, c["plate"], 6, "x", (s * 0.12, 0, 0), phase=0.5))
        parts.append(cyl(0.062, 0.025, c["rim"], 6, "x", (s * 0.155, 0, 0), phase=0.5))
        parts.append(cyl(0.022, 0.012, c["bar"], 6, "x", (s * 0.175, 0, 0)))
    if t == 2:
        parts += jewels([((s * 0.12, 0, 0.068), "z") for s in (-1, 1)], 0.02)
        parts += [sparkle(0.03, (0.16, 0.085, 0.03))]
    return merge(parts)


# ----------------------------------------------------------------------------------------
# Prize and skin-fill weapons (tier 0 only)


@weapon("Nokia")
def nokia(t):
    body = cbox((0.05, 0.125, 0.022), (0, 0, 0), "navy", 0.3)
    screen_f = flat([(-0.019, -0.018), (0.019, -0.018), (0.019, 0.018), (-0.019, 0.018)], "grey_light", (0, 0.03, 0.0111))
    screen = flat([(-0.015, -0.013), (0.015, -0.013), (0.015, 0.013), (-0.015, 0.013)], "screen_green", (0, 0.03, 0.0114))
    nav = box((0.022, 0.008, 0.003), (0, 0.0, 0.0115), "grey_light")
    keys = [flat([(-0.005, -0.0035), (0.005, -0.0035), (0.005, 0.0035), (-0.005, 0.0035)], "grey_light", (x, y, 0.0111))
            for x in (-0.013, 0.0, 0.013) for y in (-0.017, -0.029, -0.041, -0.053)]
    ant = cyl(0.005, 0.012, "navy", 5, center=(0.015, 0.068, 0))
    return merge([body, screen_f, screen, nav, ant] + keys)


@weapon("Barrel")
def barrel(t):
    r, h = 0.15, 0.42
    body = lathe([(r, -h / 2), (r, -h / 2 + 0.025), (r, -0.085), (r, -0.065), (r, 0.065), (r, 0.085), (r, h / 2 - 0.025), (r, h / 2)],
                 ["red_dark", "red", "red_dark", "red", "red_dark", "red", "red_dark"], 10, cap="red_dark", phase=0.5)
    face = r * math.cos(math.pi / 10)
    label = flat([(0.0, -0.05), (0.05, 0.0), (0.0, 0.05), (-0.05, 0.0)], "yellow", (0, 0.0, face + 0.001))
    flame = flat([(-0.018, -0.024), (0.018, -0.024), (0.022, 0.0), (0.002, 0.03), (0.006, 0.005), (-0.011, 0.014), (-0.022, 0.0)],
                 "black", (0, -0.004, face + 0.002))
    stripes = [flat([(-0.04, -0.009), (0.04, -0.009), (0.04, 0.009), (-0.04, 0.009)], "yellow", (0, y, face + 0.001)) for y in (0.14, -0.14)]
    bung = cyl(0.022, 0.014, "grey_dark", 6, center=(0.07, h / 2 + 0.006, 0))
    return merge([body, label, flame, bung] + stripes)


@weapon("C4")
def c4(t):
    blocks = [box((0.06, 0.16, 0.04), (x, 0, 0), "beige", faces=["tan", "tan", "beige", "beige", "beige", "beige"]) for x in (-0.062, 0.0, 0.062)]
    straps = [box((0.2, 0.018, 0.046), (0, y, 0), "black") for y in (-0.05, 0.05)]
    timer = box((0.1, 0.06, 0.02), (0, 0.0, 0.028), "black")
    digits = flat([(-0.036, -0.015), (0.036, -0.015), (0.036, 0.015), (-0.036, 0.015)], "led_red", (0, 0.004, 0.0385))
    led = flat([(-0.006, -0.006), (0.006, -0.006), (0.006, 0.006), (-0.006, 0.006)], "led_green", (0.038, -0.018, 0.0385))
    wires = [path([(-0.05, 0.02, 0.03), (-0.08, 0.06, 0.04), (-0.064, 0.085, 0.02)], 0.004, "red", 4),
             path([(0.05, 0.02, 0.03), (0.08, 0.07, 0.04), (0.0, 0.085, 0.02)], 0.004, "blue", 4),
             path([(0.05, -0.02, 0.03), (0.085, -0.07, 0.03)], 0.004, "yellow", 4)]
    return merge(blocks + straps + [timer, digits, led] + wires)


@weapon("Piggybank")
def piggybank(t):
    body = ball(0.1, "pastel_pink", 5, 9, (0, 0, 0), (0.9, 0.8, 1.05))
    snout = cyl(0.036, 0.03, "pink", 8, "z", (0, -0.005, 0.105), phase=0.5)
    nostrils = [flat([(-0.004, -0.008), (0.004, -0.008), (0.004, 0.008), (-0.004, 0.008)], "pink_dark", (s * 0.012, -0.005, 0.1205)) for s in (-1, 1)]
    eyes = [disc(0.01, "black", 5, (s * 0.038, 0.036, 0.089), (s * 0.35, 0.35, 0.87)) for s in (-1, 1)]
    ears = [rot(ext([(-0.024, 0), (0.024, 0), (0.0, 0.042)], 0.008, "pink"), x=-20, z=s * 25).translated((s * 0.045, 0.065, 0.04))
            for s in (-1, 1)]
    legs = [cyl(0.022, 0.05, "pink", 5, center=(x, -0.085, z)) for x in (-0.045, 0.045) for z in (-0.05, 0.05)]
    slot = flat([(-0.024, -0.004), (0.024, -0.004), (0.024, 0.004), (-0.024, 0.004)], "black", (0, 0.0805, -0.01), "y")
    coin = cyl(0.02, 0.005, "gold", 7, "x", (0, 0.092, -0.01))
    tail = path([(0, 0.0, -0.1), (0.01, 0.02, -0.12), (-0.006, 0.03, -0.125)], 0.005, "pink", 3)
    return merge([body, snout, slot, coin, tail] + nostrils + eyes + ears + legs)


@weapon("Shield")
def shield(t):
    outline = [(-0.16, 0.2), (0.16, 0.2), (0.16, 0.02), (0.139, -0.08), (0.08, -0.153), (0.0, -0.22),
               (-0.08, -0.153), (-0.139, -0.08), (-0.16, 0.02)]
    back = ext(outline, 0.03, "metal_light", "metal")
    inner = [(x * 0.82, y * 0.82 + 0.004) for x, y in outline]
    face = flat(inner, "blue", (0, 0, 0.0155))
    cross = [box((0.05, 0.3, 0.01), (0, 0.0, 0.018), "yellow"), box((0.22, 0.05, 0.01), (0, 0.07, 0.018), "yellow")]
    boss = ball(0.032, "gold", 3, 8, (0, 0.07, 0.023), (1, 1, 0.5))
    rivets = [disc(0.009, "metal_dark", 5, (x, y, 0.0155)) for x, y in ((-0.143, 0.183), (0.143, 0.183), (-0.13, -0.02), (0.13, -0.02))]
    handle = box((0.03, 0.16, 0.03), (0, 0.0, -0.03), "leather")
    return merge([back, face, boss, handle] + cross + rivets)


@weapon("Sink")
def sink(t):
    w, d, h = 0.42, 0.32, 0.16
    rim = 0.03
    # a basin: four walls around a sunken floor
    walls = [box((w, h, rim), (0, 0, s * (d - rim) / 2), "ceramic_white") for s in (-1, 1)]
    walls += [box((rim, h, d - 2 * rim), (s * (w - rim) / 2, 0, 0), "ceramic_white") for s in (-1, 1)]
    floor = box((w - 2 * rim, 0.02, d - 2 * rim), (0, -h / 2 + 0.01, 0), "ceramic_white")
    water = flat([(-(w / 2 - rim), -(d / 2 - rim)), (w / 2 - rim, -(d / 2 - rim)), (w / 2 - rim, d / 2 - rim), (-(w / 2 - rim), d / 2 - rim)],
                 "glass", (0, -h / 2 + 0.045, 0), "y")
    drain = disc(0.02, "metal_dark", 8, (0, -h / 2 + 0.046, 0.02), "y")
    tap = merge([cyl(0.014, 0.09, "chrome", 6, center=(0, h / 2 + 0.045, -d / 2 + 0.015)),
                 path([(0, h / 2 + 0.085, -d / 2 + 0.015), (0, h / 2 + 0.11, -d / 2 + 0.05), (0, h / 2 + 0.08, -d / 2 + 0.1)], 0.011, "chrome", 6)])
    knobs = [merge([cyl(0.018, 0.02, "chrome", 6, center=(s * 0.08, h / 2 + 0.01, -d / 2 + 0.015)),
                    box((0.012, 0.012, 0.012), (s * 0.08, h / 2 + 0.026, -d / 2 + 0.015), "blue" if s > 0 else "red")]) for s in (-1, 1)]
    pipe = path([(0, -h / 2, 0), (0, -h / 2 - 0.06, 0), (0, -h / 2 - 0.06, -0.14)], 0.018, "metal", 5)
    return merge([floor, water, drain, tap, pipe] + walls + knobs)


@weapon("Cake")
def cake(t):
    r = 0.11
    sponge = lathe([(r, 0.0), (r, 0.03), (r, 0.042), (r, 0.07)], ["cake_sponge", "strawberry", "cake_sponge"], 9, phase=0.5)
    icing = cyl(r * 1.03, 0.02, "icing_pink", 9, center=(0, 0.08, 0), phase=0.5)
    drips = [rot(box((0.032, 0.036, 0.012), (0, 0.062, r * 1.0), "icing_pink"), y=a) for a in np.linspace(0, 360, 9, endpoint=False)]
    cherries = [ball(0.017, "cherry", 2, 4, (0.066 * math.sin(a), 0.1, 0.066 * math.cos(a))) for a in np.linspace(0.6, 0.6 + 2 * math.pi, 4, endpoint=False)]
    candle = merge([cyl(0.008, 0.06, "pastel_sky", 6, center=(0, 0.12, 0)),
                    lathe([(0.009, 0.15), (0.007, 0.162), (0.0, 0.18)], "fire_yellow", 5)])
    plate = cyl(r * 1.25, 0.008, "white", 9, center=(0, -0.004, 0), phase=0.5)
    return merge([sponge, icing, candle, plate] + drips + cherries).translated((0, -0.08, 0))


@weapon("FireExtinquisher")
def fire_extinguisher(t):
    body = lathe([(0.055, 0.0), (0.06, 0.01), (0.06, 0.25), (0.045, 0.29), (0.02, 0.305)], ["red_dark", "red", "red", "red"], 10, phase=0.5)
    label = flat([(-0.03, -0.045), (0.03, -0.045), (0.03, 0.045), (-0.03, 0.045)], "white", (0, 0.13, 0.0575))
    sign = flat([(-0.015, -0.015), (0.015, -0.015), (0.015, 0.015), (-0.015, 0.015)], "red", (0, 0.14, 0.058))
    valve = box((0.03, 0.04, 0.03), (0, 0.32, 0), "black")
    handle = merge([box((0.09, 0.01, 0.02), (0.02, 0.345, 0), "metal"),
                    rot(box((0.08, 0.01, 0.02), (0.02, 0.33, 0), "metal"), z=-12, pivot=(-0.02, 0.33, 0))])
    hose = path([(-0.015, 0.32, 0), (-0.05, 0.3, 0), (-0.075, 0.2, 0.0), (-0.07, 0.1, 0.02)], 0.009, "black", 5)
    nozzle = cyl(0.013, 0.04, "black", 6, center=(-0.07, 0.08, 0.02), rtop=0.009)
    gauge = disc(0.014, "white", 8, (0.0, 0.325, 0.0155))
    return merge([body, label, sign, valve, handle, hose, nozzle, gauge]).translated((0, -0.17, 0))


@weapon("Skateboard")
def skateboard(t):
    L, W = 0.7, 0.2
    top = ["pink", "pink", "orange", "purple", "pink", "pink"]
    deck = merge([box((W, 0.014, L * 0.7), (0, 0, 0), faces=top),
                  rot(box((W, 0.014, L * 0.17), (0, 0.0, L * 0.35 + L * 0.08), faces=top), x=-16, pivot=(0, 0, L * 0.35)),
                  rot(box((W, 0.014, L * 0.17), (0, 0.0, -L * 0.35 - L * 0.08), faces=top), x=16, pivot=(0, 0, -L * 0.35))])
    # purple underside with a flame-yellow stripe; grip tape on top is black
    stripe = flat([(-0.03, -L * 0.3), (0.03, -L * 0.3), (0.03, L * 0.3), (-0.03, L * 0.3)], "yellow", (0, -0.0075, 0), "-y")
    grip_art = star(0.06, 0.025, 5, 0.0, "yellow", (0, 0.0072, 0.0), "y")
    grip_art = flat([(0.06 * math.cos(math.pi / 2 + math.pi * i / 5) * (1 if i % 2 == 0 else 0.42),
                      0.06 * math.sin(math.pi / 2 + math.pi * i / 5) * (1 if i % 2 == 0 else 0.42)) for i in range(10)],
                    "yellow", (0, 0.0075, 0.0), "y")
    trucks = [merge([box((0.16, 0.02, 0.04), (0, -0.02, z), "metal"), cyl(0.007, 0.2, "metal_dark", 5, "x", (0, -0.035, z))]) for z in (-0.22, 0.22)]
    wheels = [cyl(0.03, 0.032, "white", 8, "x", (s * 0.1, -0.037, z), cap="teal") for s in (-1, 1) for z in (-0.22, 0.22)]
    return merge([deck, stripe, grip_art] + trucks + wheels).rotated((0, 90, 0))


@weapon("Crowbar")
def crowbar(t):
    pts = [(0.0, -0.26), (0.0, 0.2), (0.015, 0.25), (0.05, 0.27), (0.08, 0.255), (0.09, 0.23)]
    bar = path([(x, y, 0) for x, y in pts], 0.012, "red", 6)
    flat_end = ext([(-0.013, 0.0), (0.013, 0.0), (0.017, -0.05), (0.004, -0.04), (0.0, -0.05), (-0.004, -0.04), (-0.017, -0.05)],
                   0.012, "metal_dark").translated((0.0, -0.25, 0))
    claw = ext([(0.085, 0.235), (0.1, 0.235), (0.114, 0.196), (0.098, 0.203)], 0.02, "metal_dark")
    grip = cyl(0.016, 0.09, "black", 6, center=(0, -0.1, 0))
    return merge([bar, flat_end, claw, grip])


@weapon("Wilson")
def wilson(t):
    r = 0.105
    m = segment_ball(r, ["white", "cream"] * 4, rings=6, axis="x")
    # a red hand-print face painted on the front; the gaps are the eyes and the grin
    face = [
        " R R R  ",
        " R R RR ",
        " RRRRRR ",
        "RR RR RR",
        "RRRRRRRR",
        "RR    RR",
        " RRRRRR ",
        "  RRRR  ",
    ]
    decal = sphere_decal(face, 0.017, r * 0.985, "red")
    return merge([m, decal])


@weapon("TheRing")
def the_ring(t):
    band = torus(0.04, 0.009, "gold", 10, 4, "z")
    setting = box((0.026, 0.018, 0.022), (0, 0.047, 0), "gold_dark")
    stone = gem(0.02, "red", (0, 0.06, 0), "y")
    glints = [sparkle(0.014, (x, y, 0.012)) for x, y in ((-0.04, 0.03), (0.045, -0.025))]
    return merge([band, setting, stone] + glints)


@weapon("Snitch")
def snitch(t):
    body = banded_ball(0.026, ["gold", "gold_dark", "gold", "gold"], seg=8)
    lines = []
    wing = ext([(0.0, 0.0), (0.035, 0.025), (0.085, 0.035), (0.115, 0.03), (0.075, 0.012), (0.1, 0.006), (0.065, -0.006),
                (0.08, -0.018), (0.03, -0.012)], 0.003, "white", "silver")
    w1 = rot(wing, y=-10, z=15).translated((0.022, 0.006, 0))
    return merge([body, w1, mirror_x(w1)] + lines)


@weapon("HolyGrenade")
def holy_grenade(t):
    r = 0.075
    body = banded_ball(r, ["gold", "gold", "gold_dark", "gold", "gold"], seg=10)
    gems = [gem(0.014, col, (r * math.sin(a) * 0.97, 0.0, r * math.cos(a) * 0.97), (math.sin(a), 0, math.cos(a)), seg=4)
            for a, col in zip(np.linspace(0, 2 * math.pi, 5, endpoint=False), ["red", "blue", "green", "red", "blue"])]
    collar = cyl(0.026, 0.02, "gold_dark", 8, center=(0, r + 0.005, 0))
    cross = merge([box((0.018, 0.085, 0.018), (0, r + 0.057, 0), "gold_light"), box((0.06, 0.018, 0.018), (0, r + 0.068, 0), "gold_light")])
    return merge([body, collar, cross] + gems).translated((0, -0.03, 0))


@weapon("WaspNest")
def wasp_nest(t):
    nest = banded_ball(0.12, ["tan", "beige", "tan", "beige", "tan", "beige"], seg=9, squash=(0.85, 1.05, 0.85))
    hole = disc(0.026, "black", 7, (0, -0.045, 0.094), (0, -0.3, 1))
    branch = path([(-0.13, 0.14, 0), (0.0, 0.12, 0), (0.14, 0.15, 0)], 0.012, "bark", 5)
    stalk = cyl(0.012, 0.03, "tan", 5, center=(0, 0.125, 0))
    wasps = []
    for x, y, z in ((0.095, -0.07, 0.09), (-0.1, 0.02, 0.09), (0.04, 0.07, 0.12)):
        wasps.append(merge([banded_ball(0.015, ["black", "yellow", "black", "yellow"], seg=5, squash=(1, 1, 1.5), center=(x, y, z)),
                            flat([(-0.012, -0.004), (0.012, -0.004), (0.012, 0.004), (-0.012, 0.004)], "white", (x, y + 0.016, z), "y")]))
    return merge([nest, hole, branch, stalk] + wasps).translated((0, -0.02, 0))


@weapon("Guitar")
def guitar(t):
    lower = ext(arc(0, -0.13, 0.13, 0, 360, 12)[:-1], 0.07, "wood_light", "wood_dark")
    upper = ext(arc(0, 0.03, 0.095, 0, 360, 10)[:-1], 0.07, "wood_light", "wood_dark")
    hole = disc(0.036, "black", 10, (0, -0.03, 0.0355))
    ring = disc(0.044, "wood_dark", 10, (0, -0.03, 0.0352))
    bridge = box((0.07, 0.014, 0.008), (0, -0.17, 0.038), "wood_dark")
    neck = box((0.045, 0.3, 0.025), (0, 0.25, 0.015), "wood_dark")
    fret = flat([(-0.02, -0.15), (0.02, -0.15), (0.02, 0.15), (-0.02, 0.15)], "black", (0, 0.25, 0.028))
    head = ext([(-0.032, 0.4), (0.032, 0.4), (0.036, 0.49), (-0.036, 0.49)], 0.03, "wood_dark", center=(0, 0, 0.012))
    pegs = [box((0.02, 0.008, 0.008), (s * 0.045, y, 0.012), "chrome") for s in (-1, 1) for y in (0.42, 0.445, 0.47)]
    strings = [flat([(-0.001, -0.25), (0.001, -0.25), (0.001, 0.25), (-0.001, 0.25)], "silver", (x, 0.16, 0.0385)) for x in (-0.012, -0.004, 0.004, 0.012)]
    return merge([lower, upper, hole, ring, bridge, neck, fret, head] + pegs + strings).translated((0, -0.12, 0))


@weapon("FlowerPot")
def flower_pot(t):
    potm = lathe([(0.06, 0.0), (0.085, 0.13), (0.095, 0.13), (0.095, 0.16), (0.088, 0.16)],
                 ["terracotta", "terracotta_dark", "terracotta", "terracotta"], 8, phase=0.5)
    soil = disc(0.086, "soil", 8, (0, 0.152, 0), "y", phase=0.5)
    heads = []
    spots = ((0.0, 0.33, 0.0), (-0.065, 0.27, 0.02), (0.065, 0.29, -0.01))
    stems = [rod((0, 0.15, 0), p, 0.005, "leaf_dark", 4) for p in spots]
    for p, col in zip(spots, ("red", "yellow", "pink")):
        heads.append(star(0.042, 0.024, 6, 0.006, col, p))
        heads.append(plate([(0.013 * math.cos(a), 0.013 * math.sin(a)) for a in np.linspace(0, 2 * math.pi, 6, endpoint=False)],
                           0.012, "orange" if col == "yellow" else "yellow_dark").translated(p))
    leaves = [rot(ext([(0, 0), (0.05, 0.025), (0.09, 0.0), (0.05, -0.02)], 0.004, "leaf_green"), z=a).translated((0, 0.2, 0.01)) for a in (20, 160)]
    return merge([potm, soil] + stems + heads + leaves).translated((0, -0.15, 0))


@weapon("MiniNuke")
def mini_nuke(t):
    # A fat, friendly bomb: rounded nose towards +Z, box tail towards -Z.
    body = lathe([(0.05, -0.3), (0.14, -0.22), (0.175, -0.08), (0.175, 0.06), (0.175, 0.10), (0.15, 0.30), (0.07, 0.38), (0.0, 0.40)],
                 ["yellow", "yellow", "yellow", "black", "yellow", "yellow", "yellow"], 10, "z", phase=0.5, cap="black")
    fins = [rot(box((0.34, 0.012, 0.14), (0, 0, -0.33), "yellow_dark"), z=a) for a in (0, 90)]
    tailbox = [rot(box((0.34, 0.012, 0.07), (0, 0.165, -0.37), "black"), z=a) for a in (0, 90, 180, 270)]
    # radiation trefoils on the flat facets facing +X, -X and +Y
    blades = []
    for a in (90, 210, 330):
        pts = [(0.02 * math.cos(math.radians(a + d)), 0.02 * math.sin(math.radians(a + d))) for d in (30, -30)] + \
              [(0.075 * math.cos(math.radians(a + d)), 0.075 * math.sin(math.radians(a + d))) for d in (-30, 0, 30)]
        blades.append(flat(pts, "black"))
    tre = merge(blades + [disc(0.012, "black", 6)])
    ring = disc(0.085, "yellow_light", 8)
    facet = 0.175 * math.cos(math.pi / 10) + 0.001
    deco = merge([ring, tre.translated((0, 0, 0.0005))])
    decos = [deco.rotated((0, 90, 0)).translated((facet, 0, -0.01)), deco.rotated((0, -90, 0)).translated((-facet, 0, -0.01)),
             deco.rotated((-90, 0, 0)).translated((0, facet, -0.01))]
    return merge([body] + fins + tailbox + decos)
