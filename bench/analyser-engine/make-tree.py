#!/usr/bin/env python3
"""make-tree.py FILES DIR: builds the analyser benchmarks' tree (BenchTree.h)
under DIR/bench on the host, for a run with WINE_TEST_DRIVES="t=hd@DIR"."""
import os
import sys

WIDE_FOLDERS, WIDE_FILES, SUBS_PER_TOP = 3, 10000, 100


def shape(root, files):
    yield root, 0
    left = files
    if files >= 100000:
        for w in range(WIDE_FOLDERS):
            yield os.path.join(root, "wide%d" % w), WIDE_FILES
            left -= WIDE_FILES
    k = 0
    while left > 0:
        top = os.path.join(root, "d%04d" % (k // SUBS_PER_TOP))
        if k % SUBS_PER_TOP == 0:
            yield top, 0
        n = min(10 + (k * 7) % 41, left)
        yield os.path.join(top, "sub%03d" % (k % SUBS_PER_TOP)), n
        left -= n
        k += 1


def main():
    files, base = int(sys.argv[1]), sys.argv[2]
    n = 0
    for folder, count in shape(os.path.join(base, "bench"), files):
        os.makedirs(folder)
        for f in range(count):
            name = os.path.join(folder, "file%05d.%s" % (f, "dat" if f % 3 else "txt"))
            fd = os.open(name, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
            os.ftruncate(fd, (n * 7919) % 200000)
            os.close(fd)
            n += 1
    print("%d files under %s" % (n, os.path.join(base, "bench")))


if __name__ == "__main__":
    main()
