#!/usr/bin/env bash
# Starts Vorlandix under Wine on this display. Without a display it starts the program on a
# private Xvfb instead, saves a screenshot of its window and ends it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/windows"
if [ -n "${DISPLAY:-}" ]; then
  # The program ends with status 2 when it is closed (Esc or the close box), as it should:
  # that is a run that went well. Any other status is passed on.
  status=0
  "$root/scripts/wine-run.sh" "$build/app/vorlandix.exe" || status=$?
  [ "$status" -eq 2 ] && status=0
  exit "$status"
fi
out="$root/build/vorlandix.png"
/usr/bin/python3 "$root/scripts/snapshot.py" "$build" "$out"
echo "No display: Vorlandix ran on a private X server; its window is in build/vorlandix.png"
