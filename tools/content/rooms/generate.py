#!/usr/bin/python3
"""Writes every asset of the house: furniture, small objects, room shells and their
breakables, outsides, rugs, layouts, tutorial rooms and the data assets that list them.
The same sources give the same bytes on every run."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import kit  # noqa: E402
import furniture  # noqa: E402
import layouts  # noqa: E402
import objects  # noqa: E402
import outside  # noqa: E402
import shells  # noqa: E402
import showcase  # noqa: E402


def main():
    pieces = list(furniture.PIECES.values()) + list(objects.PIECES.values()) + list(outside.OUTSIDE_PIECES.values())
    for p in pieces:
        p.write()
    for r in layouts.RUGS.values():
        r.write()
    written = set()
    for s in shells.SHELLS.values():
        s.write()
        for p in s.pieces:
            written.add(p.path)
    for o in outside.OUTSIDES.values():
        o.write()
    for lay in layouts.LAYOUTS.values():
        lay.write()
    showcase.write()
    data = os.path.join(kit.ASSETS, "data")
    kit.write_json(os.path.join(data, "rooms.json"), layouts.room_prefabs())
    kit.write_json(os.path.join(data, "tutorial_levels.json"), layouts.tutorial_levels())
    kit.write_json(os.path.join(data, "furniture.json"), layouts.furniture_prefabs())
    kit.write_json(os.path.join(data, "small_objects.json"), layouts.small_object_prefabs())
    print(f"wrote {len(pieces) + len(written)} breakable pieces, {len(shells.SHELLS)} shells, "
          f"{len(outside.OUTSIDES)} outsides, {len(layouts.LAYOUTS)} layouts, "
          f"{len(showcase.SHOWCASES)} showcase rooms")


if __name__ == "__main__":
    main()
