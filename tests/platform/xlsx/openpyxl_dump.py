"""Reads an .xlsx with openpyxl (an independent reader) and prints what the tests check
as JSON: cells, formulas and their cached results, merges, fonts, fills, alignment,
borders, column widths, row heights, page setup, print area, breaks, views, links,
pictures, comments, data validations, conditional formats, the sheets' states and the
charts the package holds."""
import json
import re
import sys
import zipfile

import openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904


def color(c):
    if c is None:
        return None
    if c.type == "rgb":
        return c.rgb
    if c.type == "indexed":
        return "indexed:%d" % c.indexed
    if c.type == "theme":
        return "theme:%d" % c.theme
    return None


def side(s):
    return {"style": s.style, "color": color(s.color)} if s is not None and s.style else None


def dump(path):
    wb = openpyxl.load_workbook(path)
    values = openpyxl.load_workbook(path, data_only=True)
    calc = wb.calculation
    out = {"active": wb.sheetnames.index(wb.active.title), "sheets": {}, "date1904": wb.epoch == CALENDAR_MAC_1904,
           "calc": {"mode": calc.calcMode or "auto", "fullCalcOnLoad": bool(calc.fullCalcOnLoad)}
           if calc is not None else {"mode": "auto", "fullCalcOnLoad": False}}
    # The defined names as written (openpyxl hands the print area out without its sheet).
    with zipfile.ZipFile(path) as z:
        xml = z.read("xl/workbook.xml").decode("utf-8")
        charts = sorted(n for n in z.namelist() if re.match(r"xl/charts/chart\d+\.xml$", n))
        out["charts"] = {n: z.read(n).decode("utf-8") for n in charts}
    out["definedNames"] = [[re.search(r'\bname="([^"]*)"', attrs).group(1), value]
                           for attrs, value in re.findall(r"<definedName\b([^>]*)>([^<]*)</definedName>", xml)]
    for ws in wb.worksheets:
        vs = values[ws.title]
        cells = {}
        for row in ws.iter_rows():
            for c in row:
                if c.value is None and not c.has_style:
                    continue
                cells[c.coordinate] = {
                    "value": c.value if not isinstance(c.value, (bool,)) else bool(c.value),
                    "type": c.data_type,
                    "pyType": type(c.value).__name__,
                    "cached": vs[c.coordinate].value,
                    "font": {"name": c.font.name, "size": c.font.sz, "bold": bool(c.font.b),
                             "italic": bool(c.font.i), "underline": c.font.u,
                             "color": color(c.font.color), "vertAlign": c.font.vertAlign},
                    "fill": color(c.fill.fgColor) if c.fill.fill_type == "solid" else None,
                    "align": {"horizontal": c.alignment.horizontal, "vertical": c.alignment.vertical,
                              "wrap": bool(c.alignment.wrap_text), "shrink": bool(c.alignment.shrink_to_fit),
                              "rotation": c.alignment.textRotation, "indent": c.alignment.indent},
                    "numFmt": c.number_format,
                    "border": {k: side(getattr(c.border, k)) for k in ("left", "right", "top", "bottom")},
                }
        ps = ws.page_setup
        out["sheets"][ws.title] = {
            "cells": cells,
            "merges": sorted(str(r) for r in ws.merged_cells.ranges),
            "widths": {k: d.width for k, d in ws.column_dimensions.items() if d.width},
            "heights": {str(k): d.height for k, d in ws.row_dimensions.items() if d.height is not None},
            "page": {"orientation": ps.orientation, "paperSize": ps.paperSize,
                     "scale": ps.scale, "fitToPage": bool(ws.sheet_properties.pageSetUpPr.fitToPage)
                     if ws.sheet_properties.pageSetUpPr else False},
            "margins": {"left": ws.page_margins.left, "right": ws.page_margins.right,
                        "top": ws.page_margins.top, "bottom": ws.page_margins.bottom},
            "center": {"h": bool(ws.print_options.horizontalCentered),
                       "v": bool(ws.print_options.verticalCentered)},
            "printArea": ws.print_area,
            "breaks": [b.id for b in ws.row_breaks.brk],
            "freeze": ws.freeze_panes,
            "view": {"showGridLines": ws.sheet_view.showGridLines, "showZeros": ws.sheet_view.showZeros,
                     "view": ws.sheet_view.view, "zoom": ws.sheet_view.zoomScale,
                     "topLeftCell": ws.sheet_view.topLeftCell},
            "links": {c.coordinate: {"target": c.hyperlink.target, "location": c.hyperlink.location}
                      for row in ws.iter_rows() for c in row if c.hyperlink is not None},
            "images": len(ws._images),
            "state": ws.sheet_state,
            "comments": {c.coordinate: [c.comment.text, c.comment.author]
                         for row in ws.iter_rows() for c in row if c.comment is not None},
            "validations": sorted([str(v.sqref), v.type, v.formula1] for v in ws.data_validations.dataValidation),
            "conditional": sorted([str(cf.sqref), [[r.type, r.operator, r.formula] for r in cf.rules]]
                                  for cf in ws.conditional_formatting),
            "hiddenRows": sorted(k for k, d in ws.row_dimensions.items() if d.hidden),
            # openpyxl keeps a run of columns under its first letter, with min and max.
            "hiddenCols": sorted(c for d in ws.column_dimensions.values() if d.hidden
                                 for c in range(d.min or 0, (d.max or 0) + 1)),
        }
    return out


if __name__ == "__main__":
    json.dump(dump(sys.argv[1]), sys.stdout, ensure_ascii=False, default=str)
