#!/usr/bin/env python3
"""Checks that the guide's code blocks are the example files they name.

A page shows an example as a line `<!-- example: examples/NAME -->` followed by a fenced code
block; the block must be the file's text exactly, so that what the page shows is what the
build compiles. A page naming a missing file, or a marker without a block, fails too.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent)
marker = re.compile(r"^<!-- example: (\S+) -->$")
failures = []
shown = 0
for page in sorted(root.glob("*.md")):
    lines = page.read_text(encoding="utf-8").split("\n")
    for i, line in enumerate(lines):
        m = marker.match(line)
        if not m:
            continue
        where = f"{page.name}:{i + 1}"
        path = root / m.group(1)
        if not path.is_file():
            failures.append(f"{where}: no file {m.group(1)}")
            continue
        if i + 1 >= len(lines) or not lines[i + 1].startswith("```"):
            failures.append(f"{where}: no code block after the marker")
            continue
        end = next((j for j in range(i + 2, len(lines)) if lines[j] == "```"), None)
        if end is None:
            failures.append(f"{where}: the code block is not closed")
            continue
        block = "\n".join(lines[i + 2:end]) + "\n"
        if block != path.read_text(encoding="utf-8"):
            failures.append(f"{where}: the block differs from {m.group(1)}")
        shown += 1
for f in failures:
    print(f, file=sys.stderr)
if failures:
    sys.exit(1)
if shown == 0:
    print(f"no example markers in the pages of {root}", file=sys.stderr)
    sys.exit(1)
