#!/usr/bin/python3
"""vorlandix-cli info against independent readers.

Files are written by sox, ffmpeg and Python's wave module. For each one, Python's wave module
(which reads only PCM files, as the probe accepts) decides whether it is usable and gives its
format, and the probe's data position must hold exactly the samples that wave and sox read.

    info_test.py --exe PATH [--runner WRAPPER]

With a runner (the Wine script for the Windows build) the program is run through it, with the
test folder as its current directory and relative paths.
"""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import wave

ARGS = None


def run_cli(folder, *args):
    command = ([ARGS.runner] if ARGS.runner else []) + [ARGS.exe, *args]
    done = subprocess.run(command, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          stdin=subprocess.DEVNULL, timeout=120)
    return done.returncode, done.stdout, done.stderr


def make(folder, name, command):
    subprocess.run(command, cwd=folder, check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return name


def write_python_wave(folder, name, channels, width, rate, frames):
    with wave.open(os.path.join(folder, name), "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(rate)
        w.writeframes(bytes((i * 37 + 11) % 256 for i in range(frames * channels * width)))
    return name


def corpus(folder):
    """Writes the test files and returns their names."""
    names = []
    sox = ["sox", "-n"]
    for rate, channels, bits, kind in [(44100, 2, 16, "wav"), (8000, 1, 8, "wav"),
                                       (48000, 2, 24, "wavpcm"), (96000, 1, 32, "wavpcm"),
                                       (48000, 2, 24, "wav"), (8000, 6, 16, "wav")]:
        name = f"sox-{rate}-{channels}-{bits}-{kind}.wav"
        names.append(make(folder, name, sox + ["-r", str(rate), "-c", str(channels), "-b",
                                              str(bits), "-t", kind, name, "synth", "0.05",
                                              "sine", "440"]))
    names.append(make(folder, "sox-float.wav", sox + ["-r", "8000", "-c", "1", "-e",
                                                      "floating-point", "-b", "32",
                                                      "sox-float.wav", "synth", "0.05", "noise"]))
    if shutil.which("ffmpeg"):
        ffmpeg = ["ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=d=0.05"]
        # ffmpeg writes a LIST chunk before the data; its comment spells "data" twice.
        names.append(make(folder, "ffmpeg-list.wav", ffmpeg + [
            "-ac", "2", "-metadata", "comment=metadata: data data", "ffmpeg-list.wav"]))
        names.append(make(folder, "ffmpeg-u8.wav", ffmpeg + ["-c:a", "pcm_u8", "-ar", "11025",
                                                             "ffmpeg-u8.wav"]))
    names.append(write_python_wave(folder, "py-16-stereo.wav", 2, 2, 44100, 1000))
    names.append(write_python_wave(folder, "py-8-mono-odd.wav", 1, 1, 22050, 333))
    names.append(write_python_wave(folder, "py-empty.wav", 1, 2, 16000, 0))
    with open(os.path.join(folder, "not-a-wav.wav"), "wb") as f:
        f.write(b"RIFF\x10\x00\x00\x00AVI LIST\x04\x00\x00\x00abcd")
    names.append("not-a-wav.wav")
    return names


def independent_view(path):
    """What Python's wave module says of a file: None when it cannot read it as PCM."""
    try:
        with wave.open(path, "rb") as w:
            return {"channels": w.getnchannels(), "bitsPerSample": w.getsampwidth() * 8,
                    "sampleRate": w.getframerate(), "frames": w.readframes(w.getnframes())}
    except (wave.Error, EOFError):
        return None


class InfoAgainstIndependentReaders(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="vorlandix-cli-info-")
        cls.names = corpus(cls.folder)
        code, out, err = run_cli(cls.folder, "info", "--json", *cls.names)
        cls.code, cls.err = code, err
        cls.records = [json.loads(line) for line in out.decode("utf-8").splitlines()]

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def test_one_record_per_file_in_order_with_exact_keys(self):
        self.assertEqual([r["path"] for r in self.records], self.names)
        keys = {"path", "usable", "reason", "container", "sampleFormat", "dataOffset", "dataSize",
                "dataPresent", "frames", "duration", "formatTag", "channels", "sampleRate",
                "byteRate", "blockAlign", "bitsPerSample", "validBits", "channelMask"}
        for r in self.records:
            self.assertEqual(set(r), keys, r)
        self.assertEqual(self.code, 1, "some files are not usable")

    def test_usable_exactly_when_wave_reads_pcm_and_samples_are_where_it_says(self):
        for name, r in zip(self.names, self.records):
            with self.subTest(name):
                path = os.path.join(self.folder, name)
                view = independent_view(path)
                # wave reads PCM (tag 1) only; float and extensible files are usable too.
                if r["formatTag"] != 1:
                    self.assertEqual(r["usable"], r["formatTag"] in (3, 0xFFFE), name)
                    continue
                self.assertEqual(r["usable"], view is not None)
                if view is None:
                    continue
                for key in ("channels", "bitsPerSample", "sampleRate"):
                    self.assertEqual(r[key], view[key], key)
                with open(path, "rb") as f:
                    f.seek(r["dataOffset"])
                    data = f.read(r["dataSize"])
                self.assertEqual(len(data), r["dataSize"])
                self.assertEqual(data, view["frames"])

    def test_samples_equal_what_sox_decodes(self):
        for name, r in zip(self.names, self.records):
            if not r["usable"] or r["bitsPerSample"] == 8:
                continue  # sox and WAV disagree on the sign of 8-bit samples as raw bytes
            with self.subTest(name):
                raw = subprocess.run(["sox", os.path.join(self.folder, name), "-t", "raw", "-"],
                                     check=True, stdout=subprocess.PIPE).stdout
                with open(os.path.join(self.folder, name), "rb") as f:
                    f.seek(r["dataOffset"])
                    self.assertEqual(f.read(r["dataSize"]), raw)


class InfoCommandLine(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="vorlandix-cli-info-")
        write_python_wave(self.folder, "stereo.wav", 2, 2, 44100, 100)
        write_python_wave(self.folder, "mono8.wav", 1, 1, 44100, 10)
        make(self.folder, "quad.wav", ["sox", "-n", "-r", "8000", "-c", "4", "-b", "16", "-t",
                                       "wavpcm", "quad.wav", "synth", "0.01", "sine", "440"])

    def tearDown(self):
        shutil.rmtree(self.folder)

    def test_text_lines_show_the_format_as_the_dialog_does(self):
        code, out, _ = run_cli(self.folder, "info", "stereo.wav", "mono8.wav", "quad.wav")
        self.assertEqual(code, 0)
        lines = out.decode("ascii").splitlines()
        self.assertEqual(lines, [
            "stereo.wav: 44100Hz 16Bit Stereo, 400 data bytes at 44, 100 frames, 0.002 s",
            "mono8.wav: 44100Hz 8Bit Mono, 10 data bytes at 44, 10 frames, 0.000 s",
            "quad.wav: 8000Hz 16Bit 4 channels, 640 data bytes at 44, 80 frames, 0.010 s"])

    def test_exit_status_and_usage(self):
        self.assertEqual(run_cli(self.folder, "info", "stereo.wav", "absent.wav")[0], 1)
        code, out, err = run_cli(self.folder, "info")
        self.assertEqual((code, out), (2, b""))
        self.assertIn(b"--help", err)
        code, out, _ = run_cli(self.folder, "--help")
        self.assertEqual(code, 0)
        self.assertIn(b"info", out)
        self.assertEqual(run_cli(self.folder, "frobnicate")[0], 2)

    def test_json_paths_stay_valid_json_whatever_the_bytes(self):
        names = ["テスト 音声.wav"]
        if not ARGS.runner:
            # Names Linux allows and Windows does not: quotes, backslashes, bytes beyond UTF-8.
            names += ['quote"back\\slash.wav', os.fsdecode(b"latin1-\xe9\xff.wav")]
        for name in names:
            shutil.copy(os.path.join(self.folder, "stereo.wav"), os.path.join(self.folder, name))
        code, out, _ = run_cli(self.folder, "info", "--json", *names)
        self.assertEqual(code, 0)
        paths = [json.loads(line)["path"] for line in out.splitlines()]
        self.assertEqual(paths, names)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--exe", required=True)
    parser.add_argument("--runner", default="")
    ARGS, rest = parser.parse_known_args()
    ARGS.exe = os.path.abspath(ARGS.exe)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
