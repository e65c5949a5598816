"""Plays a few levels headless with the release advertisement form (the offline mediation SDK's house
advertisements) and checks from the trace that the bot gets through them as a player would: every
house advertisement that opens is closed by the bot's tap, a rewarded one only after its countdown
(watched to the end, so it pays), no rewarded request runs into its timeout, and play goes on into
the following levels.
"""
import json
import subprocess
import sys
import tempfile
from pathlib import Path


def main():
    game, first, levels, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    with tempfile.TemporaryDirectory() as tmp:
        trace = Path(tmp) / "trace.jsonl"
        cmd = [game, "--headless", "--autoplay", "--ads", "mediation", "--consent", "yes", "--seed", seed,
               "--level", str(first), "--frames", str(levels * 3000), "--data-dir", tmp, "--trace", str(trace)]
        subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600, check=True)
        events = [json.loads(l) for l in trace.open() if l.strip()]
    # Judge the levels asked for: from the start to the scene of the level after them.
    for i, e in enumerate(events):
        if e["ev"] == "scene_loaded" and e["level"] >= first + levels:
            events = events[:i + 1]
            break
    failures = []
    opened = None
    shown = 0
    for e in events:
        if e["ev"] == "screen" and e.get("name") == "house_ad":
            if e["state"] == "open":
                opened = e
                shown += 1
            elif opened is not None:
                if opened.get("kind") == "rewarded" and not e.get("watched"):
                    failures.append(f"rewarded house ad opened at {opened['t']:.1f} s closed unwatched")
                opened = None
        elif e["ev"] == "bot" and e.get("screen") == "HouseAd" and opened is None:
            failures.append(f"bot pressed a house ad's close at {e['t']:.1f} s with none open")
        elif e["ev"] == "ad" and e.get("result") == "timeout":
            failures.append(f"{e['kind']} advertisement timed out at {e['t']:.1f} s")
    if opened is not None:
        failures.append(f"house ad opened at {opened['t']:.1f} s never closed")
    loaded = [e["level"] for e in events if e["ev"] == "scene_loaded"]
    if not loaded or max(loaded) < first + levels:
        failures.append(f"levels loaded {loaded}: expected to reach {first + levels}")
    if shown == 0:
        failures.append("no house advertisement was shown: the check saw nothing")
    print(f"house ads shown: {shown}; levels loaded: {loaded}")
    for f in failures:
        print("FAIL:", f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
