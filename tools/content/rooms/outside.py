"""What the windows show, and the way out of the house after a boss room.

An outside template is placed by the game at (0, -1, 0): its y = 0 is the lawn, one metre
below the room's floor.  Coordinates here are template coordinates (world + (0, 1, 0)).
Our house stands on x in [-3.2, 3.2], z in [-6.2, 4.7]; its front (behind the player, -Z)
faces the street.  Seen from the room the windows are at eye height, so what matters in
the back and the sides is tall: hedges, tree crowns, the neighbours' upper floors and
roofs, hills on the horizon.

Every outside also carries the way to the next house, used after a boss room: the front
yard with a fence gate and a letterbox in the runner's path (breakables of kind Outside), the
street, and the next house across it (hidden until the run: `EndObjectActivator`) with the
door marker (`EndSequencePart`, Door) in front of its door at x = 1.5, z = -20.
"""

from __future__ import annotations

import math

import numpy as np

import kit
from kit import LAYER_OUTSIDE, Member, Piece, StaticModel, node
from parts import blob, bx, cyl_y, cyl_x, cyl_z
from lib import gltf, shapes

MAT = "materials/outsideMaterial"
RUN_X = 1.5          # the exit window's x; the runner goes straight along -Z from it
DOOR_Z = -20.0       # the next house's front door


# ----------------------------------------------------------------------------------------
# Props


def tree(x, z, s=1.0, seed=0, kind="round"):
    out = [cyl_y(x, z, 0.0, 2.2 * s, 0.16 * s, "trunk", seg=6, r_top=0.11 * s)]
    if kind == "pine":
        for k, (y, r) in enumerate(((1.6, 1.5), (2.7, 1.15), (3.7, 0.8))):
            out.append(shapes.cone(r * s, 1.6 * s, (x, y * s + 0.5 * s, z), "tree_dark" if k % 2 else "tree",
                                   segments=7))
    else:
        rng = np.random.default_rng(seed)
        out.append(blob((x, 3.2 * s, z), (1.5 * s, 1.35 * s, 1.5 * s), "tree", n=7, rings=4, seed=seed))
        for k in range(2):
            a = rng.random() * 2 * math.pi
            out.append(blob((x + math.sin(a) * 0.9 * s, (2.6 + 1.2 * k) * s, z + math.cos(a) * 0.9 * s),
                            (0.9 * s, 0.8 * s, 0.9 * s), "tree_dark" if k == 0 else "tree", n=6, rings=3,
                            seed=seed + 10 + k))
    return out


def bush(x, z, r=0.6, seed=0, c="grass_dark", flowers=None):
    out = [blob((x, r * 0.7, z), (r, r * 0.75, r), c, n=6, rings=3, seed=seed)]
    if flowers:
        rng = np.random.default_rng(seed + 100)
        for k in range(4):
            a = rng.random() * 2 * math.pi
            out.append(shapes.ball(0.09, (x + math.sin(a) * r * 0.7, r * 1.05, z + math.cos(a) * r * 0.7), flowers,
                                   2, 5))
    return out


def hedge(x0, x1, z0, z1, h=2.0, c="tree_dark"):
    return [bx(x0, x1, 0.0, h, z0, z1, c, bevel=0.25), bx(x0 + 0.1, x1 - 0.1, h - 0.05, h + 0.12, z0 + 0.1, z1 - 0.1,
                                                          "tree", bevel=0.08)]


def picket_fence(x0, z0, x1, z1, h=0.9, gap=()):
    """White pickets with two rails along a straight line; gap: (a, b) fractions left open."""
    out = []
    L = math.hypot(x1 - x0, z1 - z0)
    d = np.array([(x1 - x0) / L, (z1 - z0) / L])
    n = int(L / 0.22)
    for k in range(n + 1):
        f = k / n
        if any(a <= f <= b for a, b in gap):
            continue
        px, pz = x0 + d[0] * L * f, z0 + d[1] * L * f
        out.append(shapes.hull([(px + sx * 0.045 * d[0] - sz * 0.02 * d[1], y, pz + sx * 0.045 * d[1] + sz * 0.02 * d[0])
                                for sx in (-1, 1) for sz in (-1, 1) for y in (0.0, h - 0.06)] +
                               [(px + sz * 0.02 * -d[1], h, pz + sz * 0.02 * d[0]) for sz in (-1, 1)], "fence"))
    segs = [(0.0, 1.0)]
    for a, b in gap:
        segs = [(s0, min(s1, a)) for s0, s1 in segs if s0 < a] + [(max(s0, b), s1) for s0, s1 in segs if s1 > b]
    for s0, s1 in segs:
        for y in (0.25, h - 0.25):
            a = np.array([x0, z0]) + d * L * s0
            b = np.array([x0, z0]) + d * L * s1
            pts = []
            for p in (a, b):
                for sz in (-1, 1):
                    for dy in (-0.04, 0.04):
                        pts.append((p[0] - d[1] * 0.04 * sz, y + dy, p[1] + d[0] * 0.04 * sz))
            out.append(shapes.hull(pts, "fence"))
    return out


def house(x, z, w, d, floors=2, facing=1, wall="house_wall", roof="roof", door_x=None, seed=0):
    """A neighbour's house; facing = +1 if its front looks along +Z, -1 along -Z."""
    h = 2.8 * floors
    out = [bx(x - w / 2, x + w / 2, 0.0, 0.35, z - d / 2 - 0.1, z + d / 2 + 0.1, "stone_light"),
           bx(x - w / 2, x + w / 2, 0.35, h, z - d / 2, z + d / 2, wall)]
    # Gable roof along X.
    rh = d * 0.45
    ov = 0.35
    pts = []
    for sx in (-1, 1):
        xx = x + sx * (w / 2 + ov)
        pts += [(xx, h, z - d / 2 - ov), (xx, h, z + d / 2 + ov), (xx, h + rh, z)]
    for half in (-1, 1):
        zz = z + half * (d / 2 + ov)
        out.append(shapes.hull([(x + sx * (w / 2 + ov), y, zq) for sx in (-1, 1) for (y, zq) in
                                ((h - 0.05, zz), (h + 0.12, zz), (h + rh, z), (h + rh + 0.12, z))], roof))
    gable = []
    for sx in (-1, 1):
        xx = x + sx * w / 2
        gable.append(shapes.hull([(xx - sx * 0.02, h, z - d / 2), (xx - sx * 0.02, h, z + d / 2),
                                  (xx - sx * 0.02, h + rh - 0.05, z), (xx - sx * 0.3, h, z - d / 2),
                                  (xx - sx * 0.3, h, z + d / 2), (xx - sx * 0.3, h + rh - 0.05, z)], wall))
    out += gable
    out.append(bx(x + w * 0.22, x + w * 0.22 + 0.6, h + rh * 0.3, h + rh + 0.6, z - 0.8, z - 0.2, "brick_red",
                  bevel=0.03))
    fz = z + facing * d / 2
    for side, zz in ((facing, fz), (-facing, z - facing * d / 2)):
        for fl in range(floors):
            n = max(2, int(w / 2.2))
            for k in range(n):
                wx = x - w / 2 + (k + 0.5) * w / n
                if fl == 0 and side == facing and door_x is not None and abs(wx - door_x) < 1.0:
                    continue
                y0 = 0.35 + fl * 2.8 + 0.9
                out.append(bx(wx - 0.5, wx + 0.5, y0 - 0.08, y0 + 1.28, zz - 0.06, zz + 0.06, "fence"))
                out.append(bx(wx - 0.42, wx + 0.42, y0, y0 + 1.2, zz - 0.08, zz + 0.08, "house_window"))
                out.append(bx(wx - 0.03, wx + 0.03, y0, y0 + 1.2, zz - 0.1, zz + 0.1, "fence"))
                out.append(bx(wx - 0.6, wx + 0.6, y0 - 0.12, y0 - 0.04, min(zz, zz + 0.16 * side),
                              max(zz, zz + 0.16 * side), "fence"))
    if door_x is not None:
        out.append(bx(door_x - 0.62, door_x + 0.62, 0.35, 2.75, fz - 0.06, fz + 0.06, "fence"))
        out.append(bx(door_x - 0.5, door_x + 0.5, 0.35, 2.6, fz - 0.08, fz + 0.08, "house_door"))
        out.append(shapes.ball(0.06, (door_x + 0.35, 1.5, fz + 0.1 * facing), "gold", 2, 6))
        out.append(bx(door_x - 0.9, door_x + 0.9, 2.75, 2.85, min(fz, fz + facing * 0.9), max(fz, fz + facing * 0.9),
                      roof))
        out.append(bx(door_x - 0.8, door_x + 0.8, 0.0, 0.18, min(fz, fz + facing * 0.9), max(fz, fz + facing * 0.9),
                      "stone"))
    return out


def car(x, z, yaw=0.0, c="red"):
    parts = [bx(-0.85, 0.85, 0.25, 0.75, -1.9, 1.9, c, bevel=0.12),
             shapes.hull([(sx * 0.78, 0.75, zz) for sx in (-1, 1) for zz in (-1.0, 0.9)] +
                         [(sx * 0.68, 1.3, zz) for sx in (-1, 1) for zz in (-0.7, 0.35)], "house_window"),
             bx(-0.86, 0.86, 0.3, 0.45, -1.92, 1.92, "road", bevel=0.05)]
    for sx in (-1, 1):
        for zz in (-1.25, 1.25):
            parts.append(cyl_x(sx * 0.86 - 0.1 * sx - 0.1, sx * 0.86 - 0.1 * sx + 0.1, 0.32, zz, 0.32, "road", seg=10))
    parts += [bx(-0.7, -0.4, 0.5, 0.62, 1.9, 1.94, "fence"),
              bx(0.4, 0.7, 0.5, 0.62, 1.9, 1.94, "fence")]
    return [p.rotated((0, yaw, 0)).translated((x, 0, z)) for p in parts]


def street_lamp(x, z):
    return [cyl_y(x, z, 0.0, 0.3, 0.12, "road", seg=8), cyl_y(x, z, 0.3, 4.2, 0.06, "road", seg=6),
            cyl_y(x, z, 4.2, 4.5, 0.25, "road", seg=8, r_top=0.1), cyl_y(x, z, 4.05, 4.2, 0.2, "house_window", seg=8)]


def gnome(x, z):
    return [cyl_y(x, z, 0.0, 0.22, 0.12, "house_door", seg=8, r_top=0.09),
            shapes.ball(0.08, (x, 0.3, z), "house_wall", 3, 8),
            shapes.cone(0.09, 0.25, (x, 0.48, z), "roof", segments=8),
            shapes.cone(0.07, 0.12, (x, 0.24, z + 0.07), "fence", segments=6).rotated((180, 0, 0),
                                                                                      pivot=(x, 0.24, z + 0.07))]


def bird_bath(x, z):
    return [cyl_y(x, z, 0.0, 0.1, 0.22, "path", seg=10), cyl_y(x, z, 0.1, 0.75, 0.08, "path", seg=8, r_top=0.06),
            cyl_y(x, z, 0.75, 0.9, 0.16, "path", seg=10, r_top=0.38), cyl_y(x, z, 0.9, 0.905, 0.32, "house_window",
                                                                              seg=10)]


def shed(x, z, w=2.4, d=2.0):
    h = 2.2
    out = [bx(x - w / 2, x + w / 2, 0.0, h, z - d / 2, z + d / 2, "trunk", bevel=0.04),
           shapes.hull([(x + sx * (w / 2 + 0.2), y, zz) for sx in (-1, 1) for y, zz in
                        ((h, z - d / 2 - 0.2), (h, z + d / 2 + 0.2), (h + 0.9, z))], "roof_dark"),
           bx(x - 0.45, x + 0.45, 0.0, 1.8, z - d / 2 - 0.04, z - d / 2, "fence")]
    for k in range(5):
        xx = x - w / 2 + (k + 0.5) * w / 5
        out.append(bx(xx - 0.02, xx + 0.02, 0.0, h, z + d / 2, z + d / 2 + 0.03, "house_door"))
    return out


def flower_bed(x0, x1, z0, z1, seed=0):
    out = [bx(x0, x1, 0.0, 0.12, z0, z1, "trunk", bevel=0.04)]
    rng = np.random.default_rng(seed)
    n = int((x1 - x0) * (z1 - z0) * 6)
    cols = ["roof", "house_wall", "fence", "path"]
    for k in range(max(3, n)):
        px = x0 + 0.15 + rng.random() * (x1 - x0 - 0.3)
        pz = z0 + 0.15 + rng.random() * (z1 - z0 - 0.3)
        out.append(blob((px, 0.22, pz), (0.14, 0.12, 0.14), "tree", n=5, rings=2, seed=seed + k))
        out.append(shapes.ball(0.06, (px, 0.36, pz), cols[k % len(cols)], 2, 5))
    return out


LOW = -5.0        # the valley beyond the neighbourhood's edge
EDGE_Z = 16.5     # where the ground falls away behind the house


def plateau(x0, x1, z0, z1, c="grass", drop=LOW - 0.5, flare=9.0):
    """A flat block of ground at y = 0 whose sides slope down to the valley."""
    pts = [(x, 0.0, z) for x in (x0, x1) for z in (z0, z1)]
    pts += [(x, drop, z) for x in (x0 - flare, x1 + flare) for z in (z0 - flare, z1 + flare)]
    return shapes.hull(pts, c)


def low(meshes, dy=LOW):
    return [m.translated((0.0, dy, 0.0)) for m in meshes]


def hill(x, z, w, h, seed):
    return [blob((x, -h * 0.2, z), (w, h, w * 0.5), "grass_dark" if seed % 2 else "grass", n=9, rings=4, seed=seed,
                 jitter=0.06)]


# ----------------------------------------------------------------------------------------
# Breakables of the way out (kind Outside: no progress, no sound, no outline)


def fence_gate():
    members = []
    for i, (a, b) in enumerate(((-1.0, -0.02), (0.02, 1.0))):
        parts = []
        for k in range(4):
            x = a + (k + 0.5) * (b - a) / 4
            parts.append(bx(x - 0.045, x + 0.045, 0.0, 0.86, -0.02, 0.02, "fence", bevel=0.01))
        parts.append(bx(a, b, 0.2, 0.28, -0.045, -0.02, "fence"))
        parts.append(bx(a, b, 0.58, 0.66, -0.045, -0.02, "fence"))
        members.append(Member(f"Gate{i}", parts, hp=6, mass=6, shards=6, inner="inner_wood_light", burst="wood",
                              kinematic=True))
    for i, x in enumerate((-1.08, 1.08)):
        members.append(Member(f"Post{i}", [bx(x - 0.07, x + 0.07, 0.0, 1.05, -0.07, 0.07, "fence", bevel=0.015),
                                           shapes.cone(0.1, 0.12, (x, 1.11, 0.0), "fence", segments=4)],
                              hp=8, mass=8, shards=4, inner="inner_wood_light", burst="wood", kinematic=True))
    return Piece("outside/parts/fence_gate", "Outside", members, label="garden gate")


def letterbox():
    parts = [bx(-0.05, 0.05, 0.0, 1.0, -0.05, 0.05, "trunk"),
             bx(-0.17, 0.17, 1.0, 1.26, -0.24, 0.24, "roof", bevel=0.08),
             bx(-0.12, 0.12, 1.08, 1.12, 0.24, 0.25, "road"),
             bx(0.17, 0.19, 1.2, 1.42, 0.08, 0.12, "house_wall")]
    return Piece("outside/parts/letterbox", "Outside", [
        Member("Box", parts, hp=5, mass=4, shards=6, inner="inner_metal", burst="metal", kinematic=True)],
        label="letterbox")


def wheelie_bin():
    parts = [bx(-0.3, 0.3, 0.05, 0.95, -0.32, 0.32, "grass_dark", bevel=0.03),
             bx(-0.33, 0.33, 0.95, 1.03, -0.36, 0.34, "tree_dark", bevel=0.02)]
    parts += [cyl_x(-0.34, -0.26, 0.1, -0.28, 0.1, "road", seg=8), cyl_x(0.26, 0.34, 0.1, -0.28, 0.1, "road", seg=8)]
    return Piece("outside/parts/wheelie_bin", "Outside", [
        Member("Bin", parts, hp=6, mass=10, shards=6, inner="inner_plastic", burst="dust", kinematic=True)],
        label="wheelie bin")


OUTSIDE_PIECES = {p.path: p for p in (fence_gate(), letterbox(), wheelie_bin())}


# ----------------------------------------------------------------------------------------
# Outside templates


class Outside:
    def __init__(self, path, back, sides):
        self.path = path
        self.back = back      # builder of what lies behind the house (+Z)
        self.sides = sides

    def build(self):
        m = StaticModel(self.path)
        # The neighbourhood stands on a rise: a wide block in front (the street and the next
        # house), a narrower one under the house and its garden, the valley all round.
        ground = [plateau(-38, 38, -45, -7.5), plateau(-13, 13, -8.0, EDGE_Z),
                  bx(-95, 95, LOW - 0.6, LOW, -95, 110, "grass_dark")]
        # The front: lawn, path to the gate, pavement, road, the far pavement.
        front = [bx(RUN_X - 0.6, RUN_X + 0.6, 0.0, 0.02, -10.2, -6.2, "path"),
                 bx(-36, 36, 0.0, 0.03, -11.8, -10.3, "path"),
                 bx(-36, 36, 0.0, 0.01, -16.2, -11.8, "road"),
                 bx(-36, 36, 0.0, 0.03, -17.7, -16.2, "path"),
                 bx(RUN_X - 0.6, RUN_X + 0.6, 0.0, 0.04, -19.3, -17.7, "path")]
        for k in range(-7, 8):
            front.append(bx(k * 5.0 - 1.2, k * 5.0 + 1.2, 0.01, 0.015, -14.1, -13.9, "road_line"))
        front += picket_fence(-9.0, -10.2, RUN_X - 1.15, -10.2) + picket_fence(RUN_X + 1.15, -10.2, 9.0, -10.2)
        front += picket_fence(-9.0, -10.2, -9.0, 4.0) + picket_fence(9.0, -10.2, 9.0, 4.0)
        front += bush(-2.5, -7.6, 0.7, 1, flowers="roof") + bush(4.6, -7.4, 0.6, 2, flowers="house_wall")
        front += bush(-5.0, -8.8, 0.8, 3) + tree(-6.5, -8.0, 1.0, 4)
        front += [p for k, x in enumerate((-12.0, 12.0)) for p in street_lamp(x + RUN_X, -11.2)]
        front += gnome(3.6, -8.6)
        # Neighbours across the street (static) on both sides of the next house.
        front += house(-9.5, -24.5, 7.0, 7.0, 2, facing=1, wall="house_wall_alt", roof="roof_dark", door_x=-9.5)
        front += house(12.5, -24.5, 7.0, 7.0, 1, facing=1, wall="house_wall", roof="roof", door_x=12.5)
        front += tree(-4.8, -19.0, 0.9, 5) + tree(7.6, -19.5, 1.1, 6, "pine")

        geo = [("Ground", ground), ("Front", front), ("Back", self.back()), ("Sides", self.sides())]
        nodes = []
        for name, meshes in geo:
            nodes.append(node(name, components=[kit.mesh_renderer(m.add(name, gltf.merge(meshes)), MAT,
                                                                   shadows=name != "Ground")],
                              layer=LAYER_OUTSIDE))
        nodes.append(node("GroundCollider", (0, -0.3, -14), [kit.box_collider((0, 0, 0), (76, 0.6, 62))],
                          layer=LAYER_OUTSIDE))
        nodes.append(node("GardenCollider", (0, -0.3, (EDGE_Z - 8.0) / 2), [
            kit.box_collider((0, 0, 0), (26, 0.6, EDGE_Z + 8.0))], layer=LAYER_OUTSIDE))
        # The way out: breakables in the runner's path.
        nodes.append(kit.instance("outside/parts/fence_gate", "Gate", (RUN_X, 0.0, -10.2)))
        nodes.append(kit.instance("outside/parts/letterbox", "Letterbox", (RUN_X + 0.75, 0.0, -9.6), yaw=180))
        nodes.append(kit.instance("outside/parts/wheelie_bin", "Bin", (RUN_X - 0.7, 0.0, -17.1), yaw=180))
        # The next house: hidden during play, shown for the run; the door marker in front of it.
        nh = house(RUN_X + 1.0, DOOR_Z - 4.0, 9.0, 8.0, 2, facing=1, wall="house_wall", roof="roof", door_x=RUN_X)
        nh += flower_bed(RUN_X - 3.8, RUN_X - 1.2, DOOR_Z + 0.4, DOOR_Z + 1.4, 7)
        nh += flower_bed(RUN_X + 1.2, RUN_X + 3.8, DOOR_Z + 0.4, DOOR_Z + 1.4, 8)
        nh += bush(RUN_X + 5.0, DOOR_Z + 1.0, 0.7, 9, flowers="roof")
        nodes.append(node("NextHouse", components=[
            kit.mesh_renderer(m.add("NextHouse", gltf.merge(nh)), MAT), {"type": "EndObjectActivator"}],
            layer=LAYER_OUTSIDE))
        nodes.append(node("NextDoor", (RUN_X, 0.0, DOOR_Z + 0.15),
                          [{"type": "EndSequencePart", "endSequencePiece": "Door"}], layer=LAYER_OUTSIDE))
        root = node(self.path.split("/")[-1].title().replace("_", ""), children=nodes, layer=LAYER_OUTSIDE)
        self.model = m
        return {"root": root}

    def write(self):
        t = self.build()
        kit.write_json(kit.template_file_of(self.path), t)
        self.model.write()


def _far_hills():
    out = []
    for k, (x, z, w, h) in enumerate(((-30, 62, 26, 9), (5, 74, 34, 12), (38, 60, 24, 8), (-62, 30, 20, 8),
                                      (62, 32, 24, 9), (-60, -5, 20, 7), (60, -10, 22, 8))):
        out += low(hill(x, z, w, h, k))
    # The village down in the valley: small houses and trees beyond the edge.
    village = ((-16, 34, 1, "house_wall", "roof"), (-9, 44, 2, "house_wall_alt", "roof_dark"),
               (11, 37, 1, "house_wall", "roof_dark"), (19, 44, 2, "house_wall_alt", "roof"),
               (-27, 44, 2, "house_wall", "roof"), (29, 30, 1, "house_wall", "roof"))
    for k, (x, z, fl, wall, roof) in enumerate(village):
        out += low(house(x, z, 7.0, 6.0, fl, facing=-1, wall=wall, roof=roof, door_x=x))
    for k, (x, z, sc) in enumerate(((-10, 30, 1.2), (1, 31, 1.0), (12, 29, 1.3), (-21, 38, 1.1), (24, 37, 1.2),
                                    (-2, 48, 1.4), (14, 50, 1.3), (-34, 26, 1.2), (36, 24, 1.1))):
        out += low(tree(x, z, sc, 60 + k, "pine" if k % 3 == 0 else "round"))
    return out


def garden_back():
    out = []
    out += picket_fence(-9.0, 4.0, -9.0, 15.0) + picket_fence(9.0, 4.0, 9.0, 15.0)
    out += picket_fence(-9.0, 15.0, 9.0, 15.0)
    out += hedge(-8.6, -3.0, 13.6, 14.6, 2.0) + hedge(3.0, 8.6, 13.6, 14.6, 2.2)
    out += [bx(-0.45, 0.45, 0.0, 0.03, z - 0.3, z + 0.3, "path", bevel=0.01) for z in (6.0, 7.4, 8.8, 10.2, 11.6)]
    out += flower_bed(-4.5, -1.5, 5.4, 6.4, 1) + flower_bed(1.5, 4.5, 5.4, 6.4, 2)
    out += tree(-5.5, 9.5, 1.15, 11) + tree(6.2, 11.0, 1.3, 12) + tree(-2.2, 13.2, 1.0, 13)
    out += tree(2.8, 15.6, 0.85, 14, "pine") + bush(0.6, 14.9, 0.9, 17, flowers="roof")
    out += tree(10.5, 15.0, 1.2, 15, "pine") + tree(-11.0, 14.5, 1.3, 16)
    out += shed(-6.6, 5.8) + bird_bath(2.6, 9.0) + gnome(-1.4, 8.2) + gnome(6.8, 7.2)
    out += _far_hills()
    return out


def garden_sides():
    out = []
    for s in (-1, 1):
        out += hedge(s * 9.6 - 0.5, s * 9.6 + 0.5, -9.0, 14.0, 2.3)
        out += tree(s * 11.6, -2.0, 1.2, 20 + s) + tree(s * 11.4, 7.0, 1.4, 24 + s, "pine")
        out += tree(s * 6.2, 1.2, 0.95, 28 + s)
        out += low(house(s * 26.0, 4.0, 7.0, 9.0, 2, facing=1, wall="house_wall_alt" if s > 0 else "house_wall",
                         roof="roof" if s > 0 else "roof_dark"))
        out += bush(s * 7.2, -3.5, 0.8, 30 + s, flowers="house_wall") + bush(s * 6.8, 8.5, 0.9, 32 + s)
    return out


def street_back():
    out = []
    out += hedge(-8.6, -1.4, 5.6, 6.4, 1.6, "tree_dark") + hedge(1.4, 8.6, 5.6, 6.4, 1.6, "tree_dark")
    out += [bx(-13, 13, 0.0, 0.03, 6.4, 8.0, "path"), bx(-13, 13, 0.0, 0.01, 8.0, 14.0, "road"),
            bx(-13, 13, 0.0, 0.03, 14.0, EDGE_Z, "path")]
    for k in range(-2, 3):
        out.append(bx(k * 5.0 - 1.2, k * 5.0 + 1.2, 0.01, 0.015, 10.9, 11.1, "road_line"))
    out += car(-4.0, 9.2, 90, "roof") + car(6.5, 12.8, -90, "house_window")
    out += street_lamp(-6.5, 7.3) + street_lamp(7.0, 7.3) + street_lamp(-3.5, 15.4) + street_lamp(9.5, 15.4)
    # A railing along the edge of the rise, with the valley beyond.
    for k in range(27):
        x = -13.0 + k
        out.append(bx(x - 0.05, x + 0.05, 0.0, 1.0, 16.0, 16.1, "fence"))
    out += [bx(-13, 13, 0.95, 1.05, 15.98, 16.12, "fence"), bx(-13, 13, 0.45, 0.52, 16.0, 16.1, "fence")]
    out += tree(-9.6, 15.2, 1.0, 41) + tree(11.8, 15.3, 1.1, 42, "pine") + tree(-1.5, 15.3, 0.9, 43)
    out += _far_hills()
    return out


def street_sides():
    out = []
    for s in (-1, 1):
        out += picket_fence(s * 9.0, -10.2, s * 9.0, 5.6)
        out += hedge(s * 9.6 - 0.5, s * 9.6 + 0.5, -9.0, 5.6, 2.1)
        out += low(house(s * 26.0, 0.0, 8.0, 9.0, 2, facing=1, wall="house_wall" if s > 0 else "house_wall_alt",
                         roof="roof_dark" if s > 0 else "roof"))
        out += tree(s * 11.5, 2.5, 1.3, 50 + s) + tree(s * 6.5, -1.5, 0.9, 52 + s, "pine")
        out += bush(s * 6.5, 3.8, 0.8, 54 + s, flowers="roof")
    return out


OUTSIDES = {
    "outside/garden": Outside("outside/garden", garden_back, garden_sides),
    "outside/street": Outside("outside/street", street_back, street_sides),
}
