#!/usr/bin/env bash
# veskribbon layout: the demo window's ribbon at several widths and on every tab, as JSON;
# the Font chunk's stage positions, the Insert tab's collapse walk, and argument errors.
set -euo pipefail
: "${VESKRIBBON:?VESKRIBBON must name the veskribbon program}"
: "${VESK_SOURCE_DIR:?VESK_SOURCE_DIR must name the source folder}"
export QT_QPA_PLATFORM=offscreen

DEMO="$VESK_SOURCE_DIR/demo/QuorvelMainWin.vrd"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

TABS=$("$VESKRIBBON" layout "$DEMO" --width 709 | python3 -c 'import json,sys; print(len(json.load(sys.stdin)["tabs"]))')
[ "$TABS" -gt 0 ] || fail "the demo ribbon has no tabs"

for W in 1 300 709 1920 4000; do
  for ((T = 0; T < TABS; T++)); do
    "$VESKRIBBON" layout "$DEMO" --width "$W" --tab "$T" > "$WORK/w$W-t$T.json" || fail "layout --width $W --tab $T"
  done
done

python3 - "$WORK" "$TABS" <<'PY'
import glob, json, os, sys

work, tab_count = sys.argv[1], int(sys.argv[2])

def fail(message):
    sys.exit("FAIL: " + message)

def rect(value, where):
    if not (isinstance(value, list) and len(value) == 4 and all(type(v) is int for v in value)):
        fail(f"{where}: not a rectangle [l,t,w,h]: {value!r}")
    if value[2] < 0 or value[3] < 0:
        fail(f"{where}: negative size {value!r}")

def keys(obj, expected, where):
    if not isinstance(obj, dict) or list(obj) != expected:
        fail(f"{where}: keys {list(obj) if isinstance(obj, dict) else obj!r}, expected {expected}")

ROWS = {"irFirst", "irSecond", "irThird", "irSplitFirst", "irSplitSecond"}

def check(doc, width, tab, where):
    keys(doc, ["width", "height", "tabIndex", "tabs", "toolbar", "chunks", "scroll"], where)
    keys(doc["scroll"], ["tabs", "chunks"], where + " scroll")
    for part, band in doc["scroll"].items():
        if band is None:
            continue
        keys(band, ["back", "forward", "view", "offset", "extent"], f"{where} {part} scroll")
        for r in ("back", "forward", "view"):
            rect(band[r], f"{where} {part} scroll {r}")
        b, f, v = band["back"], band["forward"], band["view"]
        if not (b[0] + b[2] <= v[0] and v[0] + v[2] <= f[0] and 0 <= band["offset"] <= max(0, band["extent"] - v[2])):
            fail(f"{where}: {part} scroll arrows {b} {f} around {v}, offset {band['offset']} of {band['extent']}")
    if doc["width"] != width or doc["tabIndex"] != tab or doc["height"] < 115:
        fail(f"{where}: width {doc['width']}, tabIndex {doc['tabIndex']}, height {doc['height']}")
    if len(doc["tabs"]) != tab_count:
        fail(f"{where}: {len(doc['tabs'])} tabs")
    for t in doc["tabs"]:
        keys(t, ["name", "caption", "visible", "rect", "naturalWidth"], where + " tab")
        rect(t["rect"], where + " tab " + t["name"])
        if t["rect"][2] > t["naturalWidth"]:
            fail(f"{where}: tab {t['name']} wider than its natural width")
    # Tabs narrower than their share keep their natural width and the wider ones share the
    # rest: the room left before the toolbar is less than a pixel for each tab cut short.
    shown = [t for t in doc["tabs"] if t["visible"]]
    cut = [t for t in shown if t["rect"][2] < t["naturalWidth"]]
    if cut:
        share = min(t["rect"][2] for t in cut)
        for t in shown:
            if t not in cut and t["naturalWidth"] > share:
                fail(f"{where}: tab {t['name']} keeps {t['naturalWidth']} while others are cut to {share}")
        end = doc["toolbar"][0]["rect"][0] if doc["toolbar"] else width
        room = end - 2 - shown[-1]["rect"][0] - shown[-1]["rect"][2]
        if doc["scroll"]["tabs"] is None and room >= len(cut):
            fail(f"{where}: {room} pixels left unused before the toolbar while {len(cut)} tabs are cut short")
    for t in doc["toolbar"]:
        keys(t, ["name", "rect"], where + " toolbar item")
        rect(t["rect"], where + " toolbar " + t["name"])
    if doc["toolbar"] and sum(t["rect"][2] for t in doc["toolbar"]) + doc["toolbar"][0]["rect"][0] != width - 1:
        fail(f"{where}: the toolbar does not end one pixel before the right edge")
    # Tabs that overflow the strip even at their narrowest, and chunks the band, scroll.
    space = (doc["toolbar"][0]["rect"][0] + 1 if doc["toolbar"] else width) - 48
    if shown and (shown[-1]["rect"][0] + shown[-1]["rect"][2] - shown[0]["rect"][0] > space) != (doc["scroll"]["tabs"] is not None):
        fail(f"{where}: tabs end at {shown[-1]['rect'][0] + shown[-1]['rect'][2]}, scroll {doc['scroll']['tabs']}")
    chunks = doc["chunks"]
    band = doc["scroll"]["chunks"]
    if chunks and (sum(c["rect"][2] for c in chunks) + 2 * (len(chunks) - 1) > width - 10) != (band is not None):
        fail(f"{where}: chunks {[c['rect'] for c in chunks]} at width {width}, scroll {band}")
    x = 4 if band is None else band["view"][0] - band["offset"]
    for c in doc["chunks"]:
        keys(c, ["name", "caption", "rect", "stage", "collapsed", "collapsable", "priority", "stageWidths",
                 "collapsedWidth", "items"], where + " chunk")
        cw = where + " chunk " + c["name"]
        rect(c["rect"], cw)
        if c["rect"][0] != x or c["rect"][1] != 25 or c["rect"][3] != 86:
            fail(f"{cw}: placed at {c['rect']}, expected left {x}, top 25, height 86")
        x += c["rect"][2] + 2
        if c["stage"] not in (0, 1, 2) or (c["collapsed"] and not c["collapsable"]):
            fail(f"{cw}: stage {c['stage']}, collapsed {c['collapsed']}")
        expected = c["collapsedWidth"] if c["collapsed"] else c["stageWidths"][c["stage"]]
        if c["rect"][2] != expected or min(c["stageWidths"] + [c["collapsedWidth"]]) < 42:
            fail(f"{cw}: width {c['rect'][2]} for stage {c['stage']} of {c['stageWidths']}")
        shown = 0 if c["collapsed"] else c["stage"]
        for i in c["items"]:
            keys(i, ["name", "class", "row", "collapseToRow", "large", "stage", "rect", "stageRects"], cw + " item")
            iw = cw + " item " + i["name"]
            rect(i["rect"], iw)
            if i["row"] not in ROWS or i["collapseToRow"] not in ROWS:
                fail(f"{iw}: rows {i['row']}, {i['collapseToRow']}")
            if len(i["stageRects"]) != 3:
                fail(f"{iw}: {len(i['stageRects'])} stage rectangles")
            for s, r in enumerate(i["stageRects"]):
                rect(r, f"{iw} stage {s}")
                if r[2] > 0 and (r[0] < 4 or r[0] + r[2] + 4 > c["stageWidths"][s]):
                    fail(f"{iw}: stage {s} rectangle {r} outside the chunk's width {c['stageWidths'][s]}")
                if r[1] < 25 + 2 or r[1] + r[3] > 25 + 2 + 66:
                    fail(f"{iw}: stage {s} rectangle {r} outside the item band")
            if i["stage"] != shown or i["rect"] != i["stageRects"][shown]:
                fail(f"{iw}: shows {i['rect']} in stage {i['stage']}, expected stage {shown}")

files = sorted(glob.glob(os.path.join(work, "w*-t*.json")))
if len(files) != 5 * tab_count:
    fail(f"{len(files)} outputs")
docs = {}
for path in files:
    name = os.path.basename(path)[1:-5]
    width, tab = (int(v) for v in name.split("-t"))
    with open(path) as f:
        try:
            doc = json.load(f)
        except ValueError as e:
            fail(f"{name}: not JSON: {e}")
    check(doc, width, tab, f"width {width}, tab {tab}")
    docs[width, tab] = doc

# Home at 709 pixels: the Font chunk's stage positions (band top 25) and widths.
font = [c for c in docs[709, 0]["chunks"] if c["caption"] == "Font"]
if len(font) != 1:
    fail("the Home tab has no Font chunk")
font = font[0]
lefts0 = [4, 28, 52, 88, 112, 136, 160, 197, 233, 4, 28, 55]
tops0 = [25 + 39] * 9 + [25 + 10] * 3
lefts12 = [4, 28, 52, 88, 112, 136, 4, 41, 77, 116, 140, 163]
tops12 = [25 + 24] * 6 + [25 + 46] * 5 + [25 + 24]
got = [[r[0] for r in (i["stageRects"][s] for i in font["items"])] for s in range(3)]
tops = [[r[1] for r in (i["stageRects"][s] for i in font["items"])] for s in range(3)]
if got != [lefts0, lefts12, lefts12] or tops != [tops0, tops12, tops12]:
    fail(f"Font chunk lefts {got}, tops {tops}")
if font["stageWidths"] != [273, 191, 191] or font["collapsedWidth"] != 42:
    fail(f"Font chunk widths {font['stageWidths']}, button {font['collapsedWidth']}")
PY

# The Insert tab's walk, width by width through the whole collapsing range.
python3 - "$VESKRIBBON" "$DEMO" <<'PY'
import json, subprocess, sys

tool, demo = sys.argv[1:3]
WALK = [4, 7, 1, 6, 5, 0, 3, 2]

def layout(width):
    out = subprocess.run([tool, "layout", demo, "--width", str(width), "--tab", "1"], check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out)["chunks"]

def collapse(chunks, width):
    n, room = len(chunks), width - 10
    full = sum(c["stageWidths"][0] for c in chunks) + 2 * (n - 1)
    least = sum(c["collapsedWidth"] if c["collapsable"] else c["stageWidths"][2] for c in chunks) + 2 * (n - 1)
    if least >= room:
        return [(2, c["collapsable"]) for c in chunks]
    state = [[0, False] for _ in chunks]
    total = full
    for _ in range(3):
        for k in WALK:
            if total <= room or total <= least:
                return [tuple(s) for s in state]
            c, s = chunks[k], state[k]
            if s[0] < 2:
                total -= c["stageWidths"][s[0]] - c["stageWidths"][s[0] + 1]
                s[0] += 1
            elif c["collapsable"] and not s[1]:
                total -= c["stageWidths"][2] - c["collapsedWidth"]
                s[1] = True
    return [tuple(s) for s in state]

chunks = layout(709)
if [c["priority"] for c in chunks] != [5, 8, 0, 4, 10, 6, 7, 9]:
    sys.exit(f"FAIL: Insert tab priorities {[c['priority'] for c in chunks]}")
# The running totals of the walk when nothing ever fits: each is a width at which the pass
# stops one step earlier or later, so the widths around them show every state of the walk.
n = len(chunks)
least = sum(c["collapsedWidth"] if c["collapsable"] else c["stageWidths"][2] for c in chunks) + 2 * (n - 1)
totals, total, state = [], sum(c["stageWidths"][0] for c in chunks) + 2 * (n - 1), [[0, False] for _ in chunks]
for _ in range(3):
    for k in WALK:
        totals.append(total)
        c, s = chunks[k], state[k]
        if s[0] < 2:
            total -= c["stageWidths"][s[0]] - c["stageWidths"][s[0] + 1]
            s[0] += 1
        elif c["collapsable"] and not s[1]:
            total -= c["stageWidths"][2] - c["collapsedWidth"]
            s[1] = True
seen = set()
for width in sorted({t + 10 + d for t in totals + [least] if t > least - 2 for d in (-1, 0)}):
    chunks = layout(width)
    expected = collapse(chunks, width)
    got = [(c["stage"], c["collapsed"]) for c in chunks]
    if got != expected:
        sys.exit(f"FAIL: Insert tab at {width} pixels: {got}, the walk gives {expected}")
    seen.add(tuple(got))
if len(seen) < 10:
    sys.exit(f"FAIL: only {len(seen)} different collapse states of the Insert tab")
print(f"Insert tab: {len(seen)} collapse states checked")
PY

# Bad arguments: exit 2 with a message; unreadable or malformed descriptions: exit 1.
expect() {
  local code=$1 pattern=$2
  shift 2
  local rc=0
  "$VESKRIBBON" layout "$@" > "$WORK/out" 2> "$WORK/err" || rc=$?
  [ "$rc" -eq "$code" ] || fail "layout $* exited $rc, expected $code"
  grep -q -- "$pattern" "$WORK/err" || fail "layout $*: '$(cat "$WORK/err")' does not say '$pattern'"
  [ ! -s "$WORK/out" ] || fail "layout $* printed something"
}
expect 2 "--width W is required" "$DEMO"
expect 2 "FILE is missing" --width 300
expect 2 "--width wants a whole number" "$DEMO" --width 0
expect 2 "--width wants a whole number" "$DEMO" --width 12px
expect 2 "--width needs a value" "$DEMO" --width
expect 2 "--height wants a whole number" "$DEMO" --width 300 --height -5
expect 2 "--tab wants a tab index" "$DEMO" --width 300 --tab -1
expect 2 "--tab 99 names no tab" "$DEMO" --width 300 --tab 99
expect 2 "given twice" "$DEMO" --width 300 --width 400
expect 2 "unknown option" "$DEMO" --width 300 --stage 1
expect 2 "one FILE" "$DEMO" "$DEMO" --width 300
expect 1 "cannot read" "$WORK/missing.vrd" --width 300
printf 'object Broken: TVeskRibbon\n  Width = \n' > "$WORK/broken.vrd"
expect 1 "broken.vrd" "$WORK/broken.vrd" --width 300
printf 'object Form1: TForm\nend\n' > "$WORK/empty.vrd"
expect 1 "no TVeskRibbon" "$WORK/empty.vrd" --width 300

# A hidden tab cannot be the current one.
sed 's/^\(      object VeskRibbonTab2: TVeskRibbonTab\)$/\1\n        Visible = False/' "$DEMO" > "$WORK/hidden.vrd"
grep -q "Visible = False" "$WORK/hidden.vrd" || fail "could not hide the Insert tab"
expect 2 "hidden tab 'Insert'" "$WORK/hidden.vrd" --width 300 --tab 1

# A later tab current in a form whose tabs have handlers: freeing the form at the end selects
# no tab and calls no handler (it aborted with a double free), for layout and render alike.
cat > "$WORK/handlers.vrd" <<'VRD'
object F: TMyForm
  object R: TVeskRibbon
    object Tabs: TVeskRibbonTabs
      object T1: TVeskRibbonTab
        Caption = 'One'
        Checked = True
        OnCheckedChanged = TabChanged
      end
      object T2: TVeskRibbonTab
        Caption = 'Two'
        OnCheckedChanged = TabChanged
      end
    end
  end
end
VRD
for run in 1 2 3; do
  "$VESKRIBBON" layout "$WORK/handlers.vrd" --width 300 --tab 1 > "$WORK/handlers.json" || fail "layout --tab 1 of a form with tab handlers exited $?"
  "$VESKRIBBON" render "$WORK/handlers.vrd" --width 300 --tab 1 -o "$WORK/handlers.png" || fail "render --tab 1 of a form with tab handlers exited $?"
done
python3 -c 'import json,sys; sys.exit(json.load(open(sys.argv[1]))["tabIndex"] != 1)' "$WORK/handlers.json" || fail "layout --tab 1 did not show tab 1"

echo "veskribbon layout: all checks passed"
