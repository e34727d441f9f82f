#!/usr/bin/env python3
"""What the printed sheet shows, measured: the README's table.

For three scenes (five points at one depth, a helix of 200 points, the edges
of a cube model sampled with 300 points), two extent settings (smallest
fringe of 2 and of 4 pixels, the emission limited), and four sheets (the
ideal black-and-white image, then printed dots of 1, 1,5 and 2 pitches with
toner 0,05 and film 0,9), runs `frangeur-calc --qualite` at the depth that
holds most of the scene's points, 400 pixels at 600 ppp, and prints one
markdown row per scene and extent: the efficiency without the direct light
and the contrast with it (as on the wall).

    python3 bench/sheet_quality.py build/app/frangeur-calc [cube.obj]
"""

import math
import os
import re
import subprocess
import sys
import tempfile

PITCH_UM = 25400 / 600
LINE = re.compile(r"Efficacité : ([0-9,]+) % · Contraste : ([0-9,]+|sans limite)(?: dB)? \((\d+) point")


def point_list(folder, name, points):
    path = os.path.join(folder, name)
    with open(path, "wb") as f:
        for x, y, z in points:
            f.write(bytes((x, y, z)))
    return path


def figures(calc, source, depth, extent, sheet, direct, extra):
    args = [calc, source, "--qualite", str(depth), "--cote", "400", "--noir-blanc",
            "--limiter", "--mode", "taille-min", "--etendue", str(extent), "--silencieux", *extra]
    if sheet is not None:
        args += ["--feuille-imprimee", "--point-encre", f"{sheet * PITCH_UM:.2f}"]
    if not direct:
        args.append("--sans-lumiere-directe")
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout
    m = LINE.search(out)
    if not m:
        sys.exit(f"no figures in: {out}")
    contrast = m.group(2)
    return (float(m.group(1).replace(",", ".")),
            math.inf if contrast == "sans limite" else float(contrast.replace(",", ".")),
            int(m.group(3)))


def main():
    calc = sys.argv[1]
    cube = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
        os.path.dirname(__file__), "..", "tests", "core", "models", "cube.obj")
    with tempfile.TemporaryDirectory() as folder:
        few = point_list(folder, "few.loh", [(60, 60, 100), (140, 60, 100), (100, 100, 100),
                                             (60, 140, 100), (140, 140, 100)])
        helix = point_list(folder, "helix.loh", [
            (round(100 + 70 * math.cos(4 * math.pi * i / 199)),
             round(100 + 70 * math.sin(4 * math.pi * i / 199)), round(200 * i / 199))
            for i in range(200)])
        scenes = [("5 points, one depth", few, 1.25, []),
                  ("helix, 200 points", helix, 1.25, []),
                  ("cube model, edges, 300 points", cube, 1.0,
                   ["--echantillonnage", "aretes", "--points", "300"])]
        sheets = [None, 1.0, 1.5, 2.0]
        print("| scene (points at z) | smallest fringe | ideal | dot 1 pitch | dot 1.5 pitches "
              "| dot 2 pitches |")
        print("|---|---|---|---|---|---|")
        for name, source, depth, extra in scenes:
            for extent in (2, 4):
                cells = []
                spots = 0
                for sheet in sheets:
                    efficiency, _, spots = figures(calc, source, depth, extent, sheet, False,
                                                   extra)
                    _, contrast, _ = figures(calc, source, depth, extent, sheet, True, extra)
                    cells.append(f"{efficiency:.2f} % · {contrast:.1f} dB")
                print(f"| {name} ({spots} at {depth} m) | {extent} px | " + " | ".join(cells)
                      + " |")


if __name__ == "__main__":
    main()
