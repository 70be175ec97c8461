#!/usr/bin/python3
"""The blend routines of the 32-bit Windows build under Wine beside the same routines natively.

Runs blend_timer of the native build and blend_timer.exe of the Windows build under Wine in
alternating rounds (which one goes first alternates too; each round shuffles its cases with a
seed of its own, the same for both programs), takes each case's median over the rounds, and
prints per routine and size the rates of both builds, their ratio (i686 under Wine / native,
the median of the ratios of each round's neighbouring runs, so that a slow spell of the machine
weighs on both sides) against the goal; then, for each build, the keyed copies beside memcpy of
the same bytes (and, inside a wider surface, beside memcpy of the same rows) and every routine
beside memcpy of the same pixel size, each figure the median over the rounds of its ratio within
one run of one build, against its goal. The spread of the native rounds (largest / smallest
rate of a case, median over the cases) says how noisy the machine was.

usage: bench/blend_compare.py [--rounds N] [--repetitions N] [--native PATH] [--windows PATH]
"""
import argparse
import os
import statistics
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GOAL = 0.8
KEYED_GOAL = 0.7  # a 64 x 64 keyed copy inside a wider surface / memcpy of the same bytes
MEMCPY_GOAL = 0.6  # every routine / memcpy of the same pixel size (two reads and a write)
MEMCPY_SIDE = 1024


def run(command, seed, repetitions):
    out = subprocess.run(command + [str(repetitions), str(seed)], check=True,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    rates = {}
    for line in out.decode().splitlines():
        name, side, rate = line.strip().split("\t")
        rates[(name, int(side))] = float(rate)
    return rates


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--native", default=os.path.join(ROOT, "build/native-release/bench/blend_timer"))
    parser.add_argument("--windows", default=os.path.join(ROOT, "build/windows/bench/blend_timer.exe"))
    args = parser.parse_args()

    wine = os.path.join(ROOT, "scripts/wine-run.sh")
    builds = {"native": [args.native], "wine": [wine, args.windows]}
    subprocess.run([wine, "--start"])  # fails harmlessly when a server runs already
    rounds = {"native": [], "wine": []}
    try:
        for r in range(args.rounds):
            order = ["native", "wine"] if r % 2 == 0 else ["wine", "native"]
            for build in order:
                rounds[build].append(run(builds[build], r + 1, args.repetitions))
    finally:
        subprocess.run([wine, "--stop"], check=True)

    cases = list(rounds["native"][0].keys())
    median = {b: {c: statistics.median(x[c] for x in rounds[b]) for c in cases} for b in rounds}
    ratio = {c: statistics.median(w[c] / n[c] for n, w in zip(rounds["native"], rounds["wine"]))
             for c in cases}
    spread = statistics.median(max(x[c] for x in rounds["native"]) /
                               min(x[c] for x in rounds["native"]) for c in cases)

    print(f"{args.rounds} rounds of each build, {args.repetitions} batches per case and round; "
          f"native spread between rounds (max/min, median over cases): {spread:.2f}")
    print(f"\n{'Mpixels/s':22} {'side':>5} {'native':>9} {'i686 Wine':>10} {'ratio':>6}  goal {GOAL}")
    failed = 0
    for name, side in cases:
        n, w, r = median["native"][(name, side)], median["wine"][(name, side)], ratio[(name, side)]
        ok = r >= GOAL
        failed += 0 if ok or name.startswith("Memcpy") else 1
        note = "" if name.startswith("Memcpy") else ("ok" if ok else "NO")
        print(f"{name:22} {side:5} {n:9.0f} {w:10.0f} {r:6.2f}  {note}")
    print(f"routines below {GOAL}x native: {failed}")

    def within(build, a, b):
        """a / b in each round of one build (both from the same run), the median over rounds."""
        return statistics.median(x[a] / x[b] for x in rounds[build])

    print(f"\n{'keyed copy / memcpy':34} {'side':>5} {'native':>9} {'i686 Wine':>10}  goal {KEYED_GOAL} at 64")
    for depth in ("16", "32"):
        for side in sorted({s for _, s in cases}, reverse=True):
            for name, yardstick in ((f"Blit{depth}CopyKeyed", f"Memcpy{depth}"),
                                    (f"Blit{depth}CopyKeyedInside1100", f"Memcpy{depth}"),
                                    (f"Blit{depth}CopyKeyedInside1100", f"MemcpyRows{depth}Inside1100")):
                label = name if yardstick.startswith("Memcpy" + depth) else name + " / rows"
                r = [within(b, (name, side), (yardstick, side)) for b in ("native", "wine")]
                judged = side == 64 and "Inside" in name and "Rows" not in yardstick
                goal = ("ok" if r[0] >= KEYED_GOAL else "NO") if judged else ""
                print(f"{label:34} {side:5} {r[0]:9.2f} {r[1]:10.2f}  {goal}")

    print(f"\n{'routine / memcpy':34} {'side':>5} {'native':>9} {'i686 Wine':>10}  goal {MEMCPY_GOAL} natively")
    short = 0
    for name, side in cases:
        if side != MEMCPY_SIDE or not name.startswith("Blit") or "Inside" in name:
            continue
        yardstick = ("Memcpy16" if name.startswith("Blit16") else "Memcpy32", side)
        r = [within(b, (name, side), yardstick) for b in ("native", "wine")]
        ok = r[0] >= MEMCPY_GOAL
        short += 0 if ok else 1
        print(f"{name:34} {side:5} {r[0]:9.2f} {r[1]:10.2f}  {'ok' if ok else 'NO'}")
    print(f"routines natively below {MEMCPY_GOAL}x memcpy at {MEMCPY_SIDE}x{MEMCPY_SIDE}: {short}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
