#!/usr/bin/python3
"""Throughput of a vorlandix-cli join past 4 GiB (RF64) beside a RIFF join and cp.

Two sparse inputs (holes read as zeros: nothing to write first, and the page cache holds no
data) of --gib GiB of 16-bit stereo each are joined into RF64; two inputs of just under 2 GiB
each are joined into RIFF; and cp --sparse=never copies one file of the RF64 join's size. The
inputs' data lie at the output's data offset modulo the page size (80 bytes for RF64, 44 for
RIFF), which the kernel's copy needs to share pages. Every round runs every tool once, in a
rotating order; the output is deleted and written back (sync) before each run, untimed.
Prints the median throughput (output data bytes per second), the ratio to cp, and the peak
resident memory.

usage: bench/join/rf64_bench.py [--rounds N] [--gib G] [--cli PATH] [--dir DIR]
"""
import argparse
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from join_bench import build_cli, timed  # noqa: E402
from testkit import chunk, fmt, riff, sparse_wav  # noqa: E402  (join_bench puts tests/ on the path)


def sparse_input(path, data_bytes, junk):
    """16-bit stereo RIFF with `junk` bytes of JUNK body before the data, so the data start
    where wanted; returns the data's position."""
    junk_chunk = [chunk(b"JUNK", bytes(junk))] if junk else []
    header = riff(chunk(b"fmt ", fmt()), *junk_chunk, size=0) + b"data" + struct.pack(
        "<I", data_bytes)
    return sparse_wav(path, header, data_bytes, [])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--gib", type=float, default=2.25,
                        help="data per RF64 input (below 2 it compares RF64 and RIFF at one size)")
    parser.add_argument("--cli", help="vorlandix-cli to measure (default: a native-release build)")
    parser.add_argument("--dir", help="where the files go (default: a new temporary folder)")
    args = parser.parse_args()

    cli = args.cli or build_cli()
    work = tempfile.mkdtemp(prefix="vorlandix-rf64-bench-", dir=args.dir)
    try:
        big = int(args.gib * (1 << 30)) // 4 * 4
        small = (0xFFFFFFFF - 36) // 2 // 4 * 4
        rf64_in = [os.path.join(work, f"big{i}.wav") for i in range(2)]
        riff_in = [os.path.join(work, f"small{i}.wav") for i in range(2)]
        for path in rf64_in:
            assert sparse_input(path, big, 28) == 80  # the RF64 output's data offset
        for path in riff_in:
            assert sparse_input(path, small, 0) == 44
        reference = os.path.join(work, "reference")
        with open(reference, "wb") as f:
            f.truncate(80 + 2 * big)
        out = os.path.join(work, "out.wav")
        plain = dict(os.environ, VORLANDIX_PLAIN_COPY="1")
        tools = {
            "rf64-join": ([cli, "join", "-q", "--rf64", "-o", out, *rf64_in], None, 2 * big),
            "rf64-join-plain": ([cli, "join", "-q", "--rf64", "-o", out, *rf64_in], plain,
                                2 * big),
            "riff-join": ([cli, "join", "-q", "-o", out, *riff_in], None, 2 * small),
            "cp": (["cp", "--sparse=never", reference, out], None, 2 * big),
        }
        names = list(tools)
        rates = {name: [] for name in names}
        peaks = {name: 0 for name in names}
        for r in range(args.rounds):
            for name in names[r % len(names):] + names[:r % len(names)]:
                command, env, data = tools[name]
                if os.path.exists(out):
                    os.remove(out)
                subprocess.run(["sync"], check=True)
                seconds, peak = timed(command, env)
                rates[name].append(data / seconds)
                peaks[name] = max(peaks[name], peak)
        cp = statistics.median(rates["cp"])
        print(f"{'tool':16} {'MiB/s':>8} {'x cp':>6} {'peak RSS':>10}")
        for name in names:
            rate = statistics.median(rates[name])
            print(f"{name:16} {rate / (1 << 20):8.0f} {rate / cp:6.2f} {peaks[name] / 1024:8.1f} MiB")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
