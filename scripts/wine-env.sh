# Sourced by the Wine scripts: the project's own prefix and the environment every Wine process
# of the project runs in. Code page 932 comes from the Japanese locale.
vorlandix_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX="${VORLANDIX_WINEPREFIX:-$vorlandix_root/build/wine-prefix}"
export WINEARCH=win32
export WINEDEBUG="${VORLANDIX_WINEDEBUG:--all}"  # a test may ask for a trace
export LC_ALL=ja_JP.UTF-8
# No Mono or Gecko: nothing here needs them, and their installers would ask.
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"

# The dialog's fonts are not installed; without a replacement Wine draws them in the
# monospaced IPA Gothic, which is wider than they are and cuts off labels. The proportional
# IPA P Gothic stands in for the proportional ones, IPA Gothic for the monospaced one.
vorlandix_font_replacements() {
  local reg
  reg=$(mktemp --suffix=.reg)
  {
    printf '\xff\xfe'
    printf '%s\r\n' 'Windows Registry Editor Version 5.00' '' \
      '[HKEY_CURRENT_USER\Software\Wine\Fonts\Replacements]' \
      '"ＭＳ Ｐゴシック"="IPAPGothic"' '"MS UI Gothic"="IPAPGothic"' '"ＭＳ ゴシック"="IPAGothic"' |
      iconv -f UTF-8 -t UTF-16LE
  } >"$reg"
  wine regedit /S "Z:${reg//\//\\}" >/dev/null 2>&1 </dev/null 9>&-
  # The server writes the registry to the prefix when it ends. One kept running by someone
  # else writes it later, and until then the next caller imports the same values again.
  timeout 30 wineserver -w 9>&- || true
  rm -f "$reg"
}

vorlandix_prefix_ready() {
  [ -f "$WINEPREFIX/system.reg" ] && grep -q 'Fonts\\\\Replacements' "$WINEPREFIX/user.reg" 2>/dev/null
}

# Creates the prefix on first use, with the font replacements. Parallel callers wait on one
# lock, so it is made once.
vorlandix_wine_prefix() {
  vorlandix_prefix_ready && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      # The wineserver that wineboot starts must not inherit the lock.
      wineboot -i >/dev/null 2>&1 </dev/null 9>&-
      wineserver -w 9>&-
    fi
    vorlandix_prefix_ready || vorlandix_font_replacements
  ) 9>"$WINEPREFIX.lock"
}
