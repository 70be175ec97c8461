"""vorlandix-cli join for every format whose samples join byte for byte, checked by readers
that are not ours (libsndfile through soundfile, ffprobe, sox): the output has the inputs'
format and the sum of their frames, its data are the inputs' data in order, and its header is
the canonical one for PCM and the first input's fmt chunk (plus fact) otherwise."""
import json
import struct
import subprocess

import pytest
import soundfile

from testkit import (EXTENSIBLE, FLOAT, PCM, RECORDER_CHUNKS, chunk, chunks_of, configured_program,
                     data_bytes, data_position, extensible, fmt, pattern, rf64_header, wav,
                     write)

PROGRAM = configured_program()
WINE, run = PROGRAM.wine, PROGRAM.run_in

# (name, fmt body, soundfile subtype)
FORMATS = [
    ("pcm8-mono", fmt(PCM, 1, 8000, 8), "PCM_U8"),
    ("pcm16-stereo", fmt(PCM, 2, 44100, 16), "PCM_16"),
    ("pcm24-stereo", fmt(PCM, 2, 48000, 24), "PCM_24"),
    ("pcm32-quad", fmt(PCM, 4, 96000, 32), "PCM_32"),
    ("float32-stereo", fmt(FLOAT, 2, 48000, 32, extra=struct.pack("<H", 0)), "FLOAT"),
    ("float64-mono", fmt(FLOAT, 1, 44100, 64), "DOUBLE"),
    ("extensible-6ch-24", extensible(6, 48000, 24, 24, 0x3F), "PCM_24"),
    ("extensible-24-in-32", extensible(2, 48000, 32, 24, 0x3, container_bytes=4), "PCM_32"),
    ("extensible-float-8ch", extensible(8, 48000, 32, 32, 0x63F, subformat=FLOAT),
     "FLOAT"),
]


def block_align(fmt_body):
    return struct.unpack_from("<H", fmt_body, 12)[0]


# 24 valid bits in 32-bit containers: sox refuses such files (inputs and output alike), and
# ffprobe takes them for packed 24-bit samples; soundfile reads them as the format says.
PADDED_SAMPLES = {"extensible-24-in-32"}


def readers_agree(path, channels, rate, frames, subtype, others=True):
    info = soundfile.info(path)
    assert (info.channels, info.samplerate, info.frames, info.subtype) == (
        channels, rate, frames, subtype)
    if not others:
        return
    sox = subprocess.run(["soxi", "-s", path], capture_output=True, text=True, check=True)
    assert int(sox.stdout) == frames
    probe = json.loads(subprocess.run(
        ["ffprobe", "-v", "error", "-show_entries", "stream=channels,sample_rate,duration_ts",
         "-of", "json", path], check=True, capture_output=True).stdout)["streams"][0]
    assert (probe["channels"], int(probe["sample_rate"]), probe["duration_ts"]) == (
        channels, rate, frames)


@pytest.mark.parametrize("name,fmt_body,subtype", FORMATS, ids=[f[0] for f in FORMATS])
def test_join_keeps_every_format_byte_for_byte(tmp_path, name, fmt_body, subtype):
    align = block_align(fmt_body)
    first = pattern(align * 301, 1)
    second = pattern(align * 77, 2)
    # A recorder's layout (JUNK, bext, iXML before fmt) and a plain one.
    write(tmp_path / "a.wav", wav(fmt_body, first, before=RECORDER_CHUNKS))
    write(tmp_path / "b.wav", wav(fmt_body, second, after=[chunk(b"LIST", b"INFO")]))
    result = run(tmp_path, "join", "-o", "out.wav", "a.wav", "b.wav")
    assert result.code == 0, result
    out = tmp_path / "out.wav"
    data = out.read_bytes()
    assert data_bytes(out) == first + second
    tag, channels, rate = struct.unpack_from("<HHI", fmt_body)
    frames = (len(first) + len(second)) // align
    if tag == PCM:
        # The canonical header, the first input's bext and iXML, and a JUNK chunk that puts the
        # data where the larger input's lie within a page.
        assert data[:36] == (b"RIFF" + struct.pack("<I", len(data) - 8) + b"WAVE" +
                             chunk(b"fmt ", fmt_body[:16]))
        assert [t for t, _, _ in chunks_of(data)] == [b"fmt ", b"bext", b"iXML", b"JUNK", b"data"]
        assert data_position(out)[0] % 4096 == data_position(tmp_path / "a.wav")[0] % 4096
    else:
        chunks = chunks_of(data)
        fmt_at = next(body for t, _, body in chunks if t == b"fmt ")
        assert data[fmt_at - 4:fmt_at + len(fmt_body)] == struct.pack("<I", len(fmt_body)) + fmt_body
        is_float = tag == FLOAT or struct.unpack_from("<H", fmt_body, 24)[0] == FLOAT
        facts = [body for t, _, body in chunks if t == b"fact"]
        assert [struct.unpack_from("<I", data, b)[0] for b in facts] == ([frames] if is_float else [])
        assert struct.unpack_from("<I", data, 4)[0] == len(data) - 8
    readers_agree(str(out), channels, rate, frames, subtype, name not in PADDED_SAMPLES)


def with_field(body, at, packed):
    return body[:at] + packed + body[at + len(packed):]


REFUSED = [
    ("adpcm", fmt(2, 1, 8000, 4, block_align=256, extra=struct.pack("<H", 0)),
     "unsupported format tag 2"),
    ("alaw", fmt(6, 1, 8000, 8), "unsupported format tag 6"),
    ("extensible-adpcm", extensible(2, 8000, 16, 16, 3, subformat=2),
     "unsupported extensible subformat 2"),
    ("extensible-cut-short", fmt(EXTENSIBLE, 2, 8000, 16, extra=struct.pack("<H", 0)),
     "fmt chunk too short for its format"),
    # Formats that describe no audio: readers fail on them, and every cue point would lie at 0.
    ("no-channels", fmt(PCM, 0, 44100, 16, block_align=4),
     "the format describes no audio (0 channels, 44100 Hz, block align 4, 16 bits)"),
    ("no-rate", fmt(PCM, 2, 0, 16),
     "the format describes no audio (2 channels, 0 Hz, block align 4, 16 bits)"),
    ("block-align-0", fmt(PCM, 2, 44100, 16, block_align=0),
     "the format describes no audio (2 channels, 44100 Hz, block align 0, 16 bits)"),
    ("block-align-not-a-frame", fmt(PCM, 2, 44100, 16, block_align=5),
     "the format describes no audio (2 channels, 44100 Hz, block align 5, 16 bits)"),
    ("block-align-narrower-than-the-samples", fmt(PCM, 2, 44100, 16, block_align=2),
     "the format describes no audio (2 channels, 44100 Hz, block align 2, 16 bits)"),
    ("float-in-a-wider-block", fmt(FLOAT, 1, 44100, 32, block_align=8),
     "the format describes no audio (1 channels, 44100 Hz, block align 8, 32 bits)"),
    ("extensible-block-align-not-a-frame",
     with_field(extensible(2, 48000, 24, 24, 3), 12, struct.pack("<H", 8)),
     "the format describes no audio (2 channels, 48000 Hz, block align 8, 24 bits)"),
]


@pytest.mark.parametrize("name,fmt_body,reason", REFUSED, ids=[r[0] for r in REFUSED])
def test_other_formats_are_refused_with_their_tag(tmp_path, name, fmt_body, reason):
    write(tmp_path / "a.wav", wav(fmt_body, bytes(512)))
    write(tmp_path / "b.wav", wav(fmt_body, bytes(512)))
    result = run(tmp_path, "join", "-o", "out.wav", "a.wav", "b.wav")
    assert result.code == 1
    assert result.err.startswith("vorlandix-cli: a.wav: "), result
    if not WINE:  # the Windows build speaks Japanese under the project's Wine locale
        assert result.err.startswith(f"vorlandix-cli: a.wav: {reason}\n"), result
    assert not (tmp_path / "out.wav").exists()
    info = run(tmp_path, "info", "--json", "a.wav")
    record = json.loads(info.out)
    assert (info.code, record["usable"], record["reason"]) == (1, False, reason)


STEREO16 = fmt(PCM, 2, 44100, 16)
EXT = extensible(2, 48000, 24, 24, 0x3)


# Fields that do not change the samples may differ; every field that does must agree.
PAIRS = [
    ("byte-rate", STEREO16, with_field(STEREO16, 8, struct.pack("<I", 1)), True),
    ("cbsize-0-against-none", STEREO16, STEREO16 + struct.pack("<H", 0), True),
    ("extensible-cbsize", EXT, with_field(EXT, 16, struct.pack("<H", 30)), True),
    ("channels", STEREO16, fmt(PCM, 1, 44100, 16), False),
    ("rate", STEREO16, fmt(PCM, 2, 48000, 16), False),
    ("valid-bits", EXT, with_field(EXT, 18, struct.pack("<H", 20)), False),
    ("channel-mask", EXT, with_field(EXT, 20, struct.pack("<I", 0x30)), False),
    ("subformat", EXT, with_field(EXT, 24, struct.pack("<H", FLOAT)), False),
    # Extensible PCM holds plain PCM's samples where its bits are all valid and its mask is the
    # one plain PCM implies, or none.
    ("pcm-against-extensible-pcm", fmt(PCM, 2, 48000, 24), EXT, True),
    ("extensible-pcm-against-pcm", EXT, fmt(PCM, 2, 48000, 24), True),
    ("mono-against-extensible-centre", fmt(PCM, 1, 48000, 24), extensible(1, 48000, 24, 24, 0x4),
     True),
    ("pcm-against-extensible-without-mask", fmt(PCM, 2, 48000, 24), extensible(2, 48000, 24, 24, 0),
     True),
    ("pcm-against-extensible-other-speakers", fmt(PCM, 2, 48000, 24),
     extensible(2, 48000, 24, 24, 0x30), False),
    ("pcm-against-extensible-fewer-valid-bits", fmt(PCM, 2, 48000, 24),
     extensible(2, 48000, 24, 20, 0x3), False),
    ("pcm-against-extensible-float", fmt(PCM, 2, 48000, 32),
     extensible(2, 48000, 32, 32, 0x3, subformat=FLOAT), False),
]


@pytest.mark.parametrize("name,first,second,joins", PAIRS, ids=[p[0] for p in PAIRS])
def test_formats_join_when_their_samples_agree(tmp_path, name, first, second, joins):
    write(tmp_path / "a.wav", wav(first, pattern(96, 1)))
    write(tmp_path / "b.wav", wav(second, pattern(48, 2)))
    result = run(tmp_path, "join", "-o", "out.wav", "a.wav", "b.wav")
    if joins:
        assert result.code == 0, result
        assert data_bytes(tmp_path / "out.wav") == pattern(96, 1) + pattern(48, 2)
        # The output keeps the first input's header form.
        out = (tmp_path / "out.wav").read_bytes()
        fmt_at = next(body for tag, _, body in chunks_of(out) if tag == b"fmt ")
        assert out[fmt_at:fmt_at + 2] == first[:2]
        return
    assert result.code == 1
    assert not (tmp_path / "out.wav").exists()
    # The message names both files with both formats, which show where they differ.
    line = result.err.splitlines()[0]
    assert line.startswith("vorlandix-cli: b.wav: ") and "a.wav" in line, result
    assert line.count("Hz") == 2
    if not WINE:
        mine, theirs = line.split(": format ", 1)[1].split(" differs from a.wav: ")
        assert mine != theirs, line


# Samples in containers wider than themselves: plain PCM whose block align gives each sample more
# bytes than its bits need. libsndfile reads them (as packed samples of those bits); the join
# copies them byte for byte under the first input's header, so that it reads the output as the
# inputs one after the other. Frames in threes keep its packed reading on whole samples.
WIDER = [
    ("24-in-4-stereo", fmt(PCM, 2, 48000, 24, block_align=8), "(24 bits in 4 bytes)"),
    ("16-in-4-mono", fmt(PCM, 1, 48000, 16, block_align=4), "(16 bits in 4 bytes)"),
]


@pytest.mark.parametrize("name,fmt_body,shown", WIDER, ids=[w[0] for w in WIDER])
def test_samples_in_wider_containers_are_audio_and_join(tmp_path, name, fmt_body, shown):
    align = block_align(fmt_body)
    first, second = pattern(align * 300, 1), pattern(align * 99, 2)
    write(tmp_path / "a.wav", wav(fmt_body, first))
    write(tmp_path / "b.wav", wav(fmt_body, second))
    info = run(tmp_path, "info", "a.wav")
    assert info.code == 0 and info.out.startswith(f"a.wav: 48000Hz {fmt_body[14]}Bit ") and \
        shown in info.out, info
    result = run(tmp_path, "join", "-o", "out.wav", "a.wav", "b.wav")
    assert result.code == 0, result
    out = (tmp_path / "out.wav").read_bytes()
    assert out[20:36] == fmt_body and data_bytes(tmp_path / "out.wav") == first + second

    def read(path):
        with soundfile.SoundFile(str(path)) as f:
            return f.channels, f.samplerate, bytes(f.buffer_read(dtype="int32"))

    a, b, joined = read(tmp_path / "a.wav"), read(tmp_path / "b.wav"), read(tmp_path / "out.wav")
    assert joined == (a[0], a[1], a[2] + b[2]) and len(joined[2]) > 0


def test_a_join_of_one_input_is_a_copy_with_a_fresh_header(tmp_path):
    # An RF64 recording, unfinalized (its data size says 0), behind a recorder's bext: the copy
    # is RIFF, states its sizes, and keeps the bext.
    stereo = fmt(PCM, 2, 48000, 24)
    data = pattern(6 * 500, 3)
    recorded = chunk(b"bext", RECORDER_CHUNKS[1][8:])
    header = rf64_header(stereo, 0, before=[recorded])
    write(tmp_path / "take.wav", header + data)
    refused = run(tmp_path, "join", "-o", "copy.wav", "take.wav")
    assert refused.code == 1 and "--ignore-length" in refused.err, refused
    result = run(tmp_path, "join", "--ignore-length", "-o", "copy.wav", "take.wav")
    assert result.code == 0 and result.err == "vorlandix-cli: " + (
        "take.wav を copy.wav にコピーしました（RIFF）\n" if WINE else
        "copied take.wav into copy.wav (RIFF)\n"), result
    out = (tmp_path / "copy.wav").read_bytes()
    assert out[:4] == b"RIFF" and data_bytes(tmp_path / "copy.wav") == data
    assert [t for t, _, _ in chunks_of(out)][:2] == [b"fmt ", b"bext"]
    readers_agree(str(tmp_path / "copy.wav"), 2, 48000, 500, "PCM_24")
    bare = run(tmp_path, "join", "--no-metadata", "-o", "bare.wav", "copy.wav")
    assert bare.code == 0 and data_bytes(tmp_path / "bare.wav") == data, bare
    assert [t for t, _, _ in chunks_of((tmp_path / "bare.wav").read_bytes()) if t != b"JUNK"] == [
        b"fmt ", b"data"]
