#!/usr/bin/env bash
# veskribbon colors: prints every colour slot with its derived or default value, as JSON: text
# slots kept readable on what they are drawn on, or (--exact) as derived; light or --dark.
set -euo pipefail
: "${VESKRIBBON:?VESKRIBBON must name the veskribbon program}"
export QT_QPA_PLATFORM=offscreen

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Every colour slot, in table order: name, group, default red green blue, default alpha
# (var: the writer's, opaque, none: no default, or a number), palette entry or "fixed".
cat > "$WORK/slots.txt" <<'TABLE'
clrRibbonBackground         RibbonBackground 191 219 255 var    5
clrTabOutline               RibbonBackground 141 178 227 var    12
clrTabOutlineEnd            RibbonBackground 147 182 229 var    14
clrTabBodyLight             RibbonBackground 240 246 254 var    2
clrTabBodyDark              RibbonBackground 219 230 245 var    3
clrTabSelectedFill          RibbonBackground 247 250 255 var    1
clrTabInnerLine             RibbonBackground 196 250 255 var    1
clrTabText                  RibbonBackground  21  66 139 opaque 24
clrTabHotOutline            RibbonBackground 181 181 181 var    12
clrTabSeparator             RibbonBackground 117 154 204 opaque 14
clrTabHotSelectedGlow       RibbonBackground 255 255 189 var    fixed
clrTabHotSelectedFill       RibbonBackground 249 237 198 var    fixed
clrTabHotSelectedOutline    RibbonBackground 196 172 145 var    fixed
clrTabHotSelectedOutlineEnd RibbonBackground 254 209  94 var    fixed
clrTabHotBodyLight          RibbonBackground 196 221 254 var    4
clrTabHotBodyDark           RibbonBackground 221 235 254 var    7
clrTabHotInnerLine          RibbonBackground 205 194 154 var    fixed
clrTabHotGlow               RibbonBackground 225 208 157 var    fixed
clrCollapsedChunkTint       RibbonBackground   -   -   - none   4
clrPanelBackground          ChunkPanel       191 219 255 var    8
clrPanelBorder              ChunkPanel       141 178 227 opaque 12
clrPanelShade               ChunkPanel       194 194 194 opaque 14
clrPanelHeaderTop           ChunkPanel       219 230 244 var    3
clrPanelHeaderBottom        ChunkPanel       207 221 239 var    6
clrPanelBodyTop             ChunkPanel       201 217 237 var    6
clrPanelBodyMiddle          ChunkPanel       208 225 240 var    4
clrPanelBodyBottom          ChunkPanel       231 242 255 var    3
clrChunkOutlineTop          Chunks           196 209 222 var    9
clrChunkOutlineBottom       Chunks           158 191 219 var    11
clrChunkCaptionBand1        Chunks           194 218 241 var    6
clrChunkCaptionBand2        Chunks           195 219 242 var    8
clrChunkCaptionBand3        Chunks           193 217 240 var    10
clrChunkText                Chunks            62 106 170 opaque 24
clrChunkHotOutlineTop       Chunks           173 199 222 var    12
clrChunkHotOutlineBottom    Chunks           126 173 211 var    14
clrChunkHotCaptionBand1     Chunks           200 224 255 var    4
clrChunkHotCaptionBand2     Chunks           200 224 255 var    5
clrChunkHotCaptionBand3     Chunks           214 237 255 var    8
clrLauncherGlyph            Chunks           102 142 175 var    20
clrLauncherHotBorder        Chunks           219 206 153 var    fixed
clrLauncherHotFace1         Chunks           255 252 253 var    fixed
clrLauncherHotFace2         Chunks           255 239 167 var    fixed
clrLauncherHotFace3         Chunks           255 217 117 var    fixed
clrLauncherHotFace4         Chunks           255 227 152 var    fixed
clrLauncherActiveGlyph      Chunks           102 142 175 var    fixed
clrLauncherPressedBorder    Chunks           164 152 106 var    fixed
clrLauncherPressedFace1     Chunks           220 209 178 var    fixed
clrLauncherPressedFace2     Chunks           234 198 141 var    fixed
clrLauncherPressedFace3     Chunks           255 167  56 var    fixed
clrLauncherPressedFace4     Chunks           255 204  78 var    fixed
clrLauncherPressedInner     Chunks           192 185 165 var    fixed
clrLauncherGlyphDisabled    Chunks           146 177 206 var    12
clrCollapsedFace1           Chunks           220 232 248 var    5
clrCollapsedFace2           Chunks           199 217 243 var    7
clrCollapsedFace3           Chunks           186 209 240 var    8
clrCollapsedFace4           Chunks           200 218 240 var    5
clrCollapsedFace5           Chunks           214 238 254 var    4
clrCollapsedFace6           Chunks           165 191 213 var    13
clrCollapsedFace7           Chunks           148 185 213 var    15
clrCollapsedBorder          Chunks           170 195 217 var    9
clrCollapsedInner           Chunks           195 217 242 var    11
clrCollapsedHotGlow         Chunks           168 184 196 var    18
clrCollapsedHotFace1        Chunks           240 244 250 var    3
clrCollapsedHotFace2        Chunks           226 234 245 var    5
clrCollapsedHotFace3        Chunks           216 227 241 var    5
clrCollapsedHotFace4        Chunks           212 226 241 var    3
clrCollapsedHotFace5        Chunks           214 237 253 var    2
clrCollapsedHotFace6        Chunks           186 205 225 var    8
clrCollapsedHotFace7        Chunks           177 230 235 var    12
clrCollapsedDownFace1       Chunks           173 194 220 var    14
clrCollapsedDownFace2       Chunks           136 167 208 var    12
clrCollapsedDownFace3       Chunks           118 153 200 var    14
clrCollapsedDownFace4       Chunks           141 178 223 var    11
clrCollapsedDownFace5       Chunks           180 213 253 var    10
clrCollapsedDownFace6       Chunks           135 156 175 var    16
clrCollapsedDownFace7       Chunks           177 199 217 var    18
clrCollapsedDownInner       Chunks           195 217 242 var    18
clrItemText                 Items             21  66 139 opaque 27
clrItemArrow                Items             86 125 177 var    24
clrItemArrowShadow          Items            234 242 249 var    1
clrItemTextDisabled         Items            141 141 141 opaque 14
clrItemArrowDisabled        Items            183 183 183 var    12
clrButtonHotFace1           Items            255 253 222 var    fixed
clrButtonHotFace2           Items            255 231 143 var    fixed
clrButtonHotFace3           Items            255 215  74 var    fixed
clrButtonHotFace4           Items            255 216  84 var    fixed
clrButtonHotFace5           Items            255 238 167 var    fixed
clrButtonHotBorder1         Items            221 207 155 var    fixed
clrButtonHotBorder2         Items            193 168 119 var    fixed
clrButtonHotBorder3         Items            211 207 188 var    fixed
clrButtonHotBorder4         Items            255 255 255 var    fixed
clrButtonHotBorder5         Items            255 243  93 var    fixed
clrButtonDownFace1          Items            255 185 110 var    fixed
clrButtonDownFace2          Items            253 164  97 var    fixed
clrButtonDownFace3          Items            251 142  61 var    fixed
clrButtonDownFace4          Items            252 156  69 var    fixed
clrButtonDownFace5          Items            254 187  96 var    fixed
clrButtonDownBorder1        Items            139 118  84 var    fixed
clrButtonDownBorder2        Items            139 118  84 var    fixed
clrButtonDownBorder3        Items            196 185 168 var    fixed
clrButtonDownBorder4        Items            238 170  95 var    fixed
clrButtonDownBorder5        Items            251 168  15 var    fixed
clrButtonDownBorder6        Items            253 173  17 var    fixed
clrButtonCheckedFace1       Items            255 220 178 var    fixed
clrButtonCheckedFace2       Items            252 193 139 var    fixed
clrButtonCheckedFace3       Items            250 173  95 var    fixed
clrButtonCheckedFace4       Items            249 146  45 var    fixed
clrButtonCheckedFace5       Items            252 211 122 var    fixed
clrButtonCheckedFace6       Items            253 241 176 var    fixed
clrButtonCheckedBorder1     Items            142 129 101 var    fixed
clrButtonCheckedBorder2     Items            142 129 101 var    fixed
clrButtonCheckedBorder3     Items            198 192 178 var    fixed
clrButtonCheckedBorder4     Items            248 191 102 var    fixed
clrButtonCheckedBorder5     Items            248 197  89 var    fixed
clrButtonCheckedBorder6     Items            255 207  45 var    fixed
clrButtonCheckedHotFace1    Items            250 186 116 var    fixed
clrButtonCheckedHotFace2    Items            247 171 102 var    fixed
clrButtonCheckedHotFace3    Items            242 163  88 var    fixed
clrButtonCheckedHotFace4    Items            227 126  49 var    fixed
clrButtonCheckedHotFace5    Items            231 155  70 var    fixed
clrButtonCheckedHotFace6    Items            247 196  95 var    fixed
clrButtonCheckedHotBorder1  Items            142 129 101 var    fixed
clrButtonCheckedHotBorder2  Items            142 129 101 var    fixed
clrButtonCheckedHotBorder3  Items            177 163 137 var    fixed
clrButtonCheckedHotBorder4  Items            245 167  53 var    fixed
clrButtonCheckedHotBorder5  Items            254 236 201 var    fixed
clrButtonCheckedHotBorder6  Items            255 223 113 var    fixed
clrButtonCheckedHotBorder7  Items            212 197 173 var    fixed
clrTooltipRuleDark          Items            142 173 211 var    18
clrTooltipRuleLight         Items            255 255 255 var    12
clrGroupFace1               GroupedButtons   200 219 238 var    6
clrGroupFace2               GroupedButtons   201 221 246 var    8
clrGroupFace3               GroupedButtons   187 208 234 var    6
clrGroupFace4               GroupedButtons   208 225 247 var    8
clrGroupHotFace1            GroupedButtons   254 247 213 var    fixed
clrGroupHotFace2            GroupedButtons   250 229 169 var    fixed
clrGroupHotFace3            GroupedButtons   255 200  32 var    fixed
clrGroupHotFace4            GroupedButtons   255 229 159 var    fixed
clrGroupHotBorder1          GroupedButtons   226 214 189 var    fixed
clrGroupHotBorder2          GroupedButtons   205 176 114 var    fixed
clrGroupDownFace1           GroupedButtons   252 175 105 var    fixed
clrGroupDownFace2           GroupedButtons   255 171  68 var    fixed
clrGroupDownFace3           GroupedButtons   255 140   0 var    fixed
clrGroupDownFace4           GroupedButtons   255 165  40 var    fixed
clrGroupDownFace5           GroupedButtons   255 211  81 var    fixed
clrGroupDownBorder1         GroupedButtons   191 149 102 var    fixed
clrGroupDownBorder2         GroupedButtons   169 135  87 var    fixed
clrGroupCheckedFace1        GroupedButtons   251 219 181 var    fixed
clrGroupCheckedFace2        GroupedButtons   254 199 120 var    fixed
clrGroupCheckedFace3        GroupedButtons   255 171  68 var    fixed
clrGroupCheckedFace4        GroupedButtons   255 203 106 var    fixed
clrGroupCheckedFace5        GroupedButtons   255 238 170 var    fixed
clrGroupCheckedBorder1      GroupedButtons   199 175 140 var    fixed
clrGroupCheckedBorder2      GroupedButtons   177 141  82 var    fixed
clrGroupCheckedHotFace1     GroupedButtons   249 191 134 var    fixed
clrGroupCheckedHotFace2     GroupedButtons   255 189 121 var    fixed
clrGroupCheckedHotFace3     GroupedButtons   255 157  38 var    fixed
clrGroupCheckedHotFace4     GroupedButtons   255 206  83 var    fixed
clrGroupCheckedHotFace5     GroupedButtons   255 227 117 var    fixed
clrGroupFrame               GroupedButtons   157 187 225 var    12
clrGroupFrameFill2          GroupedButtons   115 148 191 var    14
clrGroupFrameFill1          GroupedButtons   153 183 219 var    16
clrCheckBoxBorder           CheckBoxes       171 193 222 var    12
clrCheckBoxFace1            CheckBoxes       141 156 177 var    12
clrCheckBoxFace2            CheckBoxes       175 183 193 var    14
clrCheckBoxFace3            CheckBoxes       228 230 234 var    16
clrCheckBoxWell             CheckBoxes       244 244 244 var    4
clrCheckBoxInner1           CheckBoxes       162 172 185 var    2
clrCheckBoxInner2           CheckBoxes       218 220 223 var    4
clrCheckBoxInner3           CheckBoxes       255 255 255 var    10
clrCheckBoxHotBorder        CheckBoxes        85 119 163 var    10
clrCheckBoxHotFace1         CheckBoxes       252 203  88 var    fixed
clrCheckBoxHotFace2         CheckBoxes       250 216 129 var    fixed
clrCheckBoxHotFace3         CheckBoxes       253 242 212 var    fixed
clrCheckBoxHotInner1        CheckBoxes       253 225 151 var    fixed
clrCheckBoxHotInner2        CheckBoxes       252 234 185 var    fixed
clrCheckBoxHotInner3        CheckBoxes       255 255 255 var    fixed
clrCheckBoxDownBorder       CheckBoxes        85 119 163 var    fixed
clrCheckBoxDownFace1        CheckBoxes       245 133  31 var    fixed
clrCheckBoxDownFace2        CheckBoxes       243 154  64 var    fixed
clrCheckBoxDownFace3        CheckBoxes       250 213 175 var    fixed
clrCheckBoxDownWell         CheckBoxes       193 216 245 var    fixed
clrCheckBoxDownInner1       CheckBoxes       255 204  85 var    fixed
clrCheckBoxDownInner2       CheckBoxes       255 255 255 var    fixed
clrCheckBoxDisabledBorder   CheckBoxes       174 177 181 var    fixed
clrCheckBoxDisabledFace1    CheckBoxes       224 226 229 var    fixed
clrCheckBoxDisabledFace2    CheckBoxes       229 231 232 var    fixed
clrCheckBoxDisabledFace3    CheckBoxes       242 243 243 var    fixed
clrCheckBoxDisabledWell     CheckBoxes       255 255 255 var    fixed
clrCheckBoxDisabledInner1   CheckBoxes       238 240 242 var    fixed
clrCheckBoxDisabledInner2   CheckBoxes       255 255 255 var    fixed
clrCheckMark                CheckBoxes        75 108 151 var    27
clrCheckMarkHighlight       CheckBoxes       255 255 255 var    8
clrTipBackTop               Tips             255 255 255 opaque 2
clrTipBackBottom            Tips             202 218 239 opaque 6
clrTipBorder                Tips             118 118 118 opaque 16
clrTipText                  Tips              76  76  76 opaque 26
clrGripBand1                MenuItems        255 255 255 var    1
clrGripBand2                MenuItems        223 233 239 var    3
clrGripLine                 MenuItems        221 231 238 var    5
clrGripDots                 MenuItems         69 100 152 var    12
clrGripDotsLight            MenuItems        255 255 255 var    1
clrCellFrame1               MenuItems        242 148  54 var    12
clrCellFrame2               MenuItems        239  72  16 var    14
clrCellHighlightFill        MenuItems        255 226 148 var    1
clrTableCellFrame           MenuItems          0   0   0 var    12
clrMenuFrame                MenuTheme        134 134 134 var    12
clrMenuBack                 MenuTheme        245 245 245 var    3
clrMenuBackAlt              MenuTheme        197 197 197 var    10
clrMenuItemBack             MenuTheme        250 250 250 var    1
clrMenuStripBack            MenuTheme        233 238 238 var    3
clrMenuText                 MenuTheme          0  21 110 var    27
clrMenuTextDisabled         MenuTheme        167 167 167 var    12
clrMenuCheckFrame           MenuTheme        242 149  54 var    12
clrMenuCheckFill            MenuTheme        255 227 149 var    6
clrMenuArrow                MenuTheme         50  53 123 var    18
clrMenuArrowShadow          MenuTheme        255 255 255 var    6
clrMenuChevron              MenuTheme        106 126 197 var    22
clrMenuChevronShadow        MenuTheme         64  70  90 var    24
clrEditFrame                MenuTheme        171 193 222 var    12
clrEditFrameHot             MenuTheme        179 199 225 var    4
clrEditFrameDisabled        MenuTheme        177 187 198 var    8
clrEditBack                 MenuTheme        234 242 251 var    1
clrEditBackHot              MenuTheme        255 255 255 var    0
clrEditBackDisabled         MenuTheme        239 239 239 var    4
clrPopupViewBack            MenuTheme        178 205 237 var    2
clrMenuGradient1            MenuTheme        174 202 236 var    4
clrMenuGradient2            MenuTheme        170 197 234 var    9
clrMenuPanelLine            MenuTheme        126 161 205 var    12
clrMenuHighlight            MenuTheme        255 255 255 160    2
clrMenuShade                MenuTheme        142 173 211 var    16
clrMenuShadeLight           MenuTheme        255 255 255 var    1
clrMenuCaption              MenuTheme         86 125 176 var    20
clrMenuCaptionLight         MenuTheme        255 255 255 var    1
clrMenuCaptionBand1         MenuTheme        215 230 249 var    2
clrMenuCaptionBand2         MenuTheme        199 220 248 var    4
clrMenuCaptionBand3         MenuTheme        179 208 245 var    9
clrMenuCaptionBand4         MenuTheme        220 232 248 var    6
clrMenuCaptionBand5         MenuTheme        197 220 248 var    7
clrMenuCaptionBand6         MenuTheme        169 202 247 var    10
clrMenuCaptionBand7         MenuTheme        144 182 234 var    14
clrMenuCaptionBand8         MenuTheme        116 150 197 var    18
clrMenuStatusText           MenuTheme         69  93 128 var    8
clrMenuStatusBack           MenuTheme        177 201 232 var    20
TABLE

run() {  # run NAME ARGS...: the output must be one valid JSON object
  local name=$1; shift
  "$VESKRIBBON" colors "$@" > "$WORK/$name.json"
  python3 -m json.tool "$WORK/$name.json" > /dev/null
}
run startup --exact
run defaults --defaults
run green --base 90,205,50 --exact
run half --base 90,205,50 --alpha 128 --exact
run nohigh --base 90,205,50 --no-highlights --exact
run readable
run pale --base 214,244,172
run pale_exact --base 214,244,172 --exact
run dark --dark
run dark_exact --dark --exact

python3 - "$WORK" <<'PY'
import json, sys, collections
work = sys.argv[1]
table = []
for line in open(f"{work}/slots.txt"):
    name, group, r, g, b, alpha, derived = line.split()
    table.append(dict(name=name, group=group, rgb=None if r == "-" else (int(r), int(g), int(b)),
                      alpha=alpha, derived=None if derived == "fixed" else int(derived)))
out = {n: json.load(open(f"{work}/{n}.json"), object_pairs_hook=collections.OrderedDict)
       for n in ("startup", "defaults", "green", "half", "nohigh", "readable", "pale", "pale_exact", "dark",
                 "dark_exact")}
failures = []
def check(cond, what):
    if not cond: failures.append(what)

def argb(text):
    assert text.startswith("#") and len(text) == 9, text
    v = int(text[1:], 16)
    return (v >> 24, (v >> 16) & 255, (v >> 8) & 255, v & 255)

names = [t["name"] for t in table]
for run, o in out.items():
    check(list(o.keys()) == ["palette", "slots"], f"{run}: top-level keys {list(o.keys())}")
    check(len(o["palette"]) == 28, f"{run}: {len(o['palette'])} palette entries")
    got = list(o["slots"].keys())
    check(got == names, f"{run}: slot names differ: missing {sorted(set(names) - set(got))}, "
                        f"extra {sorted(set(got) - set(names))}, or out of order")

def derived_ok(run, alpha, skip_groups=()):
    o = out[run]
    pal = [argb(p) for p in o["palette"]]
    for t in table:
        if t["group"] in skip_groups: continue
        v = argb(o["slots"][t["name"]])
        want = (255,) + t["rgb"] if t["derived"] is None else pal[t["derived"]]
        check(v == want, f"{run}: {t['name']} is {v}, wants {want}")
    if alpha is not None:
        check(all(p[0] == alpha for p in pal), f"{run}: palette alpha is not {alpha}")

# start-up base 114,105,152: the lightest, middle and darkest shades
pal = [argb(p)[1:] for p in out["startup"]["palette"]]
check(pal[0] == (247, 246, 249) and pal[5] == (199, 196, 214) and pal[14] == (114, 105, 152)
      and pal[27] == (16, 15, 21), f"startup palette {pal[0]} {pal[5]} {pal[14]} {pal[27]}")
derived_ok("startup", 255)
derived_ok("green", 255)
check(argb(out["green"]["palette"][14])[1:] == (91, 205, 50), "green palette entry 14")
derived_ok("half", 128)
derived_ok("nohigh", 255, skip_groups=("Items",))
for t in table:
    if t["group"] == "Items":
        check(out["nohigh"]["slots"][t["name"]] == out["startup"]["slots"][t["name"]],
              f"nohigh: {t['name']} changed without highlights")

# --defaults: the table's defaults, opaque; the tint and the menu theme keep the start-up colours
for t in table:
    v = argb(out["defaults"]["slots"][t["name"]])
    if t["alpha"] == "none" or t["group"] == "MenuTheme":
        check(out["defaults"]["slots"][t["name"]] == out["readable"]["slots"][t["name"]],
              f"defaults: {t['name']} was touched")
    else:
        check(v == (255,) + t["rgb"], f"defaults: {t['name']} is {v}, wants {(255,) + t['rgb']}")

# Readable text: the text slots, the fills each is drawn on and its floor.
def lum(text):
    def lin(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    _, r, g, b = argb(text)
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b)
def contrast(a, b):
    la, lb = lum(a), lum(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)
panel = ["clrPanelBackground", "clrPanelHeaderTop", "clrPanelHeaderBottom", "clrPanelBodyTop",
         "clrPanelBodyMiddle", "clrPanelBodyBottom"]
texts = {
    "clrTabText": (4.5, ["clrPanelBackground", "clrRibbonBackground", "clrTabBodyLight", "clrTabBodyDark", "clrTabHotBodyLight",
                         "clrTabHotBodyDark"]),
    "clrChunkText": (4.5, ["clrChunkCaptionBand1", "clrChunkCaptionBand2", "clrChunkCaptionBand3"]),
    "clrItemText": (4.5, panel),
    "clrItemTextDisabled": (3.0, panel),
    "clrTipText": (4.5, ["clrTipBackTop", "clrTipBackBottom"]),
    "clrMenuText": (4.5, ["clrMenuBack", "clrMenuItemBack"]),
}
for run, exact in (("readable", "startup"), ("pale", "pale_exact"), ("dark", "dark_exact")):
    a, e = out[run]["slots"], out[exact]["slots"]
    check(out[run]["palette"] == out[exact]["palette"], f"{run}: palette differs from --exact")
    for name in names:
        if name in texts:
            floor, backs = texts[name]
            worst = min(contrast(a[name], a[b]) for b in backs)
            check(worst >= floor, f"{run}: {name} {a[name]} only {worst:.2f}:1")
            if min(contrast(e[name], e[b]) for b in backs) >= floor:
                check(a[name] == e[name], f"{run}: {name} passed as derived but moved to {a[name]}")
        elif name not in ("clrMenuTextDisabled", "clrMenuStatusText"):
            check(a[name] == e[name], f"{run}: {name} is not text but differs from --exact")
# the pale base's derived chunk caption is unreadable (#A4E643 on #DEF6BB), the kept one is not
check(out["pale_exact"]["slots"]["clrChunkText"] == "#FFA4E643", "pale: derived chunk text")
check(out["pale"]["slots"]["clrChunkText"] != "#FFA4E643", "pale: chunk text not moved")
check(out["readable"]["slots"]["clrTabText"] == out["startup"]["slots"]["clrTabText"],
      "the start-up tab text moved")
# dark: dark fills, light text
d = out["dark"]["slots"]
for name in ("clrRibbonBackground", "clrPanelBackground", "clrMenuBack", "clrTipBackTop", "clrButtonHotFace2"):
    check(lum(d[name]) < 0.2, f"dark: {name} {d[name]} is not dark")
for name in ("clrTabText", "clrItemText", "clrMenuText", "clrTipText", "clrChunkText"):
    check(lum(d[name]) > 0.4, f"dark: {name} {d[name]} is not light")

for f in failures: print("FAIL:", f)
sys.exit(1 if failures else 0)
PY

# bad arguments: a message naming the problem and exit code 2
bad() {
  local rc=0
  "$VESKRIBBON" colors "$@" > "$WORK/out" 2> "$WORK/err" || rc=$?
  if [ "$rc" -ne 2 ] || ! grep -q "colors:" "$WORK/err" || [ -s "$WORK/out" ]; then
    echo "FAIL: colors $* gave exit $rc, stderr: $(cat "$WORK/err")"; exit 1
  fi
}
bad --base 1,2
bad --base 1,2,256
bad --base red
bad --alpha 300
bad --alpha
bad --defaults --alpha 10
bad --shade
echo "colors: ok"
