"""The read-me of the zip for Windows users (make dist packs the build's share/README.txt): text
Notepad shows as it is (UTF-8 with a byte order mark, CR LF line ends), the version the program
prints, every command of its help, its exit statuses, and every message the dialog shows."""
import os
import re

import pytest

from testkit import Texts, configured_program

PROGRAM = configured_program()


@pytest.fixture(scope="module")
def read_me(build_dir):
    with open(os.path.join(build_dir, "share", "README.txt"), "rb") as f:
        return f.read()


def test_notepad_shows_it_as_written(read_me):
    assert read_me.startswith(b"\xef\xbb\xbf")
    assert read_me.count(b"\n") == read_me.count(b"\r\n") > 50
    assert b"\r\r" not in read_me


def test_it_names_the_version_every_command_and_the_exit_statuses(read_me):
    text = read_me.decode("utf-8-sig")
    assert PROGRAM.run("--version").out.split()[-1] in text.split("\n")[0]
    listed = PROGRAM.run("--help").out.split("\nCommands:\n", 1)[1].split("\n\n", 1)[0]
    commands = re.findall(r"^  (\w+) ", listed, re.M)
    assert "merge" in commands
    for half in text.split("-" * 40):
        assert [c for c in commands if f"vorlandix-cli {c} " not in half] == []
    assert "Exit status: 0 on success, 1 when" in text and ", 2 for a usage error" in text
    assert "終了ステータス: 0 成功、1" in text


def test_it_shows_every_message_of_the_dialog(read_me, build_dir):
    text = read_me.decode("utf-8-sig")
    messages = {key: value for key, value in Texts(build_dir).items() if key != "kSizeText"}
    assert len(messages) > 10
    assert [key for key, message in messages.items() if text.count(message) < 2] == []
