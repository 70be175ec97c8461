#!/usr/bin/env bash
# Brings a Debian 12 machine to everything the builds and tests need. Safe to run again: each
# step is skipped when what it provides is already there, so a second run takes seconds.
set -euo pipefail

packages=(
  cmake ninja-build make g++ googletest
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  wine wine64 wine32:i386
  xvfb xdotool jwm x11-utils python3-xlib imagemagick
  locales fonts-ipafont-gothic
  sox ffmpeg python3 zip mandoc man-db dpkg-dev bash-completion
  shntool time strace xfsprogs
  clang-14 libclang-rt-14-dev
  libbenchmark-dev libpixman-1-dev
  libcli11-dev python3-soundfile python3-pytest python3-pytest-xdist
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

need_i386=0
dpkg --print-foreign-architectures | grep -qx i386 || need_i386=1
need_locale=0
locale -a 2>/dev/null | grep -qix 'ja_JP.utf8' || need_locale=1

if [ ${#missing[@]} -eq 0 ] && [ $need_i386 -eq 0 ] && [ $need_locale -eq 0 ]; then
  echo "setup: everything is in place"
  exit 0
fi

if [ "$(id -u)" -ne 0 ] || ! command -v apt-get >/dev/null 2>&1; then
  echo "setup: this machine lacks: ${missing[*]:-}" >&2
  [ $need_i386 -eq 1 ] && echo "setup: and the i386 architecture (dpkg --add-architecture i386)" >&2
  [ $need_locale -eq 1 ] && echo "setup: and the ja_JP.UTF-8 locale (locale-gen)" >&2
  echo "setup: run this script as root on Debian 12 (it uses apt-get), or install them by hand" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if [ $need_i386 -eq 1 ]; then
  dpkg --add-architecture i386
fi
if [ ${#missing[@]} -gt 0 ] || [ $need_i386 -eq 1 ]; then
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${packages[@]}"
fi
if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
  grep -qx 'ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null || echo 'ja_JP.UTF-8 UTF-8' >>/etc/locale.gen
  locale-gen
fi
echo "setup: done"
