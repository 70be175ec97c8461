#!/usr/bin/python3
"""The join's copy at the limit of each platform: vorlandix-cli beside the plain copy of the
same data on the same system, in one run, paired and repeated (every round runs every tool
once, in a rotating order; medians).

  wine       under Wine: vorlandix-cli.exe join beside copy_loop_win.exe (the Windows build's
             yardstick: a page-aligned 1 MiB ReadFile/WriteFile loop over the same inputs into
             one output), for FILES inputs of MIB MiB and for SMALL inputs of 4 KiB; the small
             inputs also joined with --force over an existing output, whose guards (the output
             is none of the inputs) must cost next to nothing beside a join to a new name
  native     natively: the join of SMALL inputs of 4 KiB beside cat of them, and the plain
             read/write path (VORLANDIX_PLAIN_COPY=1) of FILES x MIB MiB beside cp of one file
             of the same size
  placement  natively: joins of FILES x MIB MiB whose data lie at 44 bytes, at about 4 KiB and
             past 64 KiB (behind a recorder's bext and iXML), plainly and with --keep-metadata,
             each beside cp of one file of the same size

The join flushes its output to the disk before the output takes its name; beside each plain
yardstick stands the same yardstick followed by a flush of its output (loop.exe --flush,
cp+sync, cat+sync: sync -d), which is the like-for-like figure. Every joiner runs once untimed
first and its output's sample data must equal the inputs'. The output is deleted and dirty
pages written back (sync) before each run, untimed; the inputs stay cached.

usage: bench/join/copy_bench.py [wine] [native] [placement] [--rounds N] [--small-rounds N]
                                [--mib N] [--files N] [--small N] [--cli PATH] [--before PATH]
                                [--exe PATH] [--before-exe PATH] [--loop PATH] [--dir DIR]
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from join_bench import (BEXT, ROOT, WINE_RUN, build_cli, check_joins, print_table,  # noqa: E402
                        run_rounds, timed, write_wav)
from testkit import chunk  # noqa: E402

WINDOWS = os.path.join(ROOT, "build", "windows")


def recorder_chunks(data_at):
    """bext and an iXML chunk whose size puts the data chunk's body at data_at."""
    bext = chunk(b"bext", BEXT)
    ixml = data_at - 44 - len(bext) - 8
    assert ixml >= 16 and ixml % 2 == 0, data_at
    return bext + chunk(b"iXML", b"<BWFXML>" + b" " * (ixml - 17) + b"</BWFXML>")


def make_inputs(work, prefix, count, data, chunks=b""):
    paths = [os.path.join(work, f"{prefix}{i:05d}.wav") for i in range(count)]
    for i, path in enumerate(paths):
        write_wav(path, data, i, chunks)
    return paths


def wine_tools(exe, loop, work, inputs, out, before=None, over=None):
    """The tools of one Wine table; with `over`, an existing file the joins also replace."""
    names = [os.path.relpath(p, work) for p in inputs]
    target = os.path.relpath(out, work)
    joins = {"vorlandix.exe": exe, "before.exe": before}
    tools = {
        "loop.exe": lambda: timed([WINE_RUN, loop, target, *names], cwd=work),
        "loop.exe+flush": lambda: timed([WINE_RUN, loop, "--flush", target, *names], cwd=work),
    }
    for name, program in [(n, p) for n, p in joins.items() if p]:
        tools[name] = lambda program=program: timed(
            [WINE_RUN, program, "join", "-o", target, *names], cwd=work)
        if over:
            tools[f"{name} --force"] = lambda program=program: timed(
                [WINE_RUN, program, "join", "--force", "-o", os.path.relpath(over, work),
                 *names], cwd=work)
    return tools


def wine(args, work):
    exe = os.path.abspath(args.exe or os.path.join(WINDOWS, "cli", "vorlandix-cli.exe"))
    loop = os.path.abspath(args.loop or os.path.join(WINDOWS, "bench", "copy_loop_win.exe"))
    out = os.path.join(work, "out.wav")
    over = os.path.join(work, "over.wav")
    subprocess.run([WINE_RUN, "--start"], check=True)
    try:
        for count, data, title, rounds in (
                (args.files, args.mib << 20, f"{args.mib} MiB", args.rounds),
                (args.small, 4096, "4 KiB", args.small_rounds)):
            if count == 0:
                continue
            inputs = make_inputs(work, "w", count, data)
            before = os.path.abspath(args.before_exe) if args.before_exe else None
            replacing = over if data == 4096 else None
            tools = wine_tools(exe, loop, work, inputs, out, before, replacing)
            check_joins({"vorlandix.exe": tools["vorlandix.exe"]}, inputs, out)
            if replacing:
                with open(over, "wb") as f:  # the file every --force join replaces
                    f.write(b"an older take")
            median, memory = run_rounds(tools, rounds, (out,))
            print_table(f"under Wine: {count} files of {title}, {rounds} rounds, median",
                        median, memory, data * count, ("loop.exe", "loop.exe+flush"))
            for name in [n for n in median if not n.startswith("loop.exe")]:
                print(f"  {name} time vs loop.exe: {median[name] / median['loop.exe']:.2f}x, "
                      f"vs loop.exe+flush: {median[name] / median['loop.exe+flush']:.2f}x")
                if name.endswith(" --force"):
                    new = median[name[:-len(" --force")]]
                    print(f"  {name} time vs the same join to a new name: "
                          f"{median[name] / new:.2f}x")
            for path in inputs + ([over] if replacing else []):
                os.remove(path)
    finally:
        subprocess.run([WINE_RUN, "--stop"], check=True)


def native(args, cli, work):
    out = os.path.join(work, "out.wav")
    if args.small > 0:
        inputs = make_inputs(work, "s", args.small, 4096)
        tools = {
            "vorlandix": lambda: timed([cli, "join", "-o", out, *inputs]),
            "cat": lambda: timed(["sh", "-c", 'cat "$@" > "$0"', out, *inputs]),
            "cat+sync": lambda: timed(["sh", "-c", 'cat "$@" > "$0" && sync -d "$0"', out,
                                       *inputs]),
        }
        if args.before:
            tools["before"] = lambda: timed([args.before, "join", "-o", out, *inputs])
        check_joins({"vorlandix": tools["vorlandix"]}, inputs, out)
        median, memory = run_rounds(tools, args.small_rounds, (out,))
        print_table(f"{args.small} files of 4 KiB, {args.small_rounds} rounds, median", median,
                    memory, 4096 * args.small, ("cat", "cat+sync"))
        for name in [n for n in median if not n.startswith("cat")]:
            print(f"  {name} time vs cat: {median[name] / median['cat']:.2f}x, "
                  f"vs cat+sync: {median[name] / median['cat+sync']:.2f}x")
        for path in inputs:
            os.remove(path)
    if args.files > 0:
        data = args.mib << 20
        inputs = make_inputs(work, "n", args.files, data)
        big = os.path.join(work, "one.wav")
        write_wav(big, data * args.files, 99)
        plain = dict(os.environ, VORLANDIX_PLAIN_COPY="1")
        tools = {
            "vorlandix-plain": lambda: timed([cli, "join", "-o", out, *inputs], env=plain),
            "vorlandix": lambda: timed([cli, "join", "-o", out, *inputs]),
            "cp": lambda: timed(["cp", big, out]),
            "cp+sync": lambda: timed(["sh", "-c", 'cp "$0" "$1" && sync -d "$1"', big, out]),
        }
        if args.before:
            tools["before-plain"] = lambda: timed([args.before, "join", "-o", out, *inputs],
                                                  env=plain)
        check_joins({n: tools[n] for n in ("vorlandix-plain", "vorlandix")}, inputs, out)
        median, memory = run_rounds(tools, args.rounds, (out,))
        print_table(f"{args.files} files of {args.mib} MiB, {args.rounds} rounds, median", median,
                    memory, data * args.files, ("cp", "cp+sync"))
        for path in inputs + [big]:
            os.remove(path)


# Where the inputs' data begin: the canonical header, behind about 4 KiB of a recorder's
# chunks, and behind more than 64 KiB of them.
LAYOUTS = {"at 44": 44, "at 4.1 KiB": 4196, "past 64 KiB": 70000}


def placement(args, cli, work):
    data = args.mib << 20
    out = os.path.join(work, "out.wav")
    big = os.path.join(work, "one.wav")
    write_wav(big, data * args.files, 99)
    tools = {"cp": lambda: timed(["cp", big, out]),
             "cp+sync": lambda: timed(["sh", "-c", 'cp "$0" "$1" && sync -d "$1"', big, out])}
    made = []
    for layout, data_at in LAYOUTS.items():
        chunks = b"" if data_at == 44 else recorder_chunks(data_at)
        inputs = make_inputs(work, f"p{data_at}-", args.files, data, chunks)
        made += inputs
        joins = {
            f"{layout}": lambda inputs=inputs: timed([cli, "join", "-o", out, *inputs]),
            f"{layout} meta": lambda inputs=inputs: timed(
                [cli, "join", "--keep-metadata", "-o", out, *inputs]),
        }
        check_joins(joins, inputs, out, data * args.files)
        tools.update(joins)
    median, memory = run_rounds(tools, args.rounds, (out,))
    print_table(f"data placement: {args.files} files of {args.mib} MiB, {args.rounds} rounds, "
                "median", median, memory, data * args.files, ("cp", "cp+sync"))
    for path in made + [big]:
        os.remove(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("parts", nargs="*", choices=("wine", "native", "placement", []),
                        help="what to measure (default: all)")
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--small-rounds", type=int, default=21,
                        help="rounds for the 4 KiB inputs, whose runs are short and whose medians "
                             "over a few rounds swing by a quarter under Wine")
    parser.add_argument("--mib", type=int, default=64, help="sample data per large file")
    parser.add_argument("--files", type=int, default=8, help="large files (0: none)")
    parser.add_argument("--small", type=int, default=1000, help="inputs of 4 KiB (0: none)")
    parser.add_argument("--cli", help="vorlandix-cli to measure (default: a native-release build)")
    parser.add_argument("--exe", help="vorlandix-cli.exe to run under Wine (default: the "
                                      "Windows build's)")
    parser.add_argument("--loop", help="copy_loop_win.exe (default: the Windows build's)")
    parser.add_argument("--before", help="natively, another vorlandix-cli (an earlier build) "
                                         "measured beside the same tools")
    parser.add_argument("--before-exe", help="under Wine, another vorlandix-cli.exe (an earlier "
                                             "build) measured beside the same tools")
    parser.add_argument("--dir", help="where the files go (default: a new temporary folder)")
    args = parser.parse_args()
    parts = args.parts or ["wine", "native", "placement"]

    cli = args.cli or (build_cli() if {"native", "placement"} & set(parts) else None)
    work = tempfile.mkdtemp(prefix="vorlandix-copy-bench-", dir=args.dir)
    try:
        if "wine" in parts:
            wine(args, work)
        if "native" in parts:
            native(args, cli, work)
        if "placement" in parts:
            placement(args, cli, work)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
