#!/usr/bin/env bash
# Builds the browser build's libraries (Bullet, SDL2, SDL2_mixer, FreeType) from Debian's own source
# packages with emscripten, into a prefix that is kept between runs. Prints the prefix.
# Usage: tools/web/build-deps.sh [PREFIX]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=${SH_JOBS:-$(nproc 2>/dev/null || echo 2)}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/shatterhouse-web
# The prefix is named after this script's contents and the emscripten version, so a change of either
# builds afresh instead of reusing libraries made another way.
emver=$(emcc --version 2>/dev/null | sed -n 1p)
stamp=$( (cat "$0"; echo "$emver") | sha256sum | cut -c1-12)
prefix=${1:-$cache/deps-$stamp}
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

src=$cache/src
mkdir -p "$src" "$prefix/include"
log=$cache/build-deps.log
: >"$log"

# Unpacked Debian source trees, fetched once with apt-get source (deb-src lines are set up by scripts/web).
fetch() {  # fetch PACKAGE -> prints the unpacked folder
  local pkg=$1 dir
  dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$2-[0-9]*" | head -n 1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -qq "$pkg" >>"$log" 2>&1)
    dir=$(find "$src" -maxdepth 1 -mindepth 1 -type d -name "$2-[0-9]*" | head -n 1)
  fi
  [ -n "$dir" ] || { echo "could not fetch the source package $pkg (see $log)" >&2; exit 1; }
  echo "$dir"
}

build() {  # build SOURCE_DIR NAME CMAKE_ARGS...
  local dir=$1 name=$2; shift 2
  # Each library's build folder is named after its own options, so a change to one rebuilds that one.
  local key
  key=$(echo "$dir $* $emver" | sha256sum | cut -c1-12)
  local b=$cache/build-$name-$key
  echo "building $name" >&2
  if [ ! -f "$b/.built" ]; then
    emcmake cmake -S "$dir" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF "$@" >>"$log" 2>&1
    cmake --build "$b" -j "$jobs" >>"$log" 2>&1
    touch "$b/.built"
  fi
  cmake --install "$b" --prefix "$prefix" >>"$log" 2>&1
}

bullet=$(fetch bullet bullet)
build "$bullet" bullet -DUSE_DOUBLE_PRECISION=OFF -DBUILD_EXTRAS=OFF -DBUILD_BULLET2_DEMOS=OFF \
  -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
  -DINSTALL_LIBS=ON -DBUILD_BULLET3=OFF -DUSE_GLUT=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF

sdl=$(fetch libsdl2 libsdl2)
build "$sdl" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

mixer=$(fetch libsdl2-mixer libsdl2-mixer)
# WAV only: the game's sounds are WAV files, and the other decoders would need more libraries.
build "$mixer" sdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON \
  -DSDL2MIXER_CMD=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DCMAKE_PREFIX_PATH="$prefix"

freetype=$(fetch freetype freetype)
build "$freetype" freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# Google Benchmark, for running the same benchmarks in WebAssembly as on the desktop.
benchmark=$(fetch benchmark benchmark)
build "$benchmark" benchmark -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
  -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_LTO=OFF -DBENCHMARK_USE_BUNDLED_GTEST=OFF \
  -DBENCHMARK_ENABLE_INSTALL=ON -DCMAKE_CXX_FLAGS=-fexceptions -DGIT_VERSION=1.7.1

# Dear ImGui has no build system of its own: its sources are kept in the prefix and compiled by the
# game's browser build (the developer menu's host).
imgui=$(fetch imgui imgui)
rm -rf "$prefix/src/imgui" && mkdir -p "$prefix/src" && cp -r "$imgui" "$prefix/src/imgui"

# Header-only libraries come from Debian's -dev packages, linked into the prefix so that the browser
# build never puts the host's /usr/include on its include path.
for h in glm nlohmann stb tiny_gltf.h; do
  [ -e "/usr/include/$h" ] || { echo "missing /usr/include/$h" >&2; exit 1; }
  ln -sfn "/usr/include/$h" "$prefix/include/$h"
done
touch "$prefix/.complete"
echo "$prefix"
