#!/usr/bin/env python3
"""Makes the engine's built-in vector fonts "simplex", "complex" and "monotxt" in the XQFONT
format (version 02, stroke glyphs without on-curve bytes) from the public-domain Hershey stroke
fonts: single-stroke Roman for simplex, duplex Roman for complex, and single-stroke Roman with
every glyph centred in one common advance for monotxt.

Usage: make_builtin_fonts.py <folder of the .jhf files> <output folder>
"""
import os
import struct
import sys

FIRST_CODE = 32
LAST_CODE = 126
# Hershey Roman glyphs stand on y = 9 with capitals reaching up to y = -12 (y grows downwards).
BASE_LINE = 9
CAP_HEIGHT = 21


def read_jhf(path):
    """The glyphs of a .jhf file in file order: (left margin, right margin, strokes)."""
    with open(path, encoding="ascii") as f:
        lines = [line.rstrip("\r\n") for line in f]
    glyphs = []
    i = 0
    while i < len(lines):
        record = lines[i]
        i += 1
        if not record.strip():
            continue
        count = int(record[5:8])
        # Long records are wrapped over several lines.
        while len(record) < 8 + 2 * count and i < len(lines):
            record += lines[i]
            i += 1
        pairs = record[8:8 + 2 * count]
        if len(pairs) != 2 * count:
            raise ValueError(f"{path}: record {len(glyphs) + 1} is cut short")
        values = [(ord(pairs[k]) - ord("R"), ord(pairs[k + 1]) - ord("R")) for k in range(0, len(pairs), 2)]
        left, right = values[0]
        strokes = [[]]
        for k in range(1, len(values)):
            if pairs[2 * k:2 * k + 2] == " R":
                strokes.append([])
            else:
                strokes[-1].append(values[k])
        glyphs.append((left, right, [s for s in strokes if len(s) >= 2]))
    return glyphs


def glyph_record(advance, strokes):
    """A version 02 glyph record: width, advance, reserved, contour count, no name, counts, points."""
    if len(strokes) > 255 or any(len(s) > 255 for s in strokes):
        raise ValueError("a glyph has more strokes or points than a record holds")
    width = max((x for s in strokes for x, _ in s), default=0)
    out = struct.pack("<hhhBB", width, advance, 0, len(strokes), 0)
    out += bytes(len(s) for s in strokes)
    for s in strokes:
        for x, y in s:
            out += struct.pack("<hh", x, y)
    return out


def font_file(name, glyphs):
    """The XQFONT file of the glyphs, a dict of code to (advance, strokes in font units)."""
    codes = sorted(glyphs)
    header = b"XQFONT02" + name.encode("ascii").ljust(48, b"\0")
    header += struct.pack("<HHB3xIB31x", len(codes), CAP_HEIGHT, 0, 0, 1)
    assert len(header) == 100
    records = b""
    index = b""
    start = 100 + 6 * len(codes)
    for code in codes:
        index += struct.pack("<HI", code, start + len(records))
        records += glyph_record(*glyphs[code])
    return header + index + records


def roman(path):
    """Codes 32 to 126 of a Hershey Roman font with the origin at the left margin on the base line."""
    glyphs = read_jhf(path)
    if len(glyphs) < LAST_CODE - FIRST_CODE + 1:
        raise ValueError(f"{path}: fewer glyphs than ASCII has printable characters")
    out = {}
    for code in range(FIRST_CODE, LAST_CODE + 1):
        left, right, strokes = glyphs[code - FIRST_CODE]
        out[code] = (left, right, [[(x, BASE_LINE - y) for x, y in s] for s in strokes])
    return out


def proportional(glyphs):
    return {c: (right - left, [[(x - left, y) for x, y in s] for s in strokes])
            for c, (left, right, strokes) in glyphs.items()}


def fixed_pitch(glyphs):
    widest = max(right - left for left, right, _ in glyphs.values())
    advance = widest + widest % 2
    return {c: (advance, [[(x + advance // 2, y) for x, y in s] for s in strokes])
            for c, (_, _, strokes) in glyphs.items()}


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    source, target = argv[1], argv[2]
    os.makedirs(target, exist_ok=True)
    single = roman(os.path.join(source, "rowmans.jhf"))
    duplex = roman(os.path.join(source, "rowmand.jhf"))
    fonts = {
        "simplex": proportional(single),
        "complex": proportional(duplex),
        "monotxt": fixed_pitch(single),
    }
    for name, glyphs in fonts.items():
        with open(os.path.join(target, name + ".xqf"), "wb") as f:
            f.write(font_file(name, glyphs))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
