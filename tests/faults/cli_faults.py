#!/usr/bin/python3
"""vorlandix-cli join against faults from outside the program, run natively and, through a
runner, as the Windows build under Wine, where they reach the C runtime's file functions.

A full disk is the process's file-size limit with SIGXFSZ ignored: a write across it comes back
short and the next one fails, as on a disk that filled up (Wine passes both on to the program).
Every row must exit 1 with its message on stderr, leave no partial output and no temporary
file, keep an old output as it was, and leave each input with the checksum it had before.

    cli_faults.py --exe PATH [--runner WRAPPER]

Under Wine the wineserver must already run (ctest's wine fixture starts it): a server started
under the limit could not save its own files.
"""
import argparse
import hashlib
import os
import resource
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import unittest

ARGS = None
MIB = 1 << 20
# Each message names the output; the Japanese texts, as the Japanese locale gives them.
HEADER_FAILED = "vorlandix-cli: {}: ヘッダを書き込めませんでした（空き容量不足？）"
DATA_FAILED = "vorlandix-cli: {}: データを書き込めませんでした（空き容量不足？）"
OUTPUT_IS_INPUT = "vorlandix-cli: {}: 入力ファイルの１つです"


def wav(data):
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 2, 44100, 176400, 4, 16) + b"data" +
            struct.pack("<I", len(data)) + data)


def checksums(folder):
    sums = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            sums[name] = hashlib.sha256(f.read()).hexdigest()
    return sums


def drive_spelling(folder, name):
    return "Z:" + os.path.join(folder, name).replace("/", "\\")


# (row, file-size limit or None, an old out.wav exists, how the output is named, message,
#  whether the row runs natively too: cli_check runs the plain full-disk rows there)
ROWS = [
    ("FullDiskInTheHeader", 20, False, None, HEADER_FAILED, False),
    ("FullDiskInTheMiddleOfABlock", 44 + 5000, False, None, DATA_FAILED, False),
    ("FullDiskAtABlockBoundary", 44 + MIB, False, None, DATA_FAILED, True),
    ("FullDiskWhileReplacing", 44 + 5000, True, None, DATA_FAILED, True),
    ("FullDiskWhileReplacingAtTheHeader", 20, True, None, HEADER_FAILED, True),
    # The volume and file index tell the file apart whatever its name (Windows build only).
    ("OutputIsAnInputUnderItsDriveName", None, False, drive_spelling, OUTPUT_IS_INPUT, False),
]


class CliFaultTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vorlandix-cli-faults-")
        self.addCleanup(shutil.rmtree, self.dir)
        with open(os.path.join(self.dir, "a.wav"), "wb") as f:
            f.write(wav(bytes((i * 7 + (i >> 9)) & 0xFF for i in range(MIB + MIB // 2))))
        with open(os.path.join(self.dir, "b.wav"), "wb") as f:
            f.write(wav(bytes(range(200)) * 2))

    def join(self, output, limit, env):
        def limit_file_size():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, resource.RLIM_INFINITY))

        command = ([ARGS.runner] if ARGS.runner else []) + [
            ARGS.exe, "join", "--force", "-o", output, "a.wav", "b.wav"]
        return subprocess.run(command, cwd=self.dir, capture_output=True, env=env, timeout=120,
                              stdin=subprocess.DEVNULL,
                              preexec_fn=limit_file_size if limit is not None else None)

    def test_each_fault_gives_its_message_and_changes_no_file(self):
        wine = bool(ARGS.runner)
        # Natively both of the command line's copy paths; the Windows build has one.
        modes = [None] if wine else ["0", "1"]
        for name, limit, old, spelling, message, native in ROWS:
            if not wine and not native:
                continue
            for plain in modes:
                with self.subTest(row=name, plain_copy=plain):
                    out = os.path.join(self.dir, "out.wav")
                    if os.path.exists(out):
                        os.remove(out)
                    if old:
                        with open(out, "wb") as f:
                            f.write(b"the user's file")
                    before = checksums(self.dir)
                    env = dict(os.environ, LC_ALL="ja_JP.UTF-8")
                    if plain is not None:
                        env["VORLANDIX_PLAIN_COPY"] = plain
                    output = spelling(self.dir, "a.wav") if spelling else "out.wav"
                    done = self.join(output, limit, env)
                    # The Windows runtime's text-mode stderr ends lines with CR LF.
                    stderr = done.stderr.decode("cp932" if wine else "utf-8").replace("\r\n",
                                                                                     "\n")
                    self.assertEqual((done.returncode, stderr), (1, message.format(output) + "\n"))
                    self.assertEqual(checksums(self.dir), before)


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--runner", default="")
    ARGS, rest = parser.parse_known_args()
    ARGS.exe = os.path.abspath(ARGS.exe)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=1)
