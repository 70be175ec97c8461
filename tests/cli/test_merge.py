"""vorlandix-cli merge: the tracks of one take, made here as a recorder writes them (bext and
iXML FILE_SET before fmt), in one file of all their channels. Every output is compared with the
whole file it must be, byte for byte (so the Windows build under Wine gives the same bytes as
the native one); libsndfile reads channel k of it as input k, and ffprobe sees every channel."""
import array
import errno
import hashlib
import json
import os
import random
import signal
import struct
import subprocess
import time
from xml.etree import ElementTree

import pytest
import soundfile

import testkit as kit

PROGRAM = kit.configured_program()
WINE, run = PROGRAM.wine, PROGRAM.run_in


def say(english, japanese):
    """A message as the program says it: natively in the C locale, under Wine in Japanese."""
    return japanese if WINE else english


RATE = 48000
TIME_REFERENCE = (10 * 3600 + 4 * 60) * RATE


def interleave(blocks, widths):
    """The frames of the streams side by side: frame f is each stream's f-th unit in turn."""
    frames = len(blocks[0]) // widths[0]
    return b"".join(block[f * w:(f + 1) * w] for f in range(frames)
                    for block, w in zip(blocks, widths))


def merged_file(fmt_body, data, float_frames=None, before=()):
    """The whole merged file: RIFF, fmt, a fact chunk for float, the kept chunks, the data (as a
    join's: odd-sized data end the file without a pad byte)."""
    fact = () if float_frames is None else (kit.chunk(b"fact", struct.pack("<I", float_frames)),)
    return kit.riff(kit.chunk(b"fmt ", fmt_body), *fact, *before,
                    kit.chunk(b"data", data, pad=False))


def ext(channels, bits, mask=0, tag=kit.PCM, valid=None):
    return kit.extensible(channels, RATE, bits, bits if valid is None else valid, mask, tag)


def channels_read(path, dtype):
    """Every channel of a file as libsndfile reads it, each as the bytes of its values (so that
    float patterns that are NaN compare too)."""
    with soundfile.SoundFile(str(path)) as f:
        values = array.array("i" if dtype == "int32" else "f", bytes(f.buffer_read(dtype=dtype)))
        return [values[k::f.channels].tobytes() for k in range(f.channels)]


def ffprobe_channels(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "stream=channels,duration_ts",
                          "-of", "json", str(path)], check=True, capture_output=True).stdout
    stream = json.loads(out)["streams"][0]
    return stream["channels"], stream["duration_ts"]


# name: the inputs' fmt bodies, the merged fmt body, float or not. Mono tracks of every width the
# interleaver has kernels for (2, 3, 4 bytes) and a count for each group shape (pairs, fours,
# remainders), 8-bit and 64-bit units for the plain path, and a stereo track among mono ones.
PCM16, PCM24 = kit.fmt(kit.PCM, 1, RATE, 16), kit.fmt(kit.PCM, 1, RATE, 24)
FLOAT32 = kit.fmt(kit.FLOAT, 1, RATE, 32, extra=b"\0\0")
CASES = {
    "pcm16-pair": ([PCM16] * 2, kit.fmt(kit.PCM, 2, RATE, 16), False),
    "pcm16-eight": ([PCM16] * 8, ext(8, 16), False),
    "pcm24-four": ([PCM24] * 4, ext(4, 24), False),
    "pcm24-five": ([PCM24] * 5, ext(5, 24), False),
    "pcm24-pair": ([PCM24] * 2, ext(2, 24), False),
    "pcm32-three": ([kit.fmt(kit.PCM, 1, RATE, 32)] * 3, ext(3, 32), False),
    "float32-pair": ([FLOAT32] * 2, kit.fmt(kit.FLOAT, 2, RATE, 32, extra=b"\0\0"), True),
    "float32-six": ([FLOAT32] * 6, ext(6, 32, tag=kit.FLOAT), True),
    "float64-pair": ([kit.fmt(kit.FLOAT, 1, RATE, 64, extra=b"\0\0")] * 2,
                     kit.fmt(kit.FLOAT, 2, RATE, 64, extra=b"\0\0"), True),
    "pcm8-three": ([kit.fmt(kit.PCM, 1, RATE, 8)] * 3, ext(3, 8), False),
    "stereo24-and-mono24": ([kit.fmt(kit.PCM, 2, RATE, 24), PCM24], ext(3, 24), False),
}
FRAMES = 4099  # a few 1024-frame tiles and an odd tail


def make_take(folder, bodies, frames=FRAMES, family="TAKE7", total=None, time_reference=None):
    names, blocks = [], []
    for index, body in enumerate(bodies, 1):
        align = struct.unpack_from("<H", body, 12)[0]
        data = kit.pattern(frames * align, seed=index)
        name = f"T{index:02d}.wav"
        kit.write(folder / name, kit.take_track(
            body, data, family, total or len(bodies), index,
            TIME_REFERENCE if time_reference is None else time_reference))
        names.append(name)
        blocks.append(data)
    return names, blocks


@pytest.mark.parametrize("case", CASES)
def test_every_channel_of_every_track_lands_in_its_place(tmp_path, case):
    bodies, merged_fmt, is_float = CASES[case]
    names, blocks = make_take(tmp_path, bodies)
    result = run(tmp_path, "merge", "--no-metadata", "-o", "take.wav", *names)
    assert result.code == 0 and say(f"merged {len(names)} files", f"{len(names)} 個のファイルを") \
        in result.err, result
    widths = [struct.unpack_from("<H", b, 12)[0] for b in bodies]
    expected = merged_file(merged_fmt, interleave(blocks, widths), FRAMES if is_float else None)
    out = (tmp_path / "take.wav").read_bytes()
    assert out == expected
    assert [p.name for p in tmp_path.iterdir() if p.name.startswith("~")] == []

    channels = sum(struct.unpack_from("<H", b, 2)[0] for b in bodies)
    if struct.unpack_from("<H", bodies[0], 14)[0] == 64:
        dtype = "float64"  # soundfile reads these as doubles only through float64 buffers
        assert soundfile.info(str(tmp_path / "take.wav")).channels == channels
    else:
        dtype = "float32" if is_float else "int32"
        got = channels_read(tmp_path / "take.wav", dtype)
        want = [c for name in names for c in channels_read(tmp_path / name, dtype)]
        assert len(got) == channels and got == want
    assert ffprobe_channels(tmp_path / "take.wav") == (channels, FRAMES)


# The inputs' channel masks, and the merged mask: theirs where they add up in order, else 0.
MASKS = [
    ("speakers in order", [(2, 0x3), (1, 0x4), (1, 0x8)], 0xF),
    ("a gap between speakers", [(1, 0x1), (1, 0x10)], 0x11),
    ("overlapping speakers", [(2, 0x3), (1, 0x1)], 0),
    ("speakers out of order", [(1, 0x4), (2, 0x3)], 0),
    ("speakers out of order with a gap", [(1, 0x4), (1, 0x1)], 0),
    ("neighbouring speakers out of order", [(1, 0x2), (1, 0x1)], 0),
    ("a mask for fewer channels", [(2, 0x1), (1, 0x4)], 0),
    ("one input without a mask", [(2, 0x3), (1, 0)], 0),
]


@pytest.mark.parametrize("what,inputs,mask", MASKS, ids=[m[0] for m in MASKS])
def test_the_channel_mask_comes_from_the_inputs_where_they_add_up(tmp_path, what, inputs, mask):
    bodies = [ext(channels, 24, m) for channels, m in inputs]
    names, blocks = make_take(tmp_path, bodies, frames=50)
    assert run(tmp_path, "merge", "--no-metadata", "-o", "take.wav", *names).code == 0
    widths = [3 * channels for channels, _ in inputs]
    channels = sum(c for c, _ in inputs)
    assert (tmp_path / "take.wav").read_bytes() == merged_file(
        ext(channels, 24, mask), interleave(blocks, widths))


def test_the_merge_keeps_the_first_tracks_bext_and_describes_its_tracks_in_ixml(tmp_path):
    names, blocks = make_take(tmp_path, [PCM24] * 4)
    first = (tmp_path / names[0]).read_bytes()
    bext = next(first[body - 8:body + size + size % 2] for tag, size, body in
                kit.chunks_of(first) if tag == b"bext")
    assert run(tmp_path, "merge", "-o", "take.wav", *names).code == 0
    out = (tmp_path / "take.wav").read_bytes()
    ixml = next(out[body - 8:body + size + size % 2] for tag, size, body in kit.chunks_of(out)
                if tag == b"iXML")
    assert out == merged_file(ext(4, 24), interleave(blocks, [3] * 4), before=[bext, ixml])
    document = ElementTree.fromstring(ixml[8:8 + struct.unpack_from("<I", ixml, 4)[0]])
    assert [(e.tag, e.text) for e in document.find("FILE_SET")] == [
        ("TOTAL_FILES", "1"), ("FAMILY_UID", "TAKE7"), ("FILE_SET_INDEX", "A")]
    # The tracks say nothing of their recorder channels: each is named by its place.
    tracks = document.find("TRACK_LIST")
    assert tracks.find("TRACK_COUNT").text == "4"
    assert [(t.find("CHANNEL_INDEX").text, t.find("INTERLEAVE_INDEX").text)
            for t in tracks.findall("TRACK")] == [(str(k), str(k)) for k in range(1, 5)]
    assert document.find("IXML_VERSION").text == "1.5", "the rest of the first input's document"
    probe = json.loads(subprocess.run(
        ["ffprobe", "-v", "error", "-show_entries", "format_tags", "-of", "json",
         str(tmp_path / "take.wav")], check=True, capture_output=True).stdout)
    assert int(probe["format"]["tags"]["time_reference"]) == TIME_REFERENCE
    assert run(tmp_path, "merge", "--keep-metadata", "-o", "kept.wav", *names).code == 0
    assert (tmp_path / "kept.wav").read_bytes() == out
    assert run(tmp_path, "merge", "--no-metadata", "-o", "plain.wav", *names).code == 0
    assert [t for t, _, _ in kit.chunks_of((tmp_path / "plain.wav").read_bytes())] == [
        b"fmt ", b"data"]
    both = run(tmp_path, "merge", "--keep-metadata", "--no-metadata", "-o", "x.wav", *names)
    assert both.code == 2 and say("exclude each other", "同時に指定できません") in both.err, both


# Each input is opened once for the whole command: described, its facts and kept chunks read, then
# checked afresh and its samples read, all through the one descriptor.
@pytest.mark.skipif(WINE, reason="strace follows the native program")
@pytest.mark.parametrize("command", [["merge"], ["merge", "--keep-metadata"],
                                     ["join", "--keep-metadata", "--cue"]])
def test_each_input_is_opened_once(tmp_path, command):
    names, _ = make_take(tmp_path, [PCM16, PCM16])
    trace = tmp_path / "trace.txt"
    # The leak checker of a sanitised build cannot run under ptrace.
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    done = subprocess.run(["strace", "-f", "-e", "trace=openat,open", "-o", str(trace),
                           PROGRAM.exe, *command, "-o", "out.wav", *names], cwd=tmp_path,
                          env=env, capture_output=True)
    assert done.returncode == 0, done
    opened = [line for line in trace.read_text().splitlines() if "open" in line]
    assert [sum(f'"{name}"' in line for line in opened) for name in names] == [1, 1], opened


def test_order_set_puts_the_tracks_in_file_set_order(tmp_path):
    names, blocks = make_take(tmp_path, [PCM24] * 4)
    shuffled = [names[2], names[0], names[3], names[1]]
    assert run(tmp_path, "merge", "--no-metadata", "--order", "set", "-o", "set.wav",
               *shuffled).code == 0
    assert (tmp_path / "set.wav").read_bytes() == merged_file(ext(4, 24),
                                                              interleave(blocks, [3] * 4))
    assert run(tmp_path, "merge", "--no-metadata", "--order=given", "-o", "given.wav",
               *shuffled).code == 0
    order = [names.index(n) for n in shuffled]
    assert (tmp_path / "given.wav").read_bytes() == merged_file(
        ext(4, 24), interleave([blocks[i] for i in order], [3] * 4))


def test_the_family_checks_warn_and_name_what_they_found(tmp_path):
    names, _ = make_take(tmp_path, [PCM24] * 4)
    kit.write(tmp_path / "other.wav", kit.take_track(PCM24, kit.pattern(3 * FRAMES, 9), "TAKE8",
                                                     2, 2, TIME_REFERENCE))
    kit.write(tmp_path / "late.wav", kit.take_track(PCM24, kit.pattern(3 * FRAMES, 9), "TAKE7",
                                                    4, 3, TIME_REFERENCE + 48000))
    result = run(tmp_path, "merge", "-o", "take.wav", names[0], names[1], names[3], "other.wav")
    assert result.code == 0, result
    warnings = result.err.splitlines()[:-1]
    assert all(line.startswith(say("vorlandix-cli: warning: ", "vorlandix-cli: 警告: "))
               for line in warnings) and len(warnings) == 2, result
    assert say("file set TAKE7 of 4 files: the inputs hold 3 of them (1, 2, 4)",
               "ファイルセット TAKE7（全 4 ファイル）: 入力にあるのは 3 個です（1, 2, 4）") in result.err
    assert say(f"other.wav: belongs to file set TAKE8, not to TAKE7 of {names[0]}",
               f"other.wav: ファイルセット TAKE8 のファイルです（TAKE7 は {names[0]} のファイルセットです）"
               ) in result.err
    assert say("time reference", "タイムリファレンス") not in result.err
    result = run(tmp_path, "merge", "-o", "late-take.wav", names[0], names[1], "late.wav",
                 names[3])
    assert result.code == 0 and say("file set", "ファイルセット") not in result.err, result
    assert say(f"late.wav: time reference {TIME_REFERENCE + 48000} differs from {names[0]}: "
               f"{TIME_REFERENCE}", f"late.wav: タイムリファレンス {TIME_REFERENCE + 48000} が "
               f"{names[0]} の {TIME_REFERENCE} と異なります") in result.err
    # -q keeps only errors; the same warning in Japanese.
    quiet = run(tmp_path, "merge", "-q", "-o", "q.wav", *names[:3])
    assert quiet.code == 0 and quiet.err == "", quiet
    if not PROGRAM.wine:
        japanese = run(tmp_path, "merge", "-o", "ja.wav", *names[:3], language="ja_JP.UTF-8")
        assert ("vorlandix-cli: 警告: ファイルセット TAKE7（全 4 ファイル）: 入力にあるのは 3 個です"
                "（1, 2, 3）") in japanese.err
    plain = kit.pcm(kit.samples(FRAMES, 1, 3), 1, RATE, 3)
    kit.write(tmp_path / "bare.wav", plain)
    result = run(tmp_path, "merge", "--order", "set", "-o", "bare-take.wav", "bare.wav", *names)
    assert say("warning: bare.wav: has no FILE_SET_INDEX and follows the files that have one",
               "警告: bare.wav: FILE_SET_INDEX がないため、それを持つファイルの後に置きます") in result.err
    assert channels_read(tmp_path / "bare-take.wav", "int32")[4] == channels_read(
        tmp_path / "bare.wav", "int32")[0]


# Inputs that cannot share frames: the refusal names the file and both values; nothing is made.
def samples_differ(english, japanese):
    return say(f"T02.wav: samples {english} differ from T01.wav: 24-bit PCM in 3 bytes",
               f"T02.wav: サンプル形式 {japanese} が T01.wav の 24 ビット PCM（3 バイト） と異なります")


REFUSALS = [
    ("another rate", kit.fmt(kit.PCM, 1, 44100, 24), FRAMES,
     say("T02.wav: sample rate 44100 Hz differs from T01.wav: 48000 Hz",
         "T02.wav: サンプルレート 44100 Hz が T01.wav の 48000 Hz と異なります")),
    ("other bits", PCM16, FRAMES, samples_differ("16-bit PCM in 2 bytes", "16 ビット PCM（2 バイト）")),
    ("float", kit.fmt(kit.FLOAT, 1, RATE, 24, extra=b"\0\0"), FRAMES,
     samples_differ("24-bit float in 3 bytes", "24 ビット float（3 バイト）")),
    ("fewer valid bits", ext(1, 24, valid=20), FRAMES,
     samples_differ("20-bit PCM in 3 bytes", "20 ビット PCM（3 バイト）")),
    ("another length", PCM24, FRAMES - 1,
     say(f"T02.wav: {FRAMES - 1} frames differ from T01.wav: {FRAMES} frames",
         f"T02.wav: フレーム数 {FRAMES - 1} が T01.wav のフレーム数 {FRAMES} と異なります")),
]


@pytest.mark.parametrize("what,body,frames,message", REFUSALS, ids=[r[0] for r in REFUSALS])
def test_inputs_that_differ_are_refused_by_name(tmp_path, what, body, frames, message):
    make_take(tmp_path, [PCM24, PCM24, PCM24])
    align = struct.unpack_from("<H", body, 12)[0]
    kit.write(tmp_path / "T02.wav", kit.wav(body, kit.pattern(align * frames)))
    result = run(tmp_path, "merge", "-o", "take.wav", "T01.wav", "T02.wav", "T03.wav")
    assert result.code == 1 and message in result.err, result
    assert sorted(p.name for p in tmp_path.iterdir()) == ["T01.wav", "T02.wav", "T03.wav"]


# Two tracks whose merged fmt chunk could not state its frame or its byte rate: each refusal
# names its own field, its value and the limit.
FITS = [
    ("frame", kit.fmt(kit.PCM, 11000, 8000, 24),
     say("a merged frame would hold 66000 bytes, more than a WAV file's 65535",
         "まとめたフレームは 66000 バイトになり、WAV ファイルの上限 65535 を超えます")),
    ("byte rate", kit.fmt(kit.PCM, 8000, 192000, 16),
     say("a merged file would state a byte rate of 6144000000 bytes a second, more than a WAV "
         "file's 2^32 - 1 (4294967295)",
         "まとめたファイルのバイトレートは毎秒 6144000000 バイトになり、WAV ファイルの上限 "
         "2^32 - 1（4294967295）を超えます")),
]


@pytest.mark.parametrize("what,body,message", FITS, ids=[f[0] for f in FITS])
def test_a_merge_whose_fmt_chunk_cannot_state_it_is_refused_by_field(tmp_path, what, body,
                                                                    message):
    align = struct.unpack_from("<H", body, 12)[0]
    for name in ("A.wav", "B.wav"):
        kit.write(tmp_path / name, kit.wav(body, kit.pattern(align)))
    result = run(tmp_path, "merge", "-o", "take.wav", "A.wav", "B.wav")
    assert (result.code, result.err) == (1, f"vorlandix-cli: {message}\n"), result
    assert not (tmp_path / "take.wav").exists()


def test_a_partial_frame_at_the_end_of_a_track_is_left_out_with_joins_warning(tmp_path):
    names, blocks = make_take(tmp_path, [PCM24] * 2)
    kit.write(tmp_path / "T01.wav", kit.wav(PCM24, blocks[0] + b"\x7f\x7f"))
    warning = say("vorlandix-cli: warning: T01.wav: the last 2 data bytes are not a whole frame of "
                  "3 bytes and are left out",
                  "vorlandix-cli: 警告: T01.wav: データの最後の 2 バイトは 3 バイトのフレームに満たない"
                  "ため結合しません")
    merged = run(tmp_path, "merge", "-o", "take.wav", *names)
    assert merged.code == 0 and merged.err.splitlines()[0] == warning, merged
    assert kit.data_bytes(tmp_path / "take.wav") == interleave(blocks, [3, 3])
    joined = run(tmp_path, "join", "-o", "joined.wav", *names)
    assert joined.code == 0 and joined.err.splitlines()[0] == warning, joined


def tiny_tracks(folder, count):
    names = [f"t{i:04d}.wav" for i in range(count)]
    for i, name in enumerate(names):
        kit.write(folder / name, kit.pcm(bytes([i & 0xFF]), 1, RATE, 1))
    return names


def limited(limit, *args, **options):
    """The native program under prlimit's soft:hard limit of open files."""
    return subprocess.run(["prlimit", f"--nofile={limit}", *PROGRAM.command(*args)],
                          capture_output=True, env=dict(os.environ, LC_ALL="C"), **options)


# A merge holds every track open at once. The soft limit of open files is raised to the hard one
# at start: under the usual soft limit of 1024 a merge of 1100 tracks holds them all. Past what
# the hard limit (on Windows the C runtime's 2048 descriptors) leaves, the merge is refused at
# once, naming the count and the limit.
OPEN_LIMITS = [("soft-limit-raised", "1024:4096", 1100, None)] if not WINE else []
OPEN_LIMITS.append(
    ("past-the-runtimes-table", None, 1985,
     "1985 個の入力はまとめられません: まとめる間はすべての入力を同時に開きますが、このプロセスが"
     "自身の分のほかに開けるファイルは 1984 個です（開けるファイルの上限は 2048 個）") if WINE else
    ("past-the-hard-limit", "300:300", 400,
     "400 inputs cannot be merged: a merge holds every input open at once, and this process may "
     "open 236 files beside its own (its limit of open files is 300)"))


@pytest.mark.parametrize("limit,count,message", [o[1:] for o in OPEN_LIMITS],
                         ids=[o[0] for o in OPEN_LIMITS])
def test_a_merge_holds_as_many_tracks_as_the_system_lets_it_and_names_the_limit(
        tmp_path, limit, count, message):
    names = tiny_tracks(tmp_path, count)
    args = ("merge", "-q", "-o", "take.wav", *names)
    result = limited(limit, *args, cwd=tmp_path) if limit else kit.Result(
        subprocess.run(PROGRAM.command(*args), cwd=tmp_path, capture_output=True), PROGRAM)
    said = PROGRAM.text(result.stderr)
    if message is None:
        assert result.returncode == 0, said
        assert kit.data_bytes(tmp_path / "take.wav") == bytes(i & 0xFF for i in range(count))
    else:
        assert (result.returncode, said) == (1, f"vorlandix-cli: {message}\n")
        assert not (tmp_path / "take.wav").exists()


@pytest.mark.skipif(WINE, reason="descriptors inherited from the parent are a POSIX matter")
def test_a_track_that_cannot_be_opened_for_lack_of_descriptors_has_not_changed(tmp_path):
    # 300 descriptors, 250 of them inherited: the 100 tracks pass the count, and the merge runs
    # out of descriptors as it opens them. That is said, not "changed during the join".
    names = tiny_tracks(tmp_path, 100)
    held = [os.open(os.devnull, os.O_RDONLY) for _ in range(250)]
    try:
        result = limited("300:300", "merge", "-o", "take.wav", *names, cwd=tmp_path,
                         pass_fds=held)
    finally:
        for fd in held:
            os.close(fd)
    said = result.stderr.decode()
    assert result.returncode == 1 and "changed" not in said, said
    assert said.endswith(": cannot be opened: as many files are open as the system allows this "
                         "process\n"), said
    assert not (tmp_path / "take.wav").exists()


def test_unusable_inputs_and_a_lone_track_are_refused(tmp_path):
    names, _ = make_take(tmp_path, [PCM24] * 2)
    kit.write(tmp_path / "text.wav", b"not a wave file at all")
    result = run(tmp_path, "merge", "-o", "take.wav", names[0], "text.wav", "gone.wav")
    assert result.code == 1, result
    assert say("text.wav: not a RIFF/WAVE file", "text.wav: RIFF/WAVE ファイルではありません") \
        in result.err
    assert say("gone.wav: " + os.strerror(errno.ENOENT), "gone.wav: ファイルが見つかりません。") \
        in result.err
    result = run(tmp_path, "merge", "-o", "take.wav", names[0])
    assert result.code == 1 and say("merge needs at least two input files",
                                    "まとめるには入力ファイルが２つ以上必要です") in result.err, result
    assert not (tmp_path / "take.wav").exists()


def test_the_options_of_join_mean_the_same(tmp_path):
    names, blocks = make_take(tmp_path, [PCM24] * 3)
    assert run(tmp_path, "merge", "-o", "first.wav", *names).code == 0
    expected = (tmp_path / "first.wav").read_bytes()
    assert kit.data_bytes(tmp_path / "first.wav") == interleave(blocks, [3] * 3)
    kit.write(tmp_path / "take.wav", b"older take")
    result = run(tmp_path, "merge", "-o", "take.wav", *names)
    assert result.code == 1 and say("take.wav: exists; --force replaces it",
                                    "take.wav: 既に存在します。--force で置き換えます") in result.err, result
    assert (tmp_path / "take.wav").read_bytes() == b"older take"
    for force in ("-f", "--force"):
        assert run(tmp_path, "merge", force, "-o", "take.wav", *names).code == 0
        assert (tmp_path / "take.wav").read_bytes() == expected
    assert run(tmp_path, "merge", "-f", "-o", names[0], *names).code == 1
    kit.write(tmp_path / "list.txt", "\n".join(names[1:]).encode())
    assert run(tmp_path, "merge", "-o", "listed.wav", names[0], "--list", "list.txt").code == 0
    assert (tmp_path / "listed.wav").read_bytes() == expected

    for dry in ("-n", "--dry-run"):
        plan = run(tmp_path, "merge", dry, "-o", "plan.wav", *names)
        assert plan.code == 0 and not (tmp_path / "plan.wav").exists(), plan
        summary = "48000Hz 24Bit 3 channels extensible (24 valid bits, channel mask 0x0)"
        assert plan.out.splitlines() == [
            f"input {k}: T0{k}.wav: 48000Hz 24Bit Mono, {FRAMES} frames, 0.085 s, starts at "
            f"{TIME_REFERENCE}, file {k} of 3 of set TAKE7, channel {k}" for k in (1, 2, 3)
        ] + [f"output: plan.wav: RIFF, {FRAMES * 9:,} data bytes, {FRAMES} frames, 0.085 s, "
             f"{summary}", "metadata: bext from T01.wav, iXML of the merged tracks"]

    assert run(tmp_path, "merge", "--rf64", "-o", "wide.wav", *names).code == 0
    wide = (tmp_path / "wide.wav").read_bytes()
    assert wide[:4] == b"RF64" and kit.data_bytes(tmp_path / "wide.wav") == expected[-FRAMES * 9:]
    assert soundfile.info(str(tmp_path / "wide.wav")).frames == FRAMES
    result = run(tmp_path, "merge", "--rf64", "--no-rf64", "-o", "x.wav", *names)
    assert result.code == 2 and say("exclude each other", "同時に指定できません") in result.err, result
    result = run(tmp_path, "merge", "--order", "index", "-o", "x.wav", *names)
    assert result.code == 2 and say("--order: index is not one of: given, set",
                                    "--order: index は指定できる値（given, set）ではありません") \
        in result.err, result
    streamed = run(tmp_path, "merge", "-q", "-o", "-", *names)
    assert streamed.code == 0 and streamed.raw_out == expected, streamed


@pytest.mark.parametrize("value", ["plain", "sse2", "ssse3", "avx2", "bogus", "SSE2"])
def test_the_interleave_level_switch_names_its_values_when_it_names_none(tmp_path, value):
    """VORLANDIX_INTERLEAVE names a level (its code runs, with the same bytes) or is refused with
    a warning that names the accepted values; the merge then runs the plain code."""
    names, blocks = make_take(tmp_path, [PCM16] * 2)
    result = run(tmp_path, "merge", "-o", "take.wav", *names,
                 env=dict(os.environ, VORLANDIX_INTERLEAVE=value))
    assert result.code == 0, result
    assert kit.data_bytes(tmp_path / "take.wav") == interleave(blocks, [2, 2])
    warning = say(f'vorlandix-cli: warning: VORLANDIX_INTERLEAVE="{value}" is none of plain, mmx, '
                  "sse2, ssse3, avx2, avx512; the plain code runs",
                  f'vorlandix-cli: 警告: VORLANDIX_INTERLEAVE="{value}" は plain, mmx, sse2, ssse3, '
                  "avx2, avx512 のどれでもありません。ベクトル命令を使わずに実行します")
    refused = value not in ("plain", "sse2", "ssse3", "avx2")
    assert (warning in result.err.splitlines()) == refused, result
    assert result.err.count("VORLANDIX_INTERLEAVE") == (1 if refused else 0), result
    quiet = run(tmp_path, "merge", "-q", "-f", "-o", "take.wav", *names,
                env=dict(os.environ, VORLANDIX_INTERLEAVE=value))
    assert quiet.code == 0 and quiet.err == "", quiet


def test_past_4_gib_the_plan_is_rf64_and_no_rf64_refuses(tmp_path):
    """Sparse tracks of 1.5 GiB each: the plan alone is asked for, so nothing large is written."""
    data_size = 3 * (1 << 29)
    for name in ("A.wav", "B.wav", "C.wav"):
        kit.sparse_wav(tmp_path / name, kit.pcm_header(data_size, 1, RATE, 3), data_size, [])
    plan = run(tmp_path, "merge", "-n", "-o", "big.wav", "A.wav", "B.wav", "C.wav")
    assert plan.code == 0 and "output: big.wav: RF64, 4,831,838,208 data bytes" in plan.out, plan
    result = run(tmp_path, "merge", "--no-rf64", "-o", "big.wav", "A.wav", "B.wav", "C.wav")
    assert result.code == 1 and say("would not fit a RIFF header", "RIFF ヘッダに収まりません") \
        in result.err, result
    assert sorted(p.name for p in tmp_path.iterdir()) == ["A.wav", "B.wav", "C.wav"]


@pytest.mark.skipif(PROGRAM.wine, reason="the file size limit is a Linux process limit")
def test_a_merge_that_cannot_be_written_leaves_nothing(tmp_path):
    names, _ = make_take(tmp_path, [PCM24] * 4, frames=200000)
    kit.write(tmp_path / "take.wav", b"older take")
    result = run(tmp_path, "merge", "-f", "-o", "take.wav", *names, file_size_limit=1 << 20)
    assert result.code == 1 and "the data could not be written" in result.err, result
    assert (tmp_path / "take.wav").read_bytes() == b"older take"
    assert sorted(p.name for p in tmp_path.iterdir()) == sorted(names + ["take.wav"])


def test_a_killed_merge_leaves_the_old_output_or_the_complete_one(tmp_path):
    """kill -9 at random moments of a merge of 4 tracks of 6 MB: the name holds what it held or
    the whole merge (as a merge run to its end writes it), and nothing else is left."""
    names, _ = make_take(tmp_path, [PCM24] * 4, frames=2 << 20)
    command = PROGRAM.command("merge", "-f", "-q", "-o", "take.wav", *names)
    started = time.monotonic()
    assert subprocess.run(command, cwd=tmp_path, capture_output=True).returncode == 0
    took = time.monotonic() - started
    whole = kit.digest(tmp_path / "take.wav")
    old = b"the user's own take"
    rng = random.Random(20)
    for round_ in range(8):
        (tmp_path / "take.wav").write_bytes(old)
        merge = subprocess.Popen(command, cwd=tmp_path, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(0, took * 1.2))
        merge.send_signal(signal.SIGKILL)
        merge.wait(timeout=60)
        if WINE:
            kit.settle(tmp_path)  # the wineserver closes the killed program's files
        held = (tmp_path / "take.wav").read_bytes()
        assert held == old or hashlib.sha256(held).hexdigest() == whole, round_
        assert kit.temporaries_left(tmp_path) == [], round_


@pytest.mark.skipif(WINE, reason="POSIX signals; the console's interruptions under Wine are the "
                    "output file's own tests")
def test_an_interrupted_merge_deletes_its_temporary_file(tmp_path):
    """SIGINT or SIGTERM at random moments: the merge ends with the signal's status and nothing
    is left beside the name, which holds what it held, or the whole merge where the signal came
    once it had its name; a merge that ends with 0 is complete."""
    names, _ = make_take(tmp_path, [PCM24] * 4, frames=2 << 20)
    command = PROGRAM.command("merge", "-f", "-q", "-o", "take.wav", *names)
    started = time.monotonic()
    assert subprocess.run(command, cwd=tmp_path, capture_output=True).returncode == 0
    took = time.monotonic() - started
    whole = (tmp_path / "take.wav").read_bytes()
    old = b"the user's own take"
    rng = random.Random(21)
    endings = set()
    for round_, sent in enumerate([signal.SIGINT, signal.SIGTERM] * 4):
        (tmp_path / "take.wav").write_bytes(old)
        merge = subprocess.Popen(command, cwd=tmp_path, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(rng.uniform(took * 0.1, took * 0.9))
        merge.send_signal(sent)
        code = merge.wait(timeout=60)
        held = (tmp_path / "take.wav").read_bytes()
        assert kit.temporaries(tmp_path) == [], round_
        assert code in (-sent, 128 + sent, 0) and held in (old, whole), (round_, code)
        assert code != 0 or held == whole, round_
        endings.add(held == whole)
    print("endings (complete):", sorted(endings))
