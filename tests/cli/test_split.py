"""vorlandix-cli split: a recorder's polyphonic take (bext, iXML with its track list, file set
and timecode rate, cue points with labels) split into its tracks and into segments in time,
natively and under Wine. Every part is compared with the bytes it must hold; sox and libsndfile
read each part as the input's samples; merge and join --continuous of the parts give the input's
data back byte for byte; a split that fails or is killed leaves every new part or none."""
import errno
import hashlib
import json
import os
import random
import re
import signal
import struct
import subprocess
import time

import pytest
import soundfile

import testkit as kit

PROGRAM = kit.configured_program()
WINE, run = PROGRAM.wine, PROGRAM.run_in

RATE = 48000
CHANNELS = 4
WIDTH = 3
FRAME = CHANNELS * WIDTH
FRAMES = 2 * RATE + 123  # not a whole number of any cut's length
TIME_REFERENCE = (10 * 3600 + 4 * 60) * RATE
FAMILY = "FAMILY-7F3A"
NAMES = ["Boom", "Lav 1", "Lav/2", "Mix L"]
CUES = [(RATE // 2, "slate"), (RATE, "take starts"), (RATE + RATE // 4, "")]


def ixml_with_tracks(names=NAMES, rate="25/1"):
    tracks = "".join(f"<TRACK><CHANNEL_INDEX>{i + 1}</CHANNEL_INDEX><INTERLEAVE_INDEX>{i + 1}"
                     f"</INTERLEAVE_INDEX><NAME>{n}</NAME></TRACK>" for i, n in enumerate(names))
    reference = (f"<BEXT><BWF_TIME_REFERENCE_HIGH>{TIME_REFERENCE >> 32}</BWF_TIME_REFERENCE_HIGH>"
                 f"<BWF_TIME_REFERENCE_LOW>{TIME_REFERENCE & 0xFFFFFFFF}"
                 f"</BWF_TIME_REFERENCE_LOW></BEXT>")
    return ('<?xml version="1.0" encoding="UTF-8"?><BWFXML><IXML_VERSION>1.61</IXML_VERSION>'
            f"<SPEED><TIMECODE_RATE>{rate}</TIMECODE_RATE><TIMECODE_FLAG>NDF</TIMECODE_FLAG>"
            f"</SPEED><TRACK_LIST><TRACK_COUNT>{len(names)}</TRACK_COUNT>{tracks}</TRACK_LIST>"
            f"<FILE_SET><TOTAL_FILES>1</TOTAL_FILES><FAMILY_UID>{FAMILY}</FAMILY_UID>"
            f"<FILE_SET_INDEX>1</FILE_SET_INDEX></FILE_SET>{reference}</BWFXML>").encode()


def cue_chunks(cues):
    points = b"".join(struct.pack("<II4sIII", i + 1, frame, b"data", 0, 0, frame)
                      for i, (frame, _) in enumerate(cues))
    labels = b"".join(kit.chunk(b"labl", struct.pack("<I", i + 1) + label.encode() + b"\0")
                      for i, (_, label) in enumerate(cues) if label)
    return (kit.chunk(b"cue ", struct.pack("<I", len(cues)) + points),
            kit.chunk(b"LIST", b"adtl" + labels))


FMT = kit.extensible(CHANNELS, RATE, 24, 24, 0x33)
DATA = kit.samples(FRAMES, CHANNELS, WIDTH, seed=5)
BEXT = kit.bext("take 1", TIME_REFERENCE, "A=PCM,F=48000,W=24,M=poly,T=recorder\r\n")


def take_bytes(data=DATA, cues=CUES):
    return kit.wav(FMT, data, before=(kit.chunk(b"bext", BEXT),
                                      kit.chunk(b"iXML", ixml_with_tracks())),
                   after=cue_chunks(cues) if cues else ())


@pytest.fixture
def take(tmp_path):
    kit.write(tmp_path / "A101_1.WAV", take_bytes())
    return tmp_path


def chunks(path):
    """The chunks of a RIFF file, before and behind its data, by tag (the first of each)."""
    data = path.read_bytes()
    found, at = {}, 12
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        found.setdefault(tag, data[at + 8:at + 8 + size])
        at += 8 + size + (size & 1)
    return found


def channel(data, k, width=WIDTH, channels=CHANNELS):
    frame = width * channels
    return b"".join(data[f * frame + k * width:f * frame + (k + 1) * width]
                    for f in range(len(data) // frame))


def time_reference(path):
    low, high = struct.unpack_from("<II", chunks(path)[b"bext"], 338)
    return low | high << 32


def xml_text(xml, tag):
    found = re.search(f"<{tag}>(.*?)</{tag}>", xml, re.S)
    return found.group(1) if found else None


def sox_raw(path):
    """The samples sox reads, as the bytes of the file's own encoding."""
    return subprocess.run(["sox", str(path), "-t", "raw", "-"], check=True,
                          capture_output=True).stdout


def soundfile_frames(path):
    with soundfile.SoundFile(str(path)) as f:
        return f.buffer_read(dtype="int32"), f.channels


def refused(result, named, english, code=1):
    """A refusal that names the value or file (in either language), in the English words
    natively; under Wine the program speaks the prefix's Japanese."""
    assert result.code == code and f"vorlandix-cli: {named}" in result.err, result
    assert WINE or english in result.err, result


def plan(folder, *args):
    result = run(folder, "split", "-n", "--json", *args)
    assert result.code == 0, result
    records = [json.loads(line) for line in result.out.splitlines()]
    assert records[0]["type"] == "input"
    return records[1:]


def test_channels_give_each_track_in_a_file_of_its_own(take):
    result = run(take, "split", "--channels", "A101_1.WAV")
    assert result.code == 0, result
    names = [f"A101_1_{k + 1}.WAV" for k in range(CHANNELS)]
    assert sorted(os.listdir(take)) == sorted(["A101_1.WAV"] + names)
    whole, _ = soundfile_frames(take / "A101_1.WAV")
    for k, name in enumerate(names):
        part = take / name
        assert kit.data_bytes(part) == channel(DATA, k), name
        assert chunks(part)[b"bext"] == BEXT  # the same time reference
        xml = chunks(part)[b"iXML"].decode()
        track_list = xml_text(xml, "TRACK_LIST")
        assert xml_text(track_list, "TRACK_COUNT") == "1"
        assert re.findall("<NAME>(.*?)</NAME>", track_list) == [NAMES[k]]
        assert xml_text(track_list, "INTERLEAVE_INDEX") == "1"
        file_set = xml_text(xml, "FILE_SET")
        assert (xml_text(file_set, "FAMILY_UID"), xml_text(file_set, "TOTAL_FILES"),
                xml_text(file_set, "FILE_SET_INDEX")) == (FAMILY, str(CHANNELS), str(k + 1))
        assert sox_raw(part) == channel(DATA, k)
        frames, channels = soundfile_frames(part)
        assert channels == 1 and frames == channel(bytes(whole), k, 4), name
        # The markers of the take stand in every track.
        assert len(chunks(part)[b"cue "]) == 4 + 24 * len(CUES)


def test_merge_of_the_tracks_gives_the_take_back(take):
    assert run(take, "split", "--channels", "A101_1.WAV", "-o", "t{n}.wav").code == 0
    parts = [f"t{k + 1}.wav" for k in range(CHANNELS)]
    result = run(take, "merge", "--order", "set", "-o", "back.wav", *reversed(parts))
    assert result.code == 0, result
    assert kit.data_bytes(take / "back.wav") == DATA
    named = [re.findall("<NAME>(.*?)</NAME>", chunks(take / p)[b"iXML"].decode()) for p in parts]
    assert sum(named, []) == NAMES
    # The merged file's own track list names the take's tracks in their places.
    merged = xml_text(chunks(take / "back.wav")[b"iXML"].decode(), "TRACK_LIST")
    assert re.findall("<NAME>(.*?)</NAME>", merged) == NAMES
    assert re.findall("<INTERLEAVE_INDEX>(.*?)</INTERLEAVE_INDEX>", merged) == ["1", "2", "3", "4"]


def test_tracks_split_into_groups_named_by_the_pattern(take):
    result = run(take, "split", "--tracks", "1-2,3,4", "-o", "{name}-{n}-{track}.wav",
                 "A101_1.WAV")
    assert result.code == 0, result
    expected = {"A101_1-1-Boom+Lav 1.wav": (0, 2), "A101_1-2-Lav_2.wav": (2, 1),
                "A101_1-3-Mix L.wav": (3, 1)}
    assert sorted(os.listdir(take)) == sorted(["A101_1.WAV", *expected])
    for index, (name, (first, count)) in enumerate(expected.items()):
        part = take / name
        data = kit.data_bytes(part)
        want = b"".join(DATA[f * FRAME + first * WIDTH:f * FRAME + (first + count) * WIDTH]
                        for f in range(FRAMES))
        assert data == want, name
        xml = chunks(part)[b"iXML"].decode()
        assert re.findall("<NAME>(.*?)</NAME>", xml) == NAMES[first:first + count]
        assert re.findall("<INTERLEAVE_INDEX>(.*?)</INTERLEAVE_INDEX>", xml) == [
            str(i + 1) for i in range(count)]
        assert xml_text(xml, "FILE_SET_INDEX") == str(index + 1)


def test_segments_join_back_into_the_take(take):
    result = run(take, "split", "--at", "0.5,00:00:01.250,59999s", "A101_1.WAV")
    # 59999s comes before 1.250 s (60000 frames): out of order, nothing written.
    refused(result, "--at 59999s: ", "does not come after the cut before it")
    assert os.listdir(take) == ["A101_1.WAV"]
    result = run(take, "split", "--at", "0.5,00:00:01.250,70000s", "A101_1.WAV")
    assert result.code == 0, result
    cuts = [0, RATE // 2, RATE + RATE // 4, 70000, FRAMES]
    names = [f"A101_1_{n}.WAV" for n in range(1, 5)]
    for n, name in enumerate(names):
        part = take / name
        first, end = cuts[n], cuts[n + 1]
        assert kit.data_bytes(part) == DATA[first * FRAME:end * FRAME], name
        assert time_reference(part) == TIME_REFERENCE + first
        xml = chunks(part)[b"iXML"].decode()
        assert int(xml_text(xml, "BWF_TIME_REFERENCE_LOW")) == (TIME_REFERENCE + first) & 0xFFFFFFFF
        assert xml_text(xml, "TRACK_LIST") == xml_text(ixml_with_tracks().decode(), "TRACK_LIST")
        inside = [(f - first, label) for f, label in CUES if first <= f < end]
        if inside:
            cue = chunks(part)[b"cue "]
            assert [struct.unpack_from("<I", cue, 4 + 24 * i + 20)[0]
                    for i in range(len(inside))] == [f for f, _ in inside], name
            labels = re.findall(rb"labl.{4}.{4}([^\0]*)", chunks(part).get(b"LIST", b""), re.S)
            assert labels == [label.encode() for _, label in inside if label], name
        else:
            assert b"cue " not in chunks(part), name
        assert sox_raw(part) == DATA[first * FRAME:end * FRAME]
    result = run(take, "join", "--continuous", "-o", "back.wav", *names)
    assert result.code == 0, result
    assert kit.data_bytes(take / "back.wav") == DATA
    whole, _ = soundfile_frames(take / "A101_1.WAV")
    assert soundfile_frames(take / "back.wav")[0] == whole
    result = run(take, "join", "-n", "--json", "--continuous", "-o", "x.wav", *names)
    assert json.loads(result.out.splitlines()[0])["timeReference"] == TIME_REFERENCE


# option, value, the first frames of the parts (or the error message).
CUTS = [
    ("--at", "0.5", [0, 24000]),
    ("--at", "1:00.5", ("--at 1:00.5: ", "lies outside the file, which has 96123 frames")),
    ("--at", "00:00:01:05", [0, RATE + 5 * RATE // 25]),  # timecode at 25 fps
    ("--at", "0.00001", ("--at 0.00001: ", "falls between two sample frames at 48000 Hz")),
    ("--at", "0", ("--at 0: ", "lies outside the file")),
    ("--at", "96123s", ("--at 96123s: ", "lies outside the file")),
    ("--at", "1,0.5", ("--at 0.5: ", "does not come after the cut before it")),
    ("--at", "1,,2", ("--at : ", "not a time")),
    ("--at", "1.5x", ("--at 1.5x: ", "not a time")),
    ("--at-cues", None, [0, RATE // 2, RATE, RATE + RATE // 4]),
    ("--every", "0.75", [0, 36000, 72000]),
    ("--every", "0s", ("--every 0s: ", "a length of no frames")),
    ("--max-size", "1x", ("--max-size 1x: ", "not a size")),
    ("--max-size", "2K", ("--max-size 2K: ", "not even one frame fits")),
]


@pytest.mark.parametrize("option, value, expected", CUTS,
                         ids=[f"{o}={v}" for o, v, _ in CUTS])
def test_cuts_are_read_in_every_form_and_refused_by_value(take, option, value, expected):
    args = [option] + ([value] if value is not None else []) + ["A101_1.WAV"]
    if isinstance(expected, tuple):
        refused(run(take, "split", *args), *expected)
        assert os.listdir(take) == ["A101_1.WAV"]
        return
    parts = plan(take, *args)
    assert [p["firstFrame"] for p in parts] == expected
    assert sum(p["frames"] for p in parts) == FRAMES
    assert [p["timeReference"] for p in parts] == [TIME_REFERENCE + f for f in expected]


def test_max_size_makes_the_fewest_parts_under_the_size(take):
    limit = 300 * 1024
    result = run(take, "split", "--max-size", "300K", "-o", "p{n}.wav", "A101_1.WAV")
    assert result.code == 0, result
    parts = sorted(p for p in os.listdir(take) if p.startswith("p"))
    sizes = [os.path.getsize(take / p) for p in parts]
    assert all(size < limit for size in sizes), sizes
    # Every part but the last is full: one frame more would not fit under the size.
    assert all(size + FRAME >= limit - 4096 for size in sizes[:-1]), sizes
    assert b"".join(kit.data_bytes(take / p) for p in parts) == DATA


def test_no_metadata_writes_bare_headers(take):
    assert run(take, "split", "--no-metadata", "--at", "1", "A101_1.WAV").code == 0
    assert run(take, "split", "--no-metadata", "--channels", "-o", "c{n}.wav",
               "A101_1.WAV").code == 0
    for name in ["A101_1_1.WAV", "A101_1_2.WAV", "c1.wav", "c4.wav"]:
        assert set(chunks(take / name)) <= {b"fmt ", b"data", b"JUNK"}, name


def test_the_plan_shows_each_part_and_writes_nothing(take):
    result = run(take, "split", "-n", "--at", "1", "A101_1.WAV")
    assert result.code == 0, result
    lines = result.out.splitlines()
    assert lines[1].startswith("part 1: A101_1_1.WAV: first frame 0, 48000 frames, 1.000 s, "
                               f"time reference {TIME_REFERENCE} (10:04:00:00), ")
    assert lines[2].startswith("part 2: A101_1_2.WAV: first frame 48000, 48123 frames")
    assert os.listdir(take) == ["A101_1.WAV"]
    parts = plan(take, "--channels", "A101_1.WAV")
    assert [(p["path"], p["firstChannel"], p["channels"], p["track"]) for p in parts] == [
        (f"A101_1_{k + 1}.WAV", k + 1, 1, NAMES[k]) for k in range(CHANNELS)]
    assert set(parts[0]) >= {"path", "container", "dataSize", "frames", "duration"}
    # A real split's records state what each file holds.
    result = run(take, "split", "--json", "-q", "--at", "1", "A101_1.WAV")
    assert result.code == 0 and result.err == "", result
    records = [json.loads(line) for line in result.out.splitlines()]
    assert [(r["type"], r["path"], r["frames"]) for r in records] == [
        ("result", "A101_1_1.WAV", RATE), ("result", "A101_1_2.WAV", FRAMES - RATE)]


def test_existing_names_are_refused_unless_forced(take):
    kit.write(take / "A101_1_2.WAV", b"user's file")
    refused(run(take, "split", "--at", "1", "A101_1.WAV"), "A101_1_2.WAV: ",
            "exists; --force replaces it")
    assert sorted(os.listdir(take)) == ["A101_1.WAV", "A101_1_2.WAV"]
    refused(run(take, "split", "--at", "1", "-o", "A101_1.WAV", "A101_1.WAV"), "A101_1.WAV: ",
            "two parts would take this name")
    kit.write(take / "1.wav", b"")
    os.link(take / "A101_1.WAV", take / "2.wav")
    refused(run(take, "split", "-f", "--at", "1", "-o", "{n}.wav", "A101_1.WAV"), "2.wav: ",
            "is one of the inputs")
    os.remove(take / "1.wav")
    os.remove(take / "2.wav")
    result = run(take, "split", "-f", "--at", "1", "-o", "{name}{n}.WAV", "A101_1.WAV")
    assert result.code == 0, result  # A101_11.WAV, A101_12.WAV
    result = run(take, "split", "-f", "--at", "1", "A101_1.WAV")
    assert result.code == 0, result
    assert kit.data_bytes(take / "A101_1_2.WAV") == DATA[RATE * FRAME:]
    assert kit.temporaries(take) == []


def test_usage_errors_name_what_is_wrong(take):
    cases = [(["A101_1.WAV"], "split", "split needs one of --channels"),
             (["--channels", "--at", "1", "A101_1.WAV"], "--channels", "--channels and --at"),
             (["--at", "1", "A101_1.WAV", "A101_1.WAV"], "split", "split takes one input file"),
             (["--at", "1", "-o", "{track}.wav", "A101_1.WAV"], "{track}", "names a part's"),
             (["--at", "1", "-o", "-", "A101_1.WAV"], "-o -: ", "split writes files")]
    for args, named, english in cases:
        refused(run(take, "split", *args), named, english, code=2)
    for tracks in ["0-1", "1-5", "2-1", "1,x"]:
        refused(run(take, "split", "--tracks", tracks, "A101_1.WAV"), f"--tracks {tracks}: ",
                "not a list of channels 1 to 4")
    assert os.listdir(take) == ["A101_1.WAV"]


def test_rf64_inputs_split_and_a_part_past_4_gib_is_rf64(tmp_path):
    data = DATA[:RATE * FRAME]
    kit.write(tmp_path / "poly.wav", kit.rf64_header(FMT, len(data)) + data)
    assert run(tmp_path, "split", "--channels", "poly.wav").code == 0
    assert kit.data_bytes(tmp_path / "poly_2.wav") == channel(data, 1)
    assert run(tmp_path, "info", "poly_1.wav").code == 0
    size = (5 << 30) // FRAME * FRAME
    header = kit.rf64_header(FMT, size)
    kit.sparse_wav(tmp_path / "long.wav", header, size, [])
    parts = plan(tmp_path, "--at", "100s", "long.wav")
    assert [(p["container"], p["frames"]) for p in parts] == [
        ("RIFF", 100), ("RF64", size // FRAME - 100)]


def test_a_split_that_fails_leaves_no_new_part(take):
    kit.write(take / "A101_1_1.WAV", b"user's file")
    result = run(take, "split", "-f", "--every", "0.4", "A101_1.WAV",
                 file_size_limit=200 * 1024)
    # The system's words for the limit, which it gives as the cause.
    refused(result, "A101_1_", "the data could not be written: " + os.strerror(errno.EFBIG))
    assert sorted(os.listdir(take)) == ["A101_1.WAV", "A101_1_1.WAV"]
    assert (take / "A101_1_1.WAV").read_bytes() == b"user's file"


def killed_take(folder, parts, size):
    """A take of `size` bytes and the digests of the parts of its split into `parts` segments."""
    frames = size // FRAME
    kit.write(folder / "T.WAV", take_bytes(kit.sound(frames * FRAME, 9), cues=()))
    every = f"{frames // parts + 1}s"
    command = PROGRAM.command("split", "-f", "-q", "--every", every, "T.WAV")
    started = time.monotonic()
    assert subprocess.run(command, cwd=folder, capture_output=True).returncode == 0
    took = time.monotonic() - started
    names = sorted(n for n in os.listdir(folder) if n.startswith("T_"))
    assert len(names) == parts
    return command, took, {n: kit.digest(folder / n) for n in names}


def assert_all_or_none(folder, whole, old, round_):
    """Every part complete, or every old file as it was and no other new name."""
    present = {n: kit.digest(folder / n) for n in os.listdir(folder) if n.startswith("T_")}
    if present == whole:
        return "all"
    assert {n: (folder / n).read_bytes() for n in present} == old, round_
    return "none"


def assert_nothing_lost(folder, whole, old, round_):
    """What a kill -9, which no handler sees, can leave while names are given: each name holds
    its complete new part or its old file, and every old file is under its name or under a
    temporary one. On Windows an old file is moved aside before its part takes the name, so
    there a name may be empty while its old file waits under a temporary name."""
    present = {n: kit.digest(folder / n) for n in os.listdir(folder) if n.startswith("T_")}
    if present == whole:
        return
    kept = set()
    for name in kit.temporaries(folder):
        try:
            kept.add((folder / name).read_bytes())
        except FileNotFoundError:
            pass  # under Wine, a new part's file marked for deletion going as it closes
    for name in whole:
        path = folder / name
        if path.exists() and kit.digest(path) == whole[name]:
            assert name not in old or old[name] in kept, (round_, name)
        elif name in old and WINE and not path.exists():
            assert old[name] in kept, (round_, name)
        elif name in old:
            assert path.read_bytes() == old[name], (round_, name)
        else:
            assert not path.exists(), (round_, name)


@pytest.mark.parametrize("kill", ["sigkill", "interrupt"])
def test_a_killed_split_leaves_every_part_or_none(tmp_path, kill):
    """Killed at random moments, the naming at the end among them (60 parts, half of them
    replacing old files). An interruption (SIGINT, SIGTERM, SIGHUP; under Wine Ctrl-C) leaves
    every new part complete, or none and every old file as it was, and no temporary. A kill -9
    before the naming leaves none of the new parts; during it, each name holds its part or its
    old file, and the old files that were replaced wait under temporary names."""
    # Many small parts: their flushes and names take most of the run.
    parts = 60
    command, took, whole = killed_take(tmp_path, parts, 6 << 20)
    old = {n: f"old {n}".encode() for n in sorted(whole)[::2]}
    rng = random.Random(29)
    signals = ([signal.SIGKILL] if kill == "sigkill" else
               [signal.SIGINT] if WINE else [signal.SIGINT, signal.SIGTERM, signal.SIGHUP])
    outcomes = set()
    for round_ in range(18):
        for name in whole:
            (tmp_path / name).unlink(missing_ok=True)
        for name, body in old.items():
            (tmp_path / name).write_bytes(body)
        split = subprocess.Popen(command, cwd=tmp_path, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Later moments weigh more: the flushes and the naming take the last part of the run.
        time.sleep(took * rng.choice([rng.uniform(0, 1.1), rng.uniform(0.6, 1.0),
                                      rng.uniform(0.6, 1.0)]))
        sent = signals[round_ % len(signals)]
        split.send_signal(sent)
        code = split.wait(timeout=60)
        if WINE:
            kit.settle(tmp_path)  # the wineserver closes the killed program's files
        if kill == "interrupt":
            outcome = assert_all_or_none(tmp_path, whole, old, round_)
            assert kit.temporaries_left(tmp_path) == [], round_
            # Under Wine a Ctrl-C that comes before the program runs (while Wine starts it)
            # ends Wine with 0, and nothing was written.
            assert code != 0 or outcome == "all" or (WINE and outcome == "none"), round_
        else:
            assert_nothing_lost(tmp_path, whole, old, round_)
            outcome = "ended" if code == 0 else "killed"
        for name in kit.temporaries(tmp_path):
            try:
                os.remove(tmp_path / name)
            except FileNotFoundError:
                pass
        outcomes.add(outcome)
    print("outcomes:", sorted(outcomes))


def data_digest(path, first=0, size=None):
    """The sha256 of a file's data (or `size` bytes of them from byte `first`), read in blocks."""
    offset, whole = kit.data_position(path)
    left = whole - first if size is None else size
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        f.seek(offset + first)
        while left > 0:
            block = f.read(min(left, 16 * kit.MIB))
            assert block, path
            digest.update(block)
            left -= len(block)
    return digest.hexdigest()


@pytest.mark.slow
def test_a_take_of_1_gib_comes_back_whole_from_its_tracks_and_its_segments(tmp_path):
    """An 8-track 24-bit take of 1 GiB: merge of its tracks and join --continuous of its
    segments give its data back byte for byte, and its time reference."""
    channels, frame = 8, 8 * WIDTH
    frames = (1 << 30) // frame
    fmt = kit.extensible(channels, RATE, 24, 24, 0)
    names = [f"T{k}" for k in range(channels)]
    xml = ixml_with_tracks(names)
    with open(tmp_path / "BIG.WAV", "wb") as f:
        f.write(kit.riff(kit.chunk(b"bext", BEXT), kit.chunk(b"iXML", xml),
                         kit.chunk(b"fmt ", fmt), b"data" + struct.pack("<I", frames * frame),
                         size=4 + 8 + len(BEXT) + 8 + len(xml) + len(xml) % 2 + 8 + len(fmt) +
                         8 + frames * frame))
        block = kit.sound(64 * kit.MIB // frame * frame, 11)
        for start in range(0, frames * frame, len(block)):
            f.write(block[:frames * frame - start])
    whole = data_digest(tmp_path / "BIG.WAV")
    result = run(tmp_path, "split", "-q", "--channels", "BIG.WAV")
    assert result.code == 0, result
    tracks = [f"BIG_{k + 1}.WAV" for k in range(channels)]
    result = run(tmp_path, "merge", "-q", "--order", "set", "-o", "merged.wav", *tracks)
    assert result.code == 0, result
    assert data_digest(tmp_path / "merged.wav") == whole
    for name in tracks + ["merged.wav"]:
        os.remove(tmp_path / name)
    cuts = ["00:01:00.000", "5000000s", "2:00.5"]
    result = run(tmp_path, "split", "-q", "--at", ",".join(cuts), "-o", "S{n}.WAV", "BIG.WAV")
    assert result.code == 0, result
    segments = [f"S{n}.WAV" for n in range(1, 5)]
    assert time_reference(tmp_path / "S2.WAV") == TIME_REFERENCE + 60 * RATE
    result = run(tmp_path, "join", "-q", "--continuous", "-o", "joined.wav", *segments)
    assert result.code == 0, result
    assert data_digest(tmp_path / "joined.wav") == whole
    result = run(tmp_path, "join", "-n", "--json", "-o", "x.wav", *segments)
    assert json.loads(result.out.splitlines()[0])["timeReference"] == TIME_REFERENCE
