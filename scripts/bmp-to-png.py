#!/usr/bin/python3
"""bmp-to-png.py IN.bmp OUT.png [IN.bmp OUT.png ...]: converts the capture
tool's BMP files (16-bit RGB565 or 32-bit, either row order) to PNG. A 16-bit
channel widens by repeating its top bits (5 bits abcde -> abcdeabc), as the
framework widens it; Pillow writes the PNG."""
import array
import struct
import sys

from PIL import Image


def widen(value, bits):
    return (value << (8 - bits)) | (value >> (2 * bits - 8))


# RGB565 value -> its three bytes.
RGB565 = [bytes((widen(v >> 11, 5), widen((v >> 5) & 63, 6), widen(v & 31, 5))) for v in range(65536)]


def read_bmp(path):
    """The picture as (width, height, RGB bytes, top row first)."""
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 54 or data[:2] != b"BM":
        raise ValueError("not a BMP file")
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    if bits not in (16, 32) or width <= 0 or height == 0:
        raise ValueError("a %d-bit BMP of %d x %d, not a capture" % (bits, width, height))
    stride = (width * bits + 31) // 32 * 4
    if len(data) < offset + stride * abs(height):
        raise ValueError("the file is shorter than its header says")
    rows = []
    for y in range(abs(height)):
        base = offset + stride * (height - 1 - y if height > 0 else y)
        row = data[base:base + width * bits // 8]
        if bits == 16:
            words = array.array("H", row)
            if sys.byteorder == "big":
                words.byteswap()
            rows.append(b"".join(RGB565[v] for v in words))
        else:
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]
            rows.append(bytes(rgb))
    return width, abs(height), b"".join(rows)


def main(args):
    if not args or len(args) % 2:
        sys.stderr.write("usage: bmp-to-png.py IN.bmp OUT.png [IN.bmp OUT.png ...]\n")
        return 2
    for source, target in zip(args[0::2], args[1::2]):
        try:
            width, height, rgb = read_bmp(source)
            Image.frombytes("RGB", (width, height), rgb).save(target, "PNG", optimize=True)
        except (OSError, ValueError) as error:
            sys.stderr.write("bmp-to-png.py: %s: %s\n" % (source, error))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
