#!/usr/bin/python3
"""Starts Vorlandix on a private X display, takes a screenshot of its window and ends it.

    snapshot.py BUILD_DIR OUT.png [--demo]

With --demo a few WAV files are dropped on the found list and two moved into the join list
first, so the picture shows the program at work (the README's screenshot).
"""
import os
import subprocess
import sys
import wave

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import harness  # noqa: E402


def write_wav(path, channels, rate, frames):
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames * channels * 2))


def demo(session):
    names = ["intro.wav", "verse.wav", "chorus.wav", "outro.wav"]
    for i, name in enumerate(names):
        write_wav(session.path(name), 2, 44100, 44100 * (i + 2))
    found = 1001
    state = session.state()
    left, top, right, bottom = state["rect"]
    session.drop((left + right) // 2, top + 80, [session.path(n) for n in names])
    session.wait_until(lambda: len(session.state()["found"]) == len(names), what="the drop")
    session.click_item(found, 0)
    session.click_item(found, 0, double=True)
    session.wait_until(lambda: len(session.state()["join"]) == 1, what="the first move")
    session.click_item(found, 0, double=True)
    session.wait_until(lambda: len(session.state()["join"]) == 2, what="the second move")


def main():
    build_dir, out = sys.argv[1], sys.argv[2]
    session = harness.Session(build_dir).start()
    try:
        session.launch()
        if "--demo" in sys.argv[3:]:
            demo(session)
        left, top, right, bottom = session.state()["rect"]
        full = out + ".full.png"
        session.screenshot(full)
        # The dialog and its frame, with a small margin.
        margin = 24
        crop = f"{right - left + 2 * margin}x{bottom - top + 2 * margin + 24}" \
               f"+{max(left - margin, 0)}+{max(top - margin - 24, 0)}"
        subprocess.run(["convert", full, "-crop", crop, "+repage", out], check=True)
        os.remove(full)
    finally:
        session.stop()


if __name__ == "__main__":
    main()
