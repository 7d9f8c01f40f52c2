#!/usr/bin/env python3
"""Makes the engine's built-in vector fonts "simplex", "complex" and "monotxt" in the XQFONT
format (version 02, stroke glyphs without on-curve bytes) from the public-domain Hershey stroke
fonts: single-stroke Roman for simplex, duplex Roman for complex, and single-stroke Roman with
every glyph centred in one common advance for monotxt. Beside ASCII each font holds the letters
and most signs of Latin-1 (accented letters composed of a Roman letter and a mark) and the signs
the engine writes itself: the diameter sign (U+2205, drawn as O with a stroke), degrees and
plus-minus.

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


def ascii_glyphs(path):
    """Codes 32 to 126 of a Hershey font as read: (left, right, strokes), y growing downwards."""
    glyphs = read_jhf(path)
    if len(glyphs) < LAST_CODE - FIRST_CODE + 1:
        raise ValueError(f"{path}: fewer glyphs than ASCII has printable characters")
    return {code: glyphs[code - FIRST_CODE] for code in range(FIRST_CODE, LAST_CODE + 1)}


# The marks of accented letters in Hershey units, centred on x = 0 and standing on y = 0 (y grows
# downwards); the cedilla hangs from the base line instead.
MARKS = {
    "grave": [[(-2, -4), (1, 0)]],
    "acute": [[(2, -4), (-1, 0)]],
    "circumflex": [[(-3, 0), (0, -3), (3, 0)]],
    "tilde": [[(-4, 0), (-3, -2), (-1, -2), (1, 0), (3, 0), (4, -2)]],
    "diaeresis": [[(-3, -1), (-4, 0), (-3, 1), (-2, 0), (-3, -1)], [(3, -1), (2, 0), (3, 1), (4, 0), (3, -1)]],
    "ring": [[(0, -4), (-2, -3), (-2, -1), (0, 0), (2, -1), (2, -3), (0, -4)]],
    "macron": [[(-4, 0), (4, 0)]],
    "cedilla": [[(0, 0), (0, 2), (2, 3), (1, 5), (-2, 5)]],
}
MARK_GAP = 2

# Latin-1's accented letters: the letter and its mark.
ACCENTED = {}
for base, first_upper, first_lower, marks in (
        ("A", 0xC0, 0xE0, ("grave", "acute", "circumflex", "tilde", "diaeresis", "ring")),
        ("E", 0xC8, 0xE8, ("grave", "acute", "circumflex", "diaeresis")),
        ("I", 0xCC, 0xEC, ("grave", "acute", "circumflex", "diaeresis")),
        ("O", 0xD2, 0xF2, ("grave", "acute", "circumflex", "tilde", "diaeresis")),
        ("U", 0xD9, 0xF9, ("grave", "acute", "circumflex", "diaeresis"))):
    for k, mark in enumerate(marks):
        ACCENTED[first_upper + k] = (base, mark)
        ACCENTED[first_lower + k] = (base.lower(), mark)
ACCENTED.update({0xC7: ("C", "cedilla"), 0xE7: ("c", "cedilla"), 0xD1: ("N", "tilde"), 0xF1: ("n", "tilde"),
                 0xDD: ("Y", "acute"), 0xFD: ("y", "acute"), 0xFF: ("y", "diaeresis")})
# Signs that are a mark alone, at the height of a small letter's mark.
MARK_SIGNS = {0xB4: "acute", 0xA8: "diaeresis", 0xAF: "macron", 0xB8: "cedilla"}


def bounds(strokes):
    xs = [x for s in strokes for x, _ in s]
    ys = [y for s in strokes for _, y in s]
    return min(xs), max(xs), min(ys), max(ys)


def moved(strokes, dx, dy):
    return [[(x + dx, y + dy) for x, y in s] for s in strokes]


def undotted(strokes):
    """A letter without the dot above it (i and j), so that a mark takes its place."""
    return [s for s in strokes if max(y for _, y in s) > -6]


def with_mark(glyph, mark):
    left, right, strokes = glyph
    body = undotted(strokes)
    x0, x1, top, _ = bounds(body)
    centre = (x0 + x1) // 2
    if mark == "cedilla":
        return left, right, body + moved(MARKS[mark], centre, BASE_LINE)
    return left, right, body + moved(MARKS[mark], centre, top - MARK_GAP)


def with_stroke(glyph, frm, to):
    left, right, strokes = glyph
    return left, right, strokes + [[frm, to]]


def ring_glyph(radius, centre_y, advance):
    points = [(round(radius * c), round(centre_y + radius * s)) for c, s in
              ((1, 0), (0.7, -0.7), (0, -1), (-0.7, -0.7), (-1, 0), (-0.7, 0.7), (0, 1), (0.7, 0.7), (1, 0))]
    return -advance // 2, advance - advance // 2, [points]


def latin1(a):
    """Latin-1 letters and signs, and the engine's own signs, built from a font's ASCII glyphs `a`."""
    out = {}
    for code, (base, mark) in ACCENTED.items():
        out[code] = with_mark(a[ord(base)], mark)
    lower_x = bounds(a[ord("x")][2])[2]
    for code, mark in MARK_SIGNS.items():
        centre_y = BASE_LINE if mark == "cedilla" else lower_x - MARK_GAP
        out[code] = (-5, 5, moved(MARKS[mark], 0, centre_y))
    slashed = {}
    for letter in ("O", "o"):
        left, right, strokes = a[ord(letter)]
        x0, x1, top, bottom = bounds(strokes)
        slashed[letter] = with_stroke(a[ord(letter)], (x0 - 1, bottom + 1), (x1 + 1, top - 1))
    out[0xD8] = slashed["O"]
    out[0xF8] = slashed["o"]
    out[0x2205] = slashed["O"]
    out[0xA0] = a[ord(" ")]
    out[0xAD] = a[ord("-")]
    out[0xB0] = ring_glyph(3, -9, 10)
    out[0xB1] = (-9, 9, [[(0, -9), (0, 5)], [(-7, -2), (7, -2)], [(-7, 9), (7, 9)]])
    out[0xD7] = (-9, 9, [[(-5, -7), (5, 3)], [(5, -7), (-5, 3)]])
    dot = [(0, -1), (-1, 0), (0, 1), (1, 0), (0, -1)]
    out[0xB7] = (-5, 5, [[(x, y - 2) for x, y in dot]])
    out[0xF7] = (-9, 9, [[(-7, -2), (7, -2)], [(x, y - 7) for x, y in dot], [(x, y + 3) for x, y in dot]])
    for code, letter in ((0xA1, "!"), (0xBF, "?")):
        left, right, strokes = a[ord(letter)]
        # Turned upside down about the middle of the small letters.
        out[code] = (left, right, [[(-x, BASE_LINE + lower_x - y) for x, y in s] for s in strokes])
    left, right, strokes = a[ord("c")]
    out[0xA2] = with_stroke(a[ord("c")], (0, lower_x - 3), (0, BASE_LINE + 3))
    out[0xAC] = (-9, 9, [[(-7, -2), (7, -2), (7, 3)]])
    out[0xA6] = (-4, 4, [[(0, -12), (0, -3)], [(0, 3), (0, 12)]])
    for code, letters in ((0xAB, "<"), (0xBB, ">")):
        left, right, strokes = a[ord(letters)]
        x0, x1, top, bottom = bounds(strokes)
        small = [[(x // 2, (y - (top + bottom) // 2) // 2 + lower_x // 2 + 2) for x, y in s] for s in strokes]
        out[code] = (-8, 8, moved(small, -2, 0) + moved(small, 3, 0))
    # Ligatures, and letters with a bar or a longer stem.
    for code, first, second in ((0xC6, "A", "E"), (0xE6, "a", "e")):
        l1, r1, s1 = a[ord(first)]
        l2, r2, s2 = a[ord(second)]
        shift = bounds(s1)[1] - bounds(s2)[0] - 1
        out[code] = (l1, shift + r2, s1 + moved(s2, shift, 0))
    d_left = bounds(a[ord("D")][2])[0]
    out[0xD0] = with_stroke(a[ord("D")], (d_left - 3, -2), (d_left + 4, -2))
    d_stem = bounds(a[ord("d")][2])[1]
    out[0xF0] = with_stroke(a[ord("d")], (d_stem - 6, -9), (d_stem + 2, -9))
    left, right, strokes = a[ord("P")]
    stem, bowl = strokes[0], strokes[1:]
    out[0xDE] = (left, right, [stem] + moved(bowl, 0, 4))
    left, right, strokes = a[ord("p")]
    x0 = bounds(strokes)[0]
    out[0xFE] = (left, right, strokes + [[(x0, -12), (x0, -5)]])
    left, right, strokes = a[ord("u")]
    out[0xB5] = (left, right, strokes + [[(bounds(strokes)[0], -5), (bounds(strokes)[0], 16)]])
    out[0xDF] = (-9, 9, [[(-6, 9), (-6, -7), (-5, -10), (-3, -12), (0, -12), (3, -11), (4, -9), (4, -7), (2, -5),
                          (0, -4), (3, -3), (5, -1), (6, 2), (5, 6), (3, 8), (0, 9), (-2, 9)]])
    return out


def roman(path):
    """A Hershey Roman font with the Latin-1 letters added, the origin at the left margin on the
    base line."""
    a = ascii_glyphs(path)
    glyphs = dict(a)
    glyphs.update(latin1(a))
    return {code: (left, right, [[(x, BASE_LINE - y) for x, y in s] for s in strokes])
            for code, (left, right, strokes) in glyphs.items()}


def proportional(glyphs):
    return {c: (right - left, [[(x - left, y) for x, y in s] for s in strokes])
            for c, (left, right, strokes) in glyphs.items()}


def fixed_pitch(glyphs):
    # As wide as the widest ASCII glyph; a wider ligature may reach into its neighbours.
    widest = max(right - left for c, (left, right, _) in glyphs.items() if c <= LAST_CODE)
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
