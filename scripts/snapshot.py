#!/usr/bin/python3
"""Starts Vorlandix on a private X display, takes a picture of its window and ends it.

    snapshot.py BUILD_DIR OUT.png [--demo]

With --demo four WAV files are dropped on the found list and moved into the join list first,
so the picture shows the program about to join them (the README's picture). An OUT.png that
already shows the same pixels is left as it is, so that a picture in the repository changes
only when the program's window does.
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402
import testkit  # noqa: E402  (harness puts tests/ on the path)

FOUND = 1001


def demo(session):
    names = ["intro.wav", "verse.wav", "chorus.wav", "outro.wav"]
    for i, name in enumerate(names):
        testkit.write(session.path(name), testkit.pcm(bytes(44100 * 4 * (i + 2))))
    left, top, right, bottom = session.state()["rect"]
    session.drop((left + right) // 2, top + 80, [session.path(n) for n in names])
    session.wait_until(lambda: len(session.state()["found"]) == len(names), what="the drop")
    for moved in range(1, len(names) + 1):
        session.click_item(FOUND, 0, double=True)
        session.wait_until(lambda: len(session.state()["join"]) == moved, what="a move")


def settled_screenshot(session, path, tries=20):
    """The screen once two pictures in a row agree: a window that has just appeared may still
    be painting its controls."""
    previous = None
    for _ in range(tries):
        session.screenshot(path)
        with open(path, "rb") as f:
            current = f.read()
        if current == previous:
            return
        previous = current
        time.sleep(0.25)


def same_pixels(a, b):
    """Whether two pictures have the same size and pixels, whatever their files' metadata."""
    if not os.path.exists(a) or not os.path.exists(b):
        return False
    # compare prints the number of differing pixels on stderr; it exits 1 when some differ and
    # 2 when the pictures cannot be compared (another size).
    done = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], capture_output=True,
                          text=True)
    return done.returncode == 0 and done.stderr.strip() == "0"


def main():
    build_dir, out = sys.argv[1], sys.argv[2]
    session = harness.Session(build_dir).start()
    try:
        session.launch()
        if "--demo" in sys.argv[3:]:
            demo(session)
        left, top, right, bottom = session.state()["rect"]
        full = out + ".full.png"
        settled_screenshot(session, full)
        # The window with its frame, nothing around it.
        crop = f"{right - left}x{bottom - top}+{left}+{top}"
        fresh = out + ".new.png"
        # Without the time chunks, equal pictures are equal files too.
        subprocess.run(["convert", full, "-crop", crop, "+repage", "-strip", fresh], check=True)
        os.remove(full)
        if same_pixels(fresh, out):
            os.remove(fresh)
            print(f"{out}: unchanged")
        else:
            os.replace(fresh, out)
    finally:
        session.stop()


if __name__ == "__main__":
    main()
