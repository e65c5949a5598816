"""Plays levels 1 to 21 in a row in one headless process from a fresh data folder, through the real
scene reloads, and checks the trace level by level:

- every level opens the earnings popup and then exactly the reward screen its conditions name:
  the boss reward at every fifth level (a character at 5, 15, a weapon at 10, 20), else the chest
  room when three keys are held, else the skin-progress fill;
- each level change writes the raised level to the save before any interstitial and before the
  next scene loads;
- the coins in the final save file are the sum of what the trace credited (each level's base
  coins and every paid reward).
"""
import argparse
import json
import subprocess
import sys
import tempfile
from pathlib import Path

from gamerun import play_until

LEVELS = 21


def play(game, data, trace, seed, timeout):
    """Runs the game until the scene of level LEVELS + 1 has loaded (or it ends or times out)."""
    cmd = [game, "--headless", "--autoplay", "--seed", str(seed), "--frames", "400000", "--data-dir", str(data),
           "--trace", str(trace)]
    return play_until(cmd, trace, lambda e: e["ev"] == "scene_loaded" and e["level"] >= LEVELS, timeout, poll=0.5)


def save_of(savetool, data):
    r = subprocess.run([savetool, "dump", str(Path(data) / "SaveData.dat")], capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit("savetool: " + r.stderr)
    return json.loads(r.stdout)


def split_levels(events):
    """Events grouped by the level they happened in (from one scene_loaded to the next)."""
    levels = {}
    current = None
    for e in events:
        if e["ev"] == "scene_loaded":
            current = e["level"]
            levels.setdefault(current, [])
        if current is not None:
            levels[current].append(e)
    return levels


def check(events, final_save):
    failures = []
    levels = split_levels(events)
    keys = 0
    credited = 0
    first = next((e for e in events if e["ev"] == "coins"), None)
    # The balance before the first level's first coin (a fresh save's starting coins).
    start_coins = first["total"] if first else 0
    summary = []
    for level in range(LEVELS):
        evs = levels.get(level)
        if evs is None:
            failures.append(f"level {level + 1} never loaded")
            break
        n = level + 1
        opened = [e["name"] for e in evs if e["ev"] == "screen" and e.get("state") == "open" and e["name"] != "lobby"
                  and e["name"] != "RatingsPopup"]
        keys_at_end = None
        for e in evs:
            # Every change of the saved key count is traced: a key collected, the keys cleared.
            if e["ev"] in ("key", "keys"):
                keys = e["count"]
            if e["ev"] == "level_end_conditions":
                keys_at_end = keys
        if keys_at_end is None:
            failures.append(f"level {n}: no level-end conditions")
            break
        if n % 5 == 0:
            expected = "boss_reward"
        elif keys_at_end >= 3:
            expected = "chest_room"
        else:
            expected = "skin_fill"
        ad_screens = [s for s in opened if s == "ad_panel"]
        reward_screens = [s for s in opened if s not in ("earnings", "ad_panel")]
        if not opened or opened[0] != "earnings" or opened.count("earnings") != 1:
            failures.append(f"level {n}: screens {opened}, the earnings popup is not first and alone")
        if reward_screens != [expected]:
            failures.append(f"level {n}: reward screens {reward_screens}, expected [{expected}] (keys {keys_at_end})")
        if n % 5 == 0:
            offers = [e for e in evs if e["ev"] == "boss_offer"]
            kind = "weapon" if n % 10 == 0 else "character"
            if len(offers) != 1 or offers[0]["kind"] != kind:
                failures.append(f"level {n}: boss offer {offers}, expected one {kind} offer")
        # The raised level is written before any interstitial and before the next scene.
        writes = [i for i, e in enumerate(evs) if e["ev"] == "save_written" and e["level"] == level + 1]
        inters = [i for i, e in enumerate(evs) if e["ev"] == "ad" and e.get("kind") == "interstitial"]
        closed = [i for i, e in enumerate(evs) if e["ev"] == "screen" and e.get("state") == "closed"
                  and e["name"] == expected]
        if not writes:
            failures.append(f"level {n}: no save_written with level {level + 1}")
        else:
            if inters and inters[0] < writes[0]:
                failures.append(f"level {n}: interstitial before the save was written")
            if closed and writes[0] < closed[-1]:
                failures.append(f"level {n}: save written before the reward screen closed")
        summary.append(f"{n}:{expected}{'+ad' if ad_screens else ''}")
    # What reached the file: every credit up to the last save the trace saw written.
    last_write = max((i for i, e in enumerate(events) if e["ev"] == "save_written"), default=-1)
    for e in events[:last_write + 1]:
        if e["ev"] == "level_end":
            credited += e["coins"]
        elif e["ev"] == "reward":
            credited += e["coins"]
    if final_save is not None:
        if final_save["coins"] != start_coins + credited:
            failures.append(f"final save holds {final_save['coins']} coins, the trace credited "
                            f"{start_coins} + {credited}")
        if final_save["level"] < LEVELS:
            failures.append(f"final save at level {final_save['level']}, expected {LEVELS} or more")
    return failures, summary, credited


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("savetool")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--timeout", type=float, default=480)
    a = ap.parse_args()
    with tempfile.TemporaryDirectory(prefix="sh-run-") as d:
        trace = Path(d) / "trace.jsonl"
        done, seconds = play(a.game, d, trace, a.seed, a.timeout)
        events = [json.loads(line) for line in trace.read_text().splitlines() if line.strip()]
        final = save_of(a.savetool, d)
    failures, summary, credited = check(events, final)
    if not done:
        failures.insert(0, f"level {LEVELS + 1} not reached in {seconds:.0f} s")
    print(f"{LEVELS} levels in {seconds:.0f} s; screens {' '.join(summary)}; coins credited {credited}, "
          f"final save level {final['level']} coins {final['coins']}")
    if failures:
        sys.exit("\n".join(failures))


if __name__ == "__main__":
    main()
