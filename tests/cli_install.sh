#!/usr/bin/env bash
# The installed package: `cmake --install` into a temporary prefix, then the examples folder
# builds on its own against it (find_package(VeskRibbon)) and runs offscreen. The ribbon built
# in code and the same ribbon read from its description give the same picture.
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
echo "cli_install: ok"
