#!/usr/bin/python3
"""Throughput of vorlandix-cli join beside the physical reference and other joiners.

Makes 8 WAV files of 64 MiB of sample data (16-bit stereo, 44100 Hz), then times, in one run,
paired and repeated (every round runs every tool once, in a rotating order):

  vorlandix        vorlandix-cli join (the kernel's copy_file_range)
  vorlandix-plain  the same with VORLANDIX_PLAIN_COPY=1 (1 MiB blocks through a buffer)
  vorlandix.exe    the Windows build's vorlandix-cli.exe join under Wine (1 MiB blocks through a
                   buffer), when build/windows holds it
  vorlandix-rec    vorlandix-cli join of the same files, the first one laid out as a recorder
                   writes it: bext, iXML (8 KiB) and LIST/INFO before its data
  vorlandix-meta   the same with --keep-metadata --cue: the first input's bext, iXML and
                   LIST/INFO chunks kept, and a cue point with a label for each input
  cp               cp of one file of the same total size: the kernel's own copy
  cat              cat of the 8 files into one
  shntool          shntool join -n -r none
  sox              sox FILES... OUT
  ffmpeg           ffmpeg -f concat -c copy

The output is deleted and the page cache's dirty data written back (sync) before each run, and
neither is timed; the inputs stay cached. Prints each tool's median throughput (data bytes of
the join per second), its ratio to cat and to cp, and its peak resident memory.

Then the same for 1,000 inputs of 4 KiB of sample data each, where the time goes into opening,
probing and closing the inputs: the joiners of vorlandix beside cat, and the time per input.
Before either is timed, every joiner of vorlandix runs once and its output's sample data must
equal the inputs', in order.

usage: bench/join/join_bench.py [--rounds N] [--mib N] [--files N] [--small N] [--cli PATH]
                                [--exe PATH|none] [--only TOOLS] [--dir DIR]
"""
import argparse
import hashlib
import os
import random
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run.sh")
sys.path.insert(0, os.path.join(ROOT, "tests"))
from testkit import chunk, pcm_header  # noqa: E402


# A recorder's chunks: a bext of 602 bytes and a coding history, iXML, LIST/INFO.
BEXT = (b"Scene 1 take 1".ljust(338, b"\0") + struct.pack("<II", 172800000, 0) + bytes(256) +
        b"A=PCM,F=44100,W=16,M=stereo\r\n")
RECORDER_CHUNKS = (chunk(b"bext", BEXT) +
                   chunk(b"iXML", b"<BWFXML>" + b"<NOTE>take</NOTE>" * 480 + b"</BWFXML>") +
                   chunk(b"LIST", b"INFO" + chunk(b"INAM", b"Scene 1\0")))


def write_wav(path, data_bytes, seed, chunks=b""):
    # The canonical header, with the recorder's chunks (if any) between fmt and data.
    canonical = pcm_header(data_bytes)
    header = (canonical[:4] + struct.pack("<I", 36 + len(chunks) + data_bytes) + canonical[8:36] +
              chunks + canonical[36:])
    block = random.Random(seed).randbytes(min(data_bytes, 1 << 20))
    with open(path, "wb") as f:
        f.write(header)
        left = data_bytes
        while left > 0:
            f.write(block[:left])
            left -= min(left, len(block))


def timed(command, env=None, cwd=None, stdout=None):
    """Wall time and peak resident memory (KiB) of one process. GNU time reports the memory:
    a process started straight from Python inherits Python's own peak at its exec."""
    report = tempfile.NamedTemporaryFile(prefix="vorlandix-bench-rss-")
    start = time.perf_counter()
    subprocess.run(["/usr/bin/time", "-f", "%M", "-o", report.name, *command], env=env, cwd=cwd,
                   stdout=stdout or subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   stdin=subprocess.DEVNULL, check=True)
    elapsed = time.perf_counter() - start
    with open(report.name) as f:
        return elapsed, int(f.read().split()[-1])


def build_cli():
    for step in (["cmake", "--preset", "native-release"],
                 ["cmake", "--build", "--preset", "native-release", "--target", "vorlandix-cli"]):
        subprocess.run(step, cwd=ROOT, check=True, stdout=subprocess.DEVNULL)
    return os.path.join(ROOT, "build", "native-release", "cli", "vorlandix-cli")


def run_rounds(tools, rounds, leftovers):
    """Every round runs every tool once, in a rotating order; returns the median seconds and the
    highest peak memory (KiB) of each. Leftover outputs go, and dirty pages are written back,
    before each run, untimed."""
    results = {name: [] for name in tools}
    memory = {name: 0 for name in tools}
    names = list(tools)
    for round_number in range(rounds):
        shift = round_number % len(names)
        for name in names[shift:] + names[:shift]:
            for leftover in leftovers:
                if os.path.exists(leftover):
                    os.remove(leftover)
            os.sync()
            seconds, peak = tools[name]()
            results[name].append(seconds)
            memory[name] = max(memory[name], peak)
    return {name: statistics.median(times) for name, times in results.items()}, memory


def windows_cli(option):
    """The Windows build's vorlandix-cli.exe, when it is there and Wine is asked for."""
    if option == "none":
        return None
    exe = option or os.path.join(ROOT, "build", "windows", "cli", "vorlandix-cli.exe")
    return os.path.abspath(exe) if os.path.exists(exe) else None


def joiners(cli, exe, work, inputs, out):
    """The command lines that join inputs into out: vorlandix-cli on both of its copy paths and,
    when given, the Windows build under Wine (inputs named relative to work, which Wine sees as
    the current folder of drive Z:)."""
    plain = dict(os.environ, VORLANDIX_PLAIN_COPY="1")
    tools = {
        "vorlandix": lambda: timed([cli, "join", "-o", out, *inputs]),
        "vorlandix-plain": lambda: timed([cli, "join", "-o", out, *inputs], env=plain),
    }
    if exe:
        names = [os.path.relpath(p, work) for p in inputs]
        tools["vorlandix.exe"] = lambda: timed(
            [WINE_RUN, exe, "join", "-o", os.path.relpath(out, work), *names], cwd=work)
    return tools


def data_offset(path):
    """Where the data chunk's body begins: behind the chunks before it."""
    with open(path, "rb") as f:
        head = f.read(1 << 18)
    at = 12
    while head[at:at + 4] != b"data":
        size = struct.unpack_from("<I", head, at + 4)[0]
        at += 8 + size + size % 2
    return at + 8


def data_digest(paths, data_bytes):
    """The digest of each file's data, at most data_bytes of each, one after the other."""
    digest = hashlib.sha256()
    for path in paths:
        with open(path, "rb") as f:
            f.seek(data_offset(path))
            left = data_bytes
            while left > 0 and (block := f.read(min(left, 1 << 24))):
                digest.update(block)
                left -= len(block)
    return digest.hexdigest()


def check_joins(tools, inputs, out, total=None):
    """Each joiner of vorlandix, run once untimed, writes the inputs' sample data, in order."""
    total = total if total is not None else sum(os.path.getsize(p) - 44 for p in inputs)
    expected = data_digest(inputs, total)
    for name, run in tools.items():
        if os.path.exists(out):
            os.remove(out)
        run()
        assert data_digest([out], total) == expected, f"{name} wrote other sample data"
    os.remove(out)


def print_table(title, median, memory, total, columns):
    rate = {name: total / median[name] / (1 << 20) for name in median}
    print(title)
    print(f"{'tool':22} {'MiB/s':>8} {'ms':>8}" + "".join(f" {'vs ' + c:>7}" for c in columns) +
          f" {'peak RSS':>10}")
    for name in median:
        ratios = "".join(f" {rate[name] / rate[c] if c in rate else float('nan'):7.2f}"
                         for c in columns)
        print(f"{name:22} {rate[name]:8.0f} {median[name] * 1e3:8.1f}{ratios} "
              f"{memory[name] / 1024:7.1f} MiB")


def big_join(args, cli, exe, work):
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

    tools = joiners(cli, exe, work, inputs, out)
    check_joins(tools, inputs, out)
    # The same samples as in0.wav behind a recorder's chunks.
    recorder = [os.path.join(work, "in0-recorder.wav")] + inputs[1:]
    write_wav(recorder[0], data, 0, RECORDER_CHUNKS)
    with_metadata = {
        "vorlandix-rec": lambda: timed([cli, "join", "-o", out, *recorder]),
        "vorlandix-meta": lambda: timed([cli, "join", "--keep-metadata", "--cue", "-o", out,
                                         *recorder]),
    }
    check_joins(with_metadata, recorder, out, data * args.files)
    tools.update(with_metadata)
    tools.update({
        "cp": lambda: timed(["cp", big, out]),
        "cat": lambda: timed(["sh", "-c", 'cat "$@" > "$0"', out, *inputs]),
        "shntool": lambda: timed(["shntool", "join", "-q", "-n", "-r", "none", "-O", "always",
                                  "-d", work, "-a", "out", *inputs]),
        "sox": lambda: timed(["sox", *inputs, out]),
        "ffmpeg": lambda: timed(["ffmpeg", "-loglevel", "error", "-y", "-f", "concat",
                                 "-safe", "0", "-i", concat_list, "-c", "copy", out]),
    })
    if args.only:
        tools = {name: tools[name] for name in args.only.split(",")}
    for name in [n for n in tools if n in ("cp", "shntool", "sox", "ffmpeg")]:
        if shutil.which(name) is None:
            print(f"skipping {name}: not installed (scripts/setup.sh installs it)")
            del tools[name]

    median, memory = run_rounds(tools, args.rounds, (out, os.path.join(work, "outjoined.wav")))
    print_table(f"{args.files} files of {args.mib} MiB, {args.rounds} rounds, median of each",
                median, memory, data * args.files, ("cat", "cp"))
    for path in inputs + [big, recorder[0]]:
        os.remove(path)


def small_join(args, cli, exe, work):
    """Many small inputs: the cost of each input's opening, probing and closing, beside cat."""
    data = 4096
    inputs = [os.path.join(work, f"s{i:05d}.wav") for i in range(args.small)]
    for i, path in enumerate(inputs):
        write_wav(path, data, i)
    out = os.path.join(work, "out.wav")
    tools = joiners(cli, exe, work, inputs, out)
    check_joins(tools, inputs, out)
    tools["cat"] = lambda: timed(["sh", "-c", 'cat "$@" > "$0"', out, *inputs])
    median, memory = run_rounds(tools, args.rounds, (out,))
    print_table(f"{args.small} files of 4 KiB, {args.rounds} rounds, median of each",
                median, memory, data * args.small, ("cat",))
    print("per input: " + ", ".join(f"{name} {seconds / args.small * 1e6:.0f} us"
                                    for name, seconds in median.items()))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--mib", type=int, default=64, help="sample data per file")
    parser.add_argument("--files", type=int, default=8)
    parser.add_argument("--small", type=int, default=1000,
                        help="inputs of 4 KiB for the second join (0: none)")
    parser.add_argument("--cli", help="vorlandix-cli to measure (default: a native-release build)")
    parser.add_argument("--exe", help="the Windows build's vorlandix-cli.exe to run under Wine "
                                      "(default: build/windows's when built; none: no Wine)")
    parser.add_argument("--dir", help="where the files go (default: a new temporary folder)")
    parser.add_argument("--only", help="comma-separated tools of the big join to run")
    args = parser.parse_args()

    cli = args.cli or build_cli()
    exe = windows_cli(args.exe)
    work = tempfile.mkdtemp(prefix="vorlandix-join-bench-", dir=args.dir)
    if exe:
        subprocess.run([WINE_RUN, "--start"], check=True)  # one wineserver for every run
    try:
        if args.files > 0:
            big_join(args, cli, exe, work)
        if args.small > 0:
            small_join(args, cli, exe, work)
    finally:
        shutil.rmtree(work)
        if exe:
            subprocess.run([WINE_RUN, "--stop"], check=True)


if __name__ == "__main__":
    main()
