#!/usr/bin/env bash
# The fuzz targets' runs, for ctest and for `make fuzz`.
#   fuzz.sh BUILD_DIR seeds            seed corpora afresh, in BUILD_DIR/corpus/TARGET/seeds
#   fuzz.sh BUILD_DIR TARGET SECONDS   replay TARGET's corpus, then fuzz it for SECONDS
# A run replays, in this order, what earlier runs found (BUILD_DIR/corpus/TARGET/found, where
# this run adds what it finds), the seeds and the committed regression inputs
# (fuzz/regressions/TARGET: one file per finding, named after what it caught), then mutates
# them. It fails on any finding, which libFuzzer leaves in BUILD_DIR/corpus/TARGET/findings,
# and prints the number of executions.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"

if [ "$2" = seeds ]; then
  exec /usr/bin/python3 "$here/make_corpus.py" "$build/fuzz/make_seeds" "$build/corpus"
fi

target="$2"
seconds="$3"
case "$target" in
  probe) max_len=65536 ;;
  join) max_len=40000 ;;  # room for data beyond one 16384-byte block
  *) echo "fuzz.sh: no target $target" >&2; exit 2 ;;
esac
corpus="$build/corpus/$target"
mkdir -p "$corpus/found" "$corpus/findings" "$corpus/seeds"
log="$corpus/last-run.log"
# The join target writes its files afresh in every run: memory is faster than a disk for that.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
corpora=("$corpus/found" "$corpus/seeds")
if [ -d "$here/regressions/$target" ]; then
  corpora+=("$here/regressions/$target")
fi
status=0
"$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
  -rss_limit_mb=2048 -use_value_profile=1 -print_final_stats=1 -dict="$here/wav.dict" \
  -artifact_prefix="$corpus/findings/" \
  "${corpora[@]}" >"$log" 2>&1 || status=$?
runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
if [ $status -ne 0 ]; then
  tail -n 60 "$log"
  echo "fuzz $target: FINDING after ${runs:-?} executions (log: $log)" >&2
  exit 1
fi
echo "fuzz $target: ${runs} executions in ${seconds} s without a finding" \
  "(corpus $(ls "$corpus/found" | wc -l) found + $(ls "$corpus/seeds" | wc -l) seeds)"
