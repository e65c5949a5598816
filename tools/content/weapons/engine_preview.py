"""Renders the weapons with the game's own engine, offscreen.

    /usr/bin/python3 tools/content/weapons/engine_preview.py BUILD/app/shatterhouse [OUT_DIR]

Builds a scratch assets folder (links to assets/ plus three scenes of its own) and runs the
game binary headless with a screenshot each:
  engine-shop.png    every weapon's tier 0 display model, as a card camera sees it
  engine-tiers.png   tiers 0, 1, 2 of every upgradable weapon, display models
  engine-thrown.png  the thrown templates of the non-explosive weapons in their hang pose,
                     seen like the player's camera sees the ready weapon (this also loads
                     each template through the engine, so a bad field fails here)
OUT_DIR defaults to a temporary folder, printed at the end.
"""

from __future__ import annotations

import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, ".."))

import catalogue  # noqa: E402
from lib import engine_shots as shots  # noqa: E402
from lib.engine_shots import camera  # noqa: E402

SUN = {"name": "Sun", "rotation": {"euler": [40, 20, 0]},
       "components": [{"type": "Light", "color": "#fff4e0", "intensity": 1.05, "shadows": False}]}


def grid(items, cols, spacing, facing_camera_at_minus_z):
    """Nodes laid out left to right, top to bottom, as the camera sees them.  A camera looking
    along +Z sees +X on its left, one looking along -Z on its right."""
    rows = (len(items) + cols - 1) // cols
    flip = 1 if facing_camera_at_minus_z else -1
    out = []
    for i, (name, template) in enumerate(items):
        r, c = divmod(i, cols)
        out.append({"name": name, "template": template,
                    "position": [flip * ((cols - 1) / 2 - c) * spacing, ((rows - 1) / 2 - r) * spacing, 0]})
    return out


def scenes():
    shop = [(w.key, f"weapons/shop/{w.file}_t0") for w in catalogue.WEAPONS]
    tiers = [(f"{w.key}{t}", f"weapons/shop/{w.file}_t{t}") for w in catalogue.WEAPONS if w.tiers == 3 for t in range(3)]
    # Explosive is not registered by every build of the game yet; the rest load as they are.
    thrown = [(w.key, f"weapons/{w.file}_t0") for w in catalogue.WEAPONS if w.blast is None]
    return {
        "engine-shop": [camera([0, 0, -9.5], [0, 0, 0], 40), SUN] + grid(shop, 9, 1.15, True),
        "engine-tiers": [camera([0, 0, -15.5], [0, 0, 0], 30), SUN] + grid(tiers, 12, 1.1, True),
        # the player's camera: on the weapon's +Z side, looking along -Z, 6 degrees down
        "engine-thrown": [camera([0, 0.35, 3.2], [6, 180, 0], 45), SUN] + grid(thrown, 9, 0.5, False),
    }


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    binary = os.path.abspath(argv[1])
    out_dir = os.path.abspath(argv[2]) if len(argv) > 2 else tempfile.mkdtemp(prefix="weapons-engine-")
    os.makedirs(out_dir, exist_ok=True)
    failed = shots.take(binary, scenes(), out_dir, 3, "1500x900")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
