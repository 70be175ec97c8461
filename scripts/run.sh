#!/usr/bin/env bash
# Starts Vorlandix under Wine on this display. Without a display it starts the program on a
# private Xvfb instead, saves a screenshot of its window and ends it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/windows"
if [ -n "${DISPLAY:-}" ]; then
  exec "$root/scripts/wine-run.sh" "$build/app/vorlandix.exe"
fi
out="$root/build/vorlandix.png"
/usr/bin/python3 "$root/scripts/snapshot.py" "$build" "$out"
echo "No display: Vorlandix ran on a private X server; its window is in build/vorlandix.png"
