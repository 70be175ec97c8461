"""vorlandix-cli join flushes its complete file before the file takes its name, natively and,
through a runner, as the Windows build under Wine, both for a new name and a replacement.

Natively strace shows the system calls: the last write into the new file, its fdatasync, the
name given, then an fsync of the folder. The file has no name (O_TMPFILE) until linkat gives it
the new one, or a name of its own beside the old file that the rename then moves over it; on a
file system without such files (a preloaded refusal, --tmpfile-refusal) it is named from the
start and renamed (or linked) at the end. Under Wine a relay trace shows the
program's calls: the temporary created with the right to delete it, shared for deletion and
deleted when its handle closes (FILE_FLAG_DELETE_ON_CLOSE, the folder being on a file system
with hard links), never marked nor renamed through its handle; the last WriteFile to its handle,
FlushFileBuffers of that handle, then its further name (CreateHardLinkA): for a new name the
name itself, which a flush of the handle then writes; for a replacement a name of its own
beside the old file, which MoveFileExA then moves over it, written through. The handle closes
last, taking the temporary's own name with it. On a file system that the program does not know
to keep hard links (a ramfs, mounted as root) the temporary is an ordinary file marked for
deletion just after its creation, then renamed through its handle and the mark cleared.
"""
import os
import re
import shutil
import subprocess

import pytest

from testkit import MIB, configured_program, pcm, sound

PROGRAM = configured_program()
DELETE = 0x10000
FILE_SHARE_DELETE, FILE_FLAG_DELETE_ON_CLOSE = 0x4, 0x04000000
FILE_RENAME_INFO, FILE_DISPOSITION_INFO = 3, 4
MOVEFILE_REPLACE_EXISTING, MOVEFILE_WRITE_THROUGH = 0x1, 0x8


@pytest.fixture
def inputs(tmp_path):
    (tmp_path / "a.wav").write_bytes(pcm(sound(3 * MIB, 7)))
    (tmp_path / "b.wav").write_bytes(pcm(sound(MIB, 3)))
    return tmp_path


def native_calls(folder, replacing, env):
    """The system calls of one join, one per line, from strace."""
    if shutil.which("strace") is None:
        pytest.skip("strace is not installed")
    log = folder / "calls.txt"
    calls = "openat,write,pwrite64,copy_file_range,fdatasync,fsync,rename,renameat,renameat2," \
            "link,linkat,unlink,close"
    # LeakSanitizer does not work under ptrace; the other sanitizers stay.
    env = dict(env, ASAN_OPTIONS=env.get("ASAN_OPTIONS", "") + ":detect_leaks=0", LC_ALL="C")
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


TEMPORARY = r'"~vorlandix-[^"]*\.tmp"'


@pytest.mark.skipif(PROGRAM.wine, reason="strace sees the Windows build's calls in the wineserver")
@pytest.mark.parametrize("files", ["unnamed", "named"])
@pytest.mark.parametrize("replacing", [False, True], ids=["new-name", "replacing"])
def test_the_file_and_its_folder_are_flushed_around_the_rename(inputs, named_files_env, files,
                                                               replacing):
    if files == "named" and named_files_env is None:
        pytest.skip("the refusal of unnamed files is preloaded natively (--tmpfile-refusal)")
    if replacing:
        (inputs / "out.wav").write_bytes(b"old")
    lines = native_calls(inputs, replacing, named_files_env if files == "named" else os.environ)
    if files == "unnamed":
        created = index_of(lines, r'openat\(AT_FDCWD, "\.", .*O_TMPFILE.* = \d+$')
        fd = re.search(r"= (\d+)$", lines[created]).group(1)
        linked = rf'linkat\(AT_FDCWD, "/proc/self/fd/{fd}", AT_FDCWD, '
        first_name = index_of(lines, linked + rf'({TEMPORARY}|"out\.wav"), AT_SYMLINK_FOLLOW\) = 0$',
                              created)
        named = index_of(lines, linked + r'"out\.wav".* = 0$' if not replacing else
                         rf'rename\({TEMPORARY}, "out\.wav"\) = 0$', first_name)
        assert not [line for line in lines if re.search(rf"openat\(.*{TEMPORARY}", line)]
    else:
        created = index_of(lines, rf'openat\(.*{TEMPORARY}.*O_CREAT.* = \d+$')
        fd = re.search(r"= (\d+)$", lines[created]).group(1)
        named = first_name = index_of(lines, rf'(rename|renameat2?|link|linkat)\(.*{TEMPORARY}.*'
                                             r'"out\.wav".* = 0$', created)
    wrote = [n for n in range(created, named)
             if re.search(rf"(write|pwrite64)\({fd},|copy_file_range\(\d+, NULL, {fd},", lines[n])]
    assert wrote, "the join wrote into its new file"
    flushed = index_of(lines, rf"f(data)?sync\({fd}\)\s+= 0", wrote[-1])
    assert flushed < first_name, "the file is flushed before it takes a name"
    folder_opened = index_of(lines, r'openat\(.*"\.".*O_DIRECTORY.* = \d+$', named)
    folder_fd = re.search(r"= (\d+)$", lines[folder_opened]).group(1)
    index_of(lines, rf"fsync\({folder_fd}\)\s+= 0", folder_opened)
    assert (inputs / "out.wav").stat().st_size == 44 + 4 * MIB
    assert sorted(os.listdir(inputs)) == ["a.wav", "b.wav", "calls.txt", "out.wav"]


def wine_calls(folder, replacing):
    """The relay trace of one join under Wine, from the creation of its temporary on, on the
    program's own thread (the one that creates the temporary, CREATE_NEW), with the temporary's
    (name, access, sharing, flags, handle) as CreateFileA took and gave them."""
    if replacing:
        (folder / "out.wav").write_bytes(b"old")
        os.chmod(folder / "out.wav", 0o640)
    env = dict(os.environ, VORLANDIX_WINEDEBUG="+relay")
    done = subprocess.run(PROGRAM.command("join", *(["--force"] if replacing else []), "-o",
                                          "out.wav", "a.wav", "b.wav"),
                          cwd=folder, env=env, capture_output=True, timeout=300)
    assert done.returncode == 0
    trace = done.stderr.decode("latin-1").splitlines()
    created = index_of(trace, rf'Call KERNEL32\.CreateFileA\([0-9a-f]+ {TEMPORARY},'
                              r'[0-9a-f]+,[0-9a-f]+,[0-9a-f]+,00000001,')
    name, access, share, flags = re.search(
        rf'({TEMPORARY}),([0-9a-f]+),([0-9a-f]+),[0-9a-f]+,00000001,([0-9a-f]+),',
        trace[created]).groups()
    thread = trace[created].split(":")[0]
    lines = [line for line in trace[created:] if line.startswith(thread + ":")]
    handle = re.search(r"Ret\s+KERNEL32\.CreateFileA\(.*retval=([0-9a-f]+)",
                       lines[index_of(lines, r"Ret\s+KERNEL32\.CreateFileA\(")]).group(1)
    assert sorted(os.listdir(folder)) == ["a.wav", "b.wav", "out.wav"]
    assert (folder / "out.wav").stat().st_size == 44 + 4 * MIB
    if replacing:
        assert os.stat(folder / "out.wav").st_mode & 0o777 == 0o640
    return lines, (name, int(access, 16), int(share, 16), int(flags, 16), handle)


def handle_changes(lines, handle, info_class):
    return [n for n, line in enumerate(lines) if re.search(
        rf"Call KERNEL32\.SetFileInformationByHandle\({handle},0*{info_class:x},", line)]


def writes_flushed(lines, handle, before):
    """The indexes of handle's first WriteFile and of its flush after the last one, before line
    `before`."""
    wrote = [n for n in range(before) if f"Call KERNEL32.WriteFile({handle}," in lines[n]]
    assert wrote, "the join wrote into its temporary"
    return wrote[0], index_of(lines, rf"Call KERNEL32\.FlushFileBuffers\({handle}\)", wrote[-1])


@pytest.mark.skipif(not PROGRAM.wine, reason="a relay trace is Wine's")
@pytest.mark.parametrize("replacing", [False, True], ids=["new-name", "replacing"])
def test_the_file_is_flushed_before_it_is_linked_and_goes_with_its_handle(inputs, replacing):
    lines, (name, access, share, flags, handle) = wine_calls(inputs, replacing)
    assert access & DELETE, "deletion on close needs the right to delete"
    assert flags & FILE_FLAG_DELETE_ON_CLOSE, "gone with its handle from its creation"
    assert share & FILE_SHARE_DELETE, "its second name can be moved over the old file"
    assert handle_changes(lines, handle, FILE_DISPOSITION_INFO) == [], "never marked"
    assert handle_changes(lines, handle, FILE_RENAME_INFO) == [], "never renamed by its handle"
    linked = index_of(lines, rf'Call KERNEL32\.CreateHardLinkA\([0-9a-f]+ ("[^"]*"),'
                             rf'[0-9a-f]+ {re.escape(name)},')
    link = re.search(r'CreateHardLinkA\([0-9a-f]+ ("[^"]*"),', lines[linked]).group(1)
    assert writes_flushed(lines, handle, linked)[1] < linked, "flushed before it is named"
    if replacing:
        assert re.fullmatch(TEMPORARY, link) and link != name, link
        moved = index_of(lines, rf'Call KERNEL32\.MoveFileExA\([0-9a-f]+ {re.escape(link)},'
                                rf'[0-9a-f]+ "out\.wav",0*'
                                rf'{MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH:x}\)',
                         linked)
    else:
        assert link == '"out.wav"'
        moved = index_of(lines, rf"Call KERNEL32\.FlushFileBuffers\({handle}\)", linked)
    index_of(lines, rf"Call KERNEL32\.CloseHandle\({handle}\)", moved)


@pytest.fixture
def unlinked_disk(inputs):
    """The inputs on a ramfs, a file system the program does not know to keep hard links (it
    does keep them), unmounted after the test."""
    disk = inputs / "disk"
    disk.mkdir()
    if os.geteuid() != 0 or subprocess.run(["mount", "-t", "ramfs", "ramfs", str(disk)],
                                           capture_output=True).returncode != 0:
        pytest.skip("mounting a ramfs needs root")
    for name in ("a.wav", "b.wav"):
        shutil.copy(inputs / name, disk / name)
    yield disk
    subprocess.run(["umount", "-l", str(disk)], check=True)


@pytest.mark.skipif(not PROGRAM.wine, reason="a relay trace is Wine's")
@pytest.mark.parametrize("replacing", [False, True], ids=["new-name", "replacing"])
def test_where_no_hard_link_is_known_the_file_is_marked_and_renamed(unlinked_disk, replacing):
    """On a file system that may keep no hard links the temporary is an ordinary file marked for
    deletion just after its creation; it is renamed through its handle and the mark cleared: for
    a new name in that order, for a replacement the other way round, so that a death between the
    two never deletes the file that took the old one's place. A flush of the handle then writes
    the name."""
    lines, (_, access, share, flags, handle) = wine_calls(unlinked_disk, replacing)
    assert access & DELETE, "the mark for deletion needs the right to delete"
    assert not flags & FILE_FLAG_DELETE_ON_CLOSE and not share & FILE_SHARE_DELETE
    marks = handle_changes(lines, handle, FILE_DISPOSITION_INFO)
    renames = handle_changes(lines, handle, FILE_RENAME_INFO)
    assert len(marks) == 2 and len(renames) == 1, (marks, renames)
    renamed = renames[0]
    first_write, flushed = writes_flushed(lines, handle, renamed)
    assert marks[0] < first_write, "marked before its first byte"
    assert flushed < min(marks[1], renamed), "flushed before it is named and kept"
    assert (marks[1] < renamed) == replacing, "kept first only where it replaces a file"
    index_of(lines, rf"Call KERNEL32\.FlushFileBuffers\({handle}\)", max(marks[1], renamed))
