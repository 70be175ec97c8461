#!/usr/bin/python3
"""Speed and memory of vorlandix-cli merge beside sox -M and cat of the same bytes.

Makes the tracks of one take as a field recorder writes them (testkit's take_track: bext and
iXML before fmt), by default 4 mono 24-bit tracks at 48 kHz of 90 s each (about 52 MB of
samples), then times, with warm caches, in one run, paired and repeated (every round runs every
tool once, in a rotating order):

  vorlandix        vorlandix-cli merge, the interleaver's widest variant for this processor
  vorlandix-LEVEL  the same with VORLANDIX_INTERLEAVE=LEVEL (plain, sse2, ssse3): every variant
  vorlandix.exe    the Windows build's vorlandix-cli.exe merge under Wine, when build/windows
                   holds it (--exe none leaves it out)
  sox -M           sox -M TRACKS... OUT: the same channels, without bext and iXML
  cat              cat TRACKS... > OUT: the same number of bytes, moved without interleaving
  sox -M+sync      sox -M, then sync of its output
  cat+sync         cat, then sync of its output: vorlandix flushes its complete output to the
                   disk before it takes its name (and the folder after), so these two are the
                   peers that wait for the same bytes on the disk

The output is deleted and dirty pages written back (sync) before each run, untimed; the inputs
stay cached. Before anything is timed every vorlandix tool runs once, and its samples must
equal those sox -M writes (the data chunk, byte for byte). Prints each tool's median time, its
ratio to sox -M and to cat (with and without their sync), its peak resident memory, and whether
the goals hold: at most a third of sox -M's time and twice cat's, and at most 64 MiB; the time
goals are shown against the peers as they are and against them with the sync.

bench/merge/interleave_timer.cpp (a program of both builds, build/*/bench/interleave_timer)
times the interleaver alone in memory, by level, beside memcpy of the same bytes.

usage: bench/merge/merge_bench.py [--rounds N] [--tracks N] [--seconds N] [--bits 16|24|32]
                                  [--cli PATH] [--exe PATH|none] [--dir DIR]
"""
import argparse
import hashlib
import os
import random
import shutil
import statistics
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests"))
import testkit as kit  # noqa: E402

sys.path.insert(0, os.path.join(ROOT, "bench", "join"))
from join_bench import WINE_RUN, build_cli, timed  # noqa: E402

RATE = 48000
LEVELS = ("plain", "sse2", "ssse3")
PEAK_GOAL_MIB = 64


def make_take(work, tracks, frames, width):
    names = []
    body = kit.fmt(kit.PCM, 1, RATE, width * 8)
    for index in range(1, tracks + 1):
        data = random.Random(index).randbytes(frames * width)
        name = os.path.join(work, f"T{index:02d}.wav")
        kit.write(name, kit.take_track(body, data, "BENCHTAKE", tracks, index, 3600 * RATE))
        names.append(name)
    return names


def warm(paths):
    for path in paths:
        with open(path, "rb") as f:
            while f.read(1 << 24):
                pass


def data_digest(path):
    return hashlib.sha256(kit.data_bytes(path)).hexdigest()


def tools_for(cli, exe, work, tracks, out):
    tools = {"vorlandix": lambda: timed([cli, "merge", "-f", "-o", out, *tracks])}
    for level in LEVELS:
        env = dict(os.environ, VORLANDIX_INTERLEAVE=level)
        tools[f"vorlandix-{level}"] = (
            lambda env=env: timed([cli, "merge", "-f", "-o", out, *tracks], env=env))
    if exe:
        names = [os.path.relpath(p, work) for p in tracks]
        tools["vorlandix.exe"] = lambda: timed(
            [WINE_RUN, exe, "merge", "-f", "-o", os.path.relpath(out, work), *names], cwd=work)
    ours = dict(tools)

    def cat():
        with open(out, "wb") as f:
            return timed(["cat", *tracks], stdout=f)

    tools["sox -M"] = lambda: timed(["sox", "-M", *tracks, out])
    tools["cat"] = cat
    tools["sox -M+sync"] = lambda: timed(
        ["sh", "-c", 'out="$1"; shift; sox -M "$@" "$out" && sync "$out"', "sh", out, *tracks])
    tools["cat+sync"] = lambda: timed(
        ["sh", "-c", 'out="$1"; shift; cat "$@" > "$out" && sync "$out"', "sh", out, *tracks])
    return ours, tools


def run_rounds(tools, rounds, out):
    results = {name: [] for name in tools}
    memory = {name: 0 for name in tools}
    names = list(tools)
    for round_number in range(rounds):
        shift = round_number % len(names)
        for name in names[shift:] + names[:shift]:
            if os.path.exists(out):
                os.remove(out)
            os.sync()
            seconds, peak = tools[name]()
            results[name].append(seconds)
            memory[name] = max(memory[name], peak)
    return {name: statistics.median(times) for name, times in results.items()}, memory


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--tracks", type=int, default=4)
    parser.add_argument("--seconds", type=int, default=90)
    parser.add_argument("--bits", type=int, choices=(16, 24, 32), default=24)
    parser.add_argument("--cli", help="vorlandix-cli to time (default: an optimised build)")
    parser.add_argument("--exe", help="vorlandix-cli.exe to time under Wine, or none")
    parser.add_argument("--dir", help="the folder for the files (default: a temporary one)")
    args = parser.parse_args()

    cli = os.path.abspath(args.cli) if args.cli else build_cli()
    exe = None if args.exe == "none" else os.path.abspath(
        args.exe or os.path.join(ROOT, "build", "windows", "cli", "vorlandix-cli.exe"))
    exe = exe if exe and os.path.exists(exe) else None
    work = tempfile.mkdtemp(prefix="vorlandix-merge-bench-", dir=args.dir)
    try:
        width = args.bits // 8
        frames = args.seconds * RATE
        tracks = make_take(work, args.tracks, frames, width)
        out = os.path.join(work, "take.wav")
        ours, tools = tools_for(cli, exe, work, tracks, out)
        warm(tracks)
        tools["sox -M"]()
        expected = data_digest(out)
        for name, run in ours.items():
            os.remove(out)
            run()
            assert data_digest(out) == expected, f"{name} wrote other samples than sox -M"
        os.remove(out)

        median, memory = run_rounds(tools, args.rounds, out)
        total = frames * width * args.tracks
        print(f"merge of {args.tracks} mono {args.bits}-bit tracks, {args.seconds} s at {RATE} Hz:"
              f" {total / 1e6:.1f} MB of samples, median of {args.rounds} rounds, warm caches")
        peers = ("sox -M", "cat", "sox -M+sync", "cat+sync")
        print(f"{'tool':16} {'ms':>8} {'MB/s':>8}" + "".join(f" {'vs ' + p:>15}" for p in peers) +
              f" {'peak RSS':>10}")
        for name in median:
            print(f"{name:16} {median[name] * 1e3:8.1f} {total / median[name] / 1e6:8.0f}" +
                  "".join(f" {median[name] / median[p]:15.3f}" for p in peers) +
                  f" {memory[name] / 1024:7.1f} MiB")
        ours_time, ours_peak = median["vorlandix"], memory["vorlandix"] / 1024
        goals = [(f"peak memory at most {PEAK_GOAL_MIB} MiB", ours_peak <= PEAK_GOAL_MIB)]
        for sync in ("", "+sync"):
            goals += [(f"at most a third of sox -M{sync}'s time",
                       ours_time <= median["sox -M" + sync] / 3),
                      (f"at most twice cat{sync}'s time", ours_time <= 2 * median["cat" + sync])]
        for goal, met in goals:
            print(f"goal: {goal}: {'met' if met else 'MISSED'}")
        return 0 if all(met for _, met in goals) else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
