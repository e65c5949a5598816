"""A level with people played by the bot headless: the trace shows people knocked down, getting
up and knocked out, in an order that makes sense, and two runs with the same seed write
byte-identical traces."""
import json
import subprocess
import sys
import tempfile
from pathlib import Path

game, level, seed = sys.argv[1], sys.argv[2], sys.argv[3]
with tempfile.TemporaryDirectory() as d:
    traces = []
    for run in range(2):
        data = Path(d) / f"data{run}"
        data.mkdir()
        trace = Path(d) / f"trace{run}.jsonl"
        r = subprocess.run([game, "--headless", "--autoplay", "--seed", seed, "--level", level, "--frames", "3600",
                            "--trace", str(trace), "--data-dir", str(data)],
                           capture_output=True, text=True, timeout=900)
        if r.returncode != 0:
            sys.exit(f"run {run} failed ({r.returncode}): {r.stderr[-2000:]}")
        traces.append(trace.read_bytes())
    if traces[0] != traces[1]:
        a, b = traces[0].decode().splitlines(), traces[1].decode().splitlines()
        first = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
        sys.exit(f"the two traces differ from line {first + 1}")
    events = [json.loads(l) for l in traces[0].decode().splitlines()]
    # The level played: up to the next scene load (a won level leads on into the next one).
    loads = [i for i, e in enumerate(events) if e["ev"] == "scene_loaded"]
    if len(loads) > 1:
        events = events[:loads[1]]
    people = [e for e in events if e["ev"] in ("knockdown", "getup", "knockout")]
    kinds = {e["ev"] for e in people}
    for need in ("knockdown", "getup", "knockout"):
        if need not in kinds:
            sys.exit(f"no {need} in the trace: {[(e['ev'], e.get('person')) for e in people]}")
    down, out = set(), set()
    for e in people:
        who = e["person"]
        if e["ev"] == "knockdown":
            if who in out:
                sys.exit(f"{who} knocked down again after its knock-out")
            down.add(who)
        elif e["ev"] == "knockout":
            out.add(who)
        elif e["ev"] == "getup":
            if who not in down:
                sys.exit(f"{who} got up without being down")
            if who in out:
                sys.exit(f"{who} got up after its knock-out")
            if not isinstance(e.get("onBack"), bool) or not isinstance(e.get("freakout"), bool):
                sys.exit(f"getup without onBack/freakout: {e}")
    counts = {k: sum(1 for e in people if e["ev"] == k) for k in ("knockdown", "getup", "knockout")}
    print(f"identical traces of {len(events)} lines; people: {counts}")
