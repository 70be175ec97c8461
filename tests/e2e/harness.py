"""A person's view of Vorlandix: the real program under Wine on a private X display, driven
from outside with xdotool, X11 drag and drop and a driver program in the same Wine prefix.

A Session owns an Xvfb with a small window manager, a test folder that Wine sees as drive X:, a
wineserver for its prefix, one driver process that answers its questions, and every program it
launched; stop() ends all of them and waits for each, also after a failure.

    session = Session(build_dir, prefix=None).start()
                                prefix: a Wine prefix of the session's own (made on first use);
                                default VORLANDIX_WINEPREFIX or the project's build/wine-prefix
    session.launch(*args, env=None, wait=True)
                                starts the program; with wait, until its dialog shows
    session.state(), counts(), boxes()
                                what the dialog shows (the driver's JSON, see driver.cpp)
    session.press(id), key(*keys), click_item(list, index, double=False), drop(x, y, paths)
                                input as a person gives it
    session.wait_box(), answer(box, button), wait_until(predicate, timeout, what)
    session.handles()           the program's own kernel handles (type and name of each)
    session.driver(*words, check=True, timeout=60)
                                any driver command, answered by the session's driver process
    session.map_drive_x()       the test folder as drive X: (done by start())
    session.reset()             ends the programs and empties the folder: the next test starts
                                on the same display, server and drive
    session.stop()
"""
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run.sh")
sys.path.insert(0, os.path.dirname(HERE))
import testkit  # noqa: E402

JWMRC = """<?xml version="1.0"?>
<JWM><Desktops width="1" height="1"/><FocusModel>click</FocusModel>
<Key mask="A" key="F4">close</Key></JWM>
"""


class Driver:
    """One driver process taking commands on its standard input (driver.cpp, Serve)."""

    def __init__(self, exe, env):
        self.process = subprocess.Popen([WINE_RUN, exe, "serve"], env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.pending = b""

    def request(self, words, timeout):
        """The command's status and output. A command still waiting at the timeout (on a
        window whose thread is busy) raises TimeoutExpired; the driver is then unusable."""
        self.process.stdin.write(("\t".join(words) + "\n").encode("utf-8"))
        self.process.stdin.flush()
        deadline = time.monotonic() + timeout
        out = self.process.stdout.fileno()
        while True:
            answer = self.answer()
            if answer is not None:
                return answer
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([out], [], [], left)[0]:
                raise subprocess.TimeoutExpired(words, timeout)
            chunk = os.read(out, 1 << 16)
            if not chunk:
                raise RuntimeError(f"the driver ended during {words}")
            self.pending += chunk

    def answer(self):
        """(status, output) once a whole answer has arrived, else None."""
        if self.pending.startswith(b".end "):
            at = 0
        else:
            at = self.pending.find(b"\n.end ") + 1
            if at == 0:
                return None
        line_end = self.pending.find(b"\n", at)
        if line_end < 0:
            return None
        status = int(self.pending[at + 5:line_end])
        text = self.pending[:at].decode("utf-8")
        self.pending = self.pending[line_end + 1:]
        return status, text

    def close(self):
        if self.process.poll() is None:
            try:
                self.process.stdin.close()
                self.process.wait(timeout=10)
            except (OSError, subprocess.TimeoutExpired):
                self.process.kill()
        self.process.wait()
        self.process.stdout.close()


class Session:
    def __init__(self, build_dir, prefix=None):
        self.build_dir = os.path.abspath(build_dir)
        self.app = os.path.join(self.build_dir, "app", "vorlandix.exe")
        self.driver_exe = os.path.join(self.build_dir, "tests", "e2e", "driver.exe")
        self.texts = testkit.Texts(self.build_dir)
        self.env = dict(os.environ)
        if prefix:
            self.env["VORLANDIX_WINEPREFIX"] = prefix
        self.prefix = self.env.get("VORLANDIX_WINEPREFIX",
                                   os.path.join(ROOT, "build", "wine-prefix"))
        self.folder = tempfile.mkdtemp(prefix="vorlandix-e2e-")
        self.settings = tempfile.mkdtemp(prefix="vorlandix-e2e-wm-")  # the window manager's
        self.processes = []  # the display and its window manager
        self.programs = []  # every program launched, waited for when it is ended
        self.program = None
        self.dialog = None
        self.server = False  # whether this session started the prefix's wineserver
        self.driver_process = None

    # --- the environment -------------------------------------------------------------------
    def start_display(self):
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                                 "-nolisten", "tcp"], pass_fds=(write,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read)
        self.processes.append(xvfb)
        self.env["DISPLAY"] = ":" + number.decode().strip()
        rc = os.path.join(self.settings, "jwmrc")
        with open(rc, "w") as f:
            f.write(JWMRC)
        self.processes.append(subprocess.Popen(["jwm", "-f", rc], env=self.env,
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))

    def map_drive_x(self):
        """The test folder as drive X:. Wine reads its drives when its server starts: a server
        this session started is restarted only when the drive pointed elsewhere."""
        link = os.path.join(self.prefix, "dosdevices", "x:")
        if os.path.islink(link) and os.readlink(link) == self.folder and self.server:
            return
        restart = self.server
        if restart:
            self.close_driver()
            self.wineserver("-k")
            self.wineserver("-w")
        self.make_prefix()
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(self.folder, link)
        if restart:
            self.start_server()

    def make_prefix(self):
        subprocess.run(["bash", "-c", f'source "{ROOT}/scripts/wine-env.sh"; vorlandix_wine_prefix'],
                       env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300, check=True)

    def wineserver(self, flag):
        subprocess.run(["bash", "-c", f'source "{ROOT}/scripts/wine-env.sh"; wineserver {flag}'],
                       env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)

    def start_server(self):
        # One server for the session, its background services started with no output to hold:
        # the program and the driver then start quickly and see the same desktop.
        subprocess.run([WINE_RUN, "--start"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        self.server = True

    def start(self):
        self.start_display()
        # A server left running in the prefix would have read its drives without X:, and
        # would show windows on another display.
        self.wineserver("-k")
        self.wineserver("-w")
        self.map_drive_x()
        self.start_server()
        return self

    def end_programs(self):
        """Ends every program this session launched and waits for each, and for their windows
        to go; the dialog's handle is then no longer valid."""
        for program in self.programs:
            if program.poll() is None:
                program.kill()
            program.wait()
        if self.dialog is not None and self.driver_process is not None:
            self.wait_until(lambda: self.driver("alive", self.dialog).strip() == "0",
                            what="the dialog's end")
        self.programs = []
        self.program = None
        self.dialog = None

    def reset(self):
        """A clean start for the next test on the same display, server and drive X:."""
        self.end_programs()
        for name in os.listdir(self.folder):
            path = os.path.join(self.folder, name)
            if os.path.isdir(path) and not os.path.islink(path):
                shutil.rmtree(path)
            else:
                os.remove(path)

    def close_driver(self):
        if self.driver_process is not None:
            self.driver_process.close()
            self.driver_process = None

    def stop(self):
        try:
            self.end_programs()
        finally:
            self.close_driver()
            if self.server:
                self.wineserver("-k")
                self.wineserver("-w")
                self.server = False
            for p in reversed(self.processes):
                p.kill()
                p.wait()
            self.processes = []
            link = os.path.join(self.prefix, "dosdevices", "x:")
            if os.path.islink(link) and os.readlink(link) == self.folder:
                os.remove(link)
            shutil.rmtree(self.folder, ignore_errors=True)
            shutil.rmtree(self.settings, ignore_errors=True)

    # --- the program -----------------------------------------------------------------------
    def launch(self, *args, env=None, wait=True):
        run_env = dict(self.env, **(env or {}))
        self.program = subprocess.Popen([WINE_RUN, self.app, *args], env=run_env, cwd=self.folder,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.programs.append(self.program)
        if wait:
            self.dialog = self.driver("find", "20000").strip()
        return self.program

    def exit_code(self, timeout=20):
        code = self.program.wait(timeout=timeout)
        return code - 256 if code > 127 else code

    def driver(self, *args, check=True, timeout=60):
        """Runs a driver command in the session's driver process. Its messages wait while the
        program's thread is busy (a long scan or join), so a caller that expects that gives a
        longer timeout; a command that times out ends that driver, and the next one starts."""
        if self.driver_process is None:
            self.driver_process = Driver(self.driver_exe, self.env)
        try:
            status, out = self.driver_process.request([str(a) for a in args], timeout)
        except (subprocess.TimeoutExpired, RuntimeError):
            self.close_driver()
            raise
        if check and status != 0:
            raise RuntimeError(f"driver {args} failed ({status}): {out}")
        return out

    def state(self):
        return json.loads(self.driver("state", self.dialog))

    def counts(self, timeout=60):
        """The lists' lengths, the selection and the format text, cheap for long lists."""
        return json.loads(self.driver("counts", self.dialog, timeout=timeout))

    def handles(self):
        """The kernel handles of the program's process that the program holds. Wine's file
        dialog, in a prefix where no save was accepted yet, opens its LastVisitedMRU key each
        time it is shown and never closes it (comdlg32's MRU slot lookup returns early when the
        key has no MRUList value): those handles are Wine's, and are not counted."""
        def left_by_wine(handle):
            return handle["type"] == "Key" and handle["name"].endswith(
                "\\ComDlg32\\LastVisitedMRU")

        return [h for h in json.loads(self.driver("handle-list", self.dialog)) if not left_by_wine(h)]

    def boxes(self):
        return json.loads(self.driver("boxes", self.dialog))

    def wait_box(self, timeout=20):
        """The message box the program shows next (its text and buttons)."""
        titles = ("", self.texts["kOverwriteTitle"])
        deadline = time.time() + timeout
        while time.time() < deadline:
            boxes = [b for b in self.boxes() if b["title"] in titles]
            if boxes:
                return boxes[0]
            time.sleep(0.1)
        raise AssertionError("no message box appeared")

    def answer(self, box, button):
        self.driver("press", str(box["handle"]), str(button))
        deadline = time.time() + 10
        while any(b["handle"] == box["handle"] for b in self.boxes()):
            if time.time() > deadline:
                raise AssertionError("the message box did not close")
            time.sleep(0.05)

    def press(self, control_id):
        self.driver("press", self.dialog, str(control_id))

    # --- input as a person gives it -----------------------------------------------------------
    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=30,
                       stdout=subprocess.DEVNULL)

    def activate(self):
        self.xdotool("search", "--sync", "--name", "^Vorlandix$", "windowactivate", "--sync")

    def key(self, *keys):
        self.activate()
        self.xdotool("key", "--delay", "50", *keys)

    def item_point(self, list_id, index):
        x, y = self.driver("item", self.dialog, str(list_id), str(index)).split()
        return int(x), int(y)

    def click_item(self, list_id, index, double=False):
        x, y = self.item_point(list_id, index)
        self.xdotool("mousemove", str(x), str(y))
        self.xdotool("click", "--repeat", "2" if double else "1", "--delay", "80", "1")
        # Clicks closer together than the double-click time would join the next click.
        time.sleep(0.6)

    def drop(self, x, y, paths):
        """Drops files at a screen point; True when the window there took them."""
        done = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "xdnd.py"), str(x), str(y),
                               *paths], env=self.env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, timeout=60)
        return done.returncode == 0

    def screenshot(self, path):
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True, timeout=30)

    # --- files ------------------------------------------------------------------------------
    def path(self, name):
        return os.path.join(self.folder, name)

    @staticmethod
    def windows_path(name):
        return "X:\\" + name.replace("/", "\\")

    def wait_until(self, predicate, timeout=20, what="condition"):
        deadline = time.time() + timeout
        while time.time() < deadline:
            value = predicate()
            if value:
                return value
            time.sleep(0.1)
        raise AssertionError(f"timed out waiting for {what}")
