#!/usr/bin/python3
"""Time of vorlandix-cli scan on folders of small WAV files beside the least a scan can do.

Makes folders of 1,000, 3,000 and 10,000 small WAV files (44-byte header, 64 data bytes), then
times, paired and repeated with warm caches: vorlandix-cli scan DIR (its output to /dev/null)
and open_read_loop DIR, a C loop that lists the folder and opens each file, reads 12 bytes and
closes it. Prints the medians, their ratio (goal: at most 2) and the time per file at each size
(goal: about constant, that is linear in the number of files).

With --others N every 10 WAV files come with N other entries, in turn: a text file, a broken
".wav" (text in it), a folder named "*.wav", a usable file named "*.WAV" and a RIFF file that
is not WAVE; the scan must list exactly the usable files, upper-case names included.

usage: bench/scan/scan_bench.py [--rounds N] [--sizes N,N,...] [--others N] [--cli PATH]
                                [--dir DIR]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests"))
from testkit import pcm  # noqa: E402

SIZES = (1000, 3000, 10000)


def small_wav(seed):
    return pcm(bytes((seed + i) & 0xFF for i in range(64)))


def add_others(folder, count, per_ten):
    """Other entries beside count WAV files; returns the usable ones among them."""
    usable = []
    for i in range(count * per_ten // 10):
        kind = i % 5
        if kind == 0:
            with open(os.path.join(folder, f"notes{i:05d}.txt"), "wb") as f:
                f.write(small_wav(i))
        elif kind == 1:
            with open(os.path.join(folder, f"broken{i:05d}.wav"), "wb") as f:
                f.write(b"not a wav file")
        elif kind == 2:
            os.mkdir(os.path.join(folder, f"folder{i:05d}.wav"))
        elif kind == 3:
            usable.append(os.path.join(folder, f"LOUD{i:05d}.WAV"))
            with open(usable[-1], "wb") as f:
                f.write(small_wav(i))
        else:
            with open(os.path.join(folder, f"avi{i:05d}.wav"), "wb") as f:
                f.write(small_wav(i).replace(b"WAVE", b"AVI ", 1))
    return usable


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--sizes", default=",".join(map(str, SIZES)),
                        help="WAV files a folder, comma-separated")
    parser.add_argument("--others", type=int, default=0,
                        help="other entries for every 10 WAV files")
    parser.add_argument("--cli", help="vorlandix-cli to measure (default: a native-release build)")
    parser.add_argument("--dir", help="where the folders go (default: a new temporary folder)")
    args = parser.parse_args()

    cli = args.cli
    if cli is None:
        for step in (["cmake", "--preset", "native-release"],
                     ["cmake", "--build", "--preset", "native-release", "--target",
                      "vorlandix-cli"]):
            subprocess.run(step, cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
        cli = os.path.join(ROOT, "build", "native-release", "cli", "vorlandix-cli")
    work = tempfile.mkdtemp(prefix="vorlandix-scan-bench-", dir=args.dir)
    try:
        loop = os.path.join(work, "open_read_loop")
        subprocess.run(["cc", "-O2", "-o", loop, os.path.join(HERE, "open_read_loop.c")],
                       check=True)
        folders = {}
        for count in map(int, args.sizes.split(",")):
            folder = folders[count] = os.path.join(work, f"wav{count}")
            os.mkdir(folder)
            usable = add_others(folder, count, args.others)
            for i in range(count):
                usable.append(os.path.join(folder, f"take{i:05d}.wav"))
                with open(usable[-1], "wb") as f:
                    f.write(small_wav(i))
            listed = subprocess.run([cli, "scan", folder, "--paths"], capture_output=True,
                                    check=True)
            paths = [line.decode() for line in listed.stdout.splitlines()]
            assert sorted(paths) == sorted(usable), "the scan must list every usable file, only"

        print(f"{args.rounds} rounds, median of each, warm caches, "
              f"{args.others} other entries for every 10 WAV files")
        print(f"{'files':>6} {'scan ms':>9} {'loop ms':>9} {'ratio':>6} "
              f"{'scan us/file':>13} {'loop us/file':>13}")
        for count, folder in folders.items():
            commands = {"scan": [cli, "scan", folder], "loop": [loop, folder]}
            times = {name: [] for name in commands}
            for name, command in commands.items():
                timed(command)  # warm the caches
            for round_number in range(args.rounds):
                order = list(commands) if round_number % 2 == 0 else list(commands)[::-1]
                for name in order:
                    times[name].append(timed(commands[name]))
            scan, loop_time = (statistics.median(times[n]) for n in ("scan", "loop"))
            print(f"{count:6d} {scan * 1e3:9.1f} {loop_time * 1e3:9.1f} {scan / loop_time:6.2f} "
                  f"{scan / count * 1e6:13.2f} {loop_time / count * 1e6:13.2f}")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
