"""Plays the boss level 5 (0-based level 4) headless with the autoplay bot through the real screens,
until the next level's scene has loaded, and checks the trace in order:

- the level is won, the earnings popup opens and then the boss reward screen, which closes;
- after it the run out of the house: legs 1 to 4 in order (to the window, through it, the drop, to
  the door), each starting where the one before ended and taking 1 s, 0.5 s, 0.25 s and 5 s of
  frames (one frame either way), then the arrival at the door;
- the legs end one unit in front of the window, 1.5 and 2 units beyond it (the last one 1 unit
  lower, on the ground at -1) and 2 units in front of the door;
- then the level completes, the screen darkens to black and the player sees it (the darkener is
  not inside the faded-out HUD), the raised level is written and the scene of level number 6
  (0-based 5) loads.
"""
import argparse
import json
import subprocess
import sys
import tempfile
from pathlib import Path

LEG_SECONDS = [1.0, 0.5, 0.25, 5.0]
LEG_NAMES = ["to_window", "through_window", "drop", "to_door"]


def play(game, data, trace, level, seed, dt, seconds):
    """Plays `seconds` of game time from `level`; the events up to the next level's scene load."""
    cmd = [game, "--headless", "--autoplay", "--level", str(level), "--seed", str(seed), "--dt", str(dt),
           "--frames", str(int(seconds / dt)), "--data-dir", str(data), "--trace", str(trace)]
    r = subprocess.run(cmd, capture_output=True, text=True, timeout=900)
    if r.returncode != 0:
        print(r.stdout[-3000:], r.stderr[-3000:])
        sys.exit(f"game exited with {r.returncode}")
    events = [json.loads(line) for line in trace.read_text().splitlines()]
    nxt = next((i for i, e in enumerate(events) if e["ev"] == "scene_loaded" and e["level"] > level), None)
    return events if nxt is None else events[:nxt + 1]


def near(a, b, tolerance=1e-3):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def check(events, level, dt):
    """Failures of the trace of one boss level and its run to the next house."""
    failures = []

    def first(pred, after=0, what=""):
        for i in range(after, len(events)):
            if pred(events[i]):
                return i
        failures.append(f"missing: {what}")
        return None

    def screen(name, state):
        return lambda e: e["ev"] == "screen" and e.get("name") == name and e.get("state") == state

    loaded = first(lambda e: e["ev"] == "scene_loaded" and e["level"] == level, 0, f"scene_loaded level {level}")
    if loaded is None:
        return failures
    win = first(lambda e: e["ev"] == "win", loaded, "the win")
    earnings = first(screen("earnings", "open"), win or loaded, "the earnings popup")
    offer = first(screen("boss_reward", "open"), earnings or loaded, "the boss reward screen")
    closed = first(screen("boss_reward", "closed"), offer or loaded, "the boss reward screen closing")
    if closed is None:
        return failures
    legs = [i for i in range(closed, len(events)) if events[i]["ev"] == "house_exit"]
    run = [events[i] for i in legs]
    got = [(e["leg"], e["name"]) for e in run]
    want = [(n + 1, name) for n, name in enumerate(LEG_NAMES)] + [(0, "at_door")]
    if got != want:
        failures.append(f"the run's legs {got}, expected {want}")
        return failures
    # Every leg starts where the one before ended, and lasts its time in frames.
    for n in range(4):
        leg, after = run[n], run[n + 1]
        if n > 0 and not near(leg["from"], run[n - 1]["to"]):
            failures.append(f"leg {n + 1} starts at {leg['from']}, leg {n} ended at {run[n - 1]['to']}")
        frames = after["frame"] - leg["frame"]
        expected = round(LEG_SECONDS[n] / dt)
        if abs(frames - expected) > 1:
            failures.append(f"leg {n + 1} took {frames} frames, expected {expected} +-1 at {1 / dt:.0f} fps")
    # The targets from the window W and the door D: W + f, W - 1.5 f, W - 2 f - up, D + 2 f.
    w = run[0]["to"]
    window = [w[0], w[1], w[2] - 1.0]
    if abs(window[1]) > 1e-4:
        failures.append(f"the window target is at height {window[1]}, expected 0")
    targets = [[window[0], 0.0, window[2] + 1.0], [window[0], 0.0, window[2] - 1.5],
               [window[0], -1.0, window[2] - 2.0]]
    for n, t in enumerate(targets):
        if not near(run[n]["to"], t):
            failures.append(f"leg {n + 1} ends at {run[n]['to']}, expected {t}")
    if abs(run[3]["to"][1] + 1.0) > 1e-4:
        failures.append(f"the door target is at height {run[3]['to'][1]}, expected -1")
    if not run[3]["to"][2] < window[2] - 2.0:
        failures.append(f"the door target {run[3]['to']} is not beyond the window {window}")
    at_door = legs[-1]
    complete = first(lambda e: e["ev"] == "level_complete" and e["level"] == level, at_door,
                     "level_complete after the run")
    if complete is None:
        return failures
    dark_start = first(lambda e: e["ev"] == "fade" and e["kind"] == "darken" and e["state"] == "start", complete,
                       "the darkening starting")
    dark_end = first(lambda e: e["ev"] == "fade" and e["kind"] == "darken" and e["state"] == "end",
                     dark_start or complete, "the darkening ending")
    if dark_end is not None:
        e = events[dark_end]
        if e["alpha"] < 0.999 or e["seen"] < 0.999:
            failures.append(f"the darkening ends at alpha {e['alpha']}, seen {e['seen']}: the player does not see it")
    saved = first(lambda e: e["ev"] == "save_written" and e["level"] == level + 1, dark_end or complete,
                  f"save_written level {level + 1} after the darkening")
    first(lambda e: e["ev"] == "scene_loaded" and e["level"] == level + 1, saved or complete,
          f"scene_loaded level {level + 1} (level number {level + 2}) after the save")
    # Nothing of the run leaks into other levels: one run in all.
    if len([e for e in events if e["ev"] == "house_exit" and e["leg"] == 1]) != 1:
        failures.append("the run started more than once")
    return failures


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--level", type=int, default=4, help="0-based boss level")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--dt", type=float, default=1 / 60)
    ap.add_argument("--seconds", type=float, default=150, help="game time to play at most")
    a = ap.parse_args()
    if (a.level + 1) % 5:
        sys.exit(f"level {a.level} (number {a.level + 1}) is not a boss level")
    with tempfile.TemporaryDirectory(prefix="sh-exit-") as d:
        events = play(a.game, d, Path(d) / "trace.jsonl", a.level, a.seed, a.dt, a.seconds)
    failures = check(events, a.level, a.dt)
    for f in failures:
        print("FAIL:", f)
    if failures:
        sys.exit(1)
    run = [e for e in events if e["ev"] == "house_exit"]
    print("run:", ", ".join(f"{e['name']}@{e['frame']}" for e in run))


if __name__ == "__main__":
    main()
