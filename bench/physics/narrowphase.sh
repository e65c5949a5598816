#!/bin/bash
# Bot play of level 10 to each seed's own win, counted with callgrind: the loop's instructions a
# frame (the command less its first frame) and the narrowphase's (Bullet's dispatch of every
# pair: GJK, clipping, box-box) a frame. Any physics change makes the bot play another game, so
# compare the means over the seeds, not one seed.
#
# usage: bench/physics/narrowphase.sh [BINARY ...]     (default: build/release/app/shatterhouse)
#   SEEDS="1 2 3 4 5 6"  the seeds;  OUT=/tmp/narrowphase  where the runs are kept
#   SH_ASSETS            the assets the binaries read (the same for every binary compared)
# Runs the seeds of a binary side by side (one valgrind each); pin the whole script with taskset.
set -u
cd "$(dirname "$0")/../.."
seeds=${SEEDS:-1 2 3 4 5 6}
out=${OUT:-/tmp/narrowphase}
[ $# -eq 0 ] && set -- build/release/app/shatterhouse

count() {  # binary tag seed
    local bin=$1 dir=$2 s=$3 win total first narrow
    rm -rf "$dir/d$s" "$dir/e$s" "$dir/f$s"
    "$bin" --headless --autoplay --level 10 --frames 1500 --seed "$s" --data-dir "$dir/d$s" \
        --trace "$dir/t$s.jsonl" >/dev/null 2>&1
    win=$(grep -m1 '"ev":"win"' "$dir/t$s.jsonl" | python3 -c 'import json,sys; print(json.loads(sys.stdin.read())["frame"])' 2>/dev/null)
    if [ -z "$win" ]; then echo "seed $s: no win"; return; fi
    valgrind --tool=callgrind --callgrind-out-file="$dir/cg$s.out" "$bin" --headless --autoplay --level 10 \
        --frames "$win" --seed "$s" --data-dir "$dir/e$s" >/dev/null 2>&1
    valgrind --tool=callgrind --callgrind-out-file="$dir/first$s.out" "$bin" --headless --autoplay --level 10 \
        --frames 1 --seed "$s" --data-dir "$dir/f$s" >/dev/null 2>&1
    total=$(awk '/^summary:/ {print $2}' "$dir/cg$s.out")
    first=$(awk '/^summary:/ {print $2}' "$dir/first$s.out")
    narrow=$(callgrind_annotate --inclusive=yes "$dir/cg$s.out" 2>/dev/null |
        awk '/btCollisionDispatcher::dispatchAllCollisionPairs/ {gsub(",", "", $1); print $1; exit}')
    echo "seed $s $win $total $first ${narrow:-0}"
}

for bin in "$@"; do
    dir="$out/$(echo "$bin" | tr '/' '_')"
    mkdir -p "$dir"
    for s in $seeds; do count "$bin" "$dir" "$s" >"$dir/r$s.txt" & done
    wait
    echo "$bin"
    cat "$dir"/r*.txt | python3 -c '
import sys
rows = [l.split() for l in sys.stdin if l.startswith("seed") and "no win" not in l]
loops, narrows = [], []
for _, s, win, total, first, narrow in rows:
    win, total, first, narrow = int(win), int(total), int(first), int(narrow)
    loop = (total - first) / win / 1e6
    loops.append(loop); narrows.append(narrow / win / 1e6)
    print(f"  seed {s}: win at frame {win}, loop {loop:.2f} M a frame, narrowphase {narrow / win / 1e6:.2f} M a frame")
if rows:
    print(f"  mean of {len(rows)} seeds: loop {sum(loops) / len(loops):.2f} M a frame, narrowphase {sum(narrows) / len(narrows):.2f} M a frame")
'
done
