#!/usr/bin/env python3
"""The windowed cold start of one or more game binaries, run alternately on the same core.

Each run is a fresh start (an empty save, offscreen GLES at 720x1280) that quits after
SH_BENCH_FRAMES frames (default 1: the first frame, which the game waits for until its pixels
are drawn). Per binary, the medians of: the whole command (process start to exit, wall clock),
the CPU time it used (user + system), and the steps of the game's start-up line (window,
renderer, scene, first frame, first frame's pixels, total). Binaries take turns run by run,
so a change in the machine's load touches each alike.

Run by hand, pinned to one core (the figure that matters on a phone's little core):
    taskset -c 9 bench/render/windowed_start.py BEFORE AFTER
SH_BENCH_RUNS (default 10), SH_BENCH_FRAMES (default 1) and SH_BENCH_ASSETS (default this
tree's assets/) change what is run; SH_BENCH_FRAMES=2 also counts the first frame that draws
the room (the game opens under a fade from black, whose first frame covers it).
"""
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
binaries = sys.argv[1:] or [os.path.join(here, "build/release/app/shatterhouse")]
runs = int(os.environ.get("SH_BENCH_RUNS", "10"))
frames = os.environ.get("SH_BENCH_FRAMES", "1")
assets = os.environ.get("SH_BENCH_ASSETS", os.path.join(here, "assets"))
steps = ["window", "renderer", "scene", "first frame", "first frame's pixels", "total"]

data = tempfile.mkdtemp(prefix="sh-start-")
env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
figures = {b: {} for b in binaries}
try:
    for _ in range(runs):
        for b in binaries:
            shutil.rmtree(data, ignore_errors=True)
            command = [b, "--frames", frames, "--size", "720x1280", "--seed", "1", "--data-dir", data, "--assets", assets]
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            start = time.perf_counter()
            out = subprocess.run(command, env=env, capture_output=True, text=True)
            wall = (time.perf_counter() - start) * 1000.0
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            if out.returncode != 0:
                sys.exit(f"{b} failed ({out.returncode}): {out.stderr[-500:]}")
            f = figures[b]
            f.setdefault("command", []).append(wall)
            cpu = after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime
            f.setdefault("cpu", []).append(cpu * 1000.0)
            line = re.search(r"start-up: (.*?);", out.stdout + out.stderr)
            for part in (line.group(1).split(", ") if line else []):
                m = re.match(r"(.*) ([0-9.]+) ms$", part)
                if m and m.group(1) in steps:
                    f.setdefault(m.group(1), []).append(float(m.group(2)))
finally:
    shutil.rmtree(data, ignore_errors=True)

columns = ["command", "cpu"] + steps
print(f"windowed cold start, {frames} frame(s), medians of {runs} alternating runs (ms):")
print("  " + " | ".join(columns) + " | binary")
for b in binaries:
    f = figures[b]
    cells = ["%.0f" % statistics.median(f[c]) if c in f else "-" for c in columns]
    print("  " + " | ".join(cells) + " | " + b)
