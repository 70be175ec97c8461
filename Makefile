# Entry points. Everything else is CMake presets (see CMakePresets.json).
#   make        the same as make build
#   make build  the builds, no tests: native (sanitised, for the tests), windows (mingw-w64, run
#               under Wine) and the optimised vorlandix-cli of make cli
#   make cli    the optimised vorlandix-cli for Linux, build/native-release/cli/vorlandix-cli,
#               with its manual page and bash completion
#   make test   set the machine up, build every build and the package, run every test (native,
#               under Wine, and the fuzz targets' short runs)
#   make deb    dist/vorlandix-cli_VERSION_ARCH.deb: the optimised program, its page and its
#               completion, a Debian package made by CPack
#   make fuzz   fuzz each target for FUZZ_SECONDS (a clang build of its own, build/fuzz)
#   make run    build and start the program under Wine (without a display: a screenshot)
#   make dist   a zip for Windows users in dist/
#   make install  the optimised vorlandix-cli, its manual page and its bash completion into PREFIX
#               (/usr/local), under DESTDIR when given (for packaging)
#   make screenshot  the README's picture of the program at work, docs/vorlandix.png
#   make bench  the blend benchmarks: an optimised native build, and the Windows build under Wine
#               beside it (not tests)
# JOBS (the processors, nproc, unless given) is how many compilers run at once; the end-to-end
# tests run a quarter as many workers, rounded up.
.PHONY: all setup build native windows cli fuzz-build test test-native test-windows test-fuzz \
        fuzz run screenshot dist deb install bench bench-cli bench-copy bench-load bench-dialog \
        clean

JOBS ?= $(shell nproc)
export JOBS
PREFIX ?= /usr/local
DESTDIR ?=
FUZZ_SECONDS ?= 600

all: build

setup:
	@scripts/setup.sh

native: setup
	cmake --preset native >/dev/null
	cmake --build --preset native -j $(JOBS)

windows: setup
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS)

fuzz-build: setup
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)

# The program alone: its page and completion need no building.
cli: setup
	cmake --preset native-release >/dev/null
	cmake --build --preset native-release -j $(JOBS) --target vorlandix-cli

build: native windows cli

test-native: native
	ctest --preset native

test-windows: windows
	ctest --preset windows

# The corpus replayed, then each target fuzzed for a short, fixed time.
test-fuzz: fuzz-build
	ctest --preset fuzz

# The three suites run at once: the Windows one is bound by its longest end-to-end test, the
# fuzz runs take a fixed time on two cores. Each runs even when another fails, the native and
# fuzz reports follow the Windows one, and the target fails when any suite did. The native
# suite installs the package (tests/cli/test_install.py).
test: native windows fuzz-build deb
	@status=0; \
	ctest --preset native >build/test-native.log 2>&1 & native=$$!; \
	ctest --preset fuzz >build/test-fuzz.log 2>&1 & fuzz=$$!; \
	ctest --preset windows || status=1; \
	wait $$native || status=1; cat build/test-native.log; \
	wait $$fuzz || status=1; cat build/test-fuzz.log; \
	exit $$status

# Both targets at once, each for FUZZ_SECONDS; what they find stays in build/fuzz/corpus.
fuzz: fuzz-build
	fuzz/fuzz.sh build/fuzz seeds
	@status=0; \
	fuzz/fuzz.sh build/fuzz probe $(FUZZ_SECONDS) & probe=$$!; \
	fuzz/fuzz.sh build/fuzz join $(FUZZ_SECONDS) & join=$$!; \
	wait $$probe || status=1; \
	wait $$join || status=1; \
	exit $$status

# Speed of vorlandix-cli join, scan and merge beside other tools, and of a durable join beside
# cp and sync (a native-release build; not a test).
bench-cli: setup
	bench/join/join_bench.py && bench/join/durable_bench.py && bench/scan/scan_bench.py && \
	bench/merge/merge_bench.py && bench/split/split_bench.py

# The join's copy at each platform's limit (a benchmark, not a test): the Windows build under
# Wine beside a plain Win32 copy loop of its own, the native one beside cat and cp.
bench-copy: windows
	bench/join/copy_bench.py

# Scale (benchmarks, not tests): scans of up to 30,000 WAV files among other files, and joins
# of 1,000 entries and of 3 GiB, whose outputs are checked and whose peak memory is shown.
bench-load: setup
	bench/scan/scan_bench.py --others 3 --sizes 1000,3000,10000,30000 --rounds 7 && \
	bench/join/join_load.py

# The dialog's folder scan and drop of up to 30,000 files under Wine, beside the command line's
# scan of the same folder (a benchmark, not a test).
bench-dialog: windows
	bench/dialog/dialog_scan_bench.py

run: windows
	scripts/run.sh

screenshot: windows
	/usr/bin/python3 scripts/snapshot.py build/windows docs/vorlandix.png --demo

dist: windows
	rm -rf dist/vorlandix dist/vorlandix.zip && mkdir -p dist/vorlandix
	cp build/windows/app/vorlandix.exe build/windows/cli/vorlandix-cli.exe \
	   build/windows/share/README.txt dist/vorlandix/
	cd dist && zip -q -r vorlandix.zip vorlandix && rm -rf vorlandix
	@echo "dist/vorlandix.zip"

# cpack installs what make cli built into a package of its own; it builds nothing.
deb: cli
	cd build/native-release && cpack -G DEB >/dev/null
	@ls dist/vorlandix-cli_*.deb

install: cli
	DESTDIR="$(DESTDIR)" cmake --install build/native-release --prefix "$(PREFIX)"

# Repetitions in random order, reported by their median, steady the figures on a busy machine.
# First the native routines beside memcpy, pixman and per-component loops; then the Windows
# build's routines under Wine beside the same routines natively, in alternating rounds.
bench: setup
	cmake --preset native-release >/dev/null
	cmake --build --preset native-release -j $(JOBS) --target blend_bench blend_timer
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS) --target blend_timer
	build/native-release/bench/blend_bench --benchmark_repetitions=5 \
	  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
	bench/blend_compare.py

clean:
	rm -rf build
