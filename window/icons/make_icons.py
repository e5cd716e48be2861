#!/usr/bin/env python3
"""Draws Mirelune's icon, a crescent moon and a note on a night-blue tile, at the sizes
the 16-colour 16 and 32 pixel images do not cover, and writes them as PNG files. The
window carries every size, so it is sharp at any screen scale; the menu entry installs them.

The shapes are laid out on the 32-unit grid of mirelune-32.png, so every
size shows the same picture. Each pixel is sampled on a fine grid for smooth edges.
Only the standard library is needed:  python3 make_icons.py [SIZE...]  (default 48 64 128 256).
"""

import math
import struct
import sys
import zlib

NIGHT = (0x20, 0x30, 0x5C)
MOON = (0xFA, 0xE2, 0x78)
NOTE = (0xFA, 0xFA, 0xFA)
SAMPLES = 6  # per pixel and axis


def in_tile(x, y):
    """The rounded square behind everything, corners of radius 4."""
    r = 4.0
    cx = min(max(x, r), 32 - r)
    cy = min(max(y, r), 32 - r)
    return 0 <= x <= 32 and 0 <= y <= 32 and (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def in_moon(x, y):
    """A crescent opening to the upper right: one disc less another."""
    return (x - 10.5) ** 2 + (y - 11.5) ** 2 <= 8.3 ** 2 and (x - 15.5) ** 2 + (y - 7.5) ** 2 > 7.2 ** 2


def in_polygon(x, y, points):
    inside = False
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


FLAG = [(21.5, 11.0), (27.0, 11.0), (28.0, 12.3), (23.3, 15.8), (21.5, 15.8)]


def in_note(x, y):
    """An eighth note: a tilted oval head, a stem rising from its right and a flag."""
    angle = math.radians(-20)
    dx, dy = x - 19.8, y - 24.6
    u = dx * math.cos(angle) + dy * math.sin(angle)
    v = -dx * math.sin(angle) + dy * math.cos(angle)
    head = (u / 3.6) ** 2 + (v / 2.7) ** 2 <= 1
    stem = 21.5 <= x <= 23.3 and 11.0 <= y <= 24.5
    return head or stem or in_polygon(x, y, FLAG)


def pixel(px, py, size):
    """The colour and opacity of one pixel: the average of its samples."""
    totals = [0.0, 0.0, 0.0]
    covered = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = (px + (sx + 0.5) / SAMPLES) * 32 / size
            y = (py + (sy + 0.5) / SAMPLES) * 32 / size
            if not in_tile(x, y):
                continue
            colour = NOTE if in_note(x, y) else MOON if in_moon(x, y) else NIGHT
            covered += 1
            for i in range(3):
                totals[i] += colour[i]
    if covered == 0:
        return (0, 0, 0, 0)
    alpha = round(255 * covered / SAMPLES ** 2)
    return tuple(round(t / covered) for t in totals) + (alpha,)


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + bytes(channel for p in row for channel in p) for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    sizes = [int(s) for s in sys.argv[1:]] or [48, 64, 128, 256]
    for size in sizes:
        rows = [[pixel(px, py, size) for px in range(size)] for py in range(size)]
        with open(f"mirelune-{size}.png", "wb") as out:
            out.write(png(size, rows))


if __name__ == "__main__":
    main()
