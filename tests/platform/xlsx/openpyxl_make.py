"""Writes the workbooks made elsewhere that the loader is tested on, with openpyxl (an
independent writer of the format): python3 openpyxl_make.py KIND OUT.xlsx [JSON]

kinds: a workbook in the 1904 date system with dates, truth values, error values,
hidden rows and columns and texts holding _xHHHH_ sequences.
cells: one sheet of the values and merged areas JSON gives,
{"cells": [["F6", 5], ["D4", "текст"], ...], "merges": ["D4:F7", ...]}; a value under a
merge stays in its own cell, as Excel and LibreOffice keep it.
userbook: a workbook as a user keeps it, with what the program does not model: a sheet
"Расчет" with formulas (SUM, VLOOKUP, arithmetic), a comment, a data validation, a
conditional format, a defined name, a chart, a picture, a hyperlink, print settings, a
column width and a zoom, and a hidden sheet. JSON {"base": "book.xlsx" (the workbook to add
them to; none: a new one with a sheet "Лист"), "notes": [["Лист", "L2", "text"], ...]
(texts with a comment each, put beside what a sheet holds)}.
register: the workbook JSON {"base": "book.xlsx"} names with an empty sheet "список" added
after its sheets, as a user prepares a built document for filling."""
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


def userbook(path, given):
    from openpyxl.chart import BarChart, Reference
    from openpyxl.comments import Comment
    from openpyxl.drawing.image import Image
    from openpyxl.formatting.rule import CellIsRule
    from openpyxl.styles import PatternFill
    from openpyxl.workbook.defined_name import DefinedName
    from openpyxl.worksheet.datavalidation import DataValidation
    from PIL import Image as Picture

    given = json.loads(given) if given else {}
    if given.get("base"):
        wb = openpyxl.load_workbook(given["base"])
    else:
        wb = openpyxl.Workbook()
        wb.active.title = "Лист"
        wb.active["A1"] = "Данные"
    calc = wb.create_sheet("Расчет")
    calc["A1"] = "Кол-во"
    for r, v in enumerate([2, 3, 5], start=1):
        calc.cell(row=r, column=2, value=v)
    calc["B4"] = "=SUM(B1:B3)"
    calc["B5"] = "=B1*B2+1"
    for r, (k, v) in enumerate([("R", 10), ("C", 20), ("L", 30)], start=1):
        calc.cell(row=r, column=4, value=k)
        calc.cell(row=r, column=5, value=v)
    calc["B6"] = '=VLOOKUP("C",D1:E3,2,FALSE)'
    calc["B1"].comment = Comment("Проверено", "Иванов")
    dv = DataValidation(type="list", formula1='"да,нет"', allow_blank=True)
    calc.add_data_validation(dv)
    dv.add("C1:C5")
    calc.conditional_formatting.add(
        "B1:B3", CellIsRule(operator="greaterThan", formula=["2"], fill=PatternFill("solid", fgColor="FFC7CE")))
    wb.defined_names.append(DefinedName("Итого", attr_text="Расчет!$B$4"))
    chart = BarChart()
    chart.title = "Количество"
    chart.add_data(Reference(calc, min_col=2, min_row=1, max_row=3))
    calc.add_chart(chart, "G2")
    picture = path + ".png"
    Picture.new("RGB", (40, 20), (200, 30, 30)).save(picture)
    calc.add_image(Image(picture), "G20")
    calc["A8"] = "Ссылка"
    calc["A8"].hyperlink = "https://example.org/spec"
    calc.page_setup.orientation = "landscape"
    calc.print_area = "A1:E8"
    calc.column_dimensions["A"].width = 25
    calc.sheet_view.zoomScale = 130
    hidden = wb.create_sheet("Скрытый")
    hidden["A1"] = "скрыто"
    hidden.sheet_state = "hidden"
    for sheet, ref, text in given.get("notes", []):
        wb[sheet][ref] = text
        wb[sheet][ref].comment = Comment("Заметка к " + ref, "Петров")
    wb.save(path)


def register(path, given):
    wb = openpyxl.load_workbook(json.loads(given)["base"])
    wb.create_sheet("список")
    wb.save(path)


if __name__ == "__main__":
    if sys.argv[1] == "cells":
        cells(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "register":
        register(sys.argv[2], sys.argv[3])
    elif sys.argv[1] == "userbook":
        userbook(sys.argv[2], sys.argv[3] if len(sys.argv) > 3 else "")
    else:
        {"kinds": kinds}[sys.argv[1]](sys.argv[2])
