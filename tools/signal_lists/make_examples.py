#!/usr/bin/env python3
"""Writes examples/signal_list_power_station.csv and .xlsx: signal lists whose
sources, counts, frequencies and string lengths are those of the 4X part of
examples/power_station_40_sources.lumetra (alarms and database parameters are
no part of a signal list).

    tools/signal_lists/make_examples.py

Each source's rows get periods from a short list of usual scan periods,
mixed so that the sum of their rates is exactly count × frequency.
The CSV is as a Russian spreadsheet saves it (UTF-8 with a byte-order mark,
semicolons, periods with units, controller names); the workbook has English
headers, a title row, rates in records per second and controller numbers.
"""

import json
import os
import sys
from fractions import Fraction
from itertools import combinations

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xlsx_writer import write_workbook  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PROJECT = os.path.join(ROOT, "examples", "power_station_40_sources.lumetra")
CSV = os.path.join(ROOT, "examples", "signal_list_power_station.csv")
XLSX = os.path.join(ROOT, "examples", "signal_list_power_station.xlsx")

# Scan periods in milliseconds; their rates are 1000 / period.
PERIODS_MS = [100, 200, 250, 500, 800, 1000, 2000, 4000, 5000]
RATES = sorted(Fraction(1000, p) for p in PERIODS_MS)

TYPE_NAMES = {
    "bool": ["BOOL"],
    "int1": ["BYTE", "SINT"],
    "int2": ["INT", "WORD"],
    "int4": ["REAL", "DINT"],
    "int8": ["LREAL", "LINT"],
    "string": ["STRING"],
}
TAG_PREFIX = {"bool": "DI", "int1": "B", "int2": "W", "int4": "AI", "int8": "L", "string": "S"}
ORDER = ["bool", "int1", "int2", "int4", "int8", "string"]


def rate_mix(count, frequency):
    """[(rate, rows)] with rows summing to count and rate × rows to count × frequency."""
    total = Fraction(frequency).limit_denominator(1000) * count
    if total / count in RATES:
        return [(total / count, count)]
    for a, b in combinations(RATES, 2):
        rows_b = (total - count * a) / (b - a)
        if rows_b.denominator == 1 and 0 < rows_b < count:
            return [(a, count - int(rows_b)), (b, int(rows_b))]
    for a, b, c in combinations(RATES, 3):
        for rows_c in range(1, count):
            rest, rest_total = count - rows_c, total - rows_c * c
            rows_b = (rest_total - rest * a) / (b - a)
            if rows_b.denominator == 1 and 0 < rows_b < rest:
                return [(a, rest - int(rows_b)), (b, int(rows_b)), (c, rows_c)]
    raise SystemExit("no mix of periods for %d signals at %s" % (count, frequency))


def period_text(rate):
    ms = Fraction(1000) / rate
    assert ms.denominator == 1
    ms = int(ms)
    return "%d с" % (ms // 1000) if ms % 1000 == 0 else "%d мс" % ms


def rate_cell(rate):
    return int(rate) if rate.denominator == 1 else float(rate)


def rows_of(project):
    """(unit, controller, number, key, type name, rate, length) per signal."""
    sources = json.load(open(PROJECT, encoding="utf-8"))["formats"]["4X"]["sources"]
    for source in sources:
        number = source["number"]
        unit, controller = (number - 1) // 10 + 1, (number - 1) % 10 + 1
        for key in ORDER:
            entry = source["dataTypes"][key]
            count = entry["count"]
            if count == 0:
                continue
            length = entry.get("length")
            lengths = []
            if key == "string":
                # Around the mean, so that it comes out exactly.
                lengths = [length - 4, length + 4] * (count // 2) + ([length] if count % 2 else [])
            i = 0
            for rate, rows in rate_mix(count, entry["frequency"]):
                for _ in range(rows):
                    names = TYPE_NAMES[key]
                    yield (unit, controller, number, key, names[i % len(names)], rate,
                           lengths[i] if lengths else None, i + 1)
                    i += 1


def main():
    rows = list(rows_of(PROJECT))
    with open(CSV, "w", encoding="utf-8-sig", newline="") as out:
        out.write("Список сигналов ГРЭС-3, энергоблоки 1–4\r\n")
        out.write("Тег;Контроллер;Тип данных;Период;Длина строки\r\n")
        for unit, controller, _, key, type_name, rate, length, i in rows:
            tag = "B%dC%02d.%s%04d" % (unit, controller, TAG_PREFIX[key], i)
            out.write("%s;КП %d-%02d;%s;%s;%s\r\n" % (tag, unit, controller, type_name, period_text(rate),
                                                    "" if length is None else length))

    sheet = [["Signal list, power station units 1-4"],
             ["Tag", "Controller", "Data Type", "Rate", "String Length"]]
    for unit, controller, number, key, type_name, rate, length, i in rows:
        tag = "U%d.C%02d.%s%04d" % (unit, controller, TAG_PREFIX[key], i)
        row = [tag, number, type_name, rate_cell(rate)]
        if length is not None:
            row.append(length)
        sheet.append(row)
    write_workbook(XLSX, [("Signals", sheet)], cell_refs=False)
    print("%d signals in %s and %s" % (len(rows), CSV, XLSX))


if __name__ == "__main__":
    main()
