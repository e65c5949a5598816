#!/usr/bin/python3
"""Draws the game's UI icons into assets/ui/icons/*.png (256 x 256 RGBA).

Every icon is a stack of parts described by signed distance functions (circles, rounded boxes,
capsules, polygons, arcs and their unions and cut-outs). A part is filled flat, gets a darker band
along its bottom edge and a light gloss along its top, and a thin ink line; under the whole icon
lies a thick, soft outline and a blurred drop shadow. Everything is rendered 4x larger and boxed
down, which gives clean anti-aliased edges. No randomness: the same bytes on every run, listed
with their SHA-256 in the manifest next to this script.

  /usr/bin/python3 tools/icons/gen_icons.py            # icons, manifest and docs/screenshots/icons.png
  /usr/bin/python3 tools/icons/gen_icons.py --out DIR --manifest FILE --sheet FILE
"""

import argparse
import hashlib
import math
import os
import struct
import sys
import zlib

import numpy as np

SIZE = 256
SUPER = 4
N = SIZE * SUPER
REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

# Sample positions in icon units (0 to 256, y down), at the centre of each fine pixel.
_axis = (np.arange(N) + 0.5) / SUPER
X, Y = np.meshgrid(_axis, _axis)

OUTLINE = 7.0      # width of the soft outline around the whole icon
INK = 3.2          # width of the line around each part
SHADOW_DROP = 7.0
SHADOW_BLUR = 4.0
SHADOW_ALPHA = 0.32
SHADOW_COLOUR = "#1b1d33"


def rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return np.array([int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)])


# ----------------------------------------------------------------------------------------------
# Distance functions: each takes the sample grids (x, y) and returns the signed distance in icon
# units (negative inside).


def circle(cx, cy, r):
    return lambda x, y: np.hypot(x - cx, y - cy) - r


def rotate(x, y, cx, cy, degrees):
    a = math.radians(degrees)
    dx, dy = x - cx, y - cy
    return cx + dx * math.cos(a) + dy * math.sin(a), cy - dx * math.sin(a) + dy * math.cos(a)


def box(cx, cy, hw, hh, r=0.0, angle=0.0):
    """Rounded rectangle of half-size (hw, hh), corner radius r, turned by `angle` degrees."""
    def f(x, y):
        if angle:
            x, y = rotate(x, y, cx, cy, angle)
        qx = np.abs(x - cx) - (hw - r)
        qy = np.abs(y - cy) - (hh - r)
        return np.hypot(np.maximum(qx, 0), np.maximum(qy, 0)) + np.minimum(np.maximum(qx, qy), 0) - r
    return f


def capsule(ax, ay, bx, by, r):
    def f(x, y):
        px, py = x - ax, y - ay
        vx, vy = bx - ax, by - ay
        h = np.clip((px * vx + py * vy) / (vx * vx + vy * vy), 0.0, 1.0)
        return np.hypot(px - vx * h, py - vy * h) - r
    return f


def polygon(points, r=0.0):
    """A polygon, grown by r with round corners (so give it the points of the shape shrunk by r)."""
    pts = [(float(a), float(b)) for a, b in points]

    def f(x, y):
        d2 = np.full(x.shape, np.inf)
        inside = np.zeros(x.shape, dtype=bool)
        for (ax, ay), (bx, by) in zip(pts, pts[1:] + pts[:1]):
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            h = np.clip((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0, 1.0)
            d2 = np.minimum(d2, (wx - ex * h) ** 2 + (wy - ey * h) ** 2)
            crosses = (ay > y) != (by > y)
            at = ax + (y - ay) * ex / np.where(ey == 0, 1e-12, ey)
            inside ^= crosses & (x < at)
        return np.where(inside, -1.0, 1.0) * np.sqrt(d2) - r
    return f


def arc(cx, cy, radius, facing, half_angle, thickness):
    """A stroke along part of a circle, with round ends; `facing` is the direction (degrees,
    0 = right, 90 = down) of the arc's middle."""
    a = math.radians(facing)
    ux, uy = math.cos(a), math.sin(a)
    ex, ey = radius * math.cos(math.radians(half_angle)), radius * math.sin(math.radians(half_angle))

    def f(x, y):
        u = (x - cx) * ux + (y - cy) * uy
        v = np.abs(-(x - cx) * uy + (y - cy) * ux)
        beyond = v * ex > u * ey
        d = np.where(beyond, np.hypot(u - ex, v - ey), np.abs(np.hypot(u, v) - radius))
        return d - thickness / 2
    return f


def star_points(cx, cy, outer, inner, count=5, turn=-90.0):
    pts = []
    for i in range(count * 2):
        rr = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / count)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def union(*fs):
    return lambda x, y: np.minimum.reduce([f(x, y) for f in fs])


def intersect(*fs):
    return lambda x, y: np.maximum.reduce([f(x, y) for f in fs])


def cut(f, *holes):
    return lambda x, y: np.maximum(f(x, y), -np.minimum.reduce([h(x, y) for h in holes]))


def grow(f, k):
    return lambda x, y: f(x, y) - k


def moved(f, dx, dy):
    return lambda x, y: f(x - dx, y - dy)


def turned(f, cx, cy, degrees):
    return lambda x, y: f(*rotate(x, y, cx, cy, degrees))


def scaled(f, cx, cy, factor):
    return lambda x, y: f(cx + (x - cx) / factor, cy + (y - cy) / factor) * factor


def half_plane(px, py, nx, ny):
    """Inside where the point lies on the side the normal (nx, ny) points away from."""
    n = math.hypot(nx, ny)
    return lambda x, y: ((x - px) * nx + (y - py) * ny) / n


# ----------------------------------------------------------------------------------------------
# Painting


def coverage(d):
    # One fine pixel of ramp; the 4x box-down makes the anti-aliasing.
    return np.clip(0.5 - d * SUPER, 0.0, 1.0)


class Icon:
    """An icon as a list of parts painted in order over its outline and shadow."""

    def __init__(self, ink):
        self.ink = rgb(ink)
        self.layers = []
        self.silhouette = []

    def part(self, f, fill, shade=None, light=None, shade_depth=9.0, light_depth=6.0, ink=True,
             in_silhouette=True, clip=None):
        self.layers.append(("part", f, rgb(fill), shade and rgb(shade), light and rgb(light), shade_depth,
                            light_depth, ink, clip))
        if in_silhouette:
            self.silhouette.append(f)
        return self

    def flat(self, f, colour, alpha=1.0, clip=None):
        """A mark painted on the parts: no ink line, no shading, not part of the outline."""
        self.layers.append(("flat", f, rgb(colour), alpha, clip))
        return self

    def line(self, f, colour=None, alpha=1.0):
        """An ink line inside the icon (a seam, a crease)."""
        self.layers.append(("flat", f, self.ink if colour is None else rgb(colour), alpha, None))
        return self

    def render(self):
        colour = np.zeros((N, N, 3))
        alpha = np.zeros((N, N))

        def over(cov, c, a=1.0):
            nonlocal colour, alpha
            src = cov * a
            colour = colour * (1 - src[..., None]) + src[..., None] * c
            alpha = alpha * (1 - src) + src

        outline = union(*self.silhouette)
        shadow = coverage(moved(outline, 0, SHADOW_DROP)(X, Y) - OUTLINE)
        over(blur(shadow, SHADOW_BLUR), rgb(SHADOW_COLOUR), SHADOW_ALPHA)
        over(coverage(outline(X, Y) - OUTLINE), self.ink)
        for layer in self.layers:
            if layer[0] == "flat":
                _, f, c, a, clip = layer
                d = f(X, Y) if clip is None else np.maximum(f(X, Y), clip(X, Y))
                over(coverage(d), c, a)
                continue
            _, f, fill, shade, light, shade_depth, light_depth, ink, clip = layer
            d = f(X, Y)
            if clip is not None:
                d = np.maximum(d, clip(X, Y))
            over(coverage(d), fill)
            if shade is not None:
                # The part seen a little higher up: what it leaves uncovered is its lower edge.
                over(coverage(np.maximum(d, -f(X, Y + shade_depth))), shade)
            if light is not None:
                inner = d + 4.0
                over(coverage(np.maximum(inner, -(f(X, Y - light_depth) + 4.0))), light, 0.85)
            if ink:
                over(coverage(np.abs(d) - INK / 2), self.ink)
        return box_down(colour, alpha)


def blur(a, sigma_units):
    """Gaussian blur; padded so that nothing wraps round from one edge to the other."""
    sigma = sigma_units * SUPER
    pad = int(4 * sigma)
    size = N + 2 * pad
    k = np.fft.fftfreq(size)
    g = np.exp(-2 * (np.pi * sigma * k) ** 2)
    padded = np.zeros((size, size))
    padded[pad:pad + N, pad:pad + N] = a
    out = np.real(np.fft.ifft2(np.fft.fft2(padded) * g[None, :] * g[:, None]))
    return out[pad:pad + N, pad:pad + N].clip(0, 1)


def box_down(colour, alpha):
    """Averages 4x4 blocks of premultiplied colour; returns straight-alpha 8-bit RGBA."""
    premul = np.concatenate([colour * alpha[..., None], alpha[..., None]], axis=2)
    small = premul.reshape(SIZE, SUPER, SIZE, SUPER, 4).mean(axis=(1, 3))
    a = small[..., 3:4]
    straight = np.where(a > 0, small[..., :3] / np.maximum(a, 1e-9), 0.0)
    out = np.concatenate([straight, a], axis=2)
    return np.round(out.clip(0, 1) * 255).astype(np.uint8)


# ----------------------------------------------------------------------------------------------
# The palette: one family per material, light gloss / base / shade / ink.

GOLD = dict(light="#fff1a8", fill="#ffc93c", shade="#f0a020", ink="#7a4100")
WOOD = dict(light="#f2b27a", fill="#cf7c3e", shade="#a45a26", ink="#4a250c")
WHITE = dict(light="#ffffff", fill="#f7f9ff", shade="#c9d4ea", ink="#27345e")
METAL = dict(light="#f3f6fb", fill="#c4cedd", shade="#94a1b6", ink="#323d57")
RED = dict(light="#ffb3a8", fill="#ff5a4e", shade="#d93a33", ink="#6e1413")
GREEN = dict(light="#c2f7a8", fill="#5fd35a", shade="#36a83c", ink="#174f1e")
BLUE = dict(light="#b5dcff", fill="#4aa6ff", shade="#2c7ee0", ink="#143a78")
PURPLE = dict(light="#d6c8ff", fill="#8d6bff", shade="#6a47e0", ink="#2f1d78")
PINK = dict(light="#ffc6dd", fill="#ff6fa8", shade="#e0467f", ink="#6e1739")
SKIN = dict(light="#fff0e0", fill="#ffd7b0", shade="#f0b486", ink="#6b3518")


def paint(icon, f, family, **kw):
    return icon.part(f, family["fill"], family["shade"], family["light"], **kw)


# ----------------------------------------------------------------------------------------------
# The icons


def coin():
    icon = Icon(GOLD["ink"])
    face = circle(128, 124, 98)
    paint(icon, face, GOLD, shade_depth=12)
    # The raised rim: the inner face sits a step lower, lit from above.
    inner = circle(128, 124, 76)
    icon.part(inner, "#f7b52c", shade=None, light=None, ink=False)
    icon.flat(cut(circle(128, 124, 76), moved(circle(128, 124, 76), 0, 5)), "#d98a14")
    icon.flat(cut(circle(128, 124, 76), moved(circle(128, 124, 76), 0, -5)), "#ffe27a")
    icon.line(grow(lambda x, y: np.abs(inner(x, y)), -1.2))
    # Embossed star: dark below, light above, face-coloured top.
    mark = polygon(star_points(128, 126, 44, 20), 5)
    icon.flat(moved(mark, 0, 4), "#c97a0c")
    icon.flat(moved(mark, 0, -3), "#fff0a0")
    icon.flat(mark, "#ffc93c")
    # Shine.
    icon.flat(arc(128, 124, 62, -128, 34, 9), "#ffffff", 0.7)
    icon.flat(circle(170, 86, 5), "#ffffff", 0.85)
    return icon


def key():
    icon = Icon(GOLD["ink"])

    def t(f):
        return scaled(turned(f, 128, 128, -45.0), 128, 128, 1.12)

    shaft = t(box(146, 128, 72, 16, 7))
    teeth = t(union(box(196, 153, 10, 22, 4), box(168, 149, 9, 16, 4)))
    bow = t(cut(circle(78, 128, 44), circle(78, 128, 19)))
    paint(icon, union(shaft, teeth), GOLD, shade_depth=7)
    paint(icon, bow, GOLD, shade_depth=10)
    # A darker collar where the bow meets the shaft.
    paint(icon, t(box(128, 128, 8, 22, 4)), dict(GOLD, fill="#f0a020", light="#ffd56a"), shade_depth=5)
    icon.flat(t(arc(78, 128, 32, 180, 60, 6)), "#ffffff", 0.6)
    icon.flat(t(capsule(142, 120, 204, 120, 3)), "#ffffff", 0.55)
    return icon


def chest():
    icon = Icon(WOOD["ink"])
    body = box(128, 168, 96, 54, 14)
    lid = intersect(box(128, 100, 96, 50, 14), union(box(128, 118, 96, 32, 14), circle(128, 200, 140)))
    paint(icon, body, WOOD, shade_depth=12)
    for y in (150, 182):
        icon.line(intersect(box(128, y, 96, 1.6), grow(body, -2)))
    paint(icon, lid, WOOD, shade_depth=10)
    icon.line(intersect(box(128, 98, 96, 1.6), grow(lid, -2)))
    # Gold bands over the wood, and the lock plate.
    for cx in (60, 196):
        paint(icon, intersect(box(cx, 140, 15, 120), union(body, lid)), GOLD, shade_depth=6)
    paint(icon, intersect(box(128, 122, 100, 12), union(body, lid)), GOLD, shade_depth=6, light_depth=4)
    paint(icon, box(128, 138, 22, 27, 9), GOLD, shade_depth=6)
    icon.flat(union(circle(128, 134, 7), polygon([(124, 136), (132, 136), (134, 152), (122, 152)], 1.5)),
              GOLD["ink"])
    icon.flat(intersect(grow(lid, -10), box(128, 70, 70, 6, 6)), "#ffffff", 0.35)
    return icon


def settings():
    icon = Icon(METAL["ink"])
    teeth = [turned(box(128, 50, 19, 24, 7), 128, 128, i * 45.0 + 22.5) for i in range(8)]
    gear = moved(cut(union(circle(128, 128, 68), *teeth), circle(128, 128, 29)), 0, -3)
    paint(icon, gear, METAL, shade_depth=10, light_depth=7)
    icon.line(lambda x, y: np.abs(np.hypot(x - 128, y - 125) - 52) - 1.4)
    return icon


def speaker(icon):
    body = union(box(70, 128, 24, 30, 8), polygon([(80, 102), (136, 58), (136, 198), (80, 154)], 8))
    paint(icon, body, WHITE, shade_depth=9)
    icon.line(intersect(box(94, 128, 1.6, 28), grow(body, -1)))


def sound_on():
    icon = Icon(WHITE["ink"])
    speaker(icon)
    for radius, width in ((38, 15), (72, 15)):
        paint(icon, arc(142, 128, radius, 0, 48, width), WHITE, shade_depth=5, light_depth=3)
    return icon


def sound_off():
    icon = Icon(WHITE["ink"])
    speaker(icon)
    cross = union(capsule(164, 96, 220, 160, 11), capsule(220, 96, 164, 160, 11))
    paint(icon, cross, RED, shade_depth=6, light_depth=4)
    return icon


def vibration():
    icon = Icon(BLUE["ink"])
    # Buzz marks on either side, behind the phone.
    for side in (-1, 1):
        for dist, half in ((62, 34), (84, 22)):
            icon.part(capsule(128 + side * dist, 128 - half, 128 + side * dist, 128 + half, 6.5), WHITE["fill"],
                      WHITE["shade"], None, shade_depth=4, ink=True)
    phone = box(128, 128, 42, 76, 16)
    paint(icon, turned(phone, 128, 128, 8), BLUE, shade_depth=10)
    icon.part(turned(box(128, 122, 31, 56, 7), 128, 128, 8), "#dff1ff", "#b8dcfa", None, shade_depth=5)
    icon.flat(turned(circle(128, 191, 6), 128, 128, 8), BLUE["ink"])
    icon.flat(turned(capsule(118, 57, 138, 57, 3), 128, 128, 8), BLUE["ink"])
    icon.flat(turned(polygon([(100, 70), (124, 70), (100, 110)]), 128, 128, 8), "#ffffff", 0.7)
    return icon


def shop():
    icon = Icon(PINK["ink"])
    handle = arc(128, 100, 36, -90, 95, 12)
    paint(icon, handle, PINK, shade_depth=4, light_depth=3)
    bag = polygon([(62, 92), (194, 92), (206, 204), (50, 204)], 12)
    paint(icon, bag, PINK, shade_depth=13)
    icon.flat(intersect(grow(bag, -1), box(128, 92, 90, 13)), "#ffffff", 0.3)
    icon.line(intersect(box(128, 106, 80, 1.5), grow(bag, -3)))
    icon.part(polygon(star_points(128, 156, 30, 14), 3), GOLD["fill"], GOLD["shade"], None, shade_depth=4,
              in_silhouette=False)
    return icon


def video_ad():
    icon = Icon(PURPLE["ink"])
    film = box(128, 128, 104, 80, 22)
    paint(icon, film, PURPLE, shade_depth=12)
    for i in range(6):
        cx = 58 + i * 28
        icon.flat(box(cx, 63, 8, 6, 2.5), PURPLE["ink"], 0.75)
        icon.flat(box(cx, 193, 8, 6, 2.5), PURPLE["ink"], 0.75)
    icon.flat(box(128, 128, 88, 48, 8), "#5a3bc9")
    play = polygon([(112, 104), (152, 128), (112, 152)], 8)
    icon.part(play, WHITE["fill"], WHITE["shade"], None, shade_depth=5, ink=True, in_silhouette=False)
    return icon


def lock():
    icon = Icon(METAL["ink"])
    shackle = union(arc(128, 100, 44, -90, 90, 20), capsule(84, 100, 84, 130, 10), capsule(172, 100, 172, 130, 10))
    paint(icon, shackle, METAL, shade_depth=5, light_depth=3)
    body = box(128, 162, 74, 58, 18)
    icon.part(body, GOLD["fill"], GOLD["shade"], GOLD["light"], shade_depth=12)
    icon.line(intersect(box(128, 122, 74, 1.5), grow(body, -2)))
    icon.flat(union(circle(128, 154, 13), polygon([(122, 160), (134, 160), (138, 188), (118, 188)], 2)),
              GOLD["ink"])
    return icon


def star():
    icon = Icon(GOLD["ink"])
    shape = polygon(star_points(128, 136, 100, 46), 10)
    paint(icon, shape, GOLD, shade_depth=12)
    icon.flat(intersect(grow(shape, -16), polygon(star_points(128, 136, 100, 46), 10), half_plane(0, 120, 0, 1),
                        cut(grow(shape, -16), moved(grow(shape, -16), 6, 8))), "#ffffff", 0.7)
    return icon


def hand_tap():
    icon = Icon(SKIN["ink"])

    def t(f):
        return moved(scaled(turned(f, 125, 128, -10.0), 125, 128, 0.84), 0, -6)

    tip_x, tip_y = 108, 64
    # Taps radiating from the fingertip, drawn first so the finger sits over them.
    for a in (-155, -90, -25):
        ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
        paint(icon, t(capsule(tip_x + 36 * ca, tip_y + 36 * sa, tip_x + 52 * ca, tip_y + 52 * sa, 6)), WHITE,
              shade_depth=3, light_depth=2)
    paint(icon, t(box(146, 230, 44, 19, 9)), BLUE, shade_depth=7)
    fist = t(box(144, 174, 50, 46, 30))
    paint(icon, fist, SKIN, shade_depth=9)
    paint(icon, t(capsule(tip_x, tip_y, tip_x, 160, 23)), SKIN, shade_depth=6)
    icon.flat(t(box(tip_x - 4, tip_y - 2, 9, 12, 8)), "#ffffff", 0.6)
    # The curled fingers, each tucked under the one above, shorter towards the little finger.
    for y, left, right in ((142, 146, 182), (168, 150, 184), (194, 152, 178)):
        icon.part(t(capsule(left, y, right, y, 14)), SKIN["fill"], SKIN["shade"], None, shade_depth=4)
    # The thumb, folded over the front of the fist.
    paint(icon, t(capsule(96, 198, 134, 170, 19)), SKIN, shade_depth=6, light_depth=4)
    return icon


def arrow(direction):
    icon = Icon(WHITE["ink"])
    shape = union(box(148, 128, 62, 20, 10), polygon([(104, 64), (104, 192), (38, 128)], 10))
    if direction > 0:
        shape = (lambda f: lambda x, y: f(256 - x, y))(shape)
    paint(icon, shape, WHITE, shade_depth=10)
    return icon


def close():
    icon = Icon(RED["ink"])
    cross = union(capsule(68, 68, 188, 188, 26), capsule(188, 68, 68, 188, 26))
    paint(icon, cross, RED, shade_depth=12)
    return icon


def check():
    icon = Icon(GREEN["ink"])
    mark = union(capsule(56, 132, 104, 180, 25), capsule(104, 180, 200, 76, 25))
    paint(icon, mark, GREEN, shade_depth=12)
    return icon


ICONS = {
    "coin": coin, "key": key, "chest": chest, "settings": settings,
    "sound_on": sound_on, "sound_off": sound_off, "vibration": vibration, "shop": shop,
    "video_ad": video_ad, "lock": lock, "star": star, "hand_tap": hand_tap,
    "arrow_left": lambda: arrow(-1), "arrow_right": lambda: arrow(1), "close": close, "check": check,
}


# ----------------------------------------------------------------------------------------------
# PNG writing and the contact sheet


def png_bytes(rgba):
    """A minimal PNG encoder: 8-bit RGBA, no filtering, zlib level 9."""
    h, w, channels = rgba.shape
    colour_type = {4: 6, 3: 2}[channels]
    raw = b"".join(b"\x00" + rgba[row].tobytes() for row in range(h))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def contact_sheet(images, columns=4, pad=24, grey=(128, 128, 128)):
    rows = (len(images) + columns - 1) // columns
    width = columns * SIZE + (columns + 1) * pad
    height = rows * SIZE + (rows + 1) * pad
    sheet = np.zeros((height, width, 3))
    sheet[:] = np.array(grey) / 255.0
    for i, img in enumerate(images):
        r, c = divmod(i, columns)
        y, x = pad + r * (SIZE + pad), pad + c * (SIZE + pad)
        a = img[..., 3:4] / 255.0
        sheet[y:y + SIZE, x:x + SIZE] = sheet[y:y + SIZE, x:x + SIZE] * (1 - a) + a * img[..., :3] / 255.0
    return np.round(sheet * 255).astype(np.uint8)


LICENSE = """UI icons in this folder
======================

Every .png file here was drawn by tools/icons/gen_icons.py of this repository from geometric
shapes only: no fonts, clip art or third-party images were used.

They are dedicated to the public domain under CC0 1.0 Universal
(https://creativecommons.org/publicdomain/zero/1.0/legalcode). You may copy, modify and use
them for any purpose without asking and without credit.

Regenerate them with:  /usr/bin/python3 tools/icons/gen_icons.py
Check them with:       tools/icons/check.sh
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(REPO, "assets", "ui", "icons"))
    parser.add_argument("--manifest", default=os.path.join(REPO, "tools", "icons", "MANIFEST.sha256"))
    parser.add_argument("--sheet", default=os.path.join(REPO, "docs", "screenshots", "icons.png"),
                        help="contact sheet of all icons on grey ('' for none)")
    parser.add_argument("--only", nargs="*", help="draw only these icons (no manifest)")
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    names = args.only or list(ICONS)
    images = []
    lines = []
    for name in names:
        img = ICONS[name]().render()
        edge = max(img[:2, :, 3].max(), img[-2:, :, 3].max(), img[:, :2, 3].max(), img[:, -2:, 3].max())
        if edge > 0:
            print(f"gen_icons: {name} runs off the edge of its square", file=sys.stderr)
            return 1
        images.append(img)
        data = png_bytes(img)
        with open(os.path.join(args.out, name + ".png"), "wb") as f:
            f.write(data)
        lines.append((f"assets/ui/icons/{name}.png", hashlib.sha256(data).hexdigest()))
    if args.sheet:
        os.makedirs(os.path.dirname(os.path.abspath(args.sheet)), exist_ok=True)
        with open(args.sheet, "wb") as f:
            f.write(png_bytes(contact_sheet(images)))
    if args.only:
        return 0
    with open(os.path.join(args.out, "LICENSE.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write(LICENSE)
    lines.append(("assets/ui/icons/LICENSE.txt", hashlib.sha256(LICENSE.encode()).hexdigest()))
    with open(args.manifest, "w", encoding="utf-8", newline="\n") as f:
        for path, digest in sorted(lines):
            f.write(f"{digest}  {path}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
