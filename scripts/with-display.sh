#!/usr/bin/env bash
# Runs a command on a private X display: an Xvfb on a free display number with a small window
# manager, and a Wine prefix of its own, a copy of the project's, whose wineserver starts on
# that display. All of them are ended when the command ends, also when it fails or is
# interrupted. The project's prefix and the wineserver other tests share are left alone, so
# several such commands can run at once.
#   with-display.sh COMMAND [ARGS...]
set -uo pipefail
here=$(dirname "$0")
source "$here/wine-env.sh"
vorlandix_wine_prefix

tmp=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
  wineserver -k 2>/dev/null
  wineserver -w 2>/dev/null
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# A copy takes a fraction of a second; Wine picks its display when the copy's first process
# starts, which is this command's.
cp -a "$WINEPREFIX" "$tmp/prefix"
rm -f "$tmp/prefix/dosdevices/x:"
export VORLANDIX_WINEPREFIX="$tmp/prefix" WINEPREFIX="$tmp/prefix"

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
