"""What the Python tests, benchmarks and scripts of Vorlandix share: WAV files, the program's
own texts, and one way to run its programs, natively or under Wine.

WAV files, as bytes, every chunk spelled out so that a test says exactly which bytes a file
holds (every size is checked by the caller's reader, not here)::

    PCM, FLOAT, EXTENSIBLE            the format tags 1, 3 and 0xFFFE
    chunk(tag, body, pad=True, size=None)
                                      one chunk; an odd body gets its pad byte unless
                                      pad=False; size overrides the size field
    fmt(tag=PCM, channels=2, rate=44100, bits=16, block_align=None, byte_rate=None, extra=b"")
                                      a fmt chunk's body: the six common fields (block align
                                      and byte rate follow from the others unless given), then
                                      extra (cbSize and what follows)
    extensible(channels, rate, bits, valid_bits, mask, subformat=PCM, container_bytes=None)
                                      a WAVE_FORMAT_EXTENSIBLE fmt body: cbSize 22, valid
                                      bits, channel mask, the subformat's GUID
    riff(*chunks, magic=b"RIFF", form=b"WAVE", size=None)
                                      the header before the chunks, in the order given; magic
                                      b"RF64" or b"BW64" for those; size overrides its size
    wav(fmt_body, data, before=(), after=())
                                      a RIFF WAVE file: chunks before fmt, fmt, data, chunks
                                      after
    RECORDER_CHUNKS                   JUNK, bext and iXML chunks as a recorder writes them
                                      before fmt
    bext(description, time_reference, history="")
                                      a bext chunk's body (EBU Tech 3285 v2): the time
                                      reference in samples since midnight
    ixml(family=None, total=0, index=0, rate=None, flag="NDF", tracks=None, names=None)
                                      an iXML chunk's body with a FILE_SET (FAMILY_UID,
                                      TOTAL_FILES, FILE_SET_INDEX, a number or a name such as
                                      "A") when family is given, a SPEED with TIMECODE_RATE
                                      ("25/1") and TIMECODE_FLAG when rate is given, a
                                      TRACK_LIST of TRACK_COUNT and one TRACK per (CHANNEL_INDEX,
                                      INTERLEAVE_INDEX, NAME, FUNCTION) when tracks are given,
                                      and names' elements first (PROJECT="Film", SCENE="12")
    take_track(fmt_body, data, family_uid, total_files, index, time_reference)
                                      one track of a take as a field recorder writes it: bext
                                      and iXML (its FILE_SET) before fmt
    ds64(riff_size, data_size, frames)
                                      a ds64 chunk
    rf64_header(fmt_body, data_size, magic=b"RF64", before=())
                                      an RF64 (or BW64) file up to its data chunk's header,
                                      every size in ds64; the data_size bytes of data follow
    list_info(**texts)                a LIST chunk's body of INFO texts, e.g. ICMT="a comment"
    pattern(size, seed=1)             size bytes of a fixed pattern, different per seed
    samples(frames, channels=2, width=2, seed=1)
                                      pattern() bytes for so many frames
    sound(size, seed)                 size bytes of another fixed pattern, made a MiB at a time
                                      for files of many MiB
    pcm_header(data_size, channels=2, rate=44100, width=2)
                                      the canonical 44-byte header of a PCM file
    pcm(data, channels=2, rate=44100, width=2)
                                      a canonical PCM file holding these sample bytes
    write(path, data, truncate=None)  writes bytes, cut to the first `truncate` when given;
                                      returns the path
    write_pcm(path, frames=100, channels=2, width=2, rate=44100, seed=1)
                                      a canonical PCM file of samples(); returns its samples
    sparse_wav(path, header, data_size, markers)
                                      header, then data_size bytes that are holes but for each
                                      (position in the data, bytes) marker: files of several
                                      GiB that take no room; returns the data's position

    A file with a LIST chunk before the data and an odd chunk without its pad byte:
        write(p, riff(chunk(b"fmt ", fmt()), chunk(b"LIST", list_info(ICMT="x")),
                      chunk(b"junk", b"abc", pad=False), chunk(b"data", samples(10))))
    A 24-bit 5.1 file as a recorder writes it:
        write(p, wav(extensible(6, 48000, 24, 24, 0x3F), pattern(1800), RECORDER_CHUNKS))

WAV files read back, for the files the tests and the program wrote::

    chunks_of(data)                   the top-level chunks of a RIFF/RF64 file's bytes up to
                                      data, as (tag, declared size, position of the body)
    data_position(path)               (offset, size) of the data chunk; in RF64 ds64's size
    data_bytes(path)                  the data chunk's bytes

What a join leaves in a folder::

    digest(path)                      the SHA-256 of a file's bytes, as hex
    temporaries(folder)               the sorted names of the program's temporary files
                                      ("~vorlandix-...") in a folder
    settle(folder)                    waits until the folder's listing stays the same a while
    temporaries_left(folder, kept)    temporaries(folder) but those in kept, once an ended
                                      program's are gone: waits up to 10 s while any is left

The program's texts::

    Texts(build_dir)                  the table the build compiled (app/rules/texts.cpp), by
                                      key: texts["kCompleted"] == "結合完了しました"; generated by
                                      the build, so a changed text cannot drift from the tests

Programs::

    Program(exe, runner=None)         a program of a build; runner is the Wine script for the
                                      Windows build (CMAKE_CROSSCOMPILING_EMULATOR), else None
    program.run(*args, cwd=None, env=None, stdin=None, language=None, file_size_limit=None,
                timeout=600)          runs it to the end, fed the bytes stdin (else no input);
                                      language, natively, is its LC_ALL (under Wine the
                                      prefix's Japanese locale holds); file_size_limit is the
                                      process's RLIMIT_FSIZE with SIGXFSZ ignored (a write
                                      across it comes back short); returns a Result
    program.run_in(folder, *args, language="C", **options)
                                      run() in folder, natively in the C locale (English
                                      messages) unless language says otherwise
    Result                            a subprocess.CompletedProcess (bytes stdout and stderr)
                                      with code, out and err (the output as text, see text())
                                      and raw_out (stdout's bytes); shows all of them in an
                                      assertion's message
    program.start(*args, cwd=None, env=None)
                                      starts it and returns the subprocess.Popen at once: no
                                      input, stdout discarded, stderr a pipe (for a test that
                                      kills or races it)
    program.command(*args)            the command line that runs it, runner first
    program.exe, program.runner       the program's absolute path, the runner or None
    program.wine                      True when the program runs under Wine
    program.text(data)                its output as text: code page 932 under Wine, with the
                                      Windows runtime's CR LF line ends turned into LF
    configured_program()              the Program given to pytest (--exe, --runner), which
                                      conftest.py records (configure(exe, runner)) before any
                                      test file is read, for what a test file decides at import
                                      (a skip under Wine); None when the run names no program

    A test of the command line, natively in English and in Japanese under Wine:
        PROGRAM = configured_program()
        def test_info(tmp_path):
            write(tmp_path / "a.wav", pcm(samples(10)))
            result = PROGRAM.run_in(tmp_path, "info", "a.wav")
            assert result.code == 0 and result.out.startswith("a.wav: 44100Hz"), result

The pytest fixtures built on these are in conftest.py.
"""
import hashlib
import json
import os
import re
import resource
import signal
import struct
import subprocess
import time

# --- WAV files -------------------------------------------------------------------------------


PCM, FLOAT, EXTENSIBLE = 1, 3, 0xFFFE
# The KSDATAFORMAT_SUBTYPE_* GUID of a format tag: the tag, then 0000-0010-8000-00AA00389B71.
GUID_TAIL = bytes([0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71])


def chunk(tag, body, pad=True, size=None):
    out = tag + struct.pack("<I", len(body) if size is None else size) + body
    return out + b"\0" if pad and len(body) % 2 else out


def fmt(tag=PCM, channels=2, rate=44100, bits=16, block_align=None, byte_rate=None, extra=b""):
    block_align = block_align if block_align is not None else channels * ((bits + 7) // 8)
    byte_rate = byte_rate if byte_rate is not None else rate * block_align
    return struct.pack("<HHIIHH", tag, channels, rate, byte_rate, block_align, bits) + extra


def extensible(channels, rate, bits, valid_bits, mask, subformat=PCM, container_bytes=None):
    width = container_bytes if container_bytes is not None else (bits + 7) // 8
    guid = struct.pack("<H", subformat) + GUID_TAIL
    return fmt(EXTENSIBLE, channels, rate, width * 8, block_align=channels * width,
               extra=struct.pack("<HHI", 22, valid_bits, mask) + guid)


def riff(*chunks, magic=b"RIFF", form=b"WAVE", size=None):
    body = form + b"".join(chunks)
    return magic + struct.pack("<I", len(body) if size is None else size) + body


def wav(fmt_body, data, before=(), after=()):
    return riff(*before, chunk(b"fmt ", fmt_body), chunk(b"data", data), *after)


RECORDER_CHUNKS = (chunk(b"JUNK", bytes(28)), chunk(b"bext", b"Recorder description".ljust(602)),
                   chunk(b"iXML", b"<?xml version=\"1.0\"?><BWFXML></BWFXML>"))


def ds64(riff_size, data_size, frames):
    return chunk(b"ds64", struct.pack("<QQQI", riff_size, data_size, frames, 0))


def rf64_header(fmt_body, data_size, magic=b"RF64", before=()):
    block_align = struct.unpack_from("<H", fmt_body, 12)[0]
    rest = b"".join(before) + chunk(b"fmt ", fmt_body) + b"data" + struct.pack("<I", 0xFFFFFFFF)
    riff_size = 4 + len(ds64(0, 0, 0)) + len(rest) + data_size
    return (magic + struct.pack("<I", 0xFFFFFFFF) + b"WAVE" +
            ds64(riff_size, data_size, data_size // block_align) + rest)


# EBU Tech 3285 (version 2): the fields before the coding history, 602 bytes in all.
BEXT_FIELDS = "<256s32s32s10s8sIIH64s5h180s"


def bext(description, time_reference, history=""):
    fixed = struct.pack(BEXT_FIELDS, description.encode(), b"Field recorder", b"REF-0042",
                        b"2026-12-20", b"06:30:15", time_reference & 0xFFFFFFFF,
                        time_reference >> 32, 2, bytes(64), -2300, 500, -100, -900, -1500,
                        bytes(180))
    return fixed + history.encode()


def ixml(family=None, total=0, index=0, rate=None, flag="NDF", tracks=None, names=None):
    body = '<?xml version="1.0" encoding="UTF-8"?><BWFXML><IXML_VERSION>1.5</IXML_VERSION>'
    for tag, text in (names or {}).items():
        body += f"<{tag}>{text}</{tag}>"
    if rate is not None:
        body += (f"<SPEED><TIMECODE_RATE>{rate}</TIMECODE_RATE>"
                 f"<TIMECODE_FLAG>{flag}</TIMECODE_FLAG></SPEED>")
    if family is not None:
        body += (f"<FILE_SET><TOTAL_FILES>{total}</TOTAL_FILES><FAMILY_UID>{family}</FAMILY_UID>"
                 f"<FILE_SET_INDEX>{index}</FILE_SET_INDEX></FILE_SET>")
    if tracks is not None:
        body += f"<TRACK_LIST><TRACK_COUNT>{len(tracks)}</TRACK_COUNT>"
        for channel, interleave, name, function in tracks:
            body += (f"<TRACK><CHANNEL_INDEX>{channel}</CHANNEL_INDEX><INTERLEAVE_INDEX>"
                     f"{interleave}</INTERLEAVE_INDEX><NAME>{name}</NAME><FUNCTION>{function}"
                     "</FUNCTION></TRACK>")
        body += "</TRACK_LIST>"
    return (body + "</BWFXML>\r\n").encode()


def take_track(fmt_body, data, family_uid, total_files, index, time_reference):
    return wav(fmt_body, data, before=(
        chunk(b"bext", bext(f"track {index}", time_reference, "A=PCM,T=recorder\r\n")),
        chunk(b"iXML", ixml(family_uid, total_files, index))))


def natural_key(name):
    """The order of scan and of expanded wildcards: digits as numbers, letters without case, and
    byte order between names that are otherwise equal."""
    parts = re.split(r"(\d+)", name)
    return ([int(p) if i % 2 else p.lower() for i, p in enumerate(parts)], name)


def list_info(**texts):
    body = b"INFO"
    for key, text in texts.items():
        body += chunk(key.encode("ascii"), text.encode("utf-8") + b"\0")
    return body


def pattern(size, seed=1):
    return bytes((i * 31 + seed * 17 + (i >> 8)) & 0xFF for i in range(size))


def samples(frames, channels=2, width=2, seed=1):
    return pattern(frames * channels * width, seed)


MIB = 1 << 20


def sound(size, seed):
    block = bytes((i * seed + (i >> 8)) & 0xFF for i in range(MIB))
    return (block * (size // MIB + 1))[:size]


def pcm_header(data_size, channels=2, rate=44100, width=2):
    pad = data_size % 2
    return (b"RIFF" + struct.pack("<I", 36 + data_size + pad) + b"WAVE" + chunk(b"fmt ", fmt(
        PCM, channels, rate, width * 8)) + b"data" + struct.pack("<I", data_size))


def pcm(data, channels=2, rate=44100, width=2):
    return pcm_header(len(data), channels, rate, width) + data + b"\0" * (len(data) % 2)


def write(path, data, truncate=None):
    with open(path, "wb") as f:
        f.write(data if truncate is None else data[:truncate])
    return path


def write_pcm(path, frames=100, channels=2, width=2, rate=44100, seed=1):
    data = samples(frames, channels, width, seed)
    write(path, pcm(data, channels, rate, width))
    return data


def sparse_wav(path, header, data_size, markers):
    with open(path, "wb") as f:
        f.write(header)
        f.truncate(len(header) + data_size)
        for at, value in markers:
            f.seek(len(header) + at)
            f.write(value)
    return len(header)


def chunks_of(data):
    out, at = [], 12
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack_from("<I", data, at + 4)[0]
        out.append((tag, size, at + 8))
        if tag == b"data":
            break
        at += 8 + size + (size & 1)
    return out


def data_position(path):
    with open(path, "rb") as f:
        head = f.read(1 << 20)  # recorders put up to several hundred KiB before the data
    offset, size = next((body, size) for tag, size, body in chunks_of(head) if tag == b"data")
    if head[:4] in (b"RF64", b"BW64") and size == 0xFFFFFFFF:
        size = struct.unpack_from("<Q", head, 28)[0]
    return offset, size


def data_bytes(path):
    offset, size = data_position(path)
    with open(path, "rb") as f:
        f.seek(offset)
        return f.read(size)


# --- what a join leaves ----------------------------------------------------------------------


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def temporaries(folder):
    return sorted(n for n in os.listdir(folder) if n.startswith("~vorlandix-"))


def settle(folder, quiet=0.3, limit=10.0):
    """Waits until the folder's listing has not changed for `quiet` seconds (at most `limit`):
    under Wine the wineserver closes a killed program's files, and deletes those marked for
    deletion, a moment after the process is gone, later still on a busy machine."""
    deadline = time.monotonic() + limit
    listing = sorted(os.listdir(folder))
    while time.monotonic() < deadline:
        time.sleep(quiet)
        now = sorted(os.listdir(folder))
        if now == listing:
            return
        listing = now


def temporaries_left(folder, kept=(), limit=10.0):
    """The temporaries in a folder but those in `kept`, once an ended program's are gone: under
    Wine the wineserver deletes the files that go with a killed program's handles on its own
    time, which on a busy machine may come after a quiet spell that settle() takes for the end.
    One still there after `limit` seconds stays."""
    deadline = time.monotonic() + limit
    while True:
        left = [n for n in temporaries(folder) if n not in kept]
        if not left or time.monotonic() >= deadline:
            return left
        time.sleep(0.01)


# --- the program's texts ---------------------------------------------------------------------


class Texts(dict):
    """The program's text table as the build wrote it (tests/texts.json in the build folder)."""

    def __init__(self, build_dir):
        with open(os.path.join(build_dir, "tests", "texts.json"), encoding="utf-8") as f:
            super().__init__(json.load(f))

    def __missing__(self, key):
        raise KeyError(f"{key} is not in the program's text table")


# --- the programs ----------------------------------------------------------------------------


class Program:
    def __init__(self, exe, runner=None):
        self.exe = os.path.abspath(exe)
        self.runner = runner or None
        self.wine = self.runner is not None

    def command(self, *args):
        return ([self.runner] if self.runner else []) + [self.exe, *args]

    def run(self, *args, cwd=None, env=None, stdin=None, language=None, file_size_limit=None,
            timeout=600):
        def limit_file_size():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, resource.RLIM_INFINITY))

        if language is not None and not self.wine:
            env = dict(os.environ if env is None else env, LC_ALL=language)
        feed = {"input": stdin} if stdin is not None else {"stdin": subprocess.DEVNULL}
        done = subprocess.run(self.command(*args), cwd=cwd, env=env, capture_output=True,
                              timeout=timeout, **feed,
                              preexec_fn=limit_file_size if file_size_limit is not None else None)
        return Result(done, self)

    def run_in(self, folder, *args, language="C", **options):
        return self.run(*args, cwd=folder, language=language, **options)

    def start(self, *args, cwd=None, env=None):
        return subprocess.Popen(self.command(*args), cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)

    def text(self, data, errors="strict"):
        return data.decode("cp932" if self.wine else "utf-8", errors).replace("\r\n", "\n")


class Result(subprocess.CompletedProcess):
    """A finished run: CompletedProcess's fields, and its output as text (undecodable bytes
    shown as U+FFFD, so that a message still shows what came)."""

    def __init__(self, done, program):
        super().__init__(done.args, done.returncode, done.stdout, done.stderr)
        self.code = done.returncode
        self.raw_out = done.stdout
        self.out = program.text(done.stdout, "replace")
        self.err = program.text(done.stderr, "replace")

    def __repr__(self):
        return f"exit {self.code}\nstdout: {self.out}\nstderr: {self.err}"


# The program of this pytest run, as conftest.py's pytest_configure records it.
_configured = None


def configure(exe, runner=None):
    global _configured
    _configured = Program(exe, runner) if exe else None
    return _configured


def configured_program():
    return _configured
