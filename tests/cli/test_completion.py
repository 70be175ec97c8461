"""vorlandix-cli's bash completion, run as bash runs it: the function `complete` registered for
the program, called with COMP_WORDS and COMP_CWORD set as bash splits the line (an "=" a word
of its own), its COMPREPLY read back. Commands, every option each command's --help lists, the
values of --order, and the files each place takes."""
import os
import re
import subprocess

import pytest

from testkit import configured_program

PROGRAM = configured_program()
SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "share", "vorlandix-cli.bash")

# Sources the completion, finds the function it registered for the program and calls it as bash
# does (program, word, word before), then prints COMPREPLY one a line.
RUN = r'''source "$1"; shift
COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}
registered=$(complete -p vorlandix-cli) || exit 3
function=${registered#*-F }; function=${function%% *}
"$function" vorlandix-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
printf '%s\n' "${COMPREPLY[@]}"
'''


def complete(*words, cwd=None, script=SCRIPT, prelude=""):
    """The completions bash offers when the cursor ends the last of words."""
    done = subprocess.run(["bash", "--norc", "-c", prelude + RUN, "bash", script, "vorlandix-cli",
                           *words], cwd=cwd, capture_output=True, text=True, timeout=60)
    assert done.returncode == 0 and done.stderr == "", done
    return sorted(line for line in done.stdout.split("\n") if line)


def help_options(*command):
    """The options a --help lists, short and long: "-o, --output FILE" gives -o and --output."""
    text = PROGRAM.run(*command, "--help").out
    return sorted({name for names in re.findall(r"^ {2,6}(-[\w-]+(?:, -[\w-]+)*)", text, re.M)
                   for name in names.split(", ")})


def help_commands():
    text = PROGRAM.run("--help").out
    listed = text.split("\nCommands:\n", 1)[1].split("\n\n", 1)[0]
    return sorted(re.findall(r"^  (\w+) ", listed, re.M))


def test_the_commands_after_the_program_and_after_help():
    commands = help_commands()
    assert "merge" in commands and "help" in commands
    assert complete("") == commands
    assert complete("help", "") == commands
    assert complete("-q", "me") == ["merge"]


@pytest.mark.parametrize("command", [[]] + [[c] for c in ("info", "scan", "join", "merge",
                                                          "split", "help")])
def test_every_option_of_a_commands_help_and_no_other(command):
    assert complete(*command, "-") == help_options(*command)
    assert complete(*command, "--") == [o for o in help_options(*command) if o.startswith("--")]


ORDERS = [
    (["join", "--order", ""], ["given", "time"]),
    (["merge", "--order", ""], ["given", "set"]),
    (["merge", "--order", "=", ""], ["given", "set"]),
    (["join", "--order", "=", "t"], ["time"]),
    (["join", "a.wav", "--order", "g"], ["given"]),
]


@pytest.mark.parametrize("words,values", ORDERS, ids=[" ".join(w) for w, _ in ORDERS])
def test_the_values_of_order(words, values):
    assert complete(*words) == values


@pytest.fixture
def files(tmp_path):
    for name in ("a.wav", "B.WAV", "take 2.wav", "notes.txt", "list.txt"):
        (tmp_path / name).write_bytes(b"")
    (tmp_path / "card").mkdir()
    (tmp_path / "card" / "t1.wav").write_bytes(b"")
    return tmp_path


WAVS = ["B.WAV", "a.wav", "card", "take 2.wav"]
FILES = [
    (["info", ""], WAVS),
    (["join", "-o", "out.wav", ""], WAVS),
    (["merge", "-n", "-o", "x.wav", "t"], ["take 2.wav"]),
    (["join", "-o", ""], WAVS),
    (["join", "--list", ""], ["B.WAV", "a.wav", "card", "list.txt", "notes.txt", "take 2.wav"]),
    (["info", "--list", "l"], ["list.txt"]),
    (["scan", ""], ["card"]),
    (["split", "--at", ""], []),
    (["split", "--channels", ""], WAVS),
    (["info", "card/"], ["card/t1.wav"]),
]


@pytest.mark.parametrize("words,offered", FILES, ids=[" ".join(w) for w, _ in FILES])
def test_wav_files_for_inputs_folders_for_scan_any_file_for_a_list(files, words, offered):
    assert complete(*words, cwd=files) == offered
