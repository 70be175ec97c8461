#!/usr/bin/python3
"""Draws the program icon: two sound waves that run together into one.

Writes a Windows icon file with two images, 32 x 32 and 16 x 16, each with 16 colours (4 bits
per pixel, the standard palette), so the same picture is made on every build.

    make_icon.py OUT.ico
"""
import math
import struct
import sys

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
           (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
           (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]
NAVY, BLUE, LIME, GREEN, YELLOW, OLIVE = 4, 12, 10, 2, 11, 3
TRANSPARENT = None


def draw(size):
    """The picture as rows of palette indices (None: transparent), top row first."""
    s = size / 32.0
    pixels = [[TRANSPARENT] * size for _ in range(size)]

    def plot(x, y, colour, thick):
        for dy in range(-thick, thick + 1):
            for dx in range(-thick, thick + 1):
                px, py = int(round(x + dx)), int(round(y + dy))
                if 0 <= px < size and 0 <= py < size:
                    pixels[py][px] = colour

    def wave(x0, x1, centre, amplitude, periods, colour, edge, thick):
        steps = int((x1 - x0) * 8) + 1
        for edge_pass in (True, False):
            for i in range(steps):
                x = x0 + (x1 - x0) * i / (steps - 1)
                y = centre + amplitude * math.sin(2 * math.pi * periods * (x - x0) / (x1 - x0))
                plot(x, y, edge if edge_pass else colour, thick + 1 if edge_pass else thick)

    def line(xa, ya, xb, yb, colour, edge, thick):
        steps = int(max(abs(xb - xa), abs(yb - ya)) * 4) + 1
        for edge_pass in (True, False):
            for i in range(steps):
                t = i / (steps - 1)
                plot(xa + (xb - xa) * t, ya + (yb - ya) * t, edge if edge_pass else colour,
                     thick + 1 if edge_pass else thick)

    # Two inputs, top and bottom, each a small wave ending in a stroke towards the middle.
    wave(1 * s, 12 * s, 7 * s, 3 * s, 1.5, BLUE, NAVY, 0)
    line(12 * s, 7 * s, 17 * s, 15.5 * s, BLUE, NAVY, 0)
    wave(1 * s, 12 * s, 24 * s, 3 * s, 1.5, LIME, GREEN, 0)
    line(12 * s, 24 * s, 17 * s, 15.5 * s, LIME, GREEN, 0)
    # The joined output: one larger wave to the right.
    wave(17 * s, 30.5 * s, 15.5 * s, 7 * s, 1.0, YELLOW, OLIVE, 0)
    return pixels


def image(size):
    """One icon image: header, palette, colour bits and transparency mask, rows bottom up."""
    pixels = draw(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    colour_row = (size * 4 + 31) // 32 * 4
    mask_row = (size + 31) // 32 * 4
    colour, mask = bytearray(), bytearray()
    for row in reversed(pixels):
        bits = bytearray(colour_row)
        masks = bytearray(mask_row)
        for x, p in enumerate(row):
            if p is None:
                masks[x // 8] |= 0x80 >> (x % 8)
                p = 0
            bits[x // 2] |= p << (4 if x % 2 == 0 else 0)
        colour += bits
        mask += masks
    return header + palette + bytes(colour) + bytes(mask)


def icon_file(sizes):
    images = [image(size) for size in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as f:
        f.write(icon_file([32, 16]))
