#!/usr/bin/env python3
"""Writes the sample skins: two skins of the same IDs ("day" and "night"),
each at 16 bits (with 32-bit samples beside) and at 32 bits ("day32",
"night32"): bitmaps (opaque, colour-keyed, constant alpha, per-pixel alpha),
font descriptions and a colour table; four language files (two of them
right-to-left); and, given the path of QimbaPack, each skin packed into
packed/<skin>.pack.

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


def ring(w, h, x, y):
    """Coverage of a ring two pixels wide inside the box, with a dot in it."""
    r = min(w, h) / 2.0
    d = math.hypot(x + 0.5 - w / 2.0, y + 0.5 - h / 2.0)
    outer = min(1.0, max(0.0, r - d))
    inner = min(1.0, max(0.0, d - (r - 4)))
    dot = min(1.0, max(0.0, 3 - d))
    return max(outer * inner, dot)


def cross(w, h, x, y):
    """Coverage of a diagonal cross three pixels thick."""
    px, py = x + 0.5 - w / 2.0, y + 0.5 - h / 2.0
    d = min(abs(px - py), abs(px + py)) / math.sqrt(2)
    inside = abs(px) < w / 2.0 - 2 and abs(py) < h / 2.0 - 2
    return min(1.0, max(0.0, 2.0 - d)) if inside else 0.0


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


def make_skin(name, style, depth):
    """Writes skin folder name: every bitmap of the demo at depth bits (16
    also gets the 32-bit samples), the fonts and the colour table."""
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
    # The bitmaps a screen is made of, at the skin's depth: an opaque
    # background, buttons with soft edges (per-pixel alpha), a colour-keyed
    # disc, a constant-alpha glass panel and the icons of the demo.
    save = save16 if depth == 16 else save32
    save("bg", 480, 272, lambda x, y: mix(top, bottom, y / 271.0) + (255,))
    for rel, color in (("button/normal", style["button"]), ("button/pressed", style["pressed"])):
        save(rel, 120, 40, lambda x, y, c=color: mix(c, (255, 255, 255), (1 - y / 39.0) * 0.35)
             + (round(255 * rounded_box(120, 40, 10, x, y)),), alpha=True)
    # The same buttons colour-keyed: a keyed bitmap can be stretched (zoom),
    # one with alpha cannot.
    for rel, color in (("button/key_normal", style["button"]), ("button/key_pressed", style["pressed"])):
        save(rel, 120, 40, lambda x, y, c=color: (mix(c, (255, 255, 255), (1 - y / 39.0) * 0.35)
                                                  if rounded_box(120, 40, 10, x, y) >= 0.5 else MAGENTA) + (255,),
             extra="tc=FF00FF\n")
    save("key_disc", 32, 32,
         lambda x, y: (style["key"] if disc(32, 32, x, y) >= 0.5 else MAGENTA) + (255,), extra="tc=FF00FF\n")
    save("glass", 200, 100, lambda x, y: mix(style["glass"], style["accent"], x / 199.0) + (255,),
         extra="ca=160\n")
    for rel, shape in (("icon/settings", ring), ("icon/quit", cross)):
        save(rel, 24, 24, lambda x, y, f=shape: style["accent"] + (round(255 * f(24, 24, x, y)),), alpha=True)
    if depth == 16:
        # 32 bits inside the 16-bit skin: the same kinds in the other depth.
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
                "volume": "Volume", "skin": "Skin", "language": "Language", "about": "About\\nVersion 2.0",
                "home": "Qimba demo", "settings": "Settings", "quit": "Quit", "effect": "Effect",
                "hue": "Hue", "pack": "Pack", "barn": "Barn door", "slide": "Slide", "comego": "Come / go",
                "blend": "Blend", "hint": "Drag the bar or tap its arrows"},
    "ru.lang": {"title": "Настройки", "ok": "ОК", "cancel": "Отмена", "brightness": "Яркость",
                "volume": "Громкость", "skin": "Оформление", "language": "Язык",
                "about": "О программе\\nВерсия 2.0",
                "home": "Демо Qimba", "settings": "Настройки", "quit": "Выход", "effect": "Эффект",
                "hue": "Оттенок", "pack": "Пакет", "barn": "Ворота", "slide": "Сдвиг", "comego": "Приход / уход",
                "blend": "Смешение", "hint": "Тяните ползунок или жмите стрелки"},
    # Right-to-left languages, with a Latin name and numbers in their text.
    "ar.lang": {"title": "الإعدادات", "ok": "موافق", "cancel": "إلغاء", "brightness": "السطوع",
                "volume": "مستوى الصوت", "skin": "المظهر", "language": "اللغة",
                "about": "حول Qimba\\nالإصدار 2.0",
                "home": "عرض Qimba", "settings": "الإعدادات", "quit": "خروج", "effect": "التأثير",
                "hue": "تدرج اللون", "pack": "الحزمة", "barn": "الباب", "slide": "انزلاق", "comego": "دخول / خروج",
                "blend": "مزج", "hint": "اسحب المؤشر أو اضغط على الأسهم"},
    "he.lang": {"title": "הגדרות", "ok": "אישור", "cancel": "ביטול", "brightness": "בהירות",
                "volume": "עוצמת קול", "skin": "ערכת נושא", "language": "שפה",
                "about": "אודות Qimba\\nגרסה 2.0",
                "home": "הדגמת Qimba", "settings": "הגדרות", "quit": "יציאה", "effect": "אפקט",
                "hue": "גוון", "pack": "חבילה", "barn": "דלתות", "slide": "החלקה", "comego": "כניסה / יציאה",
                "blend": "מיזוג", "hint": "גררו את המחוון או לחצו על החצים"},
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
    # "day" and "night" are the 16-bit skins, "day32" and "night32" the same
    # IDs at 32 bits.
    folders = []
    for name, style in SKINS.items():
        for depth, suffix in ((16, ""), (32, "32")):
            make_skin(name + suffix, style, depth)
            folders.append(name + suffix)
    make_languages()
    if args.pack:
        os.makedirs(os.path.join(HERE, "packed"), exist_ok=True)
        env = dict(os.environ)
        env.pop("QIMBA_PACK_PASSWORD", None)
        for folder in folders:
            subprocess.run([args.pack, "create", os.path.join(HERE, "packed", folder + ".pack"),
                            os.path.join(HERE, folder)], check=True, env=env)
    return 0


if __name__ == "__main__":
    sys.exit(main())
