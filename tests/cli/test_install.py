"""make install's rules: vorlandix-cli and its manual page under PREFIX, inside DESTDIR, and a
page that holds every command and every option the program's help names."""
import os
import re
import subprocess

import pytest

from testkit import configured_program

PROGRAM = configured_program()


@pytest.fixture
def build_dir(request):
    return request.config.getoption("--build-dir")


def test_install_puts_the_program_and_its_page_under_prefix_in_destdir(tmp_path, build_dir):
    env = dict(os.environ, DESTDIR=str(tmp_path / "stage"))
    subprocess.run(["cmake", "--install", build_dir, "--prefix", "/opt/vx"], env=env, check=True,
                   capture_output=True)
    root = tmp_path / "stage" / "opt" / "vx"
    program = root / "bin" / "vorlandix-cli"
    page = root / "share" / "man" / "man1" / "vorlandix-cli.1"
    assert sorted(p.relative_to(root).as_posix() for p in root.rglob("*") if p.is_file()) == \
        ["bin/vorlandix-cli", "share/man/man1/vorlandix-cli.1"]
    version = subprocess.run([program, "--version"], capture_output=True, text=True,
                             env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
    assert version.stdout.strip() == "vorlandix-cli 1.0"
    shown = subprocess.run(["man", "-l", "-P", "cat", str(page)], capture_output=True, text=True,
                           env=dict(os.environ, MANWIDTH="200", LC_ALL="C.UTF-8"), check=True)
    text = re.sub(r".\x08", "", shown.stdout)
    for command in ("info", "scan", "join"):
        assert f"vorlandix-cli {command}" in text
        help_text = PROGRAM.run(command, "--help").out
        for option in re.findall(r"^\s+(-[-\w,]+)", help_text, re.M):
            assert option.replace("-", "\u2010") in text or option in text, (command, option)
