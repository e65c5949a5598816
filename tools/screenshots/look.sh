#!/usr/bin/env bash
# Takes the look-and-feel screenshots (lobby at 9:16 and 19.5:9, the tutorial, the HUD mid-level,
# a hit, an explosion, a broken room, the win moment, the settings popup) of one seeded autoplay
# run of level 13, and frame strips (every 3rd frame for 2 s) of a hit and of a blast, with the
# game's own screenshot option (offscreen). The frames of the hit, the blast and the win are those
# of this build's seeded run (see its --trace: "break", "explosion", "win").
# Usage: tools/screenshots/look.sh PREFIX [build/release/app/shatterhouse]   (PREFIX: before or after)
# Environment: HIT, BLAST, WIN (frames), STILLS=0 to skip the single shots, STRIPS=0 the strips.
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix=${1:?before or after}
game=${2:-build/release/app/shatterhouse}
hit=${HIT:-164}
blast=${BLAST:-602}
win=${WIN:-702}
out=docs/screenshots
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy

run() {  # data-name args...
  local data="$tmp/data-$1"
  shift
  mkdir -p "$data"
  "$game" --headless --seed 4 --data-dir "$data" "$@" 2>/dev/null
}

shot() {  # name size frame args...
  local name=$1 size=$2 frame=$3
  shift 3
  run "$name" --size "$size" --frames $((frame + 1)) --screenshot "$out/$prefix-$name.png" --screenshot-frame "$frame" "$@"
  echo "$out/$prefix-$name.png"
}

# A scripted tap on the settings gear (top-left of the lobby) at 1.5 s.
cat > "$tmp/settings.json" <<'JSON'
{"screen": [1080, 1920], "events": [{"t": 1.5, "tap": [100, 178]}]}
JSON

if [ "${STILLS:-1}" != 0 ]; then
shot lobby-9x16 1080x1920 60 --level 12
shot lobby-19.5x9 1080x2340 60 --level 12
shot settings 1080x1920 150 --level 12 --script "$tmp/settings.json"
shot tutorial 1080x1920 100 --level 0
shot hud 1080x1920 300 --level 12 --autoplay
shot hit 1080x1920 $((hit + 2)) --level 12 --autoplay
shot explosion 1080x1920 $((blast + 3)) --level 12 --autoplay
shot broken-room 1080x2340 $((win + 70)) --level 12 --autoplay
shot win 1080x1920 $((win + 7)) --level 12 --autoplay
fi

if [ "${STRIPS:-1}" != 0 ]; then
  # 40 pictures 3 frames apart: 2 s at 60 frames a second, from just before the moment.
  for strip in hit:$((hit - 2)) blast:$((blast - 2)); do
    name=${strip%%:*}
    from=${strip##*:}
    mkdir -p "$tmp/$name"
    run "strip-$name" --size 540x960 --frames $((from + 121)) --level 12 --autoplay \
        --screenshot "$tmp/$name/f.png" --screenshot-frame "$from" --screenshot-count 40 --screenshot-step 3
    /usr/bin/python3 tools/screenshots/strip.py "$out/$prefix-strip-$name.png" 8 "$tmp/$name"/f-*.png
    echo "$out/$prefix-strip-$name.png"
  done
fi
