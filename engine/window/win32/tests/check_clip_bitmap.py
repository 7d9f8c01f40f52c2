#!/usr/bin/env python3
"""Reads the clipboard bitmap the Wine test saved with PIL, an independent BMP decoder: its size,
its depth, and colour exactly where the other program painted it (a white bar two rows high, one
red pixel), black everywhere else. Exit code 77 (skipped) without PIL."""
import os
import sys

try:
    from PIL import Image
except ImportError:
    # The distribution's interpreter carries the distribution's PIL where another one is first.
    system = "/usr/bin/python3"
    if os.path.exists(system) and os.path.realpath(sys.executable) != os.path.realpath(system):
        os.execv(system, [system] + sys.argv)
    print("PIL is not installed")
    sys.exit(77)

WIDTH, HEIGHT = 21, 13
image = Image.open(sys.argv[1])
errors = []
if image.format != "BMP" or image.mode != "RGB" or image.size != (WIDTH, HEIGHT):
    errors.append(f"format {image.format}, mode {image.mode}, size {image.size}")
else:
    for y in range(HEIGHT):
        row = HEIGHT - 1 - y  # rows counted from the bottom, as the test painted them
        for x in range(WIDTH):
            want = (0, 0, 0)
            if row in (2, 3):
                want = (255, 255, 255)
            elif (x, row) == (5, 10):
                want = (255, 0, 0)
            got = image.getpixel((x, y))
            if got != want:
                errors.append(f"pixel {x},{row} from the bottom is {got}, not {want}")
for e in errors[:10]:
    print(e)
sys.exit(1 if errors else 0)
