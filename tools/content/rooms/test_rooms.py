"""Tests of the house generator: the convex splitter, the hull builder, placement, and the
offline check (which must catch broken content).

    /usr/bin/python3 -m unittest discover -s tools/content/rooms -p "test_*.py"
"""

from __future__ import annotations

import copy
import json
import os
import shutil
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))

import kit  # noqa: E402
from kit import Member, Piece, Surface  # noqa: E402
from lib import gltf, shapes, shatter  # noqa: E402
from parts import bx  # noqa: E402
import check_rooms  # noqa: E402
import placing  # noqa: E402

INNER = shapes.col("inner_wood")


def solids():
    return {
        "box": shapes.box((1.0, 0.5, 2.0), c="wood"),
        "bevel box": shapes.bevel_box((0.8, 0.45, 0.5), 0.04, c="wood", edge="wood_dark"),
        "thin board": shapes.bevel_box((1.2, 0.03, 0.25), 0.008, c="wood_light"),
        "leg": shapes.bevel_box((0.05, 0.72, 0.05), 0.006, c="wood"),
        "prism": shapes.cyl(0.2, 1.0, c="metal", segments=12),
        "ball": shapes.ball(0.15, c="black", rings=5, segments=12),
        "cone": shapes.cone(0.3, 0.5, c="lamp_warm", segments=10),
    }


class ShatterTest(unittest.TestCase):
    def test_pieces_are_exact_convex_and_fill_the_part(self):
        for name, mesh in solids().items():
            for count in (4, 8, 16):
                with self.subTest(shape=name, count=count):
                    pieces = shatter.shatter([mesh], count, shatter.seed_of(name, count), INNER)
                    self.assertEqual(len(pieces), count)
                    total = sum(p.volume for p in pieces)
                    # Corners closer than 0.5 mm are merged, so the volume is kept to 1e-4.
                    self.assertAlmostEqual(total / shatter.volume(mesh), 1.0, places=4)
                    for p in pieces:
                        self.assertTrue(shatter.watertight_convex(p.mesh), f"{name}: a piece is not convex")
                        self.assertTrue(check_rooms.convex_ok(p.mesh), f"{name}: the check disagrees")
                        # Pieces lie inside the part's bounds.
                        lo, hi = mesh.bounds()
                        plo, phi = p.mesh.bounds()
                        self.assertTrue((plo >= lo - 1e-6).all() and (phi <= hi + 1e-6).all())

    def test_pieces_of_thin_panels_get_thickness(self):
        for name, size in [("screen", (0.9, 0.55, 0.012)), ("door", (0.5, 1.0, 0.02)), ("board", (1.2, 0.018, 0.4))]:
            panel = shapes.box(size, c="wood")
            thin = min(size)
            with self.subTest(panel=name):
                pieces = shatter.shatter([panel], 8, shatter.seed_of(name), INNER)
                self.assertEqual(len(pieces), 8)
                for p in pieces:
                    lo, hi = p.mesh.bounds()
                    self.assertGreaterEqual(float((hi - lo).min()), shatter.MIN_THICKNESS - 1e-5,
                                            f"{name}: a paper-thin shard")
                    self.assertTrue(shatter.watertight_convex(p.mesh), f"{name}: a thickened piece is not convex")
                    self.assertTrue(check_rooms.convex_ok(p.mesh))
                    # Stretched about its own centre: it stays over the panel's middle plane.
                    k = int(np.argmin(size))
                    self.assertLess(abs(float((lo[k] + hi[k]) * 0.5)), thin)
                    n = np.linalg.norm(p.mesh.normals, axis=1)
                    self.assertTrue(np.allclose(n, 1.0, atol=1e-4), f"{name}: normals not unit length")
        # A piece already thick enough is left as it is.
        chunk = shapes.box((0.3, 0.2, 0.1), c="wood")
        self.assertIs(shatter.thicken(chunk), chunk)

    def test_cut_faces_show_the_inner_colour(self):
        for name, mesh in solids().items():
            with self.subTest(shape=name):
                pieces = shatter.shatter([mesh], 6, 7, INNER)
                inner = [bool((np.abs(p.mesh.uvs - np.float32(INNER)).sum(axis=1) < 1e-6).any()) for p in pieces]
                self.assertTrue(all(inner), f"{name}: a piece without a cut face")
                outer = [bool((np.abs(p.mesh.uvs - np.float32(INNER)).sum(axis=1) > 1e-6).any()) for p in pieces]
                self.assertTrue(all(outer), f"{name}: a piece without any of the part's own faces")

    def test_same_seed_same_pieces_other_seed_other_pieces(self):
        mesh = solids()["bevel box"]
        a = shatter.shatter([mesh], 8, 11, INNER)
        b = shatter.shatter([mesh], 8, 11, INNER)
        c = shatter.shatter([mesh], 8, 12, INNER)
        self.assertEqual([x.mesh.positions.tobytes() for x in a], [x.mesh.positions.tobytes() for x in b])
        self.assertNotEqual([x.mesh.positions.tobytes() for x in a], [x.mesh.positions.tobytes() for x in c])

    def test_pieces_are_shared_out_by_volume(self):
        big = shapes.box((1.0, 1.0, 1.0), center=(0, 0.5, 0), c="wood")
        small = shapes.box((0.4, 0.4, 0.4), center=(0, 1.2, 0), c="wood")
        pieces = shatter.shatter([big, small], 8, 3, INNER)
        per_part = [sum(1 for p in pieces if p.part == i) for i in range(2)]
        self.assertEqual(sum(per_part), 8)
        self.assertGreaterEqual(per_part[1], 1)
        self.assertGreater(per_part[0], per_part[1])

    def test_small_parts_ride_on_a_shard_and_stay_out_of_its_collider(self):
        door = shapes.box((0.5, 1.0, 0.03), c="wood")
        knob = shapes.ball(0.02, center=(0.2, 0.0, 0.035), c="gold", rings=3, segments=6)
        pieces = shatter.shatter([door, knob], 4, 5, INNER)
        self.assertEqual(len(pieces), 4)
        riders = [p for p in pieces if p.riders]
        self.assertEqual(len(riders), 1)
        p = riders[0]
        self.assertGreater(p.mesh.triangle_count, p.convex.triangle_count)
        self.assertTrue(shatter.watertight_convex(p.convex))
        self.assertFalse(check_rooms.convex_ok(p.mesh), "the knob makes the drawn shard non-convex")
        self.assertLess(p.hull.max(axis=0)[2], 0.02, "the collider points leave the knob out")

    def test_a_split_by_a_plane_keeps_each_side(self):
        box = shapes.box((2.0, 2.0, 2.0), c="wood")
        cases = [((1, 0, 0), 0.0, 0.5), ((0, 1, 0), 0.5, 0.75), ((1, 1, 0), 0.0, 0.5), ((0, 0, 1), -0.9, 0.05)]
        for normal, offset, share in cases:
            with self.subTest(normal=normal, offset=offset):
                n = np.asarray(normal, float) / np.linalg.norm(normal)
                a, b = shatter.split(box, n, offset, INNER)
                self.assertAlmostEqual(shatter.volume(a) / 8.0, share, places=6)
                self.assertAlmostEqual((shatter.volume(a) + shatter.volume(b)) / 8.0, 1.0, places=6)
                self.assertTrue((a.positions @ n <= offset + 1e-5).all())
                self.assertTrue((b.positions @ n >= offset - 1e-5).all())
        self.assertIsNone(shatter.clip(box, np.array([1.0, 0, 0]), -1.5, INNER))


class HullTest(unittest.TestCase):
    def test_hull_of_random_points_is_convex_and_holds_them(self):
        rng = np.random.default_rng(4)
        for n in (4, 8, 20, 40):
            with self.subTest(points=n):
                pts = rng.normal(size=(n, 3)) * [0.3, 0.2, 0.1]
                m = shapes.hull(pts, "wood")
                self.assertTrue(shatter.watertight_convex(m))
                planes = [(m.normals[t[0]], m.positions[t[0]]) for t in m.indices]
                for q in pts:
                    self.assertTrue(all((q - p) @ nrm <= 1e-6 for nrm, p in planes))

    def test_bevel_box_keeps_its_size(self):
        for size in ((1.0, 0.5, 0.6), (0.05, 0.7, 0.05), (1.6, 0.03, 0.2)):
            with self.subTest(size=size):
                m = shapes.bevel_box(size, 0.02, c="wood")
                self.assertTrue(np.allclose(m.size, size, atol=1e-6))
                self.assertTrue(shatter.watertight_convex(m))
                self.assertLess(shatter.volume(m), np.prod(size))


def _table():
    legs = [Member(f"Leg{i}", bx(x - 0.03, x + 0.03, 0.0, 0.7, z - 0.03, z + 0.03, "wood"), hp=5, mass=1, shards=4,
                   inner="inner_wood", important=True)
            for i, (x, z) in enumerate(((-0.4, -0.2), (0.4, -0.2), (-0.4, 0.2), (0.4, 0.2)))]
    top = Member("Top", bx(-0.5, 0.5, 0.7, 0.75, -0.3, 0.3, "wood_light"), hp=10, mass=8, shards=5,
                 inner="inner_wood_light")
    return Piece("furniture/test_table", "Furniture", [top] + legs, furniture_type="RoomTable",
                 surfaces=[Surface("top", 0.75, -0.45, 0.45, -0.25, 0.25)])


def _cup():
    return Piece("objects/test_cup", "SmallObject", [Member("Body", shapes.cyl(0.04, 0.1, (0, 0.05, 0), "red"), hp=2,
                                                            mass=0.3, shards=4, inner="inner_ceramic",
                                                            burst="ceramic")])


class PlacementTest(unittest.TestCase):
    def setUp(self):
        self.reg = {"furniture/test_table": _table(), "objects/test_cup": _cup()}

    def test_against_a_wall_leaves_the_gap_and_faces_the_room(self):
        cases = [("back", 0.0, 2, +1, placing.ROOM["z1"]), ("left", 1.0, 0, +1, placing.ROOM["x1"]),
                 ("right", 1.0, 0, -1, placing.ROOM["x0"])]
        for wall, u, axis, side, plane in cases:
            with self.subTest(wall=wall):
                lay = placing.Layout("rooms/layouts/test", "Bedroom", self.reg)
                p = lay.against("furniture/test_table", "Table", wall, u)
                lo, hi = p.world_bounds()
                edge = hi[axis] if side > 0 else lo[axis]
                self.assertAlmostEqual(abs(plane - edge), placing.GAP, places=6)
                self.assertAlmostEqual(lo[1], 0.0, places=6)
                centre = (lo + hi) / 2
                self.assertAlmostEqual(centre[0 if axis == 2 else 2], u, places=6)

    def test_objects_stand_on_the_surface(self):
        lay = placing.Layout("rooms/layouts/test", "Bedroom", self.reg)
        t = lay.put("furniture/test_table", "Table", 0.5, 1.0, 90)
        for fx, fz in ((0.5, 0.5), (0.1, 0.15), (0.9, 0.85)):
            with self.subTest(fx=fx, fz=fz):
                c = lay.on(t, "top", "objects/test_cup", f"Cup{fx}{fz}", fx, fz)
                lo, hi = c.world_bounds()
                self.assertAlmostEqual(lo[1], 0.75, places=6)
                tlo, thi = t.world_bounds()
                self.assertTrue(tlo[0] - 0.03 <= lo[0] and hi[0] <= thi[0] + 0.03)
        with self.assertRaises(ValueError):
            lay.on(t, "top", "objects/test_cup", "CupOverTheEdge", 0.0, 0.0)
        with self.assertRaises(ValueError):
            lay.on(t, "top", "furniture/test_table", "TableOnTable", 0.5, 0.5)
        with self.assertRaises(ValueError):
            lay.put("objects/test_cup", "Cup0.50.5", 0, 0)  # the same name twice


class CheckTest(unittest.TestCase):
    """The offline check must find what the game would trip over."""

    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="rooms_check_")
        self.saved = kit.ASSETS
        kit.ASSETS = self.tmp
        _table().write()
        _cup().write()
        check_rooms.set_assets(self.tmp)

    def tearDown(self):
        kit.ASSETS = self.saved
        check_rooms.set_assets(self.saved)
        shutil.rmtree(self.tmp)

    def template(self, name):
        with open(os.path.join(self.tmp, "templates", name + ".json")) as f:
            return json.load(f)

    def save(self, name, doc):
        kit.write_json(os.path.join(self.tmp, "templates", name + ".json"), doc)
        check_rooms.set_assets(self.tmp)

    def findings(self, name):
        f = check_rooms.Findings()
        root = check_rooms.instantiate(check_rooms.template_json(name)["root"], f, template_name=name, where=name)
        check_rooms.check_components(root, f)
        check_rooms.check_breakables(root, f)
        return [what for _, what in f.items]

    def test_good_templates_pass(self):
        self.assertEqual(self.findings("furniture/test_table"), [])
        self.assertEqual(self.findings("objects/test_cup"), [])

    def test_broken_templates_are_caught(self):
        def drop_group(t):
            t["root"]["components"] = []

        def unknown_field(t):
            t["root"]["children"][0]["components"][-1]["hitPoints"] = 3

        def missing_ref(t):
            t["root"]["children"][0]["components"][-1]["shards"][0] = {"ref": "Top/Shards/Nope"}

        def fewer_visuals(t):
            t["root"]["children"][0]["components"][-1]["shardVisuals"].pop()

        def shard_layer(t):
            t["root"]["children"][0]["children"][1]["children"][0]["layer"] = 9

        def shard_shown(t):
            t["root"]["children"][0]["children"][1]["children"][0]["active"] = True

        def no_body(t):
            comps = t["root"]["children"][0]["components"]
            t["root"]["children"][0]["components"] = [c for c in comps if c["type"] != "RigidBody"]

        def wrong_material(t):
            t["root"]["children"][0]["components"][0]["material"] = "materials/objectMaterial"

        def missing_mesh(t):
            t["root"]["children"][0]["components"][0]["mesh"] = "meshes/furniture/test_table.gltf#Nope"

        def unknown_node_key(t):
            t["root"]["children"][0]["colour"] = "red"

        def two_colliders(t):
            t["root"]["children"][0]["components"].insert(1, kit.sphere_collider((0, 0, 0), 0.1))

        cases = [(drop_group, "without a BreakableParent"), (unknown_field, "unknown field Breakable.hitPoints"),
                 (missing_ref, "names no node"), (fewer_visuals, "shard visuals"), (shard_layer, "not 10"),
                 (shard_shown, "not hidden"), (no_body, "without a RigidBody"), (wrong_material, "do not fit kind"),
                 (missing_mesh, "not in meshes/furniture/test_table.gltf"), (unknown_node_key, "unknown node key"),
                 (two_colliders, "2 colliders")]
        good = self.template("furniture/test_table")
        for breaker, message in cases:
            with self.subTest(fault=breaker.__name__):
                t = copy.deepcopy(good)
                breaker(t)
                self.save("furniture/test_broken", t)
                found = self.findings("furniture/test_broken")
                self.assertTrue(any(message in w for w in found), f"{breaker.__name__}: {found}")

    def _room(self, items):
        """A floor and one wall, and a layout holding the given (template, position, yaw)."""
        shell = {"root": kit.node("Shell", children=[
            kit.node("Floor", (0, -0.1, 0), [kit.box_collider((0, 0, 0), (6, 0.2, 11))]),
            kit.node("Wall", (0, 1.5, 4.6), [kit.box_collider((0, 0, 0), (6, 3, 0.2))])])}
        self.save("rooms/test_shell", shell)
        lay = {"root": kit.node("Layout", children=[kit.instance(t, f"Item{i}", pos, yaw)
                                                    for i, (t, pos, yaw) in enumerate(items)])}
        self.save("rooms/layouts/test_layout", lay)
        f = check_rooms.Findings()
        s = check_rooms.instantiate({"template": "rooms/test_shell", "name": "Room"}, f, where="shell")
        l = check_rooms.instantiate({"template": "rooms/layouts/test_layout", "name": "Layout"}, f, parent=s,
                                    where="layout")
        check_rooms.check_placement(s, l, f, {"openings": []}, "room")
        return [what for _, what in f.items]

    def test_placement_faults_are_caught(self):
        table, cup = "furniture/test_table", "objects/test_cup"
        cases = [
            ("table on the floor, cup on it", [(table, (0, 0, 1), 0), (cup, (0.2, 0.75, 1), 0)], None),
            ("cup hovering", [(table, (0, 0, 1), 0), (cup, (0.2, 0.8, 1), 0)], "floats"),
            ("cup sunk into the top", [(table, (0, 0, 1), 0), (cup, (0.2, 0.7, 1), 0)], "overlap"),
            ("table floating", [(table, (0, 0.05, 1), 0)], "floats"),
            ("two tables in one place", [(table, (0, 0, 1), 0), (table, (0.3, 0, 1.1), 90)], "overlap"),
            ("table in the wall", [(table, (0, 0, 4.3), 0)], "overlap"),
            ("table outside the room", [(table, (2.8, 0, 1), 0)], "outside the room"),
            ("cup beside the table, in the air", [(table, (0, 0, 1), 0), (cup, (0.6, 0.75, 1), 0)], "floats"),
        ]
        for label, items, message in cases:
            with self.subTest(case=label):
                found = self._room(items)
                if message is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(message in w for w in found), f"{label}: {found}")

    def test_throw_estimate_follows_hit_points(self):
        def member(hp, important=False, group=0):
            return dict(hp=hp, important=important, independent=False, group=group)
        # A table: four legs of 10 carry a top of 25; hitting the legs brings the top down.
        table = [member(10, True)] * 4 + [member(25)]
        self.assertEqual(check_rooms.estimate_throws(table, 15.0), 4)
        self.assertEqual(check_rooms.estimate_throws(table, 5.0), 8)
        cups = [dict(hp=2, important=False, independent=False, group=i) for i in range(10)]
        self.assertEqual(check_rooms.estimate_throws(cups, 15.0), 9)


class DeterminismTest(unittest.TestCase):
    def test_the_same_piece_gives_the_same_bytes(self):
        tmp = tempfile.mkdtemp(prefix="rooms_det_")
        saved = kit.ASSETS
        try:
            outs = []
            for run in range(2):
                kit.ASSETS = os.path.join(tmp, str(run))
                _table().write()
                with open(os.path.join(kit.ASSETS, "meshes/furniture/test_table.gltf"), "rb") as f:
                    mesh = f.read()
                with open(os.path.join(kit.ASSETS, "templates/furniture/test_table.json"), "rb") as f:
                    outs.append((mesh, f.read()))
            self.assertEqual(outs[0], outs[1])
        finally:
            kit.ASSETS = saved
            shutil.rmtree(tmp)


if __name__ == "__main__":
    unittest.main()
