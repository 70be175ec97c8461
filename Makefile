# Entry points. Everything else is CMake presets (see CMakePresets.json).
#   make test   set the machine up, build both builds, run every test (native and under Wine)
#   make build  both builds, no tests
#   make run    build and start the program under Wine (without a display: a screenshot)
#   make dist   a zip for Windows users in dist/
#   make screenshot  the README's picture of the program at work, docs/vorlandix.png
#   make bench  the blend benchmark on an optimised native build (not a test)
.PHONY: all setup build native windows test test-native test-windows run screenshot dist bench \
        bench-cli clean

JOBS ?= $(shell nproc)

all: build

setup:
	@scripts/setup.sh

native: setup
	cmake --preset native >/dev/null
	cmake --build --preset native -j $(JOBS)

windows: setup
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS)

build: native windows

test-native: native
	ctest --preset native

test-windows: windows
	ctest --preset windows

# Both suites run even when the first fails; the target fails when either did.
test: native windows
	@status=0; \
	ctest --preset native || status=1; \
	ctest --preset windows || status=1; \
	exit $$status

# Speed of vorlandix-cli join and scan beside other tools (a native-release build; not a test).
bench-cli: setup
	bench/join/join_bench.py && bench/scan/scan_bench.py

run: windows
	scripts/run.sh

screenshot: windows
	/usr/bin/python3 scripts/snapshot.py build/windows docs/vorlandix.png --demo

dist: windows
	rm -rf dist && mkdir -p dist/vorlandix
	cp build/windows/app/vorlandix.exe build/windows/cli/vorlandix-cli.exe dist-files/README.txt \
	   dist/vorlandix/
	cd dist && zip -q -r vorlandix.zip vorlandix && rm -rf vorlandix
	@echo "dist/vorlandix.zip"

# Repetitions in random order, reported by their median, steady the figures on a busy machine.
bench: setup
	cmake --preset native-release >/dev/null
	cmake --build --preset native-release -j $(JOBS) --target blend_bench
	build/native-release/bench/blend_bench --benchmark_repetitions=5 \
	  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true

clean:
	rm -rf build
