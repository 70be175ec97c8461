"""vorlandix-cli as a command-line tool: one parser for every command, usage errors that name
the argument, messages prefixed and in the user's language, -q, a reason for every unusable
file, unfinalized recordings and --ignore-length, --list and scan --paths, name order, and
names that code page 932 cannot hold (Windows build)."""
import errno
import json
import os
import pathlib
import pty
import re
import shutil
import subprocess
import struct

import pytest

from testkit import PCM, Result, chunk, configured_program, fmt, pattern, riff, wav, write

PROGRAM = configured_program()
WINE, run = PROGRAM.wine, PROGRAM.run_in

STEREO16 = fmt(PCM, 2, 44100, 16)
PREFIX = "vorlandix-cli: "


def pcm(path, data):
    return write(path, wav(STEREO16, data))


USAGE = [
    ([], "info"),
    (["frobnicate"], "frobnicate"),
    (["--output=o.wav"], "--output=o.wav"),
    (["info", "--jsn", "x.wav"], "--jsn"),
    (["info"], "--help"),
    (["join", "a.wav", "b.wav"], "output"),
    (["join", "-o", "x.wav"], "--help"),
    (["join", "--rf64", "--no-rf64", "-o", "x.wav", "a.wav"], "rf64"),
    (["scan"], "dir"),
    (["scan", "a", "b"], "b"),
    (["scan", "--json", "--paths", "."], "--paths"),
]


@pytest.mark.parametrize("args,named", USAGE, ids=[" ".join(u[0]) or "none" for u in USAGE])
def test_usage_errors_say_what_was_wrong_and_exit_2(tmp_path, args, named):
    pcm(tmp_path / "a.wav", bytes(40))  # what a command run despite the error would show
    result = run(tmp_path, *args)
    assert (result.code, result.out) == (2, ""), result
    assert result.err.startswith(PREFIX) and named in result.err and result.err.count("\n") == 1


def commands_of(help_text):
    listed = help_text.split("\nCommands:\n", 1)[1].split("\n\n", 1)[0]
    return [line.split()[0] for line in listed.split("\n") if line.startswith("  ") and
            not line.startswith("   ")]


def test_version_and_help_on_every_command_and_help_command_as_git_help(tmp_path):
    version = run(tmp_path, "--version")
    assert (version.code, version.out.strip()) == (0, "vorlandix-cli 1.0")
    top = run(tmp_path, "--help")
    commands = commands_of(top.out)
    assert commands == ["info", "scan", "join", "merge", "split", "help"]
    assert run(tmp_path, "help").out == top.out
    for command in [[]] + [[c] for c in commands]:
        result = run(tmp_path, *command, "--help")
        assert result.code == 0 and result.out.startswith("Usage: vorlandix-cli"), result
        assert [line for line in result.out.split("\n") if len(line) > 80] == [], command
        assert "\n  -q, --quiet " in result.out and "\n  -h, --help " in result.out, command
        if command:
            assert run(tmp_path, "help", *command).out == result.out, command
    unknown = run(tmp_path, "help", "frobnicate")
    assert (unknown.code, unknown.out) == (2, "")
    assert "frobnicate" in unknown.err and "merge" in unknown.err


# What each value is shown to take, as coreutils show it.
PLACEHOLDERS = [("info", "--list FILE"), ("join", "-o, --output FILE"), ("join", "--list FILE"),
                ("join", "--order given|time"), ("merge", "-o, --output FILE"),
                ("merge", "--order given|set"), ("scan", "DIR")]


def test_help_says_what_each_value_takes(tmp_path):
    helps = {command: run(tmp_path, command, "--help").out for command, _ in PLACEHOLDERS}
    assert [(c, p) for c, p in PLACEHOLDERS if p not in helps[c]] == []


FLAG_VALUES = [["join", "--dry-run=no"], ["join", "--dry-run="], ["join", "--force=yes"],
               ["join", "--json=true"], ["merge", "--rf64=0"], ["join", "--quiet=1"],
               ["info", "--json=no"], ["--quiet=no", "join"]]


@pytest.mark.parametrize("args", FLAG_VALUES, ids=[" ".join(a) for a in FLAG_VALUES])
def test_a_flag_given_a_value_is_refused_before_anything_is_written(tmp_path, args):
    pcm(tmp_path / "a.wav", bytes(40))
    flag = next(a for a in args if "=" in a).split("=")[0]
    result = run(tmp_path, *args, "-o", "out.wav", "a.wav", "a.wav")
    assert (result.code, result.out) == (2, ""), result
    assert result.err.startswith(PREFIX + flag + " ") and result.err.count("\n") == 1, result
    assert os.listdir(tmp_path) == ["a.wav"]


@pytest.mark.skipif(WINE, reason="a terminal of the Windows console is not a pseudo-terminal")
def test_wav_data_for_a_terminal_are_refused_as_gzip_refuses_them(tmp_path):
    pcm(tmp_path / "a.wav", bytes(40))
    leader, follower = pty.openpty()
    try:
        def to_terminal(*args):
            done = subprocess.run(PROGRAM.command(*args), cwd=tmp_path, stdout=follower,
                                  stderr=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                  env=dict(os.environ, LC_ALL="C"), timeout=60)
            return done.returncode, done.stderr.decode()
        assert to_terminal("join", "-o", "-", "a.wav", "a.wav") == \
            (2, PREFIX + "WAV data are not written to a terminal: redirect standard output, or "
             "give -o FILE\n")
        assert to_terminal("merge", "-o", "-", "a.wav", "a.wav")[0] == 2
        assert to_terminal("join", "-n", "-o", "-", "a.wav", "a.wav") == (0, "")
    finally:
        os.close(follower)
        os.close(leader)


def test_options_anywhere_and_double_dash_ends_them(tmp_path):
    pcm(tmp_path / "a.wav", bytes(400))
    pcm(tmp_path / "--json", bytes(40))
    record = json.loads(run(tmp_path, "info", "a.wav", "--json").out)
    assert (record["path"], record["dataSize"]) == ("a.wav", 400)
    assert record["duration"] == pytest.approx(100 / 44100, abs=1e-6)
    result = run(tmp_path, "-q", "info", "--", "--json")
    assert result.code == 0 and result.out.startswith("--json: 44100Hz 16Bit Stereo, 40 data"), \
        result
    assert run(tmp_path, "join", "-oout.wav", "a.wav", "a.wav", "-q").code == 0
    assert run(tmp_path, "join", "--output=out2.wav", "--quiet", "a.wav", "a.wav").code == 0
    assert (tmp_path / "out.wav").read_bytes() == (tmp_path / "out2.wav").read_bytes()


@pytest.mark.skipif(WINE, reason="Wine runs in the project's Japanese locale")
@pytest.mark.parametrize("env,japanese", [({"LC_ALL": "ja_JP.UTF-8"}, True),
                                          ({"LC_MESSAGES": "ja_JP.UTF-8"}, True),
                                          ({"LANG": "ja_JP.UTF-8"}, True),
                                          ({"LC_ALL": "C", "LANG": "ja_JP.UTF-8"}, False),
                                          ({}, False)])
def test_messages_follow_the_locale(tmp_path, env, japanese):
    clean = {k: v for k, v in os.environ.items() if k not in ("LC_ALL", "LC_MESSAGES", "LANG")}
    clean.update(env)
    result = run(tmp_path, "info", "--list", "absent.txt", env=clean, language=clean.get("LC_ALL"))
    expected = "absent.txt: リストを読み込めません: " if japanese else \
        "absent.txt: the list cannot be read: "
    expected += os.strerror(errno.ENOENT)
    assert (result.code, result.err) == (1, PREFIX + expected + "\n")


def test_quiet_leaves_errors_only(tmp_path):
    pcm(tmp_path / "a.wav", bytes(40))
    loud = run(tmp_path, "join", "-o", "out.wav", "a.wav", "a.wav")
    assert loud.code == 0 and loud.err.startswith(PREFIX) and "out.wav" in loud.err
    quiet = run(tmp_path, "join", "-q", "--force", "-o", "out.wav", "a.wav", "a.wav")
    assert (quiet.code, quiet.err) == (0, "")
    exists = run(tmp_path, "-q", "join", "-o", "out.wav", "a.wav", "a.wav")
    assert exists.code == 1 and exists.err.startswith(PREFIX + "out.wav: ")
    assert "--force" in exists.err


def bad_files(folder):
    """(name, English reason) for one file of each kind of damage."""
    os.mkdir(folder / "folder.wav")
    fmt_chunk = chunk(b"fmt ", STEREO16)
    files = {
        "text.wav": b"just some text, not a WAV file",
        "no-fmt.wav": riff(chunk(b"LIST", b"INFO"), chunk(b"data", bytes(8))),
        "fmt-14.wav": riff(chunk(b"fmt ", STEREO16[:14]), chunk(b"data", bytes(8))),
        "no-data.wav": riff(fmt_chunk, chunk(b"LIST", b"INFO")),
        "past-end.wav": riff(fmt_chunk, chunk(b"LIST", b"INFO", size=5000),
                             chunk(b"data", bytes(8))),
        "rf64-no-ds64.wav": riff(fmt_chunk, chunk(b"data", bytes(8)), magic=b"RF64"),
        "fmt-after-data.wav": riff(chunk(b"data", bytes(8)), fmt_chunk),
    }
    for name, data in files.items():
        write(folder / name, data)
    return [("absent.wav", "no such file"), ("folder.wav", "not a regular file"),
            ("text.wav", "not a RIFF/WAVE file"), ("no-fmt.wav", "no fmt chunk"),
            ("fmt-14.wav", "fmt chunk too short for its format"), ("no-data.wav", "no data chunk"),
            ("past-end.wav", "a chunk runs past the end of the file"),
            ("rf64-no-ds64.wav", "RF64 without a ds64 chunk"),
            ("fmt-after-data.wav", "the fmt chunk follows the data chunk")]


def test_every_unusable_file_has_its_reason(tmp_path):
    cases = bad_files(tmp_path)
    pcm(tmp_path / "good.wav", bytes(40))
    names = [name for name, _ in cases]
    info = run(tmp_path, "info", "--json", *names)
    assert info.code == 1
    assert [(r["path"], r["usable"], r["reason"]) for r in map(json.loads, info.out.splitlines())] \
        == [(name, False, reason) for name, reason in cases]
    text = run(tmp_path, "info", *names).out.splitlines()
    join = run(tmp_path, "join", "-o", "out.wav", "good.wav", *names)
    assert join.code == 1 and not (tmp_path / "out.wav").exists()
    lines = join.err.splitlines()
    for (name, reason), line, shown in zip(cases, lines, text):
        assert line.startswith(f"{PREFIX}{name}: ") and shown.startswith(f"{name}: ")
        if not WINE:
            # A JSON record keeps the program's fixed reason; a person reads the system's words.
            said = os.strerror(errno.ENOENT) if name == "absent.wav" else reason
            assert (line, shown) == (f"{PREFIX}{name}: {said}", f"{name}: {said}")


# (name, the data chunk's size field, data bytes there); 4-byte frames
UNFINALIZED = [("zero", 0, 4002), ("all-ones", 0xFFFFFFFF, 4000), ("past-the-end", 90000, 4003)]


@pytest.mark.parametrize("name,field,present", UNFINALIZED, ids=[u[0] for u in UNFINALIZED])
def test_unfinalized_recordings_are_refused_unless_their_length_is_ignored(tmp_path, name, field,
                                                                           present):
    data = pattern(present, 7)
    write(tmp_path / "cut.wav", riff(chunk(b"fmt ", STEREO16), size=0) + b"data" +
          struct.pack("<I", field) + data)
    pcm(tmp_path / "good.wav", pattern(400, 1))
    record = json.loads(run(tmp_path, "info", "--json", "cut.wav").out)
    assert (record["usable"], record["dataSize"]) == (False, field)
    assert record["reason"] == (f"unfinalized: the data size says {field:,} bytes, the file holds "
                                f"{present:,}")
    scan = run(tmp_path, "scan", ".").out
    assert f"({'unfinalized' if not WINE else ''}" in scan and "cut.wav" in scan
    refused = run(tmp_path, "join", "-o", "out.wav", "good.wav", "cut.wav")
    assert refused.code == 1 and not (tmp_path / "out.wav").exists()
    assert refused.err.startswith(PREFIX + "cut.wav: ") and "--ignore-length" in refused.err
    joined = run(tmp_path, "join", "--ignore-length", "-o", "out.wav", "good.wav", "cut.wav")
    assert joined.code == 0, joined
    whole = present - present % 4
    assert (tmp_path / "out.wav").read_bytes()[44:] == pattern(400, 1) + data[:whole]


def test_scan_lists_in_natural_order_and_its_paths_feed_a_join(tmp_path):
    folder = tmp_path / "takes"
    folder.mkdir()
    names = ["b.wav", "A.wav", "take_10.wav", "c.WAV", "a.wav", "take_2.wav", "10.wav", "9.wav"]
    for i, name in enumerate(names):
        pcm(folder / name, pattern(4 * (i + 1), i))
    write(folder / "notes.wav", b"not a wav")
    lines = run(tmp_path, "scan", "takes").out.splitlines()
    # Digits as numbers and letters without case, as the Windows file manager sorts; paths as
    # the system's users write them.
    natural = ["9.wav", "10.wav", "A.wav", "a.wav", "b.wav", "c.WAV", "take_2.wav", "take_10.wav"]
    listed = natural[:6] + ["notes.wav"] + natural[6:]
    folder = "takes\\" if WINE else "takes/"
    assert [line.split(": ")[0] for line in lines] == [folder + n for n in listed]
    assert lines[0].endswith(" s")  # the duration
    paths = run(tmp_path, "scan", "takes", "--paths")
    assert paths.out.splitlines() == [folder + n for n in natural]
    assert run(tmp_path, "scan", "takes/", "--paths").out == paths.out.replace("\\", "/")
    join = run(tmp_path, "join", "-o", "out.wav", "--list", "-", stdin=paths.raw_out)
    assert join.code == 0, join
    expected = b"".join(pattern(4 * (names.index(n) + 1), names.index(n)) for n in natural)
    assert (tmp_path / "out.wav").read_bytes()[44:] == expected
    for name in ("nowhere", "/nowhere-at-all"):  # a leading slash is a path, never an option
        missing = run(tmp_path, "scan", name)
        assert (missing.code, missing.out) == (1, ""), missing
        assert missing.err == PREFIX + name + (": フォルダーがありません\n" if WINE else
                                               ": no such folder\n"), missing
    # A file is no folder; a folder that may not be read says so.
    not_folder = run(tmp_path, "scan", "takes/a.wav")
    assert (not_folder.code, not_folder.err) == (1, PREFIX + "takes/a.wav: " + (
        "フォルダーではありません\n" if WINE else "not a folder\n")), not_folder
    if not WINE:
        # The system's own account of why: a link to itself leads nowhere it can read.
        os.symlink("loop", tmp_path / "loop")
        loop = run(tmp_path, "scan", "loop")
        assert (loop.code, loop.err) == (1, PREFIX + "loop: the folder cannot be read: " +
                                         os.strerror(errno.ELOOP) + "\n"), loop


def test_a_list_of_thousands_with_bom_crlf_and_empty_lines(tmp_path):
    count = 5000
    names = [f"in{i:04}.wav" for i in range(count)]
    for i, name in enumerate(names):
        pcm(tmp_path / name, struct.pack("<I", i))
    listing = "\ufeff" + "\r\n".join(names[:10]) + "\r\n\r\n" + "\n".join(names[10:]) + "\n"
    write(tmp_path / "list.txt", listing.encode("utf-8"))
    result = run(tmp_path, "join", "-o", "out.wav", "--list", "list.txt")
    assert result.code == 0, result
    out = (tmp_path / "out.wav").read_bytes()
    assert out[44:] == b"".join(struct.pack("<I", i) for i in range(count))
    assert struct.unpack_from("<I", out, 40)[0] == 4 * count


def test_a_list_that_names_no_file_is_a_usage_error(tmp_path):
    write(tmp_path / "empty.txt", b"")
    write(tmp_path / "blank.txt", b"\xef\xbb\xbf\r\n\n")
    (tmp_path / "no-takes").mkdir()
    paths = run(tmp_path, "scan", "no-takes", "--paths")
    assert (paths.code, paths.out) == (0, "")
    for args, stdin in ((["join", "-o", "out.wav", "--list", "empty.txt"], None),
                        (["join", "-o", "out.wav", "--list", "blank.txt"], None),
                        (["join", "-o", "out.wav", "--list", "-"], paths.raw_out),
                        (["info", "--list", "empty.txt"], None)):
        result = run(tmp_path, *args, stdin=stdin)
        assert (result.code, result.out) == (2, ""), result
        assert result.err.startswith(PREFIX) and result.err.count("\n") == 1, result
        if not WINE:
            assert "no input was given" in result.err, result
        assert not (tmp_path / "out.wav").exists()


# The system takes a name as ending at a NUL byte: "b.wav" would be joined for "b.wav\0.bak".
def test_a_nul_byte_in_a_list_is_refused_with_its_line(tmp_path):
    pcm(tmp_path / "a.wav", pattern(40, 1))
    pcm(tmp_path / "b.wav", pattern(40, 2))
    write(tmp_path / "list.txt", b"a.wav\r\n\nb.wav\0.bak\na.wav\n")
    for args in (["join", "-o", "out.wav"], ["info"]):
        result = run(tmp_path, *args, "--list", "list.txt")
        assert (result.code, result.out) == (1, ""), result
        assert result.err.startswith(PREFIX + "list.txt: ") and " 3" in result.err, result
        if not WINE:
            assert result.err == PREFIX + "list.txt: line 3 holds a NUL byte, which no file " \
                "name can\n"
        assert not (tmp_path / "out.wav").exists()


# Part of a frame at the end of an input would shift every later input's samples.
def test_data_ending_in_part_of_a_frame_give_their_whole_frames(tmp_path):
    a, b, c = pattern(402, 1), pattern(400, 2), pattern(41, 3)
    pcm(tmp_path / "a.wav", a)
    pcm(tmp_path / "b.wav", b)
    pcm(tmp_path / "c.wav", c)
    result = run(tmp_path, "join", "-o", "out.wav", "a.wav", "b.wav", "c.wav")
    assert result.code == 0, result
    lines = result.err.splitlines()
    warning = PREFIX + ("警告: " if WINE else "warning: ")
    assert lines[0].startswith(warning + "a.wav: ") and " 2 " in lines[0], result
    assert lines[1].startswith(warning + "c.wav: ") and " 1 " in lines[1], result
    if not WINE:
        assert lines[0] == warning + "a.wav: the last 2 data bytes are not a whole frame of 4 " \
            "bytes and are left out"
    out = (tmp_path / "out.wav").read_bytes()
    assert struct.unpack_from("<I", out, 4)[0] == 36 + 840
    assert struct.unpack_from("<I", out, 40)[0] == 840
    assert out[44:] == a[:400] + b + c[:40]
    quiet = run(tmp_path, "join", "-q", "--force", "-o", "out.wav", "a.wav", "b.wav")
    assert (quiet.code, quiet.err) == (0, "")


@pytest.mark.skipif(not WINE, reason="the native build is sanitized: its allocator ends the "
                    "process where memory runs out instead of throwing")
def test_memory_running_out_ends_with_a_message(tmp_path):
    # 75 million names: more than the 32-bit build's 2 GiB of address space holds.
    write(tmp_path / "list.txt", "".join(f"n{i:07}.wav\n" for i in range(3000000)).encode())
    result = run(tmp_path, "join", "-o", "out.wav", *["--list", "list.txt"] * 25)
    assert (result.code, result.out) == (1, ""), result.code
    assert result.err == PREFIX + PROGRAM.text("メモリが足りません".encode("cp932")) + "\n"
    assert sorted(os.listdir(tmp_path)) == ["list.txt"]


@pytest.mark.skipif(WINE, reason="FIFOs are a POSIX kind of file")
def test_a_fifo_never_blocks(tmp_path):
    os.mkfifo(tmp_path / "pipe.wav")
    pcm(tmp_path / "a.wav", bytes(40))
    info = run(tmp_path, "info", "pipe.wav", timeout=20)
    assert (info.code, info.out) == (1, "pipe.wav: not a regular file\n")
    scan = run(tmp_path, "scan", ".", timeout=20)
    assert scan.code == 0 and "./pipe.wav: not a regular file" in scan.out
    join = run(tmp_path, "join", "-o", "out.wav", "a.wav", "pipe.wav", timeout=20)
    assert join.code == 1 and "pipe.wav: not a regular file" in join.err
    # The system has no error for a FIFO as the output: the program's own words say why.
    output = run(tmp_path, "join", "-o", "pipe.wav", "a.wav", "a.wav", timeout=20)
    assert (output.code, output.err) == (1, PREFIX + "cannot create pipe.wav: not a regular file\n")


# A file that cannot be made or opened is said with the system's own words for why, as coreutils
# say it: natively strerror's (in the C locale), under Wine FormatMessage's for the Windows error,
# in the prefix's Japanese locale.
PATH_NOT_FOUND = "パスが見つかりません。"  # ERROR_PATH_NOT_FOUND
FILE_NOT_FOUND = "ファイルが見つかりません。"  # ERROR_FILE_NOT_FOUND
ACCESS_DENIED = "アクセスが拒否されました。"  # ERROR_ACCESS_DENIED


def system_words(code, windows_words):
    return windows_words if WINE else os.strerror(code)


def locked_folder(path):
    """A folder that admits no new file, and the undo: natively one without write permission,
    which the user nobody (root ignores modes) or an ordinary user meets; under Wine, which runs
    in root's prefix, an immutable one."""
    path.mkdir()
    if not WINE:
        path.chmod(0o555)
        return lambda: path.chmod(0o755)
    if os.geteuid() != 0 or subprocess.run(["chattr", "+i", str(path)],
                                           capture_output=True).returncode != 0:
        pytest.skip("an immutable folder needs root and a file system that has them")
    return lambda: subprocess.run(["chattr", "-i", str(path)], check=True)


def run_as_nobody(folder, *args):
    """The native program run by the user nobody from a copy in folder, which nobody can reach
    (the checkout need not be)."""
    os.chmod(folder, 0o755)
    program = shutil.copy(PROGRAM.exe, folder / "vorlandix-cli")
    done = subprocess.run([program, *args], cwd=folder, env=dict(os.environ, LC_ALL="C"),
                          capture_output=True, stdin=subprocess.DEVNULL, timeout=120,
                          preexec_fn=as_nobody)
    os.unlink(program)
    return Result(done, PROGRAM)


def as_nobody():
    os.setgid(65534)
    os.setuid(65534)


def run_in_rights(folder, *args):
    """As an ordinary user: natively nobody where the tests run as root."""
    if not WINE and os.geteuid() == 0:
        return run_as_nobody(folder, *args)
    return run(folder, *args)


# (case, the output's name, the system's error natively, the Windows error's words under Wine)
OUTPUT_FAILURES = [
    ("missing-folder", "nowhere/out.wav", errno.ENOENT, PATH_NOT_FOUND),
    ("read-only-folder", "locked/out.wav", errno.EACCES, ACCESS_DENIED),
    ("a-folder", "takes", errno.EISDIR, ACCESS_DENIED),
]
# Each command that writes, with the output's name where {} stands.
WRITERS = [["join", "-o", "{}", "a.wav", "b.wav"], ["merge", "-o", "{}", "a.wav", "b.wav"],
           ["split", "--tracks", "1-2", "-o", "{}", "a.wav"]]


@pytest.mark.parametrize("writer", WRITERS, ids=[w[0] for w in WRITERS])
@pytest.mark.parametrize("case, output, code, words", OUTPUT_FAILURES,
                         ids=[c[0] for c in OUTPUT_FAILURES])
def test_an_output_that_cannot_be_created_says_the_systems_cause(folder, writer, case, output,
                                                                code, words):
    top = pathlib.Path(folder)
    pcm(top / "a.wav", pattern(400, 1))
    pcm(top / "b.wav", pattern(400, 2))
    (top / "takes").mkdir()
    undo = locked_folder(top / "locked")
    try:
        result = run_in_rights(top, *[arg.format(output) for arg in writer])
    finally:
        undo()
    said = (f"{output}: 出力ファイルを作成できません: " if WINE else f"cannot create {output}: ")
    assert (result.code, result.err) == (1, PREFIX + said + system_words(code, words) + "\n")
    assert sorted(os.listdir(top)) == ["a.wav", "b.wav", "locked", "takes"]
    assert os.listdir(top / "locked") == [] and os.listdir(top / "takes") == []


LIST_UNREADABLE = "リストを読み込めません" if WINE else "the list cannot be read"
# (case, the command, the name it cannot open, the words shown after the name, the system's
#  error natively, the Windows error's words under Wine); an info line goes to stdout.
INPUT_FAILURES = [
    ("missing-input", ["join", "-o", "out.wav", "a.wav", "gone.wav"], "gone.wav", "",
     errno.ENOENT, FILE_NOT_FOUND),
    ("missing-track", ["merge", "-o", "out.wav", "a.wav", "gone.wav"], "gone.wav", "",
     errno.ENOENT, FILE_NOT_FOUND),
    ("missing-info", ["info", "gone.wav"], "gone.wav", "", errno.ENOENT, FILE_NOT_FOUND),
    ("missing-list", ["join", "-o", "out.wav", "--list", "gone.txt"], "gone.txt",
     LIST_UNREADABLE + ": ", errno.ENOENT, FILE_NOT_FOUND),
    ("a-folder-as-list", ["join", "-o", "out.wav", "--list", "takes"], "takes",
     LIST_UNREADABLE + ": ", errno.EISDIR, ACCESS_DENIED),
    # Natively only: Wine's root reads any file.
    ("unreadable-input", ["join", "-o", "out.wav", "a.wav", "secret.wav"], "secret.wav", "",
     errno.EACCES, None),
    ("unreadable-list", ["join", "-o", "out.wav", "--list", "secret.txt"], "secret.txt",
     LIST_UNREADABLE + ": ", errno.EACCES, None),
]
RUN_INPUT_FAILURES = [f for f in INPUT_FAILURES if not (WINE and f[5] is None)]


@pytest.mark.parametrize("case, args, name, shown, code, words", RUN_INPUT_FAILURES,
                         ids=[f[0] for f in RUN_INPUT_FAILURES])
def test_an_input_or_list_that_cannot_be_opened_says_the_systems_cause(folder, case, args, name,
                                                                      shown, code, words):
    top = pathlib.Path(folder)
    pcm(top / "a.wav", pattern(400, 1))
    (top / "takes").mkdir()
    pcm(top / "secret.wav", pattern(400, 2))
    write(top / "secret.txt", b"a.wav\n")
    os.chmod(top / "secret.wav", 0)
    os.chmod(top / "secret.txt", 0)
    result = run_in_rights(top, *args)
    line = f"{name}: {shown}{system_words(code, words)}\n"
    if args[0] == "info":
        assert (result.code, result.out, result.err) == (1, line, "")
    else:
        assert (result.code, result.err) == (1, PREFIX + line)
    assert not (top / "out.wav").exists()


# Natively a path may be as long as the system takes (PATH_MAX with its terminator); the Windows
# program's ANSI functions take 259 bytes.
PATH_LIMIT = 259 if WINE else 4095


def test_paths_up_to_the_systems_limit_join_and_longer_ones_are_refused_with_it(tmp_path):
    deep = tmp_path
    while len(str(deep.relative_to(tmp_path))) < 300:
        deep = deep / ("d" * 50)
    deep.mkdir(parents=True)
    pcm(deep / "a.wav", pattern(40, 1))
    pcm(tmp_path / "b.wav", pattern(40, 2))
    deep_name = str((deep / "a.wav").relative_to(tmp_path))
    too_long = "a" * (PATH_LIMIT + 1)
    for name in ([too_long] if WINE else [too_long, "/".join(["."] * 2048) + "/b.wav"]):
        result = run(tmp_path, "join", "-o", "out.wav", name, "b.wav")
        said = f"パスが {PATH_LIMIT} バイトを超えています" if WINE else \
            f"path longer than {PATH_LIMIT} bytes"
        assert (result.code, result.err) == (1, f"{PREFIX}{name}: {said}\n"), result
    result = run(tmp_path, "join", "-o", "out.wav", deep_name, "b.wav")
    if WINE:
        assert result.code == 1 and f"{deep_name}: パスが 259 バイトを超えています" in result.err
    else:
        assert result.code == 0, result
        assert (tmp_path / "out.wav").read_bytes()[44:] == pattern(40, 1) + pattern(40, 2)


@pytest.mark.skipif(not WINE, reason="names beyond code page 932 concern the Windows build")
def test_names_code_page_932_cannot_hold_are_refused_never_approximated(tmp_path):
    # Best fit would turn "ü" into "u": the look-alike file must stay out of every join.
    pcm(tmp_path / "ü.wav", pattern(40, 1))
    pcm(tmp_path / "u.wav", pattern(40, 2))
    pcm(tmp_path / "日本.wav", pattern(40, 3))
    before = (tmp_path / "u.wav").read_bytes()
    # A scan shows the others and says how many it left out, and why.
    scan = run(tmp_path, "scan", ".")
    assert [line.split(": ")[0] for line in scan.out.splitlines()] == [".\\u.wav", ".\\日本.wav"]
    assert scan.err == PREFIX + PROGRAM.text(
        "警告: .: 1 個のファイルを除きました: 名前をコードページ 932 で正確に表せません\n".encode("cp932"))
    assert run(tmp_path, "-q", "scan", ".").err == ""
    result = run(tmp_path, "join", "-o", "out.wav", "日本.wav", "ü.wav")
    assert result.code == 1 and "<U+00FC>.wav" in result.err, result
    assert not (tmp_path / "out.wav").exists()
    result = run(tmp_path, "join", "--force", "-o", "ü.wav", "日本.wav", "日本.wav")
    assert result.code == 1 and "<U+00FC>.wav" in result.err, result
    assert (tmp_path / "u.wav").read_bytes() == before
    write(tmp_path / "list.txt", "日本.wav\nü.wav\n".encode("utf-8"))
    result = run(tmp_path, "join", "-o", "out.wav", "--list", "list.txt")
    assert result.code == 1 and "<U+00FC>.wav" in result.err, result
    assert not (tmp_path / "out.wav").exists()
    # info reports such a name as a file it cannot use, with the reason, in the record every
    # file gets (as a missing one's), named in UTF-8; from a list and a pattern alike.
    for given, paths in ((["ü.wav", "日本.wav", "gone.wav"], ["ü.wav", "日本.wav", "gone.wav"]),
                         (["--list", "list.txt", "gone.wav"], ["日本.wav", "ü.wav", "gone.wav"]),
                         # in the natural order of what stands for each: "<U+00FC>.wav" first
                         (["*.wav", "gone.wav"], ["ü.wav", "u.wav", "日本.wav", "gone.wav"])):
        result = run(tmp_path, "info", "--json", *given)
        records = [json.loads(line) for line in result.raw_out.decode("utf-8").splitlines()]
        assert result.code == 1 and result.err == "", result
        assert [r["path"] for r in records] == paths, given
        unheld = next(r for r in records if r["path"] == "ü.wav")
        gone = next(r for r in records if r["path"] == "gone.wav")
        assert unheld == dict(gone, path="ü.wav",
                              reason="the name cannot be held exactly in code page 932"), given
    result = run(tmp_path, "info", "ü.wav", "日本.wav")
    assert result.code == 1 and result.out.splitlines()[0] == \
        "<U+00FC>.wav: この名前はコードページ 932 で正確に表せません", result
    result = run(tmp_path, "info", "--list", "ü.wav")
    assert result.code == 1 and "<U+00FC>.wav" in result.err, result
    # A name the code page holds joins as any other, from the command line and from a list.
    write(tmp_path / "list.txt", "日本.wav\n日本.wav\n".encode("utf-8"))
    assert run(tmp_path, "join", "-o", "out.wav", "--list", "list.txt").code == 0
    assert (tmp_path / "out.wav").read_bytes()[44:] == pattern(40, 3) * 2


@pytest.mark.skipif(WINE, reason="strace traces the native build")
def test_each_input_is_probed_once_and_an_ordinary_file_without_a_seek(tmp_path):
    names = [f"{i}.wav" for i in range(3)]
    for name in names:
        pcm(tmp_path / name, bytes(400))

    def traced(*args, plain="0"):
        trace = tmp_path / "trace"
        # LeakSanitizer cannot run under ptrace; the sanitised build runs without it here.
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", LC_ALL="C",
                   VORLANDIX_PLAIN_COPY=plain)
        subprocess.run(["strace", "-f", "-e", "trace=%file,lseek", "-o", str(trace), PROGRAM.exe,
                        *args],
                       cwd=tmp_path, env=env, check=True, capture_output=True)
        calls = [c for c in trace.read_text().splitlines() if " execve(" not in c]
        trace.unlink()
        # The descriptors of the inputs, which stay open: the seeks of the output are its own.
        inputs = {c.rsplit("= ", 1)[1] for c in calls
                  if " openat(" in c and any(f'"{n}"' in c for n in names)}
        return ({n: sum(f'"{n}"' in c for c in calls) for n in names},
                sum(any(f" lseek({fd}," in c for fd in inputs) for c in calls))

    assert traced("info", *names) == ({n: 1 for n in names}, 0)
    # The join reads each input through the descriptor its listing opened, at positions of its
    # own, on either copy path: one open and no seek per input. Over an existing output too: the
    # guard that the output is none of the inputs knows them by those descriptors, and looks no
    # name up again (every call that names a file is traced).
    for plain, force in (("0", []), ("1", []), ("0", ["--force"])):
        if force:
            write(tmp_path / "out.wav", b"an older take")
        opens, seeks = traced("join", *force, "-o", "out.wav", *names, plain=plain)
        assert opens == {n: 1 for n in names} and seeks == 0, (plain, force, opens, seeks)
        assert (tmp_path / "out.wav").read_bytes()[44:] == bytes(400 * len(names))
        (tmp_path / "out.wav").unlink()


@pytest.mark.skipif(not WINE, reason="a relay trace is Wine's")
def test_under_wine_each_input_is_opened_once_also_over_an_existing_output(tmp_path):
    names = [f"{i}.wav" for i in range(3)]
    for name in names:
        pcm(tmp_path / name, bytes(400))
    write(tmp_path / "out.wav", b"an older take")
    env = dict(os.environ, VORLANDIX_WINEDEBUG="+relay")
    done = subprocess.run(PROGRAM.command("join", "-q", "--force", "-o", "out.wav", *names),
                          cwd=tmp_path, env=env, capture_output=True, timeout=300)
    assert done.returncode == 0
    trace = done.stderr.decode("latin-1").splitlines()
    opens = {n: sum(1 for line in trace if re.search(rf'Call KERNEL32\.CreateFile[AW]\(\w+ L?"{n}"',
                                                         line)) for n in names}
    assert opens == {n: 1 for n in names}
    assert (tmp_path / "out.wav").read_bytes()[44:] == bytes(400 * len(names))


@pytest.mark.skipif(WINE, reason="prlimit limits the native build")
def test_inputs_beyond_the_descriptors_the_process_may_hold_are_opened_again(tmp_path):
    # 80 descriptors in all: the first inputs stay open from their listing to the join, the
    # others are closed at once and opened again for their data.
    names = [f"{i:03d}.wav" for i in range(150)]
    for i, name in enumerate(names):
        pcm(tmp_path / name, bytes([i]) * 40)
    env = dict(os.environ, LC_ALL="C")
    result = subprocess.run(["prlimit", "--nofile=80:80", PROGRAM.exe, "join", "-o", "out.wav",
                             *names], cwd=tmp_path, env=env, capture_output=True)
    assert result.returncode == 0, result
    assert (tmp_path / "out.wav").read_bytes()[44:] == b"".join(bytes([i]) * 40
                                                                for i in range(150))

