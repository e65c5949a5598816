#!/usr/bin/env bash
# Takes the look-and-feel screenshots (lobby at 9:16 and 19.5:9, the HUD mid-level, a hit, an
# explosion, a broken room, the win moment, the settings popup) of one seeded autoplay run of level
# 13 (and the tutorial of level 1), with the game's own screenshot option (offscreen).
# Usage: tools/screenshots/look.sh PREFIX [build/release/app/shatterhouse]   (PREFIX: before or after)
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=${1:?before or after}
game=${2:-build/release/app/shatterhouse}
out=docs/screenshots
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy

shot() {  # name size frame args...
  local name=$1 size=$2 frame=$3
  shift 3
  local data="$tmp/data-$name"
  mkdir -p "$data"
  "$game" --headless --size "$size" --seed 4 --data-dir "$data" --frames $((frame + 1)) \
          --screenshot "$out/$prefix-$name.png" --screenshot-frame "$frame" "$@" 2>/dev/null
  echo "$out/$prefix-$name.png"
}

# A scripted tap on the settings gear (top-left of the lobby) at 1.5 s.
cat > "$tmp/settings.json" <<'JSON'
{"screen": [1080, 1920], "events": [{"t": 1.5, "tap": [100, 178]}]}
JSON

shot lobby-9x16 1080x1920 60 --level 12
shot lobby-19.5x9 1080x2340 60 --level 12
shot settings 1080x1920 150 --level 12 --script "$tmp/settings.json"
shot tutorial 1080x1920 100 --level 0
shot hud 1080x1920 300 --level 12 --autoplay
shot hit 1080x1920 135 --level 12 --autoplay
shot explosion 1080x1920 229 --level 12 --autoplay
shot broken-room 1080x2340 640 --level 12 --autoplay
shot win 1080x1920 700 --level 12 --autoplay
