"""vorlandix-cli join against faults from outside the program, run natively and, through a
runner, as the Windows build under Wine, where they reach the C runtime's file functions.

A write that fails is the process's file-size limit with SIGXFSZ ignored: a write across it
comes back short and the next one fails, as on a disk that filled up, but with the system's own
cause, which the message gives (a full disk itself is a small tmpfs, in
test_replacement_attacks.py). Every row must exit 1 with its message on stderr, leave no
partial output and no temporary file, keep an old output as it was, and leave each input with
the checksum it had before. A stream whose reader closes it, or a standard output that is
closed, ends the join with status 1 and, where stderr is there, the cause.

Under Wine the wineserver must already run (ctest's wine fixture starts it): a server started
under the limit could not save its own files.
"""
import errno
import os
import signal
import struct
import subprocess

import pytest

from testkit import MIB, digest, pcm, write

# Each message names the output; the Japanese texts, as the Japanese locale gives them. A failed
# write's message ends in its cause.
HEADER_FAILED = "vorlandix-cli: {}: ヘッダを書き込めませんでした: "
DATA_FAILED = "vorlandix-cli: {}: データを書き込めませんでした: "
OUTPUT_IS_INPUT = "vorlandix-cli: {}: 入力ファイルの１つです"
DISK_FULL = "ディスクの空き容量がありません"
READER_CLOSED = "出力先が読み手によって閉じられました"


def is_size_limit_cause(cause, wine):
    """Natively the system's words for the limit (EFBIG); under Wine, whose mapping of it has no
    words of its own, any cause but a full disk's or a closed reader's."""
    if not wine:
        return cause == os.strerror(errno.EFBIG)
    return cause not in ("", DISK_FULL, READER_CLOSED)


def checksums(folder):
    sums = {}
    for name in sorted(os.listdir(folder)):
        sums[name] = digest(os.path.join(folder, name))
    return sums


def drive_spelling(folder, name):
    return "Z:" + os.path.join(folder, name).replace("/", "\\")


# (row, file-size limit or None, an old out.wav exists, how the output is named, message,
#  whether the row runs natively too: cli_check runs the plain full-disk rows there)
ROWS = [
    ("SizeLimitInTheHeader", 20, False, None, HEADER_FAILED, False),
    ("SizeLimitInTheMiddleOfABlock", 44 + 5000, False, None, DATA_FAILED, False),
    ("SizeLimitAtABlockBoundary", 44 + MIB, False, None, DATA_FAILED, True),
    ("SizeLimitWhileReplacing", 44 + 5000, True, None, DATA_FAILED, True),
    ("SizeLimitWhileReplacingAtTheHeader", 20, True, None, HEADER_FAILED, True),
    # The volume and file index tell the file apart whatever its name (Windows build only).
    ("OutputIsAnInputUnderItsDriveName", None, False, drive_spelling, OUTPUT_IS_INPUT, False),
]


@pytest.fixture
def inputs(folder):
    write(os.path.join(folder, "a.wav"),
          pcm(bytes((i * 7 + (i >> 9)) & 0xFF for i in range(MIB + MIB // 2))))
    write(os.path.join(folder, "b.wav"), pcm(bytes(range(200)) * 2))
    return folder


def pytest_generate_tests(metafunc):
    # Natively both of the command line's copy paths, and only the rows cli_check leaves;
    # the Windows build has one copy path and runs every row.
    if "plain" not in metafunc.fixturenames:
        return
    wine = bool(metafunc.config.getoption("--runner"))
    rows = [row for row in ROWS if wine or row[5]]
    metafunc.parametrize("plain", [None] if wine else ["0", "1"])
    metafunc.parametrize("name, limit, old, spelling, message", [row[:5] for row in rows],
                         ids=[row[0] for row in rows])


def test_each_fault_gives_its_message_and_changes_no_file(program, inputs, plain, name, limit,
                                                          old, spelling, message):
    out = os.path.join(inputs, "out.wav")
    if old:
        write(out, b"the user's file")
    before = checksums(inputs)
    env = dict(os.environ, LC_ALL="ja_JP.UTF-8")
    if plain is not None:
        env["VORLANDIX_PLAIN_COPY"] = plain
    output = spelling(inputs, "a.wav") if spelling else "out.wav"
    done = program.run("join", "--force", "-o", output, "a.wav", "b.wav", cwd=inputs, env=env,
                       file_size_limit=limit)
    said = program.text(done.stderr)
    if limit is None:
        assert (done.returncode, said) == (1, message.format(output) + "\n")
    else:
        head = message.format(output)
        assert done.returncode == 1 and said.startswith(head) and said.endswith("\n"), said
        assert is_size_limit_cause(said[len(head):-1], program.wine), said
    assert checksums(inputs) == before


# A descriptor whose seeks fail must not deliver bytes from where the chunk walk left it: a.wav
# is longer than the walk's first block, so the bytes from there would fill its data size (a
# trailing chunk lies behind the data) and join as samples. The command line's copiers read at
# the data's own position, with no seek, so such a disk still gives the exact samples.
def test_inputs_whose_seeks_fail_still_join_their_own_samples(request, program, folder):
    preload = request.config.getoption("--seek-fault")
    if not preload:
        pytest.skip("the failing seek is preloaded into the native build alone")
    samples = bytes((i * 7 + (i >> 9)) & 0xFF for i in range(64 * 1024))
    trailing = b"LIST" + struct.pack("<I", 8192) + b"INFO" + bytes(8188)
    write(os.path.join(folder, "a.wav"), pcm(samples) + trailing)
    write(os.path.join(folder, "b.wav"), pcm(bytes(400)))
    env = dict(os.environ, LC_ALL="C", LD_PRELOAD=preload, VORLANDIX_FAIL_SEEKS_OF="/a.wav",
               ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0")
    for plain in ("0", "1"):
        env["VORLANDIX_PLAIN_COPY"] = plain
        output = os.path.join(folder, "out.wav")
        done = program.run("join", "-f", "-o", "out.wav", "a.wav", "b.wav", cwd=folder, env=env)
        assert done.returncode == 0, done
        with open(output, "rb") as joined:
            assert joined.read().endswith(samples + bytes(400)), plain


# Standard output as a join or merge to "-" may find it: (row, command, how stdout is given,
# the message that must end the run, or None where stderr is closed too). A reader that stops
# after 1000 bytes leaves the header in the pipe and fails the first block; natively SIGPIPE is
# ignored, as Wine always ignores it. A closed stdout fails the header with the system's words.
STREAM_ENDS = [
    ("JoinReaderStops", "join", "reader", DATA_FAILED + READER_CLOSED),
    ("MergeReaderStops", "merge", "reader", DATA_FAILED + READER_CLOSED),
    ("StdoutClosed", "join", "closed", HEADER_FAILED),
    ("StdoutAndStderrClosed", "join", "both-closed", None),
]


def ignore_sigpipe_and_close(streams):
    def prepare():
        signal.signal(signal.SIGPIPE, signal.SIG_IGN)
        for fd in streams:
            os.close(fd)
    return prepare


@pytest.mark.parametrize("command, stdout, message", [row[1:] for row in STREAM_ENDS],
                         ids=[row[0] for row in STREAM_ENDS])
def test_a_stream_that_cannot_take_the_output_fails_with_its_cause(program, inputs, command,
                                                                   stdout, message):
    env = dict(os.environ, LC_ALL="ja_JP.UTF-8")
    if command == "merge":
        write(os.path.join(inputs, "b.wav"), pcm(bytes(MIB + MIB // 2)))
    closed = {"reader": (), "closed": (1,), "both-closed": (1, 2)}[stdout]
    reader, writer = os.pipe()
    run = subprocess.Popen(program.command(command, "-o", "-", "a.wav", "b.wav"), cwd=inputs,
                           env=env, stdin=subprocess.DEVNULL, stdout=writer,
                           stderr=subprocess.PIPE, preexec_fn=ignore_sigpipe_and_close(closed))
    os.close(writer)
    taken = b""
    while stdout == "reader" and len(taken) < 1000:
        part = os.read(reader, 1000 - len(taken))
        assert part, "the program ended before it wrote 1000 bytes"
        taken += part
    os.close(reader)
    said = program.text(run.communicate(timeout=120)[1])
    assert run.returncode == 1, said
    if message is None:
        return
    head = message.format("-")
    if stdout == "closed":
        assert said.startswith(head) and said[len(head):-1] not in ("", DISK_FULL, READER_CLOSED)
        if not program.wine:
            assert said == head + os.strerror(errno.EBADF) + "\n"
    else:
        assert said == head + "\n"
    assert taken == b"" or taken[:4] == b"RIFF"
