#!/usr/bin/env python3
"""Takes the screenshots of the level-end screens (docs/screenshots/level-end-*.png) with the
game's own screenshot option, headless at 720x1280.

Each shot starts from a save written with the save tool (level, keys, skin progress, what is
owned), lets the bot win the level and play the screens, finds in the trace the frame of the
moment wanted, and plays the same run again to that frame with the screenshot taken there.

    tools/screenshots/level_end.py [build/release/app/shatterhouse] [shot names...]
"""
import json
import os
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
GAME = Path(sys.argv[1] if len(sys.argv) > 1 else ROOT / "build/release/app/shatterhouse").resolve()
ONLY = set(sys.argv[2:])
SAVETOOL = GAME.parent.parent / "tools/savetool/shatterhouse-save"
OUT = ROOT / "docs/screenshots"
STARTING = ["Anvil", "Ball", "Bomb", "Boot", "Brick", "Clock", "CRT", "Dynamite", "Fireworks"]


def base_save(tmp):
    """A first-launch save from the game itself, as the save tool shows it."""
    d = Path(tmp) / "first"
    d.mkdir()
    subprocess.run([str(GAME), "--headless", "--frames", "2", "--data-dir", str(d)], cwd=ROOT, check=True,
                   capture_output=True)
    return json.loads(subprocess.run([str(SAVETOOL), "dump", str(d / "SaveData.dat")], capture_output=True,
                                     text=True, check=True).stdout)


def run(data, save, seed, frames, trace=None, shot=None, shot_frame=None):
    data.mkdir(parents=True, exist_ok=True)
    for f in data.iterdir():
        f.unlink()
    subprocess.run([str(SAVETOOL), "write", str(data / "SaveData.dat")], input=json.dumps(save), text=True, check=True)
    # The run that finds the moment draws nothing and the one that takes the picture renders: both
    # see the same 720x1280 screen (a headless run otherwise plays on its own default screen, which
    # moves the bot's taps and so the whole run).
    screen = data.parent / "screen.json"
    screen.write_text(json.dumps({"screen": [720, 1280], "events": []}))
    cmd = [str(GAME), "--headless", "--size", "720x1280", "--script", str(screen), "--seed", str(seed), "--autoplay",
           "--data-dir", str(data), "--frames", str(frames)]
    if trace:
        cmd += ["--trace", str(trace)]
    if shot:
        cmd += ["--screenshot", str(shot), "--screenshot-frame", str(shot_frame)]
    subprocess.run(cmd, cwd=ROOT, capture_output=True, env=dict(os.environ, SDL_AUDIODRIVER="dummy"))


def first_frame(trace, test, nth=1):
    """The frame of the nth event that passes the test; None if it never comes, or if an
    advertisement panel opened before it (its timers run on the wall clock, so the frames after
    it differ from run to run)."""
    seen = 0
    for line in trace.read_text().splitlines():
        e = json.loads(line)
        if test(e):
            seen += 1
            if seen == nth:
                return e["frame"]
        if e["ev"] == "screen" and e.get("name") == "ad_panel":
            return None
    return None


def shot(tmp, name, save, moment, offset, seeds=range(1, 24), frames=4000, nth=1):
    """The first seed whose run reaches the moment; the picture `offset` frames after it."""
    if ONLY and name not in ONLY:
        return
    for seed in seeds:
        data = Path(tmp) / name
        trace = Path(tmp) / (name + ".jsonl")
        run(data, save, seed, frames, trace=trace)
        f = first_frame(trace, moment, nth)
        if f is None:
            continue
        out = OUT / f"level-end-{name}.png"
        run(data, save, seed, f + offset + 1, shot=out, shot_frame=f + offset)
        print(f"{out.relative_to(ROOT)} (seed {seed}, frame {f + offset})", flush=True)
        return
    print(f"level-end-{name}: the moment never came", file=sys.stderr, flush=True)


def opened(name):
    return lambda e: e["ev"] == "screen" and e.get("name") == name and e.get("state") == "open"


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="sh-shots-") as tmp:
        b = base_save(tmp)
        b.update(coins=1250, interstitialCounter=0, skinProgress=25, skinRewardWeapon="Sink", chestKeyCount=0,
                 ownedCharacters=["Normal"], ownedWeapons=[{"key": k, "tier": 0} for k in STARTING])

        def save(**kw):
            d = dict(b)
            d.update(kw)
            return d

        # Past the slide-in, before the bot presses anything.
        shot(tmp, "earnings", save(level=12), opened("earnings"), 150)
        shot(tmp, "chest-room-closed", save(level=10, chestKeyCount=3), opened("chest_room"), 40)
        # The three keys spent: three chests open with their coins, the offer of three more keys.
        shot(tmp, "chest-room-opened", save(level=10, chestKeyCount=3),
             lambda e: e["ev"] == "reward" and e["kind"] == "chest_coins", 150, nth=3)
        shot(tmp, "boss-character", save(level=4), opened("boss_reward"), 40)
        shot(tmp, "boss-weapon", save(level=9), opened("boss_reward"), 40)
        # Half a second into the fill from 25 to 50.
        shot(tmp, "skin-fill-filling", save(level=12, skinProgress=25), opened("skin_fill"), 75)
        # The claim phase: the bar full, the claim button grown, "lose reward" below.
        shot(tmp, "skin-fill-full", save(level=12, skinProgress=75),
             lambda e: e["ev"] == "skin_progress" and e["to"] >= 100, 200)
        shot(tmp, "ad-panel", save(level=12), lambda e: e["ev"] == "bot_tap" and e.get("action") == "advertisement", 60)


if __name__ == "__main__":
    main()
