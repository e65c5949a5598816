"""Room shells: floor, walls with windows and a door, ceiling, trims, and the shell's own
breakables (window sashes and the ceiling lamp, of kind Room).

World frame of a room (the shell sits at the origin):
  * inside: x from -3 to 3, y from 0 (floor) to 3 (ceiling), z from -6 to 4.5;
  * the player stands near (0, 1.6, -4.5) and looks along +Z: the back wall (z = 4.5) faces
    them, the wall at x = +3 is on their LEFT and the one at x = -3 on their RIGHT (right-
    handed, Y up); the front wall (z = -6) is behind them and never seen in play;
  * furniture stands in z from -2.5 to 4.5 (the part of the room in view); the door is in a
    side wall near the front (z about -4), out of the way;
  * walls are 0.2 m thick and reach down to y = -1, the lawn of the outside template (which
    the game places at (0, -1, 0)); windows show that outside.

Every kind has window slots the layouts keep tall furniture away from (see WINDOW_RULES);
each shell of a kind uses some of them, so any layout of a kind fits any shell of it.
"""

from __future__ import annotations

import numpy as np

import kit
from kit import Member, Piece, StaticModel, node, planar_uv, ref
from parts import bx, cyl_y, cyl_z, ring_points
from lib import shapes

X0, X1 = -3.0, 3.0
Y0, Y1 = 0.0, 3.0
Z0, Z1 = -6.0, 4.5
THICK = 0.2
GROUND = -1.0
# The colliders are thicker than what is drawn, outwards: a shard that gets half-way into a thin
# slab in one step is pushed out of the far side.  Floor and ceiling slabs, and the walls.
FLOOR_COLLIDER = 1.2
CEILING_COLLIDER = 1.0
WALL_COLLIDER = 0.5
# The kill volume: the house with a margin on its sides, back, top and bottom, and in front (behind
# the player) the front yard and the street of the way out.  What leaves it is taken out of the game.
KILL_MARGIN = 1.5
KILL_FRONT_Z = -32.0
PLAY_Z0 = -2.5

ROOM_MAT = "materials/roomMaterial"
CEIL_MAT = "materials/ceilingMaterial"
TRIM_MAT = "materials/normalRoomMaterial"


class Opening:
    """A window or door in a wall.  wall: "back" (z = 4.5), "left" (x = +3), "right"
    (x = -3) or "front" (z = -6); u: centre along the wall (x for back/front, z for the
    sides); y0/y1: bottom and top."""

    def __init__(self, wall, u, width, y0, y1, kind="window", style="cross"):
        self.wall, self.u, self.width, self.y0, self.y1 = wall, float(u), float(width), float(y0), float(y1)
        self.kind = kind
        self.style = style

    @property
    def u0(self):
        return self.u - self.width / 2

    @property
    def u1(self):
        return self.u + self.width / 2


# Where windows may go, per room kind; the layouts keep anything taller than the sill out of
# the band in front of these (checked by check_rooms.py against every shell of the kind).
WINDOW_SLOTS = {
    "back_centre": ("back", 0.0, 1.6, 1.15, 2.45),
    "back_pair_l": ("back", 1.35, 1.0, 0.95, 2.4),
    "back_pair_r": ("back", -1.35, 1.0, 0.95, 2.4),
    "left_mid": ("left", 1.3, 1.4, 0.95, 2.4),
    "right_mid": ("right", 1.3, 1.4, 0.95, 2.4),
    "kitchen_back": ("back", 0.0, 1.3, 1.2, 2.3),
    # The boss rooms' tall panelling keeps their windows high.
    "boss_back": ("back", 0.0, 1.8, 1.35, 2.65),
    "boss_pair_l": ("back", 1.35, 1.0, 1.35, 2.65),
    "boss_pair_r": ("back", -1.35, 1.0, 1.35, 2.65),
    "boss_left": ("left", 1.3, 1.4, 1.35, 2.6),
    "boss_right": ("right", 1.3, 1.4, 1.35, 2.6),
}


def window(slot, style="cross"):
    wall, u, w, y0, y1 = WINDOW_SLOTS[slot]
    return Opening(wall, u, w, y0, y1, "window", style)


def door(wall, u=-4.0):
    return Opening(wall, u, 0.95, 0.0, 2.12, "door")


# ----------------------------------------------------------------------------------------
# Geometry helpers: a wall is a rectangle in (u, y) with rectangular holes.


def wall_boxes(u0, u1, y0, y1, holes):
    """Boxes (u0, u1, y0, y1) covering the rectangle minus the holes."""
    cuts = sorted({u0, u1} | {h.u0 for h in holes if u0 < h.u0 < u1} | {h.u1 for h in holes if u0 < h.u1 < u1})
    cols = []
    for a, b in zip(cuts[:-1], cuts[1:]):
        mid = (a + b) / 2
        spans = [(h.y0, h.y1) for h in holes if h.u0 < mid < h.u1]
        ys = [y0]
        for lo, hi in sorted(spans):
            ys += [lo, hi]
        ys.append(y1)
        segs = [(ys[i], ys[i + 1]) for i in range(0, len(ys), 2) if ys[i + 1] - ys[i] > 1e-6]
        cols.append((a, b, segs))
    # Merge neighbouring columns with the same segments.
    merged = []
    for a, b, segs in cols:
        if merged and merged[-1][2] == segs and abs(merged[-1][1] - a) < 1e-9:
            merged[-1] = (merged[-1][0], b, segs)
        else:
            merged.append((a, b, segs))
    return [(a, b, s0, s1) for a, b, segs in merged for s0, s1 in segs]


def wall_frame(wall):
    """(axis of u, fixed coordinate of the inner face, outward direction) of a wall."""
    return {"back": ("x", Z1, +1), "front": ("x", Z0, -1), "left": ("z", X1, +1), "right": ("z", X0, -1)}[wall]


def wall_box(wall, u0, u1, y0, y1, d0, d1, c="white", bevel=0.0):
    """A box on a wall: u along it, y up, d from the inner face into the room (d < 0 goes
    into the wall)."""
    axis, face, out = wall_frame(wall)
    a, b = face - out * d1, face - out * d0
    lo, hi = min(a, b), max(a, b)
    if axis == "x":
        return bx(u0, u1, y0, y1, lo, hi, c, bevel=bevel)
    return bx(lo, hi, y0, y1, u0, u1, c, bevel=bevel)


def wall_point(wall, u, y, d):
    axis, face, out = wall_frame(wall)
    w = face - out * d
    return np.array([u, y, w]) if axis == "x" else np.array([w, y, u])


def wall_yaw(wall):
    """Yaw of something hung on the wall so that its +Z points into the room."""
    return {"back": 180.0, "front": 0.0, "left": -90.0, "right": 90.0}[wall]


# ----------------------------------------------------------------------------------------
# The shell's breakables


def sash_piece(path, op: Opening, colour="window_frame"):
    """The window's glazing bars: one Room breakable spanning the opening (the opening stays
    open: the outside shows through).  Built in opening coordinates (u right, y up, the
    wall's middle plane at z = 0), placed by the shell."""
    w, h = op.width, op.y1 - op.y0
    t, dd = 0.05, 0.05
    parts = [bx(-w / 2, w / 2, 0, t, -dd, dd, colour), bx(-w / 2, w / 2, h - t, h, -dd, dd, colour),
             bx(-w / 2, -w / 2 + t, t, h - t, -dd, dd, colour), bx(w / 2 - t, w / 2, t, h - t, -dd, dd, colour)]
    bar = 0.035
    if op.style in ("cross", "grid"):
        parts.append(bx(-bar / 2, bar / 2, t, h - t, -dd * 0.8, dd * 0.8, colour))
        parts.append(bx(-w / 2 + t, -bar / 2, h * 0.62 - bar / 2, h * 0.62 + bar / 2, -dd * 0.8, dd * 0.8, colour))
        parts.append(bx(bar / 2, w / 2 - t, h * 0.62 - bar / 2, h * 0.62 + bar / 2, -dd * 0.8, dd * 0.8, colour))
    if op.style == "grid":
        for f in (0.25, 0.75):
            x = -w / 2 + w * f
            parts.append(bx(x - bar / 2, x + bar / 2, t, h * 0.62 - bar / 2, -dd * 0.7, dd * 0.7, colour))
    if op.style == "french":
        parts.append(bx(-bar / 2, bar / 2, t, h - t, -dd * 0.8, dd * 0.8, colour))
        for f in (0.35, 0.7):
            y = h * f
            parts.append(bx(-w / 2 + t, -bar / 2, y - bar / 2, y + bar / 2, -dd * 0.7, dd * 0.7, colour))
            parts.append(bx(bar / 2, w / 2 - t, y - bar / 2, y + bar / 2, -dd * 0.7, dd * 0.7, colour))
    m = Member("Sash", parts, hp=10, mass=6, shards=6, inner="inner_wood_light", kinematic=True,
               collider=("box", (0, h / 2, 0), (w, h, dd * 2)))
    return Piece(path, "Room", [m], label="window sash")


def lamp_piece(path, style):
    if style == "pendant":
        parts = [cyl_y(0, 0, -0.34, 0.0, 0.008, "black", seg=4),
                 cyl_y(0, 0, -0.05, 0.0, 0.06, "white", seg=8),
                 cyl_y(0, 0, -0.58, -0.34, 0.26, "lamp_warm", seg=12, r_top=0.08),
                 cyl_y(0, 0, -0.585, -0.575, 0.2, "lamp_glow", seg=12)]
        m = Member("Lamp", parts, hp=5, mass=1.5, shards=5, inner="inner_glass", burst="glass", kinematic=True,
                   collider=("box", (0, -0.46, 0), (0.52, 0.24, 0.52)))
    elif style == "dome":
        parts = [cyl_y(0, 0, -0.04, 0.0, 0.3, "white", seg=14, r_top=0.32),
                 cyl_y(0, 0, -0.16, -0.04, 0.22, "lamp_glow", seg=14, r_top=0.3)]
        m = Member("Lamp", parts, hp=4, mass=1.0, shards=4, inner="inner_glass", burst="glass", kinematic=True)
    else:  # chandelier
        parts = [cyl_y(0, 0, -0.3, 0.0, 0.012, "gold", seg=4),
                 cyl_y(0, 0, -0.42, -0.3, 0.07, "gold", seg=8, r_top=0.03),
                 cyl_y(0, 0, -0.46, -0.42, 0.45, "gold_dark", seg=12)]
        for i, p in enumerate(ring_points(0, 0, -0.42, 0.42, 8)):
            parts.append(cyl_y(p[0], p[2], -0.42, -0.3, 0.025, "wax", seg=6))
            parts.append(shapes.cone(0.018, 0.05, (p[0], -0.275, p[2]), "lamp_glow", segments=5))
        for i, p in enumerate(ring_points(0, 0, -0.54, 0.3, 6, 0.5)):
            parts.append(shapes.cone(0.03, 0.09, (p[0], -0.52, p[2]), "glass", segments=4).rotated(
                (180, 0, 0), pivot=(p[0], -0.52, p[2])))
        m = Member("Lamp", parts, hp=12, mass=8, shards=8, inner="inner_gold", burst="glass", kinematic=True,
                   collider=("box", (0, -0.4, 0), (0.94, 0.3, 0.94)))
    return Piece(path, "Room", [m], label=f"{style} lamp")


# ----------------------------------------------------------------------------------------
# Shells


class Shell:
    def __init__(self, path, kind, openings, trim="plain", lamp="pendant", lamp_pos=(0.0, 1.0),
                 panels="wall_alt", rail="wall_trim", dado=0.72, exit_window=None, extras=()):
        self.path = path
        self.kind = kind
        self.openings = openings
        self.trim = trim
        self.lamp = lamp
        self.lamp_pos = lamp_pos
        self.panels = panels
        self.rail = rail
        self.dado = dado
        self.exit_window = exit_window
        self.extras = extras
        self.pieces = []  # Room breakables written beside the shell
        self.extra_colliders = []  # static fittings that things must not stand in
        self.model = StaticModel(path)

    def windows(self):
        return [o for o in self.openings if o.kind == "window"]

    def doors(self):
        return [o for o in self.openings if o.kind == "door"]

    def build(self):
        m = self.model
        children = []
        statics = []   # (name, mesh, material, collider box or None)

        # Floor and ceiling slabs.
        floor = bx(X0 - THICK, X1 + THICK, -0.2, 0.0, Z0 - THICK, Z1 + THICK, "floor")
        wc = WALL_COLLIDER
        statics.append(("Floor", planar_uv(floor), ROOM_MAT, ((0, -FLOOR_COLLIDER / 2, (Z0 + Z1) / 2),
                                                              (X1 - X0 + 2 * wc, FLOOR_COLLIDER, Z1 - Z0 + 2 * wc))))
        ceil = bx(X0 - THICK, X1 + THICK, Y1, Y1 + 0.2, Z0 - THICK, Z1 + THICK, "ceiling")
        statics.append(("Ceiling", planar_uv(ceil), CEIL_MAT, ((0, Y1 + CEILING_COLLIDER / 2, (Z0 + Z1) / 2),
                                                               (X1 - X0 + 2 * wc, CEILING_COLLIDER,
                                                                Z1 - Z0 + 2 * wc))))
        # Walls, with holes.
        spans = {"back": (X0 - THICK, X1 + THICK), "front": (X0 - THICK, X1 + THICK), "left": (Z0, Z1),
                 "right": (Z0, Z1)}
        for wall, (u0, u1) in spans.items():
            holes = [o for o in self.openings if o.wall == wall]
            boxes = wall_boxes(u0, u1, GROUND, Y1 + 0.2, holes)
            meshes = []
            for i, (a, b, y0, y1) in enumerate(boxes):
                meshes.append(wall_box(wall, a, b, y0, y1, -THICK, 0.0, "wall"))
            # The colliders reach round the corners of the thicker neighbouring walls.
            cu0, cu1 = (u0 - (wc - THICK), u1 + (wc - THICK)) if wall in ("back", "front") else (u0, u1)
            for a, b, y0, y1 in wall_boxes(cu0, cu1, GROUND, Y1 + CEILING_COLLIDER, holes):
                lo, hi = wall_box(wall, a, b, y0, y1, -wc, 0.0, "wall").bounds()
                statics.append((None, None, None, ((lo + hi) / 2, hi - lo)))
            statics.append((f"Wall_{wall}", planar_uv(kit.gltf.merge(meshes)), ROOM_MAT, None))

        trims = self._trims()
        statics.append(("Trims", kit.gltf.merge(trims), TRIM_MAT, None))

        cols = list(self.extra_colliders)
        geo = []
        for name, mesh, mat, col in statics:
            if mesh is not None:
                # The shell's own surfaces cast no shadows: the room would be dark under its ceiling.
                geo.append(node(name, components=[kit.mesh_renderer(m.add(name, mesh), mat, shadows=False)]))
            if col is not None:
                cols.append(col)
        collider_nodes = [node(f"C{i}", c, [kit.box_collider((0, 0, 0), s)]) for i, (c, s) in enumerate(cols)]
        children.append(node("Geometry", children=geo))
        children.append(node("Colliders", children=collider_nodes))

        # Breakables of the shell.
        parts = []
        for i, op in enumerate(self.windows()):
            pth = f"rooms/parts/sash_{op.style}_{round(op.width * 100)}x{round((op.y1 - op.y0) * 100)}"
            pc = sash_piece(pth, op)
            self.pieces.append(pc)
            pos = wall_point(op.wall, op.u, op.y0, -THICK / 2)
            parts.append(kit.instance(pth, f"Window{i}", pos, wall_yaw(op.wall)))
        lamp_path = f"rooms/parts/lamp_{self.lamp}"
        self.pieces.append(lamp_piece(lamp_path, self.lamp))
        parts.append(kit.instance(lamp_path, "CeilingLamp", (self.lamp_pos[0], Y1, self.lamp_pos[1])))
        children.append(node("Breakables", children=parts))

        # Shard removers: under the floor, outside every window, and behind the player.
        rem = [((0.0, -2.4, (Z0 + Z1) / 2), (X1 - X0 + 1.0, 2.0, Z1 - Z0 + 1.0))]
        for op in self.windows():
            c = wall_point(op.wall, op.u, (GROUND - 0.3 + op.y1) / 2, -THICK - 0.7)
            axis, _, _ = wall_frame(op.wall)
            size = (op.width + 1.0, op.y1 - GROUND + 0.3, 1.0) if axis == "x" else (1.0, op.y1 - GROUND + 0.3,
                                                                                      op.width + 1.0)
            rem.append((c, size))
        rem.append(((0.0, 1.5, Z0 + 0.6), (X1 - X0, 3.0, 1.2)))
        children.append(node("ShardRemovers", children=[
            node(f"Remover{i}", c, [kit.box_collider((0, 0, 0), s, trigger=True), {"type": "ChunkRemover"}])
            for i, (c, s) in enumerate(rem)]))

        lo = np.array([X0 - THICK - KILL_MARGIN, GROUND - 2.0, KILL_FRONT_Z])
        hi = np.array([X1 + THICK + KILL_MARGIN, Y1 + 0.2 + KILL_MARGIN, Z1 + THICK + KILL_MARGIN])
        children.append(node("KillVolume", components=[{"type": "KillVolume", "center": kit.vec((lo + hi) / 2),
                                                         "size": kit.vec(hi - lo)}]))

        if self.exit_window is not None:
            op = self.exit_window
            p = wall_point(op.wall, op.u, (op.y0 + op.y1) / 2, 0.0)
            children.append(node("ExitWindow", p, [{"type": "EndSequencePart", "endSequencePiece": "Window"}]))

        root = node(self.path.split("/")[-1].title().replace("_", ""), children=children)
        # The openings, for the offline checks (the engine ignores comments).
        root["comment"] = "; ".join(f"{o.kind} {o.wall} u={o.u:g} w={o.width:g} y={o.y0:g}..{o.y1:g}"
                                    for o in self.openings)
        return {"root": root}

    def write(self):
        tmpl = self.build()
        kit.write_json(kit.template_file_of(self.path), tmpl)
        self.model.write()
        for p in self.pieces:
            p.write()

    # -- trims: skirting, cornice, window casings and sills, curtains, the door
    def _trims(self):
        t = []
        doors = self.doors()
        for wall, (u0, u1) in {"back": (X0, X1), "left": (Z0, Z1), "right": (Z0, Z1), "front": (X0, X1)}.items():
            cuts = [(d.u0 - 0.08, d.u1 + 0.08) for d in doors if d.wall == wall]
            segs, a = [], u0
            for c0, c1 in sorted(cuts):
                segs.append((a, c0))
                a = c1
            segs.append((a, u1))
            for a, b in segs:
                if b - a > 0.01:
                    t.append(wall_box(wall, a, b, 0.0, 0.1, 0.0, 0.022, "skirting", bevel=0.006))
            t.append(wall_box(wall, u0, u1, Y1 - 0.09, Y1, 0.0, 0.05, "ceiling_trim", bevel=0.012))
            if self.trim in ("wainscot", "panelled"):
                top = self.dado
                # Panelling stops at doors and at windows that reach down into it.
                low = [(o.u0 - 0.08, o.u1 + 0.08) for o in self.openings
                       if o.wall == wall and (o.kind == "door" or o.y0 - 0.17 < top + 0.05)]
                segs, a = [], u0
                for c0, c1 in sorted(low):
                    segs.append((a, c0))
                    a = c1
                segs.append((a, u1))
                for a, b in segs:
                    if b - a > 0.01:
                        t.append(wall_box(wall, a, b, 0.1, top, 0.0, 0.012, self.panels))
                        t.append(wall_box(wall, a, b, top, top + 0.05, 0.0, 0.03, self.rail, bevel=0.01))
                if self.trim == "panelled":
                    for a, b in segs:
                        n = max(1, int(round((b - a) / 0.7)))
                        step = (b - a) / n
                        for k in range(n):
                            c0, c1 = a + k * step + 0.09, a + (k + 1) * step - 0.09
                            if c1 - c0 > 0.1:
                                t.append(wall_box(wall, c0, c1, 0.22, top - 0.12, 0.012, 0.022, self.rail, bevel=0.006))
            if self.trim == "picture_rail":
                t.append(wall_box(wall, u0, u1, 2.3, 2.34, 0.0, 0.025, "wall_trim", bevel=0.008))
        for op in self.openings:
            t += self._casing(op)
        for e in self.extras:
            t += e(self)
        return t

    def _casing(self, op):
        t = []
        cw = 0.08
        c = "door_frame" if op.kind == "door" else "window_frame"
        y_top = op.y1 + cw
        t.append(wall_box(op.wall, op.u0 - cw, op.u0, op.y0, y_top, 0.0, 0.03, c, bevel=0.008))
        t.append(wall_box(op.wall, op.u1, op.u1 + cw, op.y0, y_top, 0.0, 0.03, c, bevel=0.008))
        t.append(wall_box(op.wall, op.u0 - cw, op.u1 + cw, op.y1, y_top, 0.0, 0.032, c, bevel=0.008))
        # Reveal lining inside the opening.
        t.append(wall_box(op.wall, op.u0, op.u0 + 0.015, op.y0, op.y1, -THICK, 0.0, c))
        t.append(wall_box(op.wall, op.u1 - 0.015, op.u1, op.y0, op.y1, -THICK, 0.0, c))
        t.append(wall_box(op.wall, op.u0, op.u1, op.y1 - 0.015, op.y1, -THICK, 0.0, c))
        if op.kind == "window":
            t.append(wall_box(op.wall, op.u0 - 0.12, op.u1 + 0.12, op.y0 - 0.05, op.y0, -THICK, 0.07, "sill",
                              bevel=0.01))
            t.append(wall_box(op.wall, op.u0 - cw, op.u1 + cw, op.y0 - 0.16, op.y0 - 0.05, 0.0, 0.02, c,
                              bevel=0.006))
            if op.wall != "front":
                t += self._curtains(op)
        else:
            # The door leaf, closed, with two panels and a knob.
            t.append(wall_box(op.wall, op.u0, op.u1, 0.0, op.y1, -THICK / 2 - 0.02, -THICK / 2 + 0.02, "door"))
            for y0, y1 in ((0.2, 0.95), (1.15, 1.95)):
                t.append(wall_box(op.wall, op.u0 + 0.12, op.u1 - 0.12, y0, y1, -THICK / 2 + 0.02,
                                  -THICK / 2 + 0.032, "door_frame", bevel=0.006))
            k = wall_point(op.wall, op.u1 - 0.1, 1.0, -THICK / 2 + 0.05)
            t.append(shapes.ball(0.035, tuple(k), "gold", 3, 8))
        return t

    def _curtains(self, op):
        t = []
        top = op.y1 + 0.18
        t.append(wall_box(op.wall, op.u0 - 0.4, op.u1 + 0.4, top - 0.02, top + 0.02, 0.05, 0.09, "wood_dark",
                          bevel=0.01))
        for s in (-1, 1):
            u = op.u0 - 0.2 if s < 0 else op.u1 + 0.2
            for k in range(3):
                du = (k - 1) * 0.085
                t.append(wall_box(op.wall, u + du - 0.05, u + du + 0.05, op.y0 - 0.3, top - 0.03, 0.07 + 0.025 * (k % 2),
                                  0.12 + 0.025 * (k % 2), "rug_alt" if k % 2 else "rug", bevel=0.03))
        return t


# Extra static fittings a shell may add (functions of the shell, returning trim meshes).


def radiator(wall, u, width=0.9):
    def build(shell):
        body = wall_box(wall, u - width / 2, u + width / 2, 0.16, 0.72, 0.04, 0.12, "white", bevel=0.02)
        lo, hi = body.bounds()
        lo, hi = lo - 0.01, hi + 0.01
        shell.extra_colliders.append(((lo + hi) / 2, hi - lo))
        out = [body]
        n = int(width / 0.09)
        for k in range(n):
            a = u - width / 2 + (k + 0.5) * width / n
            out.append(wall_box(wall, a - 0.02, a + 0.02, 0.14, 0.74, 0.035, 0.13, "white", bevel=0.015))
        return out
    return build


def backsplash(y0=0.9, y1=1.55, u0=-2.6, u1=2.6, c="wall_trim", c2="rug_alt"):
    """Kitchen tiles along the back wall behind the worktops (a checker of two swatches)."""
    def build(shell):
        out = []
        holes = [o for o in shell.openings if o.wall == "back"]
        size = 0.16
        nu = int(round((u1 - u0) / size))
        nv = int(round((y1 - y0) / size))
        for i in range(nu):
            for j in range(nv):
                a, b = u0 + i * size, u0 + (i + 1) * size
                ya, yb = y0 + j * size, y0 + (j + 1) * size
                if any(h.u0 - 0.1 < (a + b) / 2 < h.u1 + 0.1 and h.y0 - 0.2 < (ya + yb) / 2 for h in holes):
                    continue
                out.append(wall_box("back", a + 0.004, b - 0.004, ya + 0.004, yb - 0.004, 0.0, 0.008,
                                    c if (i + j) % 2 else c2))
        return out
    return build


SHELLS = {}


def shell(s):
    SHELLS[s.path] = s
    return s


shell(Shell("rooms/bedroom_a", "Bedroom", [window("back_centre"), window("left_mid"), door("right")],
            trim="picture_rail", lamp="pendant", extras=[radiator("left", 1.3)]))
shell(Shell("rooms/bedroom_b", "Bedroom", [window("back_pair_l", "grid"), window("back_pair_r", "grid"),
                                            window("right_mid"), door("left")],
            trim="wainscot", lamp="dome", panels="wall_alt"))
shell(Shell("rooms/kitchen_a", "Kitchen", [window("kitchen_back"), window("left_mid"), door("right")],
            trim="plain", lamp="pendant", lamp_pos=(0.0, 1.2), extras=[backsplash()]))
shell(Shell("rooms/kitchen_b", "Kitchen", [window("kitchen_back", "grid"), window("right_mid"), door("left")],
            trim="wainscot", lamp="dome", lamp_pos=(0.0, 1.2), panels="rug_alt",
            extras=[backsplash(c="ceramic_white", c2="ceramic_blue")]))
shell(Shell("rooms/livingroom_a", "LivingRoom", [window("back_centre", "grid"), window("right_mid"), door("left")],
            trim="panelled", lamp="pendant", lamp_pos=(0.0, 1.6), extras=[radiator("right", 1.3)]))
shell(Shell("rooms/livingroom_b", "LivingRoom", [window("back_pair_l"), window("back_pair_r"), window("left_mid"),
                                                  door("right")],
            trim="picture_rail", lamp="dome", lamp_pos=(0.0, 1.6)))
_EXIT = Opening("front", 1.5, 1.3, 0.25, 2.45, "window", "french")
shell(Shell("rooms/bossroom_a", "BossRoom", [window("boss_back", "french"), window("boss_left", "grid"),
                                              window("boss_right", "grid"), _EXIT],
            trim="panelled", lamp="chandelier", lamp_pos=(0.0, 1.5), panels="wood_dark", rail="gold", dado=1.2,
            exit_window=_EXIT))
_EXIT_B = Opening("front", 1.5, 1.3, 0.25, 2.45, "window", "french")
shell(Shell("rooms/bossroom_b", "BossRoom", [window("boss_pair_l", "french"), window("boss_pair_r", "french"),
                                              _EXIT_B, door("left")],
            trim="panelled", lamp="chandelier", lamp_pos=(0.0, 1.5), panels="wood_red", rail="gold", dado=1.2,
            exit_window=_EXIT_B))
