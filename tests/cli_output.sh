#!/usr/bin/env bash
# What veskribbon writes: a full disk or a closed output is an error, never a success with a
# file cut short; pictures stay within their cap, overlays included; text from a description
# prints on its own line with its control characters escaped; errors name their line however
# the file ends its lines; a description's pictures keep within their memory budget.
set -euo pipefail
: "${VESKRIBBON:?VESKRIBBON must name the veskribbon program}"
export QT_QPA_PLATFORM=offscreen
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# run NAME EXPECTED-EXIT COMMAND...: the exit status must be the expected one (a crash is 128 +
# signal); standard output and error are kept in $tmp/NAME.out and .err.
run() {
  local name=$1 want=$2
  shift 2
  set +e
  "$@" > "$tmp/$name.out" 2> "$tmp/$name.err"
  local rc=$?
  set -e
  [ "$rc" -eq "$want" ] || fail "$name: exit $rc, expected $want: $(head -c 300 "$tmp/$name.err")"
}
expect_err() {  # name, the whole of standard error
  [ "$(cat "$tmp/$1.err")" = "$2" ] || fail "$1: got '$(cat "$tmp/$1.err")', expected '$2'"
}

hello="$VESK_SOURCE_DIR/examples/hello_ribbon/hello.vrd"
printf 'object F: TForm\n  ClientWidth = 300\n  ClientHeight = 200\n  object R: TVeskRibbon\n  end\nend\n' > "$tmp/form.vrd"

# ---------------------------------------------------------------------------
# Writes that fail
# ---------------------------------------------------------------------------

# Standard output on a full device: every command that prints says so and fails.
printf 'key Alt\nleave\n' > "$tmp/alt.script"  # prints "keytips 1"
for cmd in "print $hello" "layout $hello --width 400" "colors" "play $tmp/form.vrd --width 300"; do
  name=full-${cmd%% *}
  set +e
  "$VESKRIBBON" $cmd < "$tmp/alt.script" > /dev/full 2> "$tmp/$name.err"
  rc=$?
  set -e
  [ "$rc" -eq 1 ] || fail "$name: exit $rc, expected 1: $(cat "$tmp/$name.err")"
  expect_err "$name" "standard output: cannot write: No space left on device"
done
# A command that prints nothing is not troubled by where its output would go.
run full-check 0 "$VESKRIBBON" check "$hello"

# Pictures: a device that is full, a folder that is not there.
run render-full 1 "$VESKRIBBON" render "$hello" --width 400 -o /dev/full
expect_err render-full "/dev/full: cannot write: No space left on device"
[ -c /dev/full ] || fail "render-full: /dev/full is no longer the device"
run render-nowhere 1 "$VESKRIBBON" render "$hello" --width 400 -o "$tmp/no/such/folder.png"
expect_err render-nowhere "$tmp/no/such/folder.png: cannot write: No such file or directory"
run gallery-full 1 "$VESKRIBBON" gallery -o /dev/full
expect_err gallery-full "/dev/full: cannot write: No space left on device"

# A file system that fills up part way: the part written is removed again. It needs a mount of
# its own (a private mount namespace), which not every machine grants.
mount_dir="$tmp/small"
mkdir "$mount_dir"
if unshare -rm sh -c "mount -t tmpfs -o size=8k tmpfs '$mount_dir'" 2> /dev/null; then
  set +e
  unshare -rm sh -c "mount -t tmpfs -o size=8k tmpfs '$mount_dir' &&
    '$VESKRIBBON' render '$hello' --width 2000 -o '$mount_dir/hello.png'; echo \"exit \$?\"; ls -A '$mount_dir'" \
    > "$tmp/small.out" 2> "$tmp/small.err"
  set -e
  [ "$(cat "$tmp/small.out")" = "exit 1" ] || fail "small file system: got '$(cat "$tmp/small.out")'"
  expect_err small "$mount_dir/hello.png: cannot write: No space left on device"
else
  echo "skipped: no private mount here for a small file system"
fi

# ---------------------------------------------------------------------------
# Picture sizes
# ---------------------------------------------------------------------------

# A form of no height has nothing to paint, and says so.
for h in 0 -5; do
  sed "s/ClientHeight = 200/ClientHeight = $h/" "$tmp/form.vrd" > "$tmp/flat.vrd"
  run flat$h 1 "$VESKRIBBON" render "$tmp/flat.vrd" --width 300 -o "$tmp/flat.png"
  expect_err flat$h "$tmp/flat.vrd: the form has no area: ClientHeight = 0"
  [ ! -e "$tmp/flat.png" ] || fail "flat$h: a picture was written"
done

# A super tooltip as wide as a window and thousands of pixels high passes the 64-megapixel cap
# on its own: nothing is written.
python3 - "$tmp/wide-tip.vrd" <<'PY'
import sys
text = "'line'#10" * 200 + "'end'"
open(sys.argv[1], "w").write(f"""object R: TVeskRibbon
  object Tabs: TVeskRibbonTabs
    object T: TVeskRibbonTab
      object C: TVeskRibbonChunk
        object B: TVeskRibbonItem
          Caption = 'B'
          SuperTooltip.Caption = 'Title'
          SuperTooltip.Text = {text}
          SuperTooltip.AditionalInfo = '{"W" * 20000}'
        end
      end
    end
  end
  object Bar: TVeskRibbonToolbar
  end
end
""")
PY
run wide-tip 1 "$VESKRIBBON" render "$tmp/wide-tip.vrd" --width 300 --hint B -o "$tmp/wide-tip.png"
grep -q "^$tmp/wide-tip.vrd: the super tooltip would be 32767 x [0-9]* pixels; at most 67108864 pixels are rendered$" \
  "$tmp/wide-tip.err" || fail "wide-tip: got '$(cat "$tmp/wide-tip.err")'"
[ ! -e "$tmp/wide-tip.png" ] || fail "wide-tip: a picture was written"
# Each part within the cap, the picture holding them all is not: a ribbon of 32767 x 1800
# pixels (59 megapixels) and a tooltip of a few hundred lines under it.
sed "s/\(AditionalInfo = \)'W*'/\1'Info'/" "$tmp/wide-tip.vrd" > "$tmp/tall.vrd"
run tall 1 "$VESKRIBBON" render "$tmp/tall.vrd" --width 32767 --height 1800 --hint B -o "$tmp/tall.png"
grep -q "^$tmp/tall.vrd: the picture would be 32767 x [0-9]* pixels; at most 67108864 pixels are rendered$" \
  "$tmp/tall.err" || fail "tall: got '$(cat "$tmp/tall.err")'"

# ---------------------------------------------------------------------------
# Text from the input, on one line
# ---------------------------------------------------------------------------

# A caption with a line break and terminal escapes, shown by an error.
cat > "$tmp/caption.vrd" <<'VRD'
object R: TVeskRibbon
  object Tabs: TVeskRibbonTabs
    object T0: TVeskRibbonTab
      Caption = 'Home'
    end
    object T1: TVeskRibbonTab
      Caption = 'Hidden'#10'OnClick Forged'#27'[2J'#$9B'm'
      Visible = False
    end
  end
  object Bar: TVeskRibbonToolbar
  end
end
VRD
run hidden-tab 2 "$VESKRIBBON" layout "$tmp/caption.vrd" --width 400 --tab 1
expect_err hidden-tab "veskribbon: layout: --tab 1 is the hidden tab 'Hidden\\nOnClick Forged\\x1b[2J\\u009bm'"
# The layout's JSON escapes them too.
run caption-json 0 "$VESKRIBBON" layout "$tmp/caption.vrd" --width 400
grep -q '"caption":"Hidden\\nOnClick Forged\\u001b\[2J\\u009bm"' "$tmp/caption-json.out" ||
  fail "caption-json: got $(grep -o '"caption":"Hidden[^,]*' "$tmp/caption-json.out")"

# play's hint line: a tooltip title cannot forge a line of the trace.
cat > "$tmp/tip.vrd" <<'VRD'
object F: TForm
  ClientWidth = 400
  ClientHeight = 200
  ShowHint = True
  object R: TVeskRibbon
    object Tabs: TVeskRibbonTabs
      object T: TVeskRibbonTab
        Caption = 'Home'
        object C: TVeskRibbonChunk
          Caption = 'Chunk'
          object B: TVeskRibbonItem
            Caption = 'B'
            SuperTooltip.Caption = 'Paste'#13#10'OnClick B "\'#27']0;x'#7
          end
        end
      end
    end
    object Bar: TVeskRibbonToolbar
    end
  end
end
VRD
"$VESKRIBBON" layout "$tmp/tip.vrd" --width 400 > "$tmp/tip.json"
read -r x y <<< "$(python3 "$VESK_SOURCE_DIR/tests/layout_point.py" "$tmp/tip.json" B centre)"
printf 'move %s %s\nhint %s %s\n' "$x" "$y" "$x" "$y" > "$tmp/tip.script"
run tip-play 0 "$VESKRIBBON" play "$tmp/tip.vrd" --width 400 < "$tmp/tip.script"
grep -q '^hint B "Paste\\r\\nOnClick B \\"\\\\\\x1b\]0;x\\x07" [0-9]* [0-9]*$' "$tmp/tip-play.out" ||
  fail "tip-play: got '$(cat "$tmp/tip-play.out")'"
[ "$(grep -c '^OnClick' "$tmp/tip-play.out")" -eq 0 ] || fail "tip-play: a forged line: $(cat "$tmp/tip-play.out")"

# A script line and a file name from the command line come back escaped as well.
printf 'move 1 1\nbounce\033[2J 1\n' > "$tmp/bad.script"
run bad-script 2 "$VESKRIBBON" play "$tmp/tip.vrd" --width 400 < "$tmp/bad.script"
grep -q "^veskribbon: script line 2: expected .*: bounce\\\\x1b\[2J 1$" "$tmp/bad-script.err" ||
  fail "bad-script: got '$(cat "$tmp/bad-script.err")'"
run odd-name 1 "$VESKRIBBON" check "$tmp/no"$'\n'"such.vrd"
expect_err odd-name "$tmp/no\\nsuch.vrd: cannot read the file"

# ---------------------------------------------------------------------------
# Line numbers, whatever ends the lines
# ---------------------------------------------------------------------------

for ends in lf cr crlf; do
  case $ends in lf) eol='\n' ;; cr) eol='\r' ;; crlf) eol='\r\n' ;; esac
  printf "object F: TForm${eol}  ClientWidth = 300${eol}${eol}  Bogus = 1${eol}end${eol}" > "$tmp/$ends.vrd"
  run $ends 1 "$VESKRIBBON" check "$tmp/$ends.vrd"
  expect_err $ends "$tmp/$ends.vrd:4: Property Bogus does not exist in TForm"
  # A play script ends its lines the same ways.
  printf "move 1 1${eol}${eol}wobble${eol}" > "$tmp/$ends.script"
  run $ends-script 2 "$VESKRIBBON" play "$tmp/form.vrd" --width 300 < "$tmp/$ends.script"
  grep -q "^veskribbon: script line 3: " "$tmp/$ends-script.err" || fail "$ends-script: got '$(cat "$tmp/$ends-script.err")'"
done

# ---------------------------------------------------------------------------
# The pictures' memory
# ---------------------------------------------------------------------------

# Three pictures of 1024 x 1024 pixels, 4 MB each decoded, a few hundred bytes each in the text.
python3 - "$tmp/pictures.vrd" <<'PY'
import struct, sys, zlib
def png(w, h):
    rows = b"".join(b"\x00" + b"\x00\x00\xff" * w for _ in range(h))
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
data = (bytes([9]) + b"TPngImage" + png(1024, 1024)).hex().upper()
lists = "".join(f"  object L{i}: TImageList\n    Height = 1024\n    Width = 1024\n    Bitmap = {{{data}}}\n  end\n"
                for i in range(3))
open(sys.argv[1], "w").write("object F: TForm\n" + lists + "end\n")
PY
run pictures 0 "$VESKRIBBON" check "$tmp/pictures.vrd"
run pictures-12 0 "$VESKRIBBON" check --max-picture-memory 12 "$tmp/pictures.vrd"
run pictures-10 1 "$VESKRIBBON" check "$tmp/pictures.vrd" --max-picture-memory 10
expect_err pictures-10 \
  "$tmp/pictures.vrd:15: A picture of 1024 x 1024 pixels takes the decoded pictures to 12 MB, past the limit of 10 MB"
run pictures-print 1 "$VESKRIBBON" print --max-picture-memory 0 "$tmp/pictures.vrd"
grep -q "^$tmp/pictures.vrd:5: A picture" "$tmp/pictures-print.err" || fail "pictures-print: $(cat "$tmp/pictures-print.err")"
[ ! -s "$tmp/pictures-print.out" ] || fail "pictures-print: printed a description"
run picture-memory-word 2 "$VESKRIBBON" check --max-picture-memory lots "$tmp/pictures.vrd"
expect_err picture-memory-word "veskribbon: --max-picture-memory wants a whole number of megabytes from 0, not 'lots'"

echo ok
