"""Two headless runs with the same seed and script write byte-identical traces."""
import json
import subprocess
import sys
import tempfile
from pathlib import Path

game = sys.argv[1]
with tempfile.TemporaryDirectory() as d:
    script = Path(d) / "script.json"
    script.write_text(json.dumps({"screen": [1080, 1920], "events": [
        {"t": 1.0, "tap": [540, 1000]}, {"t": 1.6, "tap": [300, 900]},
        {"t": 2.4, "swipe": [[300, 1200], [800, 1200]], "duration": 0.4},
        {"t": 3.2, "tap": [700, 950]}, {"t": 4.0, "tap": [540, 800]}]}))
    traces = []
    for run in range(2):
        data = Path(d) / f"data{run}"
        data.mkdir()
        trace = Path(d) / f"trace{run}.jsonl"
        r = subprocess.run([game, "--headless", "--seed", "7", "--level", "10", "--frames", "420",
                            "--script", str(script), "--trace", str(trace), "--data-dir", str(data)],
                           capture_output=True, text=True, timeout=600)
        if r.returncode != 0:
            sys.exit(f"run {run} failed ({r.returncode}): {r.stderr[-2000:]}")
        traces.append(trace.read_bytes())
    if traces[0] != traces[1]:
        sys.exit("the two traces differ")
    lines = traces[0].decode().splitlines()
    if not any('"ev":"throw"' in l for l in lines):
        sys.exit("the scripted taps threw nothing")
    print(f"identical traces of {len(lines)} lines")
