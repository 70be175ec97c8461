#!/usr/bin/python3
"""Seed corpora of the fuzz targets, made afresh: WAV files written by sox, ffmpeg and Python's
wave module (short, so that the fuzzers stay fast), then the test fixtures' shapes and the join
pairs by make_seeds.

usage: make_corpus.py MAKE_SEEDS OUT_DIR    (writes OUT_DIR/probe/seeds and OUT_DIR/join/seeds)
"""
import os
import shutil
import subprocess
import sys
import wave


def sox_files(folder):
    for name, options, effect in [
            ("sox-cd", ["-r", "44100", "-c", "2", "-b", "16"], ["synth", "0.004", "sine", "440"]),
            ("sox-mono8", ["-r", "8000", "-c", "1", "-b", "8"], ["synth", "0.01", "square", "300"]),
            ("sox-24bit", ["-r", "48000", "-c", "2", "-b", "24"], ["synth", "0.003", "noise"]),
            ("sox-float", ["-r", "22050", "-c", "1", "-e", "floating-point", "-b", "32"],
             ["synth", "0.005", "sine", "100"]),
            ("sox-comment", ["-r", "11025", "-c", "1", "-b", "16", "--comment", "data in a LIST"],
             ["synth", "0.01", "sine", "200"]),
    ]:
        subprocess.run(["sox", "-n", *options, os.path.join(folder, name + ".wav"), *effect],
                       check=True)


def ffmpeg_files(folder):
    source = ["-f", "lavfi", "-i", "sine=frequency=300:duration=0.003:sample_rate=44100"]
    for name, options in [
            ("ffmpeg-list", ["-ac", "2", "-c:a", "pcm_s16le"]),
            ("ffmpeg-bext", ["-ac", "2", "-c:a", "pcm_s16le", "-write_bext", "1"]),
            ("ffmpeg-rf64-junk", ["-ac", "2", "-c:a", "pcm_s16le", "-rf64", "auto"]),
            ("ffmpeg-u8-mono", ["-ac", "1", "-c:a", "pcm_u8"]),
            ("ffmpeg-s24-extensible", ["-ac", "3", "-c:a", "pcm_s24le"]),
            ("ffmpeg-no-list", ["-ac", "1", "-c:a", "pcm_s16le", "-bitexact", "-map_metadata",
                                "-1"]),
    ]:
        subprocess.run(["ffmpeg", "-loglevel", "error", "-y", *source, *options,
                        os.path.join(folder, name + ".wav")], check=True)


def wave_files(folder):
    for name, channels, width, rate, frames in [("wave-mono8", 1, 1, 8000, 41),
                                                ("wave-stereo16", 2, 2, 44100, 50),
                                                ("wave-quad32", 4, 4, 96000, 9)]:
        with wave.open(os.path.join(folder, name + ".wav"), "wb") as w:
            w.setnchannels(channels)
            w.setsampwidth(width)
            w.setframerate(rate)
            w.writeframes(bytes((i * 37) & 0xFF for i in range(frames * channels * width)))


def main():
    make_seeds, out = sys.argv[1], sys.argv[2]
    probe, join = (os.path.join(out, target, "seeds") for target in ("probe", "join"))
    for folder in (probe, join):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    sox_files(probe)
    ffmpeg_files(probe)
    wave_files(probe)
    subprocess.run([make_seeds, probe, join], check=True)


if __name__ == "__main__":
    main()
