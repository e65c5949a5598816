"""Renders the people with the game's own engine, offscreen (animated by the engine's Animator).

    /usr/bin/python3 tools/content/people/engine_preview.py BUILD/app/shatterhouse [OUT_DIR] [--frame N]

Scenes (a scratch assets folder linking to assets/ plus scenes of its own):
  people-engine-lineup.png   every look (its mesh and hats) looking around
  people-engine-actions.png  the five action controllers, frame N (default 90)
"""

from __future__ import annotations

import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, ".."))

import looks  # noqa: E402
from lib import engine_shots as shots  # noqa: E402
from lib.engine_shots import camera  # noqa: E402

SUN = {"name": "Sun", "rotation": {"euler": [45, 150, 0]},
       "components": [{"type": "Light", "color": "#fff4e0", "intensity": 1.05, "shadows": True}]}
ACTIONS = ["breakdancing", "sillydancing", "sitting", "lookingaround", "sleeping"]


def person(name, position, controller, mesh=None, yaw=180.0):
    model = {"name": "Model", "template": "meshes/people/body.gltf"}
    if mesh:
        model["overrides"] = [{"path": "Body", "type": "SkinnedMeshRenderer", "fields": {"mesh": mesh}}]
    return {"name": name, "position": position, "rotation": {"euler": [0, yaw, 0]},
            "components": [{"type": "Animator", "controller": "anim/people/" + controller,
                            "skeleton": "meshes/people/body.gltf"}],
            "children": [model]}


def hat(name, position, hat_name):
    # A still hat where the head is in the rest pose (the line-up barely moves its head).
    return {"name": name, "position": [position[0], position[1] + 1.53, position[2]], "rotation": {"euler": [0, 180, 0]},
            "components": [{"type": "MeshRenderer", "mesh": "meshes/people/hats.gltf#" + hat_name,
                            "material": "materials/hatMaterial"}]}


def floor():
    return {"name": "Floor", "position": [0, -0.05, 0], "scale": [14, 0.1, 10],
            "components": [{"type": "MeshRenderer", "mesh": "primitive:cube", "material": "material:default"}]}


def scenes():
    keys = list(looks.LOOKS.keys())
    lineup = [camera([0, 3.0, 5.6], [17, 180, 0], 40), SUN, floor()]
    for i, k in enumerate(keys):
        row, col = divmod(i, 9)
        x = (col - 4) * 0.62 + (0.31 if row else 0.0)
        z = -row * 1.8
        lineup.append(person("P" + k, [x, 0, z], "lookingaround", "meshes/people/looks.gltf#" + k, yaw=0))
        worn = looks.HATS_OF[k][:1] if k == "Normal" else looks.HATS_OF[k]
        for h in worn:
            lineup.append(hat("H" + k + h, [x, 0, z], h))
    actions = [camera([2.6, 2.1, 4.6], [14, 210, 0], 45), SUN, floor()]
    for i, c in enumerate(ACTIONS):
        x = (i - 2) * 1.1
        y = 0.45 if c == "sitting" else (0.5 if c == "sleeping" else 0.0)
        actions.append(person("A" + c, [x, y, 0], c, yaw=0 if c != "sleeping" else 90))
    return {"people-engine-lineup": lineup, "people-engine-actions": actions}


def main(argv):
    if len(argv) < 2:
        print(__doc__)
        return 2
    binary = os.path.abspath(argv[1])
    frame = 90
    if "--frame" in argv:
        frame = int(argv[argv.index("--frame") + 1])
        argv = argv[:argv.index("--frame")]
    out_dir = os.path.abspath(argv[2]) if len(argv) > 2 else tempfile.mkdtemp(prefix="people-engine-")
    os.makedirs(out_dir, exist_ok=True)
    failed = shots.take(binary, scenes(), out_dir, frame, "1280x720")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
