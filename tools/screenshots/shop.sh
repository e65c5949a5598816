#!/usr/bin/env bash
# Takes the shop's screenshots (docs/screenshots/shop-*.png) with the game's own screenshot option
# (offscreen, 720x1280), from saves seeded with the save tool.
# Usage: tools/screenshots/shop.sh [build/release/app/shatterhouse] [build/release/tools/savetool/shatterhouse-save]
set -euo pipefail
cd "$(dirname "$0")/../.."
game=${1:-build/release/app/shatterhouse}
savetool=${2:-build/release/tools/savetool/shatterhouse-save}
out=docs/screenshots
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy
# SH_ASSETS=dir takes the content from another folder (an exported copy while the tree is busy).
assets=()
[ -n "${SH_ASSETS:-}" ] && assets=(--assets "$SH_ASSETS")

# A level-11 save with coins, a few characters and weapons owned, the hammer at the top tier.
seed() {  # folder
  mkdir -p "$1"
  "$game" "${assets[@]}" --headless --frames 1 --data-dir "$1" >/dev/null 2>&1
  "$savetool" dump "$1/SaveData.dat" | python3 -c '
import json, sys
d = json.load(sys.stdin)
d["level"] = 10
d["coins"] = 5400
d["ownedCharacters"] += ["Robber", "Hipster", "Batman", "Thor"]
d["ownedWeapons"] += [{"key": "Hammer", "tier": 2}, {"key": "Iron", "tier": 1}, {"key": "Pot", "tier": 0}]
print(json.dumps(d))' | "$savetool" write "$1/SaveData.dat"
}

shot() {  # name frame script
  local name=$1 frame=$2 script=$3
  local data="$tmp/data-$name"
  seed "$data"
  "$game" "${assets[@]}" --headless --size 720x1280 --seed 4 --data-dir "$data" --frames $((frame + 1)) --script "$script" \
          --screenshot "$out/$name.png" --screenshot-frame "$frame" 2>/dev/null
  echo "$out/$name.png"
}

# Taps in 720x1280 pixels: the lobby's shop buttons, the page-forward arrow, cards and buttons.
script() {  # file events...
  local f=$1
  shift
  local IFS=,
  echo "{\"screen\": [720, 1280], \"events\": [$*]}" > "$f"
}
W='{"t": 1.5, "tap": [641, 1133]}'
C='{"t": 1.5, "tap": [79, 1133]}'
NEXT='{"t": 2.2, "tap": [662, 775]}'
script "$tmp/w1.json" "$W"
script "$tmp/w2.json" "$W" "$NEXT" '{"t": 2.8, "tap": [360, 567]}'
script "$tmp/c1.json" "$C" '{"t": 2.2, "tap": [167, 600]}'
script "$tmp/c2.json" "$C" "$NEXT" '{"t": 2.8, "tap": [553, 600]}'
# On page 2 the grenade (not owned), then the coin button: a random weapon of its group unlocks.
script "$tmp/buy.json" "$W" "$NEXT" '{"t": 2.8, "tap": [167, 567]}' '{"t": 3.3, "tap": [517, 288]}'

shot shop-weapons-page1 150 "$tmp/w1.json"
shot shop-weapons-page2 200 "$tmp/w2.json"
shot shop-characters-page1 170 "$tmp/c1.json"
shot shop-characters-page2 200 "$tmp/c2.json"
shot shop-purchase-effect 223 "$tmp/buy.json"
# On page 2 the iron (tier 1), then the upgrade button: the card goes to the top tier.
script "$tmp/up.json" "$W" "$NEXT" '{"t": 2.8, "tap": [553, 567]}' '{"t": 3.3, "tap": [517, 288]}'
shot shop-weapon-upgraded 250 "$tmp/up.json"
