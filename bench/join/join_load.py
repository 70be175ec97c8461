#!/usr/bin/python3
"""vorlandix-cli join under load: many entries, and more data than a signed 32-bit size holds.

Two joins, each on both of the command line's copy paths (the kernel's copy_file_range, and 1 MiB
blocks through a buffer with VORLANDIX_PLAIN_COPY=1):

  entries   ENTRIES files of 64 KiB of sample data each (default 1,000), and the same join of
            10 of them for comparison: the peak memory must not grow with the entry count
  big       BIG_GIB GiB of sample data (default 3) in files of at most 1 GiB

Each output must be exact: its 44-byte header states the joined size, and the SHA-256 of what
follows it equals that of the inputs' sample data, in order. Prints the best wall time of the
rounds, its throughput, and the highest peak resident memory (GNU time) of any round. Not a
test: the figures are for the record. With --runner (scripts/wine-run.sh and the Windows build's
vorlandix-cli.exe) it measures the Windows build under Wine, which has one copy path.

usage: bench/join/join_load.py [--entries N] [--big-gib N] [--rounds N] [--cli PATH]
                               [--runner WRAPPER] [--dir DIR]
"""
import argparse
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from join_bench import build_cli  # noqa: E402
from testkit import pcm_header  # noqa: E402  (join_bench puts tests/ on the path)

MIB = 1 << 20


def write_inputs(folder, prefix, count, data_bytes, digest):
    """count files of data_bytes sample bytes each, every MiB different; feeds digest."""
    paths = []
    for i in range(count):
        path = os.path.join(folder, f"{prefix}{i:05d}.wav")
        with open(path, "wb") as f:
            f.write(pcm_header(data_bytes))
            left = data_bytes
            while left > 0:
                chunk = os.urandom(min(left, MIB))
                digest.update(chunk)
                f.write(chunk)
                left -= len(chunk)
        paths.append(path)
    return paths


def check_output(path, data_bytes, expected):
    with open(path, "rb") as f:
        assert f.read(44) == pcm_header(data_bytes), "header"
        digest = hashlib.sha256()
        while chunk := f.read(8 * MIB):
            digest.update(chunk)
    assert digest.hexdigest() == expected, "sample data differ"
    assert os.path.getsize(path) == 44 + data_bytes


def join(command, out, inputs, plain, rounds):
    """Best wall seconds and highest peak RSS (MiB) of the rounds of one join (the caller checks
    the last output). The files go in as arguments, named relative to their folder: a Windows
    command line holds no more than 32767 characters."""
    best, highest = float("inf"), 0.0
    for _ in range(rounds):
        if os.path.exists(out):
            os.remove(out)
        os.sync()
        report = tempfile.NamedTemporaryFile(prefix="vorlandix-load-rss-")
        env = dict(os.environ, VORLANDIX_PLAIN_COPY=plain)
        start = time.perf_counter()
        done = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name, *command, "join",
                               "-o", os.path.basename(out), *map(os.path.basename, inputs)],
                              cwd=os.path.dirname(out), env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if done.returncode != 0:
            sys.exit(f"join of {len(inputs)} files failed: {done.stderr.decode(errors='replace')}")
        best = min(best, time.perf_counter() - start)
        with open(report.name) as f:
            highest = max(highest, int(f.read().split()[-1]) / 1024)
    return best, highest


def mode_name(args, plain):
    return "buffer" if args.runner else "plain" if plain == "1" else "kernel"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--entries", type=int, default=1000)
    parser.add_argument("--big-gib", type=int, default=3)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--cli", help="vorlandix-cli to measure (default: a native-release build)")
    parser.add_argument("--runner", help="wrapper that runs the program (scripts/wine-run.sh)")
    parser.add_argument("--dir", help="where the files go (default: a new temporary folder)")
    args = parser.parse_args()

    cli = os.path.abspath(args.cli) if args.cli else build_cli()
    command = ([args.runner] if args.runner else []) + [cli]
    modes = ["0"] if args.runner else ["0", "1"]  # the Windows build copies through a buffer
    work = tempfile.mkdtemp(prefix="vorlandix-join-load-", dir=args.dir)
    out = os.path.join(work, "out.wav")
    print(f"{'join':28} {'copy':6} {'seconds':>8} {'MiB/s':>8} {'peak RSS':>10}")
    try:
        small = 64 * 1024
        for count in (10, args.entries):
            digest = hashlib.sha256()
            inputs = write_inputs(work, f"e{count}-", count, small, digest)
            for plain in modes:
                seconds, peak = join(command, out, inputs, plain, args.rounds)
                check_output(out, count * small, digest.hexdigest())
                print(f"{count:5d} entries of 64 KiB{'':6} {mode_name(args, plain):6} "
                      f"{seconds:8.2f} {count * small / MIB / seconds:8.0f} {peak:7.1f} MiB")
            for path in inputs:
                os.remove(path)

        digest = hashlib.sha256()
        total = args.big_gib << 30
        files = -(-total // (1 << 30))
        inputs = write_inputs(work, "big-", files, total // files, digest)
        for plain in modes:
            seconds, peak = join(command, out, inputs, plain, args.rounds)
            check_output(out, total, digest.hexdigest())
            print(f"{args.big_gib} GiB in {files} files{'':13} {mode_name(args, plain):6} "
                  f"{seconds:8.2f} {total / MIB / seconds:8.0f} {peak:7.1f} MiB")
        print("every output exact (header sizes and SHA-256 of the sample data)")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
