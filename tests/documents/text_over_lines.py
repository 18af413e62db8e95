"""Finds the printed words of a PDF whose ink reaches a line of their page that runs across them.

Usage: text_over_lines.py <file.pdf> <clearance in mm> [word ...]
Prints one JSON object per page, in millimetres from the paper's left and top edges:
'words', the number of words poppler reads on the page (pdftotext -bbox); 'lines', the
number of vertical lines; 'over', every word with a glyph whose ink comes closer than the
clearance to a line across its run (or crosses that line): for a word that runs left to
right a vertical line that runs past its middle height, for a word turned upright (its ink
taller than wide) a horizontal line that runs past its middle, as
[text, ink left, ink top, ink right, ink bottom, the line's distance from the left edge
(from the top edge for a horizontal line)];
and 'found', the ink of every text named on the command line, in the same form with the
nearest such lines before and after its middle (left and right, or above and below) in
place of the line (a line that crosses the text is one of them), and then the height of
its lettering (its tallest glyph, across the run for a text turned upright), and the nearest
lines across its run on either side of its middle (above and below, or left and right; 0
where there is none), whether it is turned upright, and the pieces it prints as. A named text
a cell breaks onto lines of its own is found as its pieces, each on the next line of the
one before and going on with the text; its ink is theirs together.
The ink of a glyph is the box of its outline as pdftocairo draws the page as SVG (so that
text turned upright is measured as printed, not by its font's line height); white glyphs
(hidden texts) print nothing. Lines are the stroked segments (as tests/forming/frame_lines.py
reads them).
"""
import html
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'forming'))
from frame_lines import MM, segments  # noqa: E402

WORD = re.compile(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>')
SYMBOL = re.compile(r'<symbol overflow="visible" id="([^"]+)">\s*<path style="[^"]*" d="([^"]*)"/>')
GROUP = re.compile(r'<g style="fill:([^;]+);[^"]*">((?:\s*<use [^>]*/>)+)\s*</g>')
USE = re.compile(r'<use xlink:href="#([^"]+)" x="(-?[\d.]+)" y="(-?[\d.]+)"/>')
NUMBER = re.compile(r'-?[\d.]+')


def outline_boxes(svg):
    """The box of every glyph's outline, by glyph id, relative to where it is placed."""
    boxes = {}
    for gid, d in SYMBOL.findall(svg):
        v = [float(n) for n in NUMBER.findall(d)]
        if len(v) >= 2:
            boxes[gid] = (min(v[0::2]), min(v[1::2]), max(v[0::2]), max(v[1::2]))
    return boxes


def glyphs(svg):
    """The ink boxes (left, top, right, bottom) of the page's glyphs that print (not white), points."""
    boxes = outline_boxes(svg)
    out = []
    for fill, uses in GROUP.findall(svg):
        if fill.replace(' ', '') == 'rgb(100%,100%,100%)':
            continue
        for gid, x, y in USE.findall(uses):
            if gid in boxes:
                l, t, r, b = boxes[gid]
                out.append((float(x) + l, float(y) + t, float(x) + r, float(y) + b))
    return out


def vertical_lines(svg):
    """Vertical segments as (x, top, bottom), points."""
    return [(x1, min(y1, y2), max(y1, y2)) for x1, y1, x2, y2 in segments(svg)
            if abs(x1 - x2) < 0.05 and abs(y1 - y2) > 0.05]


def horizontal_lines(svg):
    """Horizontal segments as (y, left, right), points."""
    return [(y1, min(x1, x2), max(x1, x2)) for x1, y1, x2, y2 in segments(svg)
            if abs(y1 - y2) < 0.05 and abs(x1 - x2) > 0.05]


def word_glyphs(word, inks):
    """The ink boxes of the glyphs whose middle lies in the word's box."""
    left, top, right, bottom = word[:4]
    return [g for g in inks if left <= (g[0] + g[2]) / 2 <= right and top <= (g[1] + g[3]) / 2 <= bottom]


def union(boxes):
    return (min(g[0] for g in boxes), min(g[1] for g in boxes), max(g[2] for g in boxes), max(g[3] for g in boxes))


def word_ink(word, inks):
    """The union of the ink of the glyphs whose middle lies in the word's box; None without any."""
    mine = word_glyphs(word, inks)
    return union(mine) if mine else None


def is_upright(box):
    return box[3] - box[1] > box[2] - box[0]


def pieces_of(text, words):
    """Lists of words that print `text` as it is or broken onto lines: a word holding all of
    it, or a word it begins with and the pieces of the rest, each on the next line of the
    word before: overlapping its run, about a line's height across it."""
    found = [[w] for w in words if w[4] == text]
    for first in words:
        if not (0 < len(first[4]) < len(text) and text.startswith(first[4])):
            continue
        chain, rest = [first], text[len(first[4]):]
        while rest:
            last = chain[-1]
            upright = is_upright(last)
            run = (1, 3) if upright else (0, 2)
            across = (0, 2) if upright else (1, 3)
            middle = (last[across[0]] + last[across[1]]) / 2
            pitch = last[across[1]] - last[across[0]]
            after = [w for w in words if w not in chain and rest.startswith(w[4]) and w[4]
                     and w[run[0]] < last[run[1]] and w[run[1]] > last[run[0]]
                     and 0.5 * pitch < abs((w[across[0]] + w[across[1]]) / 2 - middle) < 1.5 * pitch]
            if not after:
                break
            nearest = min(after, key=lambda w: abs((w[across[0]] + w[across[1]]) / 2 - middle))
            chain.append(nearest)
            rest = rest[len(nearest[4]):]
        if not rest:
            found.append(chain)
    return found


def in_mm(text, box, x):
    return [text] + [v / MM for v in box] + [x if isinstance(x, list) else x / MM]


def main(pdf, clearance_mm, named):
    clearance = clearance_mm * MM
    boxes = subprocess.run(['pdftotext', '-bbox', pdf, '-'], capture_output=True, text=True, check=True).stdout
    pages = boxes.split('<page ')[1:]
    with tempfile.TemporaryDirectory() as tmp:
        for n, page in enumerate(pages, start=1):
            svg_path = f'{tmp}/p{n}.svg'
            subprocess.run(['pdftocairo', '-svg', '-f', str(n), '-l', str(n), pdf, svg_path], check=True)
            with open(svg_path, encoding='utf-8') as f:
                svg = f.read()
            lines = vertical_lines(svg)
            across = horizontal_lines(svg)
            inks = glyphs(svg)
            words = [(float(a), float(b), float(c), float(d), html.unescape(t)) for a, b, c, d, t in WORD.findall(page)]
            over, found = [], []
            for word in words:
                ink = word_ink(word, inks)
                if ink is None:
                    continue
                left, top, right, bottom = ink
                if bottom - top > right - left:  # turned upright: runs from top to bottom
                    beside = [y for y, x1, x2 in across if x1 < (left + right) / 2 < x2]
                    start, end = top, bottom
                else:
                    beside = [x for x, y1, y2 in lines if y1 < (top + bottom) / 2 < y2]
                    start, end = left, right
                crossed = [x for x in beside if start - clearance < x < end + clearance]
                if crossed:
                    over.append(in_mm(word[4], ink, crossed[0]))
            for text in named:
                for chain in pieces_of(text, words):
                    mine = [g for w in chain for g in word_glyphs(w, inks)]
                    if not mine:
                        continue
                    left, top, right, bottom = ink = union(mine)
                    upright = is_upright(word_ink(chain[0], inks))
                    if upright:
                        beside = [y for y, x1, x2 in across if x1 < (left + right) / 2 < x2]
                        middle = (top + bottom) / 2
                        height = max(g[2] - g[0] for g in mine)
                        over_under = [x for x, y1, y2 in lines if y1 < (top + bottom) / 2 < y2]
                        middle_across = (left + right) / 2
                    else:
                        beside = [x for x, y1, y2 in lines if y1 < (top + bottom) / 2 < y2]
                        middle = (left + right) / 2
                        height = max(g[3] - g[1] for g in mine)
                        over_under = [y for y, x1, x2 in across if x1 < (left + right) / 2 < x2]
                        middle_across = (top + bottom) / 2
                    nearest = [max([x / MM for x in beside if x <= middle] or [0]),
                               min([x / MM for x in beside if x >= middle] or [0])]
                    nearest_across = [max([x / MM for x in over_under if x <= middle_across] or [0]),
                                      min([x / MM for x in over_under if x >= middle_across] or [0])]
                    found.append(in_mm(text, ink, nearest)
                                 + [height / MM, nearest_across, upright, [w[4] for w in chain]])
            print(json.dumps({'words': len(words), 'lines': len(lines), 'over': over, 'found': found},
                             ensure_ascii=False))


if __name__ == '__main__':
    main(sys.argv[1], float(sys.argv[2]), set(sys.argv[3:]))
