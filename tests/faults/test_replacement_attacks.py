"""vorlandix-cli join replacing a file as an attacker would try it, natively and, through a
runner, as the Windows build under Wine: a target with another hard link, killed part way and
raced for by eight joins; a full disk (a small tmpfs) under a sparse hard-linked target; a
folder that admits no new file. A replacement is a complete new file renamed over the chosen
name, so every round ends with the old file or one complete join under that name, and the
other link keeps the old contents whole.

The tmpfs and the folder that admits nothing need root (mount, chattr +i); natively the folder
is also one without write permission for the user nobody, and a sticky folder (as /tmp is)
where nobody may write another user's file but not replace it. Nobody runs a copy of the
program in the test's own folder, so that the checkout need not be reachable by other users.
"""
import hashlib
import os
import pathlib
import random
import shutil
import signal
import subprocess
import time

import pytest

from testkit import MIB, configured_program, digest, pcm, settle, sound, temporaries, write

PROGRAM = configured_program()
KILLS = 12
RACERS = 8
# As the Japanese locale gives them (natively through LC_ALL, under Wine the prefix's locale).
DATA_FAILED = "vorlandix-cli: {}: データを書き込めませんでした: ディスクの空き容量がありません\n"
FOLDER_REFUSES = ("vorlandix-cli: {}: 置き換えられません: フォルダーに新しいファイルを作れません"
                  "（置き換えは完成した新しいファイルの名前の変更だけで行います）\n")
OWNERS_ONLY = ("vorlandix-cli: {}: 置き換えられません: 他のユーザーのファイルで、フォルダー"
               "（スティッキー）ではファイルの所有者しか置き換えられません\n")
JAPANESE = dict(os.environ, LC_ALL="ja_JP.UTF-8")


def start(folder, output, *inputs):
    return PROGRAM.start("join", "--force", "-o", output, *inputs, cwd=folder, env=JAPANESE)


def join(folder, output, *inputs, **options):
    return PROGRAM.run("join", "--force", "-o", output, *inputs, cwd=folder, env=JAPANESE,
                       timeout=120, **options)


OLD = sound(3 * MIB, 5)  # the user's file under both of its names


@pytest.fixture
def linked(tmp_path):
    """a.wav (6 MiB of data) and b.wav (2 MiB), and out.wav, a hard link of keep.wav."""
    write(tmp_path / "a.wav", pcm(sound(6 * MIB, 7)))
    write(tmp_path / "b.wav", pcm(sound(2 * MIB, 3)))
    write(tmp_path / "keep.wav", OLD)
    os.link(tmp_path / "keep.wav", tmp_path / "out.wav")
    return tmp_path


JOINED = hashlib.sha256(pcm(sound(6 * MIB, 7) + sound(2 * MIB, 3))).hexdigest()


def test_a_killed_replacement_of_a_hard_linked_file_leaves_each_name_whole(linked):
    out, keep = linked / "out.wav", linked / "keep.wav"
    rng = random.Random(20261221)
    started = time.monotonic()
    assert join(linked, "out.wav", "a.wav", "b.wav").returncode == 0
    took = time.monotonic() - started
    outcomes = []
    for round_ in range(KILLS):
        os.unlink(out)
        os.link(keep, out)
        racer = start(linked, "out.wav", "a.wav", "b.wav")
        time.sleep(rng.uniform(0, took * 1.2))
        racer.send_signal(signal.SIGKILL)
        racer.wait(timeout=60)
        racer.stderr.close()
        if PROGRAM.wine:
            settle(linked)  # the wineserver closes the killed program's files
        assert keep.read_bytes() == OLD, round_
        outcome = "old" if out.read_bytes() == OLD else digest(out)
        assert outcome in ("old", JOINED), round_
        outcomes.append("old" if outcome == "old" else "complete")
        for name in temporaries(linked):
            os.unlink(linked / name)
    # And a join that runs to its end leaves the other name as it was.
    os.unlink(out)
    os.link(keep, out)
    done = join(linked, "out.wav", "a.wav", "b.wav")
    assert done.returncode == 0, done
    assert digest(out) == JOINED and keep.read_bytes() == OLD
    assert temporaries(linked) == []
    print("out.wav after each kill:", outcomes)


def test_racing_replacements_of_a_hard_linked_file_leave_one_racers_join(linked):
    # Each racer joins a.wav with a second input of its own, so that every join differs.
    joins = {}
    for n in range(RACERS):
        second = sound(MIB // 2 + n * 4096, 11 + n)
        write(linked / f"b{n}.wav", pcm(second))
        joins[n] = hashlib.sha256(pcm(sound(6 * MIB, 7) + second)).hexdigest()
    out, keep = linked / "out.wav", linked / "keep.wav"
    for round_ in range(3):
        racers = [start(linked, "out.wav", "a.wav", f"b{n}.wav") for n in range(RACERS)]
        ends = [(r.wait(timeout=120), PROGRAM.text(r.stderr.read())) for r in racers]
        for r in racers:
            r.stderr.close()
        succeeded = {n for n, (code, _) in enumerate(ends) if code == 0}
        assert succeeded, (round_, ends)
        assert [n for n in succeeded if joins[n] == digest(out)], round_
        assert keep.read_bytes() == OLD, round_
        assert temporaries(linked) == [], round_
        os.unlink(out)
        os.link(keep, out)


@pytest.fixture
def small_disk(tmp_path):
    """A tmpfs of 12 MiB at tmp_path/disk, unmounted after the test."""
    disk = tmp_path / "disk"
    disk.mkdir()
    if os.geteuid() != 0 or subprocess.run(["mount", "-t", "tmpfs", "-o", "size=12m", "tmpfs",
                                            str(disk)], capture_output=True).returncode != 0:
        pytest.skip("mounting a small tmpfs needs root")
    yield disk
    subprocess.run(["umount", "-l", str(disk)], check=True)


# The join (8 MiB) fits beside a sparse 1 GiB target holding 1 MiB; filling the target's holes
# with it would not. With a 7 MiB filler the join no longer fits at all.
@pytest.mark.parametrize("filler", [0, 7], ids=["join-fits", "join-does-not-fit"])
def test_a_sparse_hard_linked_target_on_a_full_disk_keeps_its_contents(linked, small_disk,
                                                                       filler):
    target, other = small_disk / "out.wav", small_disk / "other.wav"
    with open(target, "wb") as f:
        f.write(OLD[:MIB])
        f.truncate(1 << 30)
    os.link(target, other)
    if filler:
        write(small_disk / "filler", bytes(filler * MIB))
    before = digest(other)

    done = join(linked, "disk/out.wav", "a.wav", "b.wav")

    assert digest(other) == before
    assert os.stat(other).st_blocks * 512 <= 2 * MIB, "the other name's file stays sparse"
    if filler:
        assert (done.returncode, done.err) == (1, DATA_FAILED.format("disk/out.wav"))
        assert digest(target) == before
    else:
        assert done.returncode == 0, done
        assert digest(target) == JOINED
    assert temporaries(small_disk) == []


def refuse_replacements(folder, way):
    """Makes folder refuse to replace out.wav: immutable, without write permission for nobody,
    or sticky (out.wav is root's, which nobody may write but not replace). Returns the undo."""
    if way == "immutable":
        if os.geteuid() != 0 or subprocess.run(["chattr", "+i", str(folder)],
                                               capture_output=True).returncode != 0:
            pytest.skip("an immutable folder needs root and a file system that has them")
        return lambda: subprocess.run(["chattr", "-i", str(folder)], check=True)
    os.chmod(folder, 0o1777 if way == "sticky" else 0o555)
    return lambda: os.chmod(folder, 0o755)


def as_nobody():
    os.setgid(65534)
    os.setuid(65534)


# (way, as the user nobody, message): each refused before anything is written, and said why.
WAYS = [("immutable", False, FOLDER_REFUSES),
        ("no-write-permission", True, FOLDER_REFUSES),
        ("sticky", True, OWNERS_ONLY)]


RUN_WAYS = [w for w in WAYS if not (PROGRAM.wine and w[1])]  # Wine runs in root's prefix


@pytest.mark.parametrize("way, ordinary, message", RUN_WAYS, ids=[w[0] for w in RUN_WAYS])
def test_a_folder_that_refuses_the_replacement_is_found_before_anything_is_written(
        folder, way, ordinary, message):
    tmp_path = pathlib.Path(folder)  # below /tmp, which the user nobody can reach
    write(tmp_path / "a.wav", pcm(sound(MIB, 7)))
    write(tmp_path / "b.wav", pcm(sound(MIB, 3)))
    sub = tmp_path / "sub"
    sub.mkdir()
    write(sub / "out.wav", OLD)
    os.chmod(sub / "out.wav", 0o666)
    before = os.stat(sub / "out.wav")
    command = PROGRAM.command("join", "--force", "-o", "sub/out.wav", "a.wav", "b.wav")
    if ordinary:
        if os.geteuid() != 0:
            pytest.skip("the test takes an ordinary user's rights from root")
        os.chmod(tmp_path, 0o755)
        command[0] = shutil.copy(PROGRAM.exe, tmp_path / "vorlandix-cli")
    undo = refuse_replacements(sub, way)
    try:
        done = subprocess.run(command, cwd=tmp_path, env=JAPANESE, capture_output=True,
                              stdin=subprocess.DEVNULL, timeout=120,
                              preexec_fn=as_nobody if ordinary else None)
    finally:
        undo()
    assert (done.returncode, PROGRAM.text(done.stderr)) == (1, message.format("sub/out.wav"))
    after = os.stat(sub / "out.wav")
    assert (after.st_ino, after.st_size, after.st_mtime_ns) == \
        (before.st_ino, before.st_size, before.st_mtime_ns)
    assert (sub / "out.wav").read_bytes() == OLD
    assert os.listdir(sub) == ["out.wav"]


# (mode, owner): under Wine too the replacement keeps the Unix mode, and as root the owner.
MODES = [(0o600, None), (0o640, None), (0o644, None), (0o755, None), (0o2750, None),
         (0o640, "nobody"), (0o604, "nobody")]


def test_a_replaced_file_keeps_its_mode_and_owner(tmp_path):
    write(tmp_path / "a.wav", pcm(sound(4096, 7)))
    write(tmp_path / "b.wav", pcm(sound(4096, 3)))
    out = tmp_path / "out.wav"
    for mode, owner in MODES:
        write(out, OLD[:100])
        os.chmod(out, mode)
        if owner is not None:
            if os.geteuid() != 0:
                continue
            os.chown(out, 65534, 65534)
        before = os.stat(out)
        done = join(tmp_path, "out.wav", "a.wav", "b.wav")
        assert done.returncode == 0, (oct(mode), owner, done)
        after = os.stat(out)
        assert after.st_ino != before.st_ino
        assert (oct(after.st_mode & 0o7777), after.st_uid, after.st_gid) == \
            (oct(mode), before.st_uid, before.st_gid), owner
