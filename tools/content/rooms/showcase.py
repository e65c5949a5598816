"""The developer menu's showcase rooms: furnished scenes to look at and smash, each built by the
menu at the world origin.  Most stand in one of the main rooms (the shell and outside of an
entry of rooms.json, which the menu builds first); the classroom and the family's living room
bring their own shell and outside.

    template                        what                            stands in
    rooms/showcase/ragdolls         a party crowd to knock over     main room 2 (living room a, street)
    rooms/showcase/office           desks, workers and the manager  main room 2
    rooms/showcase/school           a classroom                     its own (bedroom b shell, garden)
    rooms/showcase/family_room      a family in front of the TV     its own (living room b shell, garden)
    rooms/showcase/chandeliers      a banquet under chandeliers     main room 2
    rooms/showcase/thief            a burglar at the open safe      main room 2
    rooms/showcase/sleepers         a dormitory of sleepers         main room 0 (bedroom a, garden)

A showcase layout is a Layout like the level layouts (same placing rules, people on seats,
beds and free floor); assets/data/showcase_rooms.json lists them with the shell and outside
they are checked in (check_rooms.py: budgets and placement).
"""

from __future__ import annotations

import kit
from kit import Member, Piece, Surface
from parts import bx
from placing import Layout

import layouts
import objects
import people
import shells
from layouts import dining_set

REGISTRY = dict(layouts.REGISTRY)
PIECES = {}


def _piece(p):
    PIECES[p.path] = p
    REGISTRY[p.path] = p
    return p


# ----------------------------------------------------------------------------------------
# Pieces only the showcase rooms use.


def _blackboard():
    w, h = 1.4, 0.95
    parts = [bx(-w / 2, w / 2, 0.0, h, 0.0, 0.03, "wood_dark", bevel=0.01),
             bx(-w / 2 + 0.06, w / 2 - 0.06, 0.06, h - 0.06, 0.03, 0.035, "green_dark"),
             # Chalk: a sum, a line under it, a little house.
             bx(-0.5, -0.1, 0.7, 0.72, 0.035, 0.038, "white"),
             bx(-0.5, -0.1, 0.52, 0.54, 0.035, 0.038, "white"),
             bx(-0.31, -0.29, 0.6, 0.8, 0.035, 0.038, "white"),
             bx(0.15, 0.5, 0.25, 0.27, 0.035, 0.038, "white"),
             bx(0.15, 0.17, 0.25, 0.55, 0.035, 0.038, "white"),
             bx(0.48, 0.5, 0.25, 0.55, 0.035, 0.038, "white"),
             bx(0.15, 0.5, 0.55, 0.57, 0.035, 0.038, "white"),
             # The chalk ledge.
             bx(-w / 2 + 0.1, w / 2 - 0.1, 0.0, 0.03, 0.03, 0.09, "wood_dark")]
    return Piece("rooms/showcase/parts/blackboard", "SmallObject",
                 [Member("Board", parts, hp=8, mass=12, shards=8, inner="inner_wood_dark", kinematic=True)],
                 mount="wall", label="blackboard")


_piece(_blackboard())
# The boss rooms' chandelier, hung from the ceiling here (the shells write its template).
CHANDELIER = _piece(shells.lamp_piece("rooms/parts/lamp_chandelier", "chandelier"))
PIECES.pop(CHANDELIER.path)  # written with the boss shells


def _hang(L, piece, name, x, z, ceiling=3.0):
    """A ceiling piece (its mount point at y = 0, hanging below) at (x, z)."""
    return L._add(piece.path, name, (x, ceiling, z), 0.0)


# ----------------------------------------------------------------------------------------
# The rooms.

SHOWCASES = {}


class Showcase:
    def __init__(self, path, kind, shell, outside, own_shell):
        self.path, self.kind = path, kind
        self.shell, self.outside, self.own_shell = shell, outside, own_shell
        self.layout = Layout(self.layout_path, kind, REGISTRY)

    @property
    def layout_path(self):
        # A room with its own shell keeps its furniture in a layout of its own.
        return self.path + "_layout" if self.own_shell else self.path

    def write(self):
        self.layout.write()
        if self.own_shell:
            kit.write_json(kit.template_file_of(self.path), {"root": kit.node("Showcase", children=[
                kit.instance(self.shell, "Room"),
                kit.instance(self.outside, "Outside", (0.0, -1.0, 0.0)),
                kit.instance(self.layout_path, "Layout")])})

    def entry(self):
        return {"template": self.path, "room": self.shell, "outside": self.outside,
                "layout": self.layout_path, "ownShell": self.own_shell}


def showcase(path, kind, shell, outside, own_shell=False):
    def deco(fn):
        s = Showcase(path, kind, shell, outside, own_shell)
        fn(s.layout)
        SHOWCASES[path] = s
        return fn
    return deco


MAIN_2 = ("rooms/livingroom_a", "outside/street")   # rooms.json entry 2, its first shell
MAIN_0 = ("rooms/bedroom_a", "outside/garden")      # rooms.json entry 0


@showcase("rooms/showcase/ragdolls", "LivingRoom", *MAIN_2)
def ragdolls(L):
    # A party: a crowd on the dance floor, a few on the sofas, drinks on the side.
    L.put("rooms/parts/rug_carpet", "DanceFloor", 0.0, 1.0)
    L.against("furniture/sofa", "Sofa", "back", 0.0)
    L.against("furniture/sofa_small", "SofaSide", "left", 3.2)
    bar = L.against("furniture/bar_cabinet", "Bar", "right", 3.3)
    L.on(bar, "top", "objects/wine_bottles", "BarWine", 0.2, 0.5)
    L.on(bar, "top", "objects/bottle", "BarBottle", 0.5, 0.5)
    L.on(bar, "top", "objects/candles", "BarCandles", 0.8, 0.5)
    L.put("objects/speaker", "SpeakerLeft", 2.55, -1.2, 200)
    L.put("objects/speaker", "SpeakerRight", -2.55, -1.2, 160)
    L.put("objects/plant_big", "Plant", -2.45, -0.1)
    for i, k in enumerate((0, 2)):
        people.sit(L, "Sofa", f"SofaGuest{i}", k)
    people.sit(L, "SofaSide", "SideGuest", 1)
    moves = ["SillyDancing", "Breakdancing", "SillyDancing", "LookingAround"]
    spots = [(-1.4, -0.8), (0.0, -1.0), (1.4, -0.8), (-1.8, 0.4), (-0.6, 0.3), (0.6, 0.3), (1.8, 0.4),
             (-1.2, 1.5), (0.0, 1.6), (1.2, 1.5)]
    for i, (x, z) in enumerate(spots):
        people.stand_near(L, f"Dancer{i}", x, z, moves[i % len(moves)], yaw=180.0 + (i % 3 - 1) * 25.0)


@showcase("rooms/showcase/office", "LivingRoom", *MAIN_2)
def office(L):
    # Two rows of desks facing the door, the manager's desk at the back, shelves of files.
    for r, z in enumerate((-0.6, 1.3)):
        for c, x in enumerate((1.3, -1.3)):
            n = f"Desk{r}{c}"
            desk = L.put("furniture/desk", n, x, z, 180)
            L.on(desk, "top", "objects/laptop", f"{n}Laptop", 0.5, 0.45, yaw=0)
            L.on(desk, "top", "objects/mug" if c else "objects/plant_small", f"{n}Thing", 0.12, 0.4)
            L.put("furniture/office_chair", f"{n}Chair", x, z + 0.62, 180)
            people.sit(L, f"{n}Chair", f"{n}Worker", chance=0 if r == 0 else 25)
    boss = L.put("furniture/boss_desk", "ManagerDesk", 0.0, 3.0, 180)
    L.on(boss, "top", "objects/laptop", "ManagerLaptop", 0.5, 0.5)
    L.on(boss, "top", "objects/trophy", "ManagerTrophy", 0.12, 0.5)
    L.on(boss, "top", "objects/alarm_clock", "ManagerClock", 0.88, 0.5)
    L.put("furniture/office_chair", "ManagerChair", 0.0, 3.75, 180)
    people.sit(L, "ManagerChair", "Manager", skin="Boss")
    bc = L.against("furniture/bookcase", "Files", "back", 2.1)
    L.on(bc, "shelf0", "objects/books", "FilesBooks0", 0.3, 0.5)
    L.on(bc, "shelf1", "objects/books", "FilesBooks1", 0.7, 0.5)
    L.on(bc, "top", "objects/plant_small", "FilesPlant", 0.5, 0.5)
    L.put("objects/plant_big", "Plant", -2.45, -1.0)
    L.wall("objects/wall_clock", "Clock", "left", 2.4, 1.7)
    people.stand_near(L, "Visitor", 2.3, 3.0, "LookingAround", yaw=200.0)


@showcase("rooms/showcase/school", "Bedroom", "rooms/bedroom_b", "outside/garden", own_shell=True)
def school(L):
    # A classroom seen from its back: three rows of pupils facing the teacher and the board.
    L.wall("rooms/showcase/parts/blackboard", "Blackboard", "back", 0.0, 1.1)
    teacher = L.put("furniture/desk", "TeacherDesk", 0.0, 3.2, 0)
    L.on(teacher, "top", "objects/globe", "Globe", 0.15, 0.5)
    L.put("furniture/chair", "TeacherChair", 0.0, 3.85, 180)
    people.stand_near(L, "Teacher", -0.9, 3.6, "LookingAround", yaw=180.0)
    for r, z in enumerate((0.3, 1.8)):
        for c, x in enumerate((1.3, -1.3)):
            n = f"Bench{r}{c}"
            desk = L.put("furniture/desk", n, x, z, 0)
            L.on(desk, "top", "objects/book_stack", f"{n}Book", 0.3, 0.5, yaw=10 * (2 * c - 1))
            for s, dx in enumerate((-0.3, 0.3)):
                chair = f"{n}Chair{s}"
                L.put("furniture/chair", chair, x + dx, z - 0.55, 0)
                people.sit(L, chair, f"{n}Pupil{s}", chance=0 if s == 0 else 30)
    bc = L.against("furniture/bookcase", "Bookcase", "left", 3.0)
    L.on(bc, "shelf1", "objects/globe", "ShelfGlobe", 0.5, 0.5)
    L.put("objects/plant_big", "Plant", -2.45, 3.9)


@showcase("rooms/showcase/family_room", "LivingRoom", "rooms/livingroom_b", "outside/garden",
          own_shell=True)
def family_room(L):
    # A family's evening: the four of them on the sofa and in the armchair in front of the TV.
    L.put("rooms/parts/rug_long", "Rug", 0.0, 1.9)
    L.against("furniture/sofa", "Sofa", "back", 0.0)
    L.put("furniture/armchair_blue", "Armchair", -1.9, 2.0, 120)
    ct = L.put("furniture/coffee_table", "CoffeeTable", 0.0, 2.3)
    L.on(ct, "top", "objects/fruit_bowl", "Fruit", 0.3, 0.5)
    L.on(ct, "top", "objects/mug", "Mug", 0.6, 0.4)
    L.on(ct, "top", "objects/teapot", "Teapot", 0.85, 0.5)
    tvb = L.put("furniture/tv_bench", "TVBench", 0.0, 0.3, 0)
    L.on(tvb, "top", "objects/tv", "TV", 0.5, 0.45)
    L.on(tvb, "top", "objects/plant_small", "TVPlant", 0.06, 0.5)
    L.wall("objects/painting", "Painting", "right", 3.0, 1.4)
    L.wall("objects/painting_tall", "PaintingSmall", "left", 3.2, 1.3)
    L.put("objects/floor_lamp", "Lamp", 2.55, 4.0)
    L.against("furniture/low_shelf", "Shelf", "right", 3.4)
    for i, k in enumerate((0, 1, 2)):
        people.sit(L, "Sofa", f"Family{i}", k)
    people.sit(L, "Armchair", "Family3")


@showcase("rooms/showcase/chandeliers", "LivingRoom", *MAIN_2)
def chandeliers(L):
    # A banquet under four chandeliers.
    L.put("rooms/parts/rug_carpet", "Carpet", 0.0, 1.6)
    t, chairs = dining_set(L, "furniture/dining_table", 0.0, 1.6, 6, chair="furniture/chair_cushioned")
    L.on(t, "top", "objects/candles", "Candles", 0.5, 0.5)
    L.on(t, "top", "objects/wine_bottles", "Wine", 0.25, 0.5)
    L.on(t, "top", "objects/fruit_bowl", "Fruit", 0.68, 0.5)
    for i, (fx, fz) in enumerate(((0.12, 0.22), (0.88, 0.22), (0.12, 0.78), (0.88, 0.78))):
        L.on(t, "top", "objects/plate", f"Plate{i}", fx, fz)
    for i in (0, 1, 4):
        people.sit(L, f"TableChair{i}", f"Guest{i}")
    for i, (x, z) in enumerate(((-1.2, 0.5), (1.2, 0.5), (-1.2, 2.8), (1.2, 2.8))):
        _hang(L, CHANDELIER, f"Chandelier{i}", x, z)
    bar = L.against("furniture/bar_cabinet", "Sideboard", "left", 3.0)
    L.on(bar, "top", "objects/vase_flowers", "Flowers", 0.2, 0.5)
    L.on(bar, "top", "objects/statue", "Statue", 0.5, 0.5)
    L.on(bar, "top", "objects/candles", "SideCandles", 0.85, 0.5)
    L.put("objects/vase_tall", "VaseLeft", 2.55, 3.9)
    L.put("objects/vase_tall", "VaseRight", -2.55, 3.9)
    L.wall("objects/painting", "Painting", "left", 1.2, 1.5)
    people.stand_near(L, "Waiter", -1.8, 1.0, "LookingAround", yaw=90.0)


@showcase("rooms/showcase/thief", "LivingRoom", *MAIN_2)
def thief(L):
    # A burglar at the open safe while the owner watches TV with his back to him.
    sf = L.corner("furniture/safe", "Safe", "back", -1, inset=0.2)
    L.on(sf, "top", "objects/gold_bars", "SafeGold", 0.5, 0.5)
    for i, (x, z, yaw) in enumerate(((-1.6, 3.0, 20), (-1.25, 3.3, -35), (-1.9, 2.6, 70))):
        L.put("objects/money_stack", f"Loot{i}", x, z, yaw)
    L.put("objects/gold_bars", "LootGold", -1.4, 2.7, 15)
    people.stand_near(L, "Thief", -1.5, 2.0, "LookingAround", yaw=150.0, skin="Robber")
    L.put("furniture/armchair", "Armchair", 0.9, 1.5, 90)
    tvb = L.against("furniture/tv_bench", "TVBench", "left", 1.5)
    L.on(tvb, "top", "objects/tv_big", "TV", 0.5, 0.45)
    people.sit(L, "Armchair", "Owner")
    bc = L.against("furniture/bookcase", "Bookcase", "back", 2.2)
    L.on(bc, "shelf0", "objects/trophy", "Trophy", 0.3, 0.5)
    L.on(bc, "shelf1", "objects/statue", "Statue", 0.5, 0.5)
    L.on(bc, "shelf2", "objects/books", "Books", 0.5, 0.5)
    ct = L.put("furniture/coffee_table", "CoffeeTable", 1.5, 2.9)
    L.on(ct, "top", "objects/mug", "Mug", 0.3, 0.5)
    L.on(ct, "top", "objects/vase_flowers", "Flowers", 0.7, 0.5)
    L.wall("objects/painting", "Painting", "left", 1.5, 1.5)
    L.put("objects/plant_big", "Plant", 2.45, -1.0)
    L.put("objects/floor_lamp", "Lamp", -2.5, -1.0)


@showcase("rooms/showcase/sleepers", "Bedroom", *MAIN_0)
def sleepers(L):
    # A dormitory at night: four beds, everyone asleep but one.
    L.put("rooms/parts/rug_round", "Rug", 0.0, 0.7)
    beds = [L.against("furniture/bed", "BigBed", "back", 0.0),
            L.against("furniture/bed_single", "BedLeft", "left", 3.3),
            L.against("furniture/bed_single", "BedRight", "right", 3.3),
            L.against("furniture/bed_single", "BedFront", "right", -0.2)]
    for i, b in enumerate(beds):
        people.sleep(L, b.name, f"Sleeper{i}")
    L.on(beds[0], "blanket", "objects/teddy_bear", "Teddy", 0.8, 0.3, yaw=-20)
    for k, u in enumerate((1.25, -1.25)):
        ns = L.against("furniture/nightstand", f"Nightstand{k}", "back", u)
        L.on(ns, "top", "objects/table_lamp" if k == 0 else "objects/alarm_clock", f"Nightstand{k}Thing", 0.5, 0.5)
    L.put("furniture/toy_chest", "ToyChest", 1.0, -0.6, 200)
    wd = L.against("furniture/wardrobe", "Wardrobe", "left", -0.9)
    L.on(wd, "top", "objects/book_stack", "WardrobeBooks", 0.5, 0.5)
    people.stand_near(L, "Sleepwalker", 1.9, 0.8, "LookingAround", yaw=200.0)
    L.put("objects/plant_big", "Plant", -2.55, 1.6)


def showcase_rooms():
    return {"showcases": [s.entry() for s in SHOWCASES.values()]}


def write():
    for p in PIECES.values():
        p.write()
    for s in SHOWCASES.values():
        s.write()
    kit.write_json(kit.os.path.join(kit.ASSETS, "data", "showcase_rooms.json"), showcase_rooms())
