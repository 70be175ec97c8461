"""RF64 and BW64 in, RF64 out, and joins beyond 4 GiB. The large files are sparse: holes but for
a few marker bytes, so that the tests stay fast while the sizes and positions are real."""
import json
import struct
import subprocess

import pytest
import soundfile

from testkit import (FLOAT, PCM, RECORDER_CHUNKS, chunk, chunks_of, configured_program,
                     data_position, fmt, pattern, rf64_header, riff, sparse_wav, wav, write)

run = configured_program().run_in

STEREO16 = fmt(PCM, 2, 44100, 16)
FLOAT32 = fmt(FLOAT, 2, 48000, 32)
GIB = 1 << 30


def ffprobe_frames(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=duration_ts",
                          "-of", "json", str(path)], check=True, capture_output=True).stdout
    return json.loads(out)["streams"][0]["duration_ts"]


def rf64_sizes(data):
    """The ds64 sizes of an RF64 file's bytes: RIFF size, data size, frame count."""
    assert data[:4] == b"RF64" and data[12:16] == b"ds64"
    assert struct.unpack_from("<I", data, 4)[0] == 0xFFFFFFFF
    return struct.unpack_from("<QQQ", data, 20)


def test_rf64_and_bw64_inputs_join_into_riff_when_the_data_fit(tmp_path):
    a, b = pattern(4000, 1), pattern(1000, 2)
    write(tmp_path / "a.wav", rf64_header(STEREO16, len(a)) + a)
    write(tmp_path / "b.wav", rf64_header(STEREO16, len(b), magic=b"BW64",
                                          before=RECORDER_CHUNKS) + b)
    info = [json.loads(line) for line in run(tmp_path, "info", "--json", "a.wav", "b.wav")
            .out.splitlines()]
    assert [(r["container"], r["usable"], r["dataSize"]) for r in info] == [
        ("RF64", True, 4000), ("BW64", True, 1000)]
    result = run(tmp_path, "join", "-o", "out.wav", "a.wav", "b.wav")
    assert result.code == 0, result
    out = (tmp_path / "out.wav").read_bytes()
    # The data lie where the larger input's lie within a page, behind a JUNK chunk.
    offset, size = data_position(tmp_path / "out.wav")
    assert out[:4] == b"RIFF" and size == 5000 and offset % 4096 == 80
    assert [c[0] for c in chunks_of(out)] == [b"fmt ", b"JUNK", b"data"]
    assert out[offset:] == a + b


@pytest.mark.parametrize("fmt_body", [STEREO16, FLOAT32], ids=["pcm", "float"])
def test_rf64_on_request_carries_every_size_in_ds64(tmp_path, fmt_body):
    a, b = pattern(800, 1), pattern(8000, 2)
    write(tmp_path / "a.wav", wav(fmt_body, a))
    write(tmp_path / "b.wav", wav(fmt_body, b))
    result = run(tmp_path, "join", "--rf64", "-o", "out.wav", "a.wav", "b.wav")
    assert result.code == 0, result
    out = (tmp_path / "out.wav").read_bytes()
    frames = len(a + b) // 4 if fmt_body is STEREO16 else len(a + b) // 8
    assert rf64_sizes(out) == (len(out) - 8, len(a + b), frames)
    chunks = chunks_of(out)
    # A JUNK chunk puts the data where the inputs' lie within a page.
    assert [c[0] for c in chunks] == [b"ds64", b"fmt "] + (
        [b"fact"] if fmt_body is FLOAT32 else []) + [b"JUNK", b"data"]
    assert chunks[-1][1] == 0xFFFFFFFF and chunks[-1][2] % 4096 == 44
    assert out[chunks[-1][2]:] == a + b
    assert soundfile.info(str(tmp_path / "out.wav")).frames == frames
    assert ffprobe_frames(tmp_path / "out.wav") == frames


def sparse_input(path, data_size, seed):
    """A RIFF PCM file whose data_size bytes are holes but for markers at both ends and inside."""
    header = riff(chunk(b"fmt ", STEREO16), size=36 + data_size) + b"data" + \
        struct.pack("<I", data_size)
    markers = [(0, bytes([seed]) * 4096), (data_size // 2, b"middle%d" % seed),
               (data_size - 4096, bytes([seed + 1]) * 4096)]
    sparse_wav(path, header, data_size, markers)
    return markers


def test_a_join_beyond_4_gib_becomes_rf64_and_holds_every_byte_in_place(tmp_path):
    size = 2 * GIB + 4096  # two of these pass what a RIFF header can state
    markers = [sparse_input(tmp_path / "a.wav", size, 1), sparse_input(tmp_path / "b.wav", size, 3)]
    try:
        refused = run(tmp_path, "join", "--no-rf64", "-o", "out.wav", "a.wav", "b.wav")
        assert refused.code == 1 and not (tmp_path / "out.wav").exists(), refused
        assert refused.err.startswith("vorlandix-cli: ") and "RIFF" in refused.err
        result = run(tmp_path, "join", "-o", "out.wav", "a.wav", "b.wav")
        assert result.code == 0, result
        out = tmp_path / "out.wav"
        with open(out, "rb") as f:
            head = f.read(4096)
            riff_size, data_size, frames = rf64_sizes(head)
            offset, _ = data_position(out)
            assert (data_size, frames, riff_size) == (2 * size, 2 * size // 4,
                                                       offset + 2 * size - 8)
            assert out.stat().st_size == offset + 2 * size
            for i, input_markers in enumerate(markers):
                for at, value in input_markers:
                    f.seek(offset + i * size + at)
                    assert f.read(len(value)) == value
        assert soundfile.info(str(out)).frames == frames
        assert ffprobe_frames(out) == frames
        info = json.loads(run(tmp_path, "info", "--json", "out.wav").out)
        assert (info["container"], info["dataSize"], info["frames"]) == ("RF64", 2 * size, frames)
    finally:
        (tmp_path / "out.wav").unlink(missing_ok=True)


def test_files_of_4_gib_or_more_are_walked_with_64_bit_positions(tmp_path):
    # A 2.5 GiB JUNK chunk puts fmt and data beyond every 32-bit position.
    junk = 5 * GIB // 2
    header = riff(size=0) + b"JUNK" + struct.pack("<I", junk)
    tail = chunk(b"fmt ", STEREO16) + chunk(b"data", pattern(4096, 5))
    path = tmp_path / "big.wav"
    sparse_wav(path, header, junk + len(tail), [(junk, tail)])
    info = json.loads(run(tmp_path, "info", "--json", "big.wav").out)
    assert (info["usable"], info["dataOffset"], info["dataSize"]) == (
        True, len(header) + junk + 24 + 8, 4096), info
