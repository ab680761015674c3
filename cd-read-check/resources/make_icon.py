#!/usr/bin/env python3
"""Draws the program icon (a silver disc with a green check mark) and writes
Sorvent.ico with 16, 32 and 48 pixel images (32-bit colour with alpha and
the AND mask). Run it again to regenerate the committed Sorvent.ico."""
import math
import struct
import sys


def pixel(size, x, y):
    """RGBA of pixel (x, y) of the image of `size` pixels."""
    c = (size - 1) / 2.0
    px, py = x + 0.5 - size / 2.0, y + 0.5 - size / 2.0
    r = math.hypot(px, py)
    outer, hole = size * 0.47, size * 0.11
    colour = None
    if hole < r <= outer:
        # Silver with a faint rainbow sheen by angle, darker rim.
        ang = math.atan2(py, px)
        sheen = 0.5 + 0.5 * math.cos(2 * ang)
        base = 170 + int(60 * sheen)
        rgb = (base - 10, base, min(255, base + 20))
        if r > outer - max(1.0, size / 24.0) or r < hole + max(1.0, size / 32.0):
            rgb = (90, 96, 110)
        colour = rgb + (255,)
    # The check mark: two thick strokes from lower left up to the right.
    s = size / 32.0
    def near(ax, ay, bx, by, w):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x + 0.5 - ax) * dx + (y + 0.5 - ay) * dy) / (dx * dx + dy * dy)))
        qx, qy = ax + t * dx, ay + t * dy
        return math.hypot(x + 0.5 - qx, y + 0.5 - qy) <= w
    w = max(1.2, 2.6 * s)
    if near(8 * s, 17 * s, 13 * s, 23 * s, w) or near(13 * s, 23 * s, 25 * s, 8 * s, w):
        colour = (20, 150, 40, 255)
    return colour or (0, 0, 0, 0)


def image(size):
    rows = []
    mask_rows = []
    mask_stride = ((size + 31) // 32) * 4
    for y in range(size - 1, -1, -1):  # bottom-up
        row = bytearray()
        mask = bytearray(mask_stride)
        for x in range(size):
            r, g, b, a = pixel(size, x, y)
            row += bytes((b, g, r, a))
            if a == 0:
                mask[x // 8] |= 0x80 >> (x % 8)
        rows.append(bytes(row))
        mask_rows.append(bytes(mask))
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0,
                         size * size * 4 + mask_stride * size, 0, 0, 0, 0)
    return header + b''.join(rows) + b''.join(mask_rows)


def main(path):
    sizes = [16, 32, 48]
    images = [image(s) for s in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for s, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(images)
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'Sorvent.ico')
