"""Running vorlandix-cli as the tests' subject: natively, or the Windows build under Wine through
the project's runner script. The program and the runner are the ones pytest was given (--exe,
--runner; testkit.configured_program); the program runs in the test's folder, on relative
names, and its output is decoded from the encoding it writes (code page 932 under Wine)."""
import os
import subprocess

import testkit

PROGRAM = testkit.configured_program()
EXE = PROGRAM.exe
RUNNER = PROGRAM.runner
WINE = PROGRAM.wine
ENCODING = "cp932" if WINE else "utf-8"


class Result:
    def __init__(self, done):
        self.code = done.returncode
        self.raw_out = done.stdout
        self.out = done.stdout.decode(ENCODING, "replace").replace("\r\n", "\n")
        self.err = done.stderr.decode(ENCODING, "replace").replace("\r\n", "\n")

    def __repr__(self):
        return f"exit {self.code}\nstdout: {self.out}\nstderr: {self.err}"


def run(folder, *args, stdin=None, language="C", timeout=600, env=None):
    """Runs the program in `folder`. `language` sets LC_ALL natively, None leaves it as `env`
    has it (Wine's locale stays the project's Japanese one: the Windows build speaks Japanese)."""
    command = PROGRAM.command(*args)
    environment = dict(os.environ if env is None else env)
    if not WINE and language is not None:
        environment["LC_ALL"] = language
    feed = {"input": stdin} if stdin is not None else {"stdin": subprocess.DEVNULL}
    done = subprocess.run(command, cwd=folder, capture_output=True, timeout=timeout,
                          env=environment, **feed)
    return Result(done)
