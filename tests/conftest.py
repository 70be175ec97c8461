"""Fixtures for every Python test, on the helpers of testkit.py (whose docstring is the API).

Options, given by ctest (tests/CMakeLists.txt)::

    --build-dir DIR     the build whose programs are tested
    --exe PATH          the program a test file is about (vorlandix-cli)
    --runner PATH       the Wine script when the build is the Windows one
    --seek-fault PATH   natively, a library that makes seeks of a named file fail when it is
                        preloaded (tests/faults/seek_fault_preload.c)
    --tmpfile-refusal PATH
                        natively, a library that makes the file system refuse files without a
                        name (O_TMPFILE) when it is preloaded (tests/faults/tmpfile_refusal_preload.c)

Fixtures::

    build_dir           the build folder, absolute
    texts               testkit.Texts of that build: the program's own texts by key
    program             testkit.Program for --exe, run through --runner when it is given: the
                        one testkit.configured_program() gives module-level code
    folder              a new empty folder, removed after the test
    named_files_env     natively, for --tmpfile-refusal, the environment of os.environ in
                        which the program's files are named from the start (None otherwise)
"""
import os
import shutil
import sys
import tempfile

import pytest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import testkit  # noqa: E402


def pytest_addoption(parser):
    parser.addoption("--build-dir", required=True)
    parser.addoption("--exe", default=None)
    parser.addoption("--runner", default="")
    parser.addoption("--seek-fault", default="")
    parser.addoption("--tmpfile-refusal", default="")


@pytest.fixture(scope="session")
def build_dir(request):
    return os.path.abspath(request.config.getoption("--build-dir"))


@pytest.fixture(scope="session")
def texts(build_dir):
    return testkit.Texts(build_dir)


def pytest_configure(config):
    # Before any test file is imported, so that module-level code can ask for the program.
    testkit.configure(config.getoption("--exe"), config.getoption("--runner"))


@pytest.fixture(scope="session")
def program():
    configured = testkit.configured_program()
    if configured is None:
        pytest.fail("this test needs --exe")
    return configured


@pytest.fixture(scope="session")
def named_files_env(request):
    preload = request.config.getoption("--tmpfile-refusal")
    if not preload:
        return None
    return dict(os.environ, LD_PRELOAD=preload,
                ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0")


@pytest.fixture
def folder():
    path = tempfile.mkdtemp(prefix="vorlandix-test-")
    yield path
    shutil.rmtree(path, ignore_errors=True)


def pytest_collection_modifyitems(items):
    # Long tests first: with several workers, the short ones then fill in around them.
    items.sort(key=lambda item: item.get_closest_marker("slow") is None)
