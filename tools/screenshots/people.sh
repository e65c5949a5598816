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
shot people-getting-up 377 2 --level 14 --autoplay

# Every skin on a line-up: a preview scene (in a scratch assets folder that links to assets/)
# whose registry holds the catalogue; SkinLineup dresses one display model per implemented skin.
root="$tmp/assets"
mkdir -p "$root/scenes"
for n in assets/*; do [ "$(basename "$n")" = scenes ] || ln -s "$PWD/$n" "$root/$(basename "$n")"; done
cat > "$root/scenes/people_lineup.json" <<'JSON'
{"objects": [
  {"name": "Camera", "position": [0, 2.2, 5.6], "rotation": {"euler": [14, 180, 0]},
   "components": [{"type": "Camera", "fieldOfView": 42, "nearClipPlane": 0.05, "farClipPlane": 60,
                   "backgroundColor": "#dfe9f2"}]},
  {"name": "Sun", "rotation": {"euler": [45, 150, 0]},
   "components": [{"type": "Light", "color": "#fff4e0", "intensity": 1.05, "shadows": true}]},
  {"name": "Floor", "position": [0, -0.05, -0.9], "scale": [8, 0.1, 5],
   "components": [{"type": "MeshRenderer", "mesh": "primitive:cube", "material": "material:default"}]},
  {"name": "Lineup", "components": [{"type": "S", "characters": {"include": "data/characters.json"}},
                                    {"type": "SkinLineup", "spacing": 0.62, "perRow": 9, "rowDepth": 1.8}]}
]}
JSON
mkdir -p "$tmp/data-lineup"
"$game" --headless --assets "$root" --scene people_lineup --size 1280x720 --frames 62 \
        --screenshot "$out/people-skins.png" --screenshot-frame 60 --data-dir "$tmp/data-lineup" 2>/dev/null
echo "$out/people-skins.png"
