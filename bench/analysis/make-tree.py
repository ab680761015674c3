#!/usr/bin/env python3
"""make-tree.py ROOT FILES DONE: writes the benchmark's tree under ROOT: FILES/20
folders (ten top folders of ten each, the rest spread under those hundred,
so the deepest level is the widest), twenty sparse files in each, of
pseudo-random sizes below 64 kB. Names vary in length like real ones. Writes the file DONE at the end (a Windows
program started from Wine cannot wait for a Linux one)."""
import os
import random
import sys

root, files, done = sys.argv[1], int(sys.argv[2]), sys.argv[3]
folders = max(files // 20, 111)
rng = random.Random(1)
paths = []
for a in range(10):
    pa = os.path.join(root, f"Top{a:02d}")
    paths.append(pa)
    for b in range(10):
        paths.append(os.path.join(pa, f"Sub{b:02d} folder"))
mid = [p for p in paths if p.count(os.sep) - root.count(os.sep) == 2]
for i in range(folders - len(paths)):
    paths.append(os.path.join(mid[i % len(mid)], f"leaf{i:06d}-" + "x" * (i % 17)))
for p in paths:
    os.makedirs(p, exist_ok=True)
made = 0
for i, p in enumerate(paths):
    for j in range(20):
        if made == files:
            break
        name = f"file{j:02d}_{i:06d}" + "abcdefgh"[: (i + j) % 9] + ".dat"
        with open(os.path.join(p, name), "wb") as f:
            f.truncate(rng.randrange(0, 65536))
        made += 1
with open(done, "w") as f:
    f.write("%d\n" % made)
