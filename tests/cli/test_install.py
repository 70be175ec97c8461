"""What vorlandix-cli's users install: make install's rules (the program, its manual page and
its bash completion under PREFIX, inside DESTDIR); the page itself, which mandoc finds no fault
in, which fits 80 columns and which holds every command and every option the program's help
names; and the Debian package `make deb` makes, installed by dpkg into a root of its own, whose
program, page and completion work."""
import os
import re
import shutil
import subprocess

import pytest

from test_completion import complete, help_commands, help_options
from testkit import configured_program

PROGRAM = configured_program()
SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
PLAIN = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")


@pytest.fixture(scope="module")
def page(build_dir):
    return os.path.join(build_dir, "share", "vorlandix-cli.1")


def shown(page, width, **options):
    """The page as man shows it at that width, without the overstrike of bold and underline."""
    done = subprocess.run(["man", *options.get("man", ["-l"]), "-P", "cat", page],
                          capture_output=True, text=True, check=True,
                          env=dict(os.environ, MANWIDTH=str(width), LC_ALL="C.UTF-8",
                                   **options.get("env", {})))
    return re.sub(r".\x08", "", done.stdout)


def sections(text):
    """The page's sections and, under COMMANDS, each command's subsection, by title."""
    parts = {}
    title = None
    for line in text.split("\n"):
        heading = re.fullmatch(r"([A-Z][A-Z ]+)|   (\w+)", line)
        if heading:
            title = heading.group(1) or heading.group(2)
            parts[title] = ""
        elif title:
            parts[title] += line + "\n"
    return parts


def test_install_puts_program_page_and_completion_under_prefix_in_destdir(tmp_path, build_dir):
    env = dict(os.environ, DESTDIR=str(tmp_path / "stage"))
    subprocess.run(["cmake", "--install", build_dir, "--prefix", "/opt/vx"], env=env, check=True,
                   capture_output=True)
    root = tmp_path / "stage" / "opt" / "vx"
    assert sorted(p.relative_to(root).as_posix() for p in root.rglob("*") if p.is_file()) == \
        ["bin/vorlandix-cli", "share/bash-completion/completions/vorlandix-cli",
         "share/man/man1/vorlandix-cli.1"]
    version = subprocess.run([root / "bin" / "vorlandix-cli", "--version"], capture_output=True,
                             text=True, env=PLAIN)
    assert version.stdout == PROGRAM.run("--version").out


def test_mandoc_finds_no_fault_in_the_page(page):
    # Warnings and errors; then the style messages too, but for those about this machine's
    # manual database (whether it lists the pages SEE ALSO names), which say nothing of the page.
    strict = subprocess.run(["mandoc", "-Tlint", "-W", "warning", page], capture_output=True,
                            text=True)
    assert (strict.returncode, strict.stdout + strict.stderr) == (0, "")
    style = subprocess.run(["mandoc", "-Tlint", page], capture_output=True, text=True)
    messages = [m for m in (style.stdout + style.stderr).split("\n") if m and "mandoc.db" not in m]
    assert messages == []


def test_the_page_fits_80_columns_and_names_its_version(page):
    text = shown(page, 80)
    assert [line for line in text.split("\n") if len(line) > 80] == []
    assert PROGRAM.run("--version").out.strip() in text
    assert "@" not in text, "every placeholder of the page's source is filled"


def test_the_page_has_every_command_and_every_option_of_their_help(page):
    parts = sections(shown(page, 200))
    for title in ("NAME", "SYNOPSIS", "DESCRIPTION", "COMMANDS", "ENVIRONMENT", "FILES",
                  "EXIT STATUS", "EXAMPLES", "SEE ALSO"):
        assert title in parts, title
    common = set(help_options())
    for option in common:
        assert re.search(rf"(^|[ ,]){option}\b", parts["DESCRIPTION"]), option
    for command in help_commands():
        assert command in parts, f"a subsection for {command}"
        assert re.search(rf"vorlandix-cli (\[-q\] )?{command}\b", parts["SYNOPSIS"]), command
        assert f"vorlandix-cli {command}" in parts["EXAMPLES"], command
        for option in set(help_options(command)) - common:
            assert re.search(rf"^     {option}\b|, {option}\b", parts[command], re.M), \
                (command, option)
    for name in ("LC_ALL", "LC_MESSAGES", "LANG", "VORLANDIX_INTERLEAVE", "VORLANDIX_PLAIN_COPY",
                 "VORLANDIX_BLEND"):
        assert name in parts["ENVIRONMENT"], name
    assert [ref for ref in ("sox(1)", "ffmpeg(1)", "cp(1)") if ref not in parts["SEE ALSO"]] == []


# --- the Debian package ----------------------------------------------------------------------


@pytest.fixture(scope="module")
def package():
    """make deb's package, made now unless make test made it (make builds what changed)."""
    if os.geteuid() != 0:
        pytest.skip("dpkg installs the package as root")
    env = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL")}
    done = subprocess.run(["make", "-C", SOURCE, "deb"], capture_output=True, text=True, env=env,
                          timeout=1200)
    assert done.returncode == 0, done.stdout + done.stderr
    version = PROGRAM.run("--version").out.split()[-1]
    architecture = subprocess.run(["dpkg", "--print-architecture"], capture_output=True,
                                  text=True, check=True).stdout.strip()
    path = os.path.join(SOURCE, "dist", f"vorlandix-cli_{version}_{architecture}.deb")
    assert os.path.isfile(path), done.stdout
    return path


@pytest.fixture
def root(tmp_path):
    """A root for dpkg --root whose package database is a copy of this system's: dpkg checks the
    package's dependencies against the packages installed here, and installs into the copy."""
    admin = tmp_path / "var" / "lib" / "dpkg"
    for folder in ("info", "updates", "triggers"):
        (admin / folder).mkdir(parents=True)
    shutil.copy("/var/lib/dpkg/status", admin / "status")
    return tmp_path


def dpkg(root, *args):
    return subprocess.run(["dpkg", f"--root={root}", *args], capture_output=True, text=True,
                          timeout=120)


def test_dpkg_installs_the_package_whose_program_page_and_completion_work(package, root):
    installed = dpkg(root, "-i", package)
    assert installed.returncode == 0, installed
    listed = dpkg(root, "-L", "vorlandix-cli").stdout.split("\n")
    for path in ("/usr/bin/vorlandix-cli", "/usr/share/man/man1/vorlandix-cli.1",
                 "/usr/share/bash-completion/completions/vorlandix-cli"):
        assert path in listed, path

    program = root / "usr" / "bin" / "vorlandix-cli"
    version = subprocess.run([program, "--version"], capture_output=True, text=True)
    assert (version.returncode, version.stdout) == (0, PROGRAM.run("--version").out)
    assert subprocess.run([program, "help", "merge"], capture_output=True).returncode == 0

    # man finds the page by its name, as `man vorlandix-cli` does once it lies in /usr.
    page = shown("vorlandix-cli", 80, man=["-M", str(root / "usr" / "share" / "man")])
    assert page.split("\n")[0].split()[0] == "VORLANDIX-CLI(1)" and "merge" in page

    # bash-completion loads the completion on demand from where the package put it.
    prelude = ('source /usr/share/bash-completion/bash_completion; '
               '__load_completion vorlandix-cli || exit 4\n')
    env_dirs = f"export XDG_DATA_DIRS={root}/usr/share\n"
    assert complete("me", script="/dev/null", prelude=env_dirs + prelude) == ["merge"]

    removed = dpkg(root, "-r", "vorlandix-cli")
    assert removed.returncode == 0, removed
    assert not program.exists()
