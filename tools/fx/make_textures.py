#!/usr/bin/env python3
"""Writes the particle sprites of the smash effects into assets/textures/ (fx_*.png): a chip of
debris, a spark, a smoke puff and a confetti flake, white so that each emission tints them.
Same bytes on every run. Run it after a change and commit the pictures:

    /usr/bin/python3 tools/fx/make_textures.py
"""
import os
import struct
import zlib

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "assets", "textures"))


def write_png(path, rgba):
    h, w, _ = rgba.shape
    raw = b"".join(b"\x00" + rgba[y].tobytes() for y in range(h))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    print("wrote", os.path.relpath(path, os.path.join(HERE, "..", "..")))


def grid(n):
    c = (np.arange(n) + 0.5) / n * 2.0 - 1.0
    x, y = np.meshgrid(c, -c)
    return x, y


def to_rgba(shade, alpha):
    shade = np.clip(shade, 0.0, 1.0)
    alpha = np.clip(alpha, 0.0, 1.0)
    rgb = np.repeat((shade * 255.0 + 0.5).astype(np.uint8)[:, :, None], 3, axis=2)
    a = (alpha * 255.0 + 0.5).astype(np.uint8)[:, :, None]
    return np.concatenate([rgb, a], axis=2)


def polygon_cover(x, y, pts, soft):
    """Signed distance to a convex polygon (negative inside), turned into a soft cover."""
    d = np.full(x.shape, -1e9)
    n = len(pts)
    for i in range(n):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        length = np.hypot(ex, ey)
        nx, ny = -ey / length, ex / length  # outward for clockwise points
        d = np.maximum(d, (x - ax) * nx + (y - ay) * ny)
    return np.clip(0.5 - d / soft, 0.0, 1.0)


def chip():
    x, y = grid(32)
    pts = [(-0.78, 0.55), (0.35, 0.86), (0.86, -0.1), (0.2, -0.84), (-0.7, -0.45)]
    cover = polygon_cover(x, y, pts, 0.09)
    # Lit from the top left, a bevel on the upper edges: the chip reads as a solid splinter.
    shade = 0.78 + 0.22 * np.clip(-0.6 * x + 0.8 * y, -1, 1)
    return to_rgba(shade, cover)


def spark():
    x, y = grid(32)
    r = np.hypot(x, y)
    core = np.exp(-(r / 0.18) ** 2)
    glow = np.exp(-(r / 0.5) ** 2) * 0.55
    rays = (np.exp(-(np.abs(x) / 0.06) ** 2) + np.exp(-(np.abs(y) / 0.06) ** 2)) * np.clip(1.0 - r, 0, 1) * 0.6
    alpha = np.clip(core + glow + rays, 0, 1) * np.clip((1.0 - r) / 0.15, 0, 1)
    return to_rgba(np.ones_like(r), alpha)


def smoke():
    x, y = grid(64)
    # A few overlapping soft lobes: a puff with a lumpy rim, not a disc.
    lobes = [(-0.22, 0.1, 0.5), (0.2, 0.16, 0.52), (0.0, -0.16, 0.56), (0.3, -0.22, 0.4), (-0.32, -0.2, 0.4),
             (0.02, 0.3, 0.42)]
    density = np.zeros_like(x)
    for cx, cy, rad in lobes:
        density += np.exp(-((x - cx) ** 2 + (y - cy) ** 2) / rad ** 2 * 2.6)
    r = np.hypot(x, y)
    alpha = np.clip(density * 0.75, 0, 1) ** 1.3 * np.clip((1.0 - r) / 0.25, 0, 1)
    # Lighter on top, as if lit from above.
    return to_rgba(0.78 + 0.22 * np.clip(y * 0.8 + 0.3, 0, 1), alpha)


def confetti():
    x, y = grid(16)
    cover = polygon_cover(x, y, [(-0.85, 0.5), (0.85, 0.5), (0.85, -0.5), (-0.85, -0.5)], 0.12)
    shade = 0.85 + 0.15 * y
    return to_rgba(shade, cover)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in [("fx_chip", chip), ("fx_spark", spark), ("fx_smoke", smoke), ("fx_confetti", confetti)]:
        write_png(os.path.join(OUT, name + ".png"), make())


if __name__ == "__main__":
    main()
