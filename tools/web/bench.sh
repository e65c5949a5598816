#!/usr/bin/env bash
# The heaviest moment of real rooms (every breakable broken at once, then the frames with every shard
# loose) and the shard heap, run natively and as WebAssembly under Node.js (the same V8 as Chromium),
# one after the other on one core each, so their ratio compares like with like.
#   tools/web/bench.sh            needs build/release (scripts/build); builds build/web-bench
# SH_BENCH_ROOMS / SH_BENCH_SECONDS pick the rooms and the measured time, as for bench_game.
set -euo pipefail
cd "$(dirname "$0")/../.."
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
command -v ccache >/dev/null && export EM_COMPILER_WRAPPER=ccache CCACHE_BASEDIR=$PWD
prefix=$(bash tools/web/build-deps.sh)
emcmake cmake -S . -B build/web-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSH_WEB_DEPS="$prefix" \
  -DSH_DEV_FEATURES=OFF -DSH_WEB_BENCH=ON >/dev/null
cmake --build build/web-bench -j "$(nproc)" --target bench_game bench_physics >/dev/null
export SH_BENCH_ROOMS=${SH_BENCH_ROOMS:-14} SH_BENCH_SECONDS=${SH_BENCH_SECONDS:-5} SH_BENCH_LEVERS=0
run() {  # run BENCH FILTER
  echo "== bench_$1, native"
  taskset -c 2 "build/release/bench/$1/bench_$1" "--benchmark_filter=$2" --benchmark_counters_tabular=true 2>&1
  echo "== bench_$1, WebAssembly (Node.js $(node --version))"
  # Node.js's fetch would make this emscripten load its WebAssembly as in a browser: run without it.
  taskset -c 2 node --no-experimental-fetch "build/web-bench/bench/$1/bench_$1.js" "--benchmark_filter=$2" --benchmark_counters_tabular=true 2>&1
}
run game '/Game/'
run physics 'ShardHeap/Layer/1000'

