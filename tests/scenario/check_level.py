"""Plays one level headless with the autoplay bot and checks the trace: the level is won in time,
coins equal the sum over earning breaks of worth / 6 rounded half to even, progress never decreases, and
every break reports the hit points its template authors (no damage taken before its set-up)."""
import argparse
import json
import subprocess
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]


def authored_hitpoints():
    """Object name -> the hit points templates author for a breakable of that name."""
    found = {}

    def walk(node):
        if isinstance(node, dict):
            for c in node.get("components", []) if isinstance(node.get("components"), list) else []:
                if isinstance(c, dict) and "hitpoints" in c and "name" in node:
                    found.setdefault(node["name"], set()).add(float(c["hitpoints"]))
            for v in node.values():
                walk(v)
        elif isinstance(node, list):
            for v in node:
                walk(v)

    for f in (REPO / "assets" / "templates").rglob("*.json"):
        try:
            walk(json.loads(f.read_text()))
        except (ValueError, UnicodeDecodeError):
            pass
    return found


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--level", type=int, default=10)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--max-seconds", type=float, default=180)
    a = ap.parse_args()
    with tempfile.TemporaryDirectory() as d:
        trace = Path(d) / "trace.jsonl"
        frames = int(a.max_seconds * 60) + 600
        cmd = [a.game, "--headless", "--level", str(a.level), "--seed", str(a.seed), "--autoplay",
               "--frames", str(frames), "--data-dir", d, "--trace", str(trace)]
        r = subprocess.run(cmd, capture_output=True, text=True, timeout=900)
        if r.returncode != 0:
            print(r.stdout[-3000:], r.stderr[-3000:])
            sys.exit(f"game exited with {r.returncode}")
        events = [json.loads(line) for line in trace.read_text().splitlines()]
    # The level played: from its scene load up to the next one (a won level leads on into the next).
    loads = [i for i, e in enumerate(events) if e["ev"] == "scene_loaded"]
    if len(loads) > 1:
        events = events[:loads[1]]

    failures = []
    wins = [e for e in events if e["ev"] == "win"]
    if not wins:
        failures.append("no win in the trace")
    elif wins[0]["t"] > a.max_seconds:
        failures.append(f"won only after {wins[0]['t']:.1f} s")
    if len(wins) > 1:
        failures.append(f"{len(wins)} wins in one level")

    breaks = [e for e in events if e["ev"] == "break"]
    # Scenery outside the windows breaks without earning.
    earning = [e for e in breaks if e.get("kind") != "Outside"]
    expected = sum(round(e["worth"] / 6) for e in earning)  # Python rounds halves to even
    coin_events = [e for e in events if e["ev"] == "coins"]
    if not coin_events:
        failures.append("no coins event")
    else:
        before_end = [e for e in coin_events if not any(l["ev"] == "level_end" and l["t"] <= e["t"] for l in events)]
        last = (before_end or coin_events)[-1]
        counted = [e for e in earning if e["t"] <= last["t"]]
        exp = sum(round(e["worth"] / 6) for e in counted)
        if last["this_level"] != exp:
            failures.append(f"coins {last['this_level']} != sum of worth/6 {exp} over {len(counted)} breaks")

    authored = authored_hitpoints()
    wrong = [e for e in breaks
             if not any(abs(e["worth"] - hp) <= 1e-5 * max(1.0, hp) for hp in authored.get(e["object"], ()))]
    if wrong:
        failures.append(f"{len(wrong)} of {len(breaks)} breaks report a worth no template authors for that object, "
                        f"e.g. {wrong[0]['object']} {wrong[0]['worth']} (authored {sorted(authored.get(wrong[0]['object'], ()))})")

    progress = [e["current"] for e in events if e["ev"] == "progress"]
    for p, q in zip(progress, progress[1:]):
        if q < p:
            failures.append(f"progress went down: {p} -> {q}")
            break
    throws = sum(1 for e in events if e["ev"] == "throw")
    taps = sum(1 for e in events if e["ev"] == "tap")
    print(f"throws {throws}, taps {taps}, breaks {len(breaks)}, coins expected {expected}, "
          f"win at {wins[0]['t'] if wins else None}")
    if failures:
        sys.exit("; ".join(failures))


if __name__ == "__main__":
    main()
