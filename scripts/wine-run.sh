#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's prefix and returns its exit code.
#   wine-run.sh PROGRAM.exe [ARGS...]   run it
#   wine-run.sh --start                 keep a wineserver running for a series of runs
#   wine-run.sh --stop                  end that wineserver and every process in the prefix
set -euo pipefail
# Wine's start-up gives its own files the lowest free descriptors: a standard stream closed
# here becomes, in the program, the current folder or the wineserver's socket, and a message
# written there ends the process with status 0. A closed stream is therefore opened on
# /dev/null the wrong way round (standard input for writing, the outputs for reading), so that
# the program's reads and writes of it fail, as they do natively on a closed descriptor.
for stream in 0 1 2; do
  if [ ! -e "/dev/fd/$stream" ]; then
    if [ "$stream" = 0 ]; then exec 0>/dev/null; else eval "exec $stream</dev/null"; fi
  fi
done
source "$(dirname "$0")/wine-env.sh"
vorlandix_wine_prefix

case "${1:-}" in
  --start)
    # The server outlives this script: it must not hold the caller's output open.
    wineserver -p </dev/null >/dev/null 2>&1
    # The first process after -p starts Wine's background services, which keep the standard
    # streams they inherit: give them none, so a caller reading our output is not held open.
    wine cmd /c exit >/dev/null 2>&1 </dev/null || true
    ;;
  --stop)
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    ;;
  *)
    exec wine "$@"
    ;;
esac
