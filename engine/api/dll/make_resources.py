"""Writes the engine library's own small pictures: cursors 101-105, the ruler-corner bitmap 101,
icons 101 (16 x 16) and 102 (32 x 32), the needle bitmaps 210-212 (13 x 13, 24-bit), the camera
frames' default picture (320 x 240, 24-bit; packed as resource "BINARY" 104), the layer-order
window's icons 136 (layer on) and 137 (layer off, 13 x 13, 24-bit) and the frame window's button
bitmaps 300-471 with their resource script (toolbar_bitmaps.py), drawn from simple shapes.
Usage: make_resources.py <output folder>."""
import os
import struct
import sys
import zlib

import toolbar_bitmaps


def bmp24(width, height, pixel):
    """A 24-bit bottom-up BMP file; pixel(x, y) gives (r, g, b) with y from the top."""
    stride = (width * 3 + 3) & ~3
    rows = b""
    for y in range(height - 1, -1, -1):
        row = b"".join(bytes((b, g, r)) for r, g, b in (pixel(x, y) for x in range(width)))
        rows += row + b"\0" * (stride - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(rows), 0, 0, 54) + header + rows


def dib32(size, pixel):
    """The image of an icon or cursor entry: 32-bit colour with alpha, then the AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = b""
    for y in range(size - 1, -1, -1):
        for x in range(size):
            r, g, b, a = pixel(x, y)
            colour += bytes((b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = b""
    for y in range(size - 1, -1, -1):
        row = bytearray(mask_stride)
        for x in range(size):
            if pixel(x, y)[3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(row)
    return header + colour + mask


def icon_file(size, pixel, cursor=False, hotspot=(0, 0)):
    image = dib32(size, pixel)
    kind = 2 if cursor else 1
    planes, bits = (hotspot if cursor else (1, 32))
    entry = struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, planes, bits, len(image), 6 + 16)
    return struct.pack("<HHH", 0, kind, 1) + entry + image


def cross(size, centre, arm):
    def pixel(x, y):
        on = (x == centre and abs(y - centre) <= arm) or (y == centre and abs(x - centre) <= arm)
        return (0, 0, 0, 255) if on else (0, 0, 0, 0)
    return pixel


def box(size, inset):
    def pixel(x, y):
        edge = x in (inset, size - 1 - inset) or y in (inset, size - 1 - inset)
        inside = inset <= x <= size - 1 - inset and inset <= y <= size - 1 - inset
        return (0, 0, 0, 255) if edge and inside else (0, 0, 0, 0)
    return pixel


def arrow(size):
    def pixel(x, y):
        return (0, 0, 0, 255) if x <= y < 20 and x < 12 else (0, 0, 0, 0)
    return pixel


def hand(size):
    def pixel(x, y):
        return (0, 0, 0, 255) if 8 <= x <= 20 and 6 <= y <= 24 and (x + y) % 3 != 0 else (0, 0, 0, 0)
    return pixel


def engine_icon(size):
    def pixel(x, y):
        on = x == y or x + y == size - 1 or x in (0, size - 1) or y in (0, size - 1)
        return (20, 90, 170, 255) if on else (230, 235, 245, 255)
    return pixel


def needle(colour):
    def pixel(x, y):
        inside = (x - 6) ** 2 + (y - 6) ** 2 <= 25
        return colour if inside else (255, 255, 255)
    return pixel


def no_camera(width, height):
    """A camera body with its lens on a dark card, struck through: no camera is connected."""
    cx, cy = width / 2, height / 2

    def pixel(x, y):
        dx, dy = x - cx, y - cy
        if abs(dx - dy) < 5 and abs(dx) < 90:
            return (200, 40, 40)
        if dx * dx + dy * dy < 30 * 30:
            return (40, 60, 90) if dx * dx + dy * dy < 22 * 22 else (220, 220, 220)
        if abs(dx) < 70 and abs(dy + 4) < 44 or abs(dx + 30) < 18 and -62 < dy < -40:
            return (150, 150, 160)
        return (48, 48, 56)
    return pixel


def packed(data):
    """The packed form of resource 104: unpacked size, packed size, zlib stream."""
    stream = zlib.compress(data, 9)
    return struct.pack("<II", len(data), len(stream)) + stream


def layer_icon(on):
    """A lamp: lit yellow with a dark rim when the layer is on, an empty grey ring when it is off;
    white around it is transparent where the window draws it."""
    def pixel(x, y):
        d = (x - 6) ** 2 + (y - 6) ** 2
        if d <= 16:
            return (255, 210, 0) if on else (255, 255, 255)
        if d <= 30:
            return (90, 70, 0) if on else (150, 150, 150)
        return (255, 255, 255)
    return pixel


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    files = {
        "cursor101.cur": icon_file(32, cross(32, 15, 15), True, (15, 15)),
        "cursor102.cur": icon_file(32, box(32, 11), True, (15, 15)),
        "cursor103.cur": icon_file(32, cross(32, 15, 6), True, (15, 15)),
        "cursor104.cur": icon_file(32, arrow(32), True, (0, 0)),
        "cursor105.cur": icon_file(32, hand(32), True, (12, 6)),
        "icon101.ico": icon_file(16, engine_icon(16)),
        "icon102.ico": icon_file(32, engine_icon(32)),
        "bitmap101.bmp": bmp24(16, 16, lambda x, y: (0, 0, 0) if x == 15 or y == 15 else (212, 208, 200)),
        "needle210.bmp": bmp24(13, 13, needle((160, 160, 160))),
        "needle211.bmp": bmp24(13, 13, needle((0, 160, 0))),
        "needle212.bmp": bmp24(13, 13, needle((220, 160, 0))),
        "camera104.bmp": bmp24(320, 240, no_camera(320, 240)),
        "layer136.bmp": bmp24(13, 13, layer_icon(True)),
        "layer137.bmp": bmp24(13, 13, layer_icon(False)),
    }
    files["camera104.bin"] = packed(files["camera104.bmp"])
    for name, data in files.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    toolbar_bitmaps.write(out, bmp24)


if __name__ == "__main__":
    main()
