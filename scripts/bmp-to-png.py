#!/usr/bin/python3
"""bmp-to-png.py IN.bmp OUT.png [IN.bmp OUT.png ...]: converts the capture
tool's BMP files (16-bit RGB565 or 32-bit) to PNG with Pillow."""
import sys

from PIL import Image


def main(args):
    if not args or len(args) % 2:
        sys.stderr.write("usage: bmp-to-png.py IN.bmp OUT.png [IN.bmp OUT.png ...]\n")
        return 2
    for source, target in zip(args[0::2], args[1::2]):
        try:
            with Image.open(source) as image:
                image.convert("RGB").save(target, "PNG", optimize=True)
        except (OSError, ValueError) as error:
            sys.stderr.write("bmp-to-png.py: %s: %s\n" % (source, error))
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
