"""Reads NC programs with bCNC's G-code interpreter and prints where the torch goes off.

Usage: nc_bcnc_check.py BCNC_DIR FILE...
For each file one line: the X,Y positions after every M05 (torch off), separated by ";", or
"error: ..." for a line the interpreter cannot take, a word that is no number, or an arc whose
start and end lie at different distances from its centre.
"""
import contextlib
import io
import math
import sys
import types


def load_cnc(folder):
    sys.path[0:0] = [folder, folder + "/lib"]

    # The interpreter's module also imports the SVG reader, which it needs only for SVG files.
    class _Stub(types.ModuleType):
        def __getattr__(self, name):
            return type(name, (), {})

    for name in ("numpy", "svgelements"):
        try:
            __import__(name)
        except ImportError:
            sys.modules[name] = _Stub(name)
    # Its start-up talk goes nowhere.
    with contextlib.redirect_stdout(io.StringIO()):
        from CNC import CNC
    return CNC


def check(CNC, path):
    cnc = CNC()
    cnc.initPath()
    ends = []
    with open(path, "rb") as f:
        text = f.read().decode("ascii")
    if not text.endswith("\r\n"):
        return "error: the last line has no CR LF"
    for number, line in enumerate(text.split("\r\n")[:-1], 1):
        cmds = CNC.parseLine(line)
        if cmds is None:
            continue
        for word in cmds:
            if word[0].upper() not in "NGMXYIJDFP" or not word[1:].strip():
                return "error: line %d: word %r" % (number, word)
            float(word[1:])
        x0, y0 = cnc.x, cnc.y
        cnc.motionStart(cmds)
        if cnc.gcode in (2, 3) and any(w[0] in "Ii" for w in cmds):
            cx, cy = x0 + cnc.ival, y0 + cnc.jval
            r0 = math.hypot(x0 - cx, y0 - cy)
            r1 = math.hypot(cnc.xval - cx, cnc.yval - cy)
            if abs(r0 - r1) > 1e-3:
                return "error: line %d: arc radii %g and %g" % (number, r0, r1)
        cnc.motionPath()
        cnc.motionEnd()
        if cnc.mval == 5:
            ends.append("%g,%g" % (round(cnc.x, 3) + 0.0, round(cnc.y, 3) + 0.0))
    return ";".join(ends)


def main():
    CNC = load_cnc(sys.argv[1])
    for path in sys.argv[2:]:
        try:
            print(check(CNC, path))
        except Exception as e:  # the interpreter's own failure is the finding
            print("error: %s" % e)


main()
