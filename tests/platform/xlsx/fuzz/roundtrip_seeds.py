"""Writes the seed inputs of the round-trip fuzzer (XlsxRoundTripFuzzer.cpp) into a folder:
python3 roundtrip_seeds.py FOLDER

Each seed is the bytes from which the fuzzer builds a workbook of real size: document
headers merged over two rows with their text in every cell (as the program's own lists
hold them), values under merges, long texts of Cyrillic and hard characters, numbers,
formulas, fonts, number formats and sheet names, plus workbooks drawn at random from a
fixed seed. The fuzzer reads its bytes from the end, one integer draw after another, as
FuzzedDataProvider does; the draws here follow the fuzzer's own order, so a change there
goes here too."""
import os
import random
import sys

# The fuzzer's table of hard characters, in its order.
HARD = [0x0, 0x1, 0x9, 0xA, 0xD, 0x1F, 0xFFFE, 0xFFFF, 0xD83D, 0xDE00, ord("_"), ord("x"), ord("0"), ord("4"),
        ord("1"), ord("F"), ord("+"), ord("&"), ord("<"), ord(">"), ord('"'), ord("'"), ord(" "), ord("Я"),
        ord("="), 0x7F, 0xFFFD, 0xFEFF]

# What one cell step does (the fuzzer's switch).
TEXT, NUMBER, FORMULA, FONT, FORMAT, MERGE = range(6)


class Draws:
    """Integer draws in the order the fuzzer makes them, turned into its input bytes."""

    def __init__(self):
        self.stream = bytearray()

    def int_in(self, lo, hi, value):
        value = max(lo, min(hi, value))
        span = hi - lo
        count = 0
        while count < 8 and span >> (8 * count) > 0:
            count += 1
        self.stream += (value - lo).to_bytes(count, "big") if count else b""

    def boolean(self, flag):
        self.int_in(0, 255, 1 if flag else 0)

    def text(self, s, longest):
        units = s.encode("utf-16-le", "surrogatepass")
        units = [int.from_bytes(units[i:i + 2], "little") for i in range(0, len(units), 2)][:longest]
        self.int_in(0, longest, len(units))
        for u in units:
            if u in HARD:
                self.int_in(0, 255, HARD.index(u))
            elif ord("a") <= u <= ord("z"):
                self.int_in(0, 255, u - ord("a") + 52)
            else:
                self.int_in(0, 255, 200)
                self.int_in(0, 0xFFFF, u)

    def bytes(self):
        return bytes(reversed(self.stream))


def encode(sheets):
    """sheets: [(name, [(row, col, kind, payload), ...]), ...]"""
    d = Draws()
    d.int_in(1, 3, len(sheets))
    for name, steps in sheets:
        d.text(name, 31)
        d.int_in(0, 40, len(steps))
        for row, col, kind, payload in steps:
            d.int_in(1, 40, row)
            d.int_in(1, 8, col)
            d.int_in(0, 5, kind)
            if kind == TEXT:
                text, sub = payload if isinstance(payload, tuple) else (payload, None)
                d.text(text, 300)
                if text:
                    d.boolean(sub is not None)
                    if sub is not None:
                        d.int_in(1, len(text.encode("utf-16-le", "surrogatepass")) // 2, sub[0])
                        d.int_in(1, 4, sub[1])
            elif kind == NUMBER:
                d.boolean(True)  # a number in hundredths, not one of any size
                d.int_in(-10_000_000, 10_000_000, round(payload * 100))
            elif kind in (FORMULA, FONT, FORMAT):
                d.text(payload, {FORMULA: 60, FONT: 31, FORMAT: 40}[kind])
            else:
                d.int_in(0, 3, payload[0])
                d.int_in(0, 2, payload[1])
    return d.bytes()


def header(cells):
    """A list's header: each (col, text, rows, cols) merged first, then its text in every
    cell of the area, as the program writes its headers."""
    steps = []
    for col, text, rows, cols in cells:
        if rows > 1 or cols > 1:
            steps.append((1, col, MERGE, (rows - 1, cols - 1)))
        for r in range(1, rows + 1):
            for c in range(col, col + cols):
                steps.append((r, c, TEXT, text))
    return steps


def purchased_items():
    steps = header([(1, "№ строки", 2, 1), (2, "Наименование", 2, 1), (3, "Код продукции", 2, 1),
                    (4, "Обозначение\nдокумента\nна поставку", 2, 1), (5, "Количество", 1, 3)])
    steps += [(2, 5, TEXT, "на из-\nделие"), (2, 6, TEXT, "в ком-\nплекты"), (2, 7, TEXT, "всего")]
    for i in range(3):
        r = 3 + i
        steps += [(r, 2, TEXT, "Микросхема К1533ЛА3-%d" % (i + 1)), (r, 3, TEXT, "6331%03d" % (i + 1)),
                  (r, 5, NUMBER, 2 + i), (r, 7, NUMBER, 2.5 * (i + 1))]
    steps += [(3, 2, FONT, "ISOCPEUR"), (4, 7, FORMAT, "0.00"), (6, 2, FORMULA, "Лист регистрации")]
    return [("АБВГ.468332.015 ВП", steps[:40])]


def under_merges():
    steps = [(4, 4, MERGE, (3, 2)), (6, 6, NUMBER, 5),
             (10, 1, TEXT, "top"), (10, 1, MERGE, (2, 2)), (11, 3, TEXT, "covered"),
             (14, 1, TEXT, "до"), (14, 2, TEXT, "после"), (14, 1, MERGE, (1, 2)), (15, 3, TEXT, "под"),
             (20, 1, MERGE, (3, 2))]
    steps += [(r, c, TEXT, "%d:%d" % (r, c)) for r in range(20, 24) for c in range(1, 4)]
    return [("Объединения", steps), ("Второй", [(1, 1, MERGE, (1, 1)), (2, 2, TEXT, "скрытое")])]


def hard_texts():
    texts = ["a_x0041_b_x005F_x0041_", "строка\r\nперенос\tтаб", "\U0001F600 и \ud83d одна половина",
             "<b>&amp;\"'</b>", "=SUM(A1)", "  пробелы  ", "\x01\x1f\x7f", "Я" * 300,
             "x" * 120 + "_xFFFF_" + "0" * 60]
    steps = [(i + 1, 1 + i % 8, TEXT, (t, (1, 2) if i % 2 else None)) for i, t in enumerate(texts)]
    return [("Лист:1/?*[]", steps), ("'кавычки'", [(1, 1, TEXT, "a")]), ("лист:1/?*[]", [(2, 2, NUMBER, -0.5)])]


WORDS = ["Резистор", "Конденсатор", "К50-35", "100 мкФ", "±5 %", "ГОСТ 19903-74", "АБВГ.468332.001", "шт.",
         "Примечание", "Куда входит", "Поставщик", "№", "Лист", "R1-R12", "0,125", "кОм"]


def drawn(rng):
    def text():
        words = [rng.choice(WORDS) for _ in range(rng.randint(1, 12))]
        s = " ".join(words)
        if rng.random() < 0.3:
            s += "".join(chr(rng.choice(HARD)) for _ in range(rng.randint(1, 6)))
        return s[:300]

    sheets = []
    for _ in range(rng.randint(1, 3)):
        steps = []
        for _ in range(rng.randint(10, 40)):
            kind = rng.choice([TEXT, TEXT, TEXT, NUMBER, FORMULA, FONT, FORMAT, MERGE, MERGE])
            payload = {TEXT: text, NUMBER: lambda: rng.randint(-10_000_000, 10_000_000) / 100,
                       FORMULA: lambda: text()[:60], FONT: lambda: rng.choice(["ISOCPEUR", "Arial", "GOST type A"]),
                       FORMAT: lambda: rng.choice(["0.00", "@", "dd.mm.yy", "0", "# ##0,00"]),
                       MERGE: lambda: (rng.randint(0, 3), rng.randint(0, 2))}[kind]()
            steps.append((rng.randint(1, 40), rng.randint(1, 8), kind, payload))
        sheets.append((text()[:31], steps))
    return sheets


def main(folder):
    os.makedirs(folder, exist_ok=True)
    seeds = {"purchased-items": purchased_items(), "under-merges": under_merges(), "hard-texts": hard_texts()}
    rng = random.Random(20260315)
    for i in range(12):
        seeds["drawn-%02d" % (i + 1)] = drawn(rng)
    for name, sheets in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(encode(sheets))


if __name__ == "__main__":
    main(sys.argv[1])
