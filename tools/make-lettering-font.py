#!/usr/bin/env python3
"""Makes the program's stand-in for the ISOCPEUR lettering font from Debian's osifont.

osifont (ISO 3098 lettering, free) draws "Э" and "э" as placeholder boxes, which would
print "ПЭ3" and "Перечень элементов" with a black box in every document. The copy made here
draws both letters as the mirrored "С"/"с" with a bar, and carries a family name of its own
("Zorvik Lettering") so that it never stands in the way of the system's osifont.

usage: make-lettering-font.py <osifont.ttf> <output.ttf>
"""
import sys

from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._g_l_y_f import Glyph, GlyphComponent

FAMILY = "Zorvik Lettering"


def component(name, xscale, dx, dy):
    c = GlyphComponent()
    c.glyphName = name
    c.x, c.y = round(dx), round(dy)
    c.flags = 0x1000  # offsets are not scaled with the component
    c.transform = [[xscale, 0], [0, 1]]
    return c


def mirrored_with_bar(font, base, bar_from, bar_to, bar_middle):
    """Glyph: `base` mirrored in its own box, and the hyphen (mirrored too, so that both
    outlines run the same way where they overlap) as a bar from x=bar_from to x=bar_to."""
    glyf = font["glyf"]
    b = glyf[base]
    b.recalcBounds(glyf)
    h = glyf["hyphen"]
    h.recalcBounds(glyf)
    scale = (bar_to - bar_from) / (h.xMax - h.xMin)
    g = Glyph()
    g.numberOfContours = -1
    g.components = [
        component(base, -1, b.xMin + b.xMax, 0),
        component("hyphen", -scale, bar_to + scale * h.xMin, bar_middle - (h.yMin + h.yMax) / 2),
    ]
    return g, font["hmtx"][base][0]


def main(source, target):
    font = TTFont(source)
    cmap = font.getBestCmap()
    glyf = font["glyf"]
    for letter, base, bar in ((0x42D, 0x421, (0.30, 0.90, 0.5)), (0x44D, 0x441, (0.28, 0.90, 0.5))):
        b = glyf[cmap[base]]
        b.recalcBounds(glyf)
        width = b.xMax - b.xMin
        glyph, advance = mirrored_with_bar(
            font, cmap[base], b.xMin + bar[0] * width, b.xMin + bar[1] * width, b.yMin + bar[2] * (b.yMax - b.yMin))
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
