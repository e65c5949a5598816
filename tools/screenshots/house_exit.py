#!/usr/bin/env python3
"""Takes the screenshots of the run out of the house after the boss level 5
(docs/screenshots/house-exit-{window,outside,door}.png) with the game's own screenshot option,
offscreen at 720x1280.

One seeded run of the bot from the boss level (0-based level 4) writes its trace and a strip of
pictures every STEP frames over the whole level end; the pictures are then chosen by the trace:
the view crashing through the window (leg 2, the window's glass flying), outside on the way to
the next house (half a second into leg 4, smashing the garden fence) and at the door (the
arrival). One run gives both, so the frames always match (the offline ad panel's close timer
runs on real time, so runs that render at another speed reach the run at other frames).

    tools/screenshots/house_exit.py [build/release/app/shatterhouse]
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
GAME = Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build/release/app/shatterhouse").resolve()
OUT = ROOT / "docs/screenshots"
FIRST, STEP, COUNT = 1000, 10, 200


def main():
    with tempfile.TemporaryDirectory(prefix="sh-exit-shots-") as tmp:
        tmp = Path(tmp)
        trace = tmp / "trace.jsonl"
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen", LP_NUM_THREADS="4")
        subprocess.run([str(GAME), "--headless", "--size", "720x1280", "--level", "4", "--seed", "1", "--autoplay",
                        "--frames", str(FIRST + STEP * COUNT + 1), "--data-dir", str(tmp / "data"), "--trace",
                        str(trace), "--screenshot", str(tmp / "s.png"), "--screenshot-frame", str(FIRST),
                        "--screenshot-count", str(COUNT), "--screenshot-step", str(STEP)],
                       cwd=ROOT, env=env, capture_output=True, check=True)
        legs = {e["name"]: e["frame"] for e in map(json.loads, trace.read_text().splitlines())
                if e["ev"] == "house_exit"}
        if "at_door" not in legs:
            sys.exit(f"the run did not reach the door within the strip: {legs}")
        wanted = {"window": legs["through_window"] - 6, "outside": legs["to_door"] + 30, "door": legs["at_door"] - 2}
        for name, frame in wanted.items():
            index = min(COUNT - 1, max(0, round((frame - FIRST) / STEP)))
            shutil.copyfile(tmp / f"s-{index:03d}.png", OUT / f"house-exit-{name}.png")
            print(f"house-exit-{name}.png: frame {FIRST + index * STEP} (legs {legs})")


if __name__ == "__main__":
    main()
