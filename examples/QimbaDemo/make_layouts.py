#!/usr/bin/env python3
"""Writes the demo's dialog and style files for an 800 x 480 screen
(wnd-800x480/) from those for 480 x 272 (wnd/): every rectangle (rect,
dst-rect, windowrect) is scaled, edges rounded so that neighbours stay
neighbours; everything else is kept. Edit the files in wnd/, then run:
    python3 examples/QimbaDemo/make_layouts.py [--out DIR]
(--out writes into DIR instead; the tests compare that with wnd-800x480/).
"""
import argparse
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FROM, TO = (480, 272), (800, 480)
RECT = re.compile(r'\b(rect|dst-rect|windowrect)="(-?\d+),(-?\d+),(-?\d+),(-?\d+)"')


def scale(edge, axis):
    return (edge * TO[axis] * 2 + FROM[axis]) // (FROM[axis] * 2)


def scale_rect(match):
    x, y, w, h = (int(v) for v in match.group(2, 3, 4, 5))
    left, top = scale(x, 0), scale(y, 1)
    right, bottom = scale(x + w, 0), scale(y + h, 1)
    return '%s="%d,%d,%d,%d"' % (match.group(1), left, top, right - left, bottom - top)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", help="the folder to write (default: wnd-800x480 beside this script)")
    args = parser.parse_args()
    src = os.path.join(HERE, "wnd")
    dst = args.out or os.path.join(HERE, "wnd-%dx%d" % TO)
    os.makedirs(dst, exist_ok=True)
    for name in sorted(os.listdir(src)):
        if not name.endswith(".xml"):
            continue
        data = open(os.path.join(src, name), "rb").read()
        if not data.startswith(b"\xff\xfe"):
            print("%s is not UTF-16 with a byte-order mark" % name, file=sys.stderr)
            return 1
        text = data[2:].decode("utf-16-le")
        text = RECT.sub(scale_rect, text)
        text = text.replace("(%d x %d)" % FROM, "(%d x %d, made by make_layouts.py from wnd/)" % TO)
        open(os.path.join(dst, name), "wb").write(b"\xff\xfe" + text.encode("utf-16-le"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
