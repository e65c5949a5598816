#!/usr/bin/env bash
# The developer menu open over each showcase room (docs/screenshots/debug-menu-<room>.png;
# debug-menu-showcase.png is the office), offscreen at 720x1280. Development builds only.
# Usage: tools/screenshots/debug_menu.sh [build/release/app/shatterhouse]
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${1:-build/release/app/shatterhouse}
out=docs/screenshots
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=4
for room in Ragdolls Office School Simpsons Chandelier Thief Sleeping; do
  name=$(echo "$room" | tr 'A-Z' 'a-z')
  [ "$room" = Simpsons ] && name=family-room
  "$game" --headless --size 720x1280 --dev-menu-room "$room" --frames 91 --data-dir "$tmp/$room" \
          --screenshot "$out/debug-menu-$name.png" --screenshot-frame 90 >/dev/null 2>&1
  echo "$out/debug-menu-$name.png"
done
cp "$out/debug-menu-office.png" "$out/debug-menu-showcase.png"
