#!/usr/bin/env python3
"""Writes the sample images of the capture demo: text-free shapes and gradients.

sample.bmp      480x272 RGB565 backdrop: gradients, bands, discs and a grid.
badge.bmp       96x96 RGB565 disc with a soft edge, and badge.alpha, its
                per-pixel alpha (0..63, colours premultiplied) for blending.
Only the standard library is used, so the files can be made anywhere.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def rgb565(r, g, b):
    return (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3)


def write_bmp565(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b) with y counted from the top."""
    stride = (width * 16 + 31) // 32 * 4
    rows = []
    for y in range(height - 1, -1, -1):  # bottom row first
        row = bytearray()
        for x in range(width):
            row += struct.pack("<H", rgb565(*pixel(x, y)))
        row += b"\0" * (stride - len(row))
        rows.append(bytes(row))
    data = b"".join(rows)
    offset = 14 + 40 + 12
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 16, 3, len(data), 0, 0, 0, 0)
    masks = struct.pack("<III", 0xF800, 0x07E0, 0x001F)
    with open(path, "wb") as f:
        f.write(header + info + masks + data)


def clamp(v):
    return max(0, min(255, int(v)))


def backdrop(x, y):
    w, h = 480, 272
    # A diagonal gradient from deep blue to teal.
    r = 20 + 60 * x / w
    g = 40 + 140 * y / h
    b = 200 - 80 * x / w
    # Horizontal bands near the bottom.
    if y > 220:
        band = (x // 40) % 2
        r, g, b = (240, 170, 40) if band else (200, 90, 30)
        r -= (y - 220) * 2
    # Three discs.
    for cx, cy, rad, col in ((110, 110, 60, (230, 60, 80)), (250, 90, 45, (250, 220, 70)),
                             (380, 130, 70, (90, 220, 120))):
        d = math.hypot(x - cx, y - cy)
        if d < rad:
            shade = 1.0 - 0.5 * d / rad
            r, g, b = col[0] * shade, col[1] * shade, col[2] * shade
    # A thin grid.
    if x % 48 == 0 or y % 48 == 0:
        r, g, b = r * 0.7, g * 0.7, b * 0.7
    return clamp(r), clamp(g), clamp(b)


def badge_alpha(x, y, size=96):
    d = math.hypot(x - size / 2 + 0.5, y - size / 2 + 0.5)
    edge = size / 2 - 2
    if d <= edge - 8:
        return 1.0
    if d >= edge:
        return 0.0
    return (edge - d) / 8


def badge_colour(x, y):
    t = y / 95
    return clamp(255 * (1 - t) + 120 * t), clamp(120 + 100 * t), clamp(255 * t)


def write_badge():
    size = 96
    alpha = [[round(badge_alpha(x, y) * 63) for x in range(size)] for y in range(size)]

    def premultiplied(x, y):
        a = alpha[y][x]
        r, g, b = badge_colour(x, y)
        return r * a // 63, g * a // 63, b * a // 63

    write_bmp565(os.path.join(HERE, "badge.bmp"), size, size, premultiplied)
    # One byte a pixel, rows of the even width, bottom row first like the pixels.
    row_len = (size + 1) & ~1
    data = bytearray()
    for y in range(size - 1, -1, -1):
        data += bytes(alpha[y]) + b"\0" * (row_len - size)
    with open(os.path.join(HERE, "badge.alpha"), "wb") as f:
        f.write(data)


if __name__ == "__main__":
    write_bmp565(os.path.join(HERE, "sample.bmp"), 480, 272, backdrop)
    write_badge()
