#!/usr/bin/env python3
"""Writes the panel's binary resources next to this script:
  lumibar.ico     the program and notification-area icon (16x16 and 32x32)
  diskalarm.wav   the alarm sound: a short two-tone beep, 8 kHz 8-bit mono,
                  well under 10 kB
Run it again after changing the pictures or the tone; the outputs are committed."""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

GREY = (0xC0, 0xC0, 0xC0)
DARK = (0x80, 0x80, 0x80)
WHITE = (0xFF, 0xFF, 0xFF)
NAVY = (0x00, 0x00, 0x80)
RED = (0xFF, 0x00, 0x00)


def picture(size):
    """Rows of (r, g, b, a), top row first: a raised grey panel with a
    navy/white disk bar and a navy/grey memory bar, and a red alarm mark."""
    px = [[(0, 0, 0, 0)] * size for _ in range(size)]
    s = size / 32.0
    top, bottom = int(6 * s), int(26 * s)
    for y in range(top, bottom):
        for x in range(size):
            c = GREY
            if y == top or x == 0:
                c = WHITE
            if y == bottom - 1 or x == size - 1:
                c = DARK
            px[y][x] = c + (255,)

    def bar(y0, y1, split, used, rest):
        for y in range(int(y0 * s), max(int(y1 * s), int(y0 * s) + 1)):
            for x in range(int(3 * s), int(29 * s)):
                px[y][x] = (used if x < int(split * s) else rest) + (255,)

    bar(10, 15, 22, NAVY, WHITE)
    bar(18, 23, 12, NAVY, DARK)
    for y in range(int(9 * s), int(16 * s)):
        for x in range(int(24 * s), int(28 * s)):
            px[y][x] = RED + (255,)
    return px


def icon_image(size):
    """One 32-bit icon image: BITMAPINFOHEADER, XOR bits bottom-up, AND mask."""
    px = picture(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b"".join(
        bytes((b, g, r, a)) for row in reversed(px) for (r, g, b, a) in row)
    stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(px):
        bits = bytearray(stride)
        for x, (_, _, _, a) in enumerate(row):
            if a == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + xor + bytes(mask)


def write_icon(path):
    images = [(16, icon_image(16)), (32, icon_image(32))]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(data for _, data in images)
    with open(path, "wb") as f:
        f.write(out)


def write_wave(path):
    rate = 8000
    samples = bytearray()
    # Two short beeps, 880 Hz then 1320 Hz, with soft edges.
    for freq, ms in ((880, 180), (0, 60), (1320, 220)):
        n = rate * ms // 1000
        for i in range(n):
            env = min(1.0, i / 80.0, (n - i) / 80.0)
            v = math.sin(2 * math.pi * freq * i / rate) * env * 0.8 if freq else 0.0
            samples.append(int(128 + 127 * v))
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate, 1, 8)
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" +
            struct.pack("<I", len(samples)) + bytes(samples))
    if len(samples) % 2:
        body += b"\0"
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


if __name__ == "__main__":
    write_icon(os.path.join(HERE, "lumibar.ico"))
    write_wave(os.path.join(HERE, "diskalarm.wav"))
