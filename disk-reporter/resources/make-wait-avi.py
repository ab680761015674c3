#!/usr/bin/env python3
"""Writes art/wait.avi, the wait box's clip: 29 frames of 80 x 48 pixels,
8-bit run-length coded, 6 frames per second: a disk whose head sweeps over
it. Standard library only; the result is committed."""
import math
import struct
import os

W, H, FRAMES, FPS = 80, 48, 29, 6
PALETTE = [(192, 192, 192), (96, 96, 104), (40, 70, 170), (250, 210, 40), (0, 0, 0), (150, 160, 190)]


def frame(n):
    px = [[0] * W for _ in range(H)]
    cx, cy, r = 40, 24, 21
    sweep = 2 * math.pi * n / FRAMES
    for y in range(H):
        for x in range(W):
            dx, dy = x - cx, y - cy
            d = math.hypot(dx, dy)
            if d <= r:
                a = (math.atan2(dx, -dy) - sweep) % (2 * math.pi)
                px[y][x] = 4 if d > r - 1.2 else (3 if d < 4 else (5 if a < 0.9 else 2))
    # The head: a bar from the corner to the sweep's point.
    hx, hy = cx + math.sin(sweep) * (r - 5), cy - math.cos(sweep) * (r - 5)
    for i in range(40):
        t = i / 39
        x, y = int(round(74 + (hx - 74) * t)), int(round(44 + (hy - 44) * t))
        for ox in (0, 1):
            if 0 <= x + ox < W and 0 <= y < H:
                px[y][x + ox] = 1
    return px


def rle8(px):
    out = bytearray()
    for row in reversed(px):  # bottom-up
        x = 0
        while x < W:
            run = 1
            while x + run < W and run < 255 and row[x + run] == row[x]:
                run += 1
            out += bytes((run, row[x]))
            x += run
        out += b"\x00\x00"
    out[-2:] = b"\x00\x01"  # the last end of line becomes end of bitmap
    return bytes(out)


def chunk(cid, data):
    pad = b"\x00" if len(data) % 2 else b""
    return cid + struct.pack("<I", len(data)) + data + pad


def lst(kind, data):
    return chunk(b"LIST", kind + data)


frames = [rle8(frame(n)) for n in range(FRAMES)]
biggest = max(len(f) for f in frames)
bih = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 1, biggest, 0, 0, len(PALETTE), len(PALETTE))
pal = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
avih = struct.pack("<IIIIIIIIII4I", 1000000 // FPS, biggest * FPS, 0, 0x10, FRAMES, 0, 1, biggest, W, H,
                   0, 0, 0, 0)
strh = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"mrle", 0, 0, 0, 0, 1, FPS, 0, FRAMES, biggest,
                   0xFFFFFFFF, 0, 0, 0, W, H)
hdrl = lst(b"hdrl", chunk(b"avih", avih) + lst(b"strl", chunk(b"strh", strh) + chunk(b"strf", bih + pal)))
movi_body = b""
index = b""
for f in frames:
    offset = 4 + len(movi_body)
    index += struct.pack("<4sIII", b"00dc", 0x10, offset, len(f))
    movi_body += chunk(b"00dc", f)
movi = lst(b"movi", movi_body)
riff = chunk(b"RIFF", b"AVI " + hdrl + movi + chunk(b"idx1", index))
os.makedirs(os.path.join(os.path.dirname(__file__), "art"), exist_ok=True)
with open(os.path.join(os.path.dirname(__file__), "art", "wait.avi"), "wb") as fh:
    fh.write(riff)
