#!/usr/bin/env python3
"""Two builds of frangeur-calc in turn on the renderer's large case.

Side 4096, 1000 random points, limit off, the bitmap written: each build
runs once per round, one after the other, so that both meet the same load
on a shared machine; prints every round, the medians in point·pixels per
second, and whether the two bitmaps are the same byte for byte.

    python3 bench/calc_side_by_side.py OLD/frangeur-calc NEW/frangeur-calc [rounds]

OLD is typically a build of the commit before a change of the engine.
"""

import filecmp
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

SIDE, POINTS = 4096, 1000


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    calcs = sys.argv[1:3]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    with tempfile.TemporaryDirectory() as folder:
        random.seed(POINTS)
        scene = os.path.join(folder, "points.loh")
        with open(scene, "wb") as f:
            f.write(bytes(random.randint(0, 200) for _ in range(3 * POINTS)))
        times = [[], []]
        print("| round | old: s | new: s | load |\n|---|---|---|---|")
        for r in range(rounds):
            for i, calc in enumerate(calcs):
                out = os.path.join(folder, f"out{i}.bmp")
                start = time.monotonic()
                subprocess.run([calc, scene, "-o", out, "--cote", str(SIDE), "--sans-limite",
                                "--silencieux"], check=True)
                times[i].append(time.monotonic() - start)
            print(f"| {r + 1} | {times[0][-1]:.2f} | {times[1][-1]:.2f} | "
                  f"{os.getloadavg()[0]:.1f} |", flush=True)
        work = SIDE * SIDE * POINTS
        old, new = statistics.median(times[0]), statistics.median(times[1])
        print(f"| median | {old:.2f} | {new:.2f} | |")
        print(f"point·pixels per second: old {work / old:.3g}, new {work / new:.3g}, "
              f"ratio {old / new:.2f}")
        same = filecmp.cmp(os.path.join(folder, "out0.bmp"), os.path.join(folder, "out1.bmp"),
                           shallow=False)
        print("bitmaps: " + ("the same" if same else "DIFFERENT"))
        return 0 if same else 1


if __name__ == "__main__":
    sys.exit(main())
