#!/usr/bin/env bash
# Bot play of a level over several seeds, counted with callgrind (repeatable on a loaded machine).
# Every physics change makes the bot play a different game (random draws follow the breaks), so one
# seed's time to the win ranks changes badly; the instructions a frame of play cost, over several
# seeds, each played to its own win, rank them well.
#   bench/game/bot_seeds.sh [BINARY [BINARY2]] [-- ASSETS]
# For each seed: a plain run finds the frame of the win, then callgrind counts the command to that
# frame and the same command for one frame (start-up, first frame, exit); the loop is the difference.
# SH_BENCH_LEVEL (0-based, default 10), SH_BENCH_SEEDS ("1 2 3 4 5 6"), SH_BENCH_JOBS (seeds counted at
# once, default 6) change what is run. Needs valgrind.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
bins=()
assets="$here/assets"
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then assets="$(realpath "$2")"; shift 2; else bins+=("$(realpath "$1")"); shift; fi
done
[ ${#bins[@]} -eq 0 ] && bins=("$here/build/release/app/shatterhouse")
level="${SH_BENCH_LEVEL:-10}"
seeds="${SH_BENCH_SEEDS:-1 2 3 4 5 6}"
jobs="${SH_BENCH_JOBS:-6}"
command -v valgrind >/dev/null || { echo "needs valgrind"; exit 1; }
tmp="$(mktemp -d /tmp/sh-seeds-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy

count() {  # instructions of a command, from callgrind's summary
  local out="$1"; shift
  valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1 || true
  awk '/^summary:/ {print $2}' "$out"
}

one() {  # binary index, binary, seed -> "seed win total first"
  local i="$1" bin="$2" s="$3" d="$tmp/$1-$3"
  mkdir -p "$d"
  local common=(--headless --autoplay --level "$level" --seed "$s" --assets "$assets")
  "$bin" "${common[@]}" --frames 3600 --data-dir "$d/w" --trace "$d/trace.jsonl" >/dev/null 2>&1 || true
  local win
  win=$(python3 -c "
import json,sys
for line in open(sys.argv[1]):
    e = json.loads(line)
    if e.get('ev') == 'win': print(e['frame']); break
else: print('')" "$d/trace.jsonl")
  if [ -z "$win" ]; then echo "$s - - -" > "$d/r"; return; fi
  local total first
  total=$(count "$d/cg" "$bin" "${common[@]}" --frames "$win" --data-dir "$d/a")
  first=$(count "$d/cg1" "$bin" "${common[@]}" --frames 1 --data-dir "$d/b")
  echo "$s $win $total $first" > "$d/r"
}

for i in "${!bins[@]}"; do
  for s in $seeds; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.5; done
    one "$i" "${bins[$i]}" "$s" &
  done
done
wait

for i in "${!bins[@]}"; do
  echo "${bins[$i]} (level $level):"
  for s in $seeds; do cat "$tmp/$i-$s/r"; done | python3 -c '
import sys
rows = [l.split() for l in sys.stdin if l.strip()]
frames = loop = 0
for s, win, total, first in rows:
    if win == "-": print(f"  seed {s}: no win within 3600 frames"); continue
    w, t, f = int(win), int(total), int(first)
    l = t - f
    frames += w; loop += l
    print(f"  seed {s}: win at frame {w} ({w/60:.1f} s), command {t/1e9:.2f} G instructions, one frame {f/1e6:.0f} M, loop {l/w/1e6:.2f} M a frame")
if frames:
    print(f"  all seeds: {frames} frames, loop {loop/frames/1e6:.2f} M instructions a frame ({frames/60/(loop/1e9):.2f} s of play per 10^9)")
'
done
