#!/usr/bin/env bash
# Sets everything up, builds the demo only, writes a picture of its window into the build
# folder, and runs the Quorvel demo. Without a display the window is rendered offscreen to a
# PNG whose path is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VESK_BUILD_DIR:-build}
bash scripts/setup.sh quorvel
if QT_QPA_PLATFORM=offscreen "$build/demo/quorvel" --screenshot "$build/quorvel.png" > /dev/null; then
  echo "A picture of the window: $build/quorvel.png"
fi
echo "Starting the demo."
exec "$build/demo/quorvel" "$@"
