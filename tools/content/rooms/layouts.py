"""The furniture-and-objects layouts of every room kind, the tutorial rooms, and the data
assets that list them (rooms.json, tutorial_levels.json, furniture.json, small_objects.json).

Walls as the player sees them: "back" (z = 4.5, facing them), "left" (x = +3), "right"
(x = -3).  Along the back wall u is x (+x is on the player's left); along the side walls u
is z (towards the back).  Every layout of a kind must fit every shell of that kind: tall
things keep out of the window slots of shells.WINDOW_SLOTS used by that kind, nothing
stands in a door's way (check_rooms.py checks both).
"""

from __future__ import annotations

import kit
from kit import StaticModel, node
from parts import bx, cyl_y
from placing import Layout

import furniture
import objects
import outside
import people

REGISTRY = {}
REGISTRY.update(furniture.PIECES)
REGISTRY.update(objects.PIECES)

LAYOUTS = {}


def layout(path, kind):
    def deco(fn):
        lay = Layout(path, kind, REGISTRY)
        fn(lay)
        people.place(lay)
        LAYOUTS[path] = lay
        return fn
    return deco


# ----------------------------------------------------------------------------------------
# Rugs: flat decorations in the room palette, no collider (things stand on the floor).


class Rug:
    def __init__(self, path, mesh):
        self.path = path
        self.mesh = mesh

    def bounds(self):
        return self.mesh.bounds()

    surfaces = {}

    def write(self):
        m = StaticModel(self.path)
        ref = m.add("Rug", self.mesh)
        kit.write_json(kit.template_file_of(self.path), {"root": node(
            "Rug", components=[kit.mesh_renderer(ref, "materials/normalRoomMaterial", shadows=False)])})
        m.write()


def _round_rug(r, c, c2):
    return kit.gltf.merge([cyl_y(0, 0, 0.0, 0.004, r, c2, seg=20), cyl_y(0, 0, 0.004, 0.007, r * 0.86, c, seg=20),
                           cyl_y(0, 0, 0.007, 0.008, r * 0.45, c2, seg=16)])


def _long_rug(w, d, c, c2):
    parts = [bx(-w / 2, w / 2, 0.0, 0.004, -d / 2, d / 2, c2), bx(-w / 2 + 0.1, w / 2 - 0.1, 0.004, 0.007,
                                                                  -d / 2 + 0.1, d / 2 - 0.1, c)]
    for k in range(3):
        z = -d / 2 + (k + 1) * d / 4
        parts.append(bx(-w / 2 + 0.1, w / 2 - 0.1, 0.007, 0.008, z - 0.04, z + 0.04, c2))
    return kit.gltf.merge(parts)


RUGS = {r.path: r for r in (
    Rug("rooms/parts/rug_round", _round_rug(1.0, "rug", "rug_alt")),
    Rug("rooms/parts/rug_long", _long_rug(2.2, 1.5, "rug", "rug_alt")),
    Rug("rooms/parts/rug_runner", _long_rug(0.9, 2.4, "rug_alt", "rug")),
    Rug("rooms/parts/rug_carpet", _long_rug(3.4, 2.6, "fabric_red", "gold")),
)}
REGISTRY.update(RUGS)


# ----------------------------------------------------------------------------------------
# Helpers


def dining_set(L, table, x, z, chairs=4, chair="furniture/chair", name="Table", turn=0.0):
    t = L.put(table, name, x, z, turn)
    lo, hi = REGISTRY[table].bounds()
    half_d = (hi[2] - lo[2]) / 2
    half_w = (hi[0] - lo[0]) / 2
    spots = []
    if chairs >= 2:
        for i, fx in enumerate((-0.27, 0.27) if chairs >= 4 else (0.0,)):
            spots.append((fx * (hi[0] - lo[0]), half_d + 0.2, 180.0))
            spots.append((fx * (hi[0] - lo[0]), -half_d - 0.2, 0.0))
    if chairs in (6, 3, 5):
        spots.append((half_w + 0.2, 0.0, -90.0))
        if chairs == 6:
            spots.append((-half_w - 0.2, 0.0, 90.0))
    placed = []
    for i, (dx, dz, yaw) in enumerate(spots[:chairs]):
        w = kit.to_world((x, 0, z), turn, (dx, 0, dz))
        placed.append(L.put(chair, f"{name}Chair{i}", w[0], w[2], turn + yaw))
    return t, placed


# ----------------------------------------------------------------------------------------
# Bedrooms


@layout("rooms/layouts/bedroom_1", "Bedroom")
def bedroom_1(L):
    L.put("rooms/parts/rug_round", "Rug", 0.0, 1.1)
    bed = L.against("furniture/bed", "Bed", "back", 0.0)
    L.put("furniture/armchair_blue", "ReadingChair", 1.85, -0.8, 200)
    L.put("objects/floor_lamp", "ReadingLamp", 2.55, -0.1)
    toys = L.put("furniture/toy_chest", "ToyChest", -1.0, -0.7, 170)
    L.on(toys, "top", "objects/teddy_bear", "ChestTeddy", 0.3, 0.5, yaw=20)
    L.put("furniture/pouf", "Pouf", 0.5, 0.9)
    ns_l = L.against("furniture/nightstand", "NightstandLeft", "back", 1.25)
    ns_r = L.against("furniture/nightstand", "NightstandRight", "back", -1.25)
    L.on(ns_l, "top", "objects/table_lamp", "Lamp", 0.5, 0.45)
    L.on(ns_r, "top", "objects/alarm_clock", "AlarmClock", 0.3, 0.6, yaw=15)
    L.on(ns_r, "top", "objects/mug", "Mug", 0.8, 0.3)
    L.on(bed, "blanket", "objects/teddy_bear", "Teddy", 0.7, 0.3, yaw=-20)
    wd = L.corner("furniture/wardrobe", "Wardrobe", "left", +1)
    L.on(wd, "top", "objects/vase_tall", "WardrobeVase", 0.5, 0.5)
    desk = L.against("furniture/desk", "Desk", "right", 1.3)
    L.on(desk, "top", "objects/laptop", "Laptop", 0.45, 0.55, yaw=10)
    L.on(desk, "top", "objects/book_stack", "DeskBooks", 0.12, 0.5, yaw=90)
    L.on(desk, "top", "objects/plant_small", "DeskPlant", 0.9, 0.35)
    L.put("furniture/chair", "DeskChair", -2.1, 1.3, -90)
    shelf = L.against("furniture/low_shelf", "LowShelf", "right", 3.1)
    L.on(shelf, "top", "objects/plant_small", "ShelfPlant", 0.2, 0.5)
    L.on(shelf, "top", "objects/photo_frame", "ShelfPhoto", 0.75, 0.5)
    L.on(shelf, "shelf1", "objects/books", "ShelfBooks", 0.3, 0.5)
    L.on(shelf, "shelf0", "objects/chest_key", "ChestKey", 0.5, 0.5)
    L.wall("objects/painting", "Painting", "right", 3.1, 1.45)
    ws = L.wall("furniture/wall_shelf_single", "WallShelf", "left", -0.6, 1.35)
    L.on(ws, "top", "objects/books", "WallBooks", 0.3, 0.5)
    L.on(ws, "top", "objects/cactus", "WallCactus", 0.8, 0.5)
    L.put("objects/plant_big", "CornerPlant", -2.55, 4.05)


@layout("rooms/layouts/bedroom_2", "Bedroom")
def bedroom_2(L):
    # Two children's beds, heads to the side walls, a desk between them at the back.
    L.put("rooms/parts/rug_runner", "Rug", 0.0, 0.7)
    toys = L.put("furniture/toy_chest", "ToyChest", 0.0, 0.3, 180)
    L.on(toys, "top", "objects/globe", "ToyGlobe", 0.75, 0.5)
    L.put("furniture/pouf", "Pouf", 1.2, -1.1)
    b1 = L.against("furniture/bed_single", "BedLeft", "left", 2.55)
    b2 = L.against("furniture/bed_single", "BedRight", "right", 2.55)
    L.on(b1, "blanket", "objects/teddy_bear", "TeddyLeft", 0.5, 0.4, yaw=180)
    L.on(b2, "blanket", "objects/book_stack", "BedBooks", 0.5, 0.5, yaw=40)
    ns = L.against("furniture/nightstand", "Nightstand", "back", 0.35)
    L.on(ns, "top", "objects/table_lamp", "Lamp", 0.5, 0.5)
    desk = L.against("furniture/desk", "Desk", "back", -1.3)
    L.on(desk, "top", "objects/globe", "Globe", 0.15, 0.45)
    L.on(desk, "top", "objects/books", "DeskBooks", 0.5, 0.3)
    L.on(desk, "top", "objects/mug", "DeskMug", 0.8, 0.6)
    L.put("furniture/chair_cushioned", "DeskChair", -1.3, 3.55, 0)
    bc = L.corner("furniture/bookcase", "Bookcase", "back", +1)
    L.on(bc, "shelf0", "objects/super_bomb", "SuperBomb", 0.25, 0.5)
    L.on(bc, "shelf1", "objects/books", "Books1", 0.3, 0.5)
    L.on(bc, "shelf2", "objects/radio", "Radio", 0.65, 0.5)
    L.on(bc, "shelf2", "objects/books", "Books3", 0.2, 0.5)
    L.on(bc, "shelf1", "objects/alarm_clock", "Clock", 0.8, 0.5)
    low = L.against("furniture/low_shelf", "LowShelf", "left", -0.6)
    L.on(low, "top", "objects/plant_small", "Plant", 0.25, 0.5)
    L.on(low, "top", "objects/photo_frame", "Photo", 0.7, 0.5)
    L.on(low, "shelf1", "objects/game_console", "Console", 0.5, 0.5)
    L.put("furniture/armchair_blue", "Armchair", -2.1, -0.6, 60)
    wsh = L.wall("furniture/wall_shelf_complex", "WallShelf", "right", 3.0, 1.3)
    L.on(wsh, "top_left", "objects/books", "CubbyBooks", 0.5, 0.5)
    L.on(wsh, "box_top", "objects/cactus", "CubbyCactus", 0.5, 0.5)
    L.put("objects/chest_key", "ChestKey", 0.9, -0.4, 25)
    L.wall("objects/wall_clock", "WallClock", "left", 2.85, 1.55)


@layout("rooms/layouts/bedroom_3", "Bedroom")
def bedroom_3(L):
    # The bed lies along the left wall, a dresser corner and a reading chair.
    L.put("rooms/parts/rug_long", "Rug", -0.2, 1.6)
    bed = L.against("furniture/bed", "Bed", "left", 3.0)
    L.on(bed, "blanket", "objects/book_stack", "BedBooks", 0.3, 0.6, yaw=-30)
    ns = L.against("furniture/nightstand", "Nightstand", "left", 4.2)
    L.on(ns, "top", "objects/vase_flowers", "Flowers", 0.5, 0.5)
    wd = L.corner("furniture/wardrobe", "Wardrobe", "right", +1)
    L.on(wd, "top", "objects/book_stack", "TopBooks", 0.5, 0.5)
    tvb = L.against("furniture/tv_bench", "TVBench", "back", -0.25)
    L.on(tvb, "top", "objects/tv", "TV", 0.5, 0.45)
    L.on(tvb, "top", "objects/plant_small", "TVPlant", 0.06, 0.5)
    L.on(tvb, "top", "objects/photo_frame", "TVPhoto", 0.93, 0.5)
    arm = L.put("furniture/armchair", "Armchair", -1.9, 1.0, 150)
    L.on(arm, "seat", "objects/teddy_bear", "Teddy", 0.5, 0.5)
    L.put("objects/floor_lamp", "FloorLamp", -2.5, 0.1)
    L.put("furniture/coffee_table", "SideTable", -0.6, 0.1, 90)
    L.wall("objects/painting_tall", "Painting", "right", -0.6, 1.35)
    ws = L.wall("furniture/wall_shelf_double", "WallShelf", "left", -0.7, 1.2)
    L.on(ws, "shelf0", "objects/books", "WallBooks", 0.5, 0.5)
    L.on(ws, "shelf1", "objects/candles", "Candles", 0.3, 0.5)
    L.on(ws, "shelf1", "objects/alarm_clock", "Clock", 0.75, 0.5)
    L.put("objects/chest_key", "ChestKey", 0.6, -0.9, 20)
    L.put("furniture/pouf", "Pouf", 1.5, -0.6)


@layout("rooms/layouts/bedroom_4", "Bedroom")
def bedroom_4(L):
    # Guest room: bed in the middle, a bookcase and a wardrobe, a desk at the side window.
    L.put("rooms/parts/rug_round", "Rug", 0.0, 1.1)
    bed = L.against("furniture/bed", "Bed", "back", 0.0)
    L.on(bed, "blanket", "objects/super_bomb", "SuperBomb", 0.3, 0.4)
    toys = L.put("furniture/toy_chest", "ToyChest", 1.1, -0.9, 160)
    L.on(toys, "top", "objects/book_stack", "ChestBooks", 0.5, 0.5, yaw=10)
    L.put("furniture/pouf", "Pouf", -0.8, 0.3)
    ns = L.against("furniture/nightstand", "Nightstand", "back", -1.25)
    L.on(ns, "top", "objects/table_lamp", "Lamp", 0.5, 0.5)
    L.put("furniture/armchair_blue", "Armchair", 1.45, 3.95, 180)
    bc = L.corner("furniture/bookcase", "Bookcase", "left", +1)
    L.on(bc, "shelf0", "objects/book_stack", "Books0", 0.5, 0.5)
    L.on(bc, "shelf1", "objects/books", "Books1", 0.4, 0.5)
    L.on(bc, "shelf2", "objects/vase_flowers", "Vase", 0.5, 0.5)
    L.on(bc, "top", "objects/globe", "Globe", 0.5, 0.5)
    L.corner("furniture/wardrobe", "Wardrobe", "right", +1)
    desk = L.against("furniture/desk", "Desk", "right", 1.3)
    L.on(desk, "top", "objects/photo_frame", "Photo", 0.2, 0.5)
    L.on(desk, "top", "objects/radio", "Radio", 0.7, 0.5)
    L.put("furniture/chair", "DeskChair", -2.1, 1.3, -90)
    low = L.against("furniture/low_shelf", "LowShelf", "left", -0.4)
    L.on(low, "top", "objects/plant_small", "ShelfPlant", 0.3, 0.5)
    L.on(low, "shelf1", "objects/books", "ShelfBooks", 0.5, 0.5)
    L.put("objects/vase_tall", "FloorVase", -2.6, -0.6)
    ws = L.wall("furniture/wall_shelf_large", "WallShelf", "right", -0.5, 1.55)
    L.on(ws, "top", "objects/books", "WallBooks", 0.2, 0.5)
    L.on(ws, "top", "objects/plant_small", "WallPlant", 0.55, 0.5)
    L.on(ws, "top", "objects/trophy", "Trophy", 0.85, 0.5)


# ----------------------------------------------------------------------------------------
# Kitchens


def kitchen_counter(L, prefix="", fridge_end=+1):
    """The worktops along the back wall around the sink under the window."""
    sink = L.against("furniture/sink", prefix + "Sink", "back", 0.0)
    e = fridge_end
    fr = L.corner("furniture/fridge", prefix + "Fridge", "back", e)
    fx0, fx1 = fr.world_bounds()[0][0], fr.world_bounds()[1][0]
    inner = fx0 if e > 0 else fx1
    c1 = L.against("furniture/cupboard", prefix + "Cupboard1", "back", inner - e * 0.42)
    st = L.against("furniture/stove", prefix + "Stove", "back", inner - e * (0.84 + 0.33))
    d1 = L.against("furniture/cupboard_drawers", prefix + "Drawers", "back", -e * 0.86)
    c2 = L.against("furniture/cupboard", prefix + "Cupboard2", "back", -e * 1.57)
    c3 = L.against("furniture/cupboard_drawers", prefix + "Drawers2", "back", -e * 2.28)
    return sink, fr, c1, st, d1, c2, c3


@layout("rooms/layouts/kitchen_1", "Kitchen")
def kitchen_1(L):
    sink, fr, c1, st, d1, c2, c3 = kitchen_counter(L)
    L.on(sink, "left", "objects/bottle", "SoapBottle", 0.5, 0.5)
    L.on(sink, "right", "objects/mug", "SinkMug", 0.5, 0.4, yaw=30)
    L.on(fr, "top", "objects/jar", "FridgeJar", 0.5, 0.5)
    L.on(c1, "top", "objects/kettle", "Kettle", 0.5, 0.45)
    L.on(st, "hob", "objects/saucepan", "Saucepan", 0.45, 0.4, yaw=-20)
    L.on(d1, "top", "objects/plate_stack", "Plates", 0.5, 0.5)
    L.on(c2, "top", "objects/microwave", "Microwave", 0.5, 0.45)
    L.on(c3, "top", "objects/plant_small", "HerbPot", 0.5, 0.5)
    L.wall("furniture/wall_cabinet", "WallCabinet1", "back", 1.86, 1.62)
    wc = L.wall("furniture/wall_cabinet", "WallCabinet2", "back", -1.57, 1.62)
    L.on(wc, "top", "objects/vase_tall", "CabinetVase", 0.5, 0.5)
    L.put("rooms/parts/rug_long", "Rug", 0.2, 0.4, 90)
    t, chairs = dining_set(L, "furniture/kitchen_table", 0.2, 0.4, 4, turn=90)
    L.on(t, "top", "objects/fruit_bowl", "FruitBowl", 0.5, 0.5)
    L.on(t, "top", "objects/banana", "Banana", 0.78, 0.3, yaw=30)
    L.on(t, "top", "objects/plate", "Plate1", 0.2, 0.25)
    L.on(t, "top", "objects/plate", "Plate2", 0.2, 0.75)
    L.on(t, "top", "objects/teapot", "Teapot", 0.8, 0.75)
    ws = L.wall("furniture/wall_shelf_single", "WallShelf", "left", -0.5, 1.4)
    L.on(ws, "top", "objects/jar", "ShelfJar", 0.2, 0.5)
    L.on(ws, "top", "objects/wine_bottles", "ShelfWine", 0.6, 0.5)
    L.on(ws, "top", "objects/mug", "ShelfMug", 0.9, 0.5)
    L.wall("objects/wall_clock", "WallClock", "right", 3.0, 1.65)
    L.put("objects/chest_key", "ChestKey", -1.9, -0.5, 30)


@layout("rooms/layouts/kitchen_2", "Kitchen")
def kitchen_2(L):
    sink, fr, c1, st, d1, c2, c3 = kitchen_counter(L, fridge_end=-1)
    L.on(sink, "right", "objects/plate_stack", "Plates", 0.5, 0.5)
    L.on(sink, "left", "objects/bottle", "SoapBottle", 0.4, 0.5)
    L.on(st, "hob", "objects/kettle", "Kettle", 0.3, 0.3)
    L.on(c1, "top", "objects/jar", "Jar1", 0.3, 0.5)
    L.on(c1, "top", "objects/jar", "Jar2", 0.75, 0.5)
    L.on(d1, "top", "objects/fruit_bowl", "FruitBowl", 0.5, 0.5)
    L.on(c2, "top", "objects/microwave", "Microwave", 0.5, 0.45)
    L.on(c3, "top", "objects/banana", "Banana", 0.5, 0.5, yaw=70)
    L.on(fr, "top", "objects/plant_small", "FridgePlant", 0.5, 0.5)
    L.wall("furniture/wall_cabinet", "WallCabinet1", "back", -1.86, 1.62)
    L.wall("furniture/wall_cabinet", "WallCabinet2", "back", 1.57, 1.62)
    t, chairs = dining_set(L, "furniture/dining_table", -0.2, 0.5, 4, chair="furniture/chair_cushioned", turn=90)
    L.on(t, "top", "objects/vase_flowers", "Flowers", 0.5, 0.5)
    L.on(t, "top", "objects/plate", "Plate1", 0.2, 0.25)
    L.on(t, "top", "objects/plate", "Plate2", 0.8, 0.25)
    L.on(t, "top", "objects/plate", "Plate3", 0.2, 0.75)
    L.on(t, "top", "objects/plate", "Plate4", 0.8, 0.75)
    L.on(t, "top", "objects/wine_bottles", "Wine", 0.62, 0.5)
    L.against("furniture/cupboard", "SideCupboard", "left", 3.0)
    ws = L.wall("furniture/wall_shelf_double", "WallShelf", "right", 3.2, 1.3)
    L.on(ws, "shelf0", "objects/mug", "Mug1", 0.25, 0.5)
    L.on(ws, "shelf0", "objects/mug", "Mug2", 0.7, 0.5)
    L.on(ws, "shelf1", "objects/teapot", "Teapot", 0.5, 0.5)
    L.put("objects/super_bomb", "SuperBomb", 2.2, -0.9)


@layout("rooms/layouts/kitchen_3", "Kitchen")
def kitchen_3(L):
    # Counters on the back wall, an island of two cupboards back to back, bar chairs.
    sink, fr, c1, st, d1, c2, c3 = kitchen_counter(L)
    L.on(sink, "left", "objects/bottle", "Bottle", 0.5, 0.5)
    L.on(st, "hob", "objects/saucepan", "Pan", 0.5, 0.4)
    L.on(c1, "top", "objects/microwave", "Microwave", 0.5, 0.45)
    L.on(d1, "top", "objects/jar", "Jar", 0.5, 0.5)
    L.on(c2, "top", "objects/kettle", "Kettle", 0.4, 0.5)
    L.on(c3, "top", "objects/plate_stack", "Plates", 0.5, 0.5)
    L.wall("furniture/wall_cabinet", "WallCabinet", "back", -1.57, 1.62)
    ws = L.wall("furniture/wall_shelf_large", "WallShelf", "back", 1.86, 1.75)
    L.on(ws, "top", "objects/jar", "ShelfJar", 0.15, 0.5)
    L.on(ws, "top", "objects/plant_small", "ShelfPlant", 0.5, 0.5)
    L.on(ws, "top", "objects/wine_bottles", "ShelfWine", 0.82, 0.5)
    i1 = L.put("furniture/cupboard", "IslandFront", -0.4, 1.21, 180)
    i2 = L.put("furniture/cupboard", "IslandBack", -0.4, 1.85, 0)
    i3 = L.put("furniture/cupboard_drawers", "IslandSide", 0.33, 1.21, 180)
    i4 = L.put("furniture/cupboard_drawers", "IslandSide2", 0.33, 1.85, 0)
    L.on(i1, "top", "objects/fruit_bowl", "FruitBowl", 0.5, 0.5)
    L.on(i2, "top", "objects/banana", "Banana", 0.3, 0.5, yaw=20)
    L.on(i2, "top", "objects/mug", "Mug", 0.75, 0.5)
    L.on(i3, "top", "objects/teapot", "Teapot", 0.5, 0.5)
    L.on(i4, "top", "objects/plate", "Plate", 0.5, 0.5)
    for k, x in enumerate((-0.6, 0.0)):
        L.put("furniture/chair", f"BarChair{k}", x, 0.6, 0)
    L.against("furniture/kitchen_table", "SideTable", "right", 3.2, turn=0)
    L.wall("objects/wall_clock", "WallClock", "left", -0.4, 1.7)
    L.put("objects/plant_big", "Plant", 2.45, -0.5)
    L.put("objects/chest_key", "ChestKey", 1.4, 0.2, -15)


@layout("rooms/layouts/kitchen_4", "Kitchen")
def kitchen_4(L):
    # A cosy breakfast kitchen: round of chairs, dresser on the side, lots of crockery.
    sink, fr, c1, st, d1, c2, c3 = kitchen_counter(L, fridge_end=-1)
    L.on(sink, "right", "objects/mug", "SinkMug", 0.5, 0.5)
    L.on(st, "hob", "objects/saucepan", "Pan", 0.5, 0.4, yaw=160)
    L.on(c1, "top", "objects/kettle", "Kettle", 0.5, 0.5)
    L.on(d1, "top", "objects/plate_stack", "Plates", 0.5, 0.5)
    L.on(c2, "top", "objects/bottle", "Oil", 0.3, 0.5)
    L.on(c2, "top", "objects/jar", "Jar", 0.75, 0.5)
    L.on(c3, "top", "objects/fruit_bowl", "FruitBowl", 0.5, 0.5)
    L.on(fr, "top", "objects/radio", "Radio", 0.5, 0.5)
    L.wall("furniture/wall_cabinet", "WallCabinet1", "back", 1.57, 1.62)
    L.wall("furniture/wall_cabinet", "WallCabinet2", "back", -1.86, 1.62)
    L.put("rooms/parts/rug_round", "Rug", 0.1, 0.4)
    t, chairs = dining_set(L, "furniture/kitchen_table", 0.1, 0.4, 4, chair="furniture/chair_cushioned", turn=90)
    L.on(t, "top", "objects/teapot", "Teapot", 0.5, 0.5)
    L.on(t, "top", "objects/mug", "Mug1", 0.2, 0.3)
    L.on(t, "top", "objects/mug", "Mug2", 0.8, 0.7, yaw=180)
    L.on(t, "top", "objects/banana", "Banana", 0.2, 0.75, yaw=-40)
    L.on(t, "top", "objects/plate", "Plate", 0.8, 0.25)
    bc = L.against("furniture/low_shelf", "Dresser", "left", -0.4)
    L.on(bc, "top", "objects/plate_stack", "DresserPlates", 0.25, 0.5)
    L.on(bc, "top", "objects/vase_flowers", "DresserFlowers", 0.75, 0.5)
    L.on(bc, "shelf1", "objects/jar", "DresserJar", 0.3, 0.5)
    L.on(bc, "shelf1", "objects/wine_bottles", "DresserWine", 0.7, 0.5)
    L.on(bc, "shelf0", "objects/super_bomb", "SuperBomb", 0.5, 0.5)
    ws = L.wall("furniture/wall_shelf_complex", "WallShelf", "left", -0.4, 1.3)
    L.on(ws, "box_top", "objects/cactus", "CubbyCactus", 0.5, 0.5)


# ----------------------------------------------------------------------------------------
# Living rooms


@layout("rooms/layouts/livingroom_1", "LivingRoom")
def livingroom_1(L):
    L.put("rooms/parts/rug_long", "Rug", 0.0, 2.2)
    sofa = L.against("furniture/sofa", "Sofa", "back", 0.0)
    L.on(sofa, "seat", "objects/book_stack", "SofaBooks", 0.15, 0.5, yaw=20)
    ct = L.put("furniture/coffee_table", "CoffeeTable", 0.0, 2.35)
    L.put("furniture/pouf", "Pouf", -0.9, 1.1)
    L.put("objects/super_bomb", "SuperBomb", 0.9, -0.6)
    L.on(ct, "top", "objects/vase_flowers", "Flowers", 0.25, 0.5)
    L.on(ct, "top", "objects/mug", "Mug", 0.6, 0.4)
    L.on(ct, "top", "objects/banana", "Banana", 0.85, 0.6, yaw=60)
    L.put("furniture/armchair", "ArmchairLeft", 2.0, 2.4, -115)
    bc = L.corner("furniture/bookcase", "Bookcase", "back", -1)
    L.on(bc, "shelf0", "objects/book_stack", "Books0", 0.5, 0.5)
    L.on(bc, "shelf1", "objects/books", "Books1", 0.35, 0.5)
    L.on(bc, "shelf1", "objects/photo_frame", "Photo", 0.8, 0.5)
    L.on(bc, "shelf2", "objects/vase_flowers", "ShelfVase", 0.5, 0.5)
    L.on(bc, "top", "objects/books", "Books3", 0.4, 0.5)
    L.put("objects/floor_lamp", "FloorLamp", 2.6, 4.1)
    tvb = L.against("furniture/tv_bench", "TVBench", "right", 3.15)
    L.on(tvb, "top", "objects/tv", "TV", 0.5, 0.45)
    L.on(tvb, "top", "objects/photo_frame", "TVPhoto", 0.93, 0.5)
    L.on(tvb, "top", "objects/plant_small", "TVPlant", 0.06, 0.5)
    L.against("objects/speaker", "Speaker", "right", 2.25)
    L.put("objects/plant_big", "Plant", 2.35, -0.9)
    ws = L.wall("furniture/wall_shelf_large", "WallShelf", "left", -0.5, 1.45)
    L.on(ws, "top", "objects/books", "WallBooks", 0.15, 0.5)
    L.on(ws, "top", "objects/game_console", "Console", 0.45, 0.5)
    L.on(ws, "top", "objects/candles", "Candles", 0.7, 0.5)
    L.on(ws, "top", "objects/cactus", "Cactus", 0.9, 0.5)
    L.wall("objects/painting", "Painting", "left", 3.3, 1.35)
    L.put("objects/chest_key", "ChestKey", -0.2, 0.4, 10)


@layout("rooms/layouts/livingroom_2", "LivingRoom")
def livingroom_2(L):
    # Sofa on the left wall facing the TV on the right, reading corner at the back.
    L.put("rooms/parts/rug_round", "Rug", 0.3, 1.8)
    L.put("furniture/pouf", "Pouf", 0.4, 0.6)
    sofa = L.against("furniture/sofa", "Sofa", "left", 3.0)
    L.on(sofa, "seat", "objects/teddy_bear", "Teddy", 0.85, 0.5, yaw=-10)
    ct = L.put("furniture/coffee_table", "CoffeeTable", 0.7, 3.0, 90)
    L.on(ct, "top", "objects/fruit_bowl", "FruitBowl", 0.5, 0.3)
    L.on(ct, "top", "objects/mug", "Mug", 0.5, 0.75)
    tvb = L.against("furniture/tv_bench", "TVBench", "right", 3.15)
    L.on(tvb, "top", "objects/tv", "TV", 0.5, 0.45)
    L.on(tvb, "top", "objects/radio", "Radio", 0.08, 0.5)
    L.on(tvb, "top", "objects/photo_frame", "Photo", 0.93, 0.5)
    ls = L.against("furniture/low_shelf", "LowShelf", "back", 0.0)
    L.on(ls, "top", "objects/vase_flowers", "Flowers", 0.3, 0.5)
    L.on(ls, "top", "objects/globe", "Globe", 0.75, 0.5)
    L.on(ls, "shelf1", "objects/books", "Books", 0.5, 0.5)
    L.on(ls, "shelf0", "objects/super_bomb", "SuperBomb", 0.5, 0.5)
    bcl = L.corner("furniture/bookcase", "BookcaseLeft", "back", +1)
    L.on(bcl, "shelf1", "objects/books", "Books1", 0.5, 0.5)
    L.on(bcl, "shelf2", "objects/trophy", "Trophy", 0.5, 0.5)
    L.on(bcl, "top", "objects/book_stack", "Books3", 0.5, 0.5)
    L.put("furniture/armchair_blue", "Armchair", -2.0, 0.2, 60)
    L.put("objects/floor_lamp", "FloorLamp", -2.6, -0.7)
    L.put("objects/vase_tall", "FloorVase", -2.6, 4.15)
    L.put("objects/plant_big", "Plant", 2.45, -1.2)
    L.wall("objects/painting_tall", "Painting", "right", 4.05, 1.3)
    ws = L.wall("furniture/wall_shelf_double", "WallShelf", "left", -0.4, 1.25)
    L.on(ws, "shelf0", "objects/candles", "Candles", 0.5, 0.5)
    L.on(ws, "shelf1", "objects/cactus", "Cactus", 0.5, 0.5)


@layout("rooms/layouts/livingroom_3", "LivingRoom")
def livingroom_3(L):
    # Conversation corner: two sofas around a coffee table, a dining table at the front.
    L.put("rooms/parts/rug_long", "Rug", 0.7, 3.0)
    s1 = L.against("furniture/sofa_small", "SofaBack", "back", 0.6)
    L.on(s1, "seat", "objects/book_stack", "SofaBooks", 0.8, 0.5)
    L.against("furniture/sofa_small", "SofaSide", "left", 3.05)
    ct = L.put("furniture/coffee_table", "CoffeeTable", 0.8, 2.75)
    L.on(ct, "top", "objects/candles", "Candles", 0.2, 0.5)
    L.on(ct, "top", "objects/teapot", "Teapot", 0.6, 0.5)
    L.on(ct, "top", "objects/mug", "Mug", 0.9, 0.3)
    t, chairs = dining_set(L, "furniture/dining_table", -0.8, 0.2, 4)
    L.on(t, "top", "objects/vase_flowers", "TableFlowers", 0.5, 0.5)
    L.on(t, "top", "objects/plate", "Plate", 0.2, 0.3)
    L.on(t, "top", "objects/wine_bottles", "Wine", 0.8, 0.6)
    bc = L.corner("furniture/bookcase", "Bookcase", "back", -1)
    L.on(bc, "shelf1", "objects/books", "Books1", 0.5, 0.5)
    L.on(bc, "shelf2", "objects/radio", "Radio", 0.5, 0.5)
    L.on(bc, "top", "objects/vase_flowers", "ShelfVase", 0.5, 0.5)
    tvb = L.against("furniture/tv_bench", "TVBench", "right", 3.3)
    L.on(tvb, "top", "objects/tv", "TV", 0.5, 0.45)
    L.put("objects/plant_big", "Plant", 2.4, 0.0)
    L.wall("objects/wall_clock", "WallClock", "left", 4.0, 1.6)
    ws = L.wall("furniture/wall_shelf_single", "WallShelf", "right", -0.9, 1.5)
    L.on(ws, "top", "objects/photo_frame", "Photo", 0.3, 0.5)
    L.on(ws, "top", "objects/plant_small", "ShelfPlant", 0.75, 0.5)
    L.put("objects/chest_key", "ChestKey", 2.0, 1.6)


@layout("rooms/layouts/livingroom_4", "LivingRoom")
def livingroom_4(L):
    # Music room: armchairs, speakers, a long shelf of records, a piano-like bar cabinet.
    L.put("rooms/parts/rug_round", "Rug", 0.0, 2.2)
    sofa = L.against("furniture/sofa_small", "Sofa", "back", 0.0)
    L.on(sofa, "seat", "objects/teddy_bear", "Teddy", 0.3, 0.5, yaw=10)
    L.put("furniture/armchair", "ArmchairLeft", 1.55, 2.3, -135)
    L.put("furniture/armchair_blue", "ArmchairRight", -1.55, 2.3, 135)
    ct = L.put("furniture/coffee_table", "CoffeeTable", 0.0, 2.3)
    L.on(ct, "top", "objects/radio", "Radio", 0.3, 0.5)
    L.on(ct, "top", "objects/mug", "Mug", 0.75, 0.5)
    L.against("objects/speaker", "SpeakerLeft", "back", 2.1)
    L.against("objects/speaker", "SpeakerRight", "back", -2.1)
    bar = L.against("furniture/bar_cabinet", "Cabinet", "right", 3.5)
    L.on(bar, "top", "objects/wine_bottles", "Wine", 0.2, 0.5)
    L.on(bar, "top", "objects/vase_flowers", "Flowers", 0.55, 0.5)
    L.on(bar, "top", "objects/candles", "Candles", 0.85, 0.5)
    tvb = L.against("furniture/tv_bench", "TVBench", "left", 3.35)
    L.on(tvb, "top", "objects/tv", "TV", 0.5, 0.45)
    L.on(tvb, "top", "objects/plant_small", "Plant", 0.93, 0.5)
    L.put("objects/floor_lamp", "FloorLamp", 2.55, -0.6)
    L.put("objects/plant_big", "BigPlant", -2.45, -0.9)
    L.wall("objects/painting", "PaintingLeft", "left", -0.5, 1.4)
    ws = L.wall("furniture/wall_shelf_complex", "WallShelf", "right", -0.3, 1.3)
    L.on(ws, "top_left", "objects/photo_frame", "CubbyPhoto", 0.5, 0.5)
    L.on(ws, "box_top", "objects/cactus", "CubbyCactus", 0.5, 0.5)
    L.put("objects/super_bomb", "SuperBomb", -0.9, 0.2)
    L.put("furniture/pouf", "Pouf", 0.7, 0.8)


# ----------------------------------------------------------------------------------------
# Boss rooms


def _treasure_shelves(L, bc, prefix):
    L.on(bc, "shelf0", "objects/gold_bars", prefix + "Gold", 0.5, 0.5)
    L.on(bc, "shelf1", "objects/trophy", prefix + "Trophy1", 0.3, 0.5)
    L.on(bc, "shelf1", "objects/money_stack", prefix + "Money", 0.75, 0.5)
    L.on(bc, "shelf2", "objects/books", prefix + "Books", 0.5, 0.5)
    L.on(bc, "top", "objects/trophy", prefix + "Trophy2", 0.5, 0.5)


@layout("rooms/layouts/bossroom_1", "BossRoom")
def bossroom_1(L):
    L.put("rooms/parts/rug_carpet", "Carpet", 0.0, 2.0)
    desk = L.put("furniture/boss_desk", "Desk", 0.0, 2.6, 180)
    L.on(desk, "top", "objects/laptop", "Laptop", 0.5, 0.5, yaw=0)
    L.on(desk, "top", "objects/money_stack", "Money", 0.15, 0.35, yaw=20)
    L.on(desk, "top", "objects/globe", "Globe", 0.88, 0.5)
    L.on(desk, "top", "objects/chest_key", "ChestKey", 0.25, 0.75)
    L.put("furniture/office_chair", "BossChair", 0.0, 3.5, 180)
    for side, x in (("Left", +1), ("Right", -1)):
        bc = L.corner("furniture/bookcase", f"Bookcase{side}", "back", x)
        _treasure_shelves(L, bc, side)
    safe = L.against("furniture/safe", "Safe", "left", 3.45)
    L.on(safe, "top", "objects/statue", "SafeStatue", 0.5, 0.5)
    bar = L.against("furniture/bar_cabinet", "Bar", "left", -0.6)
    L.on(bar, "top", "objects/wine_bottles", "Wine1", 0.2, 0.5)
    L.on(bar, "top", "objects/wine_bottles", "Wine2", 0.5, 0.5)
    L.on(bar, "top", "objects/trophy", "BarTrophy", 0.85, 0.5)
    L.against("furniture/boss_sofa", "Sofa", "right", 1.3)
    L.put("objects/vase_tall", "VaseLeft", 2.6, 2.4)
    L.put("objects/plant_big", "Plant", -2.45, -0.9)
    L.put("objects/statue", "FloorStatue", 1.6, 0.6, -30)
    L.put("objects/super_bomb", "SuperBomb", -1.4, 0.9)
    L.put("objects/vase_tall", "VaseFront", 0.6, -1.0)
    L.wall("objects/painting", "Painting", "right", 3.4, 1.5)


@layout("rooms/layouts/bossroom_2", "BossRoom")
def bossroom_2(L):
    # The lounge: a huge TV, leather sofa, armchairs, a drinks bar.
    L.put("rooms/parts/rug_carpet", "Carpet", 0.0, 2.3)
    sofa = L.against("furniture/boss_sofa", "Sofa", "back", 0.0)
    L.on(sofa, "seat", "objects/money_stack", "SofaMoney", 0.5, 0.5)
    ct = L.put("furniture/coffee_table", "CoffeeTable", 0.0, 2.6)
    L.on(ct, "top", "objects/gold_bars", "Gold", 0.3, 0.5)
    L.on(ct, "top", "objects/candles", "Candles", 0.75, 0.5)
    L.put("furniture/armchair", "ArmchairRight", -1.9, 2.5, 100)
    L.put("furniture/pouf", "Pouf", 0.9, 1.3)
    tvb = L.against("furniture/tv_bench", "TVBench", "left", 2.4)
    L.on(tvb, "top", "objects/tv_big", "TV", 0.5, 0.45)
    bar = L.against("furniture/bar_cabinet", "Bar", "left", -0.6)
    L.on(bar, "top", "objects/wine_bottles", "Wine", 0.2, 0.5)
    L.on(bar, "top", "objects/statue", "BarStatue", 0.6, 0.5)
    L.on(bar, "top", "objects/trophy", "Trophy", 0.9, 0.5)
    sf = L.corner("furniture/safe", "Safe", "back", -1, inset=0.1)
    L.on(sf, "top", "objects/money_stack", "SafeMoney", 0.5, 0.5)
    bc = L.corner("furniture/bookcase", "Bookcase", "back", +1)
    _treasure_shelves(L, bc, "Shelf")
    L.put("objects/plant_big", "Plant", -2.45, -0.9)
    L.put("objects/vase_tall", "Vase", -2.6, 3.3)
    L.put("objects/super_bomb", "SuperBomb", 2.5, 3.7)
    L.wall("objects/painting_tall", "Painting", "right", -0.6, 1.4)


@layout("rooms/layouts/bossroom_3", "BossRoom")
def bossroom_3(L):
    # The trophy room: display shelves all round, statues on the carpet, the desk in front.
    L.put("rooms/parts/rug_carpet", "Carpet", 0.0, 2.4)
    for side, x in (("Left", +1), ("Right", -1)):
        bc = L.corner("furniture/bookcase", f"Bookcase{side}", "back", x)
        _treasure_shelves(L, bc, side)
    low = L.against("furniture/low_shelf", "Display", "back", 0.0)
    L.on(low, "top", "objects/trophy", "DisplayTrophy1", 0.2, 0.5)
    L.on(low, "top", "objects/statue", "DisplayStatue", 0.5, 0.5)
    L.on(low, "top", "objects/trophy", "DisplayTrophy2", 0.8, 0.5)
    L.on(low, "shelf1", "objects/gold_bars", "DisplayGold", 0.5, 0.5)
    L.on(low, "shelf0", "objects/money_stack", "DisplayMoney", 0.5, 0.5)
    for k, (x, z) in enumerate(((1.2, 2.6), (-1.2, 2.6))):
        L.put("objects/statue", f"Statue{k}", x, z, 180)
    desk = L.put("furniture/boss_desk", "Desk", 0.0, 0.9, 180)
    L.on(desk, "top", "objects/trophy", "DeskTrophy", 0.2, 0.5)
    L.on(desk, "top", "objects/laptop", "Laptop", 0.55, 0.5)
    L.on(desk, "top", "objects/money_stack", "DeskMoney", 0.85, 0.4)
    L.put("furniture/office_chair", "Chair", 0.0, 1.8, 180)
    L.against("furniture/safe", "SafeLeft", "left", 3.4)
    L.against("furniture/boss_sofa", "Sofa", "left", -0.7)
    L.put("objects/super_bomb", "SuperBomb", -2.4, 0.3)
    L.put("objects/chest_key", "ChestKey", -1.5, -1.0)


@layout("rooms/layouts/bossroom_4", "BossRoom")
def bossroom_4(L):
    # The banquet: a long table for six, a bar and the boss's treasures.
    L.put("rooms/parts/rug_carpet", "Carpet", 0.0, 1.8)
    t, chairs = dining_set(L, "furniture/dining_table", 0.0, 1.8, 4, chair="furniture/chair_cushioned")
    L.on(t, "top", "objects/plate", "Plate1", 0.12, 0.22)
    L.on(t, "top", "objects/plate", "Plate2", 0.88, 0.22)
    L.on(t, "top", "objects/plate", "Plate3", 0.12, 0.78)
    L.on(t, "top", "objects/plate", "Plate4", 0.88, 0.78)
    L.on(t, "top", "objects/wine_bottles", "Wine", 0.32, 0.5)
    L.on(t, "top", "objects/fruit_bowl", "Fruit", 0.66, 0.5)
    bar = L.against("furniture/bar_cabinet", "Bar", "back", 0.0)
    L.on(bar, "top", "objects/wine_bottles", "BarWine", 0.15, 0.5)
    L.on(bar, "top", "objects/candles", "BarCandles", 0.5, 0.5)
    L.on(bar, "top", "objects/gold_bars", "BarGold", 0.85, 0.5)
    bc = L.corner("furniture/bookcase", "Bookcase", "back", -1)
    _treasure_shelves(L, bc, "Shelf")
    L.put("objects/statue", "Statue", 1.0, -0.8, -150)
    L.against("furniture/safe", "Safe", "right", 3.4)
    L.against("furniture/boss_sofa", "Sofa", "left", 3.0)
    L.put("objects/plant_big", "Plant", 2.45, -0.8)
    L.put("objects/vase_tall", "Vase", -2.6, -0.6)
    L.put("objects/super_bomb", "SuperBomb", -2.0, 1.0)
    L.put("objects/chest_key", "ChestKey", 1.6, 0.0, 30)
    L.wall("objects/painting", "Painting", "left", -0.5, 1.5)


# ----------------------------------------------------------------------------------------
# Tutorial rooms: simple at first, richer level by level.  (Level 5 is a boss level; its
# entry exists but the game never builds it from the tutorial list.)


def _easy(piece_path, factor=0.5):
    """Overrides that scale the hit points of every member of a piece (tutorial targets)."""
    pc = REGISTRY[piece_path]
    return [{"path": m.name, "type": m.component, "fields": {"hitpoints": round(m.hp * factor, 1)}}
            for m in pc.members]


@layout("rooms/layouts/tutorial_1", "Bedroom")
def tutorial_1(L):
    # A few big, soft targets in the middle of the view.
    L.corner("furniture/wardrobe", "Wardrobe", "back", +1, overrides=_easy("furniture/wardrobe", 0.4))
    # The bed keeps enough of its strength to carry its own mattress and blanket at rest.
    L.against("furniture/bed", "Bed", "back", -0.75, overrides=_easy("furniture/bed", 0.8))
    L.put("furniture/armchair", "Armchair", 0.2, 1.8, 180, overrides=_easy("furniture/armchair", 0.5))
    L.put("objects/tv", "TV", -1.0, 1.0, 180)


@layout("rooms/layouts/tutorial_2", "Kitchen")
def tutorial_2(L):
    L.against("furniture/fridge", "Fridge", "back", 1.5, overrides=_easy("furniture/fridge", 0.5))
    L.against("furniture/stove", "Stove", "back", -1.5, overrides=_easy("furniture/stove", 0.5))
    t, chairs = dining_set(L, "furniture/kitchen_table", 0.0, 1.8, 2)
    L.on(t, "top", "objects/fruit_bowl", "FruitBowl", 0.3, 0.5)
    L.on(t, "top", "objects/banana", "Banana", 0.75, 0.5)


@layout("rooms/layouts/tutorial_3", "LivingRoom")
def tutorial_3(L):
    L.against("furniture/sofa", "Sofa", "back", 0.0, overrides=_easy("furniture/sofa", 0.6))
    ct = L.put("furniture/coffee_table", "CoffeeTable", 0.0, 2.6)
    L.on(ct, "top", "objects/vase_flowers", "Flowers", 0.3, 0.5)
    L.on(ct, "top", "objects/mug", "Mug", 0.75, 0.5)
    # The TV stands in the middle and shows its screen to the player: an easy first target.
    tvb = L.put("furniture/tv_bench", "TVBench", 0.0, 0.8, 180)
    L.on(tvb, "top", "objects/tv", "TV", 0.5, 0.45)
    L.put("objects/plant_big", "Plant", 2.3, 3.6)


@layout("rooms/layouts/tutorial_4", "Bedroom")
def tutorial_4(L):
    bed = L.against("furniture/bed", "Bed", "back", 0.0)
    L.on(bed, "blanket", "objects/teddy_bear", "Teddy", 0.5, 0.4, yaw=180)
    ns = L.against("furniture/nightstand", "Nightstand", "back", 1.25)
    L.on(ns, "top", "objects/table_lamp", "Lamp", 0.5, 0.5)
    L.corner("furniture/wardrobe", "Wardrobe", "right", +1)
    desk = L.against("furniture/desk", "Desk", "left", 3.2)
    L.on(desk, "top", "objects/laptop", "Laptop", 0.5, 0.5)
    L.put("furniture/chair", "Chair", 2.1, 3.2, 90)
    L.put("objects/chest_key", "ChestKey", -0.9, 1.4)


@layout("rooms/layouts/tutorial_6", "Kitchen")
def tutorial_6(L):
    sink, fr, c1, st, d1, c2, c3 = kitchen_counter(L)
    L.on(c1, "top", "objects/kettle", "Kettle", 0.5, 0.5)
    L.on(st, "hob", "objects/saucepan", "Pan", 0.5, 0.4)
    L.on(c2, "top", "objects/microwave", "Microwave", 0.5, 0.45)
    t, chairs = dining_set(L, "furniture/kitchen_table", 0.2, 1.2, 4)
    L.on(t, "top", "objects/fruit_bowl", "Fruit", 0.5, 0.5)
    L.on(t, "top", "objects/plate", "Plate", 0.2, 0.3)
    L.put("objects/chest_key", "ChestKey", -1.6, -0.3)


@layout("rooms/layouts/tutorial_7", "LivingRoom")
def tutorial_7(L):
    L.put("rooms/parts/rug_long", "Rug", 0.0, 2.6)
    L.against("furniture/sofa", "Sofa", "back", 0.0)
    ct = L.put("furniture/coffee_table", "CoffeeTable", 0.0, 2.55)
    L.on(ct, "top", "objects/vase_flowers", "Flowers", 0.5, 0.5)
    L.put("furniture/armchair", "Armchair", 2.0, 2.4, -115)
    bc = L.corner("furniture/bookcase", "Bookcase", "back", -1)
    L.on(bc, "shelf1", "objects/books", "Books", 0.5, 0.5)
    L.on(bc, "shelf2", "objects/radio", "Radio", 0.5, 0.5)
    tvb = L.against("furniture/tv_bench", "TVBench", "right", 3.15)
    L.on(tvb, "top", "objects/tv", "TV", 0.5, 0.45)
    L.on(tvb, "top", "objects/plant_small", "TVPlant", 0.06, 0.5)
    L.put("objects/super_bomb", "SuperBomb", 1.2, 1.0)
    L.put("objects/floor_lamp", "FloorLamp", 2.6, 4.1)
    t, chairs = dining_set(L, "furniture/dining_table", -0.6, 0.0, 2)
    L.on(t, "top", "objects/fruit_bowl", "Fruit", 0.5, 0.5)
    ws = L.wall("furniture/wall_shelf_single", "WallShelf", "left", -0.5, 1.45)
    L.on(ws, "top", "objects/books", "WallBooks", 0.3, 0.5)
    L.on(ws, "top", "objects/vase_flowers", "WallVase", 0.75, 0.5)


@layout("rooms/layouts/tutorial_8", "Bedroom")
def tutorial_8(L):
    bedroom_1(L)


@layout("rooms/layouts/tutorial_9", "Kitchen")
def tutorial_9(L):
    kitchen_1(L)


TUTORIALS = [
    ("rooms/bedroom_a", "rooms/layouts/tutorial_1"),
    ("rooms/kitchen_a", "rooms/layouts/tutorial_2"),
    ("rooms/livingroom_a", "rooms/layouts/tutorial_3"),
    ("rooms/bedroom_b", "rooms/layouts/tutorial_4"),
    ("rooms/bossroom_a", "rooms/layouts/bossroom_1"),   # level 5: a boss level, not built from here
    ("rooms/kitchen_b", "rooms/layouts/tutorial_6"),
    ("rooms/livingroom_b", "rooms/layouts/tutorial_7"),
    ("rooms/bedroom_a", "rooms/layouts/tutorial_8"),
    ("rooms/kitchen_a", "rooms/layouts/tutorial_9"),
]
TUTORIAL_OUTSIDE = "outside/garden"

ROOM_KINDS = [
    ("Bedroom", [("rooms/bedroom_a", "outside/garden"), ("rooms/bedroom_b", "outside/street")]),
    ("Kitchen", [("rooms/kitchen_a", "outside/garden"), ("rooms/kitchen_b", "outside/street")]),
    ("LivingRoom", [("rooms/livingroom_a", "outside/street"), ("rooms/livingroom_b", "outside/garden")]),
    ("BossRoom", [("rooms/bossroom_a", "outside/garden"), ("rooms/bossroom_b", "outside/street")]),
]


def room_prefabs():
    rooms = []
    for kind, shells in ROOM_KINDS:
        prefix = {"Bedroom": "bedroom", "Kitchen": "kitchen", "LivingRoom": "livingroom", "BossRoom": "bossroom"}[kind]
        lays = sorted(p for p in LAYOUTS if p.startswith(f"rooms/layouts/{prefix}_"))
        combos = []
        for i, (shell_path, out) in enumerate(shells):
            # Layouts are always taken from entry 0 (tierIndex 0); the other entries list
            # the same layouts so that a debug build of any entry finds them too.
            combos.append({"prefab": shell_path, "outsidePrefab": out, "itemCombinations": lays})
        rooms.append({"roomType": kind, "combinations": combos})
    return {"rooms": rooms}


def tutorial_levels():
    return [{"room": r, "itemCombination": l} for r, l in TUTORIALS]


def furniture_prefabs():
    by_type = {}
    for p in furniture.PIECES.values():
        by_type.setdefault(p.furniture_type, []).append(p.path)
    order = ["Bed", "Sofa", "RoomTable", "SmallShelf", "LargeShelf", "Wardrobe", "DiningTable", "Chair",
             "LargeWallShelf", "SingleWallShelf", "DoubleWallShelf", "ComplexWallShelf", "Armchair", "Fridge",
             "Stove", "Cupboard", "Sink"]
    missing = [t for t in order if t not in by_type]
    if missing:
        raise ValueError(f"no furniture of type {missing}")
    return {"tiers": [{"furnitureType": t, "prefabs": sorted(by_type[t])} for t in order]}


def small_object_prefabs():
    by_type = {}
    for p in objects.PIECES.values():
        if p.item_type:
            by_type.setdefault(p.item_type, []).append(p.path)
    return {"tiers": [{"itemType": t, "prefabs": sorted(by_type[t])} for t in ("Banana", "TV")]}
