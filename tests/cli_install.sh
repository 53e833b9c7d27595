#!/usr/bin/env bash
# The installed package: `cmake --install` into a temporary prefix, then the examples folder
# builds on its own against it (find_package(VeskRibbon)) and runs offscreen. The ribbon built
# in code, the same ribbon read from its description and the same ribbon made of QActions give
# the same picture.
set -euo pipefail
: "${VESK_SOURCE_DIR:?}" "${VESK_BINARY_DIR:?}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "cli_install: $*" >&2; exit 1; }

cmake --install "$VESK_BINARY_DIR" --prefix "$tmp/prefix" >/dev/null
[ -f "$tmp/prefix/lib/cmake/VeskRibbon/VeskRibbonConfig.cmake" ] || fail "no package configuration installed"
[ -f "$tmp/prefix/include/VeskRibbon/VeskRibbon.h" ] || fail "no headers installed"
! ls "$tmp/prefix/include/VeskRibbon/"*_p.h >/dev/null 2>&1 || fail "internal headers were installed"

cmake -S "$VESK_SOURCE_DIR/examples" -B "$tmp/build" -DCMAKE_PREFIX_PATH="$tmp/prefix" \
  -DCMAKE_BUILD_TYPE=Release >"$tmp/configure.log" 2>&1 || { cat "$tmp/configure.log"; fail "configure"; }
cmake --build "$tmp/build" -j"$(nproc)" >"$tmp/build.log" 2>&1 || { cat "$tmp/build.log"; fail "build"; }

example="$tmp/build/hello_ribbon"
"$example" --screenshot "$tmp/code.png" 2>/dev/null
"$example" --description "$VESK_SOURCE_DIR/examples/hello_ribbon/hello.vrd" --screenshot "$tmp/description.png" 2>/dev/null
[ -s "$tmp/code.png" ] || fail "no screenshot"
cmp -s "$tmp/code.png" "$tmp/description.png" || fail "the ribbon built in code and the one read from hello.vrd differ"
"$tmp/build/qt_ribbon" --screenshot "$tmp/actions.png" 2>/dev/null
cmp -s "$tmp/code.png" "$tmp/actions.png" || fail "the ribbon made of QActions (qt_ribbon) and hello_ribbon's differ"
lines=$(wc -l < "$VESK_SOURCE_DIR/examples/qt_ribbon/main.cpp")
[ "$lines" -le 35 ] || fail "examples/qt_ribbon/main.cpp has $lines lines, more than the 35 a newcomer should need"
echo "cli_install: ok"
