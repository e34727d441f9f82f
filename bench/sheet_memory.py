#!/usr/bin/env python3
"""Peak memory of the sheet's quality figures at side 16384.

Runs `frangeur-calc --qualite` on one point at side 16384, for the ideal
image and for the printed sheet (whose image is computed in black and white
row by row, keeping only the part its window needs), samples the process's
peak resident memory, and compares it with the sheet's budget (1 GiB for
the reconstruction, plus the part of the image kept). The window simulated
is told on the last line of each run.

    python3 bench/sheet_memory.py build/app/frangeur-calc
"""

import os
import subprocess
import sys
import tempfile
import time

BUDGET_MB = 1024


def peak_of(args):
    process = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    peak = 0
    start = time.monotonic()
    while process.poll() is None:
        try:
            with open(f"/proc/{process.pid}/status") as f:
                for line in f:
                    if line.startswith("VmHWM:"):
                        peak = max(peak, int(line.split()[1]))
        except OSError:
            pass
        time.sleep(0.1)
    out, err = process.communicate()
    if process.returncode != 0:
        sys.exit(f"{' '.join(args)}: {err}")
    return peak / 1024, time.monotonic() - start, out.strip().splitlines()


def main():
    calc = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        point = os.path.join(folder, "one.loh")
        with open(point, "wb") as f:
            f.write(bytes((100, 100, 100)))
        for name, extra in (("ideal image", []), ("printed sheet", ["--feuille-imprimee"])):
            peak, seconds, lines = peak_of([calc, point, "--cote", "16384", "--qualite", "1.25",
                                            "--silencieux", *extra])
            print(f"{name}: peak {peak:.0f} MB (budget {BUDGET_MB} MB and the part kept), "
                  f"{seconds:.1f} s")
            for line in lines:
                print(f"    {line}")


if __name__ == "__main__":
    main()
