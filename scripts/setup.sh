#!/usr/bin/env bash
# Installs the Debian packages the suite needs (when missing) and builds it into build/.
#
#   bash scripts/setup.sh            builds everything (the test command)
#   bash scripts/setup.sh TARGET...  builds only those targets, quietly (the demo command);
#                                    the build's output is shown only when it fails
set -euo pipefail
cd "$(dirname "$0")/.."

# fonts-wine: a free font with Tahoma's widths, which the demo's captions are sized for;
# fonts-dejavu-extra: the bold face of its letters; dpkg-dev, file and pkgconf: the Debian
# package (cpack -G DEB) and its check; at-spi2-core, python3-pyatspi, dbus-x11: the accessibility
# bus, a client of it and a session bus, for the test of what a screen reader meets; doxygen:
# the API reference (docs/), built as a test.
packages=(cmake g++ make python3 qt6-base-dev qt6-base-dev-tools libgl-dev libbenchmark-dev adwaita-icon-theme
          fonts-wqy-microhei fonts-wine fonts-dejavu-extra xvfb xauth dpkg-dev file pkgconf at-spi2-core
          python3-pyatspi dbus-x11 doxygen)
# More for some builds: scripts/sanitize-input.env names clang's for the fuzz targets.
read -r -a extra <<< "${VESK_EXTRA_PACKAGES:-}"
packages+=("${extra[@]}")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build_dir=${VESK_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${VESK_CMAKE_ARGS:-} >/dev/null
if [ $# -eq 0 ]; then
  cmake --build "$build_dir" -j"$(nproc)"
  exit 0
fi
echo "Building $* in $build_dir/ (the first build takes a few minutes)..."
log="$build_dir/setup-build.log"
if ! cmake --build "$build_dir" -j"$(nproc)" --target "$@" >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "The build failed; its whole output is in $log" >&2
  exit 1
fi
echo "Built $*."
