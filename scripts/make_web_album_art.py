#!/usr/bin/env python3
"""Draw the pictures of the web album's page template.

Writes, relative to the repository root:

    resources/export/template/html/watermark2.gif   faint lattice behind each photo's page
    resources/export/template/html/paper.jpg        writing paper behind a photo's details
    resources/export/template/html/paperline.gif    the rule under a photo's details
    resources/export/template/html/marker.gif       the pin that marks where a person stands
    resources/export/template/html/linen.jpg        blue linen behind the index and the photo window

The encoders and a few drawings are those of make_media.py (standard library only).

Usage:  python3 scripts/make_web_album_art.py [--out DIR] [--preview DIR]

--out      template folder to write into (default: <repo>/resources/export/template)
--preview  also write PNG copies of the drawings into DIR, for checking by eye
"""

import argparse
import math
import os

from make_media import (Canvas, draw_watermark, encode_gif, encode_jpeg, encode_png, grain, in_polygon,
                        polygon_edge_distance, shaded)

# The colour a GIF leaves see-through: nothing drawn uses it.
KEY = (255, 0, 255)


def periodic_grain(x, y, seed, period):
    """grain() repeating every `period` pixels both ways, so that a tile has no seams."""
    return grain(x % period, y % period, seed)


def draw_paper():
    """146 x 128: warm writing paper with faint horizontal fibres, seamless when tiled."""
    w = 146

    def factor(x, y):
        fibre = 0.018 * math.sin(2 * math.pi * (y / 16.0 + 0.5 * math.sin(2 * math.pi * x / w)))
        return 1.0 + fibre + 0.05 * (grain(x, y, 5) - 0.5)

    return shaded(w, 128, (247, 240, 204), factor)


def draw_paper_line():
    """146 x 2: a brown rule fading out towards both ends."""
    w, h = 146, 2
    paper = (247, 240, 204)
    ink = (120, 78, 40)
    c = Canvas(w, h)
    levels = 6
    for x in range(w):
        edge = min(x, w - 1 - x) / 24.0
        strength = round(min(1.0, edge) * levels) / levels
        for y in range(h):
            weight = strength * (1.0 if y == 0 else 0.45)
            c.set(x, y, tuple(round(paper[i] + (ink[i] - paper[i]) * weight) for i in range(3)))
    return c


def draw_marker():
    """14 x 20: a red pin whose point is the middle of the bottom edge; see-through elsewhere."""
    w, h = 14, 20
    cx, cy, r = 7.0, 6.5, 6.0
    tip = (7.0, 20.0)
    d = math.hypot(tip[0] - cx, tip[1] - cy)
    theta = math.acos(r / d)
    base = math.atan2(tip[1] - cy, tip[0] - cx)
    cone = [(cx + r * math.cos(base - theta), cy + r * math.sin(base - theta)), tip,
            (cx + r * math.cos(base + theta), cy + r * math.sin(base + theta))]

    def distance(x, y):
        """Signed distance to the pin's outline: negative inside."""
        circle = math.hypot(x - cx, y - cy) - r
        cone_edge = polygon_edge_distance(x, y, cone)
        return min(circle, -cone_edge if in_polygon(x, y, cone) else cone_edge)

    c = Canvas(w, h, KEY + (255,))
    for py in range(h):
        for px in range(w):
            x, y = px + 0.5, py + 0.5
            d = distance(x, y)
            if d > 0.35:
                continue
            if d > -1.0:
                colour = (110, 0, 0)
            elif math.hypot(x - cx, y - cy) <= 2.2:
                colour = (255, 255, 255)
            else:
                light = max(0.0, 1 - math.hypot(x - (cx - 2.5), y - (cy - 2.5)) / 6.0)
                colour = (222, 32 + round(60 * light), 32 + round(60 * light))
            c.set(px, py, colour)
    return c


def draw_linen():
    """96 x 96: dark blue linen, threads both ways, seamless when tiled."""
    size = 96

    def factor(x, y):
        warp = 0.06 * math.sin(2 * math.pi * x / 4.0) * (0.6 + 0.4 * periodic_grain(x, y // 8, 3, size))
        weft = 0.06 * math.sin(2 * math.pi * y / 4.0) * (0.6 + 0.4 * periodic_grain(x // 8, y, 4, size))
        return 1.0 + warp + weft + 0.08 * (periodic_grain(x // 3, y, 6, size) - 0.5)

    return shaded(size, size, (58, 60, 96), factor)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(here), "resources", "export", "template"))
    parser.add_argument("--preview", default=None)
    args = parser.parse_args()

    html = os.path.join(args.out, "html")
    os.makedirs(html, exist_ok=True)
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)

    def save(name, data, canvas):
        path = os.path.join(html, name)
        with open(path, "wb") as f:
            f.write(data)
        print(f"{len(data):8d}  {os.path.relpath(path)}")
        if args.preview:
            with open(os.path.join(args.preview, os.path.splitext(name)[0] + ".png"), "wb") as f:
                f.write(encode_png(canvas))

    watermark = draw_watermark()
    save("watermark2.gif", encode_gif(watermark.rgb_rows()), watermark)
    paper = draw_paper()
    save("paper.jpg", encode_jpeg(paper.rgb_rows(), quality=90), paper)
    line = draw_paper_line()
    save("paperline.gif", encode_gif(line.rgb_rows()), line)
    marker = draw_marker()
    save("marker.gif", encode_gif(marker.rgb_rows(), transparent=KEY), marker)
    linen = draw_linen()
    save("linen.jpg", encode_jpeg(linen.rgb_rows(), quality=88), linen)


if __name__ == "__main__":
    main()
