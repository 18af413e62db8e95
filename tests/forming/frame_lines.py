"""Measures the frame of every page of a PDF from its vector lines.

Usage: frame_lines.py <file.pdf> [frame top at least this many mm below the paper's top]
Prints one JSON object per page (millimetres): the frame's left, top, right and bottom
distances from the paper edges, its width and height, the median height of the
title-block rows (the spacing of the horizontal lines inside the stamp's left part), the
width of the title block where it stands apart from the frame's left side, as on A3 sheets
(from where the leftmost of its row lines begins to the frame's right side), and
'blocks': every line in the lowest 45 mm of the frame that runs at least 100 mm left from
the frame's right side, as [its height above the frame's bottom, its length], the top
lines of the title blocks among them, and 'sides': the distances from the frame's right side
of the vertical lines that run at least 10 mm within its lowest 15 mm, the title blocks' left
sides among them.
The second argument skips lines above the frame, such as the accounting fields that a
sheet bound at its top carries above its frame.
Uses poppler's pdftocairo to turn each page into SVG; only the Python standard library.
"""
import json
import re
import statistics
import subprocess
import sys
import tempfile

MM = 72.0 / 25.4


def segments(svg):
    """Stroked straight segments of one SVG page in points, y downward."""
    out = []
    for m in re.finditer(r'<path style="fill:none;[^"]*stroke:[^"]*" d="([^"]+)"(?: transform="matrix\(([^)]+)\)")?', svg):
        a, b, c, d, e, f = (1, 0, 0, 1, 0, 0)
        if m.group(2):
            a, b, c, d, e, f = map(float, m.group(2).split(','))
        tokens = re.findall(r'[MLCZ]|-?[\d.]+', m.group(1))
        pts, cur, i = [], [], 0
        while i < len(tokens):
            t = tokens[i]
            if t in 'ML':
                x, y = float(tokens[i + 1]), float(tokens[i + 2])
                p = (a * x + c * y + e, b * x + d * y + f)
                if t == 'M' and cur:
                    pts.append(cur)
                    cur = []
                cur.append(p)
                i += 3
            else:
                i += 1
        if cur:
            pts.append(cur)
        for poly in pts:
            for (x1, y1), (x2, y2) in zip(poly, poly[1:]):
                out.append((x1, y1, x2, y2))
    return out


def pictures(svg):
    """Rectangles of the pictures of one SVG page in points, y downward: each image drawn
    where a <use> of it puts it."""
    sizes = {m.group(1): (float(m.group(2)), float(m.group(3)))
             for m in re.finditer(r'<image id="([^"]+)" width="([\d.]+)" height="([\d.]+)"', svg)}
    out = []
    for m in re.finditer(r'<use xlink:href="#([^"]+)" transform="matrix\(([^)]+)\)"', svg):
        if m.group(1) not in sizes:
            continue
        w, h = sizes[m.group(1)]
        a, b, c, d, e, f = map(float, m.group(2).split(','))
        xs = [e, a * w + e, c * h + e, a * w + c * h + e]
        ys = [f, b * w + f, d * h + f, b * w + d * h + f]
        out.append((min(xs), min(ys), max(xs), max(ys)))
    return out


def covered(spans):
    """Length covered by a set of intervals (overlaps counted once)."""
    total, end = 0.0, None
    for a, b in sorted(spans):
        if end is None or a > end:
            total += b - a
            end = b
        elif b > end:
            total += b - end
            end = b
    return total


def measure(svg, width, height, top_below=0.0):
    vert, horiz = {}, {}
    for x1, y1, x2, y2 in segments(svg):
        if abs(x1 - x2) < 0.05 and abs(y1 - y2) > 0.05 and max(y1, y2) > top_below * MM:
            vert.setdefault(round(x1, 1), []).append((max(min(y1, y2), top_below * MM), max(y1, y2)))
        elif abs(y1 - y2) < 0.05 and abs(x1 - x2) > 0.05:
            horiz.setdefault(round(y1, 1), []).append((min(x1, x2), max(x1, x2)))
    if not vert or not horiz:
        return None
    vlen = {x: covered(s) for x, s in vert.items()}
    longest = max(vlen.values())
    frame_x = sorted(x for x, l in vlen.items() if l >= 0.97 * longest)
    left, right = frame_x[0], frame_x[-1]
    hspan = {y: (min(a for a, _ in s), max(b for _, b in s)) for y, s in horiz.items()}
    full = sorted(y for y, (a, b) in hspan.items() if a <= left + 1 and b >= right - 1 and y >= top_below * MM)
    top, bottom = full[0], full[-1]
    # Rows of the stamp: lines in its left part (first 25 mm of the frame) within 45 mm of the bottom.
    stamp = sorted(y for y, (a, b) in hspan.items() if a <= left + 1 and b >= left + 25 * MM and y >= bottom - 45 * MM)
    gaps = [b - a for a, b in zip(stamp, stamp[1:]) if b - a > 3 * MM]
    inner = [a for y, (a, b) in hspan.items() if a > left + 1 and b - a > 10 * MM and y >= bottom - 40 * MM]
    low = bottom - 15 * MM
    sides = sorted((right - x) / MM for x, spans in vert.items()
                   if left + 1 < x < right - 1 and covered([(max(a, low), b) for a, b in spans if b > low]) >= 10 * MM)
    blocks = sorted([(bottom - y) / MM, (right - a) / MM] for y, (a, b) in hspan.items()
                    if b >= right - 1 and right - a >= 100 * MM and bottom - 45 * MM <= y < bottom - 1)
    return {
        'blocks': blocks,
        'sides': sides,
        'left': left / MM, 'top': top / MM, 'right': (width - right) / MM, 'bottom': (height - bottom) / MM,
        'width': (right - left) / MM, 'height': (bottom - top) / MM,
        'stamp_row': statistics.median(gaps) / MM if gaps else 0,
        'stamp_width': (right - min(inner)) / MM if inner else 0,
        'pictures': [[x1 / MM, y1 / MM, x2 / MM, y2 / MM] for x1, y1, x2, y2 in pictures(svg)],
    }


def main(pdf, top_below=0.0):
    info = subprocess.run(['pdfinfo', pdf], capture_output=True, text=True, check=True).stdout
    pages = int(re.search(r'Pages:\s+(\d+)', info).group(1))
    w, h = map(float, re.search(r'Page size:\s+([\d.]+) x ([\d.]+)', info).groups())
    with tempfile.TemporaryDirectory() as tmp:
        for n in range(1, pages + 1):
            svg_path = f'{tmp}/p{n}.svg'
            subprocess.run(['pdftocairo', '-svg', '-f', str(n), '-l', str(n), pdf, svg_path], check=True)
            with open(svg_path, encoding='utf-8') as f:
                print(json.dumps(measure(f.read(), w, h, top_below)))


if __name__ == '__main__':
    main(sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 else 0.0)
