#!/usr/bin/env bash
# Runs a command on a private X display: an Xvfb on a free display number with a small window
# manager, both stopped when the command ends, as is the project's wineserver, also when the
# command fails or is interrupted. A wineserver kept running before is started again afterwards.
#   with-display.sh COMMAND [ARGS...]
set -uo pipefail
here=$(dirname "$0")
source "$here/wine-env.sh"

tmp=$(mktemp -d)
xvfb_pid=""
wm_pid=""
kept_server=0
cleanup() {
  wineserver -k 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
  if [ "$kept_server" -eq 1 ]; then
    wineserver -w 2>/dev/null
    DISPLAY= "$here/wine-run.sh" --start
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Wine picks its display when its first processes start: a wineserver that is already running
# (kept by the test fixture) would put this command's windows on no display at all. It is
# ended here and started again, display-less, once the command is done.
if wineserver -k 2>/dev/null; then
  kept_server=1
  wineserver -w 2>/dev/null
fi

# Xvfb picks a free display number itself and writes it to the descriptor it is given.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$tmp/display" ] && break
  sleep 0.05
done
if [ ! -s "$tmp/display" ]; then
  echo "with-display: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$tmp/display")"

# Click focus, one desktop, nothing else: title bars and reliable activation for the tests.
cat >"$tmp/jwmrc" <<'JWM'
<?xml version="1.0"?>
<JWM>
  <Desktops width="1" height="1"/>
  <FocusModel>click</FocusModel>
</JWM>
JWM
if command -v jwm >/dev/null 2>&1; then
  jwm -f "$tmp/jwmrc" >/dev/null 2>&1 &
  wm_pid=$!
fi

"$@"
