# Sourced by the Wine scripts: the project's own prefix and the environment every Wine process
# of the project runs in. Code page 932 comes from the Japanese locale.
vorlandix_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX="${VORLANDIX_WINEPREFIX:-$vorlandix_root/build/wine-prefix}"
export WINEARCH=win32
export WINEDEBUG=-all
export LC_ALL=ja_JP.UTF-8
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"

# Creates the prefix on first use. Parallel callers wait on one lock, so it is made once.
vorlandix_wine_prefix() {
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      # The wineserver that wineboot starts must not inherit the lock.
      wineboot -i >/dev/null 2>&1 </dev/null 9>&-
      wineserver -w 9>&-
    fi
  ) 9>"$WINEPREFIX.lock"
}
