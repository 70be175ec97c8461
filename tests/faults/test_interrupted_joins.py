"""vorlandix-cli join killed part way, interrupted, and joins racing for one name, natively and,
through a runner, as the Windows build under Wine: the output's name holds a complete join or
what it held before, nothing but the join's own temporary file is left after a kill -9, nothing
at all after an interruption, and later joins are unaffected.

An interruption is SIGINT, SIGTERM or SIGHUP natively. Under Wine it is SIGINT sent to the
program's process, which Wine turns into the console's Ctrl-C event (a thread that runs the
program's console control handlers), as Ctrl-C typed at its console would.

Run by ctest with pytest, whose --exe names the program and --runner, when given, the program
that runs it (Wine, whose wineserver ctest's fixture keeps running).
"""
import hashlib
import os
import random
import signal
import subprocess
import time

import pytest

from testkit import configured_program, pcm, pcm_header, sparse_wav

PROGRAM = configured_program()
# The Japanese message, as the Japanese locale gives it (natively through LC_ALL, under Wine
# through the prefix's Japanese locale).
OPEN_FAILED = "vorlandix-cli: out.wav: 出力ファイルを作成できません"
MIB = 1 << 20
KILLS = 12  # per kind of join; each at a random moment of its run


def samples(size, seed):
    block = bytes((i * seed + (i >> 8)) & 0xFF for i in range(MIB))
    return (block * (size // MIB + 1))[:size]


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def command(output, *inputs, force=True):
    return PROGRAM.command("join", *(["--force"] if force else []), "-o", output, *inputs)


def start(folder, output, *inputs):
    return subprocess.Popen(command(output, *inputs), cwd=folder, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            env=dict(os.environ, LC_ALL="ja_JP.UTF-8"))


def temporaries(folder):
    return sorted(n for n in os.listdir(folder) if n.startswith("~vorlandix-"))


@pytest.fixture
def folder(tmp_path):
    """a.wav (6 MiB) and b.wav (2 MiB) in a fresh folder."""
    (tmp_path / "a.wav").write_bytes(pcm(samples(6 * MIB, 7)))
    (tmp_path / "b.wav").write_bytes(pcm(samples(2 * MIB, 3)))
    return tmp_path


# The digests of the two files' joins, in either order.
JOINS = {"ab": hashlib.sha256(pcm(samples(6 * MIB, 7) + samples(2 * MIB, 3))).hexdigest(),
         "ba": hashlib.sha256(pcm(samples(2 * MIB, 3) + samples(6 * MIB, 7))).hexdigest()}


def run_to_end(folder, output, *inputs):
    started = time.monotonic()
    done = subprocess.run(command(output, *inputs), cwd=folder, capture_output=True,
                          stdin=subprocess.DEVNULL, timeout=120)
    return done, time.monotonic() - started


@pytest.mark.parametrize("replacing", [False, True], ids=["new-name", "replacing"])
def test_a_killed_join_leaves_the_output_complete_or_as_it_was(folder, replacing):
    out = folder / "out.wav"
    done, took = run_to_end(folder, "out.wav", "a.wav", "b.wav")
    assert done.returncode == 0, PROGRAM.text(done.stderr)
    assert digest(out) == JOINS["ab"]
    old = b"the user's own file"
    rng = random.Random(20261220)
    outcomes = set()
    for round_ in range(KILLS):
        if replacing:
            out.write_bytes(old)
        elif out.exists():
            out.unlink()
        earlier = set(temporaries(folder))
        join = start(folder, "out.wav", "a.wav", "b.wav")
        time.sleep(rng.uniform(0, took * 1.2))
        join.send_signal(signal.SIGKILL)
        join.wait(timeout=60)
        join.stderr.close()
        if PROGRAM.wine:
            time.sleep(0.2)  # the wineserver closes the killed program's files
        left = [n for n in temporaries(folder) if n not in earlier]
        assert len(left) <= 1, (round_, left)
        names = sorted(n for n in os.listdir(folder) if not n.startswith("~vorlandix-"))
        if out.exists():
            assert names == ["a.wav", "b.wav", "out.wav"]
            outcome = "complete" if digest(out) == JOINS["ab"] else "old"
            assert outcome == "complete" or (replacing and out.read_bytes() == old), round_
        else:
            assert not replacing and names == ["a.wav", "b.wav"], round_
            outcome = "absent"
        outcomes.add((outcome, bool(left)))
    # Leftover temporary files stop no later join, and the join deletes none of them.
    left = temporaries(folder)
    done, _ = run_to_end(folder, "out.wav", "b.wav", "a.wav")
    assert done.returncode == 0, PROGRAM.text(done.stderr)
    assert digest(out) == JOINS["ba"]
    assert temporaries(folder) == left
    print("outcomes (state of out.wav, temporary left):", sorted(outcomes))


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
            assert code == 0 or text == OPEN_FAILED + "\n", (round_, k, text)
        assert temporaries(folder) == []
        assert sorted(os.listdir(folder)) == ["a.wav", "b.wav", "out.wav"]


# Natively each signal ends the process as that signal (a shell shows 128 + the signal); the
# Windows build ends with 130 after Ctrl-C.
SIGNALS = [signal.SIGINT] if PROGRAM.wine else [signal.SIGINT, signal.SIGTERM, signal.SIGHUP]
GIB = 1 << 30


@pytest.mark.parametrize("replacing", [False, True], ids=["new-name", "replacing"])
@pytest.mark.parametrize("sig", SIGNALS, ids=[s.name for s in SIGNALS])
def test_an_interrupted_join_deletes_its_temporary_and_leaves_the_name(tmp_path, sig, replacing):
    # 1 GiB of holes: a join that takes long enough to be interrupted while it copies.
    sparse_wav(tmp_path / "big.wav", pcm_header(GIB), GIB, [(0, samples(MIB, 5))])
    (tmp_path / "b.wav").write_bytes(pcm(samples(MIB, 3)))
    out = tmp_path / "out.wav"
    old = b"the user's own file"
    if replacing:
        out.write_bytes(old)
    join = start(tmp_path, "out.wav", "big.wav", "b.wav")
    deadline = time.monotonic() + 60
    while not temporaries(tmp_path) and join.poll() is None and time.monotonic() < deadline:
        time.sleep(0.002)
    assert temporaries(tmp_path), "the join was interrupted while it wrote its temporary"
    time.sleep(0.05)
    join.send_signal(sig)
    code = join.wait(timeout=60)
    join.stderr.close()
    assert code == (130 if PROGRAM.wine else -sig)
    if PROGRAM.wine:
        time.sleep(0.2)  # the wineserver closes the ended program's files
    assert temporaries(tmp_path) == []
    if replacing:
        assert out.read_bytes() == old
    else:
        assert not out.exists()
