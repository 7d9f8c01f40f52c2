"""Runs an NC program through LinuxCNC's stand-alone interpreter rs274 and compares the moves it
would make with the contours of the drawing the program was made from.

Usage: nc_rs274_check.py [--scale F] [--tolerance T] PROGRAM CONTOURS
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
lie on the drawing's contour within the tolerance, with the torch on (M07, M08 in this dialect)
and with the interpreter's cutter compensation on the side the contour asks for: for the
outside of a counter-clockwise contour the right, for its inside the left, and the reverse for a
clockwise one.
"""
import math
import os
import re
import subprocess
import sys
import tempfile

ARC_RADIUS_CHECK = 0.001


def fail(message):
    print("error: " + message)
    sys.exit(1)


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


def interpret(program):
    """The interpreter's canonical moves of the program, or a failure with its message."""
    with tempfile.TemporaryDirectory() as work:
        table = os.path.join(work, "tools.tbl")
        with open(table, "w") as f:
            f.write("T1 P1 D0\n")
        out = os.path.join(work, "canon.txt")
        run = subprocess.run(["rs274", "-g", "-t", table, os.path.abspath(program), out], cwd=work,
                             stdin=subprocess.DEVNULL, capture_output=True, text=True, errors="replace")
        said = [line.strip() for line in (run.stdout + run.stderr).splitlines()
                if line.strip() and line.strip() != "executing"]
        if run.returncode != 0:
            fail("rs274 refuses the program: " + " / ".join(said))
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
        if name == "MIST_ON":
            torch = True
            made.append(("torch", True))
        elif name == "FLOOD_ON":
            torch = False
            made.append(("torch", False))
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


def compare(contours, made, tolerance):
    def near(a, b):
        return abs(a[0] - b[0]) <= tolerance and abs(a[1] - b[1]) <= tolerance

    position = (0.0, 0.0)
    index = 0
    for number, contour in enumerate(contours, 1):
        # Rapid moves up to the torch going on; they must end at the contour's start.
        while index < len(made) and made[index][0] == "rapid":
            if made[index][3]:
                fail("contour %d: a rapid move with the torch on" % number)
            position = made[index][1:3]
            index += 1
        if index >= len(made) or made[index] != ("torch", True):
            fail("contour %d: the torch does not go on" % number)
        index += 1
        if not near(position, contour["start"]):
            fail("contour %d starts at %.4f,%.4f, not at %.4f,%.4f" % (number, *position, *contour["start"]))
        side = expected_side(contour)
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
            position = move[1:3]
        if index >= len(made) or made[index] != ("torch", False):
            fail("contour %d: the torch does not go off after its last cut" % number)
        index += 1
    for move in made[index:]:
        if move[0] in ("line", "arc") or move == ("torch", True):
            fail("the program cuts more than the drawing's %d contours" % len(contours))


def main():
    args = sys.argv[1:]
    scale = 1.0
    tolerance = 0.0002
    while len(args) > 2:
        if args[0] == "--scale":
            scale = float(args[1])
        elif args[0] == "--tolerance":
            tolerance = float(args[1])
        else:
            break
        args = args[2:]
    if len(args) != 2:
        fail(__doc__.splitlines()[3])
    contours = read_contours(args[1], scale)
    compare(contours, moves(interpret(args[0])), tolerance)
    print("ok: %d contours" % len(contours))


main()
