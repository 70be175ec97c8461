"""vorlandix-cli join flushes its complete file before the file takes its name, natively and,
through a runner, as the Windows build under Wine, both for a new name and a replacement.

Natively strace shows the system calls: the last write into the temporary, its fdatasync, the
rename (or link) to the name, then an fsync of the folder. Under Wine a relay trace shows the
program's calls: the last WriteFile to the temporary's handle, FlushFileBuffers of that handle,
then MoveFileExA with MOVEFILE_WRITE_THROUGH.
"""
import os
import re
import shutil
import subprocess

import pytest

from testkit import configured_program, pcm

PROGRAM = configured_program()
MIB = 1 << 20
MOVEFILE_REPLACE_EXISTING = 1
MOVEFILE_WRITE_THROUGH = 8


def sound(size, seed):
    return bytes((i * seed + (i >> 8)) & 0xFF for i in range(size))


@pytest.fixture
def inputs(tmp_path):
    (tmp_path / "a.wav").write_bytes(pcm(sound(3 * MIB, 7)))
    (tmp_path / "b.wav").write_bytes(pcm(sound(MIB, 3)))
    return tmp_path


def native_calls(folder, replacing):
    """The system calls of one join, one per line, from strace."""
    if shutil.which("strace") is None:
        pytest.skip("strace is not installed")
    log = folder / "calls.txt"
    calls = "openat,write,pwrite64,copy_file_range,fdatasync,fsync,rename,renameat,renameat2," \
            "link,linkat,unlink,close"
    # LeakSanitizer does not work under ptrace; the other sanitizers stay.
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", LC_ALL="C")
    done = subprocess.run(["strace", "-f", "-qq", "-o", str(log), "-e", f"trace={calls}",
                           *PROGRAM.command("join", *(["--force"] if replacing else []), "-o",
                                            "out.wav", "a.wav", "b.wav")],
                          cwd=folder, env=env, capture_output=True, timeout=120)
    assert done.returncode == 0, done.stderr
    return log.read_text().splitlines()


def index_of(lines, pattern, start=0):
    for n in range(start, len(lines)):
        if re.search(pattern, lines[n]):
            return n
    raise AssertionError(f"no call matches {pattern!r} after line {start}")


@pytest.mark.skipif(PROGRAM.wine, reason="strace sees the Windows build's calls in the wineserver")
@pytest.mark.parametrize("replacing", [False, True], ids=["new-name", "replacing"])
def test_the_file_and_its_folder_are_flushed_around_the_rename(inputs, replacing):
    if replacing:
        (inputs / "out.wav").write_bytes(b"old")
    lines = native_calls(inputs, replacing)
    created = index_of(lines, r'openat\(.*"~vorlandix-[^"]*\.tmp".*O_CREAT.* = \d+$')
    fd = re.search(r"= (\d+)$", lines[created]).group(1)
    named = index_of(lines, r'(rename|renameat2?|link|linkat)\(.*"~vorlandix-[^"]*\.tmp".*'
                            r'"out\.wav".* = 0$', created)
    wrote = [n for n in range(created, named)
             if re.search(rf"(write|pwrite64)\({fd},|copy_file_range\(\d+, NULL, {fd},", lines[n])]
    assert wrote, "the join wrote into its temporary"
    flushed = index_of(lines, rf"f(data)?sync\({fd}\)\s+= 0", wrote[-1])
    assert flushed < named, "the file is flushed before it takes the name"
    folder_opened = index_of(lines, r'openat\(.*"\.".*O_DIRECTORY.* = \d+$', named)
    folder_fd = re.search(r"= (\d+)$", lines[folder_opened]).group(1)
    index_of(lines, rf"fsync\({folder_fd}\)\s+= 0", folder_opened)
    assert (inputs / "out.wav").stat().st_size == 44 + 4 * MIB


@pytest.mark.skipif(not PROGRAM.wine, reason="a relay trace is Wine's")
@pytest.mark.parametrize("replacing", [False, True], ids=["new-name", "replacing"])
def test_the_file_is_flushed_before_a_rename_written_through(inputs, replacing):
    if replacing:
        (inputs / "out.wav").write_bytes(b"old")
    env = dict(os.environ, VORLANDIX_WINEDEBUG="+relay")
    done = subprocess.run(PROGRAM.command("join", *(["--force"] if replacing else []), "-o",
                                          "out.wav", "a.wav", "b.wav"),
                          cwd=inputs, env=env, capture_output=True, timeout=300)
    assert done.returncode == 0
    # The program's own thread: the one whose C runtime creates the temporary (CREATE_NEW).
    trace = done.stderr.decode("latin-1").splitlines()
    created = index_of(trace, r'Call KERNEL32\.CreateFileW\([0-9a-f]+ L"~vorlandix-[^"]*\.tmp",'
                              r'[0-9a-f]+,[0-9a-f]+,[0-9a-f]+,00000001,')
    thread = trace[created].split(":")[0]
    lines = [line for line in trace[created:] if line.startswith(thread + ":")]
    handle = re.search(r"Ret\s+KERNEL32\.CreateFileW\(.*retval=([0-9a-f]+)",
                       lines[index_of(lines, r"Ret\s+KERNEL32\.CreateFileW\(")]).group(1)
    moved = index_of(lines, r'Call KERNEL32\.MoveFileExA\([0-9a-f]+ "~vorlandix-[^"]*\.tmp",'
                            r'[0-9a-f]+ "out\.wav",([0-9a-f]+)\)')
    flags = int(re.search(r',([0-9a-f]+)\) ret=', lines[moved]).group(1), 16)
    assert flags == MOVEFILE_WRITE_THROUGH | (MOVEFILE_REPLACE_EXISTING if replacing else 0)
    wrote = [n for n in range(moved) if f"Call KERNEL32.WriteFile({handle}," in lines[n]]
    assert wrote, "the join wrote into its temporary"
    flushed = index_of(lines, rf"Call KERNEL32\.FlushFileBuffers\({handle}\)", wrote[-1])
    assert flushed < moved, "the file is flushed before it takes the name"
    assert (inputs / "out.wav").stat().st_size == 44 + 4 * MIB
