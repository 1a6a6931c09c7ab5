"""Draws the gallery's pictures into a content folder, in the bundle of the gallery (gallery/Assets/Res/Gallery/):
one sheet of widget sprites, a sheet of glyphs for the number field, a sheet of spinner frames, a large picture cut
into tiles, two textures, the stored lists that name their sprites, and under the language "en" (gallery/Assets/Res/
Lang/en/) a picture and the large picture's stored form.

    python3 sample/make_gallery_art.py CONTENT_FOLDER

Python's standard library only; the same dark palette as make_art.py. Each sheet's settings ("x.png.json") give its
sprites' rectangles, counted from the sheet's lower left corner as the client reads them.
"""

import json
import math
import sys
from pathlib import Path

try:
    from .make_art import ACCENT, EDGE, GLYPHS, INK, PANEL, png
except ImportError:
    from make_art import ACCENT, EDGE, GLYPHS, INK, PANEL, png

FOLDER = "gallery/Assets/Res/Gallery"
LANG_FOLDER = "gallery/Assets/Res/Lang/en"
GOLD = (232, 184, 74)
ROSE = (206, 98, 112)
SKY = (92, 136, 196)
DIM = (44, 50, 60)
PAD = 2

# The card's 5x7 font, with the rest of the digits, a comma and two capitals.
DIGITS = dict(GLYPHS, **{
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    ",": ["00000", "00000", "00000", "00000", "00110", "00100", "01000"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
})


class Canvas:
    """RGBA pixels, y counted from the top."""

    def __init__(self, width, height, colour=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [list(colour) for _ in range(width * height)]

    def put(self, x, y, colour, alpha=1.0):
        if not (0 <= x < self.width and 0 <= y < self.height) or alpha <= 0:
            return
        target = self.pixels[y * self.width + x]
        a = (colour[3] / 255 if len(colour) > 3 else 1.0) * min(1.0, alpha)
        out_a = a + target[3] / 255 * (1 - a)
        for i in range(3):
            mixed = colour[i] * a + target[i] * (target[3] / 255) * (1 - a)
            target[i] = int(round(mixed / out_a)) if out_a > 0 else 0
        target[3] = int(round(out_a * 255))

    def paint(self, ox, oy, width, height, painter):
        """painter(x, y) gives (colour, coverage) for each pixel of the area, or None."""
        for y in range(height):
            for x in range(width):
                found = painter(x, y)
                if found:
                    self.put(ox + x, oy + y, found[0], found[1])

    def encode(self):
        return png(self.width, self.height, lambda x, y: tuple(self.pixels[y * self.width + x]))


def shade(colour, amount):
    return tuple(max(0, min(255, int(c + amount))) for c in colour)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def coverage(distance):
    """Antialiased edge: 1 inside, 0 a pixel outside."""
    return max(0.0, min(1.0, 0.5 - distance))


def rounded_box(width, height, radius, x, y):
    """Signed distance from the edge of a rounded rectangle, negative inside."""
    qx = abs(x + 0.5 - width / 2) - (width / 2 - radius)
    qy = abs(y + 0.5 - height / 2) - (height / 2 - radius)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius


def gem(x, y, size=64):
    c = size / 2
    d = math.hypot(x + 0.5 - c, y + 0.5 - c)
    if d > c:
        return None
    lift = max(0.0, 1 - math.hypot(x + 0.5 - c * 0.7, y + 0.5 - c * 0.65) / (c * 0.9))
    base = mix(shade(ACCENT, -40), shade(ACCENT, 30), 1 - d / c)
    rim = 1 if d > c - 3 else 0
    colour = shade(mix(base, (240, 250, 250), lift * 0.6), -30 * rim)
    return colour, coverage(d - c + 0.5)


def vista(x, y, width, height):
    """A small landscape: sky, sun, two ridges and water."""
    u, v = x / width, y / height
    colour = mix((36, 52, 92), (226, 140, 96), v * 1.2 if v < 0.8 else 0.96)
    sun = math.hypot(x - width * 0.68, y - height * 0.42) / (height * 0.13)
    if sun < 1:
        colour = mix(colour, (252, 222, 150), min(1.0, (1 - sun) * 3))
    far = height * (0.55 + 0.08 * math.sin(u * 9.0) + 0.04 * math.sin(u * 23.0))
    near = height * (0.66 + 0.10 * math.sin(u * 5.0 + 1.3) + 0.03 * math.sin(u * 31.0))
    if y > far:
        colour = (58, 62, 92)
    if y > near:
        colour = (30, 40, 56)
    if v > 0.84:
        ripple = 10 * math.sin(x * 0.7 + y * 2.1)
        colour = shade(mix((40, 70, 110), (200, 130, 100), 0.25), ripple)
    return colour + (255,), 1


def panel(x, y, size=48, radius=10):
    d = rounded_box(size, size, radius, x, y)
    if d > 0.5:
        return None
    colour = EDGE if d > -3 else shade(PANEL, 8)
    if -5 < d <= -3:
        colour = shade(ACCENT, -30)
    return colour + (255,), coverage(d)


def cell(x, y, size=32, radius=8):
    d = rounded_box(size, size, radius, x, y)
    if d > 0.5:
        return None
    colour = (40, 46, 56) if d > -1.5 else (26, 30, 37)
    return colour + (255,), coverage(d)


def tile(x, y):
    # Bricks: two rows of 16 by 16, the second shifted half a brick.
    row = y // 16
    bx = (x + (8 if row % 2 else 0)) % 16
    by = y % 16
    if bx == 0 or by == 0:
        return (24, 28, 34, 255), 1
    warm = 10 * math.sin(x * 0.9 + row * 2.0)
    return shade(mix(ROSE, PANEL, 0.45), warm + (8 if by < 4 else 0)) + (255,), 1


def chip(x, y, width=16, height=24):
    d = rounded_box(width, height, 7, x, y)
    if d > 0.5:
        return None
    return shade(GOLD, -50 * (y / height)) + (255,), coverage(d)


def spark(x, y, size=16):
    d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
    if d >= 1:
        return None
    return (255, 236, 190, 255), (1 - d) ** 1.5


def star(active, size=32):
    points = []
    for i in range(10):
        angle = math.pi / 2 + i * math.pi / 5
        radius = size * (0.48 if i % 2 == 0 else 0.2)
        points.append((size / 2 + radius * math.cos(angle), size / 2 - radius * math.sin(angle) + 1))

    def inside(px, py):
        hit = False
        for i in range(10):
            (x1, y1), (x2, y2) = points[i], points[(i + 1) % 10]
            if (y1 > py) != (y2 > py) and px < x1 + (py - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit

    def painter(x, y):
        samples = sum(inside(x + (i + 0.5) / 3, y + (j + 0.5) / 3) for i in range(3) for j in range(3))
        if not samples:
            return None
        colour = shade(GOLD, -40 * y / size) if active else (70, 78, 92)
        return colour + (255,), samples / 9

    return painter


def bar(x, y, width=96, height=20):
    d = rounded_box(width, height, 8, x, y)
    if d > 0.5:
        return None
    colour = mix(shade(ACCENT, 20), GOLD, x / width)
    return shade(colour, 16 if y < height / 3 else 0) + (255,), coverage(d)


def track(x, y, width=96, height=20):
    d = rounded_box(width, height, 8, x, y)
    if d > 0.5:
        return None
    return (EDGE if d > -2 else (22, 26, 32)) + (255,), coverage(d)


def knob(x, y, size=24):
    d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) - size / 2 + 1
    if d > 0.5:
        return None
    return (INK if d < -3 else EDGE) + (255,), coverage(d)


def card(x, y, width=48, height=64):
    d = rounded_box(width, height, 6, x, y)
    if d > 0.5:
        return None
    colour = shade(SKY, -30 * y / height)
    if d > -2:
        colour = (214, 226, 240)
    dd = math.hypot(x + 0.5 - width / 2, y + 0.5 - height / 2) - 10
    if dd < 0.5:
        colour = mix(colour, (240, 246, 252), coverage(dd))
    return colour + (255,), coverage(d)


def slot(x, y, width=56, height=72):
    d = rounded_box(width, height, 8, x, y)
    if d > 0.5:
        return None
    dash = (x // 4 + y // 4) % 2 == 0
    colour = (EDGE if dash else (26, 30, 37)) if d > -2 else (24, 28, 34)
    return colour + (255,), coverage(d)


def coin(x, y, size=48):
    c = size / 2
    d = math.hypot(x + 0.5 - c, y + 0.5 - c)
    if d > c:
        return None
    colour = shade(GOLD, 25 - 50 * y / size)
    if d > c - 4:
        colour = shade(GOLD, -55)
    elif star(True, size)(x, y) and d < c - 8:
        colour = shade(GOLD, -35)
    return colour + (255,), coverage(d - c + 0.5)


def soft_disc(x, y, size=64):
    d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2) / (size / 2)
    if d >= 1:
        return None
    return (255, 255, 255, 255), min(1.0, (1 - d) * 2.5)


def ramp(x, y, size=64):
    # The red channel rises from the left and a little from the top: where the dispersal starts first.
    value = int(255 * min(1.0, 0.8 * x / size + 0.2 * y / size))
    return (value, value, value, 255), 1


def solid(x, y):
    return (255, 255, 255, 255), 1


# name: (width, height, painter, border (left, bottom, right, top))
SHEET = {
    "gem": (64, 64, gem, None),
    "vista": (64, 64, lambda x, y: vista(x, y, 64, 64), None),
    "panel": (48, 48, panel, (14, 14, 14, 14)),
    "cell": (32, 32, cell, (10, 10, 10, 10)),
    "tile": (32, 32, tile, None),
    "chip": (16, 24, chip, None),
    "star_on": (32, 32, star(True), None),
    "star_off": (32, 32, star(False), None),
    "bar": (96, 20, bar, (9, 9, 9, 9)),
    "track": (96, 20, track, (9, 9, 9, 9)),
    "knob": (24, 24, knob, None),
    "card": (48, 64, card, None),
    "slot": (56, 72, slot, (10, 10, 10, 10)),
    "mask": (64, 64, soft_disc, None),
    "white": (8, 8, solid, (3, 3, 3, 3)),
}


def pack(entries, width):
    """Shelf packing, tallest first: name -> (x, y) from the top left, and the sheet's height."""
    places, x, y, shelf = {}, PAD, PAD, 0
    for name, (w, h) in sorted(entries.items(), key=lambda item: (-item[1][1], item[0])):
        if x + w + PAD > width:
            x, y, shelf = PAD, y + shelf + PAD, 0
        places[name] = (x, y)
        x, shelf = x + w + PAD, max(shelf, h)
    height = 1 << max(4, (y + shelf + PAD - 1).bit_length())
    return places, height


def sheet(entries, width, settings=None):
    """A sheet of sprites: the PNG and its settings, with each sprite's rectangle counted from the lower left."""
    places, height = pack({name: (e[0], e[1]) for name, e in entries.items()}, width)
    canvas = Canvas(width, height)
    sprites = {}
    for name, (w, h, painter, border) in entries.items():
        x, y = places[name]
        canvas.paint(x, y, w, h, painter)
        sprites[name] = {"rect": [x, height - y - h, w, h]}
        if border:
            sprites[name]["border"] = list(border)
    return canvas.encode(), dict(settings or {}, sprites=sprites)


def glyph(text, scale, colour, shadow=True, top=0):
    """A glyph of the 5x7 font, `top` clear pixels above it (and as many below, by the sprite's height)."""

    def painter(x, y):
        y -= top
        if y < 0:
            return None
        row, column = y // scale, x // scale
        if row < 7 and column < 5 and DIGITS[text][row][column] == "1":
            return shade(colour, -45 * y / (7 * scale)) + (255,), 1
        if shadow and row >= 1 and column >= 1 and row - 1 < 7 and DIGITS[text][row - 1][column - 1] == "1":
            return (10, 12, 16, 200), 1
        return None

    return painter


def spinner_frame(index, size=48, dots=8):
    def painter(x, y):
        for i in range(dots):
            angle = -2 * math.pi * i / dots + math.pi / 2
            cx, cy = size / 2 + 17 * math.cos(angle), size / 2 - 17 * math.sin(angle)
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy) - 4.5
            if d < 0.5:
                age = (index - i) % dots
                return mix(GOLD, DIM, age / dots) + (255,), coverage(d)
        return None

    return painter


def collection(sheet_path, settings, frame_rate=0):
    """A stored sprite list over a sheet's sprites, keyed by their names, each with its rectangle in the sheet."""
    return {
        "$type": "keln.ui.SpriteCollection_Dll.Runtime",
        "frameRate": frame_rate,
        "sprites": [{"sprite": f"{sheet_path}#{key}", "key": key, "rect": sprite["rect"]}
                    for key, sprite in settings["sprites"].items()],
    }


def language_card(x, y, width=96, height=56):
    d = rounded_box(width, height, 8, x, y)
    if d > 0.5:
        return None
    stripe = (y * 3) // height
    colour = [SKY, INK, ROSE][stripe]
    colour = shade(colour, -30) if d > -2 else colour
    gx, gy = x - (width - 44) // 2, y - (height - 28) // 2
    for index, letter in enumerate("EN"):
        lx = gx - index * 24
        if 0 <= lx < 20 and 0 <= gy < 28 and DIGITS[letter][gy // 4][lx // 4] == "1":
            colour = (20, 24, 30)
    return colour + (255,), coverage(d)


def main(content):
    content = Path(content)
    files = {}
    path = f"{FOLDER[len('gallery/'):]}"

    picture, settings = sheet(SHEET, 256)
    files[f"{FOLDER}/atlas.png"] = picture
    files[f"{FOLDER}/atlas.png.json"] = settings
    files[f"{FOLDER}/sprites.asset"] = collection(f"{path}/atlas.png", settings)

    # Room above and below each glyph, so that a rolling column shows its neighbours apart.
    digits = {key: (20, 36, glyph(key, 4, GOLD, top=4), None) for key in "0123456789,"}
    picture, settings = sheet(digits, 128)
    files[f"{FOLDER}/digits.png"] = picture
    files[f"{FOLDER}/digits.png.json"] = settings
    files[f"{FOLDER}/digits.asset"] = collection(f"{path}/digits.png", settings)

    frames = {f"spin_{i}": (48, 48, spinner_frame(i), None) for i in range(8)}
    picture, settings = sheet(frames, 256)
    files[f"{FOLDER}/spinner.png"] = picture
    files[f"{FOLDER}/spinner.png.json"] = settings
    files[f"{FOLDER}/spinner.asset"] = collection(f"{path}/spinner.png", settings, 10)

    # The large picture: 256 by 128 in four tiles, each a sprite with its rectangle from the picture's top left.
    canvas = Canvas(256, 128)
    canvas.paint(0, 0, 256, 128, lambda x, y: vista(x, y, 256, 128))
    tiles = {f"part_{i}": [128 * (i % 2), 64 * (i // 2), 128, 64] for i in range(4)}
    files[f"{FOLDER}/vista.png"] = canvas.encode()
    files[f"{FOLDER}/vista.png.json"] = {
        "sprites": {name: {"rect": [r[0], 128 - r[1] - r[3], r[2], r[3]]} for name, r in tiles.items()}}
    # Stored with the language's pictures, so that the language's large-picture widget finds it by its short name.
    files[f"{LANG_FOLDER}/gallery_vista.asset"] = {
        "$type": "keln.ui.OversizeSprite_Dll.Runtime",
        "textureSize": [256, 128],
        "sprites": [{"sprite": f"{path}/vista.png#{name}", "rect": rect} for name, rect in tiles.items()],
    }

    # Whole textures, sampled edge to edge: the particles' dot, the dispersal's start times, and a plate whose own
    # coordinates run across it for the flowing light.
    for name, width, height, painter in (("spark", 32, 32, lambda x, y: spark(x, y, 32)), ("ramp", 64, 64, ramp),
                                         ("plate", 124, 30, lambda x, y: bar(x, y, 124, 30))):
        canvas = Canvas(width, height)
        canvas.paint(0, 0, width, height, painter)
        files[f"{FOLDER}/{name}.png"] = canvas.encode()

    # The still icon of the icon catalogue (content.json lists it, and the spinner as a moving one).
    canvas = Canvas(48, 48)
    canvas.paint(0, 0, 48, 48, coin)
    files[f"{FOLDER}/icons/gallery_coin.png"] = canvas.encode()

    canvas = Canvas(96, 56)
    canvas.paint(0, 0, 96, 56, language_card)
    files[f"{LANG_FOLDER}/gallery_hello.png"] = canvas.encode()

    for name, data in files.items():
        target = content / name
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(data if isinstance(data, bytes) else json.dumps(data, indent=1).encode())


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
