#!/usr/bin/env python3
"""Draw the corner pictures of the page designer's templates.

Writes, relative to the repository root:

    resources/export/templates/Wedding/left_img.gif    two wedding rings
    resources/export/templates/Wedding/right_img.gif   a wedding bell with a bow
    resources/export/templates/Baby/left_img.gif       a baby's rattle
    resources/export/templates/Baby/right_img.gif      a stork's bundle (a swaddled baby)

Each is 72 x 76 pixels on white, shown 36 x 38 on the designer's title strip and in the
page's corners. The encoders are those of make_media.py (standard library only).

Usage:  python3 scripts/make_designer_art.py [--out DIR] [--preview DIR]

--out      templates folder to write into (default: <repo>/resources/export/templates)
--preview  also write PNG copies of the drawings into DIR, for checking by eye
"""

import argparse
import math
import os

from make_media import Canvas, encode_gif, encode_png

W, H = 72, 76
WHITE = (255, 255, 255)
LEVELS = 5  # coverage steps of an edge: keeps each picture within a GIF's 256 colours


def paint(canvas, inside, colour, n=4):
    """Blends colour over the canvas where inside(x, y) holds, in LEVELS coverage steps."""
    for py in range(canvas.height):
        for px in range(canvas.width):
            cover = sum(inside(px + (i + 0.5) / n, py + (j + 0.5) / n) for j in range(n) for i in range(n)) / (n * n)
            cover = round(cover * LEVELS) / LEVELS
            if cover:
                old = canvas.get(px, py)
                canvas.set(px, py, tuple(round(old[k] + (colour[k] - old[k]) * cover) for k in range(3)))


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) <= r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1


def draw_rings():
    c = Canvas(W, H, WHITE)
    paint(c, ring(27, 44, 16, 6), (150, 110, 30))
    paint(c, ring(27, 44, 16, 3.5), (236, 196, 80))
    paint(c, ring(45, 36, 16, 6), (150, 150, 160))
    paint(c, ring(45, 36, 16, 3.5), (222, 222, 232))
    paint(c, disc(45, 18, 4.5), (120, 190, 235))  # the stone
    return c


def draw_bell():
    c = Canvas(W, H, WHITE)

    def bell(x, y):
        if y < 18 or y > 62:
            return False
        half = 10 + (y - 18) * 0.22 + max(0, y - 50) * 0.9
        return abs(x - 36) <= half

    paint(c, bell, (214, 176, 70))
    paint(c, lambda x, y: abs(x - 30) <= 2 and 24 <= y <= 56, (245, 222, 140))  # its shine
    paint(c, disc(36, 66, 5), (160, 120, 40))  # the clapper
    paint(c, ellipse(27, 13, 9, 5), (196, 60, 90))  # the bow
    paint(c, ellipse(45, 13, 9, 5), (196, 60, 90))
    paint(c, disc(36, 13, 4), (150, 30, 60))
    return c


def draw_rattle():
    c = Canvas(W, H, WHITE)
    paint(c, lambda x, y: abs((x - y) * 0.7071) <= 3.5 and 36 <= x <= 64, (90, 160, 210))  # handle
    paint(c, disc(64, 66, 6), (90, 160, 210))
    paint(c, disc(28, 28, 20), (246, 186, 60))
    paint(c, ring(28, 28, 14, 3), (230, 110, 120))
    paint(c, disc(22, 22, 4), (255, 240, 200))  # its shine
    return c


def draw_bundle():
    c = Canvas(W, H, WHITE)
    paint(c, ellipse(36, 46, 22, 26), (150, 200, 236))  # the blanket
    paint(c, lambda x, y: abs(y - 48 - (x - 36) * 0.3) <= 2.5 and abs(x - 36) <= 20, (255, 255, 255))
    paint(c, disc(36, 24, 13), (250, 214, 182))  # the face
    paint(c, disc(31, 22, 1.6), (70, 50, 40))
    paint(c, disc(41, 22, 1.6), (70, 50, 40))
    paint(c, lambda x, y: abs(math.hypot(x - 36, y - 24) - 6) <= 0.9 and y > 27, (200, 90, 90))  # the smile
    paint(c, lambda x, y: math.hypot(x - 36, y - 22) <= 15 and y < 17, (150, 200, 236))  # the hood
    return c


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(here), "resources", "export", "templates"))
    parser.add_argument("--preview", default=None)
    args = parser.parse_args()
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)

    for folder, name, canvas in (("Wedding", "left_img", draw_rings()), ("Wedding", "right_img", draw_bell()),
                                 ("Baby", "left_img", draw_rattle()), ("Baby", "right_img", draw_bundle())):
        os.makedirs(os.path.join(args.out, folder), exist_ok=True)
        path = os.path.join(args.out, folder, name + ".gif")
        data = encode_gif(canvas.rgb_rows())
        with open(path, "wb") as f:
            f.write(data)
        print(f"{len(data):8d}  {os.path.relpath(path)}")
        if args.preview:
            with open(os.path.join(args.preview, f"{folder}-{name}.png"), "wb") as f:
                f.write(encode_png(canvas))


if __name__ == "__main__":
    main()
