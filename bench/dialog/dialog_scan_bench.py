#!/usr/bin/python3
"""How long a person waits for the dialog to list a big folder, beside vorlandix-cli.exe scan.

For folders of 1,000, 10,000 and 30,000 small WAV files (44-byte header, 64 data bytes), times
under Wine, in interleaved rounds (every round runs all three, in a rotating order):

  cli    vorlandix-cli.exe scan X:\\DIR, start to exit, its listing read from a pipe (sent to
         /dev/null, a character device, Wine's C runtime would write it unbuffered, a byte a call)
  scan   the dialog's folder button: from OK in the folder picker to N entries in the found list
  drop   the same N files dropped on the found list: from the drop to N entries in the list

The dialog is the Windows build's vorlandix.exe (or --app) on a private X display, started
afresh for each run and driven from outside (tests/e2e/harness.py; the drop by big_drop.py,
which hands over file lists of any length). The end of a run is seen by asking the list's count:
the question waits while the dialog's thread is busy filling the list, so it is answered as soon
as the fill ends. Before timing, the found list of one scan and of one drop is read back whole
and must equal the command line's listing (paths, recorded sizes, order) and the drop's order.

Prints each median, the dialog's ratio to the command line (goal: at most 2) and the time per
file (about constant when the growth is linear).

usage: bench/dialog/dialog_scan_bench.py [--rounds N] [--sizes N,N,...] [--build DIR]
                                         [--app EXE] [--cli EXE]
"""
import argparse
import json
import ntpath
import os
import statistics
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
sys.path.insert(0, os.path.join(ROOT, "bench", "scan"))
sys.path.insert(0, HERE)
import harness  # noqa: E402
from big_drop import drop  # noqa: E402
from scan_bench import small_wav  # noqa: E402

FOLDER_BUTTON = 1002
IDCANCEL = 2
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run.sh")


class Bench:
    def __init__(self, session, cli):
        self.s = session
        self.cli = cli

    def make_folder(self, count):
        name = f"w{count}"
        os.mkdir(self.s.path(name))
        paths = [self.s.path(f"{name}/{i:05d}.wav") for i in range(count)]
        for i, path in enumerate(paths):
            with open(path, "wb") as f:
                f.write(small_wav(i))
        return name, paths

    def cli_listing(self, name):
        done = subprocess.run([WINE_RUN, self.cli, "scan", "X:\\" + name, "--json"],
                              env=self.s.env, stdin=subprocess.DEVNULL, capture_output=True,
                              check=True, timeout=600)
        # The usable files, in the found list's terms: path and recorded data size.
        records = [json.loads(line) for line in done.stdout.decode().splitlines()]
        return [{"path": r["path"], "size": r["dataSize"]} for r in records if r["usable"]]

    def time_cli(self, name):
        start = time.perf_counter()
        subprocess.run([WINE_RUN, self.cli, "scan", "X:\\" + name], env=self.s.env,
                       stdin=subprocess.DEVNULL, capture_output=True, check=True, timeout=600)
        return time.perf_counter() - start

    def wait_for_count(self, count):
        """Asks until the found list holds count entries; returns when the answer came."""
        deadline = time.time() + 900
        while time.time() < deadline:
            if self.s.counts(timeout=900)["found"] == count:
                return time.perf_counter()
        raise AssertionError(f"the found list never held {count} entries")

    def found_list(self):
        """The found list read back whole: slow for long lists (three questions an entry)."""
        return json.loads(self.s.driver("state", self.s.dialog, timeout=1800))["found"]

    def close(self):
        self.s.driver("press", self.s.dialog, str(IDCANCEL))
        self.s.exit_code(timeout=120)

    def time_scan(self, name, count, read_back=False):
        self.s.launch()
        self.s.press(FOLDER_BUTTON)
        self.s.driver("browse", self.s.dialog, "X:\\" + name)
        start = time.perf_counter()  # OK has been pressed in the picker
        seconds = self.wait_for_count(count) - start
        found = self.found_list() if read_back else None
        self.close()
        return seconds, found

    def time_drop(self, paths, read_back=False):
        self.s.launch()
        left, top, right, bottom = self.s.state()["rect"]
        x, y = (left + right) // 2, top + (bottom - top) // 8  # well inside the found list
        start = time.perf_counter()
        if not drop(self.s.env["DISPLAY"], x, y, paths):
            raise AssertionError("the found list refused the drop")
        seconds = self.wait_for_count(len(paths)) - start
        found = self.found_list() if read_back else None
        self.close()
        return seconds, found


def check_lists(bench, name, paths, reference):
    usable = {"X:\\" + name + "\\" + os.path.basename(p) for p in paths}
    assert {e["path"] for e in reference} == usable, "the command line must list every file"
    _, scanned = bench.time_scan(name, len(paths), read_back=True)
    # The command line lists in name order, the dialog in the system's; the command line writes
    # a path as Windows users do, the dialog's found list as its rules say (folder, "/", name).
    by_name = lambda entries: sorted((ntpath.basename(e["path"]), e["size"])  # noqa: E731
                                     for e in entries)
    assert by_name(scanned) == by_name(reference), \
        "the dialog's scan must list what the command line lists"
    _, dropped = bench.time_drop(paths, read_back=True)
    sizes = {os.path.basename(e["path"]): e["size"] for e in reference}
    expected = [{"path": f"X:\\{name}\\{os.path.basename(p)}", "size": sizes[os.path.basename(p)]}
                for p in paths]
    assert dropped == expected, "the drop must list the files in drop order"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--sizes", default="1000,10000,30000")
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "windows"),
                        help="the Windows build (its driver, program and command line)")
    parser.add_argument("--app", help="vorlandix.exe to measure (default: the build's)")
    parser.add_argument("--cli", help="vorlandix-cli.exe to measure (default: the build's)")
    args = parser.parse_args()

    session = harness.Session(args.build)
    if args.app:
        session.app = os.path.abspath(args.app)
    cli = os.path.abspath(args.cli or os.path.join(args.build, "cli", "vorlandix-cli.exe"))
    session.start()
    try:
        bench = Bench(session, cli)
        print(f"{args.rounds} rounds, median of each, under Wine, warm caches")
        print(f"{'files':>6} {'cli s':>7} {'scan s':>7} {'drop s':>7} {'scan/cli':>9} "
              f"{'drop/cli':>9} {'scan us/file':>13} {'drop us/file':>13}")
        for count in map(int, args.sizes.split(",")):
            name, paths = bench.make_folder(count)
            check_lists(bench, name, paths, bench.cli_listing(name))
            runs = {"cli": lambda: bench.time_cli(name),
                    "scan": lambda: bench.time_scan(name, count)[0],
                    "drop": lambda: bench.time_drop(paths)[0]}
            times = {kind: [] for kind in runs}
            for round_number in range(args.rounds):
                order = list(runs)
                shift = round_number % len(order)
                for kind in order[shift:] + order[:shift]:
                    times[kind].append(runs[kind]())
            cli_s, scan_s, drop_s = (statistics.median(times[k]) for k in ("cli", "scan", "drop"))
            print(f"{count:6d} {cli_s:7.2f} {scan_s:7.2f} {drop_s:7.2f} {scan_s / cli_s:9.2f} "
                  f"{drop_s / cli_s:9.2f} {scan_s / count * 1e6:13.0f} "
                  f"{drop_s / count * 1e6:13.0f}", flush=True)
            spread = {k: f"{min(v):.2f}-{max(v):.2f}" for k, v in times.items()}
            print(f"{'':6} range of the rounds: {spread}", flush=True)
    finally:
        session.stop()


if __name__ == "__main__":
    main()
