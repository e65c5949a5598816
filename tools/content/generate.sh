#!/bin/sh
# Regenerates the committed content: weapons, textures and materials (if their generator is
# here), then the house (furniture, objects, room shells, outsides, layouts, room data), then
# the people (body, looks, clips, controllers, hats, effects).
# Same bytes on every run.  Then checks the house, and writes the binary forms of the glTF files
# with the game's own tool (build it first: cmake --build --preset release --target gltfbin).
set -e
cd "$(dirname "$0")"
PY=/usr/bin/python3
if [ -f weapons/generate.py ]; then
    "$PY" weapons/generate.py
fi
"$PY" rooms/generate.py
"$PY" people/generate.py
"$PY" people/persons.py
"$PY" check_rooms.py
"${SH_GLTFBIN:-../../build/release/tools/gltfbin/gltfbin}" ../../assets  # binary forms of the .gltf files
