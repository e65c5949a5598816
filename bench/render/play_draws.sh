#!/usr/bin/env bash
# Draw calls of ordinary play: the bot plays the heaviest rooms in a window (offscreen GLES at
# 720x1280, every effect playing: throws, breaks, explosions, outlines, coins, the level end),
# and the game's --frame-times columns give every frame's draw calls. Per room and binary: the
# worst frame of the 3D pass (shadow map, scene, outlines, particles; models drawn into the
# interface's atlas left out) and its 95th percentile, the worst of each part, the interface's
# worst, and how many frames drew more than 50 calls in the 3D pass.
# Run by hand; give two binaries to see them side by side on the same frames (a fixed --dt, so
# both simulate the same play whatever their speed):
#   bench/render/play_draws.sh [BINARY [BINARY2]]
# SH_BENCH_LEVELS (0-based, default 9-19), SH_BENCH_SEEDS (default 1,2,4), SH_BENCH_FRAMES
# (default 900, 15 s of play), SH_BENCH_JOBS (runs at once, default 4), LP_NUM_THREADS (the
# software rasteriser's threads per run, default 2) change what is run.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
bins=("$(realpath "${1:-$here/build/release/app/shatterhouse}")")
[ $# -ge 2 ] && bins+=("$(realpath "$2")")
levels="${SH_BENCH_LEVELS:-9,10,11,12,13,14,15,16,17,18,19}"
seeds="${SH_BENCH_SEEDS:-1,2,4}"
frames="${SH_BENCH_FRAMES:-900}"
jobs="${SH_BENCH_JOBS:-4}"
export LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
tmp="$(mktemp -d /tmp/sh-draws-XXXXXX)"
trap 'rm -rf "$tmp"' EXIT

# One run: binary number, level, seed, binary.
run() {
  local out="$tmp/$1-$2-$3"
  "$4" --size 720x1280 --dt 0.0166667 --frames "$frames" --level "$2" --seed "$3" --autoplay --consent yes \
    --assets "$here/assets" --data-dir "$out.data" --frame-times "$out.txt" >/dev/null 2>&1 || true
}
export -f run
export tmp frames here
for b in "${!bins[@]}"; do
  for level in ${levels//,/ }; do
    for seed in ${seeds//,/ }; do echo "$b $level $seed ${bins[$b]}"; done
  done
done | xargs -P "$jobs" -L 1 bash -c 'run "$@"' _

python3 - "$tmp" "${#bins[@]}" "$levels" "$seeds" "${bins[@]}" <<'EOF'
import sys
from pathlib import Path
tmp, nbins, levels, seeds = Path(sys.argv[1]), int(sys.argv[2]), sys.argv[3].split(","), sys.argv[4].split(",")
names = sys.argv[5:]
for i, n in enumerate(names):
    print(f"binary {i}: {n}")
cols = ["frames", "3D worst", "3D p95", "shadow", "outlines", "particles", "atlas", "UI", ">50"]
print(f"{'lvl/sd':7} {'bin':3} " + " ".join(f"{c:>9}" for c in cols))
worst = [0] * nbins
for level in levels:
    for seed in seeds:
        for b in range(nbins):
            f = tmp / f"{b}-{level}-{seed}.txt"
            rows = [[float(x) for x in l.split()] for l in f.read_text().splitlines() if l.strip()] if f.exists() else []
            rows = [r for r in rows if len(r) >= 10]
            if not rows:
                print(f"{level + '/' + seed:7} {b:3} (no frames: the run failed or the binary writes no draw counts)")
                continue
            d3 = sorted(int(r[4]) for r in rows)
            p95 = d3[min(len(d3) - 1, int(0.95 * (len(d3) - 1) + 0.5))]
            part = lambda k: max(int(r[k]) for r in rows)
            over = sum(1 for x in d3 if x > 50)
            worst[b] = max(worst[b], d3[-1])
            vals = [len(rows), d3[-1], p95, part(5), part(6), part(7), part(8), part(9), over]
            print(f"{level + '/' + seed:7} {b:3} " + " ".join(f"{v:>9}" for v in vals))
for b in range(nbins):
    print(f"binary {b}: worst 3D pass of every room {worst[b]} draw calls (goal: at most 50)")
EOF
