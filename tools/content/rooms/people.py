"""People in the room layouts: sitters on the Seat markers of chairs, sofas and armchairs,
sleepers on the Bed markers of beds, dancers and lookers on free floor.

Each person is a nested instance of `people/person` (tools/content/people/persons.py) whose
Character takes the action, the chance in percent of being absent from the level, and, for a
few, a fixed skin. A sitter's root stands on the seat's marker facing the marker's +Z; a
sleeper's root lies on the bed's marker with the head towards the headboard; a standing
person's root is on the floor, facing the player (towards -Z) unless told otherwise.

Free floor is checked: a standing person keeps 0.45 m from every piece's footprint, 0.9 m
from every other person, and stays inside the room, away from the camera line near the
player (z < -1.5).
"""

from __future__ import annotations

import numpy as np

import kit
from placing import Placed

TEMPLATE = "people/person"
CLEAR = 0.45
APART = 0.9


class _PersonPiece:
    """What the layout needs of a person: its template and a standing footprint."""
    path = TEMPLATE
    markers = []
    surfaces = {}

    def bounds(self):
        return np.array([-0.25, 0.0, -0.2]), np.array([0.25, 1.76, 0.2])


_PERSON = _PersonPiece()


def _marker(host, kind, index):
    found = [m for m in host.piece.markers if m[0] == kind]
    if index >= len(found):
        raise ValueError(f"{host.layout.path}: {host.name} has no {kind} marker {index}")
    _, pos, yaw = found[index]
    return kit.to_world(host.pos, host.yaw, pos), host.yaw + yaw


def _person(L, name, pos, yaw, action, chance, skin=None):
    fields = {"actionType": action, "selfDeactivationChance": float(chance)}
    if skin:
        fields["predefinedSkin"] = skin
    overrides = [{"path": "", "type": "Character", "fields": fields}]
    if not hasattr(L, "people"):
        L.people = []
    L.people.append((name, np.asarray(pos, float), float(yaw)))
    if any(p.name == name for p in L.items):
        raise ValueError(f"{L.path}: two items named {name}")
    placed = Placed(L, _PERSON, name, pos, yaw)
    placed.overrides = overrides
    L.items.append(placed)
    return placed


def sit(L, host_name, name, index=0, chance=0.0, skin=None):
    host = _host(L, host_name)
    pos, yaw = _marker(host, "Seat", index)
    return _person(L, name, pos, yaw, "Sitting", chance, skin)


def sleep(L, host_name, name, chance=0.0, skin=None):
    host = _host(L, host_name)
    pos, yaw = _marker(host, "Bed", 0)
    return _person(L, name, pos, yaw, "Sleeping", chance, skin)


def stand(L, name, x, z, action="SillyDancing", yaw=180.0, chance=0.0, skin=None):
    _check_free(L, name, x, z)
    return _person(L, name, (x, 0.0, z), yaw, action, chance, skin)


def stand_near(L, name, x, z, action="SillyDancing", yaw=180.0, chance=0.0, skin=None):
    """Stands the person on the free spot of a 0.15 m grid nearest to (x, z)."""
    spots = [(x + i * 0.15, z + j * 0.15) for i in range(-20, 21) for j in range(-20, 21)]
    spots.sort(key=lambda s: (round((s[0] - x) ** 2 + (s[1] - z) ** 2, 6), s))
    for sx, sz in spots:
        try:
            _check_free(L, name, sx, sz)
        except ValueError:
            continue
        return _person(L, name, (round(sx, 3), 0.0, round(sz, 3)), yaw, action, chance, skin)
    raise ValueError(f"{L.path}: no free floor for {name} near ({x}, {z})")


def _host(L, name):
    for p in L.items:
        if p.name == name:
            return p
    raise ValueError(f"{L.path}: no piece named {name}")


def _check_free(L, name, x, z):
    if not (-2.55 <= x <= 2.55 and -1.5 <= z <= 4.05):
        raise ValueError(f"{L.path}: {name} at ({x}, {z}) is outside the free part of the room")
    for p in L.items:
        if getattr(p.piece, "path", "").startswith(("rooms/parts/rug", TEMPLATE)):
            continue
        lo, hi = p.world_bounds()
        if hi[1] < 0.05 or lo[1] > 1.9:  # flat on the floor, or hung above head height
            continue
        dx = max(lo[0] - x, 0.0, x - hi[0])
        dz = max(lo[2] - z, 0.0, z - hi[2])
        if (dx * dx + dz * dz) ** 0.5 < CLEAR:
            raise ValueError(f"{L.path}: {name} at ({x}, {z}) stands too close to {p.name}")
    for other, pos, _ in getattr(L, "people", []):
        if abs(pos[1]) < 0.01 and ((pos[0] - x) ** 2 + (pos[2] - z) ** 2) ** 0.5 < APART:
            raise ValueError(f"{L.path}: {name} stands too close to {other}")


# Who is where, per layout. Chances: most people are there; some are out now and then.
PEOPLE = {
    # Bedrooms: someone asleep, someone up and about.
    "rooms/layouts/bedroom_1": lambda L: (sleep(L, "Bed", "Sleeper", chance=10),
                                          stand_near(L, "Dancer", -0.9, 0.6, chance=30)),
    "rooms/layouts/bedroom_2": lambda L: (sleep(L, "BedLeft", "Sleeper", chance=20),
                                          sit(L, "Armchair", "ArmchairSitter", chance=40),
                                          stand_near(L, "Looker", 0.0, 1.2, "LookingAround", chance=20)),
    "rooms/layouts/bedroom_3": lambda L: (sleep(L, "Bed", "Sleeper", chance=10),
                                          stand_near(L, "Dancer", -0.6, 1.0, "Breakdancing", chance=40)),
    "rooms/layouts/bedroom_4": lambda L: (sleep(L, "Bed", "Sleeper", chance=10),
                                          sit(L, "Armchair", "ArmchairSitter", chance=50),
                                          stand_near(L, "Dancer", 0.6, 0.4, chance=30)),
    # Kitchens: at the table, facing the door of the room (the player).
    "rooms/layouts/kitchen_1": lambda L: (sit(L, "TableChair0", "TableSitter", chance=0),
                                          sit(L, "TableChair2", "TableSitter2", chance=50),
                                          stand_near(L, "Looker", -1.2, 0.2, "LookingAround", chance=30)),
    "rooms/layouts/kitchen_2": lambda L: (sit(L, "TableChair0", "TableSitter", chance=0),
                                          stand_near(L, "Dancer", 1.0, 0.0, chance=40)),
    "rooms/layouts/kitchen_3": lambda L: (sit(L, "BarChair0", "BarSitter", chance=20),
                                          stand_near(L, "Looker", 0.0, 0.0, "LookingAround", chance=20)),
    "rooms/layouts/kitchen_4": lambda L: (sit(L, "TableChair0", "TableSitter", chance=0),
                                          sit(L, "TableChair2", "TableSitter2", chance=40),
                                          stand_near(L, "Dancer", -1.0, 0.3, "Breakdancing", chance=40)),
    # Living rooms: on the sofa, in the armchair, dancing in front of the TV.
    "rooms/layouts/livingroom_1": lambda L: (sit(L, "Sofa", "SofaSitter", 1, chance=0),
                                             sit(L, "ArmchairLeft", "ArmchairSitter", chance=30),
                                             stand_near(L, "Dancer", -1.3, 0.5, chance=20)),
    "rooms/layouts/livingroom_2": lambda L: (sit(L, "Sofa", "SofaSitter", 0, chance=0),
                                             sit(L, "Sofa", "SofaSitter2", 2, chance=50),
                                             stand_near(L, "Dancer", 1.0, 0.6, "Breakdancing", chance=30)),
    "rooms/layouts/livingroom_3": lambda L: (sit(L, "SofaBack", "SofaSitter", 0, chance=0),
                                             sit(L, "TableChair0", "TableSitter", chance=50),
                                             stand_near(L, "Looker", -0.8, 0.4, "LookingAround", chance=30)),
    "rooms/layouts/livingroom_4": lambda L: (sit(L, "Sofa", "SofaSitter", 1, chance=0),
                                             sit(L, "ArmchairRight", "ArmchairSitter", chance=40),
                                             stand_near(L, "Dancer", 0.3, 0.5, chance=20)),
    # Boss rooms: the boss and the crew.
    "rooms/layouts/bossroom_1": lambda L: (sit(L, "BossChair", "Boss", chance=0, skin="Boss"),
                                           sit(L, "Sofa", "SofaSitter", 1, chance=0),
                                           stand_near(L, "Dancer", -1.2, 0.5, chance=0),
                                           stand_near(L, "Dancer2", 1.2, 0.2, "Breakdancing", chance=20)),
    "rooms/layouts/bossroom_2": lambda L: (sit(L, "Sofa", "Boss", 1, chance=0, skin="Boss"),
                                           sit(L, "ArmchairRight", "ArmchairSitter", chance=0),
                                           stand_near(L, "Dancer", -1.0, 0.5, chance=0),
                                           stand_near(L, "Looker", 1.0, 0.0, "LookingAround", chance=20)),
    "rooms/layouts/bossroom_3": lambda L: (sit(L, "Chair", "Boss", chance=0, skin="Boss"),
                                           sit(L, "Sofa", "SofaSitter", 0, chance=0),
                                           stand_near(L, "Dancer", -1.0, 0.5, chance=0),
                                           stand_near(L, "Dancer2", 1.0, 0.5, "Breakdancing", chance=20)),
    "rooms/layouts/bossroom_4": lambda L: (sit(L, "Sofa", "Boss", 1, chance=0, skin="Boss"),
                                           sit(L, "TableChair0", "TableSitter", chance=0),
                                           stand_near(L, "Dancer", -1.0, 0.5, chance=0),
                                           stand_near(L, "Looker", 1.0, 0.3, "LookingAround", chance=20)),
    # Tutorial rooms after the first: one or two easy targets.
    "rooms/layouts/tutorial_2": lambda L: (sit(L, "TableChair0", "TableSitter", chance=0),),
    "rooms/layouts/tutorial_3": lambda L: (sit(L, "Sofa", "SofaSitter", 1, chance=0),),
    "rooms/layouts/tutorial_4": lambda L: (sleep(L, "Bed", "Sleeper", chance=0),),
    "rooms/layouts/tutorial_6": lambda L: (sit(L, "TableChair0", "TableSitter", chance=0),
                                           stand_near(L, "Dancer", -1.0, 0.4, chance=30)),
    "rooms/layouts/tutorial_7": lambda L: (sit(L, "Sofa", "SofaSitter", 1, chance=0),
                                           stand_near(L, "Dancer", 1.0, 0.4, chance=30)),
    "rooms/layouts/tutorial_8": lambda L: (sleep(L, "Bed", "Sleeper", chance=0),
                                           stand_near(L, "Dancer", -0.9, 0.6, chance=30)),
    "rooms/layouts/tutorial_9": lambda L: (sit(L, "TableChair0", "TableSitter", chance=0),
                                           stand_near(L, "Looker", -1.2, 0.2, "LookingAround", chance=30)),
}


def place(L):
    """Adds the layout's people (called once the layout's pieces are placed)."""
    make = PEOPLE.get(L.path)
    if make:
        make(L)
