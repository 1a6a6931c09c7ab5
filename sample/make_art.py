"""Draws the sample's pictures into a content folder: a background and a "version N" card for each release in the
resources (resources/art/), the loading bar's frame and fill in the bundle of the bar (ui/Assets/Res/UI/).

    python3 sample/make_art.py CONTENT_FOLDER

Python's standard library only. The style is dark and plain: slate greys, one muted teal accent, no gradients beyond a
soft vignette. The digits are drawn from a 5x7 pixel font, scaled up.
"""

import struct
import sys
import zlib
from pathlib import Path

BACKGROUND = (18, 21, 26)
PANEL = (30, 35, 43)
EDGE = (58, 66, 78)
ACCENT = (74, 158, 150)
INK = (214, 220, 228)

# 5x7 glyphs, one string of five bits per row, top row first.
GLYPHS = {
    "v": ["00000", "00000", "10001", "10001", "10001", "01010", "00100"],
    "e": ["00000", "00000", "01110", "10001", "11111", "10000", "01110"],
    "r": ["00000", "00000", "10110", "11001", "10000", "10000", "10000"],
    "s": ["00000", "00000", "01111", "10000", "01110", "00001", "11110"],
    "i": ["00100", "00000", "01100", "00100", "00100", "00100", "01110"],
    "o": ["00000", "00000", "01110", "10001", "10001", "10001", "01110"],
    "n": ["00000", "00000", "10110", "11001", "10001", "10001", "10001"],
    " ": ["00000"] * 7,
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
}


def png(width, height, pixel):
    """A PNG of RGBA rows, pixel(x, y) giving (r, g, b, a) with y counted from the top."""
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def background(x, y, width=480, height=270):
    # A soft vignette: a little lighter at the middle.
    dx, dy = (x - width / 2) / width, (y - height / 2) / height
    lift = max(0.0, 1.0 - 2.2 * (dx * dx + dy * dy)) * 10
    return tuple(min(255, int(c + lift)) for c in BACKGROUND) + (255,)


def bar_frame(x, y, width=320, height=20):
    if x in (0, width - 1) or y in (0, height - 1):
        return EDGE + (255,)
    return PANEL + (255,)


def bar_fill(x, y, width=316, height=16):
    # A faint highlight along the top third.
    return tuple(min(255, c + (14 if y < height // 3 else 0)) for c in ACCENT) + (255,)


def card(text, width=240, height=72, scale=4):
    glyph_width = 6 * scale
    left = (width - glyph_width * len(text) + scale) // 2
    top = (height - 7 * scale) // 2

    def pixel(x, y):
        if x in (0, width - 1) or y in (0, height - 1):
            return EDGE + (255,)
        if y >= height - 4 and y < height - 2 and 12 <= x < width - 12:
            return ACCENT + (255,)
        gx, gy = x - left, y - top
        if 0 <= gx < glyph_width * len(text) and 0 <= gy < 7 * scale:
            glyph, column = divmod(gx, glyph_width)
            column //= scale
            if column < 5 and GLYPHS[text[glyph]][gy // scale][column] == "1":
                return INK + (255,)
        return PANEL + (235,)

    return png(width, height, pixel)


def main(content):
    pictures = {
        "resources/art/background.png": png(480, 270, background),
        "resources/art/version_1.png": card("version 1"),
        "resources/art/version_2.png": card("version 2"),
        "ui/Assets/Res/UI/bar_frame.png": png(320, 20, bar_frame),
        "ui/Assets/Res/UI/bar_fill.png": png(316, 16, bar_fill),
    }
    for name, data in pictures.items():
        path = Path(content) / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
