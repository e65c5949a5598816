"""Pictures of content taken with the game's own engine, offscreen: scratch scenes in a scratch
assets folder (links to assets/ plus the scenes), one headless run with a screenshot each."""

from __future__ import annotations

import json
import os
import subprocess
import tempfile

ASSETS = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "assets"))


def camera(position, euler, fov):
    """A scene camera object at `position`, turned by `euler` degrees, `fov` degrees high."""
    return {"name": "Camera", "position": position, "rotation": {"euler": euler},
            "components": [{"type": "Camera", "fieldOfView": fov, "nearClipPlane": 0.05, "farClipPlane": 60,
                            "backgroundColor": "#dfe9f2"}]}


def take(binary, scenes, out_dir, frame, size):
    """Writes OUT_DIR/<name>.png of every scene {name: objects} at `frame` and `size` ("WxH").
    Prints each picture, or the run's exit code and every line of it that is not [info].
    Returns the number of scenes that failed."""
    failed = 0
    with tempfile.TemporaryDirectory() as root:
        for n in sorted(os.listdir(ASSETS)):
            if n != "scenes":
                os.symlink(os.path.join(ASSETS, n), os.path.join(root, n))
        os.makedirs(os.path.join(root, "scenes"))
        data = os.path.join(root, "data-folder")
        os.makedirs(data)
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        for name, objects in scenes.items():
            with open(os.path.join(root, "scenes", name + ".json"), "w") as fh:
                json.dump({"objects": objects}, fh, indent=1)
            shot = os.path.join(out_dir, name + ".png")
            r = subprocess.run([binary, "--headless", "--assets", root, "--scene", name, "--frames", str(frame + 2),
                                "--screenshot", shot, "--screenshot-frame", str(frame), "--size", size,
                                "--data-dir", data], env=env, capture_output=True, text=True)
            problems = [ln for ln in (r.stdout + r.stderr).splitlines() if "[info]" not in ln and ln.strip()]
            if r.returncode != 0 or problems or not os.path.exists(shot):
                failed += 1
                print(f"{name}: exit {r.returncode}")
                for ln in problems:
                    print("  " + ln)
            else:
                print(f"{name}: {shot}")
    return failed
