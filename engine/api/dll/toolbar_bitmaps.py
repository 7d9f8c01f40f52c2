"""The frame window's button bitmaps 300-471 (16 x 16, 24-bit, the grey (192, 192, 192) standing for
the button face), drawn from a few shapes, and the resource script that lists them."""

FACE = (192, 192, 192)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
BLUE = (20, 60, 170)
RED = (190, 20, 20)
GREEN = (0, 120, 40)
YELLOW = (230, 190, 40)
MAGENTA = (200, 0, 200)
DARK = (90, 90, 90)

# A 3 x 5 font for the letters some buttons carry.
FONT = {
    "A": "010101111101101", "B": "110101110101110", "C": "011100100100011", "D": "110101101101110",
    "E": "111100110100111", "F": "111100110100100", "G": "011100101101011", "H": "101101111101101",
    "I": "111010010010111", "L": "100100100100111", "M": "101111111101101", "N": "110101101101101",
    "O": "010101101101010", "P": "110101110100100", "R": "110101110101101", "S": "011100010001110",
    "T": "111010010010010", "W": "101101111111101", "X": "101101010101101", "Y": "101101010010010",
    "+": "000010111010000", "-": "000000111000000", "?": "110001010000010", ">": "100010001010100",
    "_": "000000000000111", "1": "010110010010111", "2": "110001010100111",
}


class Canvas:
    def __init__(self):
        self.px = [[FACE] * 16 for _ in range(16)]

    def set(self, x, y, c):
        if 0 <= x < 16 and 0 <= y < 16:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def rect(self, x0, y0, x1, y1, c, fill=None):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                edge = x in (x0, x1) or y in (y0, y1)
                if edge:
                    self.set(x, y, c)
                elif fill:
                    self.set(x, y, fill)

    def ellipse(self, cx, cy, rx, ry, c, start=0.0, end=360.0, fill=None):
        import math
        if fill:
            for y in range(16):
                for x in range(16):
                    if ((x - cx) / max(rx, 0.5)) ** 2 + ((y - cy) / max(ry, 0.5)) ** 2 <= 1.0:
                        self.set(x, y, fill)
        steps = 96
        for i in range(steps + 1):
            a = math.radians(start + (end - start) * i / steps)
            self.set(round(cx + rx * math.cos(a)), round(cy - ry * math.sin(a)), c)

    def text(self, x, y, letters, c):
        for ch in letters:
            bits = FONT[ch]
            for i, b in enumerate(bits):
                if b == "1":
                    self.set(x + i % 3, y + i // 3, c)
            x += 4

    def bmp(self, bmp24):
        return bmp24(16, 16, lambda x, y: self.px[y][x])


def page(c, x0=3, y0=1, x1=12, y1=14):
    c.rect(x0, y0, x1, y1, BLACK, WHITE)
    c.line(x1 - 3, y0, x1, y0 + 3, BLACK)


def folder(c, colour=YELLOW):
    c.rect(1, 4, 14, 13, BLACK, colour)
    c.rect(1, 2, 6, 4, BLACK, colour)


def disk(c):
    c.rect(2, 2, 13, 13, BLACK, BLUE)
    c.rect(4, 2, 11, 6, BLACK, WHITE)
    c.rect(5, 9, 10, 13, BLACK, DARK)


def magnifier(c, letter):
    c.ellipse(6, 6, 4, 4, BLACK, fill=WHITE)
    c.line(9, 9, 14, 14, BLACK)
    c.line(10, 9, 14, 13, BLACK)
    c.text(5, 4, letter, BLUE)


def sheets(c, n, colours):
    for i in range(n):
        c.rect(1 + 3 * i, 1 + 3 * i, 8 + 3 * i, 8 + 3 * i, BLACK, colours[i % len(colours)])


def snap_box(c):
    c.rect(0, 0, 15, 15, DARK)


def letters(c, text, colour=BLACK, y=5):
    width = len(text) * 4 - 1
    c.text((16 - width) // 2, y, text, colour)


def draw(bitmap):
    c = Canvas()
    b = bitmap
    if b == 300:
        c.line(7, 1, 7, 14, DARK)
        c.line(8, 1, 8, 14, WHITE)
    elif b == 301:
        page(c)
    elif b == 302:
        folder(c)
        c.line(4, 8, 11, 8, BLACK)
    elif b == 303:
        folder(c)
        for y in (6, 8, 10):
            c.line(4, y, 11, y, BLUE)
    elif b == 304:
        disk(c)
    elif b == 305:
        disk(c)
        c.line(9, 15, 15, 9, RED)
    elif b == 306:
        c.rect(4, 1, 11, 6, BLACK, WHITE)
        c.rect(1, 6, 14, 11, BLACK, DARK)
        c.rect(4, 10, 11, 14, BLACK, WHITE)
    elif b == 307:
        c.ellipse(4, 12, 2, 2, BLACK)
        c.ellipse(11, 12, 2, 2, BLACK)
        c.line(5, 10, 10, 1, BLACK)
        c.line(10, 10, 5, 1, BLACK)
    elif b == 308:
        page(c, 1, 1, 9, 10)
        page(c, 6, 5, 14, 14)
    elif b == 309:
        c.rect(2, 2, 12, 14, BLACK, YELLOW)
        c.rect(5, 1, 9, 3, BLACK, DARK)
        page(c, 7, 6, 14, 15)
    elif b in (310, 311):
        c.ellipse(8, 9, 5, 4, BLUE, 0, 180)
        tip = 3 if b == 310 else 13
        c.line(tip, 9, tip - 2, 6, BLUE)
        c.line(tip, 9, tip + 2, 6, BLUE)
    elif b == 312:
        c.ellipse(7, 7, 6, 6, BLUE, fill=WHITE)
        letters(c, "?", BLUE)
    elif 321 <= b <= 326:
        magnifier(c, {321: "E", 322: "W", 323: "P", 324: "+", 325: "-", 326: "R"}[b])
    elif b == 327:
        c.line(7, 1, 7, 14, BLACK)
        c.line(1, 7, 14, 7, BLACK)
        for d in (-1, 1):
            c.line(7, 1, 7 + 2 * d, 3, BLACK)
            c.line(7, 14, 7 + 2 * d, 12, BLACK)
            c.line(1, 7, 3, 7 + 2 * d, BLACK)
            c.line(14, 7, 12, 7 + 2 * d, BLACK)
    elif b == 401:
        c.rect(1, 1, 7, 7, BLACK, RED)
        c.rect(8, 1, 14, 7, BLACK, GREEN)
        c.rect(1, 8, 7, 14, BLACK, BLUE)
        c.rect(8, 8, 14, 14, BLACK, YELLOW)
    elif b == 402:
        sheets(c, 3, [YELLOW, GREEN, BLUE])
    elif b == 403:
        sheets(c, 3, [BLUE, GREEN, YELLOW])
        c.line(14, 1, 14, 6, RED)
        c.line(12, 3, 14, 1, RED)
    elif b == 404:
        for y, dash in ((3, 1), (7, 3), (11, 5)):
            for x in range(1, 15):
                if (x // dash) % 2 == 0:
                    c.set(x, y, BLACK)
    elif b == 406:
        letters(c, "A", BLUE)
        c.line(2, 13, 13, 13, BLACK)
    elif b == 407:
        for (x, y) in ((3, 3), (11, 4), (6, 11), (12, 12)):
            c.line(x - 1, y - 1, x + 1, y + 1, BLACK)
            c.line(x - 1, y + 1, x + 1, y - 1, BLACK)
    elif b == 408:
        c.line(2, 10, 13, 10, BLUE)
        c.line(2, 7, 2, 13, BLACK)
        c.line(13, 7, 13, 13, BLACK)
        letters(c, "D", BLACK, 2)
    elif b == 409:
        c.line(1, 5, 14, 5, BLACK)
        c.line(1, 9, 14, 9, BLACK)
        c.line(1, 12, 14, 12, RED)
    elif b == 410:
        for k in range(3, 28, 3):
            for x in range(1, 15):
                c.set(x, k - x, GREEN)
        c.rect(1, 1, 14, 14, BLACK)
    elif b == 411:
        c.rect(2, 5, 10, 13, BLACK, YELLOW)
        c.line(2, 5, 5, 2, BLACK)
        c.line(10, 5, 13, 2, BLACK)
        c.line(5, 2, 13, 2, BLACK)
        c.line(13, 2, 13, 10, BLACK)
        c.line(10, 13, 13, 10, BLACK)
    elif b in (412, 352):
        c.rect(1, 2, 14, 13, BLACK, (150, 200, 250))
        c.line(2, 12, 6, 6, GREEN)
        c.line(6, 6, 9, 10, GREEN)
        c.line(9, 10, 11, 8, GREEN)
        c.line(11, 8, 13, 12, GREEN)
        c.ellipse(11, 4, 1, 1, YELLOW, fill=YELLOW)
    elif b == 413:
        page(c, 1, 2, 14, 13)
        c.rect(3, 5, 9, 11, BLUE)
    elif b == 341:
        c.ellipse(7, 7, 1, 1, RED, fill=RED)
        c.line(7, 2, 7, 12, BLACK)
        c.line(2, 7, 12, 7, BLACK)
    elif b == 342:
        c.line(2, 13, 13, 2, BLACK)
        c.rect(1, 12, 3, 14, BLUE)
        c.rect(12, 1, 14, 3, BLUE)
    elif b == 343:
        c.line(2, 13, 15, 0, BLACK)
        c.rect(1, 12, 3, 14, BLUE)
    elif b == 344:
        c.line(0, 15, 15, 0, BLACK)
        c.rect(6, 6, 8, 8, BLUE)
    elif b == 345:
        c.line(1, 11, 13, 2, BLACK)
        c.line(3, 14, 15, 5, BLACK)
    elif b == 346:
        for a, z in (((1, 13), (5, 4)), ((5, 4), (10, 11)), ((10, 11), (14, 2))):
            c.line(a[0], a[1], z[0], z[1], BLACK)
    elif b == 347:
        c.rect(2, 4, 13, 12, BLACK)
    elif b == 348:
        c.ellipse(5, 9, 4, 4, BLACK, 0, 180)
        c.ellipse(13, 9, 4, 4, BLACK, 180, 360)
    elif b == 349:
        c.ellipse(7, 7, 6, 6, BLACK)
        c.set(7, 7, RED)
    elif b == 350:
        c.ellipse(7, 10, 6, 6, BLACK, 0, 180)
    elif b == 351:
        c.ellipse(7, 7, 7, 4, BLACK)
    elif b == 353:
        letters(c, "T", BLACK)
        c.text(6, 5, "T", BLACK)
    elif b == 354:
        c.ellipse(7, 13, 6, 6, DARK, 30, 150)
        c.text(2, 5, "AB", BLACK)
    elif b == 355:
        c.rect(6, 6, 14, 14, BLACK, YELLOW)
        c.line(1, 1, 8, 8, RED)
        c.line(8, 8, 8, 5, RED)
        c.line(8, 8, 5, 8, RED)
    elif b == 356:
        c.rect(1, 1, 14, 14, DARK)
        c.rect(4, 4, 11, 11, BLACK, YELLOW)
    elif b == 357:
        c.ellipse(7, 7, 6, 6, BLACK)
        for k in range(2, 14, 3):
            c.line(k, 13, 13, k, GREEN)
        c.ellipse(7, 7, 6, 6, BLACK)
    elif b == 358:
        c.rect(2, 2, 13, 13, BLUE)
        c.rect(3, 3, 12, 12, BLUE)
    elif b == 359:
        for x, w in ((1, 1), (3, 2), (6, 1), (8, 3), (12, 1), (14, 1)):
            c.rect(x, 2, x + w - 1, 13, BLACK, BLACK)
    elif b == 368:
        c.line(1, 7, 13, 7, BLACK)
        c.line(13, 7, 9, 3, BLACK)
        c.line(13, 7, 9, 11, BLACK)
    elif 360 <= b <= 367:
        mark = {360: "L", 361: "A", 362: "O", 363: "R", 364: "D", 365: "N", 366: "L", 367: "+"}[b]
        if b == 366:
            c.line(2, 13, 8, 6, BLACK)
            c.line(8, 6, 14, 6, BLACK)
            c.line(2, 13, 4, 9, BLACK)
        elif b == 367:
            c.ellipse(7, 7, 6, 6, BLACK)
            c.line(7, 3, 7, 11, RED)
            c.line(3, 7, 11, 7, RED)
        else:
            c.line(1, 11, 14, 11, BLUE)
            c.line(1, 8, 1, 14, BLACK)
            c.line(14, 8, 14, 14, BLACK)
            letters(c, mark, BLACK, 2)
    elif 431 <= b <= 444:
        snap_box(c)
        if b == 431:
            c.rect(4, 4, 11, 11, MAGENTA)
        elif b == 433:
            c.line(3, 12, 8, 3, MAGENTA)
            c.line(8, 3, 13, 12, MAGENTA)
            c.line(3, 12, 13, 12, MAGENTA)
        elif b == 434:
            c.ellipse(7, 7, 5, 5, MAGENTA)
        elif b == 435:
            c.ellipse(7, 7, 5, 5, MAGENTA)
            c.line(4, 4, 11, 11, MAGENTA)
            c.line(4, 11, 11, 4, MAGENTA)
        elif b == 436:
            c.line(3, 3, 12, 12, MAGENTA)
            c.line(3, 12, 12, 3, MAGENTA)
        elif b == 437:
            c.line(3, 12, 12, 12, MAGENTA)
            c.line(7, 3, 7, 12, MAGENTA)
            c.rect(7, 9, 10, 12, MAGENTA)
        elif b == 438:
            c.ellipse(7, 8, 4, 4, MAGENTA)
            c.line(2, 3, 13, 3, MAGENTA)
        elif b == 439:
            c.line(3, 3, 12, 3, MAGENTA)
            c.line(3, 12, 12, 12, MAGENTA)
            c.line(3, 3, 12, 12, MAGENTA)
            c.line(12, 3, 3, 12, MAGENTA)
        elif b == 440:
            c.rect(5, 5, 10, 10, MAGENTA, MAGENTA)
        elif b == 441:
            c.ellipse(7, 7, 5, 5, RED)
            c.line(4, 11, 11, 4, RED)
        elif b == 442:
            letters(c, "S", MAGENTA)
        elif b == 443:
            c.line(3, 12, 12, 12, MAGENTA)
            c.line(3, 12, 11, 4, MAGENTA)
            c.ellipse(3, 12, 5, 5, DARK, 0, 45)
        elif b == 444:
            for y in range(3, 13, 3):
                for x in range(3, 13, 3):
                    c.set(x, y, MAGENTA)
    elif 371 <= b <= 383:
        if b == 371:
            c.line(2, 2, 13, 13, RED)
            c.line(3, 2, 13, 12, RED)
            c.line(13, 2, 2, 13, RED)
            c.line(12, 2, 2, 12, RED)
        elif b == 372:
            c.rect(1, 1, 8, 8, BLACK)
            c.rect(6, 6, 13, 13, BLUE)
        elif b == 373:
            c.rect(1, 1, 7, 7, DARK)
            c.rect(7, 7, 13, 13, BLACK)
            c.line(4, 4, 10, 10, RED)
        elif b == 374:
            c.ellipse(7, 7, 5, 5, BLACK, 30, 330)
            c.line(12, 4, 12, 8, RED)
            c.line(12, 4, 9, 4, RED)
        elif b == 375:
            c.rect(1, 9, 5, 13, BLACK)
            c.rect(1, 1, 13, 13, BLUE)
            c.line(5, 9, 12, 2, RED)
        elif b == 376:
            c.line(7, 0, 7, 15, DARK)
            c.line(1, 12, 5, 3, BLACK)
            c.line(5, 3, 5, 12, BLACK)
            c.line(1, 12, 5, 12, BLACK)
            c.line(13, 12, 9, 3, BLUE)
            c.line(9, 3, 9, 12, BLUE)
            c.line(9, 12, 13, 12, BLUE)
        elif b == 377:
            for (x, y) in ((1, 1), (14, 1), (1, 14), (14, 14), (7, 0), (0, 7), (15, 7), (7, 15)):
                c.line(7, 7, x, y, BLACK if (x + y) % 2 else RED)
        elif b == 378:
            c.line(1, 12, 7, 5, BLACK)
            c.line(7, 5, 14, 12, BLACK)
            c.rect(6, 4, 8, 6, RED)
        elif b == 379:
            c.line(1, 7, 14, 7, BLACK)
            c.line(10, 1, 10, 14, BLUE)
            c.line(11, 5, 14, 8, RED)
        elif b == 380:
            c.line(1, 7, 8, 7, BLACK)
            c.line(9, 7, 13, 7, RED)
            c.line(14, 1, 14, 14, BLUE)
        elif b == 381:
            c.ellipse(7, 12, 5, 5, BLACK, 0, 180)
            c.ellipse(7, 12, 9, 9, BLUE, 0, 180)
        elif b == 382:
            c.line(1, 12, 5, 8, BLACK)
            c.line(10, 3, 14, 0, BLACK)
            c.line(6, 7, 9, 4, RED)
        elif b == 383:
            c.rect(1, 4, 7, 11, BLACK)
            c.line(7, 4, 14, 4, BLUE)
            c.line(7, 11, 14, 11, BLUE)
            c.line(14, 4, 14, 11, BLUE)
    elif 391 <= b <= 396:
        if b in (391, 392, 393, 394):
            back, front = (BLUE, YELLOW) if b in (391, 393) else (YELLOW, BLUE)
            c.rect(1, 1, 9, 9, BLACK, back)
            c.rect(6, 6, 14, 14, BLACK, front)
            if b in (393, 394):
                c.line(11, 1, 11, 4, RED)
        elif b == 395:
            c.text(1, 1, "12", BLACK)
            c.line(2, 9, 13, 9, BLUE)
            c.line(2, 13, 13, 13, BLUE)
        else:
            for p, q in (((2, 12), (6, 3)), ((6, 3), (12, 6)), ((12, 6), (13, 13))):
                c.line(p[0], p[1], q[0], q[1], RED)
            for (x, y) in ((2, 12), (6, 3), (12, 6), (13, 13)):
                c.rect(x - 1, y - 1, x + 1, y + 1, BLACK)
    elif b == 461:
        c.line(1, 12, 14, 3, BLACK)
        c.rect(0, 11, 2, 13, RED)
        c.rect(13, 2, 15, 4, RED)
    elif b == 462:
        c.rect(2, 3, 13, 12, BLACK, GREEN)
    elif b == 465:
        for y in range(1, 15, 3):
            for x in range(1, 15, 3):
                c.set(x, y, BLACK)
        c.line(1, 14, 14, 1, BLUE)
    elif b == 466:
        c.rect(1, 1, 14, 14, BLACK, WHITE)
        for y in (4, 7, 10):
            c.line(3, y, 12, y, BLUE)
    elif b == 467:
        c.ellipse(7, 7, 5, 5, BLACK, fill=DARK)
        c.ellipse(7, 7, 2, 2, BLACK, fill=FACE)
        for (x, y) in ((7, 0), (7, 14), (0, 7), (14, 7)):
            c.rect(x - 1 if x else x, y - 1 if y else y, x + 1 if x < 14 else x, y + 1 if y < 14 else y, BLACK, BLACK)
    elif b == 468:
        c.rect(0, 3, 15, 12, BLACK, WHITE)
        c.text(2, 5, ">_", BLACK)
    elif b == 469:
        for x in range(1, 15):
            if x % 3:
                c.set(x, 2, BLUE)
                c.set(x, 13, BLUE)
        for y in range(2, 14):
            if y % 3:
                c.set(1, y, BLUE)
                c.set(14, y, BLUE)
        c.rect(5, 5, 10, 10, BLACK)
    elif b == 470:
        c.rect(2, 2, 13, 13, DARK)
        c.line(1, 14, 14, 1, RED)
    elif b == 471:
        c.line(1, 10, 5, 10, BLACK)
        c.ellipse(7, 10, 2, 3, BLACK, 0, 180)
        c.line(9, 10, 14, 10, BLACK)
        c.line(7, 1, 7, 14, BLUE)
    else:
        raise ValueError("no picture for bitmap %d" % b)
    return c


# The bitmap ids of the button catalogue.
BITMAPS = ([300] + list(range(301, 313)) + list(range(321, 328)) + list(range(401, 405)) + list(range(406, 414)) +
           list(range(341, 369)) + [431] + list(range(433, 445)) + list(range(371, 384)) + list(range(391, 397)) +
           [461, 462, 465, 466, 467, 468, 469, 470, 471])


def write(out, bmp24):
    """Writes toolbar<id>.bmp for each id and toolbar.rc, which lists them."""
    import os
    lines = ["// The frame window's button bitmaps (made at build time by toolbar_bitmaps.py)."]
    for b in BITMAPS:
        name = "toolbar%d.bmp" % b
        with open(os.path.join(out, name), "wb") as f:
            f.write(draw(b).bmp(bmp24))
        lines.append('%d BITMAP "%s"' % (b, name))
    with open(os.path.join(out, "toolbar.rc"), "w") as f:
        f.write("\n".join(lines) + "\n")
