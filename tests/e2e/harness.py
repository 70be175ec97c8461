"""A person's view of Vorlandix: the real program under Wine on a private X display, driven
from outside with xdotool, X11 drag and drop and a driver program in the same Wine prefix.

Each Session owns an Xvfb with a small window manager, a test folder that Wine sees as drive
X:, and the program; stop() ends all of them and the prefix's wineserver, also after a failure.
"""
import json
import os
import shutil
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
WINE_RUN = os.path.join(ROOT, "scripts", "wine-run.sh")
JWMRC = """<?xml version="1.0"?>
<JWM><Desktops width="1" height="1"/><FocusModel>click</FocusModel>
<Key mask="A" key="F4">close</Key></JWM>
"""


class Session:
    def __init__(self, build_dir, prefix=None):
        self.build_dir = os.path.abspath(build_dir)
        self.app = os.path.join(self.build_dir, "app", "vorlandix.exe")
        self.driver_exe = os.path.join(self.build_dir, "tests", "e2e", "driver.exe")
        self.env = dict(os.environ)
        if prefix:
            self.env["VORLANDIX_WINEPREFIX"] = prefix
        self.prefix = self.env.get("VORLANDIX_WINEPREFIX",
                                   os.path.join(ROOT, "build", "wine-prefix"))
        self.folder = tempfile.mkdtemp(prefix="vorlandix-e2e-")
        self.processes = []
        self.program = None
        self.dialog = None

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
        rc = os.path.join(self.folder, ".jwmrc")
        with open(rc, "w") as f:
            f.write(JWMRC)
        self.processes.append(subprocess.Popen(["jwm", "-f", rc], env=self.env,
                                               stdout=subprocess.DEVNULL,
                                               stderr=subprocess.DEVNULL))

    def map_drive_x(self):
        """The test folder as drive X:. Wine reads its drives when its server starts."""
        self.wineserver("-k")
        self.wineserver("-w")
        subprocess.run([WINE_RUN, "cmd", "/c", "exit"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        self.wineserver("-k")
        self.wineserver("-w")
        link = os.path.join(self.prefix, "dosdevices", "x:")
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(self.folder, link)

    def wineserver(self, flag):
        subprocess.run(["bash", "-c", f'source "{ROOT}/scripts/wine-env.sh"; wineserver {flag}'],
                       env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)

    def start(self):
        self.start_display()
        self.map_drive_x()
        # One server for the test, its background services started with no output to hold:
        # the program and the driver then start quickly and see the same desktop.
        subprocess.run([WINE_RUN, "--start"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        return self

    def stop(self):
        if self.program is not None and self.program.poll() is None:
            self.program.kill()
        self.wineserver("-k")
        for p in reversed(self.processes):
            p.kill()
            p.wait()
        link = os.path.join(self.prefix, "dosdevices", "x:")
        if os.path.islink(link) and os.readlink(link) == self.folder:
            os.remove(link)
        shutil.rmtree(self.folder, ignore_errors=True)

    # --- the program -----------------------------------------------------------------------
    def launch(self, *args, env=None, wait=True):
        run_env = dict(self.env, **(env or {}))
        self.program = subprocess.Popen([WINE_RUN, self.app, *args], env=run_env, cwd=self.folder,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        if wait:
            self.dialog = self.driver("find", "20000").strip()
        return self.program

    def exit_code(self, timeout=20):
        code = self.program.wait(timeout=timeout)
        return code - 256 if code > 127 else code

    def driver(self, *args, check=True, timeout=60):
        """Runs the driver. Its messages wait while the program's thread is busy (a long scan
        or join), so a caller that expects that gives a longer timeout."""
        done = subprocess.run([WINE_RUN, self.driver_exe, *args], env=self.env,
                              stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=timeout)
        if check and done.returncode != 0:
            raise RuntimeError(f"driver {args} failed: {done.stderr.decode(errors='replace')}")
        return done.stdout.decode("utf-8")

    def state(self):
        return json.loads(self.driver("state", self.dialog))

    def counts(self, timeout=60):
        """The lists' lengths, the selection and the format text, cheap for long lists."""
        return json.loads(self.driver("counts", self.dialog, timeout=timeout))

    def boxes(self):
        return json.loads(self.driver("boxes", self.dialog))

    def wait_box(self, timeout=20):
        """The message box the program shows next (its text and buttons)."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            boxes = [b for b in self.boxes() if b["title"] in ("", "既に同名のファイルが存在します")]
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
