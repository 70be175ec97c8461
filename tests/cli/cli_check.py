"""vorlandix-cli scan and join from outside, checked by readers that are not ours.

The inputs come from sox, ffmpeg (LIST, bext and JUNK chunks) and from testkit's writer
(odd-sized chunks with and without their pad byte, an 18-byte fmt chunk, chunks after the data).
Python's wave module and sox read the joined file; its samples must equal the inputs' samples,
in order.
"""
import errno
import json
import os
import struct
import subprocess
import wave

import pytest

from testkit import chunk, fmt, natural_key, pcm, riff, samples, write

RATE, CHANNELS, WIDTH = 44100, 2, 2

# The English messages (the tests run with LC_ALL=C); each names the file it concerns.
COMPLETED = "vorlandix-cli: joined {} files into {} (RIFF)\n"
EXISTS = "vorlandix-cli: {}: exists; --force replaces it\n"
MISMATCH = "vorlandix-cli: {}: format 44100Hz 16Bit Mono differs from {}: 44100Hz 16Bit Stereo\n"
NOT_USABLE = "vorlandix-cli: {}: {}\n"
OUTPUT_IS_INPUT = "vorlandix-cli: {}: is one of the inputs\n"
# A file size limit is not a full disk: the message gives the system's own words for it.
HEADER_FAILED = f"vorlandix-cli: {{}}: the header could not be written: {os.strerror(errno.EFBIG)}\n"
DATA_FAILED = f"vorlandix-cli: {{}}: the data could not be written: {os.strerror(errno.EFBIG)}\n"


def frames_of(path):
    with wave.open(path, "rb") as w:
        assert (w.getnchannels(), w.getsampwidth(), w.getframerate()) == (CHANNELS, WIDTH, RATE)
        return w.readframes(w.getnframes())


@pytest.fixture
def cli(program, folder):
    """Runs the program in the C locale; returns (exit status, stderr as text, stdout bytes)."""
    def run(*args, env=None, limit=None):
        done = program.run_in(folder, *args, env=env, file_size_limit=limit)
        return done.returncode, program.text(done.stderr), done.stdout
    return run


@pytest.fixture
def out(folder):
    return os.path.join(folder, "out.wav")


def tool_inputs(folder):
    """Files written by other tools: (path, their samples as Python's wave reads them)."""
    made = []
    sox = os.path.join(folder, "sox.wav")
    subprocess.run(["sox", "-n", "-r", str(RATE), "-c", str(CHANNELS), "-b", "16", sox,
                    "synth", "0.37", "sine", "440"], check=True)
    made.append(sox)
    for name, options in [("ffmpeg-list.wav", []), ("ffmpeg-bext.wav", ["-write_bext", "1"]),
                          ("ffmpeg-junk.wav", ["-rf64", "auto"])]:
        path = os.path.join(folder, name)
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                        f"sine=frequency=300:duration=0.21:sample_rate={RATE}",
                        "-ac", str(CHANNELS), "-c:a", "pcm_s16le", *options, path], check=True)
        made.append(path)
    return [(p, frames_of(p)) for p in made]


def own_inputs(folder):
    """Files of odd shapes whose samples this test knows by construction."""
    a, b, c = samples(1001, seed=1), samples(124, seed=2), samples(4096, seed=3)
    path = lambda name: os.path.join(folder, name)  # noqa: E731
    return [
        (write(path("odd-chunks.wav"),
               riff(chunk(b"bext", b"x" * 13), chunk(b"fmt ", fmt(extra=b"\0\0")),
                    chunk(b"LIST", b"INFOICMT\x05\0\0\0data!"), chunk(b"data", a),
                    chunk(b"LIST", b"INFO"))), a),
        # A writer that left out the pad byte behind an odd chunk.
        (write(path("no-pad.wav"), riff(chunk(b"fmt ", fmt()), chunk(b"junk", b"abc", pad=False),
                                        chunk(b"data", b))), b),
        (write(path("plain.wav"), pcm(c)), c),
    ]


def assert_joined(out, inputs):
    expected = b"".join(data for _, data in inputs)
    assert frames_of(out) == expected
    with open(out, "rb") as f:
        header = f.read(44)
    size = len(expected)
    assert header == (b"RIFF" + struct.pack("<I", 36 + size) + b"WAVE" + b"fmt " +
                      struct.pack("<I", 16) + fmt() + b"data" + struct.pack("<I", size))
    assert os.path.getsize(out) == 44 + len(expected)
    sox = subprocess.run(["soxi", "-s", out], capture_output=True, text=True, check=True)
    assert int(sox.stdout) == len(expected) // (CHANNELS * WIDTH)


@pytest.mark.parametrize("plain", ["0", "1"])
def test_join_is_sample_exact_on_both_copy_paths(cli, folder, out, plain):
    inputs = tool_inputs(folder) + own_inputs(folder)
    env = dict(os.environ, VORLANDIX_PLAIN_COPY=plain)
    paths = [p for p, _ in inputs]
    status, stderr, stdout = cli("join", "-o", out, *paths, env=env)
    assert (status, stderr) == (0, COMPLETED.format(len(paths), out))
    assert stdout == b""
    assert_joined(out, inputs)


def test_existing_output_is_replaced_only_with_force(cli, folder, out):
    inputs = own_inputs(folder)
    paths = [p for p, _ in inputs]
    write(out, b"the user's file")
    assert cli("join", "-o", out, *paths)[:2] == (1, EXISTS.format(out))
    with open(out, "rb") as f:
        assert f.read() == b"the user's file"
    assert cli("join", "--force", "--no-metadata", "-o", out, *paths)[:2] == (
        0, COMPLETED.format(len(paths), out))
    assert_joined(out, inputs)
    assert sorted(os.listdir(folder)) == sorted(["out.wav"] + [os.path.basename(p) for p in paths])


def test_files_are_checked_before_anything_is_written(cli, folder, out):
    good_bytes = pcm(b"1234")
    good = write(os.path.join(folder, "good.wav"), good_bytes)
    mono = write(os.path.join(folder, "mono.wav"), pcm(b"12", channels=1))
    text = write(os.path.join(folder, "notes.wav"), b"not a wav file")
    missing = os.path.join(folder, "missing.wav")
    for files, message in [([good, mono], MISMATCH.format(mono, good)),
                           ([good, text, good], NOT_USABLE.format(text, "not a RIFF/WAVE file")),
                           ([good, good, missing], NOT_USABLE.format(missing, os.strerror(errno.ENOENT)))]:
        assert cli("join", "-o", out, *files)[:2] == (1, message)
        assert not os.path.exists(out)
    assert cli("join", "--force", "-o", good, good, good)[:2] == (1, OUTPUT_IS_INPUT.format(good))
    with open(good, "rb") as f:
        assert f.read() == good_bytes


@pytest.mark.parametrize("args", [["join"], ["join", "a.wav", "b.wav"], ["join", "-o"],
                                  ["join", "-o", "out.wav"],
                                  ["join", "--frob", "-o", "out.wav", "a.wav"], ["scan"],
                                  ["scan", "a", "b"]])
def test_usage_errors_exit_2(cli, args):
    assert cli(*args)[0] == 2


@pytest.mark.parametrize("plain", ["0", "1"])
@pytest.mark.parametrize("limit, message", [(20, HEADER_FAILED), (44 + 5000, DATA_FAILED)])
def test_a_file_size_limit_gives_its_own_cause_and_leaves_no_output(cli, folder, out, plain,
                                                                    limit, message):
    paths = [p for p, _ in own_inputs(folder)]
    env = dict(os.environ, VORLANDIX_PLAIN_COPY=plain)
    assert cli("join", "-o", out, *paths, env=env, limit=limit)[:2] == (1, message.format(out))
    assert not os.path.exists(out)


def test_scan_lists_usable_wav_files_with_their_recorded_sizes(cli, folder):
    inputs = own_inputs(folder)
    os.mkdir(os.path.join(folder, "folder.wav"))
    write(os.path.join(folder, "LOUD.WAV"), pcm(b"12345678"))
    write(os.path.join(folder, "notes.txt"), pcm(b"1234"))
    write(os.path.join(folder, "broken.wav"), b"RIFF")
    expected = {p: len(data) for p, data in inputs}
    expected[os.path.join(folder, "LOUD.WAV")] = 8
    status, _, stdout = cli("scan", folder, "--json")
    assert status == 0
    listed = [json.loads(line) for line in stdout.decode().splitlines()]
    usable = {e["path"]: e["dataSize"] for e in listed if e["usable"]}
    assert usable == expected
    assert [e["path"] for e in listed] == sorted((e["path"] for e in listed), key=natural_key)
    paths = cli("scan", folder, "--paths")[2].decode().splitlines()
    assert paths == sorted(expected, key=natural_key)
