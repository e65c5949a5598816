"""A malformed command line, script or trace path gives a clear message and a non-zero exit, never a crash;
a good one started from a folder far from the game's own still finds the game's assets."""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

game = os.path.abspath(sys.argv[1])
failures = []
with tempfile.TemporaryDirectory() as d:
    bad_script = Path(d) / "bad.json"
    bad_script.write_text('{"events": [{"t": "soon", "tap": [1, 2]}]}')
    not_json = Path(d) / "notjson.json"
    not_json.write_text("tap at 1 s")
    cases = [
        (["--frames"], "needs a value"),
        (["--frames", "ten"], "--frames"),
        (["--dt", "-1"], "--dt"),
        (["--bogus"], "unknown option"),
        (["--size", "12"], "--size"),
        (["--headless", "--script", str(Path(d) / "missing.json")], "cannot open script"),
        (["--headless", "--script", str(bad_script)], "needs a time"),
        (["--headless", "--script", str(not_json)], "not valid JSON"),
        (["--headless", "--trace", str(Path(d) / "no" / "such" / "dir" / "t.jsonl")], "trace"),
        (["--headless", "--scene", "nonexistent", "--frames", "1", "--data-dir", d], "scenes/nonexistent.json"),
    ]
    for args, expected in cases:
        r = subprocess.run([game] + args, capture_output=True, text=True, timeout=120)
        if r.returncode in (0,) or r.returncode < 0:
            failures.append(f"{args}: exit {r.returncode}")
        elif expected not in r.stderr:
            failures.append(f"{args}: message lacks '{expected}': {r.stderr.strip()[:200]}")
    # Started from an unrelated folder with no --assets: the assets of the program's own tree.
    env = {k: v for k, v in os.environ.items() if k != "SH_ASSETS"}
    r = subprocess.run([game, "--headless", "--frames", "2", "--data-dir", str(Path(d) / "data")], cwd=d, env=env,
                       capture_output=True, text=True, timeout=120)
    if r.returncode != 0:
        failures.append(f"started from {d}: exit {r.returncode}: {r.stderr.strip()[-300:]}")
if failures:
    sys.exit("\n".join(failures))
print(f"{len(cases)} bad inputs rejected cleanly")
