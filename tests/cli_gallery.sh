#!/usr/bin/env bash
# veskribbon gallery: renders the look-review picture headless, as a PNG of the fixed size,
# with both colour schemes; bad arguments give a message and exit code 2.
set -euo pipefail
: "${VESKRIBBON:?VESKRIBBON must name the veskribbon program}"
export QT_QPA_PLATFORM=offscreen

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

"$VESKRIBBON" gallery -o "$WORK/startup.png"
"$VESKRIBBON" gallery -o "$WORK/defaults.png" --defaults

python3 - "$WORK" <<'PY'
import struct, sys, zlib
work = sys.argv[1]
failures = []

def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        failures.append(f"{path}: not a PNG")
        return None
    width, height = struct.unpack(">II", data[16:24])
    # the picture is not blank: its compressed pixel data is far larger than a flat image's
    idat, pos = b"", 8
    while pos < len(data):
        n = struct.unpack(">I", data[pos:pos + 4])[0]
        if data[pos + 4:pos + 8] == b"IDAT":
            idat += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    return width, height, len(zlib.decompress(idat)), len(idat)

shapes = {}
for name in ("startup", "defaults"):
    got = read_png(f"{work}/{name}.png")
    if got is None:
        continue
    width, height, raw, packed = got
    if (width, height) != (1320, 610):
        failures.append(f"{name}: size {width} x {height}, wants 1320 x 610")
    if packed < 20000:
        failures.append(f"{name}: only {packed} bytes of pixel data; the picture looks empty")
    shapes[name] = packed
if len(shapes) == 2 and open(f"{work}/startup.png", "rb").read() == open(f"{work}/defaults.png", "rb").read():
    failures.append("the two colour schemes gave the same picture")
for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
PY

bad() {
  local rc=0
  "$VESKRIBBON" gallery "$@" > "$WORK/out" 2> "$WORK/err" || rc=$?
  if [ "$rc" -ne 2 ] || ! grep -q "gallery" "$WORK/err"; then
    echo "FAIL: gallery $* gave exit $rc, stderr: $(cat "$WORK/err")"; exit 1
  fi
}
bad
bad -o
bad --shade -o "$WORK/x.png"
bad -o "$WORK/a.png" -o "$WORK/b.png"

# an unwritable destination is reported, not silently skipped
rc=0
"$VESKRIBBON" gallery -o "$WORK/no/such/dir/g.png" 2> "$WORK/err" || rc=$?
if [ "$rc" -ne 1 ] || ! grep -q "cannot write" "$WORK/err"; then
  echo "FAIL: unwritable destination gave exit $rc, stderr: $(cat "$WORK/err")"; exit 1
fi
echo "gallery: ok"
