"""Shared helpers of the content generators.

gltf     -- the Mesh container, primitive builders and the glTF 2.0 writer
palette  -- the palette swatch layout, palette variants, PNG writing
"""
