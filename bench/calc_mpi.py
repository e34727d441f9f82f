#!/usr/bin/env python3
"""frangeur-calc-mpi on 1 and 2 ranks of one thread each, on this machine.

Runs the same job with `mpirun -n 1` and `mpirun -n 2` (--threads 1), with
the emission limit on (rows of widely different costs) and off, and reports
the speed-up of the whole job (mpirun's start included) and the balance of
the ranks: each rank's processor time in the passes, from rank 0's last
line. Then times how long the ranks take to end after SIGINT to mpirun.

    python3 bench/calc_mpi.py build/app/frangeur-calc-mpi
"""

import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time

# As the tests run it: one machine, shared memory without ptrace, as root.
LAUNCHER = ["mpirun", "--oversubscribe", "--bind-to", "none", "--mca", "plm", "isolated",
            "--mca", "pml", "ob1", "--mca", "btl", "self,vader",
            "--mca", "btl_vader_single_copy_mechanism", "none"]
if os.geteuid() == 0:
    LAUNCHER.append("--allow-run-as-root")

JOBS = [
    ("limite", 3000, ["--cote", "6000", "--limiter", "--etendue", "1000"]),
    ("sans limite", 400, ["--cote", "8000", "--sans-limite"]),
]


def scene(folder, points):
    random.seed(points)
    path = os.path.join(folder, f"p{points}.loh")
    with open(path, "wb") as f:
        f.write(bytes(random.randint(0, 200) for _ in range(3 * points)))
    return path


def run(program, ranks, path, options, folder):
    out = os.path.join(folder, "out.bmp")
    start = time.monotonic()
    done = subprocess.run(LAUNCHER + ["-n", str(ranks), program, path, "-o", out,
                                      "--threads", "1", *options],
                          stderr=subprocess.PIPE, text=True, check=True)
    seconds = time.monotonic() - start
    line = done.stderr.strip().splitlines()[-1]
    busy = re.search(r"temps de processeur de chaque rang : (.*) s\)", line).group(1)
    return seconds, [float(b.replace(" s", "").replace(",", ".")) for b in busy.split(" s, ")]


def stop_latency(program, folder):
    path = scene(folder, 400)
    job = subprocess.Popen(LAUNCHER + ["-n", "2", program, path, "-o",
                                       os.path.join(folder, "long.png"), "--cote", "12000",
                                       "--sans-limite", "--silencieux"],
                           stderr=subprocess.DEVNULL, start_new_session=True)
    time.sleep(3)
    asked = time.monotonic()
    job.send_signal(signal.SIGINT)
    while subprocess.run(["pgrep", "-f", "^" + program], stdout=subprocess.DEVNULL).returncode == 0:
        time.sleep(0.01)
    gone = time.monotonic() - asked
    job.wait()
    left = os.path.exists(os.path.join(folder, "long.png"))
    return gone, left


def threads_ceiling(program, path, options, folder):
    """frangeur-calc itself on 1 and on 2 threads: what the machine's two cores
    give to one process, the ceiling of two ranks' speed-up here."""
    calc = os.path.join(os.path.dirname(program), "frangeur-calc")
    out = os.path.join(folder, "calc.bmp")
    times = []
    for threads in ("1", "2"):
        start = time.monotonic()
        subprocess.run([calc, path, "-o", out, "--threads", threads, "--silencieux", *options],
                       check=True)
        times.append(time.monotonic() - start)
    return times


def main():
    program = os.path.abspath(sys.argv[1])
    print(f"{os.cpu_count()} cores, load {os.getloadavg()[0]:.1f}")
    with tempfile.TemporaryDirectory() as folder:
        for name, points, options in JOBS:
            path = scene(folder, points)
            one, busy1 = min(run(program, 1, path, options, folder) for _ in range(2))
            two, busy2 = min(run(program, 2, path, options, folder) for _ in range(2))
            balance = min(busy2) / max(busy2)
            print(f"{name:12s} {points} points {' '.join(options)}: 1 rang {one:.2f} s, "
                  f"2 rangs {two:.2f} s, accélération {one / two:.2f} x ; processeur par rang "
                  f"{busy1[0]:.2f} s -> {busy2[0]:.2f} s + {busy2[1]:.2f} s "
                  f"(équilibre {100 * balance:.0f} %)")
            t1, t2 = threads_ceiling(program, path, options, folder)
            print(f"{'':12s} frangeur-calc seul : 1 thread {t1:.2f} s, 2 threads {t2:.2f} s, "
                  f"accélération {t1 / t2:.2f} x (plafond de la machine)")
        gone, left = stop_latency(program, folder)
        print(f"Ctrl+C à mpirun : rangs finis en {gone:.2f} s, "
              f"{'fichier laissé !' if left else 'aucun fichier'}")


if __name__ == "__main__":
    main()
