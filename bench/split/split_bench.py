#!/usr/bin/python3
"""Speed and new space of vorlandix-cli split beside the yardsticks of the same bytes, in one run.

Makes an 8-track 24-bit take at 48 kHz (bext and iXML before fmt), 1 GiB by default, and times,
with warm caches, paired and repeated (every round runs every tool once, in a rotating order;
outputs are deleted and dirty pages written back before each run, untimed):

  segments  vorlandix-cli split --at (four parts) beside cp of the take followed by sync: split
            flushes every part before it names them, so cp+sync waits for the same bytes on the
            disk. Goal: at least 1.0 of cp+sync's speed. Beside them cp followed by a sync of
            the copy alone (what split flushes: its own files), which other writers' dirty
            pages do not slow. The flush is most of each figure and its time varies from run to
            run (on a virtual disk it is the host's), so every figure comes with its range.
  channels  vorlandix-cli split --channels (eight mono files, one pass) beside cp+sync of the
            same bytes and ffmpeg's channelsplit to the same eight files (with and without a
            sync). Goal: within 1.5 times cp+sync's time.
  cloned    on a loop-mounted XFS image with reflink on (root; --xfs-gib 0 leaves it out): split
            --at of a take of 4 GiB into four parts beside cp --reflink=always and plain cp
            (--reflink=never) followed by sync, with the new blocks each one took; the split also
            with VORLANDIX_PLAIN_COPY=1, where only its explicit clone of whole blocks can share
            them. Goal: under a tenth of plain cp's time, under 1% of the take's size in new
            blocks.
  trips     the round trips on the take (not timed): join --continuous of the parts of split
            --at gives its data byte for byte and its time reference, merge --order set of the
            parts of split --channels its data and track names; natively, and under Wine with
            the Windows build's vorlandix-cli.exe where it is built (--exe sets another).

Before anything is timed, each split runs once and its parts must hold the take's data.

usage: bench/split/split_bench.py [segments] [channels] [cloned] [trips] [--rounds N] [--mib N]
                                  [--xfs-gib N] [--cli PATH] [--exe PATH] [--dir DIR]
"""
import argparse
import hashlib
import json
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests"))
import testkit as kit  # noqa: E402

sys.path.insert(0, os.path.join(ROOT, "bench", "join"))
from join_bench import WINE_RUN, build_cli, timed  # noqa: E402

RATE, CHANNELS, WIDTH = 48000, 8, 3
FRAME = CHANNELS * WIDTH


def make_take(path, size):
    """A take of `size` bytes of data (whole frames), written in blocks."""
    size = min(size, 0xFFFFFFFF - (1 << 20)) // FRAME * FRAME  # a RIFF take: under 4 GiB
    fmt = kit.extensible(CHANNELS, RATE, 24, 24, 0)
    tracks = "".join(f"<TRACK><INTERLEAVE_INDEX>{k + 1}</INTERLEAVE_INDEX><NAME>T{k + 1}</NAME>"
                     "</TRACK>" for k in range(CHANNELS))
    xml = (f"<BWFXML><TRACK_LIST><TRACK_COUNT>{CHANNELS}</TRACK_COUNT>{tracks}</TRACK_LIST>"
           "</BWFXML>").encode()
    bext = kit.bext("bench take", 3600 * RATE)
    chunks = kit.chunk(b"bext", bext) + kit.chunk(b"iXML", xml) + kit.chunk(b"fmt ", fmt)
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", 4 + len(chunks) + 8 + size) + b"WAVE" + chunks +
                b"data" + struct.pack("<I", size))
        block = kit.sound(64 << 20, 7)
        for start in range(0, size, len(block)):
            f.write(block[:size - start])
    return size


def data_digest(paths):
    digest = hashlib.sha256()
    for path in paths:
        offset, size = kit.data_position(path)
        with open(path, "rb") as f:
            f.seek(offset)
            while size > 0:
                block = f.read(min(size, 16 << 20))
                digest.update(block)
                size -= len(block)
    return digest.hexdigest()


def clear(folder, keep):
    for name in os.listdir(folder):
        if name != keep:
            os.remove(os.path.join(folder, name))


def rounds(tools, count, folder, keep):
    """Every round's seconds of each tool, each run in a folder holding only the take."""
    times = {name: [] for name in tools}
    names = list(tools)
    for round_number in range(count):
        shift = round_number % len(names)
        for name in names[shift:] + names[:shift]:
            clear(folder, keep)
            os.sync()
            times[name].append(tools[name]()[0])
    clear(folder, keep)
    return times


def sh(script, cwd):
    return lambda: timed(["sh", "-c", script], cwd=cwd)


def cuts(size, parts):
    frames = size // FRAME
    return ",".join(f"{frames * k // parts}s" for k in range(1, parts))


def check(cli, folder, args, parts, expected):
    subprocess.run([cli, "split", "-q", *args, "take.wav"], cwd=folder, check=True)
    names = sorted(n for n in os.listdir(folder) if n.startswith("take_"))
    assert len(names) == parts, names
    if expected is not None:
        assert data_digest([os.path.join(folder, n) for n in names]) == expected
    clear(folder, "take.wav")


def medians(times):
    return {name: statistics.median(t) for name, t in times.items()}


def table(title, times, size, yardstick, goal):
    """Each tool's median (its fastest and slowest round beside it) and its ratio to the
    yardstick's median."""
    median = medians(times)
    print(title)
    for name, seconds in median.items():
        print(f"  {name:26} {seconds * 1e3:9.1f} ms {size / seconds / (1 << 20):8.0f} MiB/s"
              f"   {seconds / median[yardstick]:5.2f} x {yardstick}'s time"
              f"   (rounds {min(times[name]) * 1e3:.0f}-{max(times[name]) * 1e3:.0f} ms)")
    print(f"  goal: {goal}")


def segments(cli, work, size, count):
    at = cuts(size, 4)
    check(cli, work, ["--at", at], 4, data_digest([os.path.join(work, "take.wav")]))
    times = rounds({"vorlandix split --at": lambda: timed([cli, "split", "-q", "--at", at,
                                                           "take.wav"], cwd=work),
                    "cp+sync": sh("cp take.wav copy.wav && sync", work),
                    "cp+sync of the copy": sh("cp take.wav copy.wav && sync copy.wav", work)},
                   count, work, "take.wav")
    median = medians(times)
    table(f"segments: {size >> 20} MiB into 4 parts", times, size, "cp+sync",
          f"cp+sync / split = {median['cp+sync'] / median['vorlandix split --at']:.2f} (>= 1.0); "
          f"cp+sync of the copy / split = "
          f"{median['cp+sync of the copy'] / median['vorlandix split --at']:.2f}")


def channels(cli, work, size, count):
    check(cli, work, ["--channels"], CHANNELS, None)
    cp_sync = sh("cp take.wav copy.wav && sync", work)
    outs = " ".join(f"-map '[c{k}]' -c:a pcm_s24le take_{k + 1}.wav" for k in range(CHANNELS))
    labels = "".join(f"[c{k}]" for k in range(CHANNELS))
    ffmpeg = (f"ffmpeg -v error -y -i take.wav -filter_complex "
              f"'channelsplit=channel_layout=7.1{labels}' {outs}")
    times = rounds({"vorlandix split --channels": lambda: timed(
        [cli, "split", "-q", "--channels", "take.wav"], cwd=work),
        "cp+sync": cp_sync, "ffmpeg channelsplit": sh(ffmpeg, work),
        "ffmpeg channelsplit+sync": sh(ffmpeg + " && sync", work)}, count, work, "take.wav")
    median = medians(times)
    ratio = median["vorlandix split --channels"] / median["cp+sync"]
    table(f"channels: {size >> 20} MiB into {CHANNELS} mono files", times, size, "cp+sync",
          f"split / cp+sync = {ratio:.2f} (<= 1.5)")


def used(folder):
    """The bytes in use once the blocks of deleted files are free: XFS frees them in the
    background, after the sync, so the count is read until it holds still."""
    os.sync()
    now = None
    for _ in range(100):
        time.sleep(0.1)
        status = os.statvfs(folder)
        before, now = now, (status.f_blocks - status.f_bfree) * status.f_frsize
        if now == before:
            break
    return now


def cloned(cli, work, gib, count):
    if os.geteuid() != 0 or shutil.which("mkfs.xfs") is None:
        print("cloned: left out (needs root and mkfs.xfs)")
        return
    image, mount = os.path.join(work, "xfs.img"), os.path.join(work, "mnt")
    with open(image, "wb") as f:
        f.truncate((2 * gib + 2) << 30)
    os.mkdir(mount)
    subprocess.run(["mkfs.xfs", "-q", "-m", "reflink=1", image], check=True)
    if subprocess.run(["mount", "-o", "loop", image, mount]).returncode != 0:
        print("cloned: left out (the kernel cannot mount the image here)")
        return
    try:
        size = make_take(os.path.join(mount, "take.wav"), gib << 30)
        at = cuts(size, 4)
        check(cli, mount, ["--at", at], 4, data_digest([os.path.join(mount, "take.wav")]))
        plain = dict(os.environ, VORLANDIX_PLAIN_COPY="1")
        tools = {"vorlandix split --at": lambda: timed([cli, "split", "-q", "--at", at,
                                                        "take.wav"], cwd=mount),
                 "split --at, plain copy": lambda: timed([cli, "split", "-q", "--at", at,
                                                          "take.wav"], env=plain, cwd=mount),
                 "cp --reflink+sync": sh("cp --reflink=always take.wav copy.wav && sync", mount),
                 "cp+sync": sh("cp --reflink=never take.wav copy.wav && sync", mount)}
        times = rounds(tools, count, mount, "take.wav")
        median = medians(times)
        grown = {}
        for name, tool in tools.items():
            before = used(mount)
            tool()
            grown[name] = used(mount) - before
            clear(mount, "take.wav")
        table(f"cloned on XFS: {size >> 20} MiB into 4 parts", times, size, "cp+sync",
              f"split / cp+sync = {median['vorlandix split --at'] / median['cp+sync']:.3f} "
              f"(< 0.1), new blocks {grown['vorlandix split --at'] / size * 100:.3f}% of the "
              "take (< 1%)")
        for name, bytes_ in grown.items():
            print(f"  new blocks of {name:26} {bytes_ / (1 << 20):10.1f} MiB")
    finally:
        subprocess.run(["umount", mount], check=True)


def info(cli, folder, name):
    done = subprocess.run([cli, "info", "--json", name], cwd=folder, capture_output=True,
                          text=True, check=True)
    return json.loads(done.stdout.splitlines()[0])


def round_trips(cli, work, size, command, label):
    """The take back from its segments and from its tracks, through `command` (the program, or
    Wine and the Windows program); the outputs are read by the native program and hashed."""
    def run(*args):
        subprocess.run([*command, *args], cwd=work, check=True, stdout=subprocess.DEVNULL)

    take = info(cli, work, "take.wav")
    whole = data_digest([os.path.join(work, "take.wav")])
    start = time.perf_counter()
    run("split", "-q", "--at", f"0:00:01.5,{cuts(size, 3)}", "-o", "S{n}.wav", "take.wav")
    segments = sorted(n for n in os.listdir(work) if n.startswith("S"))
    run("join", "-q", "--continuous", "-o", "joined.wav", *segments)
    joined = info(cli, work, "joined.wav")
    same = data_digest([os.path.join(work, "joined.wav")]) == whole
    print(f"  {label}: split --at into {len(segments)} parts, join --continuous: data "
          f"{'the same' if same else 'DIFFERENT'}, time reference {joined['timeReference']} "
          f"(take {take['timeReference']})")
    ok = same and joined["timeReference"] == take["timeReference"]
    clear(work, "take.wav")
    run("split", "-q", "--channels", "-o", "T{n}.wav", "take.wav")
    tracks = sorted(n for n in os.listdir(work) if n.startswith("T"))
    run("merge", "-q", "--order", "set", "-o", "merged.wav", *tracks)
    merged = info(cli, work, "merged.wav")
    same = data_digest([os.path.join(work, "merged.wav")]) == whole
    names = [",".join(t["name"] for t in f["tracks"] or []) for f in (merged, take)]
    print(f"  {label}: split --channels into {len(tracks)} files, merge --order set: data "
          f"{'the same' if same else 'DIFFERENT'}, tracks {names[0]} (take {names[1]}); "
          f"{time.perf_counter() - start:.1f} s in all")
    clear(work, "take.wav")
    return ok and same and merged["tracks"] == take["tracks"]


def trips(cli, exe, work, size):
    print(f"round trips: {size >> 20} MiB, {CHANNELS} tracks of 24 bits")
    ok = round_trips(cli, work, size, [cli], "native")
    if not os.path.exists(exe):
        print(f"  under Wine: left out (no {exe}; make windows builds it)")
    else:
        subprocess.run([WINE_RUN, "--start"], check=True)
        try:
            ok = round_trips(cli, work, size, [WINE_RUN, exe], "under Wine") and ok
        finally:
            subprocess.run([WINE_RUN, "--stop"], check=True)
    if not ok:
        sys.exit("round trips: the take did not come back whole")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("parts", nargs="*", choices=("segments", "channels", "cloned", "trips",
                                                     []))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--mib", type=int, default=1024)
    parser.add_argument("--xfs-gib", type=int, default=4)
    parser.add_argument("--cli")
    parser.add_argument("--exe", default=os.path.join(ROOT, "build", "windows", "cli",
                                                      "vorlandix-cli.exe"))
    parser.add_argument("--dir")
    args = parser.parse_args()
    parts = args.parts or ["segments", "channels", "cloned", "trips"]
    cli = os.path.abspath(args.cli) if args.cli else build_cli()
    work = tempfile.mkdtemp(prefix="vorlandix-split-bench-", dir=args.dir)
    try:
        size = make_take(os.path.join(work, "take.wav"), args.mib << 20)
        if "segments" in parts:
            segments(cli, work, size, args.rounds)
        if "channels" in parts:
            channels(cli, work, size, args.rounds)
        if "trips" in parts:
            trips(cli, os.path.abspath(args.exe), work, size)
        if "cloned" in parts and args.xfs_gib > 0:
            xfs = tempfile.mkdtemp(prefix="vorlandix-split-xfs-", dir=args.dir)
            try:
                cloned(cli, xfs, args.xfs_gib, args.rounds)
            finally:
                shutil.rmtree(xfs, ignore_errors=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
