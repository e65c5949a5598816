#!/usr/bin/env bash
# Takes the README's screenshots with the game's own screenshot option (offscreen, 720x1280).
# Usage: tools/screenshots/take.sh [build/release/app/shatterhouse]
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${1:-build/release/app/shatterhouse}
out=docs/screenshots
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy

shot() {  # name frame args...
  local name=$1 frame=$2
  shift 2
  local data="$tmp/data-$name"
  mkdir -p "$data"
  "$game" --headless --size 720x1280 --seed 4 --data-dir "$data" --frames $((frame + 1)) \
          --screenshot "$out/$name.png" --screenshot-frame "$frame" "$@" 2>/dev/null
  echo "$out/$name.png"
}

# A scripted tap on the settings gear (top-left of the lobby) at 1.5 s.
cat > "$tmp/settings.json" <<'JSON'
{"screen": [720, 1280], "events": [{"t": 1.5, "tap": [66, 119]}]}
JSON

shot game-lobby 90 --level 12
shot game-tutorial 100 --level 0
shot game-settings 150 --level 12 --script "$tmp/settings.json"
shot room-kitchen 90 --level 10
shot room-livingroom 90 --level 11
shot room-bedroom 90 --level 12
shot room-boss 90 --level 14
shot room-tutorial-4 90 --level 3
shot smash-before 100 --level 13 --autoplay
shot smash-during 330 --level 13 --autoplay
shot smash-after 900 --level 13 --autoplay
