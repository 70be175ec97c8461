#!/usr/bin/python3
"""Throughput of vorlandix-cli join beside the physical reference and other joiners.

Makes 8 WAV files of 64 MiB of sample data (16-bit stereo, 44100 Hz), then times, in one run,
paired and repeated (every round runs every tool once, in a rotating order):

  vorlandix        vorlandix-cli join (the kernel's copy_file_range)
  vorlandix-plain  the same with VORLANDIX_PLAIN_COPY=1 (1 MiB blocks through a buffer)
  cp               cp of one file of the same total size: the kernel's own copy
  cat              cat of the 8 files into one
  shntool          shntool join -n -r none
  sox              sox FILES... OUT
  ffmpeg           ffmpeg -f concat -c copy

The output is deleted and the page cache's dirty data written back (sync) before each run, and
neither is timed; the inputs stay cached. Prints each tool's median throughput (data bytes of
the join per second), its ratio to cat and to cp, and its peak resident memory.

usage: bench/join/join_bench.py [--rounds N] [--mib N] [--files N] [--cli PATH] [--dir DIR]
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests"))
from testkit import pcm_header  # noqa: E402


def write_wav(path, data_bytes, seed):
    header = pcm_header(data_bytes)
    block = random.Random(seed).randbytes(1 << 20)
    with open(path, "wb") as f:
        f.write(header)
        for _ in range(data_bytes >> 20):
            f.write(block)


def timed(command, env=None):
    """Wall time and peak resident memory (KiB) of one process. GNU time reports the memory:
    a process started straight from Python inherits Python's own peak at its exec."""
    report = tempfile.NamedTemporaryFile(prefix="vorlandix-bench-rss-")
    start = time.perf_counter()
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name, *command], env=env,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                   check=True)
    elapsed = time.perf_counter() - start
    with open(report.name) as f:
        return elapsed, int(f.read().split()[-1])


def build_cli():
    for step in (["cmake", "--preset", "native-release"],
                 ["cmake", "--build", "--preset", "native-release", "--target", "vorlandix-cli"]):
        subprocess.run(step, cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    return os.path.join(ROOT, "build", "native-release", "cli", "vorlandix-cli")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--mib", type=int, default=64, help="sample data per file")
    parser.add_argument("--files", type=int, default=8)
    parser.add_argument("--cli", help="vorlandix-cli to measure (default: a native-release build)")
    parser.add_argument("--dir", help="where the files go (default: a new temporary folder)")
    parser.add_argument("--only", help="comma-separated tools to run")
    args = parser.parse_args()

    cli = args.cli or build_cli()
    work = tempfile.mkdtemp(prefix="vorlandix-join-bench-", dir=args.dir)
    try:
        data = args.mib << 20
        inputs = [os.path.join(work, f"in{i}.wav") for i in range(args.files)]
        for i, path in enumerate(inputs):
            write_wav(path, data, i)
        big = os.path.join(work, "one.wav")
        write_wav(big, data * args.files, 99)
        concat_list = os.path.join(work, "list.txt")
        with open(concat_list, "w") as f:
            f.writelines(f"file '{p}'\n" for p in inputs)
        out = os.path.join(work, "out.wav")
        plain = dict(os.environ, VORLANDIX_PLAIN_COPY="1")

        def cat():
            return timed(["sh", "-c", 'cat "$@" > "$0"', out, *inputs])

        tools = {
            "vorlandix": lambda: timed([cli, "join", "-o", out, *inputs]),
            "vorlandix-plain": lambda: timed([cli, "join", "-o", out, *inputs], env=plain),
            "cp": lambda: timed(["cp", big, out]),
            "cat": cat,
            "shntool": lambda: timed(["shntool", "join", "-q", "-n", "-r", "none", "-O", "always",
                                      "-d", work, "-a", "out", *inputs]),
            "sox": lambda: timed(["sox", *inputs, out]),
            "ffmpeg": lambda: timed(["ffmpeg", "-loglevel", "error", "-y", "-f", "concat",
                                     "-safe", "0", "-i", concat_list, "-c", "copy", out]),
        }
        if args.only:
            tools = {name: tools[name] for name in args.only.split(",")}
        missing = [name for name in tools if name not in ("vorlandix", "vorlandix-plain", "cat")
                   and shutil.which(name) is None]
        for name in missing:
            print(f"skipping {name}: not installed (scripts/setup.sh installs it)")
            del tools[name]

        results = {name: [] for name in tools}
        memory = {name: 0 for name in tools}
        names = list(tools)
        for round_number in range(args.rounds):
            shift = round_number % len(names)
            for name in names[shift:] + names[:shift]:
                for leftover in (out, os.path.join(work, "outjoined.wav")):
                    if os.path.exists(leftover):
                        os.remove(leftover)
                os.sync()
                seconds, peak = tools[name]()
                results[name].append(seconds)
                memory[name] = max(memory[name], peak)

        total = data * args.files
        median = {name: statistics.median(times) for name, times in results.items()}
        rate = {name: total / median[name] / (1 << 20) for name in median}
        print(f"{args.files} files of {args.mib} MiB, {args.rounds} rounds, median of each")
        print(f"{'tool':16} {'MiB/s':>8} {'vs cat':>7} {'vs cp':>7} {'peak RSS':>10}")
        for name in names:
            print(f"{name:16} {rate[name]:8.0f} "
                  f"{rate[name] / rate['cat'] if 'cat' in rate else float('nan'):7.2f} "
                  f"{rate[name] / rate['cp'] if 'cp' in rate else float('nan'):7.2f} "
                  f"{memory[name] / 1024:7.1f} MiB")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
