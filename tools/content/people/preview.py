"""Offline previews of the people (the house preview's numpy rasteriser): a line-up of every
look, the hats, and the body in key moments of every clip.

  preview.py lineup --out docs/screenshots/people-lineup.png
  preview.py clips  --out clips.png [--time 0.5]       every clip at a fraction of its length
  preview.py clip SillyDance1 --out a.png [--frames 6]  one clip through its length
"""

from __future__ import annotations

import argparse
import math
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, ".."))

import preview as house  # noqa: E402  (tools/content/preview.py)
from lib import gltf as G  # noqa: E402
from lib import palette as P  # noqa: E402

import body  # noqa: E402
import clips  # noqa: E402
import hats  # noqa: E402
import looks  # noqa: E402
import rig  # noqa: E402
import swatches  # noqa: E402


def posed(mesh, joints, pose):
    p = mesh.positions.astype(np.float64)
    outp = np.zeros_like(p)
    outn = np.zeros_like(p)
    js = np.array(joints)
    for name in rig.NAMES:
        sel = js == name
        if not sel.any():
            continue
        m = pose[name]
        rest = rig.world_rest(name)
        outp[sel] = (p[sel] - rest) @ m[:3, :3].T + m[:3, 3]
        outn[sel] = mesh.normals[sel].astype(np.float64) @ m[:3, :3].T
    return G.Mesh(outp, outn, mesh.uvs, mesh.indices)


class PeopleShader(house.Shader):
    def __init__(self, cloth=0):
        super().__init__(0)
        self.cloth = P.read_png(os.path.join(house.ASSETS, "textures", "people_cloth_%d.png" % cloth))[:, :, :3] / 255.0

    def colours(self, material, mesh):
        if material != "people":
            return super().colours(material, mesh)
        tri = mesh.indices.astype(np.int64)
        uv = mesh.uvs[tri[:, 0]].astype(np.float64)
        img = self.cloth
        px = np.clip((uv[:, 0] * img.shape[1]).astype(int), 0, img.shape[1] - 1)
        py = np.clip((uv[:, 1] * img.shape[0]).astype(int), 0, img.shape[0] - 1)
        return img[py, px].astype(np.float32)


_count = [0]


def item(mesh, offset=(0, 0, 0), yaw=0.0):
    _count[0] += 1
    ref = "people%d.gltf#m" % _count[0]
    house.load_mesh.__defaults__[0][ref.split("#")[0]] = {"m": mesh}
    world = np.eye(4)
    c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
    world[:3, :3] = np.array([[c, 0, s], [0, 1, 0], [-s, 0, c]])
    world[:3, 3] = offset
    return (world, ref, "people", True, True)


def floor(width, depth, z=0.0):
    m = G.box((width, 0.02, depth), (0, -0.01, z), P.uv("grey_light") if "grey_light" in P._ROWS[3] else (0.5, 0.5))
    return item(m)


def figure(key, tracks, t, offset, yaw=0.0, cloth_hat=True):
    b = looks.build(key)
    mesh, joints = b.mesh()
    pose = rig.pose_at(tracks, t)
    out = [item(posed(mesh, joints, pose), offset, yaw)]
    hat_names = looks.HATS_OF[key][:1] if key == "Normal" else looks.HATS_OF[key]
    for h in hat_names:
        hm = hats.HATS[h][0]()
        head = pose["Head"]
        p = hm.positions.astype(np.float64) @ head[:3, :3].T + head[:3, 3]
        n = hm.normals.astype(np.float64) @ head[:3, :3].T
        out.append(item(G.Mesh(p, n, hm.uvs, hm.indices), offset, yaw))
    return out


def render(items, eye, pitch, w, h, yaw=0.0, fov=40.0):
    r = house.Renderer(w=w, h=h, ss=2, fov=fov)
    return r.render(items, PeopleShader(), eye=eye, yaw=yaw, pitch=pitch, background=np.array([0.86, 0.9, 0.95]))


def lineup(out):
    keys = list(looks.LOOKS.keys())
    idle = clips.sample(clips.CLIPS["Idle"][0])
    items = []
    per_row = 9
    for i, k in enumerate(keys):
        row, col = divmod(i, per_row)
        x = (col - (per_row - 1) / 2) * 0.62
        z = -row * 1.7
        items += figure(k, idle, 0.0, (x + (0.31 if row else 0.0), 0, z), yaw=0.0)
    items.append(item(G.box((7.0, 0.02, 4.0), (0, -0.011, -0.8), swatches.uv("grey"))))
    img = render(items, eye=(0.0, 3.9, 5.6), pitch=-24.0, w=1280, h=860, yaw=180.0, fov=42.0)
    P.write_png(out, img)


def clip_sheet(out, frac):
    names = list(clips.CLIPS.keys())
    items = []
    per_row = 7
    for i, n in enumerate(names):
        keys, _, ease = clips.CLIPS[n]
        tracks = clips.sample(keys, ease)
        row, col = divmod(i, per_row)
        x = (col - (per_row - 1) / 2) * 1.0
        z = -row * 2.0
        items += figure("Normal", tracks, frac * keys[-1][0], (x, 0, z))
    items.append(item(G.box((8.0, 0.02, 7.0), (0, -0.011, -2.5), swatches.uv("grey"))))
    img = render(items, eye=(0.0, 3.6, 6.2), pitch=-22.0, w=1280, h=900, fov=50.0, yaw=180.0)
    P.write_png(out, img)


def one_clip(out, name, frames, key="Normal", yaw=0.0):
    keys, _, ease = clips.CLIPS[name]
    tracks = clips.sample(keys, ease)
    items = []
    for i in range(frames):
        t = keys[-1][0] * i / max(frames - 1, 1)
        x = (i - (frames - 1) / 2) * 0.9
        items += figure(key, tracks, t, (x, 0, 0), yaw=yaw)
    items.append(item(G.box((frames * 0.9 + 1, 0.02, 3.0), (0, -0.011, 0), swatches.uv("grey"))))
    img = render(items, eye=(0.0, 1.6, 4.6), pitch=-10.0, w=1280, h=520, fov=40.0, yaw=180.0)
    P.write_png(out, img)


def main(argv=None):
    ap = argparse.ArgumentParser()
    ap.add_argument("what", choices=["lineup", "clips", "clip"])
    ap.add_argument("name", nargs="?")
    ap.add_argument("--out", required=True)
    ap.add_argument("--time", type=float, default=0.5)
    ap.add_argument("--frames", type=int, default=6)
    ap.add_argument("--yaw", type=float, default=0.0)
    a = ap.parse_args(argv)
    if a.what == "lineup":
        lineup(a.out)
    elif a.what == "clips":
        clip_sheet(a.out, a.time)
    else:
        one_clip(a.out, a.name, a.frames, yaw=a.yaw)


if __name__ == "__main__":
    main()
