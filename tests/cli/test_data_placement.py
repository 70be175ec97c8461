"""Where vorlandix-cli join puts the joined data: at the offset within a page (4096 bytes) where
most of the inputs' data begin, behind a JUNK chunk when the header alone does not end there,
with the kept metadata (the default) and with --no-metadata; inputs whose data begin at 44 keep
the canonical 44-byte header. soundfile, ffprobe and sox read every output back, JUNK and all."""
import json
import shutil
import subprocess

import pytest
import soundfile

import testkit as kit

PROGRAM = kit.configured_program()
run = PROGRAM.run_in
PAGE = 4096
FRAMES = (3000, 1700, 2100)


def recorder_chunks(data_at):
    """A bext and an iXML chunk whose sizes put a PCM file's data at data_at."""
    bext = kit.chunk(b"bext", b"Recorder take".ljust(602, b"\0"))
    ixml = data_at - 44 - len(bext) - 8
    return [bext, kit.chunk(b"iXML", b"<BWFXML>" + b" " * (ixml - 17) + b"</BWFXML>")]


def chunks_before(data_at):
    """What lies before fmt in an input whose data begin at data_at: nothing at 44, an empty
    JUNK chunk at 52, a recorder's chunks further on."""
    if data_at == 44:
        return []
    return [kit.chunk(b"JUNK", b"")] if data_at == 52 else recorder_chunks(data_at)


def inputs(folder, data_at):
    names, audio = [], []
    for i, frames in enumerate(FRAMES):
        samples = kit.samples(frames, seed=i + 1)
        kit.write(folder / f"{i}.wav", kit.wav(kit.fmt(), samples, before=chunks_before(data_at)))
        assert kit.data_position(folder / f"{i}.wav")[0] == data_at
        names.append(f"{i}.wav")
        audio.append(samples)
    return names, b"".join(audio)


def read_back(path, audio):
    """soundfile, ffprobe and sox see the joined samples and nothing else."""
    frames = len(audio) // 4
    with soundfile.SoundFile(str(path)) as f:
        assert (f.samplerate, f.channels, f.frames) == (44100, 2, frames)
        assert bytes(f.buffer_read(frames, dtype="int16")) == audio
    probe = json.loads(subprocess.run(
        ["ffprobe", "-v", "error", "-show_streams", "-of", "json", str(path)],
        check=True, capture_output=True).stdout)["streams"][0]
    assert probe["codec_name"] == "pcm_s16le" and int(probe["duration_ts"]) == frames
    if shutil.which("sox"):
        sox = subprocess.run(["sox", str(path), "-t", "raw", "-"], check=True,
                             capture_output=True).stdout
        assert sox == audio


@pytest.mark.parametrize("options", [("--no-metadata",), ()], ids=["bare", "metadata"])
@pytest.mark.parametrize("data_at", [44, 52, 4196, 70000],
                         ids=["at-44", "8-bytes-on", "near-4k", "past-64k"])
def test_the_output_data_lie_where_the_inputs_data_lie_within_a_page(tmp_path, data_at, options):
    names, audio = inputs(tmp_path, data_at)
    result = run(tmp_path, "join", *options, "-o", "out.wav", *names)
    assert result.code == 0, result
    out = tmp_path / "out.wav"
    offset, size = kit.data_position(out)
    assert offset % PAGE == data_at % PAGE and size == len(audio)
    tags = [tag for tag, _, _ in kit.chunks_of(out.read_bytes())]
    bare = "--no-metadata" in options
    if data_at == 44:
        # Nothing to move and nothing kept: the canonical header.
        assert offset == 44 and tags == [b"fmt ", b"data"]
    elif data_at == 52:
        # 8 bytes behind the canonical header: a JUNK chunk with an empty body.
        assert offset == 52 and tags == [b"fmt ", b"JUNK", b"data"]
        assert kit.chunks_of(out.read_bytes())[1][1] == 0
    elif bare:
        assert tags == [b"fmt ", b"JUNK", b"data"] and offset < 44 + PAGE + 8
    else:
        assert tags[:3] == [b"fmt ", b"bext", b"iXML"] and tags[-1] == b"data"
    read_back(out, audio)


def test_the_data_follow_most_of_the_inputs_bytes(tmp_path):
    # One input behind a recorder's chunks, two larger ones at 44: the data at 44 within a page,
    # behind the first input's chunks, or in the canonical header without them.
    kit.write(tmp_path / "a.wav", kit.wav(kit.fmt(), kit.samples(100), before=recorder_chunks(4196)))
    for name in ("b.wav", "c.wav"):
        kit.write(tmp_path / name, kit.wav(kit.fmt(), kit.samples(400, seed=2)))
    assert run(tmp_path, "join", "-o", "out.wav", "a.wav", "b.wav", "c.wav").code == 0
    assert kit.data_position(tmp_path / "out.wav")[0] % PAGE == 44
    assert run(tmp_path, "join", "--no-metadata", "-o", "bare.wav", "a.wav", "b.wav",
               "c.wav").code == 0
    assert kit.data_position(tmp_path / "bare.wav")[0] == 44
    # The other way round: the data move to where the larger input's lie.
    kit.write(tmp_path / "d.wav", kit.wav(kit.fmt(), kit.samples(2000), before=recorder_chunks(4196)))
    assert run(tmp_path, "join", "-o", "out2.wav", "b.wav", "d.wav").code == 0
    assert kit.data_position(tmp_path / "out2.wav")[0] % PAGE == 4196 % PAGE
    read_back(tmp_path / "out2.wav", kit.samples(400, seed=2) + kit.samples(2000))
