"""The people's animation clips, authored as key poses and sampled into linear keys.

A pose is a dict: joint name -> (x, y, z) rotation in degrees about the joint's local axes
(applied X, then Y, then Z), plus "root" -> the Hips position (metres, relative to the
character's origin; standing is (0, 0.95, 0)).  Joints not named are at rest.  Between two
key poses the angles ease in and out (smoothstep); the result is sampled at 15 keys per
second into LINEAR glTF keys.  Signs (rig.py): a limb swings forward with a negative X, a
left limb lifts sideways with a positive Z and a right limb with a negative Z, the spine
and head bend forward with a positive X, the head turns to its left with a positive Y.
"""

from __future__ import annotations

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from lib import gltf as G  # noqa: E402

import rig  # noqa: E402

RATE = 15
STAND = (0.0, 0.95, 0.0)
CLIPS = {}   # name -> (keys, loop)


def clip(name, loop=True, ease=True):
    def deco(fn):
        CLIPS[name] = (fn(), loop, ease)
        return fn
    return deco


def mirror(p):
    """A pose with left and right swapped (Y and Z turns change sign)."""
    out = {}
    for k, v in p.items():
        if k == "root":
            out[k] = (-v[0], v[1], v[2])
            continue
        if k == "rootRot":
            out[k] = (v[0], -v[1], -v[2])
            continue
        other = k[:-1] + ("R" if k.endswith("L") else "L") if k.endswith((".L", ".R")) else k
        out[other] = (v[0], -v[1], -v[2])
    return out


def merge(*poses):
    out = {}
    for p in poses:
        out.update(p)
    return out


def _smooth(f):
    return f * f * (3 - 2 * f)


def _value(pose, joint, kind):
    if kind == "root":
        return pose.get("root", STAND)
    if joint == "Hips":
        return pose.get("rootRot", pose.get("Hips", (0.0, 0.0, 0.0)))
    return pose.get(joint, (0.0, 0.0, 0.0))


def sample(keys, ease=True):
    """keys: [(time, pose)] -> {joint: {"rotation": [...], "translation": [...]}}."""
    end = keys[-1][0]
    n = int(round(end * RATE))
    times = sorted(set([round(i / RATE, 4) for i in range(n + 1)] + [round(k[0], 4) for k in keys]))
    tracks = {j: {"rotation": []} for j in rig.NAMES}
    tracks["Hips"]["translation"] = []
    for t in times:
        i = 0
        while i + 1 < len(keys) - 1 and keys[i + 1][0] <= t:
            i += 1
        t0, p0 = keys[i]
        t1, p1 = keys[min(i + 1, len(keys) - 1)]
        f = 0.0 if t1 <= t0 else min(max((t - t0) / (t1 - t0), 0.0), 1.0)
        f = _smooth(f) if ease else f
        for j in rig.NAMES:
            a = _value(p0, j, "rot")
            b = _value(p1, j, "rot")
            e = [a[k] + (b[k] - a[k]) * f for k in range(3)]
            tracks[j]["rotation"].append((t, G.quat_euler(*e)))
        a = _value(p0, None, "root")
        b = _value(p1, None, "root")
        tracks["Hips"]["translation"].append((t, [a[k] + (b[k] - a[k]) * f for k in range(3)]))
    # Joints that never move keep one key.
    for j in rig.NAMES:
        rot = tracks[j]["rotation"]
        if all(max(abs(x - y) for x, y in zip(q[1], rot[0][1])) < 1e-6 for q in rot):
            tracks[j]["rotation"] = [rot[0]]
    return tracks


def loop(*poses, period):
    """Evenly spaced key poses that come back to the first."""
    step = period / len(poses)
    return [(i * step, p) for i, p in enumerate(poses)] + [(period, poses[0])]


# ----- shared poses -----
ARMS_DOWN = {"UpperArm.L": (0, 0, 6), "UpperArm.R": (0, 0, -6), "LowerArm.L": (-8, 0, 0), "LowerArm.R": (-8, 0, 0)}
LIE_BACK = {"root": (0, 0.12, 0), "rootRot": (-90, 0, 0), "UpperArm.L": (0, 0, 14), "UpperArm.R": (0, 0, -14),
            "UpperLeg.L": (0, 0, 4), "UpperLeg.R": (0, 0, -4), "Foot.L": (30, 0, 0), "Foot.R": (30, 0, 0)}
LIE_FRONT = {"root": (0, 0.12, 0), "rootRot": (90, 0, 0), "UpperArm.L": (0, 0, 75), "UpperArm.R": (0, 0, -75),
             "Head": (-30, 40, 0), "Foot.L": (-40, 0, 0), "Foot.R": (-40, 0, 0)}
SIT = {"root": (0, 0.08, -0.02), "UpperLeg.L": (-90, 0, 4), "UpperLeg.R": (-90, 0, -4), "LowerLeg.L": (80, 0, 0),
       "LowerLeg.R": (80, 0, 0), "Foot.L": (5, 0, 0), "Foot.R": (5, 0, 0), "Spine": (-6, 0, 0),
       "UpperArm.L": (-30, 0, 8), "UpperArm.R": (-30, 0, -8), "LowerArm.L": (-40, 0, 0), "LowerArm.R": (-40, 0, 0)}


@clip("Idle")
def idle():
    a = merge(ARMS_DOWN, {"Spine": (1, 0, 0), "Head": (2, 0, 0)})
    b = merge(ARMS_DOWN, {"root": (0, 0.945, 0), "Spine": (-1, 0, 0), "Chest": (-2, 0, 0), "Head": (-1, 4, 0),
                          "UpperArm.L": (0, 0, 8), "UpperArm.R": (0, 0, -8)})
    return loop(a, b, period=2.4)


@clip("SillyDance1")
def silly_dance_1():
    # Arms up over the head, waving from side to side while the hips bob and sway.
    up = {"UpperArm.L": (0, 0, 150), "UpperArm.R": (0, 0, -150), "LowerArm.L": (0, 0, 20), "LowerArm.R": (0, 0, -20)}
    a = merge(up, {"root": (0.03, 0.9, 0), "rootRot": (0, 0, 6), "Spine": (0, 0, 6), "Chest": (0, 0, 6),
                   "Head": (0, 10, -8), "UpperLeg.L": (-12, 0, 0), "LowerLeg.L": (20, 0, 0),
                   "UpperArm.L": (0, 0, 130), "UpperArm.R": (0, 0, -165)})
    b = merge(up, {"root": (0, 0.95, 0)})
    c = mirror(a)
    return loop(a, b, c, b, period=1.6)


@clip("SillyDance2")
def silly_dance_2():
    # The chicken: elbows flapping, knees bobbing, head pecking forward.
    wings_in = {"UpperArm.L": (0, 0, 25), "UpperArm.R": (0, 0, -25), "LowerArm.L": (-120, 0, 0),
                "LowerArm.R": (-120, 0, 0), "Hand.L": (0, 0, -20), "Hand.R": (0, 0, 20)}
    wings_out = merge(wings_in, {"UpperArm.L": (0, 0, 65), "UpperArm.R": (0, 0, -65)})
    down = {"root": (0, 0.86, 0), "UpperLeg.L": (-28, 0, 8), "UpperLeg.R": (-28, 0, -8), "LowerLeg.L": (50, 0, 0),
            "LowerLeg.R": (50, 0, 0), "Foot.L": (-20, 0, 0), "Foot.R": (-20, 0, 0), "Spine": (18, 0, 0),
            "Neck": (-10, 0, 0), "Head": (-10, 0, 0)}
    up = {"root": (0, 0.94, 0), "Spine": (8, 0, 0), "Neck": (20, 0, 0), "Head": (10, 0, 0)}
    return loop(merge(wings_in, down), merge(wings_out, up), merge(wings_in, down), merge(wings_out, up, {"Head": (10, 20, 0)}),
                period=1.2)


@clip("SillyDance3")
def silly_dance_3():
    # Disco: the right arm points up across the body, then down to the left hip; hips swing.
    point_up = {"UpperArm.R": (-20, 0, -160), "LowerArm.R": (0, 0, 0), "UpperArm.L": (0, 0, 20), "LowerArm.L": (-100, 0, 0),
                "root": (0.04, 0.93, 0), "rootRot": (0, -10, 8), "Chest": (0, 0, -6), "Head": (0, -25, -10),
                "UpperLeg.R": (-15, 0, 0), "LowerLeg.R": (25, 0, 0)}
    point_down = {"UpperArm.R": (-30, 0, 30), "LowerArm.R": (0, 0, 0), "UpperArm.L": (0, 0, 20), "LowerArm.L": (-100, 0, 0),
                  "root": (-0.04, 0.91, 0), "rootRot": (0, 10, -8), "Chest": (0, 0, 6), "Head": (15, 20, 0),
                  "UpperLeg.L": (-15, 0, 0), "LowerLeg.L": (25, 0, 0)}
    return loop(point_up, point_down, period=1.0)


@clip("Breakdance1")
def breakdance_1():
    # Toprock: crossing steps, arms swinging, a little bounce.
    a = {"root": (0, 0.9, 0), "rootRot": (0, 20, 0), "UpperLeg.L": (-35, -20, -15), "LowerLeg.L": (40, 0, 0),
         "UpperLeg.R": (10, 0, -5), "LowerLeg.R": (15, 0, 0), "Spine": (12, -10, 0), "UpperArm.L": (-50, 0, 40),
         "LowerArm.L": (-80, 0, 0), "UpperArm.R": (30, 0, -50), "LowerArm.R": (-60, 0, 0), "Head": (0, -15, 0)}
    b = {"root": (0, 0.86, 0), "UpperLeg.L": (-20, 0, 10), "LowerLeg.L": (30, 0, 0), "UpperLeg.R": (-20, 0, -10),
         "LowerLeg.R": (30, 0, 0), "Spine": (15, 0, 0), "UpperArm.L": (-20, 0, 35), "UpperArm.R": (-20, 0, -35),
         "LowerArm.L": (-90, 0, 0), "LowerArm.R": (-90, 0, 0)}
    return loop(a, b, mirror(a), b, period=1.2)


@clip("Breakdance2", ease=False)
def breakdance_2():
    # Back spin: on the back, legs up in a V, spinning about the vertical.
    keys = []
    for i in range(5):
        t = i * 0.375
        keys.append((t, {"root": (0, 0.14, 0), "rootRot": (-84, i * 90.0, 0), "UpperLeg.L": (-70, 0, 35),
                         "UpperLeg.R": (-70, 0, -35), "LowerLeg.L": (10, 0, 0), "LowerLeg.R": (10, 0, 0),
                         "UpperArm.L": (-60, 0, 60), "UpperArm.R": (-60, 0, -60), "LowerArm.L": (-70, 0, 0),
                         "LowerArm.R": (-70, 0, 0), "Spine": (8, 0, 0), "Head": (15, 0, 0)}))
    return keys


@clip("Breakdance3", ease=False)
def breakdance_3():
    # Crouched sweep: one hand down, the other leg swept round.
    keys = []
    for i in range(5):
        t = i * 0.4
        keys.append((t, {"root": (0, 0.45, 0), "rootRot": (25, -i * 90.0, 0), "UpperLeg.L": (-120, 0, 10),
                         "LowerLeg.L": (140, 0, 0), "Foot.L": (-30, 0, 0), "UpperLeg.R": (-40, 0, -75),
                         "LowerLeg.R": (5, 0, 0), "UpperArm.L": (-40, 0, 10), "LowerArm.L": (-10, 0, 0),
                         "UpperArm.R": (-60, 0, -60), "LowerArm.R": (-60, 0, 0), "Spine": (15, 0, 0), "Head": (-20, 0, 0)}))
    return keys


@clip("Sit1")
def sit_1():
    a = merge(SIT, {"Head": (0, 15, 0)})
    b = merge(SIT, {"Head": (5, -20, 0), "Spine": (-4, 0, 0), "UpperArm.R": (-40, 0, -8)})
    return loop(a, b, period=3.2)


@clip("Sit2")
def sit_2():
    # Leaning back, hands behind the head, one leg bobbing.
    back = merge(SIT, {"Spine": (-18, 0, 0), "Chest": (-6, 0, 0), "Head": (8, 0, 0),
                       "UpperArm.L": (-20, 0, 150), "UpperArm.R": (-20, 0, -150), "LowerArm.L": (0, 0, 120),
                       "LowerArm.R": (0, 0, -120)})
    return loop(back, merge(back, {"LowerLeg.R": (40, 0, 0), "Head": (8, 10, 0)}), period=1.6)


@clip("LookAround1")
def look_around_1():
    shade = {"UpperArm.R": (-100, 0, -20), "LowerArm.R": (-100, 0, 0), "Hand.R": (0, 0, 0)}
    left = merge(ARMS_DOWN, shade, {"Head": (-5, 55, 0), "Chest": (0, 15, 0), "Spine": (0, 10, 0)})
    right = merge(ARMS_DOWN, shade, {"Head": (-5, -55, 0), "Chest": (0, -15, 0), "Spine": (0, -10, 0)})
    mid = merge(ARMS_DOWN, {"Head": (5, 0, 0)})
    return loop(mid, left, left, mid, right, right, period=4.0)


@clip("LookAround2")
def look_around_2():
    # Scratching the head, weight on one leg.
    scratch = {"UpperArm.R": (-60, 0, -110), "LowerArm.R": (0, 0, -110), "root": (0.03, 0.94, 0), "rootRot": (0, 0, 4),
               "UpperLeg.L": (-8, 0, 0), "LowerLeg.L": (15, 0, 0), "Head": (0, 0, 12), "UpperArm.L": (0, 0, 25),
               "LowerArm.L": (-60, 0, 0)}
    return loop(scratch, merge(scratch, {"LowerArm.R": (0, 0, -95), "Head": (0, 10, 8)}), period=0.8)


@clip("Sleep1")
def sleep_1():
    a = merge(LIE_BACK, {"UpperArm.L": (-30, 0, 10), "LowerArm.L": (-80, 0, -40), "UpperArm.R": (-30, 0, -10),
                         "LowerArm.R": (-80, 0, 40), "Head": (0, 20, 0)})
    b = merge(a, {"Chest": (-4, 0, 0), "root": (0, 0.125, 0)})
    return loop(a, b, period=3.6)


@clip("Sleep2")
def sleep_2():
    # On the side, knees drawn up, a hand under the cheek.
    side = {"root": (0, 0.17, 0), "rootRot": (-90, 0, 85), "UpperLeg.L": (-50, 0, 0), "LowerLeg.L": (70, 0, 0),
            "UpperLeg.R": (-40, 0, 0), "LowerLeg.R": (60, 0, 0), "Spine": (10, 0, 0), "Head": (10, 0, 0),
            "UpperArm.R": (-90, 0, 0), "LowerArm.R": (-70, 0, 0), "UpperArm.L": (-40, 0, 10), "LowerArm.L": (-30, 0, 0)}
    return loop(side, merge(side, {"Chest": (4, 0, 0)}), period=4.0)


@clip("Fall")
def fall():
    flail = {"root": (0, 0.8, 0), "rootRot": (-25, 0, 0), "UpperArm.L": (-40, 0, 140), "UpperArm.R": (-40, 0, -120),
             "LowerArm.L": (-40, 0, 0), "LowerArm.R": (-30, 0, 0), "UpperLeg.L": (-45, 0, 0), "LowerLeg.L": (50, 0, 0),
             "Head": (20, 0, 0)}
    return loop(flail, merge(mirror(flail), {"root": (0, 0.8, 0)}), period=0.6)


@clip("GetUpBack", loop=False)
def get_up_back():
    sit_up = {"root": (0, 0.14, 0), "rootRot": (-15, 0, 0), "Spine": (25, 0, 0), "Head": (10, 0, 0),
              "UpperLeg.L": (-95, 0, 6), "UpperLeg.R": (-95, 0, -6), "LowerLeg.L": (60, 0, 0), "LowerLeg.R": (60, 0, 0),
              "UpperArm.L": (30, 0, 20), "UpperArm.R": (30, 0, -20)}
    knees_up = {"root": (0, 0.19, 0), "rootRot": (-10, 0, 0), "Spine": (30, 0, 0), "Head": (5, 0, 0),
                "UpperLeg.L": (-125, 0, 6), "UpperLeg.R": (-125, 0, -6), "LowerLeg.L": (145, 0, 0),
                "LowerLeg.R": (145, 0, 0), "Foot.L": (-15, 0, 0), "Foot.R": (-15, 0, 0),
                "UpperArm.L": (40, 0, 20), "UpperArm.R": (40, 0, -20)}
    crouch = {"root": (0, 0.5, 0.05), "rootRot": (30, 0, 0), "Spine": (15, 0, 0), "UpperLeg.L": (-130, 0, 8),
              "UpperLeg.R": (-130, 0, -8), "LowerLeg.L": (130, 0, 0), "LowerLeg.R": (130, 0, 0), "Foot.L": (-25, 0, 0),
              "Foot.R": (-25, 0, 0), "UpperArm.L": (-60, 0, 15), "UpperArm.R": (-60, 0, -15), "Head": (-25, 0, 0)}
    stand = merge(ARMS_DOWN, {"Head": (-5, 0, 0)})
    return [(0.0, LIE_BACK), (0.55, sit_up), (0.85, knees_up), (1.25, crouch), (1.75, stand), (2.0, merge(ARMS_DOWN, {}))]


@clip("GetUpFront", loop=False)
def get_up_front():
    push = {"root": (0, 0.3, 0), "rootRot": (62, 0, 0), "UpperArm.L": (-52, 0, 15), "UpperArm.R": (-52, 0, -15),
            "LowerArm.L": (-25, 0, 0), "LowerArm.R": (-25, 0, 0),
            "Head": (-40, 0, 0), "UpperLeg.L": (16, 0, 0), "UpperLeg.R": (16, 0, 0), "Foot.L": (-40, 0, 0),
            "Foot.R": (-40, 0, 0)}
    kneel = {"root": (0, 0.55, -0.05), "rootRot": (20, 0, 0), "UpperLeg.L": (-20, 0, 5), "UpperLeg.R": (-20, 0, -5),
             "LowerLeg.L": (100, 0, 0), "LowerLeg.R": (100, 0, 0), "Foot.L": (-10, 0, 0), "Foot.R": (-10, 0, 0),
             "UpperArm.L": (-30, 0, 10), "UpperArm.R": (-30, 0, -10), "Head": (-20, 0, 0)}
    lunge = {"root": (0, 0.7, 0), "rootRot": (15, 0, 0), "UpperLeg.L": (-95, 0, 5), "LowerLeg.L": (95, 0, 0),
             "UpperLeg.R": (5, 0, -5), "LowerLeg.R": (80, 0, 0), "UpperArm.L": (-20, 0, 10), "UpperArm.R": (-20, 0, -10)}
    return [(0.0, LIE_FRONT), (0.5, push), (1.0, kneel), (1.45, lunge), (1.85, merge(ARMS_DOWN, {})),
            (2.0, merge(ARMS_DOWN, {}))]


@clip("FreakOut", loop=False)
def freak_out():
    crouch = {"root": (0, 0.86, 0), "UpperLeg.L": (-30, 0, 10), "UpperLeg.R": (-30, 0, -10), "LowerLeg.L": (50, 0, 0),
              "LowerLeg.R": (50, 0, 0), "UpperArm.L": (0, 0, 40), "UpperArm.R": (0, 0, -40), "Spine": (10, 0, 0)}
    jump = {"root": (0, 1.1, -0.05), "UpperArm.L": (-20, 0, 160), "UpperArm.R": (-20, 0, -160), "LowerArm.L": (0, 0, 10),
            "LowerArm.R": (0, 0, -10), "Head": (-25, 0, 0), "Chest": (-10, 0, 0), "UpperLeg.L": (-20, 0, 15),
            "UpperLeg.R": (-10, 0, -15), "LowerLeg.L": (40, 0, 0)}
    return [(0.0, merge(ARMS_DOWN, {})), (0.2, crouch), (0.45, jump), (0.75, crouch), (1.0, merge(ARMS_DOWN, {}))]


@clip("Taunt0", loop=False)
def taunt_0():
    # Shaking a fist, the other hand on the hip.
    base = {"UpperArm.L": (0, 0, 35), "LowerArm.L": (-70, 0, -60), "UpperArm.R": (-150, 0, -15),
            "LowerArm.R": (-50, 0, 0), "Head": (-10, 0, 0), "Chest": (-5, 0, 0)}
    shake = merge(base, {"LowerArm.R": (-80, 0, 0), "Head": (-10, 0, 8)})
    return [(0.0, merge(ARMS_DOWN, {}))] + [(0.3 + 0.2 * i, shake if i % 2 else base) for i in range(7)] + \
        [(2.0, merge(ARMS_DOWN, {}))]


@clip("Taunt1", loop=False)
def taunt_1():
    # Stamping: alternate knees up, fists down by the sides, body bobbing.
    fists = {"UpperArm.L": (10, 0, 25), "UpperArm.R": (10, 0, -25), "LowerArm.L": (-30, 0, 0), "LowerArm.R": (-30, 0, 0),
             "Spine": (10, 0, 0), "Head": (5, 0, 0)}
    left = merge(fists, {"UpperLeg.L": (-70, 0, 0), "LowerLeg.L": (70, 0, 0), "root": (0, 0.93, 0)})
    right = merge(fists, {"UpperLeg.R": (-70, 0, 0), "LowerLeg.R": (70, 0, 0), "root": (0, 0.93, 0)})
    keys = [(0.0, merge(ARMS_DOWN, {}))]
    for i in range(6):
        keys.append((0.25 + 0.25 * i, left if i % 2 == 0 else right))
    keys.append((2.0, merge(ARMS_DOWN, {})))
    return keys


@clip("Taunt2", loop=False)
def taunt_2():
    # "Come on": both arms forward, beckoning, chest out.
    open_ = {"UpperArm.L": (-70, 0, 25), "UpperArm.R": (-70, 0, -25), "LowerArm.L": (-20, 0, 0), "LowerArm.R": (-20, 0, 0),
             "Chest": (-10, 0, 0), "Head": (-15, 0, 0), "UpperLeg.L": (-10, 0, 8), "UpperLeg.R": (5, 0, -8)}
    beckon = merge(open_, {"LowerArm.L": (-100, 0, 0), "LowerArm.R": (-100, 0, 0), "Head": (-5, 0, 0)})
    keys = [(0.0, merge(ARMS_DOWN, {}))]
    for i in range(6):
        keys.append((0.3 + 0.25 * i, beckon if i % 2 else open_))
    keys.append((2.0, merge(ARMS_DOWN, {})))
    return keys


def all_clips():
    """[(name, tracks, "LINEAR")] in a fixed order."""
    return [(name, sample(keys, ease), "LINEAR") for name, (keys, _, ease) in CLIPS.items()]
