#!/usr/bin/env bash
# Writes the README's pictures into docs/ with `veskribbon render` from the build folder (build
# it first: bash scripts/setup.sh): the demo's window and the example ribbon on a dark desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VESK_BUILD_DIR:-build}
tool="$build/tools/veskribbon"
[ -x "$tool" ] || { echo "pictures: no $tool; build first (bash scripts/setup.sh)" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
mkdir -p docs
# the demo with its contextual tab "Design" hovered, and the example with its paste menu open
"$tool" render demo/QuorvelMainWin.vrd --width 900 --dark --scale 1 --hint VeskRibbonTab9 -o docs/demo-dark.png
"$tool" render examples/hello_ribbon/hello.vrd --width 560 --dark --scale 1 --drop Paste -o docs/hello-dark-menu.png
echo "pictures: docs/demo-dark.png docs/hello-dark-menu.png"
