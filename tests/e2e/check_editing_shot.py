#!/usr/bin/env python3
"""Reads a screenshot of the main window (binary PPM) and finds or checks the
two scene views in it.

  locate SHOT.ppm                 prints the screen position of the front view
  check SHOT.ppm OX OY H V Z OLDH OLDV
                                  checks a selected point at (H, V) in the
                                  front view and (Z, V) in the side view, with
                                  its ring, and the front pixel (OLDH, OLDV)
                                  left white
  points SHOT OX OY [X Y Z ...]   checks that the black pixels of the front
                                  view at (OX, OY) and of the side view are
                                  exactly those of the points (none: empty)
"""
import sys

SIZE = 201
SIDE_OFFSET = 388  # from the front view to the side view, in the window's layout
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
YELLOW = (255, 255, 0)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or int(fields[3]) != 255:
        sys.exit("not an 8-bit binary PPM: " + path)
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:]


class Shot:
    def __init__(self, path):
        self.width, self.height, self.data = read_ppm(path)

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.data[i:i + 3])

    def white_run_starts(self, y):
        """Left ends of white runs exactly SIZE long on row y."""
        row = self.data[3 * y * self.width:3 * (y + 1) * self.width]
        starts, x = [], 0
        while x < self.width:
            if row[3 * x:3 * x + 3] != b"\xff\xff\xff":
                x += 1
                continue
            start = x
            while x < self.width and row[3 * x:3 * x + 3] == b"\xff\xff\xff":
                x += 1
            if x - start == SIZE:
                starts.append(start)
        return starts

    def is_view(self, x0, y0):
        if x0 + SIZE > self.width or y0 + SIZE > self.height:
            return False
        white = b"\xff\xff\xff" * SIZE
        for y in range(y0, y0 + SIZE):
            i = 3 * (y * self.width + x0)
            if self.data[i:i + 3 * SIZE] != white:
                return False
        return True


def locate(shot):
    for y in range(shot.height - SIZE + 1):
        for x in shot.white_run_starts(y):
            if shot.is_view(x, y) and shot.is_view(x + SIDE_OFFSET, y):
                return x, y
    return None


def yellow_in_view(shot, x0, y0):
    return sum(
        shot.pixel(x0 + h, y0 + v) == YELLOW for v in range(SIZE) for h in range(SIZE))


def check(shot, ox, oy, h, v, z, oldh, oldv):
    sx = ox + SIDE_OFFSET
    faults = []
    for name, x0, across in (("front", ox, h), ("side", sx, z)):
        if shot.pixel(x0 + across, oy + v) != BLACK:
            faults.append(f"{name} view: point pixel ({across}, {v}) is "
                          f"{shot.pixel(x0 + across, oy + v)}, not black")
        ring = [(i, j) for i in range(-4, 5) for j in range(-4, 5)
                if 0 < i * i + j * j <= 24]
        off = [(i, j) for (i, j) in ring if shot.pixel(x0 + across + i, oy + v + j) != YELLOW]
        if off:
            faults.append(f"{name} view: {len(off)} ring pixels not yellow, e.g. {off[:3]}")
        total = yellow_in_view(shot, x0, oy)
        if total != len(ring):
            faults.append(f"{name} view: {total} yellow pixels, expected {len(ring)}")
    if shot.pixel(ox + oldh, oy + oldv) != WHITE:
        faults.append(f"front view: the pixel left behind ({oldh}, {oldv}) is not white")
    return faults


def black_in_view(shot, x0, y0):
    return {(h, v) for v in range(SIZE) for h in range(SIZE)
            if shot.pixel(x0 + h, y0 + v) == BLACK}


def check_points(shot, ox, oy, coordinates):
    points = list(zip(coordinates[0::3], coordinates[1::3], coordinates[2::3]))
    faults = []
    for name, x0, expected in (("front", ox, {(x, y) for x, y, _ in points}),
                               ("side", ox + SIDE_OFFSET, {(z, y) for _, y, z in points})):
        if x0 + SIZE > shot.width or oy + SIZE > shot.height:
            return [f"{name} view: outside the {shot.width}x{shot.height} shot"]
        black = black_in_view(shot, x0, oy)
        if black != expected:
            faults.append(f"{name} view: black at {sorted(black)[:10]}, expected {sorted(expected)}")
    return faults


def main(argv):
    if len(argv) >= 3 and argv[1] == "locate":
        found = locate(Shot(argv[2]))
        if not found:
            print("no pair of blank views in the screenshot", file=sys.stderr)
            return 1
        print(*found)
        return 0
    if len(argv) == 10 and argv[1] == "check":
        faults = check(Shot(argv[2]), *map(int, argv[3:]))
        for f in faults:
            print(f, file=sys.stderr)
        return 1 if faults else 0
    if len(argv) >= 5 and argv[1] == "points" and (len(argv) - 5) % 3 == 0:
        faults = check_points(Shot(argv[2]), int(argv[3]), int(argv[4]),
                              list(map(int, argv[5:])))
        for f in faults:
            print(f, file=sys.stderr)
        return 1 if faults else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
