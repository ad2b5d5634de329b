#!/usr/bin/env python3
"""Writes the sample skins: two resource directories of the same IDs ("day"
and "night") with bitmaps at both depths (opaque, colour-keyed, constant alpha,
per-pixel alpha), font descriptions and a colour table, four language files,
and, given the path of QimbaPack, the day skin packed into packed/day.pack.

Only shapes and gradients are drawn. Run from anywhere:
    python3 examples/skins/make_skins.py [--pack build/dev/tools/QimbaPack/QimbaPack]
"""
import argparse
import math
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def utf16(text):
    """A UTF-16 little-endian file with byte-order mark, CR LF line ends."""
    return b"\xff\xfe" + text.replace("\n", "\r\n").encode("utf-16-le")


def channel(value, maximum):
    return (int(value) * maximum + 127) // 255


def bmp565(width, height, pixel, alpha=False):
    """pixel(x, y) -> (r, g, b, a), 8 bits each, y = 0 at the top. Returns the
    BMP bytes and, with alpha, the ".alpha" bytes (0..63, colours
    premultiplied by alpha / 64)."""
    row = (width + 1) & ~1
    pixels = bytearray(row * 2 * height)
    alphas = bytearray(row * height)
    for y in range(height):
        base = (height - 1 - y) * row
        for x in range(width):
            r, g, b, a = pixel(x, y)
            r5, g6, b5 = channel(r, 31), channel(g, 63), channel(b, 31)
            if alpha:
                a6 = channel(a, 63)
                alphas[base + x] = a6
                if a6 < 63:
                    r5, g6, b5 = [(c * a6 + 32) // 64 for c in (r5, g6, b5)]
            struct.pack_into("<H", pixels, (base + x) * 2, r5 << 11 | g6 << 5 | b5)
    header = struct.pack("<2sIHHI", b"BM", 70 + len(pixels), 0, 0, 70)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 16, 3, len(pixels), 0, 0, 0, 0)
    masks = struct.pack("<IIII", 0xF800, 0x07E0, 0x001F, 0)
    return header + info + masks + bytes(pixels), (bytes(alphas) if alpha else None)


def bmp32(width, height, pixel, alpha=False):
    """32-bit BMP, blue, green, red, alpha; premultiplied with alpha."""
    pixels = bytearray(width * 4 * height)
    for y in range(height):
        base = (height - 1 - y) * width * 4
        for x in range(width):
            r, g, b, a = pixel(x, y)
            if not alpha:
                a = 255
            pre = [(int(c) * a + 127) // 255 for c in (b, g, r)]
            pixels[base + x * 4: base + x * 4 + 4] = bytes(pre + [a])
    header = struct.pack("<2sIHHI", b"BM", 58 + len(pixels), 0, 0, 58)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 32, 0, len(pixels), 0, 0, 0, 0)
    return header + info + b"\0\0\0\0" + bytes(pixels)


def mix(c1, c2, t):
    t = min(1.0, max(0.0, t))
    return tuple(round(a + (b - a) * t) for a, b in zip(c1, c2))


def rounded_box(w, h, radius, x, y):
    """Coverage 0..1 of a rounded rectangle, with a one-pixel soft edge."""
    cx = min(max(x + 0.5, radius), w - radius)
    cy = min(max(y + 0.5, radius), h - radius)
    d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
    return min(1.0, max(0.0, radius - d + 0.5))


def disc(w, h, x, y):
    r = min(w, h) / 2.0
    d = math.hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0)
    return min(1.0, max(0.0, r - d))


SKINS = {
    "day": {
        "top": (96, 160, 224), "bottom": (240, 248, 255), "button": (40, 120, 200), "pressed": (20, 70, 140),
        "accent": (250, 180, 40), "glass": (255, 255, 255), "key": (0, 160, 90),
        "fonts": {"title": {"height": -24, "weight": 700}, "body": {"height": -16}, "small": {"height": -12}},
        "colors": {"text": "202020", "text_inverse": "FFFFFF", "back": "F0F8FF", "highlight": "FAB428",
                   "border": "2878C8", "disabled": "A0A0A0"},
    },
    "night": {
        "top": (10, 16, 40), "bottom": (40, 48, 90), "button": (90, 60, 160), "pressed": (60, 30, 110),
        "accent": (80, 220, 200), "glass": (30, 30, 60), "key": (200, 80, 120),
        "fonts": {"title": {"height": -26, "weight": 600, "italic": 1}, "body": {"height": -18},
                  "small": {"height": -13}},
        "colors": {"text": "E0E0F0", "text_inverse": "101020", "back": "141830", "highlight": "50DCC8",
                   "border": "5A3CA0", "disabled": "505060"},
    },
}

MAGENTA = (255, 0, 255)


def make_skin(name, style):
    root = os.path.join(HERE, name)
    bitmap = os.path.join(root, "bitmap")

    def save16(rel, w, h, pixel, alpha=False, extra=""):
        data, alphas = bmp565(w, h, pixel, alpha)
        write(os.path.join(bitmap, rel + ".bmp"), data)
        if alphas is not None:
            write(os.path.join(bitmap, rel + ".alpha"), alphas)
        src = os.path.basename(rel) + ".bmp"
        write(os.path.join(bitmap, rel + ".txt"),
              utf16("src=%s\npa=%s\n%s" % (src, "true" if alpha else "false", extra)))

    def save32(rel, w, h, pixel, alpha=False, extra=""):
        write(os.path.join(bitmap, rel + ".bmp"), bmp32(w, h, pixel, alpha))
        src = os.path.basename(rel) + ".bmp"
        write(os.path.join(bitmap, rel + ".txt"),
              utf16("src=%s\npa=%s\n%s" % (src, "true" if alpha else "false", extra)))

    top, bottom = style["top"], style["bottom"]
    # 16 bits: an opaque screen background, buttons with soft edges
    # (per-pixel alpha), a colour-keyed disc, a constant-alpha glass panel.
    save16("bg", 480, 272, lambda x, y: mix(top, bottom, y / 271.0) + (255,))
    for rel, color in (("button/normal", style["button"]), ("button/pressed", style["pressed"])):
        save16(rel, 120, 40, lambda x, y, c=color: mix(c, (255, 255, 255), (1 - y / 39.0) * 0.35)
               + (round(255 * rounded_box(120, 40, 10, x, y)),), alpha=True)
    save16("key_disc", 32, 32,
           lambda x, y: (style["key"] if disc(32, 32, x, y) >= 0.5 else MAGENTA) + (255,), extra="tc=FF00FF\n")
    save16("glass", 200, 100, lambda x, y: mix(style["glass"], style["accent"], x / 199.0) + (255,),
           extra="ca=160\n")
    # 32 bits: the same kinds in the other depth.
    save32("icon32", 48, 48, lambda x, y: mix(style["accent"], style["button"],
                                               math.hypot(x - 24, y - 24) / 24.0)
           + (round(255 * disc(48, 48, x, y)),), alpha=True)
    save32("panel32", 160, 80, lambda x, y: mix(bottom, top, (x + y) / 238.0) + (255,))
    save32("key32", 24, 24, lambda x, y: (style["accent"] if abs(x - 11.5) + abs(y - 11.5) < 11 else MAGENTA)
           + (255,), extra="tc=FF00FF\n")
    save32("fade32", 64, 64, lambda x, y: mix(style["button"], style["accent"], y / 63.0) + (255,),
           extra="ca=96\n")

    for font, keys in style["fonts"].items():
        lines = ["; %s font of the %s skin" % (font, name), "facename=DejaVu Sans"]
        lines += ["%s=%d" % item for item in sorted(keys.items())]
        write(os.path.join(root, "font", font + ".font"), utf16("\n".join(lines) + "\n"))
    colors = ["; colours of the %s skin, RRGGBB" % name]
    colors += ["%s=%s" % item for item in sorted(style["colors"].items())]
    write(os.path.join(root, "color", "qimba.color"), utf16("\n".join(colors) + "\n"))


LANGUAGES = {
    "en.lang": {"title": "Settings", "ok": "OK", "cancel": "Cancel", "brightness": "Brightness",
                "volume": "Volume", "skin": "Skin", "language": "Language", "about": "About\\nVersion 2.0"},
    "ru.lang": {"title": "Настройки", "ok": "ОК", "cancel": "Отмена", "brightness": "Яркость",
                "volume": "Громкость", "skin": "Оформление", "language": "Язык",
                "about": "О программе\\nВерсия 2.0"},
    # Right-to-left languages, with a Latin name and numbers in their text.
    "ar.lang": {"title": "الإعدادات", "ok": "موافق", "cancel": "إلغاء", "brightness": "السطوع",
                "volume": "مستوى الصوت", "skin": "المظهر", "language": "اللغة",
                "about": "حول Qimba\\nالإصدار 2.0"},
    "he.lang": {"title": "הגדרות", "ok": "אישור", "cancel": "ביטול", "brightness": "בהירות",
                "volume": "עוצמת קול", "skin": "ערכת נושא", "language": "שפה",
                "about": "אודות Qimba\\nגרסה 2.0"},
}


def make_languages():
    for name, texts in LANGUAGES.items():
        lines = ["; texts by text ID; \\n in a value is a line break with the escape option"]
        lines += ["%s=%s" % item for item in sorted(texts.items())]
        write(os.path.join(HERE, "lang", name), utf16("\n".join(lines) + "\n"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--pack", help="path of QimbaPack; packs the day skin into packed/day.pack")
    args = parser.parse_args()
    for name, style in SKINS.items():
        make_skin(name, style)
    make_languages()
    if args.pack:
        os.makedirs(os.path.join(HERE, "packed"), exist_ok=True)
        env = dict(os.environ)
        env.pop("QIMBA_PACK_PASSWORD", None)
        subprocess.run([args.pack, "create", os.path.join(HERE, "packed", "day.pack"), os.path.join(HERE, "day")],
                       check=True, env=env)
    return 0


if __name__ == "__main__":
    sys.exit(main())
