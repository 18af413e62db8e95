#!/usr/bin/env python3
"""Makes the program's stand-in for the ISOCPEUR lettering font from Debian's osifont.

osifont (ISO 3098 lettering, free) draws "Э", "э", "Ё" and "ё" as placeholder boxes, which
would print "ПЭ3" and "Перечень элементов" with a black box in every document; and it draws
"ь" as the capital "Ь" and "з" well above the height of the other small letters, so that
"Перечень" and "зона" would read with capitals inside. The copy made here draws "Э"/"э" as
the mirrored "С"/"с" with a bar, "Ё"/"ё" as "Е"/"е" with the diaeresis of the Latin "Ë"/"ë",
"ь" as the soft sign of the font's own "ы", and "з" brought down to the x-height with its
strokes kept as thick as they are; and it carries a family name of its own ("Zorvik
Lettering") so that it never stands in the way of the system's osifont.

usage: make-lettering-font.py <osifont.ttf> <output.ttf>
"""
import sys

from fontTools.pens.recordingPen import RecordingPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphComponent

FAMILY = "Zorvik Lettering"


def bounds(font, name):
    glyph = font["glyf"][name]
    glyph.recalcBounds(font["glyf"])
    return glyph


def component(name, xscale, dx, dy):
    c = GlyphComponent()
    c.glyphName = name
    c.x, c.y = round(dx), round(dy)
    c.flags = 0x1000  # offsets are not scaled with the component
    c.transform = [[xscale, 0], [0, 1]]
    return c


def composite(*components):
    g = Glyph()
    g.numberOfContours = -1
    g.components = list(components)
    return g


def mirrored_with_bar(font, base, bar_from, bar_to, bar_middle):
    """Glyph: `base` mirrored in its own box, and the hyphen (mirrored too, so that both
    outlines run the same way where they overlap) as a bar from x=bar_from to x=bar_to."""
    b = bounds(font, base)
    h = bounds(font, "hyphen")
    scale = (bar_to - bar_from) / (h.xMax - h.xMin)
    g = composite(
        component(base, -1, b.xMin + b.xMax, 0),
        component("hyphen", -scale, bar_to + scale * h.xMin, bar_middle - (h.yMin + h.yMax) / 2),
    )
    return g, font["hmtx"][base][0]


def with_mark_of(font, base, model, model_letter):
    """Glyph: `base` with the mark of the composite `model` (the Latin `model_letter` with
    a mark), placed on `base` as it stands on the model's letter."""
    mark = next(c for c in font["glyf"][model].components if c.glyphName != model_letter)
    shift = bounds(font, base).xMin - bounds(font, model_letter).xMin
    g = composite(component(base, 1, 0, 0), component(mark.glyphName, 1, mark.x + shift, mark.y))
    return g, font["hmtx"][base][0]


def contours(font, name):
    """The outline of glyph `name` as a list of contours, each a list of pen calls."""
    pen = RecordingPen()
    font["glyf"][name].draw(pen, font["glyf"])
    result, current = [], []
    for call in pen.value:
        current.append(call)
        if call[0] in ("closePath", "endPath"):
            result.append(current)
            current = []
    return result


def outline(parts, y=lambda v: v):
    """A simple glyph of the contours `parts`, every point's height passed through `y`."""
    pen = TTGlyphPen(None)
    for contour in parts:
        for method, points in contour:
            getattr(pen, method)(*[p and (p[0], round(y(p[1]))) for p in points])
    return pen.glyph()


def soft_sign_of_yery(font, yery, soft_sign_capital):
    """"ь": the soft sign that "ы" is drawn with, that is "ы" without its stick (its
    rightmost contour), with the right side bearing of the capital "Ь"."""
    parts = contours(font, yery)
    lefts = [min(x for _, points in c for x, _ in points) for c in parts]
    stick = lefts.index(max(lefts))
    g = outline(parts[:stick] + parts[stick + 1:])
    g.recalcBounds(None)
    capital = bounds(font, soft_sign_capital)
    return g, g.xMax + font["hmtx"][soft_sign_capital][0] - capital.xMax


def horizontal_strokes(font, name):
    """The height bands of the horizontal strokes of glyph `name`: its horizontal edges
    (two neighbouring outline points at one height), taken in pairs from the bottom."""
    edges = set()
    for contour in contours(font, name):
        points = [p for _, args in contour for p in args]
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if y0 == y1 and x0 != x1:
                edges.add(y0)
    edges = sorted(edges)
    if len(edges) % 2:
        raise SystemExit(f"{name}: the horizontal strokes cannot be told apart ({edges})")
    return list(zip(edges[0::2], edges[1::2]))


def lowered(font, name, top):
    """Glyph `name` brought down so that its top stands at `top`: its horizontal strokes
    keep their thickness, the room between them shrinks."""
    strokes = horizontal_strokes(font, name)
    bottom, height = strokes[0][0], strokes[-1][1]
    kept = sum(hi - lo for lo, hi in strokes)
    factor = (top - bottom - kept) / (height - bottom - kept)

    def y(v):
        to, previous = bottom, bottom
        for lo, hi in strokes:
            if v <= lo:
                return to + (v - previous) * factor
            to += (lo - previous) * factor
            if v <= hi:
                return to + v - lo
            to += hi - lo
            previous = hi
        return to + v - previous

    return outline(contours(font, name), y), font["hmtx"][name][0]


def main(source, target):
    font = TTFont(source)
    cmap = font.getBestCmap()
    glyf = font["glyf"]
    x_height = font["OS/2"].sxHeight
    drawn = {}
    for letter, base, bar in ((0x42D, 0x421, (0.30, 0.90, 0.5)), (0x44D, 0x441, (0.28, 0.90, 0.5))):
        b = bounds(font, cmap[base])
        width = b.xMax - b.xMin
        drawn[letter] = mirrored_with_bar(
            font, cmap[base], b.xMin + bar[0] * width, b.xMin + bar[1] * width, b.yMin + bar[2] * (b.yMax - b.yMin))
    drawn[0x401] = with_mark_of(font, cmap[0x415], cmap[0xCB], cmap[ord("E")])  # Ё: Е with the mark of Ë
    drawn[0x451] = with_mark_of(font, cmap[0x435], cmap[0xEB], cmap[ord("e")])  # ё: е with the mark of ë
    drawn[0x44C] = soft_sign_of_yery(font, cmap[0x44B], cmap[0x42C])  # ь
    drawn[0x437] = lowered(font, cmap[0x437], x_height)  # з
    for letter, (glyph, advance) in drawn.items():
        name = cmap[letter]
        glyf[name] = glyph
        glyph.recalcBounds(glyf)
        font["hmtx"][name] = (advance, glyph.xMin)
    for record in font["name"].names:
        if record.nameID in (1, 4, 16):  # family, full name, typographic family
            record.string = FAMILY
        elif record.nameID == 6:  # PostScript name: no blanks
            record.string = FAMILY.replace(" ", "")
    font.save(target)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
