#!/usr/bin/env bash
# The people's screenshots (docs/screenshots/people-*.png), with the game's own screenshot option
# (headless, offscreen, 720x1280, fixed frame time, so the bot's runs repeat frame for frame).
# Usage: tools/screenshots/people.sh [build/release/app/shatterhouse]
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${1:-build/release/app/shatterhouse}
out=docs/screenshots
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy

shot() {  # name frame seed args...
  local name=$1 frame=$2 seed=$3
  shift 3
  local data="$tmp/data-$name"
  mkdir -p "$data"
  "$game" --headless --size 720x1280 --seed "$seed" --data-dir "$data" --frames $((frame + 1)) \
          --screenshot "$out/$name.png" --screenshot-frame "$frame" "$@" 2>/dev/null
  echo "$out/$name.png"
}

shot people-dancing 150 4 --level 14
shot people-sitting 150 4 --level 11
shot people-sleeping 150 4 --level 12
# Boss room, the bot's throws (seed 2): the dancer is knocked down at frame 195 and gets up at 375.
shot people-ragdoll-fall 203 2 --level 14 --autoplay
shot people-getting-up 395 2 --level 14 --autoplay
