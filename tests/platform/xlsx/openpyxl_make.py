"""Writes the workbooks made elsewhere that the loader is tested on, with openpyxl (an
independent writer of the format): python3 openpyxl_make.py KIND OUT.xlsx [JSON]

kinds: a workbook in the 1904 date system with dates, truth values, error values,
hidden rows and columns and texts holding _xHHHH_ sequences.
cells: one sheet of the values and merged areas JSON gives,
{"cells": [["F6", 5], ["D4", "текст"], ...], "merges": ["D4:F7", ...]}; a value under a
merge stays in its own cell, as Excel and LibreOffice keep it."""
import datetime
import json
import sys

import openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904

ERRORS = ["#DIV/0!", "#N/A", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#NULL!"]
TEXTS = ["a_x0000_b", "_xD800_", "_xFFFF_", "x_x0041_y", "_x005F_x0041_", "Текст _x0009_ табуляция"]


def kinds(path):
    wb = openpyxl.Workbook()
    wb.epoch = CALENDAR_MAC_1904
    ws = wb.active
    ws.title = "Данные"
    dates = [datetime.date(2024, 3, 15), datetime.date(1904, 1, 2), datetime.date(1999, 12, 31)]
    for i, d in enumerate(dates, start=1):
        ws.cell(row=i, column=1, value=d).number_format = "dd.mm.yy"
    ws["B1"] = True
    ws["B2"] = False
    for i, e in enumerate(ERRORS, start=1):
        ws.cell(row=i, column=3, value=e)  # openpyxl stores these as error cells
    ws["D1"] = "в скрытом столбце"
    ws["E1"] = 2.5
    ws["E6"] = "под скрытой строкой"
    for i, t in enumerate(TEXTS, start=1):
        ws.cell(row=i, column=6, value=t)
    ws["G5"] = "в скрытой строке"
    ws.row_dimensions[5].hidden = True
    ws.row_dimensions[9].hidden = True
    ws.row_dimensions[9].height = 30
    for col in ("D", "H", "I"):
        ws.column_dimensions[col].hidden = True
    second = wb.create_sheet("Второй")
    second["A1"] = "ещё"
    second.column_dimensions["B"].hidden = True
    wb.save(path)


def cells(path, layout):
    from openpyxl.worksheet.cell_range import CellRange

    given = json.loads(layout)
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Лист1"
    for ref, value in given["cells"]:
        ws[ref] = value
    # merge_cells() would empty the covered cells; the area alone is what the file holds.
    for ref in given["merges"]:
        ws.merged_cells.add(CellRange(ref))
    wb.save(path)


if __name__ == "__main__":
    if sys.argv[1] == "cells":
        cells(sys.argv[2], sys.argv[3])
    else:
        {"kinds": kinds}[sys.argv[1]](sys.argv[2])
