"""Writes the workbooks made elsewhere that the loader is tested on, with openpyxl (an
independent writer of the format): python3 openpyxl_make.py KIND OUT.xlsx

kinds: a workbook in the 1904 date system with dates, truth values, error values,
hidden rows and columns and texts holding _xHHHH_ sequences."""
import datetime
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


if __name__ == "__main__":
    {"kinds": kinds}[sys.argv[1]](sys.argv[2])
