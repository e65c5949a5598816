"""Furniture: one breakable group per piece, every FurnitureType at least once.

Piece coordinates: metres, origin on the floor at the centre of the footprint, the front
looks along +Z (a sofa's sitters look along +Z).  Wall pieces have their back on the wall
plane z = 0 and their lowest point at y = 0; the layout gives the mounting height.

Rules that keep the physics calm:
  * the members of a floor piece stand on the floor or rest on each other face to face (their
    box colliders touch, never overlap), centre of mass over the support;
  * load-bearing members (`important`) are the ones others stand on: a table's legs, a
    sofa's base, a wardrobe's carcass;
  * members that could not stand by themselves (boards of open shelving, everything on a
    wall) are kinematic: they hang where they are until they break, and the group's
    load-bearing rule takes the rest down with the frame;
  * hit points are the worth: a light weapon (~5 N s) needs a few hits on a chair, a heavy
    one (20-40 N s) one or two; masses give a believable collapse (shards share them).
"""

from __future__ import annotations

from kit import Member, Piece, Surface
from parts import bx, cushion, cyl_x, cyl_y, cyl_z, leg, round_leg
import parts as sx

PIECES = {}


def piece(fn):
    p = fn()
    PIECES[p.path] = p
    return fn


# ----------------------------------------------------------------------------------------
# Chairs


def _chair(path, wood, seat_c, back_style, label):
    w, d, h = 0.44, 0.44, 0.46
    lw = 0.045
    legs = [leg(x, z, 0.0, h - 0.04, lw, wood) for x in (-w / 2 + 0.04, w / 2 - 0.04) for z in (-d / 2 + 0.04, d / 2 - 0.04)]
    seat = bx(-w / 2, w / 2, h - 0.04, h, -d / 2, d / 2, wood, bevel=0.012)
    frame_parts = legs + [seat]
    if seat_c:
        frame_parts.append(cushion(-w / 2 + 0.03, w / 2 - 0.03, h, h + 0.035, -d / 2 + 0.03, d / 2 - 0.02, seat_c, 0.3))
    top = h + (0.035 if seat_c else 0.0)
    z0, z1 = -d / 2, -d / 2 + 0.045
    posts = [bx(x - 0.022, x + 0.022, top, 0.98, z0, z1, wood, bevel=0.008) for x in (-w / 2 + 0.04, w / 2 - 0.04)]
    if back_style == "slats":
        rail = bx(-w / 2 + 0.01, w / 2 - 0.01, 0.86, 0.98, z0 - 0.005, z1 + 0.005, wood, bevel=0.015)
        slats = [bx(x - 0.025, x + 0.025, top, 0.86, z0 + 0.01, z1 - 0.01, wood, bevel=0.006) for x in (-0.07, 0.07)]
        back = posts + [rail] + slats
    else:
        panel = bx(-w / 2 + 0.03, w / 2 - 0.03, top + 0.14, 0.96, z0 + 0.005, z1 - 0.005, seat_c or wood, bevel=0.02)
        back = posts + [panel]
    frame = Member("Frame", frame_parts, hp=12, mass=3.5, shards=6, inner="inner_wood", important=True)
    backm = Member("Back", back, hp=8, mass=1.5, shards=4, inner="inner_wood")
    return Piece(path, "Furniture", [frame, backm], furniture_type="Chair",
                 markers=[("Seat", (0, top, 0.02), 0)], label=label)


@piece
def chair():
    return _chair("furniture/chair", "wood_light", None, "slats", "wooden chair")


@piece
def chair_cushioned():
    return _chair("furniture/chair_cushioned", "wood_white", "fabric_red", "panel", "painted chair with a cushion")


@piece
def office_chair():
    metal, seat_c = "metal_dark", "leather_dark"
    base = []
    for i in range(5):
        base.append(sx.spoke(i * 72, 0.30, 0.035, 0.05, metal))
        base.append(sx.caster(i * 72, 0.28, "rubber_black"))
    base.append(cyl_y(0, 0, 0.07, 0.42, 0.03, "chrome", seg=8))
    frame_parts = base + [cushion(-0.26, 0.26, 0.42, 0.52, -0.25, 0.26, seat_c, 0.35)]
    back = [bx(-0.025, 0.025, 0.52, 0.62, -0.27, -0.22, metal),
            cushion(-0.25, 0.25, 0.62, 1.2, -0.29, -0.19, seat_c, 0.4),
            cushion(-0.2, 0.2, 1.2, 1.34, -0.285, -0.195, seat_c, 0.45)]
    return Piece("furniture/office_chair", "Furniture", [
        Member("Frame", frame_parts, hp=14, mass=9, shards=6, inner="inner_leather", burst="metal", important=True),
        Member("Back", back, hp=10, mass=4, shards=5, inner="inner_foam", burst="fabric"),
    ], furniture_type="Chair", markers=[("Seat", (0, 0.52, 0.02), 0)], label="leather office chair")


# ----------------------------------------------------------------------------------------
# Tables


def _table(path, ftype, w, d, h, top_c, leg_c, top_hp, leg_hp, top_mass, leg_mass, round_legs=False,
           apron=0.09, top_th=0.045, label=None, extra_top=(), top_shards=None):
    inset = 0.06
    lw = 0.06 if w > 1.1 else 0.05
    y_ap = h - top_th - apron
    legs = []
    for i, (x, z) in enumerate([(-1, -1), (1, -1), (-1, 1), (1, 1)]):
        lx, lz = x * (w / 2 - inset), z * (d / 2 - inset)
        part = round_leg(lx, lz, 0.0, y_ap, lw / 2, leg_c) if round_legs else leg(lx, lz, 0.0, y_ap, lw, leg_c)
        legs.append(Member(f"Leg{i}", part, hp=leg_hp, mass=leg_mass, shards=4, inner="inner_wood", important=True))
    hw, hd = w / 2 - inset + lw / 2, d / 2 - inset + lw / 2
    top = [bx(-w / 2, w / 2, h - top_th, h, -d / 2, d / 2, top_c, bevel=0.014),
           bx(-hw, hw, y_ap, h - top_th, -hd, -hd + 0.025, leg_c),
           bx(-hw, hw, y_ap, h - top_th, hd - 0.025, hd, leg_c),
           bx(-hw, -hw + 0.025, y_ap, h - top_th, -hd + 0.025, hd - 0.025, leg_c),
           bx(hw - 0.025, hw, y_ap, h - top_th, -hd + 0.025, hd - 0.025, leg_c)] + list(extra_top)
    topm = Member("Top", top, hp=top_hp, mass=top_mass, shards=8 if w > 1.1 else 6, inner="inner_wood_light")
    return Piece(path, "Furniture", [topm] + legs, furniture_type=ftype,
                 surfaces=[Surface("top", h, -w / 2 + 0.06, w / 2 - 0.06, -d / 2 + 0.06, d / 2 - 0.06)], label=label)


@piece
def dining_table():
    return _table("furniture/dining_table", "DiningTable", 1.4, 0.86, 0.76, "wood_light", "wood", 25, 10, 14, 1.5,
                  label="dining table")


@piece
def dining_table_round_legs():
    return _table("furniture/kitchen_table", "DiningTable", 1.2, 0.8, 0.76, "wood_white", "wood_white", 22, 9, 12, 1.4,
                  round_legs=True, label="white kitchen table")


@piece
def coffee_table():
    return _table("furniture/coffee_table", "RoomTable", 1.05, 0.56, 0.42, "wood", "wood_dark", 18, 6, 8, 1.0,
                  round_legs=True, apron=0.06, label="coffee table")


@piece
def desk():
    # A writing desk: the top carries a drawer box on the right, between the legs' tops.
    w, d, h = 1.2, 0.6, 0.76
    # The drawer hangs inside the deep apron, above the legs' tops.
    drawer = [bx(0.12, 0.5, 0.595, 0.705, 0.215, 0.245, "wood_light", bevel=0.008),
              bx(0.26, 0.36, 0.64, 0.66, 0.245, 0.26, "metal")]
    return _table("furniture/desk", "RoomTable", w, d, h, "wood_light", "wood_white", 22, 8, 12, 1.2,
                  label="writing desk", extra_top=drawer, apron=0.13)


@piece
def boss_desk():
    # Two drawer pedestals carry a heavy top; the front panel hides the knees.
    w, d, h = 1.9, 0.85, 0.78
    th = 0.06
    peds = []
    for i, x in enumerate((-0.72, 0.72)):
        p = [bx(x - 0.23, x + 0.23, 0.0, h - th, -0.4, 0.38, "wood_dark", bevel=0.012)]
        for k, y in enumerate((0.1, 0.32, 0.54)):
            p.append(bx(x - 0.2, x + 0.2, y, y + 0.18, 0.38, 0.40, "wood_red", bevel=0.008))
            p.append(bx(x - 0.05, x + 0.05, y + 0.08, y + 0.1, 0.40, 0.415, "gold"))
        peds.append(Member(f"Pedestal{i}", p, hp=30, mass=30, shards=6, inner="inner_wood_dark", important=True))
    front = Member("Front", [bx(-0.49, 0.49, 0.2, h - th, 0.30, 0.34, "wood_red", bevel=0.01),
                             bx(-0.49, 0.49, 0.58, 0.62, 0.34, 0.355, "gold")],
                   hp=14, mass=8, shards=4, inner="inner_wood_dark", kinematic=True)
    top = Member("Top", [bx(-w / 2, w / 2, h - th, h, -d / 2, d / 2, "wood_dark", bevel=0.02),
                         bx(-w / 2 + 0.25, w / 2 - 0.25, h - 0.004, h + 0.002, -d / 2 + 0.12, d / 2 - 0.2,
                            "leather")],
                 hp=34, mass=35, shards=10, inner="inner_wood_dark")
    return Piece("furniture/boss_desk", "Furniture", [top, peds[0], peds[1], front], furniture_type="RoomTable",
                 surfaces=[Surface("top", h + 0.002, -w / 2 + 0.08, w / 2 - 0.08, -d / 2 + 0.08, d / 2 - 0.08)],
                 label="the boss's desk")


# ----------------------------------------------------------------------------------------
# Beds


def _bed(path, w, blanket_c, head_c, label, pillows=2):
    L = 2.0
    z_head = -L / 2
    frame_h, mat_h = 0.34, 0.2
    legs = [leg(x * (w / 2 - 0.06), z, 0.0, 0.1, 0.07, "wood_dark", taper=0.8)
            for x in (-1, 1) for z in (z_head + 0.14, L / 2 - 0.06)]
    frame = legs + [bx(-w / 2, w / 2, 0.1, frame_h, z_head + 0.08, L / 2, "wood", bevel=0.02)]
    mattress = [cushion(-w / 2 + 0.03, w / 2 - 0.03, frame_h, frame_h + mat_h, z_head + 0.1, L / 2 - 0.02,
                        "fabric_white", 0.2)]
    top = frame_h + mat_h
    blanket = [cushion(-w / 2 + 0.01, w / 2 - 0.01, top, top + 0.07, -0.25, L / 2 - 0.0, blanket_c, 0.3),
               bx(-w / 2 + 0.03, w / 2 - 0.03, top + 0.066, top + 0.0705, -0.24, -0.1, "fabric_white")]
    head = [bx(-w / 2 - 0.02, w / 2 + 0.02, 0.0, 1.02, z_head - 0.03, z_head + 0.06, "wood", bevel=0.02),
            cushion(-w / 2 + 0.08, w / 2 - 0.08, 0.56, 0.94, z_head + 0.06, z_head + 0.08, head_c, 0.1)]
    for x in (-1, 1):
        head.append(round_leg(x * (w / 2 + 0.0), z_head + 0.03, 1.02, 1.08, 0.045, "wood_dark", taper=1.0))
    members = [Member("Frame", frame, hp=30, mass=30, shards=6, inner="inner_wood", important=True),
               Member("Mattress", mattress, hp=15, mass=12, shards=5, inner="inner_foam", burst="fabric"),
               Member("Blanket", blanket, hp=8, mass=3, shards=4, inner="inner_fabric", burst="fabric"),
               Member("Headboard", head, hp=15, mass=12, shards=5, inner="inner_wood")]
    pw = (w - 0.2) / pillows - 0.04
    for i in range(pillows):
        x0 = -w / 2 + 0.1 + i * (pw + 0.04)
        members.append(Member(f"Pillow{i}", [cushion(x0, x0 + pw, top, top + 0.13, z_head + 0.14, z_head + 0.5,
                                                     "fabric_cream", 0.45)],
                              hp=4, mass=0.6, shards=4, inner="inner_fabric", burst="fabric"))
    return Piece(path, "Furniture", members, furniture_type="Bed",
                 markers=[("Bed", (0, top, 0.1), 0)], label=label,
                 surfaces=[Surface("blanket", top + 0.0705, -w / 2 + 0.15, w / 2 - 0.15, 0.0, L / 2 - 0.15)])


@piece
def bed():
    return _bed("furniture/bed", 1.6, "fabric_blue", "fabric_yellow", "double bed")


@piece
def bed_single():
    return _bed("furniture/bed_single", 1.0, "fabric_red", "fabric_teal", "single bed", pillows=1)


# ----------------------------------------------------------------------------------------
# Sofas and armchairs


def _sofa(path, ftype, seats, fabric, cushion_c, label, arm_w=0.18, seat_w=0.62, hp_scale=1.0):
    inner_w = seats * seat_w
    d = 0.9
    z0, z1 = -d / 2, d / 2
    base_y0, base_y1 = 0.09, 0.4
    legs = [cyl_y(x, z, 0.0, base_y0, 0.025, "wood_dark", seg=6, r_top=0.03)
            for x in (-inner_w / 2 + 0.06, inner_w / 2 - 0.06) for z in (z0 + 0.07, z1 - 0.07)]
    base = legs + [bx(-inner_w / 2, inner_w / 2, base_y0, base_y1, z0, z1, fabric, bevel=0.03)]
    back = [cushion(-inner_w / 2, inner_w / 2, base_y1, 0.92, z0, z0 + 0.24, fabric, 0.25)]
    members = [Member("Base", base, hp=25 * hp_scale, mass=22 * hp_scale, shards=6, inner="inner_foam",
                      burst="fabric", important=True),
               Member("Back", back, hp=16 * hp_scale, mass=8 * hp_scale, shards=5, inner="inner_foam", burst="fabric")]
    for side, name in ((-1, "ArmLeft"), (1, "ArmRight")):
        xa = side * inner_w / 2
        xb = side * (inner_w / 2 + arm_w)
        lo, hi = min(xa, xb), max(xa, xb)
        arm = [cushion(lo, hi, 0.0, 0.66, z0, z1, fabric, 0.3),
               cushion(lo + 0.01, hi - 0.01, 0.66, 0.7, z0 + 0.02, z1 - 0.02, cushion_c, 0.3)]
        members.append(Member(name, arm, hp=10 * hp_scale, mass=5, shards=4, inner="inner_foam", burst="fabric"))
    markers = []
    for i in range(seats):
        x0 = -inner_w / 2 + i * seat_w
        members.append(Member(f"Cushion{i}", [cushion(x0 + 0.01, x0 + seat_w - 0.01, base_y1, base_y1 + 0.13,
                                                      z0 + 0.25, z1 - 0.01, cushion_c, 0.3)],
                              hp=6, mass=2, shards=4, inner="inner_foam", burst="fabric"))
        markers.append(("Seat", (x0 + seat_w / 2, base_y1 + 0.13, 0.1), 0))
    return Piece(path, "Furniture", members, furniture_type=ftype, markers=markers, label=label,
                 surfaces=[Surface("seat", base_y1 + 0.13, -inner_w / 2 + 0.06, inner_w / 2 - 0.06, z0 + 0.32,
                                   z1 - 0.08)])


@piece
def sofa():
    return _sofa("furniture/sofa", "Sofa", 3, "fabric_teal", "fabric_cream", "three-seat sofa")


@piece
def sofa_small():
    return _sofa("furniture/sofa_small", "Sofa", 2, "fabric_red", "fabric_yellow", "two-seat sofa")


@piece
def boss_sofa():
    return _sofa("furniture/boss_sofa", "Sofa", 3, "leather", "leather_dark", "leather sofa", hp_scale=1.3)


@piece
def armchair():
    return _sofa("furniture/armchair", "Armchair", 1, "fabric_yellow", "fabric_cream", "armchair", arm_w=0.16,
                 seat_w=0.6)


@piece
def armchair_blue():
    return _sofa("furniture/armchair_blue", "Armchair", 1, "fabric_blue", "fabric_white", "blue armchair",
                 arm_w=0.16, seat_w=0.6)


# ----------------------------------------------------------------------------------------
# Cabinets: nightstand, TV bench, wardrobe


@piece
def nightstand():
    w, h, d = 0.46, 0.52, 0.4
    body = [leg(x, z, 0.0, 0.07, 0.045, "wood_dark", taper=0.8) for x in (-0.18, 0.18) for z in (-0.15, 0.15)]
    body.append(bx(-w / 2, w / 2, 0.07, h, -d / 2, d / 2 - 0.02, "wood_light", bevel=0.015))
    for y in (0.12, 0.31):
        body.append(bx(-w / 2 + 0.03, w / 2 - 0.03, y, y + 0.16, d / 2 - 0.02, d / 2, "wood_white", bevel=0.006))
        body.append(cyl_z(0, y + 0.08, d / 2, d / 2 + 0.02, 0.016, "gold", seg=6))
    return Piece("furniture/nightstand", "Furniture", [
        Member("Body", body, hp=12, mass=8, shards=6, inner="inner_wood", important=True),
    ], furniture_type="SmallShelf", surfaces=[Surface("top", h, -w / 2 + 0.04, w / 2 - 0.04, -d / 2 + 0.04, d / 2 - 0.06)],
        label="nightstand")


@piece
def tv_bench():
    w, h, d = 1.5, 0.45, 0.42
    body = [round_leg(x, z, 0.0, 0.08, 0.022, "wood_dark", taper=0.8) for x in (-0.68, 0.68) for z in (-0.15, 0.15)]
    body.append(bx(-w / 2, w / 2, 0.08, h, -d / 2, d / 2 - 0.02, "wood", bevel=0.015))
    for x in (-0.5, 0.0, 0.5):
        body.append(bx(x - 0.235, x + 0.235, 0.11, h - 0.03, d / 2 - 0.02, d / 2, "wood_white", bevel=0.006))
        body.append(bx(x - 0.05, x + 0.05, h - 0.09, h - 0.075, d / 2, d / 2 + 0.012, "wood_dark"))
    return Piece("furniture/tv_bench", "Furniture", [
        Member("Body", body, hp=18, mass=18, shards=8, inner="inner_wood", important=True),
    ], furniture_type="SmallShelf", surfaces=[Surface("top", h, -w / 2 + 0.05, w / 2 - 0.05, -d / 2 + 0.05, d / 2 - 0.06)],
        label="TV bench")


@piece
def low_shelf():
    # Open low bookcase: kinematic boards between two sides.
    w, h, d = 0.9, 0.82, 0.32
    t = 0.03
    members = [
        Member("SideLeft", bx(-w / 2, -w / 2 + t, 0, h, -d / 2, d / 2, "wood", bevel=0.008), hp=8, mass=4, shards=4,
               inner="inner_wood", important=True, kinematic=True),
        Member("SideRight", bx(w / 2 - t, w / 2, 0, h, -d / 2, d / 2, "wood", bevel=0.008), hp=8, mass=4, shards=4,
               inner="inner_wood", important=True, kinematic=True),
    ]
    surfaces = []
    for i, y in enumerate((0.0, 0.4)):
        members.append(Member(f"Board{i}", bx(-w / 2 + t, w / 2 - t, y, y + t, -d / 2 + 0.012, d / 2, "wood_light"),
                              hp=7, mass=2.5, shards=4, inner="inner_wood_light", kinematic=True))
        surfaces.append(Surface(f"shelf{i}", y + t, -w / 2 + t + 0.02, w / 2 - t - 0.02, -d / 2 + 0.03, d / 2 - 0.02))
    members.append(Member("Top", bx(-w / 2, w / 2, h - t, h, -d / 2, d / 2 + 0.01, "wood_light", bevel=0.008),
                          hp=8, mass=3, shards=4, inner="inner_wood_light", kinematic=True))
    surfaces.append(Surface("top", h, -w / 2 + 0.03, w / 2 - 0.03, -d / 2 + 0.03, d / 2 - 0.02))
    return Piece("furniture/low_shelf", "Furniture", members, furniture_type="SmallShelf", surfaces=surfaces,
                 label="low bookcase")


@piece
def bookcase():
    w, h, d = 0.9, 1.9, 0.34
    t = 0.035
    members = [
        Member("SideLeft", bx(-w / 2, -w / 2 + t, 0, h, -d / 2, d / 2, "wood_dark", bevel=0.01), hp=12, mass=8,
               shards=4, inner="inner_wood_dark", important=True, kinematic=True),
        Member("SideRight", bx(w / 2 - t, w / 2, 0, h, -d / 2, d / 2, "wood_dark", bevel=0.01), hp=12, mass=8,
               shards=4, inner="inner_wood_dark", important=True, kinematic=True),
        Member("Back", bx(-w / 2 + t, w / 2 - t, 0.0, h - t, -d / 2, -d / 2 + 0.015, "wood_yellow"), hp=8, mass=4,
               shards=4, inner="inner_wood_light", kinematic=True),
    ]
    surfaces = []
    levels = (0.0, 0.62, 1.24)
    for i, y in enumerate(levels):
        th = 0.08 if i == 0 else t
        members.append(Member(f"Board{i}", bx(-w / 2 + t, w / 2 - t, y, y + th, -d / 2 + 0.015, d / 2, "wood"),
                              hp=7, mass=2.5, shards=4, inner="inner_wood", kinematic=True))
        surfaces.append(Surface(f"shelf{i}", y + th, -w / 2 + t + 0.02, w / 2 - t - 0.02, -d / 2 + 0.04, d / 2 - 0.02))
    members.append(Member("Top", [bx(-w / 2 - 0.015, w / 2 + 0.015, h - t, h, -d / 2, d / 2 + 0.015, "wood_dark",
                                     bevel=0.01)],
                          hp=8, mass=3, shards=4, inner="inner_wood_dark", kinematic=True))
    surfaces.append(Surface("top", h, -w / 2 + 0.03, w / 2 - 0.03, -d / 2 + 0.04, d / 2 - 0.02))
    return Piece("furniture/bookcase", "Furniture", members, furniture_type="LargeShelf", surfaces=surfaces,
                 label="tall bookcase")


@piece
def wardrobe():
    w, h, d = 1.04, 2.02, 0.58
    z_front = d / 2 - 0.03
    body = [bx(-w / 2, w / 2, 0.0, h - 0.08, -d / 2, z_front, "wood_light", bevel=0.012),
            bx(-w / 2 - 0.02, w / 2 + 0.02, h - 0.08, h, -d / 2, d / 2 + 0.03, "wood", bevel=0.015)]
    doors = []
    for i, (x0, x1) in enumerate(((-w / 2 + 0.01, -0.005), (0.005, w / 2 - 0.01))):
        hx = x1 - 0.05 if i == 0 else x0 + 0.05
        parts = [bx(x0, x1, 0.0, 0.08, z_front, z_front + 0.02, "wood_dark"),
                 bx(x0, x1, 0.08, h - 0.1, z_front, d / 2, "wood_white", bevel=0.01),
                 bx(x0 + 0.06, x1 - 0.06, 1.1, h - 0.2, d / 2, d / 2 + 0.008, "wood_pale", bevel=0.004),
                 bx(x0 + 0.06, x1 - 0.06, 0.2, 0.98, d / 2, d / 2 + 0.008, "wood_pale", bevel=0.004),
                 cyl_y(hx, d / 2 + 0.025, 0.95, 1.2, 0.012, "gold", seg=6)]
        doors.append(Member(f"Door{i}", parts, hp=12, mass=7, shards=4, inner="inner_wood_light",
                            collider=("box", ((x0 + x1) / 2, (h - 0.1) / 2, (z_front + d / 2 + 0.04) / 2),
                                      (x1 - x0, h - 0.1, d / 2 + 0.04 - z_front))))
    members = [Member("Body", body, hp=40, mass=45, shards=8, inner="inner_wood", important=True,
                      collider=("box", (0, h / 2, (z_front - d / 2) / 2), (w, h, z_front + d / 2)))] + doors
    return Piece("furniture/wardrobe", "Furniture", members, furniture_type="Wardrobe",
                 surfaces=[Surface("top", h, -w / 2 + 0.05, w / 2 - 0.05, -d / 2 + 0.05, d / 2 - 0.05)],
                 label="wardrobe")


# ----------------------------------------------------------------------------------------
# Kitchen: built-in units stand against the wall and do not move (kinematic); the doors
# and drawer fronts of a unit are one member hanging on its carcass.


def _kitchen_carcass(w, c_front, handle="chrome", doors=2, drawers=False, top_c="wood_light", top=True):
    h, d = 0.86, 0.6
    zf = d / 2 - 0.025
    carcass = [bx(-w / 2, w / 2, 0.0, 0.08, -d / 2, zf - 0.04, "grey_dark"),
               bx(-w / 2, w / 2, 0.08, h, -d / 2, zf, "white", bevel=0.008)]
    if top:
        carcass.append(bx(-w / 2, w / 2, h, h + 0.04, -d / 2, d / 2 + 0.025, top_c, bevel=0.006))
    front = []
    if drawers:
        for y0, y1 in ((0.1, 0.36), (0.38, 0.6), (0.62, 0.84)):
            front += [bx(-w / 2 + 0.01, w / 2 - 0.01, y0, y1, zf, d / 2, c_front, bevel=0.008),
                      bx(-0.1, 0.1, y1 - 0.06, y1 - 0.04, d / 2, d / 2 + 0.02, handle)]
    else:
        dw = (w - 0.02) / doors
        for i in range(doors):
            x0 = -w / 2 + 0.01 + i * dw
            hx = x0 + dw - 0.06 if i % 2 == 0 else x0 + 0.06
            front += [bx(x0 + 0.004, x0 + dw - 0.004, 0.1, h - 0.03, zf, d / 2, c_front, bevel=0.008),
                      bx(hx - 0.01, hx + 0.01, h - 0.24, h - 0.08, d / 2, d / 2 + 0.022, handle)]
    return carcass, front, h, d, zf


def _unit(path, ftype, w, c_front, label, drawers=False, hp=20, mass=30, extra=()):
    carcass, front, h, d, zf = _kitchen_carcass(w, c_front, drawers=drawers)
    y = h + 0.04
    members = [Member("Carcass", carcass, hp=hp, mass=mass, shards=6, inner="inner_wood_light", important=True,
                      kinematic=True, collider=("box", (0, y / 2, (zf - d / 2) / 2 + 0.0125), (w, y, zf + d / 2 + 0.025))),
               Member("Front", front, hp=8, mass=4, shards=4, inner="inner_wood_light", kinematic=True)]
    members += list(extra)
    return Piece(path, "Furniture", members, furniture_type=ftype,
                 surfaces=[Surface("top", y, -w / 2 + 0.04, w / 2 - 0.04, -d / 2 + 0.04, d / 2 - 0.03)], label=label)


@piece
def cupboard():
    return _unit("furniture/cupboard", "Cupboard", 0.8, "pastel_mint", "kitchen cupboard")


@piece
def cupboard_drawers():
    return _unit("furniture/cupboard_drawers", "Cupboard", 0.6, "pastel_yellow", "drawer unit", drawers=True, hp=16,
                 mass=24)


@piece
def sink():
    w = 1.1
    carcass, front, h, d, zf = _kitchen_carcass(w, "pastel_mint", doors=2)
    y = h + 0.04
    carcass += [bx(-0.3, 0.3, y, y + 0.008, -0.2, 0.22, "chrome", bevel=0.003),
                bx(-0.26, 0.26, y + 0.008, y + 0.01, -0.16, 0.19, "metal_dark")]
    tap = [cyl_y(0, -0.25, y, y + 0.05, 0.035, "chrome", seg=8),
           cyl_y(0, -0.25, y + 0.05, y + 0.26, 0.016, "chrome", seg=6),
           bx(-0.014, 0.014, y + 0.24, y + 0.27, -0.25, -0.1, "chrome"),
           cyl_y(0, -0.11, y + 0.2, y + 0.24, 0.014, "chrome", seg=6),
           cyl_x(-0.1, -0.04, y + 0.03, -0.25, 0.012, "red"), cyl_x(0.04, 0.1, y + 0.03, -0.25, 0.012, "blue")]
    members = [Member("Carcass", carcass, hp=22, mass=34, shards=7, inner="inner_wood_light", important=True,
                      kinematic=True, collider=("box", (0, y / 2, (zf - d / 2) / 2 + 0.0125), (w, y, zf + d / 2 + 0.025))),
               Member("Front", front, hp=8, mass=4, shards=4, inner="inner_wood_light", kinematic=True),
               Member("Tap", tap, hp=5, mass=1.0, shards=4, inner="inner_metal", burst="metal", kinematic=True)]
    return Piece("furniture/sink", "Furniture", members, furniture_type="Sink",
                 surfaces=[Surface("left", y, -w / 2 + 0.03, -0.32, -d / 2 + 0.04, d / 2 - 0.03),
                           Surface("right", y, 0.32, w / 2 - 0.03, -d / 2 + 0.04, d / 2 - 0.03)],
                 label="kitchen sink")


@piece
def stove():
    w, h, d = 0.64, 0.88, 0.6
    zf = d / 2 - 0.03
    body = [bx(-w / 2, w / 2, 0.0, h, -d / 2, zf, "white", bevel=0.012),
            bx(-w / 2 + 0.01, w / 2 - 0.01, h, h + 0.012, -d / 2 + 0.01, d / 2 - 0.01, "black", bevel=0.004),
            bx(-w / 2, w / 2, h, h + 0.2, -d / 2, -d / 2 + 0.06, "white", bevel=0.012)]
    for x in (-0.2, -0.07, 0.07, 0.2):
        body.append(cyl_z(x, h + 0.11, -d / 2 + 0.06, -d / 2 + 0.08, 0.022, "grey_dark", seg=8))
    for x, z, r in ((-0.15, -0.1, 0.085), (0.15, -0.1, 0.07), (-0.15, 0.15, 0.07), (0.15, 0.15, 0.085)):
        body.append(cyl_y(x, z, h + 0.012, h + 0.018, r, "grey_dark", seg=10))
        body.append(cyl_y(x, z, h + 0.018, h + 0.022, r * 0.55, "fire_red", seg=8))
    door = [bx(-w / 2 + 0.02, w / 2 - 0.02, 0.0, 0.07, zf - 0.01, zf + 0.01, "grey_dark"),
            bx(-w / 2 + 0.02, w / 2 - 0.02, 0.07, 0.68, zf, d / 2, "white", bevel=0.008),
            bx(-w / 2 + 0.08, w / 2 - 0.08, 0.2, 0.55, d / 2, d / 2 + 0.006, "screen_black", bevel=0.004),
            cyl_x(-0.22, 0.22, 0.62, d / 2 + 0.035, 0.012, "chrome", seg=6),
            bx(-0.22, -0.2, 0.61, 0.63, d / 2, d / 2 + 0.035, "chrome"),
            bx(0.2, 0.22, 0.61, 0.63, d / 2, d / 2 + 0.035, "chrome")]
    members = [Member("Body", body, hp=26, mass=40, shards=8, inner="inner_metal", burst="metal", important=True,
                      kinematic=True,
                      collider=("box", (0, (h + 0.022) / 2, (zf - d / 2) / 2), (w, h + 0.022, zf + d / 2))),
               Member("OvenDoor", door, hp=10, mass=6, shards=4, inner="inner_metal", burst="glass", kinematic=True)]
    return Piece("furniture/stove", "Furniture", members, furniture_type="Stove",
                 surfaces=[Surface("hob", h + 0.022, -w / 2 + 0.06, w / 2 - 0.06, -d / 2 + 0.1, d / 2 - 0.05)],
                 label="stove")


@piece
def fridge():
    w, h, d = 0.72, 1.82, 0.66
    zf = d / 2 - 0.04
    body = [bx(-w / 2, w / 2, 0.0, h, -d / 2, zf, "pastel_sky", bevel=0.04),
            bx(-w / 2 + 0.04, w / 2 - 0.04, 0.0, 0.06, zf, zf + 0.02, "grey_dark")]
    doors = [bx(-w / 2 + 0.01, w / 2 - 0.01, 0.06, 1.2, zf, d / 2, "pastel_sky", bevel=0.03),
             bx(w / 2 - 0.1, w / 2 - 0.07, 0.8, 1.12, d / 2, d / 2 + 0.04, "chrome", bevel=0.008),
             bx(-0.2, -0.1, 0.9, 0.98, d / 2, d / 2 + 0.01, "red", bevel=0.004),
             bx(-0.05, 0.05, 0.98, 1.08, d / 2, d / 2 + 0.01, "yellow", bevel=0.004),
             bx(-0.16, -0.06, 0.72, 0.8, d / 2, d / 2 + 0.01, "green", bevel=0.004),
             bx(-w / 2 + 0.01, w / 2 - 0.01, 1.22, h - 0.02, zf, d / 2, "pastel_sky", bevel=0.03),
             bx(w / 2 - 0.1, w / 2 - 0.07, 1.28, 1.5, d / 2, d / 2 + 0.04, "chrome", bevel=0.008)]
    members = [Member("Body", body, hp=30, mass=45, shards=8, inner="inner_metal", burst="metal", important=True,
                      kinematic=True, collider=("box", (0, h / 2, (zf - d / 2) / 2), (w, h, zf + d / 2))),
               Member("Doors", doors, hp=14, mass=10, shards=5, inner="inner_plastic", kinematic=True)]
    return Piece("furniture/fridge", "Furniture", members, furniture_type="Fridge",
                 surfaces=[Surface("top", h, -w / 2 + 0.06, w / 2 - 0.06, -d / 2 + 0.06, d / 2 - 0.1)],
                 label="fridge")


# ----------------------------------------------------------------------------------------
# Wall shelves (back on the wall plane z = 0, lowest point at y = 0)


def _bracket(x, y_top, depth, c):
    return [bx(x - 0.012, x + 0.012, y_top - 0.16, y_top, 0.0, 0.02, c),
            sx.gusset(x, y_top, depth - 0.03, 0.14, 0.022, c)]


@piece
def wall_shelf_single():
    w, d = 0.8, 0.22
    y = 0.16
    members = [Member("Board", bx(-w / 2, w / 2, y, y + 0.03, 0.0, d, "wood_light", bevel=0.008), hp=8, mass=2,
                      shards=5, inner="inner_wood_light", kinematic=True)]
    for i, x in enumerate((-w / 2 + 0.12, w / 2 - 0.12)):
        members.append(Member(f"Bracket{i}", _bracket(x, y, d, "metal_dark"), hp=5, mass=0.3, shards=4,
                              inner="inner_metal", burst="metal", important=True, kinematic=True))
    return Piece("furniture/wall_shelf_single", "Furniture", members, furniture_type="SingleWallShelf", mount="wall",
                 surfaces=[Surface("top", y + 0.03, -w / 2 + 0.04, w / 2 - 0.04, 0.03, d - 0.02)],
                 label="wall shelf")


@piece
def wall_shelf_large():
    w, d = 1.5, 0.24
    y = 0.16
    members = [Member("Board", [bx(-w / 2, w / 2, y, y + 0.035, 0.0, d, "wood", bevel=0.01),
                                bx(-w / 2 + 0.02, w / 2 - 0.02, y - 0.04, y, 0.0, 0.02, "wood_dark")],
                      hp=12, mass=4, shards=7, inner="inner_wood", kinematic=True)]
    for i, x in enumerate((-w / 2 + 0.15, 0.0, w / 2 - 0.15)):
        members.append(Member(f"Bracket{i}", _bracket(x, y, d, "iron_dark"), hp=5, mass=0.4, shards=4,
                              inner="inner_metal", burst="metal", important=True, kinematic=True))
    return Piece("furniture/wall_shelf_large", "Furniture", members, furniture_type="LargeWallShelf", mount="wall",
                 surfaces=[Surface("top", y + 0.035, -w / 2 + 0.04, w / 2 - 0.04, 0.04, d - 0.02)],
                 label="long wall shelf")


@piece
def wall_shelf_double():
    w, d, h = 0.7, 0.2, 0.62
    t = 0.025
    members = [
        Member("SideLeft", bx(-w / 2, -w / 2 + t, 0.0, h, 0.0, d, "wood_dark", bevel=0.006), hp=6, mass=1, shards=4,
               inner="inner_wood_dark", important=True, kinematic=True),
        Member("SideRight", bx(w / 2 - t, w / 2, 0.0, h, 0.0, d, "wood_dark", bevel=0.006), hp=6, mass=1, shards=4,
               inner="inner_wood_dark", important=True, kinematic=True),
    ]
    surfaces = []
    for i, y in enumerate((0.0, 0.32)):
        members.append(Member(f"Board{i}", bx(-w / 2 + t, w / 2 - t, y, y + t, 0.0, d, "wood_light"),
                              hp=6, mass=1.2, shards=4, inner="inner_wood_light", kinematic=True))
        surfaces.append(Surface(f"shelf{i}", y + t, -w / 2 + t + 0.02, w / 2 - t - 0.02, 0.03, d - 0.02))
    return Piece("furniture/wall_shelf_double", "Furniture", members, furniture_type="DoubleWallShelf", mount="wall",
                 surfaces=surfaces, label="two-board wall shelf")


@piece
def wall_shelf_complex():
    # Asymmetric cubbies: a wide box split by one post, a small box on top at the right.
    t = 0.025
    w, h, d = 1.0, 0.36, 0.22
    frame = [bx(-w / 2, w / 2, 0.0, t, 0.0, d, "wood_white"), bx(-w / 2, w / 2, h - t, h, 0.0, d, "wood_white"),
             bx(-w / 2, -w / 2 + t, t, h - t, 0.0, d, "wood_white"), bx(w / 2 - t, w / 2, t, h - t, 0.0, d, "wood_white")]
    post = [bx(0.05, 0.05 + t, t, h - t, 0.0, d, "wood_white")]
    back = [bx(-w / 2 + t, 0.05, t, h - t, 0.0, 0.01, "pastel_pink"), bx(0.05 + t, w / 2 - t, t, h - t, 0.0, 0.01,
                                                                          "pastel_yellow")]
    cube = [bx(0.1, 0.46, h, h + 0.025, 0.0, d, "wood_white"), bx(0.1, 0.46, h + 0.3, h + 0.325, 0.0, d, "wood_white"),
            bx(0.1, 0.125, h + 0.025, h + 0.3, 0.0, d, "wood_white"), bx(0.435, 0.46, h + 0.025, h + 0.3, 0.0, d,
                                                                          "wood_white"),
            bx(0.125, 0.435, h + 0.025, h + 0.3, 0.0, 0.01, "pastel_sky")]
    members = [Member("Frame", frame, hp=10, mass=3, shards=6, inner="inner_wood_light", important=True, kinematic=True),
               Member("Post", post + back, hp=6, mass=1.2, shards=4, inner="inner_wood_light", kinematic=True),
               Member("Box", cube, hp=8, mass=2, shards=6, inner="inner_wood_light", kinematic=True)]
    return Piece("furniture/wall_shelf_complex", "Furniture", members, furniture_type="ComplexWallShelf", mount="wall",
                 surfaces=[Surface("top_left", h, -w / 2 + 0.03, 0.07, 0.03, d - 0.02),
                           Surface("box_top", h + 0.325, 0.13, 0.43, 0.03, d - 0.02)],
                 label="cubby wall shelf")


@piece
def wall_cabinet():
    # Kitchen wall cupboard (a large wall shelf with doors).
    w, h, d = 0.8, 0.6, 0.32
    body = [bx(-w / 2, w / 2, 0.0, h, 0.0, d - 0.02, "white", bevel=0.008)]
    doors = []
    for i, (x0, x1) in enumerate(((-w / 2 + 0.01, -0.004), (0.004, w / 2 - 0.01))):
        hx = x1 - 0.05 if i == 0 else x0 + 0.05
        doors += [bx(x0, x1, 0.02, h - 0.02, d - 0.02, d, "pastel_mint", bevel=0.008),
                  bx(hx - 0.01, hx + 0.01, 0.05, 0.2, d, d + 0.02, "chrome")]
    return Piece("furniture/wall_cabinet", "Furniture", [
        Member("Body", body, hp=14, mass=10, shards=6, inner="inner_wood_light", important=True, kinematic=True),
        Member("Doors", doors, hp=8, mass=3, shards=4, inner="inner_wood_light", kinematic=True)],
        furniture_type="LargeWallShelf", mount="wall",
        surfaces=[Surface("top", h, -w / 2 + 0.04, w / 2 - 0.04, 0.04, d - 0.04)], label="wall cupboard")


# ----------------------------------------------------------------------------------------
# Boss room


@piece
def safe():
    w, h, d = 0.62, 0.74, 0.6
    body = [bx(-w / 2, w / 2, 0.0, h, -d / 2, d / 2 - 0.03, "gunmetal", bevel=0.03)]
    door = [bx(-w / 2 + 0.04, w / 2 - 0.04, 0.04, h - 0.04, d / 2 - 0.03, d / 2, "steel_blue", bevel=0.015),
            cyl_z(0.0, 0.42, d / 2, d / 2 + 0.03, 0.07, "gold", seg=12),
            cyl_z(0.0, 0.42, d / 2 + 0.03, d / 2 + 0.04, 0.035, "gold_dark", seg=8),
            bx(0.14, 0.2, 0.2, 0.56, d / 2, d / 2 + 0.03, "chrome", bevel=0.008)]
    return Piece("furniture/safe", "Furniture", [
        Member("Body", body, hp=40, mass=120, shards=6, inner="inner_metal", burst="metal", important=True,
               kinematic=True),
        Member("Door", door, hp=20, mass=25, shards=4, inner="inner_gold", burst="gold", kinematic=True)],
        furniture_type="Cupboard", surfaces=[Surface("top", h, -w / 2 + 0.06, w / 2 - 0.06, -d / 2 + 0.06, d / 2 - 0.08)],
        label="safe")


@piece
def bar_cabinet():
    # A glossy drinks cabinet: closed lower part, bottles go on top.
    w, h, d = 1.2, 0.95, 0.45
    body = [bx(-w / 2, w / 2, 0.0, 0.06, -d / 2 + 0.02, d / 2 - 0.04, "black"),
            bx(-w / 2, w / 2, 0.06, h - 0.03, -d / 2, d / 2 - 0.02, "wood_red", bevel=0.015),
            bx(-w / 2 - 0.01, w / 2 + 0.01, h - 0.03, h, -d / 2, d / 2 + 0.01, "gold", bevel=0.006)]
    front = []
    for i, x in enumerate((-0.3, 0.3)):
        front.append([bx(x - 0.28, x + 0.28, 0.1, h - 0.06, d / 2 - 0.02, d / 2, "wood_dark", bevel=0.008),
                      bx(x - 0.2, x + 0.2, 0.2, h - 0.16, d / 2, d / 2 + 0.006, "wood_red", bevel=0.004),
                      cyl_y(x + (0.23 if i == 0 else -0.23), d / 2 + 0.02, 0.45, 0.62, 0.01, "gold", seg=6)])
    members = [Member("Body", body, hp=28, mass=30, shards=7, inner="inner_wood_dark", important=True,
                      kinematic=True, collider=("box", (0, h / 2, -0.01), (w + 0.02, h, d - 0.02)))]
    members += [Member(f"Door{i}", p, hp=8, mass=3, shards=4, inner="inner_wood_dark", kinematic=True)
                for i, p in enumerate(front)]
    return Piece("furniture/bar_cabinet", "Furniture", members, furniture_type="SmallShelf",
                 surfaces=[Surface("top", h, -w / 2 + 0.05, w / 2 - 0.05, -d / 2 + 0.05, d / 2 - 0.06)],
                 label="drinks cabinet")


# ----------------------------------------------------------------------------------------
# Small pieces for the middle of a room


@piece
def pouf():
    r, h = 0.27, 0.42
    body = [cyl_y(0, 0, 0.0, 0.04, r * 0.8, "wood_dark", seg=12),
            cyl_y(0, 0, 0.04, h - 0.06, r, "fabric_purple", seg=12),
            cyl_y(0, 0, h - 0.06, h - 0.03, r * 1.02, "fabric_cream", seg=12),
            cyl_y(0, 0, h - 0.03, h, r * 0.9, "fabric_purple", seg=12, r_top=r * 0.75),
            cyl_y(0, 0, h, h + 0.012, 0.035, "fabric_cream", seg=6)]
    return Piece("furniture/pouf", "Furniture", [
        Member("Body", body, hp=8, mass=4, shards=5, inner="inner_foam", burst="fabric")],
        furniture_type="Armchair", markers=[("Seat", (0, h, 0), 0)], label="pouf",
        surfaces=[Surface("top", h + 0.012, -0.05, 0.05, -0.05, 0.05)])


@piece
def toy_chest():
    w, h, d = 0.8, 0.42, 0.44
    box = [bx(-w / 2, w / 2, 0.0, h - 0.06, -d / 2, d / 2, "pastel_sky", bevel=0.02),
           bx(-w / 2 + 0.06, w / 2 - 0.06, 0.06, h - 0.12, d / 2, d / 2 + 0.008, "pastel_yellow", bevel=0.006),
           sx.badge(0.0, (h - 0.06) / 2, d / 2 + 0.008, 0.08, "pastel_pink")]
    lid = [bx(-w / 2 - 0.01, w / 2 + 0.01, h - 0.06, h, -d / 2 - 0.01, d / 2 + 0.01, "pastel_pink", bevel=0.02)]
    return Piece("furniture/toy_chest", "Furniture", [
        Member("Box", box, hp=12, mass=10, shards=6, inner="inner_wood_light", important=True),
        Member("Lid", lid, hp=6, mass=2, shards=4, inner="inner_wood_light")],
        furniture_type="SmallShelf", label="toy chest",
        surfaces=[Surface("top", h, -w / 2 + 0.04, w / 2 - 0.04, -d / 2 + 0.04, d / 2 - 0.04)])

