#!/usr/bin/python3
"""vorlandix-cli scan and join from outside, checked by readers that are not ours.

The inputs come from sox, ffmpeg (LIST, bext and JUNK chunks) and from this script (odd-sized
chunks with and without their pad byte, an 18-byte fmt chunk, chunks after the data). Python's
wave module and sox read the joined file; its samples must equal the inputs' samples, in order.

usage: cli_check.py PATH/TO/vorlandix-cli
"""
import json
import os
import resource
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

CLI = None
RATE, CHANNELS, WIDTH = 44100, 2, 2

# The English messages (the tests run with LC_ALL=C); each names the file it concerns.
COMPLETED = "vorlandix-cli: joined {} files into {} (RIFF)\n"
EXISTS = "vorlandix-cli: {}: exists; --force replaces it\n"
MISMATCH = "vorlandix-cli: {}: format 44100Hz 16Bit Mono differs from {}: 44100Hz 16Bit Stereo\n"
NOT_USABLE = "vorlandix-cli: {}: {}\n"
OUTPUT_IS_INPUT = "vorlandix-cli: {}: is one of the inputs\n"
HEADER_FAILED = "vorlandix-cli: {}: the header could not be written (disk full?)\n"
DATA_FAILED = "vorlandix-cli: {}: the data could not be written (disk full?)\n"


def chunk(tag, body, pad=True):
    out = tag + struct.pack("<I", len(body)) + body
    return out + b"\0" if pad and len(body) % 2 else out


def fmt_body(extra=b""):
    return struct.pack("<HHIIHH", 1, CHANNELS, RATE, RATE * CHANNELS * WIDTH, CHANNELS * WIDTH,
                       WIDTH * 8) + extra


def riff(*chunks):
    body = b"WAVE" + b"".join(chunks)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def samples(frames, seed):
    return bytes((i * 7 + seed * 31 + (i >> 8)) & 0xFF for i in range(frames * CHANNELS * WIDTH))


def frames_of(path):
    with wave.open(path, "rb") as w:
        assert (w.getnchannels(), w.getsampwidth(), w.getframerate()) == (CHANNELS, WIDTH, RATE)
        return w.readframes(w.getnframes())


def run(*args, env=None, limit=None):
    def limit_file_size():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

    env = dict(env if env is not None else os.environ, LC_ALL="C")
    return subprocess.run([CLI, *args], capture_output=True, env=env,
                          preexec_fn=limit_file_size if limit is not None else None)


class CliTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vorlandix-cli-")
        self.addCleanup(shutil.rmtree, self.dir)
        self.out = self.path("out.wav")

    def path(self, name):
        return os.path.join(self.dir, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)
        return self.path(name)

    def tool_inputs(self):
        """Files written by other tools: (path, their samples as Python's wave reads them)."""
        made = []
        sox = self.path("sox.wav")
        subprocess.run(["sox", "-n", "-r", str(RATE), "-c", str(CHANNELS), "-b", "16", sox,
                        "synth", "0.37", "sine", "440"], check=True)
        made.append(sox)
        for name, options in [("ffmpeg-list.wav", []), ("ffmpeg-bext.wav", ["-write_bext", "1"]),
                              ("ffmpeg-junk.wav", ["-rf64", "auto"])]:
            out = self.path(name)
            subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                            f"sine=frequency=300:duration=0.21:sample_rate={RATE}",
                            "-ac", str(CHANNELS), "-c:a", "pcm_s16le", *options, out],
                           check=True)
            made.append(out)
        return [(p, frames_of(p)) for p in made]

    def own_inputs(self):
        """Files of odd shapes whose samples this script knows by construction."""
        a, b, c = samples(1001, 1), samples(124, 2), samples(4096, 3)
        return [
            (self.write("odd-chunks.wav",
                        riff(chunk(b"bext", b"x" * 13), chunk(b"fmt ", fmt_body(b"\0\0")),
                             chunk(b"LIST", b"INFOICMT\x05\0\0\0data!", pad=True),
                             chunk(b"data", a), chunk(b"LIST", b"INFO"))), a),
            # A writer that left out the pad byte behind an odd chunk.
            (self.write("no-pad.wav", riff(chunk(b"fmt ", fmt_body()),
                                           chunk(b"junk", b"abc", pad=False), chunk(b"data", b))),
             b),
            (self.write("plain.wav", riff(chunk(b"fmt ", fmt_body()), chunk(b"data", c))), c),
        ]

    def assert_joined(self, inputs):
        expected = b"".join(data for _, data in inputs)
        self.assertEqual(frames_of(self.out), expected)
        with open(self.out, "rb") as f:
            header = f.read(44)
        size = len(expected)
        self.assertEqual(header, b"RIFF" + struct.pack("<I", 36 + size) + b"WAVE" +
                         b"fmt " + struct.pack("<I", 16) + fmt_body() +
                         b"data" + struct.pack("<I", size))
        self.assertEqual(os.path.getsize(self.out), 44 + len(expected))
        sox = subprocess.run(["soxi", "-s", self.out], capture_output=True, text=True, check=True)
        self.assertEqual(int(sox.stdout), len(expected) // (CHANNELS * WIDTH))

    def test_join_is_sample_exact_on_both_copy_paths(self):
        inputs = self.tool_inputs() + self.own_inputs()
        paths = [p for p, _ in inputs]
        for plain in ("0", "1"):
            with self.subTest(plain_copy=plain):
                if os.path.exists(self.out):
                    os.remove(self.out)
                env = dict(os.environ, VORLANDIX_PLAIN_COPY=plain)
                result = run("join", "-o", self.out, *paths, env=env)
                self.assertEqual((result.returncode, result.stderr.decode()),
                                 (0, COMPLETED.format(len(paths), self.out)))
                self.assertEqual(result.stdout, b"")
                self.assert_joined(inputs)

    def test_existing_output_is_replaced_only_with_force(self):
        inputs = self.own_inputs()
        paths = [p for p, _ in inputs]
        self.write("out.wav", b"the user's file")
        result = run("join", "-o", self.out, *paths)
        self.assertEqual((result.returncode, result.stderr.decode()), (1, EXISTS.format(self.out)))
        with open(self.out, "rb") as f:
            self.assertEqual(f.read(), b"the user's file")
        result = run("join", "--force", "-o", self.out, *paths)
        self.assertEqual((result.returncode, result.stderr.decode()),
                         (0, COMPLETED.format(len(paths), self.out)))
        self.assert_joined(inputs)
        self.assertEqual(sorted(os.listdir(self.dir)),
                         sorted(["out.wav"] + [os.path.basename(p) for p in paths]))

    def test_files_are_checked_before_anything_is_written(self):
        good_bytes = riff(chunk(b"fmt ", fmt_body()), chunk(b"data", b"1234"))
        good = self.write("good.wav", good_bytes)
        mono = self.write("mono.wav", riff(chunk(b"fmt ", struct.pack(
            "<HHIIHH", 1, 1, RATE, RATE * 2, 2, 16)), chunk(b"data", b"12")))
        text = self.write("notes.wav", b"not a wav file")
        for files, status, message in [
                ([good, mono], 1, MISMATCH.format(mono, good)),
                ([good, text, good], 1, NOT_USABLE.format(text, "not a RIFF/WAVE file")),
                ([good, good, self.path("missing.wav")], 1,
                 NOT_USABLE.format(self.path("missing.wav"), "no such file"))]:
            result = run("join", "-o", self.out, *files)
            self.assertEqual((result.returncode, result.stderr.decode()), (status, message))
            self.assertFalse(os.path.exists(self.out))
        result = run("join", "--force", "-o", good, good, good)
        self.assertEqual((result.returncode, result.stderr.decode()),
                         (1, OUTPUT_IS_INPUT.format(good)))
        with open(good, "rb") as f:
            self.assertEqual(f.read(), good_bytes)

    def test_usage_errors_exit_2(self):
        for args in (["join"], ["join", "a.wav", "b.wav"], ["join", "-o"],
                     ["join", "-o", self.out], ["join", "--frob", "-o", self.out, "a.wav"],
                     ["scan"], ["scan", "a", "b"]):
            with self.subTest(args=args):
                self.assertEqual(run(*args).returncode, 2)

    def test_full_disk_gives_the_message_and_leaves_no_output(self):
        paths = [p for p, _ in self.own_inputs()]
        for plain in ("0", "1"):
            for limit, message in [(20, HEADER_FAILED), (44 + 5000, DATA_FAILED)]:
                with self.subTest(plain_copy=plain, limit=limit):
                    env = dict(os.environ, VORLANDIX_PLAIN_COPY=plain)
                    result = run("join", "-o", self.out, *paths, env=env, limit=limit)
                    self.assertEqual((result.returncode, result.stderr.decode()),
                                     (1, message.format(self.out)))
                    self.assertFalse(os.path.exists(self.out))

    def test_scan_lists_usable_wav_files_with_their_recorded_sizes(self):
        inputs = self.own_inputs()
        os.mkdir(self.path("folder.wav"))
        self.write("LOUD.WAV", riff(chunk(b"fmt ", fmt_body()), chunk(b"data", b"12345678")))
        self.write("notes.txt", riff(chunk(b"fmt ", fmt_body()), chunk(b"data", b"1234")))
        self.write("broken.wav", b"RIFF")
        expected = {p: len(data) for p, data in inputs}
        expected[self.path("LOUD.WAV")] = 8
        result = run("scan", self.dir, "--json")
        self.assertEqual(result.returncode, 0)
        listed = [json.loads(line) for line in result.stdout.decode().splitlines()]
        usable = {e["path"]: e["dataSize"] for e in listed if e["usable"]}
        self.assertEqual(usable, expected)
        self.assertEqual([e["path"] for e in listed], sorted(e["path"] for e in listed))
        paths = run("scan", self.dir, "--paths").stdout.decode().splitlines()
        self.assertEqual(paths, sorted(expected))


if __name__ == "__main__":
    CLI = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=1)
