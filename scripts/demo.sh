#!/usr/bin/env bash
# Sets everything up, builds the demo only, and runs the Quorvel demo. Without a display the
# window is rendered offscreen to a PNG whose path is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh quorvel
echo "Starting the demo."
exec "${VESK_BUILD_DIR:-build}/demo/quorvel" "$@"
