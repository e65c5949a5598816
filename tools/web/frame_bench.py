#!/usr/bin/env python3
"""Frame time of the heaviest moment: the browser version against the desktop build on the same scene.

Both play the same level with the same seed and the bot, at the same fixed frame delta (so both
simulate the same frames whatever their speed), at the same drawn size (a 390x844 phone at 2x:
780x1688 pixels), both drawn by Mesa's software rasteriser (llvmpipe): the desktop build through
SDL's offscreen EGL context, Chromium through ANGLE's EGL back end. Both are pinned with taskset to
the same cores with the same number of rasteriser threads, and the runs alternate (desktop first,
then the browser first, ...), so that the machine's other load falls on both alike.

Per run, from each frame's start (the interval to the next start is the frame as the player sees
it, drawing included) and its own time (the game's update, physics and draw calls):
  the frame as seen and its update part (input, physics, game, animation: the same code in both;
  the draw calls are left out, as llvmpipe rasterises inside them on the desktop and in another
  process in the browser): median, p95, and the mean over the heaviest moment = the WINDOW frames
  with the most breaks in the trace.
The ratio browser / desktop is the median over the runs of each.

  tools/web/frame_bench.py [--level 10] [--seed 1] [--frames 900] [--cores 8-11] [--runs 3]
needs build/release (scripts/build) and build/web/app (scripts/web --build-only).
"""
import argparse
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]


def cores_count(cpu_list):
    """How many cores a taskset list such as "0-3,6" names."""
    n = 0
    for part in cpu_list.split(","):
        a, _, b = part.partition("-")
        n += (int(b) - int(a) + 1) if b else 1
    return n


def read_frames(path):
    """Columns: start, the frame's time, of it the draw calls, of it the present (ms)."""
    rows = [[float(x) for x in line.split()] for line in Path(path).read_text().splitlines() if line.strip()]
    return rows


def breaks_by_frame(trace_path):
    counts = {}
    win = None
    for line in Path(trace_path).read_text().splitlines():
        try:
            e = json.loads(line)
        except ValueError:
            continue
        if e.get("ev") == "break":
            counts[e["frame"]] = counts.get(e["frame"], 0) + 1
        elif e.get("ev") == "win" and win is None:
            win = e["frame"]
    return counts, win


SERIES = [("interval", "frame as seen (start to start)"),
          ("update", "its update (input, physics, game, animation)")]
STATS = ["median", "p95", "heaviest"]


def summarise(rows, trace_path, skip, window):
    """Per series: median and p95 over the run, and the mean over the heaviest moment: the `window`
    frames from the one with the most breaks in them on (the trace says where; the same content in
    both builds even where their play drifts apart by a frame or two)."""
    series = {
        "interval": [b[0] - a[0] for a, b in zip(rows, rows[1:])],
        "update": [r[1] - r[2] - r[3] for r in rows[:-1]],
    }
    breaks, win = breaks_by_frame(trace_path)
    # frame i of the run is frame i + 1 of the game's trace (the trace counts from 1)
    n = len(series["interval"])
    counts = [sum(breaks.get(f + 1, 0) for f in range(k, k + window)) for k in range(skip, n - window + 1)]
    at = skip + max(range(len(counts)), key=counts.__getitem__)
    out = {"at": at, "breaks_there": counts[at - skip], "breaks": sum(breaks.values()), "win": win}
    for name, values in series.items():
        v = values[skip:]
        out[name] = {"median": statistics.median(v), "p95": statistics.quantiles(v, n=20)[18],
                     "heaviest": sum(values[at:at + window]) / window}
    return out


def run_native(a, out, trace, data):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
               LP_NUM_THREADS=str(cores_count(a.cores)))
    cmd = ["taskset", "-c", a.cores, str(REPO / "build/release/app/shatterhouse"), "--autoplay",
           "--seed", str(a.seed), "--level", str(a.level), "--consent", "yes", "--ads", "mediation",
           "--size", "780x1688", "--dt", repr(a.dt), "--frames", str(a.frames + 1),
           "--frame-times", str(out), "--trace", str(trace), "--data-dir", str(data)]
    subprocess.run(cmd, env=env, check=True, cwd=REPO, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=1800)


def run_browser(a, url, out, mods):
    env = dict(os.environ, LP_NUM_THREADS=str(cores_count(a.cores)))
    q = f"?autoplay=1&seed={a.seed}&level={a.level}&consent=yes&dt={a.dt!r}&frame-times=/tmp/frame-times.txt"
    r = subprocess.run(["taskset", "-c", a.cores, "node", str(mods / "frames.mjs"), url + q, str(a.frames + 1),
                        str(out)], env=env, check=True, capture_output=True, text=True, timeout=1800)
    return r.stdout.strip()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--level", type=int, default=10)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--dt", type=float, default=1.0 / 60.0)
    ap.add_argument("--frames", type=int, default=540)
    ap.add_argument("--cores", default="8-11")
    ap.add_argument("--runs", type=int, default=3)
    ap.add_argument("--window", type=int, default=10)
    ap.add_argument("--skip", type=int, default=30, help="first frames left out (start-up)")
    a = ap.parse_args()

    web = REPO / "build/web/app"
    mods = REPO / "build/web/browser-test"
    if not (REPO / "build/release/app/shatterhouse").exists() or not (web / "shatterhouse.wasm").exists():
        sys.exit("needs build/release (scripts/build) and build/web/app (scripts/web --build-only)")
    if not (mods / "node_modules/playwright-core").exists():
        sys.exit("needs playwright-core in build/web/browser-test (run the browser test once)")
    shutil.copy(REPO / "tools/web/frames.mjs", mods / "frames.mjs")
    server = subprocess.Popen([sys.executable, str(REPO / "tools/web/serve.py"), str(web), "--port", "0"],
                              stdout=subprocess.PIPE, text=True, env=dict(os.environ, SH_SERVE_QUIET="1"))
    try:
        url = None
        for line in server.stdout:
            m = re.search(r"http://[\d.]+:(\d+)/", line)
            if m:
                url = f"http://127.0.0.1:{m.group(1)}/"
                break
        if not url:
            sys.exit("the server did not start")
        results = {"desktop": [], "browser": []}
        with tempfile.TemporaryDirectory(prefix="web-frames-") as tmp:
            for r in range(a.runs):
                order = ["desktop", "browser"] if r % 2 == 0 else ["browser", "desktop"]
                for kind in order:
                    out = Path(tmp) / f"{kind}-{r}.txt"
                    if kind == "desktop":
                        data = Path(tmp) / f"data-{r}"
                        data.mkdir()
                        trace = Path(tmp) / f"{kind}-{r}.trace.jsonl"
                        run_native(a, out, trace, data)
                        note = ""
                    else:
                        note = run_browser(a, url, out, mods)
                        trace = Path(str(out) + ".trace.jsonl")
                    s = summarise(read_frames(out), trace, a.skip, a.window)
                    results[kind].append(s)
                    print(f"run {r} {kind:8s} " + "  ".join(
                        f"{n} median {s[n]['median']:.1f} heaviest {s[n]['heaviest']:.1f}" for n, _ in SERIES) +
                        f"  (heaviest moment at frame {s['at'] + 1}: {s['breaks_there']} breaks there, "
                        f"{s['breaks']} in all, win at frame {s['win']}) {note}", flush=True)
        print(f"\nlevel {a.level} seed {a.seed}, dt {a.dt:.4f} s, {a.frames} frames, cores {a.cores}, "
              f"780x1688 on llvmpipe; heaviest = the {a.window} frames with the most breaks; medians of {a.runs} runs (ms):")
        print(f"{'':48s}{'desktop':>10s}{'browser':>10s}{'ratio':>8s}")
        for n, title in SERIES:
            for st in STATS:
                d = statistics.median(s[n][st] for s in results["desktop"])
                b = statistics.median(s[n][st] for s in results["browser"])
                print(f"{(title if st == 'median' else ''):40s}{st:>8s}{d:10.1f}{b:10.1f}{b / d:8.2f}")
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
