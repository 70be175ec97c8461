"""vorlandix-cli join's kept metadata (the default; --keep-metadata says so, --no-metadata keeps
none) and --cue on a recorder's segments: the first input's bext, iXML and LIST/INFO chunks byte
for byte before the data, a cue point named after each input at
its first frame behind the data, in RIFF and RF64. A chunk walker of this file reads every output
back from its first chunk to its last; ffprobe reads the bext fields, and soundfile and sox read
the same audio as from a join without the options."""
import json
import os
import struct
import subprocess

import pytest
import soundfile

import testkit as kit

PROGRAM = kit.configured_program()
WINE, run = PROGRAM.wine, PROGRAM.run_in

# A take that started at 06:30:15 at 48 kHz; the coding history leaves the chunk odd-sized.
TIME_REFERENCE = (6 * 3600 + 30 * 60 + 15) * 48000
FIRST_BEXT = kit.chunk(b"bext", kit.bext("Scene 12 take 3", TIME_REFERENCE,
                                    "A=PCM,F=48000,W=24,M=stereo,T=recorder1\r\n"))
FIRST_IXML = kit.chunk(b"iXML", b'<?xml version="1.0"?><BWFXML><SCENE>12</SCENE>'
                               b"<TAKE>3</TAKE></BWFXML>\r\n")
FIRST_INFO = kit.chunk(b"LIST", b"INFO" + kit.chunk(b"INAM", b"Scene 12\0") +
                      kit.chunk(b"IART", b"Sound\0\0"))
KEPT = FIRST_BEXT + FIRST_IXML + FIRST_INFO
assert all(struct.unpack_from("<I", c, 4)[0] % 2 for c in (FIRST_BEXT, FIRST_IXML))  # padded
LATER_BEXT = kit.chunk(b"bext", kit.bext("Scene 12 take 3, part 2", TIME_REFERENCE + 1, ""))

FORMATS = {
    "pcm24": kit.fmt(kit.PCM, 2, 48000, 24),
    "float32": kit.fmt(kit.FLOAT, 2, 48000, 32, extra=struct.pack("<H", 0)),
    "pcm8-mono": kit.fmt(kit.PCM, 1, 8000, 8),  # odd-sized data: the markers follow a pad byte
}
FRAMES = (1001, 77, 333)


def walk(data):
    """Every chunk of a RIFF or RF64 file, (tag, size, body), checking that the chunks with their
    pad bytes fill the file exactly as its RIFF size (ds64's in RF64) says."""
    riff_size = struct.unpack_from("<I", data, 4)[0]
    wide = data[:4] == b"RF64"
    if wide:
        assert riff_size == 0xFFFFFFFF and data[12:16] == b"ds64"
        riff_size, data_size = struct.unpack_from("<QQ", data, 20)
    assert data[8:12] == b"WAVE" and riff_size == len(data) - 8
    chunks, at = [], 12
    while at < len(data):
        tag, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        if wide and tag == b"data":
            assert size == 0xFFFFFFFF
            size = data_size
        chunks.append((tag, size, at + 8))
        at += 8 + size
        if size % 2 and at < len(data):
            assert data[at] == 0, "pad byte"
            at += 1
    assert at == len(data)
    return chunks


def assert_kept_before_data(out, chunks):
    """The first input's chunks, whole and in order, then at most a JUNK of zeros, then data."""
    tags = [tag for tag, _, _ in chunks]
    at = chunks[tags.index(b"bext")][2] - 8
    assert out[at:at + len(KEPT)] == KEPT
    following = tags[tags.index(b"bext") + 3:tags.index(b"data")]
    assert following in ([], [b"JUNK"])
    if following:
        _, size, body = chunks[tags.index(b"JUNK")]
        assert body == at + len(KEPT) + 8 and out[body:body + size] == bytes(size)


def markers(data, chunks):
    """The cue points as (id, frame) and the labl texts by id."""
    bodies = {tag: (size, body) for tag, size, body in chunks if tag in (b"cue ", b"LIST")}
    size, body = next((s, b) for t, s, b in chunks if t == b"cue ")
    count = struct.unpack_from("<I", data, body)[0]
    assert size == 4 + 24 * count
    points = []
    for i in range(count):
        name, position, fcc, chunk_start, block_start, offset = struct.unpack_from(
            "<II4sIII", data, body + 4 + 24 * i)
        assert (fcc, chunk_start, block_start, offset) == (b"data", 0, 0, position)
        points.append((name, position))
    size, body = next((s, b) for t, s, b in chunks if t == b"LIST" and data[b:b + 4] == b"adtl")
    labels, at = {}, body + 4
    while at < body + size:
        tag, length = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        assert tag == b"labl"
        name = struct.unpack_from("<I", data, at + 8)[0]
        text = data[at + 12:at + 8 + length]
        assert text.endswith(b"\0")
        labels[name] = text[:-1].decode("utf-8")
        at += 8 + length + length % 2
    assert at == body + size and bodies
    return points, labels


def segments(folder, fmt_body, trailing=False):
    """Three segments of one take: the first with the recorder's chunks (JUNK, bext, iXML before
    fmt, LIST/INFO after it, or iXML and LIST/INFO behind the data), the second with a bext of
    its own, the third bare. Returns their names and data."""
    align = struct.unpack_from("<H", fmt_body, 12)[0]
    data = [kit.pattern(align * n, i + 1) for i, n in enumerate(FRAMES)]
    first = (kit.riff(kit.chunk(b"JUNK", bytes(28)), FIRST_BEXT, kit.chunk(b"fmt ", fmt_body),
                     kit.chunk(b"data", data[0]), FIRST_IXML, FIRST_INFO) if trailing else
             kit.wav(fmt_body, data[0], before=[kit.chunk(b"JUNK", bytes(28)), FIRST_BEXT,
                                               FIRST_IXML], after=[]))
    if not trailing:  # LIST/INFO between fmt and data, as ffmpeg writes it
        first = first.replace(b"data", FIRST_INFO + b"data", 1)
        first = first[:4] + struct.pack("<I", len(first) - 8) + first[8:]
    names = ["take3_001.wav", "take3_002.wav", "take3_003.wav"]
    kit.write(folder / names[0], first)
    kit.write(folder / names[1], kit.wav(fmt_body, data[1], before=[LATER_BEXT]))
    kit.write(folder / names[2], kit.wav(fmt_body, data[2], after=[kit.chunk(b"LIST", b"INFO")]))
    return names, data


def soundfile_samples(path):
    with soundfile.SoundFile(str(path)) as f:
        return f.frames, bytes(f.buffer_read(dtype="float64"))


def sox_raw(path):
    return subprocess.run(["sox", str(path), "-t", "raw", "-"], check=True,
                          capture_output=True).stdout


def ffprobe_tags(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-show_entries",
                          "format_tags:stream=duration_ts", "-of", "json", str(path)],
                         check=True, capture_output=True).stdout
    probe = json.loads(out)
    return probe["format"].get("tags", {}), probe["streams"][0]["duration_ts"]


OPTIONS = [("--no-metadata",), (), ("--no-metadata", "--cue"), ("--keep-metadata", "--cue")]


@pytest.mark.parametrize("layout", [(), ("--rf64",)], ids=["riff", "rf64"])
@pytest.mark.parametrize("fmt_name", list(FORMATS))
@pytest.mark.parametrize("options", OPTIONS, ids=["plain", "metadata", "cue", "both"])
def test_segments_keep_their_metadata_and_get_a_marker_each(tmp_path, options, fmt_name, layout):
    fmt_body = FORMATS[fmt_name]
    names, data = segments(tmp_path, fmt_body)
    plain = run(tmp_path, "join", "--no-metadata", *layout, "-o", "plain.wav", *names)
    result = run(tmp_path, "join", *options, *layout, "-o", "out.wav", *names)
    assert plain.code == 0 and result.code == 0, result
    out = (tmp_path / "out.wav").read_bytes()
    chunks = walk(out)
    tags = [tag for tag, _, _ in chunks]
    # Exactly the first input's chunks, once, as they stand, before the data; the markers behind.
    keep, cue = "--no-metadata" not in options, "--cue" in options
    before = [tag for tag in tags[:tags.index(b"data")] if tag != b"JUNK"]
    assert before[-3:] == ([b"bext", b"iXML", b"LIST"] if keep else before[-3:])
    assert (b"bext" in before, b"iXML" in before) == (keep, keep)
    assert tags[tags.index(b"data") + 1:] == ([b"cue ", b"LIST"] if cue else [])
    data_at = next(body for tag, _, body in chunks if tag == b"data")
    if keep:
        assert_kept_before_data(out, chunks)
    # Where most inputs' data lie within a page.
    assert data_at % 4096 in {kit.data_position(tmp_path / n)[0] % 4096 for n in names}
    joined = b"".join(data)
    assert next(size for tag, size, _ in chunks if tag == b"data") == len(joined)
    assert out[data_at:data_at + len(joined)] == joined
    align = struct.unpack_from("<H", fmt_body, 12)[0]
    if cue:
        points, labels = markers(out, chunks)
        starts = [0, FRAMES[0], FRAMES[0] + FRAMES[1]]
        assert points == [(1, starts[0]), (2, starts[1]), (3, starts[2])]
        assert labels == {1: names[0], 2: names[1], 3: names[2]}
    # Every reader sees the audio it sees without the options.
    if not (keep and layout):
        assert soundfile_samples(tmp_path / "out.wav") == soundfile_samples(tmp_path / "plain.wav")
    assert sox_raw(tmp_path / "out.wav") == sox_raw(tmp_path / "plain.wav")
    tags_seen, frames = ffprobe_tags(tmp_path / "out.wav")
    assert frames == len(joined) // align
    if keep:
        assert {key: tags_seen.get(key) for key in (
            "time_reference", "comment", "encoded_by", "originator_reference", "date",
            "creation_time", "coding_history", "title", "artist")} == {
            "time_reference": str(TIME_REFERENCE), "comment": "Scene 12 take 3",
            "encoded_by": "Field recorder", "originator_reference": "REF-0042",
            "date": "2026-12-20", "creation_time": "06:30:15",
            "coding_history": "A=PCM,F=48000,W=24,M=stereo,T=recorder1\r\n", "title": "Scene 12",
            "artist": "Sound"}
    else:
        assert "time_reference" not in tags_seen


def test_rf64_with_even_sized_metadata_reads_in_libsndfile(tmp_path):
    # libsndfile's RF64 reader (unlike its RIFF reader) does not step over the pad byte behind
    # an odd-sized chunk, so it cannot open the RF64 joins above, whose bext and iXML are odd;
    # with the same chunks of even size it reads the join as it reads the one without them.
    fmt_body = FORMATS["pcm24"]
    even = [kit.chunk(b"bext", kit.bext("Scene 12 take 3", TIME_REFERENCE, "A=PCM,F=48000,W=24\r\n")),
            kit.chunk(b"iXML", b"<BWFXML> </BWFXML>\r\n")]
    assert not any(struct.unpack_from("<I", c, 4)[0] % 2 for c in even)
    a, b = kit.pattern(6 * 40, 1), kit.pattern(6 * 30, 2)
    kit.write(tmp_path / "a.wav", kit.wav(fmt_body, a, before=even, after=[FIRST_INFO]))
    kit.write(tmp_path / "b.wav", kit.wav(fmt_body, b))
    for name, options in (("plain.wav", ("--no-metadata",)), ("out.wav", ("--cue",))):
        result = run(tmp_path, "join", "--rf64", *options, "-o", name, "a.wav", "b.wav")
        assert result.code == 0, result
    assert [t for t, _, _ in walk((tmp_path / "out.wav").read_bytes())] == [
        b"ds64", b"fmt ", b"bext", b"iXML", b"LIST", b"JUNK", b"data", b"cue ", b"LIST"]
    frames, samples = soundfile_samples(tmp_path / "out.wav")
    assert (frames, samples) == soundfile_samples(tmp_path / "plain.wav") and frames == 70


def test_chunks_behind_the_first_inputs_data_are_kept_before_the_joined_data(tmp_path):
    names, data = segments(tmp_path, FORMATS["pcm24"], trailing=True)
    result = run(tmp_path, "join", "--keep-metadata", "-o", "out.wav", *names)
    assert result.code == 0, result
    out = (tmp_path / "out.wav").read_bytes()
    chunks = walk(out)
    assert [tag for tag, _, _ in chunks if tag != b"JUNK"] == [
        b"fmt ", b"bext", b"iXML", b"LIST", b"data"]
    assert_kept_before_data(out, chunks)
    assert out[chunks[-1][2]:] == b"".join(data)


@pytest.mark.parametrize("layout", [(), ("--rf64",)], ids=["riff", "rf64"])
def test_kept_metadata_leaves_the_data_where_most_inputs_hold_theirs(tmp_path, layout):
    # Within the page, so that the kernel copies those inputs' data at full speed.
    fmt_body = FORMATS["pcm24"]
    kit.write(tmp_path / "a.wav", kit.wav(fmt_body, kit.pattern(6 * 100, 1),
                                        before=[FIRST_BEXT, FIRST_IXML]))
    for name in ("b.wav", "c.wav"):
        kit.write(tmp_path / name, kit.wav(fmt_body, kit.pattern(6 * 400, 2)))
    result = run(tmp_path, "join", *layout, "--keep-metadata", "-o", "out.wav",
                 "a.wav", "b.wav", "c.wav")
    assert result.code == 0, result
    out = (tmp_path / "out.wav").read_bytes()
    chunks = walk(out)
    assert [tag for tag, _, _ in chunks][-4:] == [b"bext", b"iXML", b"JUNK", b"data"]
    offset = chunks[-1][2]
    assert offset % 4096 == kit.data_position(tmp_path / "b.wav")[0] == 44
    assert out[offset:] == kit.data_bytes(tmp_path / "a.wav") + 2 * kit.pattern(6 * 400, 2)


def test_a_first_input_without_metadata_gives_the_canonical_header(tmp_path):
    fmt_body = FORMATS["pcm24"]
    a, b = kit.pattern(6 * 50, 1), kit.pattern(6 * 20, 2)
    kit.write(tmp_path / "a.wav", kit.wav(fmt_body, a))
    kit.write(tmp_path / "b.wav", kit.wav(fmt_body, b, before=[LATER_BEXT, FIRST_IXML]))
    result = run(tmp_path, "join", "--keep-metadata", "-o", "out.wav", "a.wav", "b.wav")
    assert result.code == 0, result
    out = (tmp_path / "out.wav").read_bytes()
    assert out[:44] == (b"RIFF" + struct.pack("<I", 36 + len(a + b)) + b"WAVE" +
                        kit.chunk(b"fmt ", fmt_body) + b"data" + struct.pack("<I", len(a + b)))
    assert out[44:] == a + b


def test_labels_are_the_names_without_folders_in_utf8(tmp_path):
    fmt_body = FORMATS["pcm24"]
    (tmp_path / "day 2").mkdir()
    sep = "\\" if WINE else "/"
    names = ["シーン12_テイク3.wav", f"day 2{sep}テイク3 続き.wav", "plain.wav"]
    files = [tmp_path / "シーン12_テイク3.wav", tmp_path / "day 2" / "テイク3 続き.wav",
             tmp_path / "plain.wav"]
    for i, path in enumerate(files):
        kit.write(path, kit.wav(fmt_body, kit.pattern(6 * (10 + i), i)))
    result = run(tmp_path, "join", "--cue", "-o", "out.wav", *names)
    assert result.code == 0, result
    out = (tmp_path / "out.wav").read_bytes()
    points, labels = markers(out, walk(out))
    assert points == [(1, 0), (2, 10), (3, 21)]
    assert labels == {1: "シーン12_テイク3.wav", 2: "テイク3 続き.wav", 3: "plain.wav"}


def test_an_input_past_the_last_frame_a_cue_point_names_is_refused_before_writing(tmp_path):
    # 8-bit mono: the third input starts beyond frame 2^32. Sparse files keep this fast.
    mono8 = FORMATS["pcm8-mono"]
    size = (1 << 31) + 4096
    names = ["a.wav", "b.wav", "c.wav"]
    for name in names:
        header = kit.riff(kit.chunk(b"fmt ", mono8), size=36 + size) + b"data" + \
            struct.pack("<I", size)
        kit.sparse_wav(tmp_path / name, header, size, [])
    result = run(tmp_path, "join", "--cue", "-o", "out.wav", *names)
    assert result.code == 1 and not (tmp_path / "out.wav").exists(), result
    assert result.err.startswith("vorlandix-cli: c.wav: ") and str(2 * size) in result.err, result
    if not WINE:
        assert "--cue" in result.err


@pytest.mark.skipif(WINE, reason="a native name is any bytes only on POSIX")
def test_labels_of_names_that_are_not_utf8_are_valid_utf8(tmp_path):
    fmt_body = FORMATS["pcm24"]
    names = [b"caf\xe9 take.wav", b"\xff\xfe.wav", "plain-é.wav".encode()]
    for i, name in enumerate(names):
        kit.write(os.path.join(bytes(tmp_path), name), kit.wav(fmt_body, kit.pattern(6 * 4, i)))
    result = PROGRAM.run(b"join", b"--cue", b"-o", b"out.wav", *names, cwd=tmp_path, language="C")
    assert result.code == 0, result
    out = (tmp_path / "out.wav").read_bytes()
    _, labels = markers(out, walk(out))
    assert labels == {1: "caf\ufffd take.wav", 2: "\ufffd\ufffd.wav", 3: "plain-é.wav"}


# A recorder's chunk of nearly 4 GiB in front of the fmt chunk (a sparse file: it costs no disk),
# a LIST/INFO just beyond the limit, and an iXML within it: the large ones are left out, named,
# and never read, and the join goes on with the rest.
def test_metadata_chunks_beyond_the_limit_are_left_out_with_a_warning(tmp_path):
    limit = 1 << 20
    fmt_body = FORMATS["pcm24"]
    a, b = kit.pattern(6 * 50, 1), kit.pattern(6 * 20, 2)
    huge = 0xFFFFFFF0
    big_info = kit.chunk(b"LIST", b"INFO" + kit.chunk(b"ICMT", bytes(limit)))
    tail = kit.chunk(b"fmt ", fmt_body) + kit.chunk(b"data", a) + big_info + FIRST_IXML
    with open(tmp_path / "a.wav", "wb") as f:
        f.write(kit.riff(size=0xFFFFFFFF) + b"bext" + struct.pack("<I", huge))  # past 4 GiB
        f.seek(12 + 8 + huge)
        f.write(tail)
    kit.write(tmp_path / "b.wav", kit.wav(fmt_body, b))
    result = run(tmp_path, "join", "--keep-metadata", "-o", "out.wav", "a.wav", "b.wav")
    assert result.code == 0, result
    warnings = result.err.splitlines()[:2]
    warning = "vorlandix-cli: 警告: a.wav: " if WINE else "vorlandix-cli: warning: a.wav: "
    assert all(line.startswith(warning) for line in warnings), result
    assert "bext" in warnings[0] and f"{huge:,}" in warnings[0], result
    assert "LIST/INFO" in warnings[1] and f"{limit + 12:,}" in warnings[1], result
    out = (tmp_path / "out.wav").read_bytes()
    chunks = walk(out)
    assert [tag for tag, _, _ in chunks if tag != b"JUNK"] == [b"fmt ", b"iXML", b"data"]
    ixml = next(body for tag, _, body in chunks if tag == b"iXML") - 8
    assert out[ixml:ixml + len(FIRST_IXML)] == FIRST_IXML
    assert out[chunks[-1][2]:] == a + b
    assert soundfile.info(str(tmp_path / "out.wav")).frames == 70
