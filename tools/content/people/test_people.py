"""Tests of the people generator: the rig's conventions, the clips, the controllers and the looks.

Run: /usr/bin/python3 tools/content/people/test_people.py
"""

from __future__ import annotations

import json
import os
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, ".."))

import body  # noqa: E402
import clips  # noqa: E402
import controllers  # noqa: E402
import hats  # noqa: E402
import looks  # noqa: E402
import rig  # noqa: E402
from lib import gltf as G  # noqa: E402

ASSETS = os.path.normpath(os.path.join(HERE, "..", "..", "..", "assets"))


def joint_world(tracks, t):
    return rig.pose_at(tracks, t)


class RigTest(unittest.TestCase):
    def test_joint_names_and_heights(self):
        self.assertEqual(rig.NAMES[:5], ["Hips", "Spine", "Chest", "Neck", "Head"])
        self.assertEqual(len(rig.NAMES), 17)
        self.assertAlmostEqual(rig.world_rest("Hips")[1], 0.95)
        # Left is +X (the person looks along +Z), feet near the floor, head near 1.55 m.
        self.assertGreater(rig.world_rest("Hand.L")[0], 0)
        self.assertLess(rig.world_rest("Hand.R")[0], 0)
        self.assertLess(rig.world_rest("Foot.L")[1], 0.1)
        self.assertAlmostEqual(rig.world_rest("Head")[1], 1.53, places=3)

    def test_every_body_part_is_on_a_joint_near_it(self):
        b = body.Builder()
        body.body(b, {})
        for joint, mesh in b.parts:
            c = mesh.center
            # A part sits within 0.45 m of its joint (below it for limbs): a typo in a joint
            # name would pin a hand to the hips.
            self.assertLess(np.linalg.norm(c - rig.world_rest(joint)), 0.45, joint)


class ClipTest(unittest.TestCase):
    def test_looping_clips_end_where_they_start(self):
        for name, (keys, loop, ease) in clips.CLIPS.items():
            if not loop:
                continue
            tr = clips.sample(keys, ease)
            for j, t in tr.items():
                a, b = np.array(t["rotation"][0][1]), np.array(t["rotation"][-1][1])
                self.assertLess(min(np.abs(a - b).max(), np.abs(a + b).max()), 1e-6, f"{name} {j}")

    def test_ankles_stay_above_the_floor(self):
        # The floor is at the origin for standing clips, 0.42 m below it for sitting ones
        # (the lowest seat) and the bed's top for sleeping ones; getting up may brush it.
        for name, (keys, loop, ease) in clips.CLIPS.items():
            tr = clips.sample(keys, ease)
            for k in range(0, 11):
                t = keys[-1][0] * k / 10
                w = joint_world(tr, t)
                for foot in ("Foot.L", "Foot.R", "Hand.L", "Hand.R", "Head"):
                    floor = -0.42 if name.startswith("Sit") else (-0.05 if name.startswith("GetUp") else 0.0)
                    self.assertGreater(w[foot][1, 3], floor, f"{name} at {t:.2f}: {foot} under the floor")

    def test_get_ups_start_lying_and_end_standing(self):
        for name, lying in (("GetUpBack", clips.LIE_BACK), ("GetUpFront", clips.LIE_FRONT)):
            keys = clips.CLIPS[name][0]
            self.assertIs(keys[0][1], lying)
            tr = clips.sample(keys)
            self.assertLess(tr["Hips"]["translation"][0][1][1], 0.2)
            self.assertAlmostEqual(tr["Hips"]["translation"][-1][1][1], 0.95, places=3)
        # Lying on the back: the body's forward axis points up (what the game reads as "on the back").
        w = joint_world(clips.sample(clips.CLIPS["GetUpBack"][0]), 0.0)
        self.assertGreater(w["Hips"][1, 2], 0.9)
        w = joint_world(clips.sample(clips.CLIPS["GetUpFront"][0]), 0.0)
        self.assertLess(w["Hips"][1, 2], -0.9)


class ControllerTest(unittest.TestCase):
    def test_every_state_plays_a_generated_clip_and_every_condition_a_declared_parameter(self):
        params = {p["name"]: p["type"] for p in controllers.PARAMETERS}
        self.assertEqual(set(params), {"Down", "GetUp", "SwitchBasicMove", "GetUpOnBack", "Freakout", "StopSitting",
                                       "RandomTauntIndex"})
        for name, c in controllers.all_controllers().items():
            states = {s["name"] for s in c["states"]}
            self.assertEqual(len(states), len(c["states"]), name + ": state names must be unique")
            self.assertIn(c["entry"], states, name)
            for s in c["states"]:
                self.assertIn(s["clip"].split("#")[1], clips.CLIPS, name)
            reached = {c["entry"]}
            for t in c["transitions"]:
                self.assertIn(t["to"], states, name)
                self.assertTrue(t["from"] == "*" or t["from"] in states, name)
                for cond in t.get("conditions", []):
                    self.assertIn(cond["param"], params, name)
            # Every state can be reached from the entry.
            changed = True
            while changed:
                changed = False
                for t in c["transitions"]:
                    if (t["from"] == "*" or t["from"] in reached) and t["to"] not in reached:
                        reached.add(t["to"])
                        changed = True
            self.assertEqual(reached, states, name)

    def test_committed_controllers_are_the_generated_ones(self):
        for name, c in controllers.all_controllers().items():
            with open(os.path.join(ASSETS, "anim", "people", name + ".json")) as f:
                self.assertEqual(json.load(f), json.loads(json.dumps(c)), name)


class LookTest(unittest.TestCase):
    def test_every_implemented_key_has_a_look_and_known_hats(self):
        with open(os.path.join(ASSETS, "data", "characters.json")) as f:
            data = json.load(f)
        for group in data:
            for c in group["characters"]:
                if not c["notImplemented"]:
                    self.assertIn(c["key"], looks.LOOKS)
        for key, worn in looks.HATS_OF.items():
            for h in worn:
                self.assertIn(h, hats.HATS, key)
        self.assertGreaterEqual(len(looks.HATS_OF["Normal"]), 1)

    def test_hats_sit_on_the_head(self):
        for name, (fn, mass) in hats.HATS.items():
            m = fn()
            lo, hi = m.bounds()
            self.assertGreater(lo[1], 0.1, name)    # above the mouth
            self.assertLess(lo[1], hats.TOP, name)  # and down onto the hair
            self.assertGreater(mass, 0, name)
            self.assertLess(m.triangle_count, 400, name)


if __name__ == "__main__":
    unittest.main()
