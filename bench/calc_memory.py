#!/usr/bin/env python3
"""Peak memory of frangeur-calc on the largest images, and how fast it stops.

Runs frangeur-calc at side 16384 without the emission limit (minutes to
hours of work) on 1000 and on 10000 random points, samples its resident
memory while it computes, then sends SIGTERM and times the end of the
process. The rows go to the file as they are finished, so the memory grows
neither with the number of points nor with the side. Then whole runs go to
the end and write their file: 100 points at side 16384 in a bitmap, and 3
points in black and white at side 40000 in PNG and in TIFF (1.6 gigapixels,
beyond what a bitmap can hold): their peaks are those of whole runs.

    python3 bench/calc_memory.py build/app/frangeur-calc [seconds per run]
"""

import os
import random
import signal
import subprocess
import sys
import tempfile
import time


def status(pid, field):
    """A value of /proc/PID/status in kB, 0 once the process is gone."""
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def run(calc, points, seconds, folder, to_the_end=False, side=16384, out_name="out.bmp",
        options=()):
    random.seed(points)
    scene = os.path.join(folder, f"p{points}.loh")
    with open(scene, "wb") as f:
        f.write(bytes(random.randint(0, 200) for _ in range(3 * points)))
    out = os.path.join(folder, out_name)
    process = subprocess.Popen(
        [calc, scene, "-o", out, "--cote", str(side), "--sans-limite", "--silencieux",
         *options], stderr=subprocess.PIPE)
    samples = []
    peak = 0
    start = time.monotonic()
    while (to_the_end or time.monotonic() - start < seconds) and process.poll() is None:
        time.sleep(0.2)
        samples.append((time.monotonic() - start, status(process.pid, "VmRSS")))
        # Read while the process runs: an ended one has no memory figures.
        peak = max(peak, status(process.pid, "VmHWM"))
    asked = time.monotonic()
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
    code = process.wait()
    stop_ms = (time.monotonic() - asked) * 1000
    if to_the_end:
        seconds = time.monotonic() - start
    os.remove(scene)
    if to_the_end and os.path.exists(out):
        os.remove(out)
    left = sorted(os.listdir(folder))
    return peak, samples, stop_ms, code, left, seconds


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    calc = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 30
    print(f"frangeur-calc, side 16384, limit off, {seconds:.0f} s of computing each, then SIGTERM")
    print("| points | peak resident | resident at 5 s / 15 s / end | SIGTERM to exit | exit code |")
    print("|---|---|---|---|---|")
    with tempfile.TemporaryDirectory() as folder:
        for points in (1000, 10000):
            peak, samples, stop_ms, code, left, _ = run(calc, points, seconds, folder)

            def at(t):
                before = [kb for s, kb in samples if s <= t]
                return f"{(before[-1] if before else 0) / 1024:.0f}"

            print(f"| {points} | {peak / 1024:.0f} MiB | {at(5)} / {at(15)} / "
                  f"{at(seconds)} MiB | {stop_ms:.0f} ms | {code} |")
            if left:
                print(f"  files left behind: {left}")
        peak, _, _, code, left, spent = run(calc, 100, seconds, folder, to_the_end=True)
        print(f"| 100, to the end and the bitmap written ({spent:.0f} s) | {peak / 1024:.0f} MiB "
              f"| | | {code} |")
        if left:
            print(f"  files left behind: {left}")
        for name in ("out.png", "out.tif"):
            peak, _, _, code, left, spent = run(calc, 3, seconds, folder, to_the_end=True,
                                                side=40000, out_name=name,
                                                options=("--noir-blanc", "--taille-objet", "100"))
            print(f"| 3, side 40000 in black and white, to the end and {name} written "
                  f"({spent:.0f} s) | {peak / 1024:.0f} MiB | | | {code} |")
            if left:
                print(f"  files left behind: {left}")


if __name__ == "__main__":
    main()
