"""vorlandix-cli join against faults from outside the program, run natively and, through a
runner, as the Windows build under Wine, where they reach the C runtime's file functions.

A full disk is the process's file-size limit with SIGXFSZ ignored: a write across it comes back
short and the next one fails, as on a disk that filled up (Wine passes both on to the program).
Every row must exit 1 with its message on stderr, leave no partial output and no temporary
file, keep an old output as it was, and leave each input with the checksum it had before.

Under Wine the wineserver must already run (ctest's wine fixture starts it): a server started
under the limit could not save its own files.
"""
import hashlib
import os
import struct

import pytest

from testkit import pcm, write

MIB = 1 << 20
# Each message names the output; the Japanese texts, as the Japanese locale gives them.
HEADER_FAILED = "vorlandix-cli: {}: ヘッダを書き込めませんでした（空き容量不足？）"
DATA_FAILED = "vorlandix-cli: {}: データを書き込めませんでした（空き容量不足？）"
OUTPUT_IS_INPUT = "vorlandix-cli: {}: 入力ファイルの１つです"


def checksums(folder):
    sums = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            sums[name] = hashlib.sha256(f.read()).hexdigest()
    return sums


def drive_spelling(folder, name):
    return "Z:" + os.path.join(folder, name).replace("/", "\\")


# (row, file-size limit or None, an old out.wav exists, how the output is named, message,
#  whether the row runs natively too: cli_check runs the plain full-disk rows there)
ROWS = [
    ("FullDiskInTheHeader", 20, False, None, HEADER_FAILED, False),
    ("FullDiskInTheMiddleOfABlock", 44 + 5000, False, None, DATA_FAILED, False),
    ("FullDiskAtABlockBoundary", 44 + MIB, False, None, DATA_FAILED, True),
    ("FullDiskWhileReplacing", 44 + 5000, True, None, DATA_FAILED, True),
    ("FullDiskWhileReplacingAtTheHeader", 20, True, None, HEADER_FAILED, True),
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
    assert (done.returncode, program.text(done.stderr)) == (1, message.format(output) + "\n")
    assert checksums(inputs) == before


# A descriptor that cannot stand at the data must not deliver bytes from where the chunk walk
# left it: a.wav is longer than the walk's first block, so the bytes from there would fill its
# data size (a trailing chunk lies behind the data) and join as samples.
def test_a_failed_seek_to_an_inputs_data_is_a_failed_read(request, program, folder):
    preload = request.config.getoption("--seek-fault")
    if not preload:
        pytest.skip("the failing seek is preloaded into the native build alone")
    samples = bytes((i * 7 + (i >> 9)) & 0xFF for i in range(64 * 1024))
    trailing = b"LIST" + struct.pack("<I", 8192) + b"INFO" + bytes(8188)
    write(os.path.join(folder, "a.wav"), pcm(samples) + trailing)
    write(os.path.join(folder, "b.wav"), pcm(bytes(400)))
    before = checksums(folder)
    env = dict(os.environ, LC_ALL="C", LD_PRELOAD=preload, VORLANDIX_FAIL_SEEKS_OF="/a.wav",
               ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0")
    for plain in ("0", "1"):
        env["VORLANDIX_PLAIN_COPY"] = plain
        done = program.run("join", "-o", "out.wav", "a.wav", "b.wav", cwd=folder, env=env)
        assert (done.returncode, done.err) == (
            1, "vorlandix-cli: a.wav: its data cannot be read to the size its header says\n"), done
        assert checksums(folder) == before
