#!/usr/bin/env bash
# Whole-command figures of the game binary, timed with hyperfine (Debian's hyperfine package):
#   start        cold start to the first frame, headless and windowed (offscreen GLES at 720x1280),
#                the process alone (--help: loading the libraries, starting and leaving), and the
#                game's own start-up line by step from one run of each
#   speed        bot play of a level to the win, headless: the whole command, the loop alone (the
#                command less the same command for one frame) and the start-up line of that level
#   script       loading an input script of many events (the command quits after one frame)
# Run by hand, pinned to one core for steadier figures:
#   taskset -c 3 bench/game/commands.sh [BINARY [ASSETS]]
# SH_BENCH_LEVEL (0-based, default 10), SH_BENCH_SEED (1), SH_BENCH_SCRIPT_EVENTS (60000),
# SH_BENCH_RUNS (10) change what is run; SH_BENCH_ONLY=start|speed|script runs one part.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
bin="$(realpath "${1:-$here/build/release/app/shatterhouse}")"
assets="$(realpath "${2:-$here/assets}")"
level="${SH_BENCH_LEVEL:-10}"
seed="${SH_BENCH_SEED:-1}"
events="${SH_BENCH_SCRIPT_EVENTS:-60000}"
runs="${SH_BENCH_RUNS:-10}"
only="${SH_BENCH_ONLY:-}"
command -v hyperfine >/dev/null || { echo "needs hyperfine (scripts/setup installs it)"; exit 1; }
tmp="$(mktemp -d /tmp/sh-bench-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy

# Median seconds of a command, from hyperfine's JSON export. Every run starts from an empty save.
median() {
  local warm=1; [ "$runs" -le 1 ] && warm=0
  local out="$tmp/h.json"
  hyperfine -N -w "$warm" -r "$runs" --prepare "rm -rf $tmp/data" --export-json "$out" "$@" >/dev/null 2>&1 ||
    hyperfine -N -w "$warm" -r "$runs" --prepare "rm -rf $tmp/data" --export-json "$out" "$@" >&2
  python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['results'][0]['median'])" "$out"
}
ms() { python3 -c "import sys; print('%.0f' % (float(sys.argv[1]) * 1000))" "$1"; }
common=(--data-dir "$tmp/data" --assets "$assets" --seed "$seed")

if [ -z "$only" ] || [ "$only" = start ]; then
  h=$(median "$bin --headless --frames 1 ${common[*]}")
  w=$(SDL_VIDEODRIVER=offscreen median "$bin --frames 1 --size 720x1280 ${common[*]}")
  p=$(median "$bin --help")
  echo "cold start to the first frame, headless:                 median $(ms "$h") ms ($runs runs)"
  echo "cold start to the first frame, windowed offscreen 720x1280: median $(ms "$w") ms ($runs runs)"
  echo "the process alone (--help: libraries, start, exit):        median $(ms "$p") ms ($runs runs)"
  # The start-up by step, as the game logs it (one run each).
  rm -rf "$tmp/data"
  echo "headless: $("$bin" --headless --frames 1 "${common[@]}" 2>&1 | grep -i "start-up" || true)"
  rm -rf "$tmp/data"
  echo "windowed: $(SDL_VIDEODRIVER=offscreen "$bin" --frames 1 --size 720x1280 "${common[@]}" 2>&1 | grep -i "start-up" || true)"
fi

if [ -z "$only" ] || [ "$only" = speed ]; then
  rm -rf "$tmp/data"
  "$bin" --headless --autoplay --level "$level" "${common[@]}" --trace "$tmp/trace.jsonl" >/dev/null 2>&1 || true
  win=$(python3 -c "
import json,sys
for line in open(sys.argv[1]):
    e = json.loads(line)
    if e.get('ev') == 'win': print(e['frame']); break
else: print('')" "$tmp/trace.jsonl")
  if [ -z "$win" ]; then echo "level $level seed $seed: the bot did not win within the default frames"; else
    whole=$(median "$bin --headless --autoplay --level $level --frames $win ${common[*]}")
    first=$(median "$bin --headless --autoplay --level $level --frames 1 ${common[*]}")
    python3 - "$win" "$whole" "$first" "$level" "$seed" <<'EOF'
import sys
win, whole, first = int(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3])
played = win / 60.0
loop = max(1e-9, whole - first)
print(f"bot play of level {sys.argv[4]} seed {sys.argv[5]} to the win ({win} frames, {played:.1f} s of play):")
print(f"  whole command {whole*1000:.0f} ms = {played/whole:.1f}x real time; loop alone {loop*1000:.0f} ms = {played/loop:.1f}x real time")
print(f"  the same command for one frame (start-up, first frame, exit): {first*1000:.0f} ms")
EOF
    # Where the one-frame command goes: the game's start-up line of that run (one run).
    rm -rf "$tmp/data"
    echo "  level $level: $("$bin" --headless --autoplay --level "$level" --frames 1 "${common[@]}" 2>&1 | grep -i "start-up" | sed 's/^\[info\] //' || true)"
  fi
fi

if [ -z "$only" ] || [ "$only" = script ]; then
  python3 - "$events" "$tmp/script.json" <<'EOF'
import json, sys
n, path = int(sys.argv[1]), sys.argv[2]
# Taps and swipes in a storm, out of time order, as a recorder that appends per finger might write them.
ev = []
for i in range(n):
    t = 5.0 + (i * 7919 % n) * 0.01
    if i % 4 == 3: ev.append({"t": t, "swipe": [[300, 1000], [800, 1100]], "duration": 0.2})
    else: ev.append({"t": t, "tap": [100 + i % 800, 300 + i % 1200]})
json.dump({"screen": [1080, 1920], "events": ev}, open(path, "w"))
EOF
  r="$runs"; [ "$events" -ge 20000 ] && runs=1
  s=$(median "$bin --headless --frames 1 --script $tmp/script.json ${common[*]}")
  b=$(median "$bin --headless --frames 1 ${common[*]}")
  runs="$r"
  python3 -c "import sys; s,b=float(sys.argv[1]),float(sys.argv[2]); print(f'loading a {sys.argv[3]}-event script: {s*1000:.0f} ms for the command, {max(0,s-b)*1000:.0f} ms more than without it')" "$s" "$b" "$events"
fi
