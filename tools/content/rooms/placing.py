"""Placing pieces in a room: on the floor against a wall, free-standing, on walls, and small
objects on the surfaces of furniture.  Positions come out of the pieces' own geometry, so
things stand exactly on the floor or on the surface under them.

A Layout becomes a template whose root holds one nested template instance per piece, all in
room coordinates (the game puts the layout at the shell's origin).  Decorations that do not
break (rugs) are plain nested templates too.
"""

from __future__ import annotations

import math

import numpy as np

import kit
from kit import to_world, yaw_matrix

ROOM = dict(x0=-3.0, x1=3.0, z0=-6.0, z1=4.5, y1=3.0)
GAP = 0.035  # furniture stands this far off a wall (clear of skirting and panelling)


class Placed:
    def __init__(self, layout, piece, name, pos, yaw):
        self.layout, self.piece, self.name = layout, piece, name
        self.pos = np.asarray(pos, float)
        self.yaw = float(yaw)

    def world_bounds(self):
        lo, hi = self.piece.bounds()
        corners = np.array([[x, y, z] for x in (lo[0], hi[0]) for y in (lo[1], hi[1]) for z in (lo[2], hi[2])])
        w = corners @ yaw_matrix(self.yaw).T + self.pos
        return w.min(axis=0), w.max(axis=0)

    def surface(self, name):
        return self.piece.surfaces[name]


def _yaw_for_wall(wall):
    return {"back": 180.0, "left": -90.0, "right": 90.0, "front": 0.0}[wall]


class Layout:
    def __init__(self, path, kind, registry):
        self.path = path
        self.kind = kind
        self.registry = registry
        self.items = []

    def _piece(self, path):
        return self.registry[path]

    def _add(self, path, name, pos, yaw, overrides=None):
        if any(p.name == name for p in self.items):
            raise ValueError(f"{self.path}: two items named {name}")
        p = Placed(self, self._piece(path), name, pos, yaw)
        p.overrides = overrides
        self.items.append(p)
        return p

    # -- floor pieces
    def put(self, path, name, x, z, yaw=0.0, overrides=None):
        """Free-standing on the floor, footprint centred at (x, z)."""
        pc = self._piece(path)
        lo, hi = pc.bounds()
        c = np.array([(lo[0] + hi[0]) / 2, 0.0, (lo[2] + hi[2]) / 2])
        off = yaw_matrix(yaw) @ c
        return self._add(path, name, (x - off[0], -lo[1], z - off[2]), yaw, overrides)

    def against(self, path, name, wall, u, turn=0.0, overrides=None, gap=GAP):
        """On the floor with its back to a wall, facing into the room; u is the position of
        the footprint's centre along the wall (x for the back wall, z for the side walls)."""
        pc = self._piece(path)
        yaw = _yaw_for_wall(wall) + turn
        lo, hi = pc.bounds()
        corners = np.array([[x, 0, z] for x in (lo[0], hi[0]) for z in (lo[2], hi[2])]) @ yaw_matrix(yaw).T
        wlo, whi = corners.min(axis=0), corners.max(axis=0)
        if wall == "back":
            x = u - (wlo[0] + whi[0]) / 2
            z = ROOM["z1"] - gap - whi[2]
        elif wall == "left":
            z = u - (wlo[2] + whi[2]) / 2
            x = ROOM["x1"] - gap - whi[0]
        elif wall == "right":
            z = u - (wlo[2] + whi[2]) / 2
            x = ROOM["x0"] + gap - wlo[0]
        else:
            raise ValueError(wall)
        return self._add(path, name, (x, -lo[1], z), yaw, overrides)

    def corner(self, path, name, wall, end, inset=0.0, turn=0.0, overrides=None):
        """Against `wall` and pushed into one of its ends: end = +1 towards +u (x for the
        back wall, z for the sides), -1 towards -u; inset keeps it that far from the end."""
        pc = self._piece(path)
        yaw = _yaw_for_wall(wall) + turn
        lo, hi = pc.bounds()
        corners = np.array([[x, 0, z] for x in (lo[0], hi[0]) for z in (lo[2], hi[2])]) @ yaw_matrix(yaw).T
        wlo, whi = corners.min(axis=0), corners.max(axis=0)
        half = ((whi - wlo)[0] if wall == "back" else (whi - wlo)[2]) / 2
        u0, u1 = (ROOM["x0"], ROOM["x1"]) if wall == "back" else (ROOM["z0"], ROOM["z1"])
        u = u1 - GAP - inset - half if end > 0 else u0 + GAP + inset + half
        return self.against(path, name, wall, u, turn, overrides)

    # -- wall pieces
    def wall(self, path, name, wall, u, y):
        """A wall piece (its back on z = 0) hung on a wall; y is its lowest point."""
        yaw = _yaw_for_wall(wall)
        if wall == "back":
            pos = (u, y, ROOM["z1"])
        elif wall == "left":
            pos = (ROOM["x1"], y, u)
        elif wall == "right":
            pos = (ROOM["x0"], y, u)
        else:
            raise ValueError(wall)
        return self._add(path, name, pos, yaw)

    # -- small objects
    def on(self, host, surface, path, name, fx=0.5, fz=0.5, yaw=0.0, overrides=None):
        """A piece standing on a named surface of a placed piece, at fractions (fx, fz) of
        the surface (0..1 from its low x / low z corner, in the host's own frame), turned by
        yaw relative to the host."""
        s = host.surface(surface)
        pc = self._piece(path)
        lo, hi = pc.bounds()
        c = np.array([(lo[0] + hi[0]) / 2, 0.0, (lo[2] + hi[2]) / 2])
        local = np.array([s.x0 + (s.x1 - s.x0) * fx, s.y, s.z0 + (s.z1 - s.z0) * fz])
        # The object's footprint must lie on the surface.
        corners = np.array([[x, z] for x in (lo[0], hi[0]) for z in (lo[2], hi[2])])
        rot = yaw_matrix(yaw)
        for cx, cz in corners:
            q = rot @ (np.array([cx, 0, cz]) - c) + local
            if not (s.x0 - 0.03 <= q[0] <= s.x1 + 0.03 and s.z0 - 0.03 <= q[2] <= s.z1 + 0.03):
                raise ValueError(f"{self.path}: {name} does not fit on {host.name}.{surface}")
        world_local = local - rot @ c
        pos = to_world(host.pos, host.yaw, world_local)
        return self._add(path, name, pos, host.yaw + yaw, overrides)

    def floor_object(self, path, name, x, z, yaw=0.0):
        return self.put(path, name, x, z, yaw)

    # -- output
    def template(self):
        children = []
        for p in self.items:
            children.append(kit.instance(p.piece.path, p.name, p.pos, _norm_yaw(p.yaw), p.overrides))
        return {"root": kit.node("Layout", children=children)}

    def write(self):
        kit.write_json(kit.template_file_of(self.path), self.template())


def _norm_yaw(y):
    y = (y + 180.0) % 360.0 - 180.0
    return 180.0 if abs(y + 180.0) < 1e-9 else y
