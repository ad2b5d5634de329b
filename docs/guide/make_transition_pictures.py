#!/usr/bin/env python3
"""Makes the pictures of the transition effects for the guide: runs the demo
test that opens and closes the settings dialog with each effect, which saves
the frames of each transition as BMP files, and puts five frames of each
effect side by side, at half size, into docs/guide/transition-<effect>.png:
the "in" transitions of barn door, slide, come and blend, and the "out"
transition of go.

Standard library only. Run after a build:
    python3 docs/guide/make_transition_pictures.py build/test/tests/test_examples_demo
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
# The picture's name and the frames it shows.
EFFECTS = (("barn", "barn_in_"), ("slide", "slide_in_"), ("come", "comego_in_"), ("go", "comego_out_"),
           ("blend", "blend_in_"))
SCALE = 2
GAP = 4


def read_bmp(path):
    """Rows of (r, g, b) from a 16-bit RGB565 or 32-bit BMP, top row first."""
    data = open(path, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    stride = (width * bits + 31) // 32 * 4
    rows = []
    for y in range(abs(height)):
        src = height - 1 - y if height > 0 else y
        base = offset + src * stride
        row = []
        for x in range(width):
            if bits == 16:
                v = struct.unpack_from("<H", data, base + 2 * x)[0]
                r, g, b = v >> 11, (v >> 5) & 63, v & 31
                row.append((r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2))
            else:
                b, g, r = data[base + 4 * x: base + 4 * x + 3]
                row.append((r, g, b))
        rows.append(row)
    return rows


def write_png(path, rows):
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def strip(frames):
    """The frames side by side at 1/SCALE size, with a white gap between."""
    small = [[row[::SCALE] for row in frame[::SCALE]] for frame in frames]
    height = len(small[0])
    out = []
    for y in range(height):
        line = []
        for i, frame in enumerate(small):
            if i:
                line += [(255, 255, 255)] * GAP
            line += frame[y]
        out.append(line)
    return out


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory() as tmp:
        env = dict(os.environ, QIMBA_GUIDE_FRAMES=tmp)
        subprocess.run([sys.argv[1], "--gtest_filter=*EachEffectOpensAndClosesTheSettings*16bpp"],
                       check=True, env=env, stdout=subprocess.DEVNULL)
        for effect, prefix in EFFECTS:
            names = sorted((n for n in os.listdir(tmp) if n.startswith(prefix)),
                           key=lambda n: int(n[len(prefix):-4]))
            if len(names) < 5:
                print("too few frames of %s: %d" % (effect, len(names)), file=sys.stderr)
                return 1
            last = len(names) - 1
            picks = [names[round(i * last / 4)] for i in range(5)]
            frames = [read_bmp(os.path.join(tmp, n)) for n in picks]
            write_png(os.path.join(HERE, "transition-%s.png" % effect), strip(frames))
    return 0


if __name__ == "__main__":
    sys.exit(main())
