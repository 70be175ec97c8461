"""vorlandix-cli info against independent readers.

Files are written by sox, ffmpeg and testkit. For each one, Python's wave module (which reads
only PCM files, as the probe accepts) decides whether it is usable and gives its format, and
the probe's data position must hold exactly the samples that wave and sox read. The program
runs with the test folder as its current directory and relative paths, natively or under Wine.
"""
import json
import os
import shutil
import subprocess
import tempfile
import wave

import pytest

from testkit import pcm, samples, write


def make(folder, name, command):
    subprocess.run(command, cwd=folder, check=True, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return name


def write_pcm(folder, name, channels, width, rate, frames):
    write(os.path.join(folder, name), pcm(samples(frames, channels, width), channels, rate, width))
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
    ffmpeg = ["ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=d=0.05"]
    # ffmpeg writes a LIST chunk before the data; its comment spells "data" twice.
    names.append(make(folder, "ffmpeg-list.wav", ffmpeg + [
        "-ac", "2", "-metadata", "comment=metadata: data data", "ffmpeg-list.wav"]))
    names.append(make(folder, "ffmpeg-u8.wav", ffmpeg + ["-c:a", "pcm_u8", "-ar", "11025",
                                                         "ffmpeg-u8.wav"]))
    names.append(write_pcm(folder, "py-16-stereo.wav", 2, 2, 44100, 1000))
    names.append(write_pcm(folder, "py-8-mono-odd.wav", 1, 1, 22050, 333))
    names.append(write_pcm(folder, "py-empty.wav", 1, 2, 16000, 0))
    write(os.path.join(folder, "not-a-wav.wav"), b"RIFF\x10\x00\x00\x00AVI LIST\x04\x00\x00\x00abcd")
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


class TestInfoAgainstIndependentReaders:
    @pytest.fixture(scope="class")
    def info(self, program):
        """The corpus and what info --json says of it: (folder, names, status, records)."""
        folder = tempfile.mkdtemp(prefix="vorlandix-cli-info-")
        names = corpus(folder)
        done = program.run("info", "--json", *names, cwd=folder)
        records = [json.loads(line) for line in done.stdout.decode("utf-8").splitlines()]
        yield folder, names, done.returncode, records
        shutil.rmtree(folder)

    def test_one_record_per_file_in_order_with_exact_keys(self, info):
        _, names, code, records = info
        assert [r["path"] for r in records] == names
        keys = {"path", "usable", "reason", "container", "sampleFormat", "dataOffset", "dataSize",
                "dataPresent", "frames", "duration", "formatTag", "channels", "sampleRate",
                "byteRate", "blockAlign", "bitsPerSample", "validBits", "channelMask",
                # what the recorder says of the take
                "timeReference", "timeOfDay", "timecode", "timecodeRate", "dropFrame", "project",
                "scene", "take", "tape", "family", "tracks", "tracksMatchChannels"}
        for r in records:
            assert set(r) == keys, r
        assert code == 1, "some files are not usable"

    def test_usable_exactly_when_wave_reads_pcm_and_samples_are_where_it_says(self, info):
        folder, names, _, records = info
        for name, r in zip(names, records):
            path = os.path.join(folder, name)
            view = independent_view(path)
            # wave reads PCM (tag 1) only; float and extensible files are usable too.
            if r["formatTag"] != 1:
                assert r["usable"] == (r["formatTag"] in (3, 0xFFFE)), name
                continue
            assert r["usable"] == (view is not None), name
            if view is None:
                continue
            for key in ("channels", "bitsPerSample", "sampleRate"):
                assert r[key] == view[key], (name, key)
            with open(path, "rb") as f:
                f.seek(r["dataOffset"])
                data = f.read(r["dataSize"])
            assert len(data) == r["dataSize"], name
            assert data == view["frames"], name

    def test_samples_equal_what_sox_decodes(self, info):
        folder, names, _, records = info
        for name, r in zip(names, records):
            if not r["usable"] or r["bitsPerSample"] == 8:
                continue  # sox and WAV disagree on the sign of 8-bit samples as raw bytes
            raw = subprocess.run(["sox", os.path.join(folder, name), "-t", "raw", "-"],
                                 check=True, stdout=subprocess.PIPE).stdout
            with open(os.path.join(folder, name), "rb") as f:
                f.seek(r["dataOffset"])
                assert f.read(r["dataSize"]) == raw, name


class TestInfoCommandLine:
    @pytest.fixture
    def files(self, folder):
        write_pcm(folder, "stereo.wav", 2, 2, 44100, 100)
        write_pcm(folder, "mono8.wav", 1, 1, 44100, 10)
        make(folder, "quad.wav", ["sox", "-n", "-r", "8000", "-c", "4", "-b", "16", "-t",
                                  "wavpcm", "quad.wav", "synth", "0.01", "sine", "440"])
        return folder

    def test_text_lines_show_the_format_as_the_dialog_does(self, program, files):
        done = program.run("info", "stereo.wav", "mono8.wav", "quad.wav", cwd=files)
        assert done.returncode == 0
        assert done.stdout.decode("ascii").splitlines() == [
            "stereo.wav: 44100Hz 16Bit Stereo, 400 data bytes at 44, 100 frames, 0.002 s",
            "mono8.wav: 44100Hz 8Bit Mono, 10 data bytes at 44, 10 frames, 0.000 s",
            "quad.wav: 8000Hz 16Bit 4 channels, 640 data bytes at 44, 80 frames, 0.010 s"]

    def test_exit_status_and_usage(self, program, files):
        assert program.run("info", "stereo.wav", "absent.wav", cwd=files).returncode == 1
        done = program.run("info", cwd=files)
        assert (done.returncode, done.stdout) == (2, b"")
        assert b"--help" in done.stderr
        done = program.run("--help", cwd=files)
        assert done.returncode == 0
        assert b"info" in done.stdout
        assert program.run("frobnicate", cwd=files).returncode == 2

    def test_json_paths_stay_valid_json_whatever_the_bytes(self, program, files):
        names = ["テスト 音声.wav"]
        if not program.wine:
            # Names Linux allows and Windows does not: quotes, backslashes, bytes beyond UTF-8.
            names += ['quote"back\\slash.wav', os.fsdecode(b"latin1-\xe9\xff.wav")]
        for name in names:
            shutil.copy(os.path.join(files, "stereo.wav"), os.path.join(files, name))
        done = program.run("info", "--json", *names, cwd=files)
        assert done.returncode == 0
        assert [json.loads(line)["path"] for line in done.stdout.splitlines()] == names
