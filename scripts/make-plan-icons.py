#!/usr/bin/env python3
"""Draws the 64 by 64 pixel plan icons of the control device, the flow gauge and the storage area,
each with its translucent grey ghost, into MainApplication/GUI/Resources/Images.

The plan's view flips the y axis, so every picture is stored upside down: row 0 of the stored
image is the bottom row on the plan. Run it again after changing a drawing and commit the PNGs.
"""

import math
import os
import struct
import sys
import zlib

SIZE = 64
BLACK = (0, 0, 0, 255)
CORNER = (18, 22, 24, 255)
GHOST_FILL = (185, 185, 185, 120)
GHOST_LINE = (0, 0, 0, 120)


def write_png(path, pixels):
    """pixels: SIZE rows of SIZE (r, g, b, a) tuples, row 0 first."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw.extend((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


def canvas(fill):
    return [[fill for _ in range(SIZE)] for _ in range(SIZE)]


def frame(pixels, line, corner):
    for i in range(SIZE):
        for r, c in ((0, i), (SIZE - 1, i), (i, 0), (i, SIZE - 1)):
            pixels[r][c] = line
    for r, c in ((0, 0), (0, SIZE - 1), (SIZE - 1, 0), (SIZE - 1, SIZE - 1)):
        pixels[r][c] = corner


def storage_area(fill, line, corner):
    """An open tank with a dashed water line and the triangle that marks it."""
    p = canvas(fill)
    frame(p, line, corner)
    for r in (5, 6):
        for c in range(5, 59):
            p[r][c] = line
    for r in range(5, 43):
        for c in (5, 6, 57, 58):
            p[r][c] = line
    dashes = set(range(5, 10)) | set(range(55, 59))
    for start in range(11, 52, 4):
        dashes |= set(range(start, start + 3))
    for r in (35, 36):
        for c in dashes:
            p[r][c] = line
    for r in range(37, 45):
        half = r - 37
        for c in range(32 - half, 32 + half + 1):
            p[r][c] = line
    return p


def control_device(fill, line, corner):
    """A valve: two triangles meeting at the centre, on a pipe line, with the stem and hand wheel."""
    p = canvas(fill)
    frame(p, line, corner)
    # Stored upside down: the stem rises from the centre toward row 0's opposite side on the plan.
    cy = 26
    for r in (cy - 1, cy, cy + 1):
        for c in list(range(4, 12)) + list(range(52, 60)):
            p[r][c] = line
    for c in range(12, 53):
        half = abs(c - 32) * 14 / 20
        top, bottom = int(round(cy - half)), int(round(cy + half))
        for r in range(top, bottom + 1):
            if c in (12, 13, 51, 52) or r in (top, top + 1, bottom - 1, bottom):
                p[r][c] = line
    for r in range(cy, 52):
        for c in (31, 32):
            p[r][c] = line
    for r in (51, 52, 53):
        for c in range(22, 43):
            p[r][c] = line
    return p


def flow_gauge(fill, line, corner):
    """A dial: a ring with ticks and a needle."""
    p = canvas(fill)
    frame(p, line, corner)
    cx, cy, radius = 31.5, 31.5, 24.0
    for r in range(SIZE):
        for c in range(SIZE):
            d = math.hypot(c - cx, r - cy)
            if radius - 2.0 <= d <= radius:
                p[r][c] = line
    # Ticks on the upper half of the dial as seen on the plan (rows above the centre when stored).
    for k in range(7):
        angle = math.radians(180.0 + k * 30.0)
        for t in range(16, 21):
            c = int(round(cx + t * math.cos(angle)))
            r = int(round(cy - t * math.sin(angle)))
            p[r][c] = line
    needle = math.radians(50.0)
    for step in range(0, 190):
        t = step / 10.0
        c = cx + t * math.cos(needle)
        r = cy - t * math.sin(needle)
        for dc in (0, 1):
            for dr in (0, 1):
                p[int(r) + dr][int(c) + dc] = line
    for r in range(SIZE):
        for c in range(SIZE):
            if math.hypot(c - cx, r - cy) <= 3.0:
                p[r][c] = line
    # Stored upside down so that the ticks show above the centre on the plan.
    return p[::-1]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "MainApplication", "GUI", "Resources", "Images")
    if len(sys.argv) > 1:
        folder = sys.argv[1]
    kinds = {
        "StorageArea": (storage_area, (193, 239, 255, 255)),
        "ControlDevice": (control_device, (255, 236, 196, 255)),
        "FlowGage": (flow_gauge, (214, 246, 208, 255)),
    }
    for name, (draw, fill) in kinds.items():
        write_png(os.path.join(folder, name + ".png"), draw(fill, BLACK, CORNER))
        write_png(os.path.join(folder, name + "_Ghost.png"), draw(GHOST_FILL, GHOST_LINE, GHOST_LINE))


if __name__ == "__main__":
    main()
