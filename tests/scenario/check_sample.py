"""The engine end to end without the game: six boxes fall on a floor through a trigger volume;
each entry is traced once."""
import json
import subprocess
import sys
import tempfile
from pathlib import Path

game = sys.argv[1]
with tempfile.TemporaryDirectory() as d:
    trace = Path(d) / "trace.jsonl"
    r = subprocess.run([game, "--headless", "--scene", "sample", "--frames", "240", "--seed", "1",
                        "--trace", str(trace), "--data-dir", d], capture_output=True, text=True, timeout=60)
    if r.returncode != 0:
        sys.exit(f"exit {r.returncode}: {r.stderr[-2000:]}")
    entries = [json.loads(l) for l in trace.read_text().splitlines()]
    entries = [e for e in entries if e["ev"] == "trigger"]
others = sorted(e["other"] for e in entries)
if others != [f"Box{i}" for i in range(6)]:
    sys.exit(f"expected one entry per box, got {others}")
print(f"{len(entries)} trigger entries, one per box")
