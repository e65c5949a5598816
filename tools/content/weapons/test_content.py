"""Tests of the content library, the weapon generator and the weapon check.

    /usr/bin/python3 -m unittest discover -s tools/content/weapons -p "test_*.py"
"""

from __future__ import annotations

import json
import os
import shutil
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, HERE)

from lib import gltf, palette as pal  # noqa: E402

import check_weapons  # noqa: E402
import generate  # noqa: E402
import optimise  # noqa: E402


def signed_volume(m):
    p = m.positions.astype(np.float64)
    i = m.indices
    return float(np.einsum("ij,ij->i", p[i[:, 0]], np.cross(p[i[:, 1]], p[i[:, 2]])).sum() / 6)


class GltfTest(unittest.TestCase):
    def test_primitives_are_closed_and_face_outwards(self):
        shapes = {
            "box": (gltf.box((0.2, 0.1, 0.3)), 0.2 * 0.1 * 0.3),
            "cylinder": (gltf.cylinder(0.1, 0.2, 64), np.pi * 0.01 * 0.2),
            "cone": (gltf.cone(0.1, 0.3, 64), np.pi * 0.01 * 0.3 / 3),
            "sphere": (gltf.sphere(0.1, 32, 64), 4 / 3 * np.pi * 0.001),
            "torus": (gltf.torus(0.1, 0.02, 64, 32), 2 * np.pi ** 2 * 0.1 * 0.0004),
            "concave extrusion": (gltf.extrude([(0, 0), (1, 0), (1, 1), (0.5, 0.3), (0, 1)], 0.1), 0.065),
        }
        for name, (m, volume) in shapes.items():
            with self.subTest(name):
                self.assertAlmostEqual(signed_volume(m), volume, delta=volume * 0.02)

    def test_mirroring_keeps_triangles_facing_out(self):
        m = gltf.box((1, 2, 3)).scaled((-1, 1, 1))
        self.assertAlmostEqual(signed_volume(m), 6.0, places=5)

    def test_hull_of_a_cube_is_the_cube(self):
        m = gltf.hull([(x, y, z) for x in (0, 1) for y in (0, 1) for z in (0, 1)] + [(0.5, 0.5, 0.5)])
        self.assertEqual(m.triangle_count, 12)
        self.assertEqual(m.vertex_count, 24)  # coplanar triangles share corners, faces do not
        self.assertAlmostEqual(signed_volume(m), 1.0, places=6)

    def test_round_trip_with_shared_and_prefix_arrays(self):
        a = gltf.merge([gltf.box((1, 1, 1)), gltf.cylinder(0.3, 2, 7)])
        recoloured = a.with_uv((0.25, 0.75))
        extended = gltf.merge([a, gltf.box((0.2, 0.2, 0.2), (0, 1.2, 0))])
        tiling = gltf.box((2, 2, 2)).with_uv((3.5, -1.25))  # outside [0, 1]: stays float
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "t.gltf")
            gltf.write_gltf(path, [("A", a), ("B", recoloured), ("C", extended), ("D", tiling)])
            back = gltf.read_gltf(path)
            with open(path) as fh:
                doc = json.load(fh)
        for name, m in (("A", a), ("B", recoloured), ("C", extended), ("D", tiling)):
            with self.subTest(name):
                r = back[name]
                np.testing.assert_allclose(r.positions, m.positions, atol=1e-5)
                np.testing.assert_allclose(r.normals, m.normals, atol=1e-5)
                np.testing.assert_allclose(r.uvs, m.uvs, atol=2e-5)
                np.testing.assert_array_equal(r.indices, m.indices)
        acc = doc["accessors"]
        pos_views = {acc[p["primitives"][0]["attributes"]["POSITION"]]["bufferView"] for p in doc["meshes"][:3]}
        self.assertEqual(len(pos_views), 1, "A, B and C should read their positions from one bufferView")
        uv_a = acc[doc["meshes"][0]["primitives"][0]["attributes"]["TEXCOORD_0"]]
        uv_d = acc[doc["meshes"][3]["primitives"][0]["attributes"]["TEXCOORD_0"]]
        self.assertEqual((uv_a["componentType"], uv_a.get("normalized")), (5123, True))
        self.assertEqual(uv_d["componentType"], 5126)
        for m in doc["meshes"]:
            a_pos = acc[m["primitives"][0]["attributes"]["POSITION"]]
            data = back[m["name"]].positions
            np.testing.assert_array_equal(np.float32(a_pos["min"]), data.min(axis=0))
            np.testing.assert_array_equal(np.float32(a_pos["max"]), data.max(axis=0))

    def test_writing_twice_gives_the_same_bytes(self):
        m = gltf.merge([gltf.sphere(0.1, 5, 9), gltf.box((0.1, 0.2, 0.3), (0.3, 0, 0))])
        with tempfile.TemporaryDirectory() as tmp:
            # Same name in two folders: the .gltf names its buffer file.
            for d, mesh in (("a", m), ("b", m.copy())):
                gltf.write_gltf(os.path.join(tmp, d, "m.gltf"), {"M": mesh})
            for f in ("m.gltf", "m.bin"):
                with open(os.path.join(tmp, "a", f), "rb") as fa, open(os.path.join(tmp, "b", f), "rb") as fb:
                    self.assertEqual(fa.read(), fb.read(), f)


class PaletteTest(unittest.TestCase):
    def test_every_swatch_uv_lands_in_its_own_swatch(self):
        img = pal.image(pal.palette("weapon"))
        colours = pal.palette("weapon")
        for name in pal.NAMES:
            u, v = pal.uv(name)
            self.assertEqual(pal.slot_at_uv(u, v), name)
            px = img[int(v * pal.SIZE), int(u * pal.SIZE)]
            self.assertEqual(tuple(px), colours[name])

    def test_png_round_trip(self):
        rng = np.random.default_rng(1)
        for channels in (3, 4):
            img = rng.integers(0, 256, (17, 23, channels), dtype=np.uint8)
            with tempfile.TemporaryDirectory() as tmp:
                path = os.path.join(tmp, "x.png")
                pal.write_png(path, img)
                np.testing.assert_array_equal(pal.read_png(path), img)

    def test_furniture_variants_recolour_the_same_layout(self):
        a, b = pal.palette("furniture", 0), pal.palette("furniture", 2)
        self.assertEqual(set(a), set(b))
        self.assertNotEqual(a["wood"], b["wood"])


class OptimiseTest(unittest.TestCase):
    def test_buried_faces_go_and_visible_ones_stay(self):
        outer = gltf.box((1, 1, 1))
        inner = gltf.box((0.3, 0.3, 0.3))  # entirely inside: never seen
        knob = gltf.box((0.2, 0.2, 0.2), (0, 0.55, 0))  # half out of the top
        m = gltf.merge([outer, inner, knob])
        keep = optimise.visible_triangles(m)
        self.assertTrue(keep[:12].all(), "the outer box is seen from everywhere")
        self.assertFalse(keep[12:24].any(), "the buried box is never seen")
        self.assertTrue(keep[24:].sum() >= 8, "the knob's sides and top are seen")
        self.assertLess(keep[24:].sum(), 12, "the knob's bottom is inside the box")

    def test_tiers_of_one_weapon_share_their_start(self):
        w = generate.catalogue.BY_KEY["Bomb"]
        t0, t1, t2 = generate.build_meshes(w)
        self.assertTrue(optimise.same_geometry(t0, t1))
        self.assertFalse(np.array_equal(t0.uvs, t1.uvs), "tier 1 must look different")
        self.assertTrue(optimise.starts_with(t2, t0))
        self.assertGreater(t2.triangle_count, t0.triangle_count, "tier 2 adds detail")


class CheckTest(unittest.TestCase):
    """The weapon check must pass on the committed content and catch broken content."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp()
        for sub in ("meshes/weapons", "templates/weapons", "data", "materials", "textures"):
            shutil.copytree(os.path.join(generate.ASSETS, sub), os.path.join(cls.tmp, sub))
        cls.saved = check_weapons.ASSETS

    @classmethod
    def tearDownClass(cls):
        check_weapons.ASSETS = cls.saved
        shutil.rmtree(cls.tmp)

    def setUp(self):
        self.work = tempfile.mkdtemp()
        shutil.rmtree(self.work)
        shutil.copytree(self.tmp, self.work)
        check_weapons.ASSETS = self.work

    def tearDown(self):
        shutil.rmtree(self.work)

    def run_check(self):
        import contextlib
        import io
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = check_weapons.main([])
        return code, out.getvalue()

    def edit(self, rel, fn):
        path = os.path.join(self.work, rel)
        with open(path) as fh:
            doc = json.load(fh)
        fn(doc)
        with open(path, "w") as fh:
            json.dump(doc, fh)

    def test_committed_content_passes(self):
        code, out = self.run_check()
        self.assertEqual(code, 0, out)

    def expect_fault(self, text):
        code, out = self.run_check()
        self.assertEqual(code, 1, out)
        self.assertIn(text, out)

    def test_gravity_on_a_ready_weapon(self):
        self.edit("templates/weapons/brick_t0.json", lambda d: d["root"]["components"][0].update(useGravity=True))
        self.expect_fault("useGravity must be false")

    def test_unknown_component_field(self):
        self.edit("templates/weapons/anvil_t1.json", lambda d: d["root"]["components"][2].update(shadows=True))
        self.expect_fault("MeshRenderer has no field 'shadows'")

    def test_missing_weapon_in_catalogue(self):
        self.edit("data/weapons.json", lambda d: d.pop(3))
        self.expect_fault("appears 0 times")

    def test_shop_model_on_the_wrong_layer(self):
        self.edit("templates/weapons/shop/tire_t2.json", lambda d: d["root"].update(layer=0))
        self.expect_fault("expected 5")

    def test_mesh_name_that_is_not_in_the_file(self):
        def rename(d):
            d["root"]["components"][2]["mesh"] = "meshes/weapons/clock.gltf#Clock_t7"
        self.edit("templates/weapons/clock_t0.json", rename)
        self.expect_fault("has no mesh 'Clock_t7'")

    def test_explosive_without_its_effect(self):
        self.edit("templates/weapons/bomb_t0.json", lambda d: d["root"].pop("children"))
        self.expect_fault("explosionEffect")

    def test_mass_outside_its_class(self):
        self.edit("templates/weapons/anvil_t0.json", lambda d: d["root"]["components"][0].update(mass=2.0))
        self.expect_fault("does not fit Heavy")

    def test_shop_weapon_with_one_tier(self):
        def cut(d):
            d[0]["prefabsByTier"] = d[0]["prefabsByTier"][:1]
            d[0]["shopPrefabsByTier"] = d[0]["shopPrefabsByTier"][:1]
        self.edit("data/weapons.json", cut)
        self.expect_fault("shop weapons need three tiers")

    def test_convex_collider_that_does_not_wrap_the_mesh(self):
        def shrink(d):
            d["root"]["components"][1]["points"] = [[x, y, z] for x in (0, 0.01) for y in (0, 0.01) for z in (0, 0.01)]
        self.edit("templates/weapons/tire_t1.json", shrink)
        self.expect_fault("collider points do not wrap the mesh")

    def test_face_spanning_two_swatches(self):
        rep = check_weapons.Report()
        m = gltf.merge([gltf.box((0.2, 0.1, 0.1), uv=pal.uv("red")) for _ in range(4)])
        check_weapons.check_mesh(rep, "ok", m)
        self.assertEqual(rep.faults, [])
        m.uvs[1] = pal.uv("blue")  # one corner of the first face points at another swatch
        check_weapons.check_mesh(rep, "smeared", m)
        self.assertTrue(any("spans several swatches" in f for f in rep.faults), rep.faults)

    def test_over_budget(self):
        with open(os.path.join(self.work, "meshes", "weapons", "padding.dat"), "wb") as fh:
            fh.write(b"\0" * check_weapons.BUDGET)  # over the budget whatever the content takes
        self.expect_fault("budget")


if __name__ == "__main__":
    unittest.main()
