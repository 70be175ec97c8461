"""vorlandix-cli join on a recorder's takes: inputs in the order given, continuity on the
recorder's clock (gaps, overlaps and the tracks of one take, warned about or refused), --order
time, the plan of --dry-run and --json beside what the join then writes, and the conventions of
other command-line tools: -f, -q, -o -, and on Windows wildcards, /? and --list files in the
ANSI code page."""
import errno
import io
import json
import os
import pty
import struct
import subprocess
import wave

import pytest

from testkit import (PCM, bext, chunk, configured_program, fmt, ixml, natural_key, samples, wav,
                     write)

PROGRAM = configured_program()
WINE, run = PROGRAM.wine, PROGRAM.run_in
PREFIX = "vorlandix-cli: "
RATE = 48000
STEREO = fmt(PCM, 2, RATE, 16)
TEN_AM = 10 * 3600 * RATE  # a time reference: samples since midnight
# Wine runs in the project's Japanese locale: the messages are checked by what they name.
WARNING = "警告" if WINE else "warning"


def take(path, start, frames, seed=1, family=None, index=0, rate="25/1"):
    """A recorder's file: bext with its start, iXML with the timecode rate (and a file set)."""
    before = [chunk(b"bext", bext("take", start)) if start is not None else chunk(b"JUNK", b""),
              chunk(b"iXML", ixml(family, 2 if family else 0, index, rate))]
    write(path, wav(STEREO, samples(frames, seed=seed), before=before))
    return samples(frames, seed=seed)


def joined_samples(path):
    with wave.open(str(path), "rb") as w:
        return w.readframes(w.getnframes())


def test_names_and_lists_join_in_the_order_given(tmp_path):
    data = {n: take(tmp_path / f"{n}.wav", None, 10, seed=i) for i, n in enumerate("abcde")}
    write(tmp_path / "list.txt", b"b.wav\nc.wav\n")
    write(tmp_path / "more.txt", b"e.wav\n")
    result = run(tmp_path, "join", "-o", "out.wav", "a.wav", "--list", "list.txt", "d.wav",
                 "--list=more.txt")
    assert result.code == 0, result
    assert joined_samples(tmp_path / "out.wav") == b"".join(data[n] for n in "abcde")
    info = run(tmp_path, "info", "--list", "more.txt", "a.wav", "--json")
    assert [json.loads(line)["path"] for line in info.out.splitlines()] == ["e.wav", "a.wav"]


def segments(folder, starts, frames=RATE):
    """Segments take_1.wav, take_2.wav, ... starting at the given samples since TEN_AM."""
    names = [f"take_{i + 1}.wav" for i in range(len(starts))]
    data = [take(folder / n, TEN_AM + s, frames, seed=i) for i, (n, s) in
            enumerate(zip(names, starts))]
    return names, data


CONTINUITY = [
    # starts (samples after 10:00); the English warning of the second segment, if any, and what
    # it names in every language: samples, seconds and timecode at the iXML rate (25 fps)
    ("continuous", [0, RATE, 2 * RATE], None, []),
    ("gap", [0, RATE + RATE // 2],
     "warning: take_1.wav and take_2.wav: a gap of 24000 samples (0.500 s, 00:00:00:12) between "
     "them", ["24000", "0.500 s, 00:00:00:12"]),
    ("overlap", [0, RATE - 4800],
     "warning: take_1.wav and take_2.wav: they overlap by 4800 samples (0.100 s, 00:00:00:02)",
     ["4800", "0.100 s, 00:00:00:02"]),
    ("at once", [0, 0],
     "warning: take_1.wav and take_2.wav were recorded at the same moment: tracks of one take, "
     "not its segments (vorlandix-cli merge puts tracks side by side)", ["merge"]),
    # A time reference 100 samples short of 2^64: the wrapped end of its second would be where
    # the next segment begins, and the sum past 2^64 is never continuous.
    ("out of range", [2**64 - 100 - TEN_AM, RATE - 100 - TEN_AM],
     "warning: take_1.wav and take_2.wav: the time reference of the first (18446744073709551516) "
     "is out of range: with its 48000 frames it would end past the last sample a time reference "
     "counts (2^64 - 1)", ["18446744073709551516", "48000", "2^64 - 1"]),
]


@pytest.mark.parametrize("name,starts,warning,named", CONTINUITY, ids=[c[0] for c in CONTINUITY])
def test_continuity_is_warned_about_and_refused_with_continuous(tmp_path, name, starts, warning,
                                                                named):
    names, data = segments(tmp_path, starts)
    joined = run(tmp_path, "join", "-o", "out.wav", *names)
    assert joined.code == 0, joined
    lines = joined.err.splitlines()
    assert len(lines) == (2 if warning else 1), joined
    if warning and not WINE:
        assert lines[0] == PREFIX + warning
    for text in (["take_1.wav", "take_2.wav", WARNING] + named if warning else []):
        assert text in lines[0], joined
    assert joined_samples(tmp_path / "out.wav") == b"".join(data)
    refused = run(tmp_path, "join", "--continuous", "-o", "strict.wav", *names)
    assert refused.code == (1 if warning else 0), refused
    assert (tmp_path / "strict.wav").exists() == (warning is None)
    if warning:
        assert "--continuous" in refused.err.splitlines()[-1], refused


def test_tracks_of_one_file_set_and_files_without_a_clock(tmp_path):
    # A Sound Devices pair: one start, one FILE_SET, one track each.
    take(tmp_path / "A101_1_1.wav", TEN_AM, 100, family="SD-UID-1", index=1)
    take(tmp_path / "A101_1_2.wav", TEN_AM, 100, family="SD-UID-1", index=2)
    pair = run(tmp_path, "join", "-o", "out.wav", "A101_1_1.wav", "A101_1_2.wav")
    assert pair.code == 0 and "merge" in pair.err and "A101_1_2.wav" in pair.err, pair
    quiet = run(tmp_path, "join", "-q", "-f", "-o", "out.wav", "A101_1_1.wav", "A101_1_2.wav")
    assert (quiet.code, quiet.err) == (0, "")
    # No time reference: nothing to warn about, but --continuous and --order time refuse.
    take(tmp_path / "plain.wav", None, 100)
    plain = run(tmp_path, "join", "-f", "-o", "out.wav", "A101_1_1.wav", "plain.wav")
    assert plain.code == 0 and WARNING not in plain.err, plain
    for option, needs in (["--continuous"], "--continuous"), (["--order", "time"], "--order time"):
        refused = run(tmp_path, "join", *option, "-o", "new.wav", "A101_1_1.wav", "plain.wav")
        assert refused.code == 1 and not (tmp_path / "new.wav").exists(), refused
        assert refused.err.startswith(PREFIX + "plain.wav: ") and needs in refused.err, refused
    bad = run(tmp_path, "join", "--order", "size", "-o", "new.wav", "plain.wav", "plain.wav")
    assert bad.code == 2 and "--order" in bad.err and "size" in bad.err, bad


def test_order_time_sorts_by_the_recorders_clock(tmp_path):
    names, data = segments(tmp_path, [0, RATE, 2 * RATE])
    shuffled = [names[2], names[0], names[1]]
    result = run(tmp_path, "join", "--order", "time", "--continuous", "-o", "out.wav", *shuffled)
    assert result.code == 0 and WARNING not in result.err, result
    assert joined_samples(tmp_path / "out.wav") == b"".join(data)


def sub_chunks(body):
    """The chunks that follow one another in body, as (tag, their body)."""
    out, at = [], 0
    while at + 8 <= len(body):
        tag, size = body[at:at + 4], struct.unpack_from("<I", body, at + 4)[0]
        out.append((tag, body[at + 8:at + 8 + size]))
        at += 8 + size + (size & 1)
    return out


def cue_points(chunks):
    """The cue points as (frame, label), in the order of their ids."""
    cue = next(body for tag, body in chunks if tag == b"cue ")
    frames = dict(struct.unpack_from("<II", cue, 4 + 24 * i)
                  for i in range(struct.unpack_from("<I", cue)[0]))
    adtl = next(body for tag, body in chunks if tag == b"LIST" and body[:4] == b"adtl")
    labels = {struct.unpack_from("<I", body)[0]: body[4:].split(b"\0")[0].decode()
              for tag, body in sub_chunks(adtl[4:]) if tag == b"labl"}
    return [(frames[i], labels[i]) for i in sorted(frames)]


# Given late first, --order time puts early first: its samples, its cue point at frame 0 under
# its own name, its bext kept, and the note on its iXML too large to keep naming it, in the plan
# as in the join.
def test_order_time_with_cues_and_kept_metadata_follows_the_sorted_order(tmp_path):
    early_bext = bext("early", TEN_AM)
    big_ixml = ixml(rate="25/1") + b" " * (1 << 20)
    write(tmp_path / "early.wav", wav(STEREO, samples(RATE, seed=1), before=[
        chunk(b"bext", early_bext), chunk(b"iXML", big_ixml)]))
    early = samples(RATE, seed=1)
    late = take(tmp_path / "late.wav", TEN_AM + RATE, RATE, seed=2)
    options = ["--order", "time", "--cue", "--keep-metadata", "-o", "out.wav"]
    plan = run(tmp_path, "join", "-n", *options, "late.wav", "early.wav")
    assert plan.code == 0, plan
    lines = plan.out.splitlines()
    assert lines[0].startswith("input 1: early.wav: ") and lines[1].startswith("input 2: late.wav:")
    assert lines[3:] == ["metadata: from early.wav", "cue points:", "  0 early.wav",
                         f"  {RATE} late.wav"]
    result = run(tmp_path, "join", *options, "late.wav", "early.wav")
    assert result.code == 0, result
    for said in (plan, result):
        notes = [line for line in said.err.splitlines() if "iXML" in line]
        assert len(notes) == 1 and notes[0].startswith(PREFIX + WARNING + ": early.wav: "), said
        assert f"{len(big_ixml):,}" in notes[0], said
    assert joined_samples(tmp_path / "out.wav") == early + late
    chunks = sub_chunks((tmp_path / "out.wav").read_bytes()[12:])
    assert [body for tag, body in chunks if tag == b"bext"] == [early_bext]
    assert not [tag for tag, _ in chunks if tag == b"iXML"]
    assert cue_points(chunks) == [(0, "early.wav"), (RATE, "late.wav")]


def test_dry_run_prints_the_plan_the_join_then_carries_out(tmp_path):
    names, _ = segments(tmp_path, [0, RATE, 3 * RATE])
    for dry in (["-n"], ["--dry-run"]):
        plan = run(tmp_path, "join", *dry, "--cue", "-o", "out.wav", *names)
        assert plan.code == 0 and not (tmp_path / "out.wav").exists(), plan
    lines = plan.out.splitlines()
    assert lines[0] == ("input 1: take_1.wav: 48000Hz 16Bit Stereo, 48000 frames, 1.000 s, "
                        "starts at 1728000000 (10:00:00:00), first")
    assert lines[1].endswith("starts at 1728048000 (10:00:01:00), continuous")
    assert lines[2].endswith("gap of 48000 samples (1.000 s, 00:00:01:00)")
    assert lines[3] == "output: out.wav: RIFF, 576,000 data bytes, 144000 frames, 3.000 s"
    assert lines[4:] == ["metadata: from take_1.wav", "cue points:", "  0 take_1.wav",
                         "  48000 take_2.wav", "  96000 take_3.wav"]
    records = [json.loads(line) for line in run(tmp_path, "join", "-n", "--json", "--cue",
                                                "--no-metadata", "-o", "out.wav",
                                                *names).out.splitlines()]
    assert [r["type"] for r in records] == ["input"] * 3 + ["output"]
    assert [(r["path"], r["continuity"], r["samples"], r["timecode"]) for r in records[:3]] == [
        ("take_1.wav", "first", 0, "10:00:00:00"), ("take_2.wav", "continuous", 0, "10:00:01:00"),
        ("take_3.wav", "gap", RATE, "10:00:03:00")]
    output = records[3]
    assert (output["container"], output["metadataFrom"], output["fits"]) == ("RIFF", None, True)
    assert [c["frame"] for c in output["cuePoints"]] == [0, RATE, 2 * RATE]
    result = run(tmp_path, "join", "--json", "--cue", "--no-metadata", "-o", "out.wav", *names)
    assert result.code == 0, result
    done = json.loads(result.out)
    assert done["type"] == "result" and done["joined"] is True
    assert {k: done[k] for k in ("container", "dataSize", "frames")} == \
        {k: output[k] for k in ("container", "dataSize", "frames")}
    with wave.open(str(tmp_path / "out.wav"), "rb") as w:
        assert w.getnframes() == output["frames"]


def test_dry_run_shows_rf64_for_a_join_past_4_gib(tmp_path):
    # Sparse files: the stated sizes decide, nothing is read or written.
    header = wav(STEREO, b"")[:-4]
    for name in ("big1.wav", "big2.wav"):
        with open(tmp_path / name, "wb") as f:
            f.write(header + struct.pack("<I", 3 << 30))
            f.truncate(len(header) + 4 + (3 << 30))
    plan = run(tmp_path, "join", "-n", "--json", "-o", "out.wav", "big1.wav", "big2.wav")
    output = json.loads(plan.out.splitlines()[-1])
    assert (output["container"], output["dataSize"]) == ("RF64", 6 << 30), plan
    refused = run(tmp_path, "join", "-n", "--no-rf64", "-o", "out.wav", "big1.wav", "big2.wav")
    assert "output: out.wav: RIFF" in refused.out and "too large for RIFF" in refused.out


def test_force_has_its_short_form_and_output_can_be_standard_output(tmp_path):
    names, data = segments(tmp_path, [0, RATE])
    write(tmp_path / "out.wav", b"old")
    assert run(tmp_path, "join", "-f", "-o", "out.wav", *names).code == 0
    piped = run(tmp_path, "join", "-o", "-", *names)
    assert piped.code == 0 and not (tmp_path / "-").exists(), piped.err
    assert piped.raw_out == (tmp_path / "out.wav").read_bytes()
    with wave.open(io.BytesIO(piped.raw_out), "rb") as w:
        assert w.readframes(w.getnframes()) == b"".join(data)
    # The data leave no room on standard output for a JSON record; a plan goes there alone.
    both = run(tmp_path, "join", "--json", "-o", "-", *names)
    assert (both.code, both.out) == (2, "") and "--json" in both.err, both
    assert json.loads(run(tmp_path, "join", "-n", "--json", "-o", "-", *names).out.splitlines()[-1]
                      )["path"] == "-"


@pytest.mark.skipif(WINE, reason="a pseudo-terminal is the native build's terminal")
def test_quiet_hides_the_progress_bar_on_a_terminal(tmp_path):
    # 4 GiB of holes, joined to standard output (nothing written to disk): several redraws.
    header = wav(STEREO, b"")[:-4]
    with open(tmp_path / "big.wav", "wb") as f:
        f.write(header + struct.pack("<I", 1 << 30))
        f.truncate(len(header) + 4 + (1 << 30))

    def on_terminal(*args):
        leader, follower = pty.openpty()
        env = dict(os.environ, VORLANDIX_PLAIN_COPY="1")
        done = subprocess.run(PROGRAM.command(*args), cwd=tmp_path, stderr=follower, env=env,
                              stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL, timeout=120)
        os.close(follower)
        shown = b""
        while True:
            try:
                chunk_read = os.read(leader, 65536)
            except OSError:
                break
            if not chunk_read:
                break
            shown += chunk_read
        os.close(leader)
        return done.returncode, shown

    code, quiet = on_terminal("join", "-q", "-o", "-", *["big.wav"] * 4)
    assert (code, quiet) == (0, b"")
    code, loud = on_terminal("join", "-o", "-", *["big.wav"] * 4)
    assert code == 0 and b"MiB/s" in loud and b"joined 4 files" in loud


@pytest.mark.skipif(not WINE, reason="the Windows shell leaves * and ? to the program")
def test_windows_expands_wildcards_in_natural_order(tmp_path):
    names, data = segments(tmp_path, [i * 100 for i in range(11)], frames=100)
    take(tmp_path / "other.wav", None, 100)
    os.mkdir(tmp_path / "take_x.wav")  # a folder is no match
    result = run(tmp_path, "join", "-o", "out.wav", "take_*.wav")
    assert result.code == 0 and WARNING not in result.err, result
    assert joined_samples(tmp_path / "out.wav") == b"".join(data)
    assert sorted(names, key=natural_key) == names
    single = run(tmp_path, "info", "--json", "take_?.wav", "OTHER.WA?")
    assert [json.loads(line)["path"] for line in single.out.splitlines()] == \
        [f"take_{i}.wav" for i in range(1, 10)] + ["other.wav"]
    # A match that code page 932 cannot hold is never opened, as the same name typed out: info
    # reports it as a file it cannot use, join refuses it.
    take(tmp_path / "ü_take.wav", None, 10)
    reported = run(tmp_path, "info", "*_take.wav")
    assert reported.code == 1 and reported.out == \
        "<U+00FC>_take.wav: この名前はコードページ 932 で正確に表せません\n", reported
    refused = run(tmp_path, "join", "-o", "out.wav", "*_take.wav", "take_1.wav")
    assert refused.code == 1 and "<U+00FC>_take.wav" in refused.err, refused
    # A pattern that matches nothing is opened as the name it is, which Windows calls invalid.
    missing = run(tmp_path, "info", "nothing*.wav")
    assert missing.code == 1 and missing.out == "nothing*.wav: 名前は正しくありません。\n", missing


@pytest.mark.skipif(not WINE, reason="/? is the Windows convention; elsewhere it is a name")
def test_windows_slash_question_mark_prints_the_help(tmp_path):
    for args in (["/?"], ["join", "/?"]):
        result = run(tmp_path, *args)
        assert result.code == 0 and "Usage" in result.out, result
    assert "--dry-run" in run(tmp_path, "join", "/?").out


@pytest.mark.skipif(WINE, reason="on Windows /? asks for the help")
def test_slash_question_mark_is_a_name_elsewhere(tmp_path):
    result = run(tmp_path, "info", "/?")
    assert result.code == 1 and result.out == f"/?: {os.strerror(errno.ENOENT)}\n", result


@pytest.mark.skipif(not WINE, reason="the ANSI code page is the Windows build's")
def test_windows_reads_a_list_in_the_ansi_code_page_or_as_its_mark_says(tmp_path):
    data = [take(tmp_path / name, None, 10, seed=i) for i, name in
            enumerate(["録音1.wav", "録音2.wav"])]
    listing = "録音1.wav\r\n録音2.wav\r\n"
    for encoding, raw in (("cp932", listing.encode("cp932")),
                          ("utf-8 with its mark", b"\xef\xbb\xbf" + listing.encode("utf-8")),
                          ("utf-8", listing.encode("utf-8")),
                          ("utf-16 with its mark", listing.encode("utf-16"))):
        write(tmp_path / "list.txt", raw)
        result = run(tmp_path, "join", "-f", "-o", "out.wav", "--list", "list.txt")
        assert result.code == 0, (encoding, result)
        assert joined_samples(tmp_path / "out.wav") == b"".join(data), encoding
