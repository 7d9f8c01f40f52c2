"""Runs an NC program through LinuxCNC's stand-alone interpreter rs274 and compares the moves it
would make with the contours of the drawing the program was made from.

Usage: nc_rs274_check.py [--scale F] [--tolerance T] [--tool-diameter D] PROGRAM CONTOURS
Prints "ok: N contours" and exits 0, or prints "error: ..." and exits 1.

CONTOURS describes the drawing's contours in cutting order, one word per line group:
    contour outside|inside|none X Y   a contour starting at (X, Y); where its kerf goes, seen
                                     from the area the contour encloses
    line X Y                          a straight cut to (X, Y)
    arc X Y CX CY cw|ccw              an arc to (X, Y) around (CX, CY); a full circle ends where
                                      it starts
Coordinates are drawing units; --scale (the machine's unit factor) turns them into the
program's.

The interpreter reads the program as a control would (it refuses a cut without a feed rate, an
arc whose ends lie at different distances from its centre, a kerf side switched on over
another). Its tool 1 has diameter 0, so its moves are the programmed path itself; each cut must
lie on the drawing's contour within the tolerance, with the torch on (M03, off with M05, as a
LinuxCNC plasma configuration has it; mist and flood are never switched) and with the
interpreter's cutter compensation on the side the contour asks for: for the outside of a
counter-clockwise contour the right, for its inside the left, and the reverse for a clockwise
one. A contour with a kerf is entered by one straight lead-in to its start and left by one
straight lead-out from its end, both cut with the compensation on and both lying on the side the
kerf goes; they are set aside from the comparison.

With --tool-diameter (drawing units) the interpreter must also accept the program with tool 1
of that diameter: the compensation's entry and exit moves long enough, no hole smaller than the
kerf. rs274's tool table is in inches, so the diameter is written there converted. Its moves are
then the tool centre's path: every move with the torch and the compensation on, lead-ins and
lead-outs included, must lie in the scrap at least the kerf radius from the part (the areas of
the outer contours less their holes), and every cut between them at the kerf radius from the
drawn contour, within 0.01. A closed contour may be cut either way round.
"""
import fcntl
import math
import os
import re
import subprocess
import sys
import tempfile

ARC_RADIUS_CHECK = 0.001
# How far the tool centre may lie from the kerf radius, in drawing units.
KERF_TOLERANCE = 0.01


class CheckError(Exception):
    pass


def fail(message):
    raise CheckError(message)


def read_contours(path, scale):
    contours = []
    with open(path, encoding="ascii") as f:
        for number, text in enumerate(f, 1):
            words = text.split()
            if not words:
                continue
            try:
                if words[0] == "contour" and len(words) == 4 and words[1] in ("outside", "inside", "none"):
                    contours.append({"side": words[1], "start": (float(words[2]) * scale, float(words[3]) * scale),
                                     "cuts": []})
                elif words[0] == "line" and len(words) == 3 and contours:
                    contours[-1]["cuts"].append(("line", float(words[1]) * scale, float(words[2]) * scale))
                elif words[0] == "arc" and len(words) == 6 and words[5] in ("cw", "ccw") and contours:
                    contours[-1]["cuts"].append(("arc", float(words[1]) * scale, float(words[2]) * scale,
                                                 float(words[3]) * scale, float(words[4]) * scale, words[5]))
                else:
                    raise ValueError
            except ValueError:
                fail("%s line %d: %r is no contour, line or arc" % (path, number, text.strip()))
    return contours


def turn(start, end, centre, direction):
    """Signed sweep of an arc in radians; a full circle when its ends meet."""
    a0 = math.atan2(start[1] - centre[1], start[0] - centre[0])
    a1 = math.atan2(end[1] - centre[1], end[0] - centre[0])
    sweep = a1 - a0
    if direction == "ccw":
        while sweep <= 1e-12:
            sweep += 2 * math.pi
    else:
        while sweep >= -1e-12:
            sweep -= 2 * math.pi
    return sweep


def enclosed_area(contour):
    """Signed area the contour encloses (closed by a chord where it is open); positive when it
    runs counter-clockwise."""
    area = 0.0
    x0, y0 = contour["start"]
    for cut in contour["cuts"]:
        x1, y1 = cut[1], cut[2]
        area += (x0 * y1 - x1 * y0) / 2
        if cut[0] == "arc":
            cx, cy = cut[3], cut[4]
            r = math.hypot(x0 - cx, y0 - cy)
            sweep = turn((x0, y0), (x1, y1), (cx, cy), cut[5])
            area += r * r * (sweep - math.sin(sweep)) / 2
        x0, y0 = x1, y1
    sx, sy = contour["start"]
    area += (x0 * sy - sx * y0) / 2
    return area


def expected_side(contour):
    if contour["side"] == "none":
        return "off"
    inside_left = enclosed_area(contour) > 0
    wants_inside = contour["side"] == "inside"
    return "left" if inside_left == wants_inside else "right"


CANON = re.compile(r"^\s*\d+\s+N\S*\s+([A-Z_]+)\((.*)\)\s*$")


def run_rs274(command, work):
    """rs274 instances running at once, from this checkout or another, may end in a bus error or
    miss their tool table: they take turns through one lock file of the machine, which the reader
    tests use too, and one that ends so anyway runs again."""
    lock_path = "/tmp/zv_rs274.lock"
    with open(lock_path, "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        for _ in range(3):
            run = subprocess.run(command, cwd=work, stdin=subprocess.DEVNULL, capture_output=True,
                                 text=True, errors="replace")
            if run.returncode != -7:
                break
    return run


def interpret(program, diameter_inches=0.0):
    """The interpreter's canonical moves of the program, or a failure with its message."""
    with tempfile.TemporaryDirectory() as work:
        table = os.path.join(work, "tools.tbl")
        with open(table, "w") as f:
            f.write("T1 P1 D%.9f\n" % diameter_inches)
        out = os.path.join(work, "canon.txt")
        run = run_rs274(["rs274", "-g", "-t", table, os.path.abspath(program), out], work)
        said = [line.strip() for line in (run.stdout + run.stderr).splitlines()
                if line.strip() and line.strip() != "executing"]
        if run.returncode != 0:
            tool = " with a tool of diameter %.4f in" % diameter_inches if diameter_inches else ""
            fail("rs274 refuses the program%s: %s" % (tool, " / ".join(said)))
        with open(out, errors="replace") as f:
            return [m.groups() for m in map(CANON.match, f) if m]


def moves(canon):
    """The program's moves with the torch and compensation state each is made in."""
    torch = False
    side = "off"
    feed = 0.0
    made = []
    for name, args in canon:
        values = [a.strip() for a in args.split(",")]
        if name == "START_SPINDLE_CLOCKWISE":
            torch = True
            made.append(("torch", True))
        elif name == "STOP_SPINDLE_TURNING":
            torch = False
            made.append(("torch", False))
        elif name in ("MIST_ON", "FLOOD_ON"):
            fail("the program switches %s, which a plasma torch does not use" % name)
        elif name == "SET_FEED_RATE":
            feed = float(values[0])
        elif name == "COMMENT" and "cutter radius compensation" in args:
            side = "left" if args.endswith('left"') else "right" if args.endswith('right"') else "off"
        elif name == "STRAIGHT_TRAVERSE":
            made.append(("rapid", float(values[0]), float(values[1]), torch))
        elif name == "STRAIGHT_FEED":
            made.append(("line", float(values[0]), float(values[1]), torch, side, feed))
        elif name == "ARC_FEED":
            rotation = int(values[4])
            if abs(rotation) != 1:
                fail("an arc of %d turns" % rotation)
            made.append(("arc", float(values[0]), float(values[1]), torch, side, feed, float(values[2]),
                         float(values[3]), "ccw" if rotation > 0 else "cw"))
    return made


def direction_at(start, cut, at_end):
    """The unit direction of a cut from start at its start or its end."""
    end = cut[1:3]
    if cut[0] == "line":
        dx, dy = end[0] - start[0], end[1] - start[1]
    else:
        point = end if at_end else start
        rx, ry = point[0] - cut[3], point[1] - cut[4]
        dx, dy = (-ry, rx) if cut[5] == "ccw" else (ry, -rx)
    length = math.hypot(dx, dy)
    return (dx / length, dy / length) if length else (0.0, 0.0)


def lead_side(point, through, direction):
    """Which side of the contour's direction at `through` the lead's far end lies on."""
    cross = direction[0] * (point[1] - through[1]) - direction[1] * (point[0] - through[0])
    return "left" if cross > 0 else "right"


def reversed_contour(contour):
    """The same contour travelled the other way round."""
    points = [contour["start"]] + [cut[1:3] for cut in contour["cuts"]]
    cuts = []
    for k in range(len(contour["cuts"]) - 1, -1, -1):
        cut = contour["cuts"][k]
        to = points[k]
        if cut[0] == "line":
            cuts.append(("line", to[0], to[1]))
        else:
            cuts.append(("arc", to[0], to[1], cut[3], cut[4], "cw" if cut[5] == "ccw" else "ccw"))
    return {"side": contour["side"], "start": points[-1], "cuts": cuts}


def compare_contour(number, contour, made, index, position, tolerance):
    """The program's moves from index on cut the contour as it is travelled here: its lead-in,
    its cuts and its lead-out. Gives the index and position after it."""
    def near(a, b):
        return abs(a[0] - b[0]) <= tolerance and abs(a[1] - b[1]) <= tolerance

    def lead(where, move, side):
        if move[0] != "line" or not move[3]:
            fail("%s: no straight cut with the torch on" % where)
        if move[4] != side:
            fail("%s: kerf %s, the %s of this contour asks for %s" % (where, move[4], contour["side"], side))

    # Rapid moves up to the torch going on; they must end at the contour's start.
    while index < len(made) and made[index][0] == "rapid":
        if made[index][3]:
            fail("contour %d: a rapid move with the torch on" % number)
        position = made[index][1:3]
        index += 1
    if index >= len(made) or made[index] != ("torch", True):
        fail("contour %d: the torch does not go on" % number)
    index += 1
    side = expected_side(contour)
    if side != "off" and contour["cuts"]:
        # The lead-in: from the side the kerf goes to the contour's start.
        where = "contour %d, lead-in" % number
        if index >= len(made):
            fail("%s: none" % where)
        lead(where, made[index], side)
        if not near(made[index][1:3], contour["start"]):
            fail("%s ends at %.4f,%.4f, not at the contour's start" % (where, *made[index][1:3]))
        if lead_side(position, contour["start"], direction_at(contour["start"], contour["cuts"][0], False)) != side:
            fail("%s comes from the %s, the kerf goes %s" % (where, "other side", side))
        position = made[index][1:3]
        index += 1
    if not near(position, contour["start"]):
        fail("contour %d starts at %.4f,%.4f, not at %.4f,%.4f" % (number, *position, *contour["start"]))
    for step, cut in enumerate(contour["cuts"], 1):
        where = "contour %d, cut %d" % (number, step)
        if index >= len(made) or made[index][0] not in ("line", "arc"):
            fail("%s: the program makes no cut here" % where)
        move = made[index]
        index += 1
        if move[0] != cut[0]:
            fail("%s: a %s in place of a %s" % (where, move[0], cut[0]))
        if not move[3]:
            fail("%s: cut with the torch off" % where)
        if move[5] <= 0:
            fail("%s: cut without a feed rate" % where)
        if move[4] != side:
            fail("%s: kerf %s, the %s of this contour asks for %s" % (where, move[4], contour["side"], side))
        if not near(move[1:3], cut[1:3]):
            fail("%s ends at %.4f,%.4f, not at %.4f,%.4f" % (where, *move[1:3], *cut[1:3]))
        if cut[0] == "arc":
            if move[8] != cut[5]:
                fail("%s: runs %s, not %s" % (where, move[8], cut[5]))
            if not near(move[6:8], cut[3:5]):
                fail("%s: centre %.4f,%.4f, not %.4f,%.4f" % (where, *move[6:8], *cut[3:5]))
            r0 = math.hypot(position[0] - move[6], position[1] - move[7])
            r1 = math.hypot(move[1] - move[6], move[2] - move[7])
            if abs(r0 - r1) > ARC_RADIUS_CHECK:
                fail("%s: its ends lie %.4f and %.4f from its centre" % (where, r0, r1))
        last_start, last_cut = position, cut
        position = move[1:3]
    if side != "off" and contour["cuts"]:
        where = "contour %d, lead-out" % number
        if index >= len(made):
            fail("%s: none" % where)
        lead(where, made[index], side)
        end = last_cut[1:3]
        if lead_side(made[index][1:3], end, direction_at(last_start, last_cut, True)) != side:
            fail("%s goes to the other side, the kerf goes %s" % (where, side))
        position = made[index][1:3]
        index += 1
    if index >= len(made) or made[index] != ("torch", False):
        fail("contour %d: the torch does not go off after its last cut" % number)
    return index + 1, position


def compare(contours, made, tolerance):
    """Every contour cut in order, each in the direction it is drawn or the other way round (a
    closed contour is cut in the direction that puts its kerf in the scrap)."""
    position = (0.0, 0.0)
    index = 0
    for number, contour in enumerate(contours, 1):
        try:
            index, position = compare_contour(number, contour, made, index, position, tolerance)
        except CheckError as drawn:
            try:
                index, position = compare_contour(number, reversed_contour(contour), made, index, position,
                                                  tolerance)
            except CheckError:
                raise drawn
    for move in made[index:]:
        if move[0] in ("line", "arc") or move == ("torch", True):
            fail("the program cuts more than the drawing's %d contours" % len(contours))


def arc_points(start, end, centre, direction, step):
    """Points along an arc from start to end, at most step apart."""
    r = math.hypot(start[0] - centre[0], start[1] - centre[1])
    sweep = turn(start, end, centre, direction)
    a0 = math.atan2(start[1] - centre[1], start[0] - centre[0])
    n = max(2, int(math.ceil(abs(sweep) * r / step)))
    return [(centre[0] + r * math.cos(a0 + sweep * i / n), centre[1] + r * math.sin(a0 + sweep * i / n))
            for i in range(n + 1)]


def line_points(start, end, step):
    n = max(1, int(math.ceil(math.hypot(end[0] - start[0], end[1] - start[1]) / step)))
    return [(start[0] + (end[0] - start[0]) * i / n, start[1] + (end[1] - start[1]) * i / n) for i in range(n + 1)]


def distance_to_cut(p, start, cut):
    if cut[0] == "line":
        ax, ay = start
        bx, by = cut[1], cut[2]
        dx, dy = bx - ax, by - ay
        l2 = dx * dx + dy * dy
        t = 0.0 if l2 == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / l2))
        return math.hypot(p[0] - ax - t * dx, p[1] - ay - t * dy)
    centre = cut[3:5]
    r = math.hypot(start[0] - centre[0], start[1] - centre[1])
    sweep = turn(start, cut[1:3], centre, cut[5])
    a0 = math.atan2(start[1] - centre[1], start[0] - centre[0])
    delta = math.atan2(p[1] - centre[1], p[0] - centre[0]) - a0
    if sweep > 0:
        delta %= 2 * math.pi
        within = delta <= sweep
    else:
        delta = -((-delta) % (2 * math.pi))
        within = delta >= sweep
    if within:
        return abs(math.hypot(p[0] - centre[0], p[1] - centre[1]) - r)
    return min(math.hypot(p[0] - start[0], p[1] - start[1]), math.hypot(p[0] - cut[1], p[1] - cut[2]))


def ring(contour, step):
    points = [contour["start"]]
    for cut in contour["cuts"]:
        if cut[0] == "line":
            points.append(cut[1:3])
        else:
            points.extend(arc_points(points[-1], cut[1:3], cut[3:5], cut[5], step)[1:])
    return points


class Winding:
    """The winding number of a closed ring of points round a point. The ring's edges are kept in
    horizontal bands, so that a point is tested against the edges of its band only: an edge
    whose heights do not reach the point's adds nothing."""

    def __init__(self, points):
        edges = list(zip(points, points[1:] + points[:1]))
        ys = [p[1] for p in points]
        self.low, high = min(ys), max(ys)
        self.count = max(1, len(edges) // 4)
        self.height = (high - self.low) / self.count or 1.0
        self.bands = [[] for _ in range(self.count)]
        for edge in edges:
            (_, ay), (_, by) = edge
            for band in range(self.band(min(ay, by)), self.band(max(ay, by)) + 1):
                self.bands[band].append(edge)

    def band(self, y):
        return min(self.count - 1, max(0, int((y - self.low) / self.height)))

    def __call__(self, p):
        count = 0
        for (ax, ay), (bx, by) in self.bands[self.band(p[1])]:
            side = (bx - ax) * (p[1] - ay) - (by - ay) * (p[0] - ax)
            if ay <= p[1] < by and side > 0:
                count += 1
            elif by <= p[1] < ay and side < 0:
                count -= 1
        return count


def check_kerf(contours, made, radius, tolerance):
    """With a tool of the kerf's size: every move the compensation makes with the torch on lies in
    the scrap, at least the kerf radius from the part (the areas of the outer contours less their
    holes); every cut but the lead-in and lead-out at the kerf radius from the drawn contour."""
    kerfed = [c for c in contours if c["side"] != "none" and c["cuts"]]
    rings = [(Winding(ring(c, radius / 4)), 1 if c["side"] == "outside" else -1) for c in kerfed]

    def in_part(p):
        return sum(sign for winding, sign in rings if winding(p) != 0) > 0

    # The cuts in a grid of cells twice the kerf radius wide, each in the cells its box touches,
    # so that a point's distance is measured to the cuts near it only.
    cell = 2 * radius
    grid = {}
    for c in kerfed:
        start = c["start"]
        for cut in c["cuts"]:
            xs, ys = [start[0], cut[1]], [start[1], cut[2]]
            if cut[0] == "arc":
                r = math.hypot(start[0] - cut[3], start[1] - cut[4])
                xs += [cut[3] - r, cut[3] + r]
                ys += [cut[4] - r, cut[4] + r]
            for i in range(int(math.floor(min(xs) / cell)), int(math.floor(max(xs) / cell)) + 1):
                for j in range(int(math.floor(min(ys) / cell)), int(math.floor(max(ys) / cell)) + 1):
                    grid.setdefault((i, j), []).append((start, cut))
            start = cut[1:3]

    def distance(p):
        """The distance to the nearest cut, where it is under a cell; beyond, infinity."""
        i, j = int(math.floor(p[0] / cell)), int(math.floor(p[1] / cell))
        best = float("inf")
        seen = set()
        for di in (-1, 0, 1):
            for dj in (-1, 0, 1):
                for start, cut in grid.get((i + di, j + dj), ()):
                    if id(cut) not in seen:
                        seen.add(id(cut))
                        best = min(best, distance_to_cut(p, start, cut))
        return best if best <= cell else float("inf")

    # The feed moves of each time the torch is on, compensated, with where each starts.
    runs = []
    position = (0.0, 0.0)
    for move in made:
        if move == ("torch", True):
            runs.append([])
        elif move[0] in ("line", "arc", "rapid"):
            if move[0] != "rapid" and move[3] and move[4] != "off" and runs:
                runs[-1].append((position, move))
            position = move[1:3]
    step = radius / 2
    for number, run in enumerate(runs, 1):
        for k, (start, move) in enumerate(run):
            what = "lead-in" if k == 0 else "lead-out" if k == len(run) - 1 else "cut"
            where = "torch on %d, %s %d" % (number, what, k + 1)
            if move[0] == "line":
                points = line_points(start, move[1:3], step)
            else:
                points = arc_points(start, move[1:3], move[6:8], move[8], step)
            # A move that keeps clear of the contours never crosses one: one point tells its side.
            inside = in_part(points[len(points) // 2])
            for p in points:
                d = distance(p)
                if inside or d < radius - tolerance:
                    fail("%s: the tool at %.4f,%.4f cuts into the part (%.4f from it, the kerf radius is %.4f)"
                         % (where, p[0], p[1], d, radius))
                if what == "cut" and d > radius + tolerance:
                    fail("%s: the tool at %.4f,%.4f runs %.4f from the part, not at the kerf radius %.4f"
                         % (where, p[0], p[1], d, radius))


def main():
    args = sys.argv[1:]
    scale = 1.0
    tolerance = 0.0002
    diameter = 0.0
    while len(args) > 2:
        if args[0] == "--scale":
            scale = float(args[1])
        elif args[0] == "--tolerance":
            tolerance = float(args[1])
        elif args[0] == "--tool-diameter":
            diameter = float(args[1])
        else:
            break
        args = args[2:]
    if len(args) != 2:
        fail(__doc__.splitlines()[3])
    try:
        contours = read_contours(args[1], scale)
        compare(contours, moves(interpret(args[0])), tolerance)
        if diameter > 0:
            # The program is in millimetres (G21), the interpreter's tool table in inches; the
            # compensated moves are the tool centre's path.
            compensated = moves(interpret(args[0], diameter * scale / 25.4))
            check_kerf(contours, compensated, diameter * scale / 2, KERF_TOLERANCE * scale)
    except CheckError as error:
        print("error: " + str(error))
        sys.exit(1)
    print("ok: %d contours" % len(contours))


main()
