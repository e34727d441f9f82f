#!/usr/bin/env python3
"""Side-by-side timings of one synthesis run per benchmark scene.

Runs frangeur-bench (the program's engine, the certified passes on every
core; the reference loop with the C library's cosl; the same loop with the
x87 unit's fcos) and times a vectorised NumPy float64 version of the same
formula on the same zone tables, then prints one table with the ratios.

    /usr/bin/python3 bench/compare.py build/bench/frangeur-bench

Needs NumPy (Debian's python3-numpy, hence /usr/bin/python3).
"""

import json
import math
import os
import subprocess
import sys
import tempfile
import time

try:
    import numpy as np
except ImportError:
    sys.exit("NumPy is missing: run this script with /usr/bin/python3 (python3-numpy)")


def zone_slices(C, cx, cy, r2):
    """Rows and columns of the square around a zone, clipped to the image."""
    r = math.isqrt(r2 - 1) if r2 > 0 else -1
    y0, y1 = max(0, cy - r), min(C, cy + r + 1)
    x0, x1 = max(0, cx - r), min(C, cx + r + 1)
    if y0 >= y1 or x0 >= x1:
        return None
    return slice(y0, y1), slice(x0, x1)


def numpy_run(scene):
    """The two passes and the colours, as a NumPy user would write them."""
    C, limit, phi0, zones = scene["C"], scene["limit"], scene["phi0"], scene["zones"]
    rows = np.arange(C, dtype=np.int64)[:, None]
    cols = np.arange(C, dtype=np.int64)[None, :]
    n = len(zones)
    if limit and n >= 2 and not scene["noirBlanc"]:
        w = np.zeros((C, C))
        for cx, cy, r2, _ in zones:
            box = zone_slices(C, cx, cy, r2)
            if box is None:
                continue
            ys, xs = box
            D = (cols[:, xs] - cx) ** 2 + (rows[ys, :] - cy) ** 2
            inside = D < r2
            w[ys, xs][inside] += 1.0 - D[inside] / r2
        N = max(float(w.max()), 0.0)
    else:
        N = float(n)
    f = 127.5 / N
    sigma = np.zeros((C, C))
    for cx, cy, r2, coef in zones:
        if not limit:
            D = (cols - cx) ** 2 + (rows - cy) ** 2
            sigma += np.cos(D * coef + phi0)
            continue
        box = zone_slices(C, cx, cy, r2)
        if box is None:
            continue
        ys, xs = box
        D = (cols[:, xs] - cx) ** 2 + (rows[ys, :] - cy) ** 2
        inside = D < r2
        Di = D[inside]
        part = sigma[ys, xs]
        part[inside] += np.cos(Di * coef + phi0) * (1.0 - Di / r2)
    v = (sigma + N) * f
    level = np.trunc(v).astype(np.int64) & 0xFF  # "Noir" to "Blanc": every channel rises
    return (level + 256 * level + 65536 * level).astype(np.uint32)


def time_numpy(scene, budget=3.0):
    best, spent, runs = float("inf"), 0.0, 0
    while runs < 2 or (spent < budget and runs < 20):
        start = time.perf_counter()
        numpy_run(scene)
        elapsed = time.perf_counter() - start
        best, spent, runs = min(best, elapsed), spent + elapsed, runs + 1
    return best * 1000.0


def main():
    bench = sys.argv[1] if len(sys.argv) > 1 else "build/bench/frangeur-bench"
    load_before = os.getloadavg()[0]
    scenes = json.loads(subprocess.run([bench, "--zones"], check=True, capture_output=True,
                                       text=True).stdout)
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        run = subprocess.run([bench, "--benchmark_out=" + out.name, "--benchmark_out_format=json"],
                             capture_output=True, text=True)
        for line in run.stdout.splitlines():
            if "reference image" in line:
                print(line)
        if run.returncode != 0:
            sys.exit(run.stdout + run.stderr)
        results = json.load(open(out.name))["benchmarks"]
    times = {}
    for r in results:
        if r.get("run_type") != "aggregate" or r.get("aggregate_name") != "min":
            continue
        scene, engine = r["run_name"].split("/")[:2]
        times[(scene, engine)] = r["real_time"]  # milliseconds, best repetition
    numpy_times = {s["name"]: time_numpy(s) for s in scenes}

    header = ("scene", "certified", "fcos loop", "cosl loop", "NumPy", "cosl/certified",
              "NumPy/certified")
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for s in scenes:
        name = s["name"]
        cert = times[(name, "certified")]
        fcos = times[(name, "reference_fcos")]
        cosl = times[(name, "plain_loop_cosl")]
        npy = numpy_times[name]
        print(f"| {name} | {cert:.1f} ms | {fcos:.0f} ms | {cosl:.0f} ms | {npy:.0f} ms "
              f"| {cosl / cert:.0f}x | {npy / cert:.1f}x |")
    for (scene, engine), cert in times.items():
        if engine == "certified" and scene not in numpy_times:
            print(f"| {scene} (engine only) | {cert:.1f} ms | | | | | |")
    print(f"load average before {load_before:.2f}, after {os.getloadavg()[0]:.2f}, "
          f"{os.cpu_count()} cores")


if __name__ == "__main__":
    main()
