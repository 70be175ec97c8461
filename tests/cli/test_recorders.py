"""vorlandix-cli on the layouts real recorders and editors write, built here from their field
values: a multitrack recorder's take of a stereo mix and one file per track, a polyphonic file
beside its own mono tracks in one family, an editor's export that carries the recorder's iXML, a
track list written for another file, and a bext time reference of 0 (no time known). Merges say
what they find as warnings, never more; natively and under Wine."""
import json
from xml.etree import ElementTree

import soundfile

import testkit as kit

PROGRAM = kit.configured_program()
WINE, run = PROGRAM.wine, PROGRAM.run_in
RATE = 48000
TEN_AM = 10 * 3600 * RATE
FRAMES = 480
WARNING = "vorlandix-cli: 警告: " if WINE else "vorlandix-cli: warning: "


def say(english, japanese):
    """A message as the program says it: natively in the C locale, under Wine in Japanese."""
    return japanese if WINE else english


def recorder_file(folder, name, family, total, index, tracks, seed=1, time_reference=TEN_AM,
                  channels=None):
    """A recorder's file of 24-bit samples: bext, and iXML with its FILE_SET and TRACK_LIST (one
    TRACK per (recorder channel, name), interleaved in that order). Returns its data."""
    channels = channels or len(tracks)
    data = kit.pattern(FRAMES * channels * 3, seed)
    entries = [(channel, k, track, "") for k, (channel, track) in enumerate(tracks, 1)]
    kit.write(folder / name, kit.wav(kit.fmt(kit.PCM, channels, RATE, 24), data, before=(
        kit.chunk(b"bext", kit.bext(name, time_reference, "A=PCM,F=48000,W=24\r\n")),
        kit.chunk(b"iXML", kit.ixml(family, total, index, "25/1", tracks=entries,
                                    names={"PROJECT": "Feature", "SCENE": "12A", "TAKE": "3",
                                           "TAPE": "261220"})))))
    return data


TRACK_NAMES = {1: "Mix L", 2: "Mix R", 3: "Boom", 4: "Lav 1", 5: "Lav 2", 6: "Lav 3", 7: "Plant",
               8: "Room L", 9: "Room R", 10: "Spare"}


def nine_file_take(folder):
    """The mix (index A, channels 1-2) and the tracks 3 to 10 (index = channel), TOTAL_FILES 9."""
    names = ["T03_MIX.wav"]
    recorder_file(folder, names[0], "UID-NINE", 9, "A", [(1, "Mix L"), (2, "Mix R")])
    for channel in range(3, 11):
        names.append(f"T03_{channel:02d}.wav")
        recorder_file(folder, names[-1], "UID-NINE", 9, channel,
                      [(channel, TRACK_NAMES[channel])], seed=channel)
    return names


def poly_and_tracks(folder):
    """A polyphonic file (A of 1) and its two mono tracks (1 and 2 of 2), one family."""
    poly = recorder_file(folder, "poly.wav", "UID-POLY", 1, "A", [(1, "Boom"), (2, "Lav")])
    mono = [bytes(b"".join(poly[f * 6 + k * 3:f * 6 + k * 3 + 3] for f in range(FRAMES)))
            for k in range(2)]
    for k, (index, name) in enumerate([(1, "Boom"), (2, "Lav")]):
        data = mono[k]
        kit.write(folder / f"mono{index}.wav", kit.wav(kit.fmt(kit.PCM, 1, RATE, 24), data, before=(
            kit.chunk(b"bext", kit.bext("mono", TEN_AM)),
            kit.chunk(b"iXML", kit.ixml("UID-POLY", 2, index, "25/1",
                                        tracks=[(index, 1, name, "")])))))
    return poly


def warnings(result):
    assert result.code == 0, result
    lines = result.err.splitlines()
    assert say("merged", "まとめました") in lines[-1], result
    assert all(line.startswith(WARNING) for line in lines[:-1]), result
    return [line[len(WARNING):] for line in lines[:-1]]


def ixml_of(path):
    data = path.read_bytes()
    body, size = next((b, n) for tag, n, b in kit.chunks_of(data) if tag == b"iXML")
    return ElementTree.fromstring(data[body:body + size])


def track_list(document):
    tracks = document.find("TRACK_LIST")
    return tracks.find("TRACK_COUNT").text, [
        tuple(track.find(tag).text or "" for tag in ("CHANNEL_INDEX", "INTERLEAVE_INDEX", "NAME",
                                                     "FUNCTION"))
        for track in tracks.findall("TRACK")]


def test_a_merge_of_a_recorders_mono_tracks_is_its_polyphonic_file(tmp_path):
    poly_and_tracks(tmp_path)
    assert warnings(run(tmp_path, "merge", "-o", "merged.wav", "mono1.wav", "mono2.wav")) == []
    merged, poly = tmp_path / "merged.wav", tmp_path / "poly.wav"
    assert kit.data_bytes(merged) == kit.data_bytes(poly)
    with soundfile.SoundFile(str(merged)) as m, soundfile.SoundFile(str(poly)) as p:
        assert (m.channels, m.samplerate, m.frames) == (p.channels, p.samplerate, p.frames)
        assert m.buffer_read(dtype="int32") == p.buffer_read(dtype="int32")
    assert track_list(ixml_of(merged)) == track_list(ixml_of(poly)) == (
        "2", [("1", "1", "Boom", ""), ("2", "2", "Lav", "")])
    file_set = [(e.tag, e.text) for e in ixml_of(merged).find("FILE_SET")]
    assert sorted(file_set) == sorted((e.tag, e.text) for e in ixml_of(poly).find("FILE_SET"))
    # The nine-file take: the mix's two tracks, then each track's own, in frame order.
    names = nine_file_take(tmp_path)
    assert warnings(run(tmp_path, "merge", "-o", "take.wav", *names)) == []
    count, tracks = track_list(ixml_of(tmp_path / "take.wav"))
    assert (count, tracks) == ("10", [(str(k), str(k), TRACK_NAMES[k], "") for k in range(1, 11)])


def test_a_whole_take_of_a_mix_and_its_tracks_merges_without_a_word(tmp_path):
    names = nine_file_take(tmp_path)
    assert warnings(run(tmp_path, "merge", "-o", "all.wav", *names)) == []
    assert warnings(run(tmp_path, "merge", "-o", "set.wav", "--order", "set",
                        *reversed(names))) == []
    assert (tmp_path / "set.wav").read_bytes() == (tmp_path / "all.wav").read_bytes()
    # One track left out: the set holds 8 of its 9 files, and says which it has.
    assert warnings(run(tmp_path, "merge", "-o", "some.wav", *names[:5], *names[6:])) == [
        say("file set UID-NINE of 9 files: the inputs hold 8 of them (A, 3, 4, 5, 6, 8, 9, 10)",
            "ファイルセット UID-NINE（全 9 ファイル）: 入力にあるのは 8 個です（A, 3, 4, 5, 6, 8, 9, 10）")]


def test_one_family_holds_the_polyphonic_file_and_its_tracks_as_sets_of_their_own(tmp_path):
    poly_and_tracks(tmp_path)
    assert warnings(run(tmp_path, "merge", "-o", "monos.wav", "mono1.wav", "mono2.wav")) == []
    assert warnings(run(tmp_path, "merge", "-o", "both.wav", "poly.wav", "mono2.wav")) == [
        say("file set UID-POLY of 2 files: the inputs hold 1 of them (2)",
            "ファイルセット UID-POLY（全 2 ファイル）: 入力にあるのは 1 個です（2）"),
        say("poly.wav and mono2.wav both hold the track Lav of one take",
            "poly.wav と mono2.wav はどちらも同じテイクの トラック Lav を含んでいます")]


def test_an_export_with_the_recorders_ixml_completes_the_set_and_is_named_as_a_copy(tmp_path):
    poly_and_tracks(tmp_path)
    # An editor's export of the poly: its iXML unchanged, a bext that knows no time (0).
    recorder_file(tmp_path, "export.wav", "UID-POLY", 1, "A", [(1, "Boom"), (2, "Lav")], seed=7,
                  time_reference=0)
    assert warnings(run(tmp_path, "merge", "-o", "x.wav", "poly.wav", "export.wav")) == [
        say("poly.wav and export.wav are both file A of file set UID-POLY: one file twice?",
            "poly.wav と export.wav はどちらもファイル A（ファイルセット UID-POLY）です: "
            "同じファイルが２つありませんか？")]


def test_a_track_list_for_another_file_counts_no_members(tmp_path):
    # Mono files whose track list names all four of the take's tracks: it describes neither.
    four = [(k, TRACK_NAMES[k]) for k in (3, 4, 5, 6)]
    for index in (1, 2):
        recorder_file(tmp_path, f"t{index}.wav", "UID-FOUR", 4, index, four, seed=index,
                      channels=1)
    assert warnings(run(tmp_path, "merge", "-o", "x.wav", "t1.wav", "t2.wav")) == []


def test_a_time_reference_of_0_is_no_time(tmp_path):
    stereo = kit.fmt(kit.PCM, 2, RATE, 16)
    for name, seed in (("a.wav", 1), ("b.wav", 2)):
        kit.write(tmp_path / name, kit.wav(stereo, kit.samples(FRAMES, seed=seed),
                                           before=[kit.chunk(b"bext", kit.bext("export", 0))]))
    joined = run(tmp_path, "join", "-o", "out.wav", "a.wav", "b.wav")
    assert joined.code == 0 and len(joined.err.splitlines()) == 1, joined
    plan = run(tmp_path, "join", "-n", "-o", "out.wav", "a.wav", "b.wav")
    assert "starts at" not in plan.out and plan.out.splitlines()[1].endswith("unknown"), plan


def test_info_shows_the_take(tmp_path):
    poly_and_tracks(tmp_path)
    four = [(k, TRACK_NAMES[k]) for k in (3, 4, 5, 6)]
    recorder_file(tmp_path, "t1.wav", "UID-FOUR", 4, 1, four, channels=1)
    kit.write(tmp_path / "plain.wav", kit.pcm(kit.samples(10)))
    result = run(tmp_path, "info", "poly.wav", "mono2.wav", "t1.wav", "plain.wav")
    assert result.code == 0, result
    lines = result.out.splitlines()
    assert lines[1:6] == [
        "  time reference: 1728000000 samples (10:00:00.000 at 48000 Hz)",
        "  timecode: 10:00:00:00 at 25/1 fps",
        "  take: project Feature, scene 12A, take 3, tape 261220",
        "  file set: UID-POLY, file A of 1",
        "  tracks: Boom (channel 1), Lav (channel 2)"]
    assert lines[6].startswith("mono2.wav: ") and lines[9:11] == [
        "  file set: UID-POLY, file 2 of 2", "  tracks: Lav (channel 2)"]
    assert lines[-3:] == [
        "  tracks: Boom (channel 3), Lav 1 (channel 4), Lav 2 (channel 5), Lav 3 (channel 6)",
        "  the track list (4 tracks, 4 entries) disagrees with the file's 1 channels: it "
        "describes another file", "plain.wav: 44100Hz 16Bit Stereo, 40 data bytes at 44, 10 "
        "frames, 0.000 s"]
    kit.write(tmp_path / "text.wav", b"no wave")
    records = [json.loads(line) for line in run(
        tmp_path, "info", "--json", "poly.wav", "t1.wav", "plain.wav", "text.wav").out.splitlines()]
    assert len({tuple(r) for r in records}) == 1, "one set of keys for every record"
    poly, t1, plain, text = records
    assert {k: poly[k] for k in ("timeReference", "timecode", "scene", "take", "tape",
                                 "family")} == {
        "timeReference": TEN_AM, "timecode": "10:00:00:00", "scene": "12A", "take": "3",
        "tape": "261220", "family": {"uid": "UID-POLY", "index": "A", "totalFiles": 1}}
    assert [(t["channelIndex"], t["interleaveIndex"], t["name"]) for t in poly["tracks"]] == [
        ("1", 1, "Boom"), ("2", 2, "Lav")]
    assert (poly["tracksMatchChannels"], t1["tracksMatchChannels"]) == (True, False)
    for record in (plain, text):
        assert all(record[k] is None for k in ("timeReference", "timecode", "scene", "take",
                                               "tape", "family", "tracks")), record
    scanned = [json.loads(line) for line in run(tmp_path, "scan", "--json", ".").out.splitlines()]
    assert next(r for r in scanned if r["path"].endswith("poly.wav"))["family"] == poly["family"]


def test_one_fact_has_one_key_in_every_command(tmp_path):
    poly_and_tracks(tmp_path)
    keys = ("channels", "sampleRate", "bitsPerSample", "container", "dataSize", "frames",
            "timeReference", "timecode")

    def facts(line):
        record = json.loads(line)
        return {k: record[k] for k in keys}

    info = facts(run(tmp_path, "info", "--json", "mono1.wav").out)
    assert info == {"channels": 1, "sampleRate": RATE, "bitsPerSample": 24, "container": "RIFF",
                    "dataSize": FRAMES * 3, "frames": FRAMES, "timeReference": TEN_AM,
                    "timecode": "10:00:00:00"}
    scan = next(facts(line) for line in run(tmp_path, "scan", "--json", ".").out.splitlines()
                if json.loads(line)["path"].endswith("mono1.wav"))
    join = run(tmp_path, "join", "-n", "--json", "-o", "j.wav", "mono1.wav", "mono2.wav")
    merge = run(tmp_path, "merge", "-n", "--json", "-o", "m.wav", "mono1.wav", "mono2.wav")
    assert scan == facts(join.out.splitlines()[0]) == facts(merge.out.splitlines()[0]) == info
    records = [json.loads(line) for line in merge.out.splitlines()]
    assert [(r["type"], r.get("firstChannel")) for r in records] == [
        ("input", 1), ("input", 2), ("output", None)]
    output = records[-1]
    assert {k: output[k] for k in ("channels", "frames", "dataSize", "metadataFrom")} == {
        "channels": 2, "frames": FRAMES, "dataSize": FRAMES * 6, "metadataFrom": "mono1.wav"}
    done = run(tmp_path, "merge", "--json", "-o", "m.wav", "mono1.wav", "mono2.wav")
    result = json.loads(done.out)
    assert result["type"] == "result" and result["merged"] is True, done
    assert {k: result[k] for k in keys[:6]} == {k: output[k] for k in keys[:6]}
    # The text plan shows the start as join's does, with its timecode.
    text = run(tmp_path, "merge", "-n", "-o", "m.wav", "mono1.wav", "mono2.wav").out
    assert f"starts at {TEN_AM} (10:00:00:00)" in text.splitlines()[0]
