#!/usr/bin/env python3
"""Draws the analyser's bitmaps: the ten toolbar pictures (toolbar.bmp,
160x16), the 35 file images (fileimages.bmp, 560x16: seven groups of
collection, collection selected, folder, folder selected, file; one group
per size class 0-5 and a last one for deleted items) and the program icon
(tolm.ico, 16x16 and 32x32), the 32x32 16-colour pictures of the
Properties box (file.bmp, folder.bmp, item.bmp), and the Rozu-Da rule
list's pictures (rozudaitems.bmp, 64x16: new rule, modify, delete, a rule
that is not applied). Magenta (255, 0, 255) is the transparent
colour of the strips. Run it after changing a picture; the outputs are
committed."""
import math
import struct

MASK = (255, 0, 255)


class Img:
    def __init__(self, w, h, fill=MASK):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, fill=None, line=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge and line is not None:
                    self.set(x, y, line)
                elif fill is not None:
                    self.set(x, y, fill)

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def disc(self, cx, cy, r, c, line=None):
        for y in range(self.h):
            for x in range(self.w):
                d = math.hypot(x - cx, y - cy)
                if d <= r:
                    self.set(x, y, line if line is not None and d > r - 1 else c)

    def paste(self, other, ox, oy):
        for y in range(other.h):
            for x in range(other.w):
                if other.px[y][x] != MASK:
                    self.set(ox + x, oy + y, other.px[y][x])


BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
SILVER = (192, 192, 192)
DARK = (64, 64, 64)
YELLOW = (255, 214, 64)
DKYELLOW = (176, 128, 0)
BLUE = (0, 64, 200)
NAVY = (0, 0, 128)
RED = (220, 0, 0)
GREEN = (0, 160, 0)
CLASS_COLOURS = [WHITE, WHITE, SILVER, (0, 0, 255), (255, 255, 0), (255, 0, 0)]


def folder(img, opened):
    img.rect(1, 3, 6, 4, fill=YELLOW, line=DKYELLOW)
    img.rect(1, 4, 13, 13, fill=YELLOW, line=DKYELLOW)
    if opened:
        for i, y in enumerate(range(7, 14)):
            img.line(3 + i // 3, y, 15 - i // 3, y, (255, 236, 140))
        img.line(3, 7, 15, 7, DKYELLOW)
        img.line(15, 7, 13, 13, DKYELLOW)
        img.line(3, 7, 1, 13, DKYELLOW)


def page(img, x0, y0, x1, y1):
    img.rect(x0, y0, x1, y1, fill=WHITE, line=GREY)
    img.line(x1 - 3, y0, x1, y0 + 3, GREY)
    for y in range(y0, y0 + 3):
        for x in range(x1 - 2 + (y - y0), x1 + 1):
            img.set(x, y, MASK)
    img.line(x1 - 3, y0, x1 - 3, y0 + 3, GREY)
    img.line(x1 - 3, y0 + 3, x1, y0 + 3, GREY)


def collection(img, selected):
    off = 2 if selected else 1
    for i in range(3):
        page(img, 1 + i * off, 1 + i, 9 + i * off, 12 + i)
    if selected:
        img.rect(1, 14, 14, 15, fill=BLUE)


def file_page(img):
    page(img, 3, 1, 12, 14)
    for y in (5, 7, 9, 11):
        img.line(5, y, 10, y, SILVER)


def size_gauge(img, cls, deleted):
    """A bar at the right edge: its height and colour tell the size class."""
    if deleted:
        img.line(2, 2, 13, 13, RED)
        img.line(3, 2, 14, 13, RED)
        img.line(13, 2, 2, 13, RED)
        img.line(14, 2, 3, 13, RED)
        return
    img.rect(13, 3, 15, 15, fill=WHITE, line=DARK)
    h = [0, 2, 4, 6, 8, 11][cls]
    if h:
        img.rect(14, 15 - h, 14, 14, fill=CLASS_COLOURS[cls] if cls > 1 else GREEN)


def file_images():
    strip = Img(560, 16)
    for group in range(7):
        deleted = group == 6
        cls = min(group, 5)
        pics = []
        for kind in range(5):
            im = Img(16, 16)
            if kind in (0, 1):
                collection(im, kind == 1)
            elif kind in (2, 3):
                folder(im, kind == 3)
            else:
                file_page(im)
            if deleted:
                for y in range(16):
                    for x in range(16):
                        c = im.px[y][x]
                        if c != MASK:
                            g = (c[0] + c[1] + c[2]) // 3
                            im.px[y][x] = (g // 2 + 100,) * 3
            size_gauge(im, cls, deleted)
            pics.append(im)
        for kind, im in enumerate(pics):
            strip.paste(im, (group * 5 + kind) * 16, 0)
    return strip


def toolbar():
    pics = []
    # 0 about
    im = Img(16, 16); im.disc(7.5, 7.5, 7, BLUE, NAVY)
    im.rect(7, 3, 8, 4, fill=WHITE); im.rect(7, 6, 8, 12, fill=WHITE); im.rect(6, 12, 9, 12, fill=WHITE)
    pics.append(im)
    # 1 save (floppy disk)
    im = Img(16, 16); im.rect(1, 1, 14, 14, fill=NAVY, line=BLACK)
    im.rect(4, 2, 11, 6, fill=WHITE); im.rect(4, 9, 11, 14, fill=SILVER, line=GREY)
    im.rect(8, 10, 9, 13, fill=NAVY); pics.append(im)
    # 2 open
    im = Img(16, 16); folder(im, True); im.line(9, 1, 13, 1, GREEN); im.line(13, 1, 13, 4, GREEN)
    im.line(12, 1, 9, 4, GREEN); pics.append(im)
    # 3 scan: folder under a magnifier
    im = Img(16, 16); folder(im, False); im.disc(9, 7, 4, (200, 230, 255), DARK)
    im.line(12, 10, 15, 14, DARK); im.line(11, 11, 14, 15, DARK); pics.append(im)
    # 4 multi-volume: two drives
    im = Img(16, 16)
    for oy in (1, 8):
        im.rect(1, oy, 14, oy + 5, fill=SILVER, line=DARK); im.rect(11, oy + 3, 12, oy + 3, fill=GREEN)
        im.line(3, oy + 3, 8, oy + 3, GREY)
    pics.append(im)
    # 5 details
    im = Img(16, 16)
    for y in (2, 6, 10, 14):
        im.rect(1, y - 1, 3, y + 1, fill=YELLOW, line=DKYELLOW); im.line(5, y, 9, y, BLACK)
        im.line(11, y, 14, y, GREY)
    pics.append(im)
    # 6 list
    im = Img(16, 16)
    for ox in (0, 8):
        for y in (2, 7, 12):
            im.rect(ox + 1, y - 1, ox + 3, y + 1, fill=YELLOW, line=DKYELLOW); im.line(ox + 4, y, ox + 6, y, BLACK)
    pics.append(im)
    # 7 pie
    im = Img(16, 16); im.disc(7.5, 8, 6.5, (0, 0, 255), BLACK)
    for y in range(16):
        for x in range(16):
            a = math.atan2(-(y - 8), x - 7.5)
            if 0 <= a <= math.pi / 2 and math.hypot(x - 7.5, y - 8) <= 6.5:
                im.set(x, y, (255, 255, 0))
    im.line(8, 8, 14, 8, BLACK); im.line(8, 8, 8, 2, BLACK); pics.append(im)
    # 8 bar
    im = Img(16, 16); im.line(1, 14, 14, 14, BLACK)
    im.rect(2, 4, 4, 13, fill=(255, 0, 0), line=BLACK); im.rect(6, 7, 8, 13, fill=(255, 255, 0), line=BLACK)
    im.rect(10, 10, 12, 13, fill=(0, 0, 255), line=BLACK); pics.append(im)
    # 9 print
    im = Img(16, 16); im.rect(4, 1, 11, 6, fill=WHITE, line=DARK); im.rect(1, 6, 14, 11, fill=SILVER, line=DARK)
    im.rect(4, 10, 11, 14, fill=WHITE, line=DARK); im.set(12, 8, GREEN); pics.append(im)
    strip = Img(160, 16)
    for i, im in enumerate(pics):
        strip.paste(im, i * 16, 0)
    return strip


def rozuda_items():
    strip = Img(64, 16)
    new = Img(16, 16)
    page(new, 2, 1, 11, 14)
    for y in (5, 7, 9):
        new.line(4, y, 9, y, SILVER)
    new.rect(11, 8, 13, 14, fill=GREEN)
    new.rect(9, 10, 15, 12, fill=GREEN)
    strip.paste(new, 0, 0)
    mod = Img(16, 16)
    page(mod, 2, 1, 11, 14)
    for y in (5, 7, 9):
        mod.line(4, y, 9, y, SILVER)
    for i in range(3):
        mod.line(6 + i, 14, 14 + i, 6, YELLOW if i == 1 else DKYELLOW)
    mod.line(5, 15, 6, 14, DARK)
    strip.paste(mod, 16, 0)
    dele = Img(16, 16)
    for d in (0, 1):
        dele.line(3 + d, 3, 12 + d, 12, RED)
        dele.line(12 + d, 3, 3 + d, 12, RED)
    strip.paste(dele, 32, 0)
    off = Img(16, 16)
    page(off, 2, 1, 11, 14)
    off.disc(10, 10, 5, WHITE, line=RED)
    off.line(7, 13, 13, 7, RED)
    off.line(7, 12, 12, 7, RED)
    strip.paste(off, 48, 0)
    return strip


def bmp_bytes(img, with_header=True):
    row = (img.w * 3 + 3) & ~3
    data = bytearray()
    for y in range(img.h - 1, -1, -1):
        line = bytearray()
        for x in range(img.w):
            r, g, b = img.px[y][x]
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    info = struct.pack("<IiiHHIIiiII", 40, img.w, img.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    if not with_header:
        return info, data
    head = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 54)
    return head + info + data


def icon_image(size):
    big = Img(size, size)
    s = size / 16
    # a pie over a folder: where the space goes
    for y in range(size):
        for x in range(size):
            fx, fy = x / s, y / s
            if 1 <= fx < 15 and 5 <= fy < 15:
                big.set(x, y, YELLOW)
            if (1 <= fx < 7 and 3 <= fy < 5):
                big.set(x, y, YELLOW)
    cx, cy, r = size * 0.62, size * 0.42, size * 0.36
    for y in range(size):
        for x in range(size):
            d = math.hypot(x - cx, y - cy)
            if d <= r:
                a = math.atan2(-(y - cy), x - cx)
                big.set(x, y, (255, 0, 0) if 0 <= a <= 2.2 else (0, 0, 255) if a < 0 else (255, 255, 0))
                if d > r - 1:
                    big.set(x, y, BLACK)
    return big


def ico_bytes(images):
    entries, blobs = [], []
    offset = 6 + 16 * len(images)
    for im in images:
        _, xor = bmp_bytes(im, with_header=False)
        mask_row = ((im.w + 31) // 32) * 4
        andmask = bytearray()
        for y in range(im.h - 1, -1, -1):
            bits = bytearray(mask_row)
            for x in range(im.w):
                if im.px[y][x] == MASK:
                    bits[x // 8] |= 0x80 >> (x % 8)
            andmask += bits
        xor = bytearray(xor)
        # transparent pixels black in the colour part
        row = (im.w * 3 + 3) & ~3
        for y in range(im.h):
            for x in range(im.w):
                if im.px[im.h - 1 - y][x] == MASK:
                    xor[y * row + x * 3: y * row + x * 3 + 3] = b"\0\0\0"
        info = struct.pack("<IiiHHIIiiII", 40, im.w, im.h * 2, 1, 24, 0, len(xor) + len(andmask), 0, 0, 0, 0)
        blob = info + bytes(xor) + bytes(andmask)
        entries.append(struct.pack("<BBBBHHII", im.w, im.h, 0, 0, 1, 24, len(blob), offset))
        offset += len(blob)
        blobs.append(blob)
    return struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(blobs)


VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
       (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
       (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def bmp16_bytes(img):
    """A 4-bit BMP on the 16 standard colours (each pixel the nearest)."""
    def index(c):
        return min(range(16), key=lambda i: sum((a - b) ** 2 for a, b in zip(VGA[i], c)))
    row = ((img.w * 4 + 31) // 32) * 4
    data = bytearray()
    for y in range(img.h - 1, -1, -1):
        line = bytearray(row)
        for x in range(img.w):
            line[x // 2] |= index(img.px[y][x]) << (0 if x % 2 else 4)
        data += line
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in VGA)
    info = struct.pack("<IiiHHIIiiII", 40, img.w, img.h, 1, 4, 0, len(data), 2835, 2835, 16, 16)
    head = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(palette) + len(data), 0, 0, 14 + 40 + len(palette))
    return head + info + palette + data


def doubled(draw):
    """A 16x16 drawing at twice its size (32x32)."""
    small = Img(16, 16)
    draw(small)
    big = Img(32, 32)
    for y in range(32):
        for x in range(32):
            big.px[y][x] = small.px[y // 2][x // 2]
    return big


if __name__ == "__main__":
    import os
    here = os.path.dirname(os.path.abspath(__file__))
    open(os.path.join(here, "toolbar.bmp"), "wb").write(bmp_bytes(toolbar()))
    open(os.path.join(here, "fileimages.bmp"), "wb").write(bmp_bytes(file_images()))
    open(os.path.join(here, "file.bmp"), "wb").write(bmp16_bytes(doubled(file_page)))
    open(os.path.join(here, "folder.bmp"), "wb").write(bmp16_bytes(doubled(lambda i: folder(i, False))))
    open(os.path.join(here, "item.bmp"), "wb").write(bmp16_bytes(doubled(lambda i: collection(i, False))))
    open(os.path.join(here, "rozudaitems.bmp"), "wb").write(bmp_bytes(rozuda_items()))
    open(os.path.join(here, "tolm.ico"), "wb").write(ico_bytes([icon_image(32), icon_image(16)]))
