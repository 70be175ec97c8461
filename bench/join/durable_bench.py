#!/usr/bin/python3
"""The cost of a durable join: vorlandix-cli join, which flushes its complete file to the disk
before it takes its name and flushes the folder after, beside cp of one file of the same size
followed by sync of that file (the same bytes on the disk, and the same wait for them).

Makes 8 WAV files of 64 MiB of sample data, then times, in rounds that alternate the order:

  vorlandix        vorlandix-cli join (copy_file_range, write-back started during the copy)
  vorlandix-plain  the same with VORLANDIX_PLAIN_COPY=1 (1 MiB blocks through a buffer)
  cp+sync          cp of one file as large as the join, then sync of that file

The output is deleted and every dirty page written back (sync) before each run, untimed; the
inputs stay cached. Prints each one's median time and throughput, and the ratio of cp+sync's
time to vorlandix's (the goal: at least 0.9).

usage: bench/join/durable_bench.py [--rounds N] [--mib N] [--files N] [--cli PATH] [--dir DIR]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from join_bench import build_cli, run_rounds, timed, write_wav  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--mib", type=int, default=64, help="sample data per input")
    parser.add_argument("--files", type=int, default=8)
    parser.add_argument("--cli", help="vorlandix-cli to measure (default: a native-release build)")
    parser.add_argument("--dir", help="where the files go (default: a new temporary folder)")
    args = parser.parse_args()
    cli = os.path.abspath(args.cli) if args.cli else build_cli()
    work = tempfile.mkdtemp(prefix="vorlandix-durable-", dir=args.dir)
    try:
        data = args.mib << 20
        inputs = [os.path.join(work, f"in{n}.wav") for n in range(args.files)]
        for n, path in enumerate(inputs):
            write_wav(path, data, n)
        whole = os.path.join(work, "whole.wav")
        write_wav(whole, data * args.files, 99)
        out = os.path.join(work, "out.wav")
        plain = dict(os.environ, VORLANDIX_PLAIN_COPY="1")
        tools = {
            "vorlandix": lambda: timed([cli, "join", "-q", "-o", out, *inputs]),
            "vorlandix-plain": lambda: timed([cli, "join", "-q", "-o", out, *inputs], env=plain),
            "cp+sync": lambda: timed(["sh", "-c", 'cp "$1" "$2" && sync "$2"', "sh", whole, out]),
        }
        for path in inputs + [whole]:
            subprocess.run(["cat", path], stdout=subprocess.DEVNULL, check=True)  # cached
        median, _ = run_rounds(tools, args.rounds, [out])
        total = data * args.files
        print(f"durable join of {args.files} x {args.mib} MiB ({total >> 20} MiB), "
              f"median of {args.rounds} rounds:")
        for name, seconds in median.items():
            print(f"  {name:16} {seconds:7.3f} s  {total / seconds / (1 << 20):8.0f} MiB/s")
        for name in ("vorlandix", "vorlandix-plain"):
            print(f"  cp+sync time / {name} time: {median['cp+sync'] / median[name]:.2f} "
                  "(goal: at least 0.9)")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
