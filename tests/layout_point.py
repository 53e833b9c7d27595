#!/usr/bin/env python3
"""Usage: layout_point.py LAYOUT NAME PART

Prints "X Y", a point inside the element NAME of LAYOUT (the JSON that `veskribbon layout`
writes), in ribbon pixels. PART is centre, top (5 pixels below the top edge), bottom (5 above
the bottom edge), right (5 left of the right edge) or launcher (inside a chunk's dialog
launcher, 14 x 13 pixels 4 from its corner). Exits with a message when there is no NAME.
"""
import json
import sys

layout, name, part = json.load(open(sys.argv[1])), sys.argv[2], sys.argv[3]
found = None
for group in ("tabs", "toolbar", "chunks"):
    for element in layout[group]:
        if element["name"] == name:
            found = element["rect"]
        for item in element.get("items", []):
            if item["name"] == name:  # chunk items: left relative to the chunk, top absolute
                found = [element["rect"][0] + item["rect"][0]] + item["rect"][1:]
if found is None:
    sys.exit("no element " + name)
x, y, w, h = found
cx, cy = x + w // 2, y + h // 2
print(*{"centre": (cx, cy), "top": (cx, y + 5), "bottom": (cx, y + h - 5), "right": (x + w - 5, cy),
        "launcher": (x + w - 11, y + h - 10)}[part])
