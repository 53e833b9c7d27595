#!/usr/bin/env bash
# The installed package: the Debian package cpack makes of the build, unpacked (no root needed)
# into a temporary root, then used as a program's developer uses it. The examples folder builds
# on its own against it (find_package(VeskRibbon)) and qt_ribbon once more through pkg-config;
# the ribbon built in code, the same ribbon read from its description and the same ribbon made
# of QActions give the same picture. The package's dependencies resolve for apt-get, its
# libraries carry their SONAME, and a consumer sees <VeskRibbon/...> alone: no internal header
# and no generic header name on its include path.
set -euo pipefail
: "${VESK_SOURCE_DIR:?}" "${VESK_BINARY_DIR:?}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "cli_install: $*" >&2; exit 1; }

cpack -G DEB --config "$VESK_BINARY_DIR/CPackConfig.cmake" -B "$tmp/pkg" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack -G DEB"; }
debs=("$tmp"/pkg/veskribbon_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "cpack made no veskribbon_*.deb"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6widgets6 qt6-base-dev; do
  [[ ", $depends," == *", $p"[\ ,]* ]] || fail "the package does not depend on $p (Depends: $depends)"
done
if command -v apt-get >/dev/null; then
  apt-get install -s "$deb" >"$tmp/apt.log" 2>&1 || { cat "$tmp/apt.log"; fail "apt-get cannot install $deb"; }
fi
dpkg-deb -x "$deb" "$tmp/root"
prefix="$tmp/root/usr"
lib="$prefix/lib"

[ -f "$lib/cmake/VeskRibbon/VeskRibbonConfig.cmake" ] || fail "no package configuration installed"
[ -f "$lib/cmake/VeskRibbon/VeskRibbonConfigVersion.cmake" ] || fail "no package version file installed"
[ -f "$lib/pkgconfig/veskribbon.pc" ] || fail "no pkg-config file installed"
[ -x "$prefix/bin/veskribbon" ] || fail "veskribbon is not installed"
[ -f "$prefix/include/VeskRibbon/VeskRibbon.h" ] || fail "no headers installed"
[ "$(ls "$prefix/include")" = VeskRibbon ] || fail "more than VeskRibbon/ in include/: $(ls "$prefix/include" | xargs)"
! ls "$prefix/include/VeskRibbon/"*_p.h >/dev/null 2>&1 || fail "internal headers were installed"
! ls "$lib"/*.a >/dev/null 2>&1 || fail "static libraries were installed"

# Each layer a shared library named by its SONAME, the unversioned name a link to it.
version=$(sed -n 's/^Version: *//p' "$lib/pkgconfig/veskribbon.pc")
for name in VeskPlatform VeskTbx VeskPaint VeskMenus VeskRibbon VeskRibbonQt; do
  so="$lib/lib$name.so.$version"
  [ -f "$so" ] || fail "lib$name.so.$version is not installed"
  soname=$(readelf -d "$so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [ "$soname" = "lib$name.so.$version" ] || fail "lib$name's SONAME is '$soname'"
  [ "$(readlink "$lib/lib$name.so")" = "lib$name.so.$version" ] || fail "lib$name.so does not link to its SONAME"
done

# The tool runs from where it was unpacked.
"$prefix/bin/veskribbon" check "$VESK_SOURCE_DIR/examples/hello_ribbon/hello.vrd" || fail "the installed veskribbon cannot check hello.vrd"

cmake -S "$VESK_SOURCE_DIR/examples" -B "$tmp/build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_BUILD_TYPE=Release >"$tmp/configure.log" 2>&1 || { cat "$tmp/configure.log"; fail "configure"; }
cmake --build "$tmp/build" -j"$(nproc)" >"$tmp/build.log" 2>&1 || { cat "$tmp/build.log"; fail "build"; }
readelf -d "$tmp/build/qt_ribbon" | grep -q "NEEDED.*\[libVeskRibbonQt.so.$version\]" ||
  fail "qt_ribbon is not linked to libVeskRibbonQt.so.$version"
size=$(stat -c %s "$tmp/build/hello_ribbon")
[ "$size" -le 1048576 ] || fail "hello_ribbon takes $size bytes: the suite was linked into it"

example="$tmp/build/hello_ribbon"
"$example" --screenshot "$tmp/code.png" 2>/dev/null
"$example" --description "$VESK_SOURCE_DIR/examples/hello_ribbon/hello.vrd" --screenshot "$tmp/description.png" 2>/dev/null
[ -s "$tmp/code.png" ] || fail "no screenshot"
cmp -s "$tmp/code.png" "$tmp/description.png" || fail "the ribbon built in code and the one read from hello.vrd differ"
"$tmp/build/qt_ribbon" --screenshot "$tmp/actions.png" 2>/dev/null
cmp -s "$tmp/code.png" "$tmp/actions.png" || fail "the ribbon made of QActions (qt_ribbon) and hello_ribbon's differ"
"$tmp/build/wordpad" --screenshot "$tmp/wordpad.png" 2>/dev/null || fail "wordpad cannot draw its window"
[ -s "$tmp/wordpad.png" ] || fail "wordpad made no screenshot"
lines=$(cat "$VESK_SOURCE_DIR"/examples/wordpad/* | wc -l)
[ "$lines" -lt 400 ] || fail "examples/wordpad has $lines lines, not well under 400"
lines=$(wc -l < "$VESK_SOURCE_DIR/examples/qt_ribbon/main.cpp")
[ "$lines" -le 35 ] || fail "examples/qt_ribbon/main.cpp has $lines lines, more than the 35 a newcomer should need"

# pkg-config: the same program built by hand, and what its include path holds.
export PKG_CONFIG_PATH="$lib/pkgconfig"
flags_text=$(pkg-config --cflags --libs veskribbon) || fail "pkg-config does not know veskribbon"
read -r -a flags <<< "$flags_text"
c++ -std=c++20 -fPIC "$VESK_SOURCE_DIR/examples/qt_ribbon/main.cpp" "${flags[@]}" -Wl,-rpath,"$lib" \
  -o "$tmp/qt_ribbon_pc" 2>"$tmp/pc.log" || { cat "$tmp/pc.log"; fail "qt_ribbon does not build through pkg-config"; }
"$tmp/qt_ribbon_pc" --screenshot "$tmp/pc.png" 2>/dev/null
cmp -s "$tmp/actions.png" "$tmp/pc.png" || fail "qt_ribbon built through pkg-config draws another picture"
read -r -a cflags <<< "$(pkg-config --cflags veskribbon)"
for header in Types.h Controls.h Forms.h RibbonWidget_p.h VeskRibbon/RibbonWidget_p.h; do
  ! echo "#include <$header>" | c++ -std=c++20 -fsyntax-only -x c++ "${cflags[@]}" - 2>/dev/null ||
    fail "#include <$header> compiles against the package"
done
echo "#include <VeskRibbon/Types.h>" | c++ -std=c++20 -fsyntax-only -x c++ "${cflags[@]}" - ||
  fail "#include <VeskRibbon/Types.h> does not compile against the package"
echo "cli_install: ok"
