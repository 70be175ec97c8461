"""vorlandix-cli join and merge killed part way, interrupted, and joins racing for one name,
natively and, through a runner, as the Windows build under Wine: the output's name holds a
complete output or what it held before, nothing else is left in the folder after any death,
and later joins are unaffected.

A kill comes at a random moment, at an early one or at a late one. Early is within the first
milliseconds after the new file appears, while it is being created and made one that the system
deletes; late is once the new file holds every byte of the output, while it is flushed and
before it has its name. Natively the new file has no name (O_TMPFILE), so the test finds it
through the program's descriptors in /proc; under Wine it is deleted by the system when its
handle closes, and found by its name. Kills are kill -9 natively, and kill -9, SIGTERM and
SIGHUP under Wine, which ends the process on those without any console event, so that no handler
of the program runs. An interruption is SIGINT, SIGTERM or SIGHUP natively. Under Wine it is
SIGINT sent to the program's process, which Wine turns into the console's Ctrl-C event (a thread
that runs the program's console control handlers), as Ctrl-C typed at its console would.

The suite runs a few rounds on small files. The rounds a release asks for are run by hand:
    VORLANDIX_KILL_ROUNDS=20 VORLANDIX_KILL_MIB=256 ctest --preset native -R interrupted -V
    VORLANDIX_KILL_ROUNDS=10 VORLANDIX_KILL_MIB=256 ctest --preset windows -R interrupted -V
which print what each round left.

Run by ctest with pytest, whose --exe names the program and --runner, when given, the program
that runs it (Wine, whose wineserver ctest's fixture keeps running); natively --tmpfile-refusal
names a library whose preloading makes the program name its file from the start.
"""
import hashlib
import os
import random
import signal
import time
import wave

import pytest

from testkit import (MIB, configured_program, digest, pcm, pcm_header, settle, sound, sparse_wav,
                     temporaries, temporaries_left, write)

PROGRAM = configured_program()
# The Japanese message, as the Japanese locale gives it (natively through LC_ALL, under Wine
# through the prefix's Japanese locale), followed by the system's cause.
OPEN_FAILED = "vorlandix-cli: out.wav: 出力ファイルを作成できません: "
NO_CAUSE = "システムは理由を示しませんでした"
KILLS = int(os.environ.get("VORLANDIX_KILL_ROUNDS", "12"))  # per kind of run and of kill
KILL_MIB = int(os.environ.get("VORLANDIX_KILL_MIB", "8"))  # the output's data


def start(folder, output, *inputs):
    return PROGRAM.start("join", "--force", "-o", output, *inputs, cwd=folder,
                         env=dict(os.environ, LC_ALL="ja_JP.UTF-8"))


@pytest.fixture
def folder(tmp_path):
    """a.wav (6 MiB) and b.wav (2 MiB) in a fresh folder."""
    (tmp_path / "a.wav").write_bytes(pcm(sound(6 * MIB, 7)))
    (tmp_path / "b.wav").write_bytes(pcm(sound(2 * MIB, 3)))
    return tmp_path


# The digests of the two files' joins, in either order.
JOINS = {"ab": hashlib.sha256(pcm(sound(6 * MIB, 7) + sound(2 * MIB, 3))).hexdigest(),
         "ba": hashlib.sha256(pcm(sound(2 * MIB, 3) + sound(6 * MIB, 7))).hexdigest()}


def file_being_written(process, folder, leftovers):
    """Where the new file that process writes in folder can be looked at, or None while there is
    none: natively the process's descriptor of it, which reaches it without a name (or with one,
    the join's own); under Wine its name. Names in leftovers are not the process's."""
    if PROGRAM.wine:
        names = [n for n in temporaries(folder) if n not in leftovers]
        return os.path.join(folder, names[0]) if names else None
    fds = f"/proc/{process.pid}/fd"
    try:
        entries = os.listdir(fds)
    except OSError:
        return None
    for fd in entries:
        try:
            target = os.readlink(os.path.join(fds, fd))
        except OSError:
            continue
        folder_part, name = os.path.split(target)
        unnamed = name.startswith("#") and target.endswith(" (deleted)")
        own = name.startswith("~vorlandix-") and name not in leftovers
        if folder_part == os.path.realpath(folder) and (unnamed or own):
            return os.path.join(fds, fd)
    return None


def size_of(path):
    try:
        return os.stat(path).st_size
    except OSError:
        return None


def read_independently(path):
    """The output's (channels, frames' SHA-256) as Python's wave module reads them."""
    with wave.open(str(path), "rb") as w:
        assert (w.getsampwidth(), w.getframerate()) == (2, 44100)
        return w.getnchannels(), hashlib.sha256(w.readframes(w.getnframes())).hexdigest()


def interleave16(left, right):
    """Two mono 16-bit streams as the frames of one stereo stream."""
    both = bytearray(len(left) * 2)
    for at in (0, 1):
        both[at::4] = left[at::2]
        both[2 + at::4] = right[at::2]
    return bytes(both)


@pytest.fixture(scope="module")
def runs(tmp_path_factory):
    """A folder with the inputs of a join and of a merge of KILL_MIB of data each, and for each
    kind its command's arguments and the (channels, SHA-256) of its complete output's frames."""
    folder = tmp_path_factory.mktemp("kills")
    half = KILL_MIB * MIB // 2
    first, second = sound(3 * half // 2, 7), sound(half // 2, 3)
    left, right = sound(half, 5), sound(half, 11)
    write(folder / "a.wav", pcm(first))
    write(folder / "b.wav", pcm(second))
    write(folder / "left.wav", pcm(left, channels=1))
    write(folder / "right.wav", pcm(right, channels=1))
    # A file an earlier crash of another program left: no run may take or delete it.
    write(folder / "~vorlandix-0123456789.tmp", b"not this run's")
    return folder, {
        "join": (["join", "a.wav", "b.wav"], (2, hashlib.sha256(first + second).hexdigest())),
        "merge": (["merge", "left.wav", "right.wav"],
                  (2, hashlib.sha256(interleave16(left, right)).hexdigest()))}


MOMENTS = ["random", "early", "late"]
KILL_SIGNALS = [signal.SIGKILL, signal.SIGTERM, signal.SIGHUP] if PROGRAM.wine else \
    [signal.SIGKILL]


@pytest.mark.parametrize("sig", KILL_SIGNALS, ids=[s.name for s in KILL_SIGNALS])
@pytest.mark.parametrize("kind", ["join", "merge"])
def test_a_killed_run_leaves_nothing_but_the_complete_output(runs, kind, sig):
    folder, kinds = runs
    arguments, complete = kinds[kind]
    command, inputs = arguments[0], arguments[1:]
    out = folder / "out.wav"
    old = b"the user's own file"
    if out.exists():
        out.unlink()
    started = time.monotonic()
    done = PROGRAM.run(command, "-q", "-o", "out.wav", *inputs, cwd=folder, timeout=600)
    took = time.monotonic() - started
    assert done.code == 0, done
    assert read_independently(out) == complete
    full = out.stat().st_size
    rng = random.Random(f"{kind} {sig.name}")
    outcomes = []
    for round_ in range(KILLS):
        # Each moment once for a new name and once for a replacement, in turn.
        replacing, moment = round_ % 2 == 1, MOMENTS[round_ // 2 % len(MOMENTS)]
        if replacing:
            write(out, old)
        elif out.exists():
            out.unlink()
        before = sorted(os.listdir(folder))
        run = PROGRAM.start(command, "-q", "--force", "-o", "out.wav", *inputs, cwd=folder)
        if moment == "random":
            time.sleep(rng.uniform(0, took * 1.2))
        else:
            # Early: as soon as the new file is seen. Late: once it holds every byte, and a
            # little later, while it is flushed.
            deadline = time.monotonic() + 120
            while run.poll() is None and time.monotonic() < deadline:
                written = file_being_written(run, folder, before)
                if written is not None and (moment == "early" or size_of(written) == full):
                    break
                time.sleep(0 if moment == "early" else 0.0005)
            time.sleep(rng.uniform(0, 0.002 if moment == "early" else 0.005))
        ended_by_itself = run.poll() is not None
        run.send_signal(sig)
        run.wait(timeout=60)
        run.stderr.close()
        if PROGRAM.wine:
            settle(folder)  # the wineserver closes the ended program's files
        left = temporaries_left(folder, before)
        # What was left, for telling the moment that left it: its size against the output's, and
        # whether the name still holds the old file.
        assert left == [], (round_, moment, full, [size_of(folder / n) for n in left],
                            size_of(out))
        after = sorted(os.listdir(folder))
        if out.exists() and (not replacing or out.read_bytes() != old):
            assert read_independently(out) == complete, round_
            outcome = "complete"
        else:
            outcome = "old" if replacing else "absent"
        assert after == sorted(set(before) | ({"out.wav"} if outcome == "complete" else set())), \
            (round_, before, after)
        outcomes.append(("" if moment == "random" else moment + " ") + outcome +
                        (" (had ended)" if ended_by_itself else ""))
    print(f"{kind}, {sig.name}, {full} bytes, a run to the end {took:.2f} s:")
    print("  what each kill left:", ", ".join(outcomes))


@pytest.mark.parametrize("replacing", [False, True], ids=["new-name", "replacing"])
def test_two_joins_racing_for_one_name_end_with_one_complete_output(folder, replacing):
    out = folder / "out.wav"
    for round_ in range(4):
        if replacing:
            out.write_bytes(b"old")
        elif out.exists():
            out.unlink()
        first = start(folder, "out.wav", "a.wav", "b.wav")
        second = start(folder, "out.wav", "b.wav", "a.wav")
        ended = {"ab": first, "ba": second}
        results = {k: (p.wait(timeout=120), PROGRAM.text(p.stderr.read())) for k, p in
                   ended.items()}
        for p in ended.values():
            p.stderr.close()
        succeeded = [k for k, (code, _) in results.items() if code == 0]
        assert succeeded, (round_, results)
        assert digest(out) in {JOINS[k] for k in succeeded}, round_
        for k, (code, text) in results.items():
            # A join that finds the free name taken at its end leaves the other's file alone;
            # one that cannot put its file in place in time says so.
            cause = text[len(OPEN_FAILED):-1]
            assert code == 0 or (text.startswith(OPEN_FAILED) and text.endswith("\n") and
                                 cause not in ("", NO_CAUSE) and "\n" not in cause), \
                (round_, k, text)
        assert temporaries(folder) == []
        assert sorted(os.listdir(folder)) == ["a.wav", "b.wav", "out.wav"]


# Natively each signal ends the process as that signal (a shell shows 128 + the signal); the
# Windows build ends with 130 after Ctrl-C.
SIGNALS = [signal.SIGINT] if PROGRAM.wine else [signal.SIGINT, signal.SIGTERM, signal.SIGHUP]
GIB = 1 << 30


# Natively also as on a file system without unnamed files, where the file has a name that the
# handler deletes.
FILES = ["unnamed"] if PROGRAM.wine else ["unnamed", "named"]


@pytest.mark.parametrize("files", FILES)
@pytest.mark.parametrize("replacing", [False, True], ids=["new-name", "replacing"])
@pytest.mark.parametrize("sig", SIGNALS, ids=[s.name for s in SIGNALS])
def test_an_interrupted_join_deletes_its_temporary_and_leaves_the_name(tmp_path, named_files_env,
                                                                       sig, replacing, files):
    if files == "named" and named_files_env is None:
        pytest.skip("the refusal of unnamed files is preloaded natively (--tmpfile-refusal)")
    # 1 GiB of holes: a join that takes long enough to be interrupted while it copies.
    sparse_wav(tmp_path / "big.wav", pcm_header(GIB), GIB, [(0, sound(MIB, 5))])
    (tmp_path / "b.wav").write_bytes(pcm(sound(MIB, 3)))
    out = tmp_path / "out.wav"
    old = b"the user's own file"
    if replacing:
        out.write_bytes(old)
    env = dict(named_files_env if files == "named" else os.environ, LC_ALL="ja_JP.UTF-8")
    join = PROGRAM.start("join", "--force", "-o", "out.wav", "big.wav", "b.wav", cwd=tmp_path,
                         env=env)
    deadline = time.monotonic() + 60
    written = None
    while written is None and join.poll() is None and time.monotonic() < deadline:
        written = file_being_written(join, tmp_path, [])
        time.sleep(0.002)
    assert written, "the join was interrupted while it wrote its new file"
    assert bool(temporaries(tmp_path)) == (files == "named" or PROGRAM.wine), "named as it must be"
    time.sleep(0.05)
    join.send_signal(sig)
    code = join.wait(timeout=60)
    join.stderr.close()
    assert code == (130 if PROGRAM.wine else -sig)
    if PROGRAM.wine:
        settle(tmp_path)  # the wineserver closes the ended program's files
    assert temporaries_left(tmp_path) == []
    if replacing:
        assert out.read_bytes() == old
    else:
        assert not out.exists()
