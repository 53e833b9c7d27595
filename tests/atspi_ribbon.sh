#!/usr/bin/env bash
# Runs atspi_ribbon.py, what a screen reader meets in the demo, in a private X server and a
# session bus of its own (which starts the accessibility bus and its registry when asked).
# Skips (status 77) only when what it needs is not installed; scripts/setup.sh installs it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

skip() {
  echo "SKIPPED: $* (scripts/setup.sh installs it)"
  exit 77
}
command -v Xvfb >/dev/null || skip "no Xvfb (Debian package xvfb)"
command -v dbus-run-session >/dev/null || skip "no dbus-run-session (Debian package dbus-x11)"
[ -e /usr/share/dbus-1/services/org.a11y.Bus.service ] || skip "no accessibility bus (Debian package at-spi2-core)"
python=
for candidate in /usr/bin/python3 python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c 'import pyatspi' 2>/dev/null; then
    python=$candidate
    break
  fi
done
[ -n "$python" ] || skip "no Python with pyatspi (Debian package python3-pyatspi)"
: "${QUORVEL:?QUORVEL must name the demo program}"

work=$(mktemp -d)
xvfb=
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own, away from the low numbers that other servers and tools take first; one
# taken already makes the server exit, and another is tried. The server writes the number to
# fd 3 once it takes connections.
for _ in $(seq 20); do
  display=$((600 + RANDOM % 9000))
  : > "$work/display"
  Xvfb ":$display" -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 200); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.05
  done
  [ -s "$work/display" ] && break
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=
done
if [ -z "$xvfb" ]; then
  cat "$work/xvfb.log" >&2
  echo "FAIL: Xvfb did not start on any display tried" >&2
  exit 1
fi
export DISPLAY=":$display"

# Nothing from the calling session: the bus, the accessibility bus and the runtime folder are ours.
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The bus daemons' notes (such as a file limit they may not raise) are noise here.
dbus-run-session -- "$python" "$here/atspi_ribbon.py" 2> >(grep -v '^dbus-daemon\[' >&2)
