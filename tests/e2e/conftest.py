"""Fixtures of the end-to-end tests (harness.py holds the Session they drive).

    wine_session    one harness.Session per pytest worker: an X display, a Wine prefix copied
                    from the project's own (VORLANDIX_WINEPREFIX, made on first use) to
                    PREFIX.e2e-WORKER beside it, its wineserver and the test folder as drive X:,
                    kept for all the worker's tests; the copy (about 600 MB) is removed when the
                    worker ends

With -n auto the workers number a quarter of the processors, rounded up: JOBS when it is set (make
passes it on), else the processors this process may use. Each worker's Wine programs keep about
a processor busy, and the suites that run beside these tests need the rest.
    session         that session for one test, reset afterwards: its programs ended and waited
                    for, the folder emptied
"""
import os
import shutil
import subprocess

import pytest

import harness


def pytest_xdist_auto_num_workers(config):
    jobs = os.environ.get("JOBS", "")
    processors = int(jobs) if jobs.isdigit() and int(jobs) > 0 else len(os.sched_getaffinity(0))
    return (processors + 3) // 4


def copy_live_prefix(template, prefix):
    """cp -a of the project's prefix, which the Windows tests beside these use meanwhile: a file
    they delete during the copy (their temporary files in C:\\users\\root\\Temp) is one the copy
    does without; any other failure stands."""
    done = subprocess.run(["cp", "-a", template, prefix], stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, timeout=300,
                          env=dict(os.environ, LC_ALL="C"))
    others = [line for line in done.stderr.splitlines()
              if not line.endswith(": No such file or directory")]
    if done.returncode != 0 and (others or not os.path.isfile(os.path.join(prefix, "system.reg"))):
        raise RuntimeError(f"cp -a {template} {prefix} failed: {done.stderr}")


def worker_prefix(worker):
    """A prefix of this worker's own, a fresh copy of the project's: parallel workers then
    share no wineserver, and a copy takes a fraction of a second where a new prefix takes
    seconds."""
    template = os.environ.get("VORLANDIX_WINEPREFIX", os.path.join(harness.ROOT, "build",
                                                                   "wine-prefix"))
    subprocess.run(["bash", "-c", f'source "{harness.ROOT}/scripts/wine-env.sh"; '
                    'vorlandix_wine_prefix'], env=dict(os.environ, VORLANDIX_WINEPREFIX=template),
                   check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, timeout=300)
    prefix = f"{template}.e2e-{worker}"
    shutil.rmtree(prefix, ignore_errors=True)
    copy_live_prefix(template, prefix)
    link = os.path.join(prefix, "dosdevices", "x:")
    if os.path.lexists(link):
        os.remove(link)
    return prefix


@pytest.fixture(scope="session")
def wine_session(build_dir, worker_id):
    prefix = worker_prefix(worker_id)
    session = harness.Session(build_dir, prefix=prefix)
    try:
        session.start()
        yield session
    finally:
        try:
            session.stop()
        finally:
            shutil.rmtree(prefix, ignore_errors=True)


@pytest.fixture
def session(wine_session):
    try:
        yield wine_session
    finally:
        wine_session.reset()
