"""A malformed command line, script or trace path gives a clear message and a non-zero exit, never a crash."""
import subprocess
import sys
import tempfile
from pathlib import Path

game = sys.argv[1]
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
if failures:
    sys.exit("\n".join(failures))
print(f"{len(cases)} bad inputs rejected cleanly")
