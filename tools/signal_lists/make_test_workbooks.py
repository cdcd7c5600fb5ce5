#!/usr/bin/env python3
"""Writes the XLSX fixtures of tests/signals/data/ (run from anywhere):

    tools/signal_lists/make_test_workbooks.py

The counts and frequencies the tests expect of them are worked out by hand
beside each workbook below and in tests/signals/tst_signal_list_reader.cpp.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from xlsx_writer import Inline, Number, Rich, write_workbook  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "signals", "data")


def shared_strings():
    # Sheet 1: a title row, a blank row, the header on row 3.
    #   КП-1: BOOL at 1 s and 0.5 s            → bool 2, (1 + 2) / 2 = 3/2
    #   КП-2: REAL at 500 мс                   → int4 1, 2
    #         STRING at 2 s, lengths 10 and 13 → string 2, 1/2, length 11.5 → 12
    #         (the second STRING is a rich-text string of two runs)
    #   3 (a number cell): DINT at 4 s         → int4 1, 1/4
    #   row 10: no source → skipped
    signals = [
        [Rich("Список сигналов ", "ТЭЦ-2")],
        None,
        ["Тег", "Контроллер", "Тип данных", "Период", "Длина строки", "Описание"],
        ["T1", "КП-1", "BOOL", 1, None, Inline("насос 1")],
        ["T2", "КП-1", "BOOL", Number(0.5)],
        ["T3", "КП-2", "REAL", "500 мс"],
        ["T4", "КП-2", "STRING", 2, 10],
        ["T5", "КП-2", Rich("STR", "ING", phonetic="x"), Inline("2"), Number(13)],
        [Inline("T6"), 3, "DINT", "4 с"],
        ["T7", None, "BOOL", 1],
    ]
    # Sheet 2: no source column, rates.  DINT 5/s, LREAL 0.25/s.
    reserve = [
        ["Tag", "Type", "Rate"],
        ["X1", "DINT", 5],
        ["X2", "LREAL", 0.25],
    ]
    write_workbook(os.path.join(DATA, "shared_strings.xlsx"), [("Сигналы", signals), ("Резерв", reserve)])


def time_periods():
    # Periods formatted as times and durations hold days:
    #   h:mm:ss (built-in 21) 0:00:01 → 1 s; [ss].000 (custom) 0.5 s;
    #   [h]:mm:ss (built-in 46) 1:00:00 → 3600 s; a plain 2 → 2 s.
    #   PLC-A, REAL ×4: rates 1 + 2 + 1/3600 + 1/2 = 12601/3600, frequency 12601/14400.
    rows = [
        ["Tag", "Device", "Type", "Scan"],
        ["A1", "PLC-A", "REAL", Number(1 / 86400, 1)],
        ["A2", "PLC-A", "REAL", Number(0.5 / 86400, 2)],
        ["A3", "PLC-A", "REAL", Number(1 / 24, 3)],
        ["A4", "PLC-A", "REAL", 2],
    ]
    write_workbook(os.path.join(DATA, "time_periods.xlsx"), [("Sheet1", rows)],
                   styles=(21, 164, 46), custom_formats=((164, "[ss].000"),))


def date_periods():
    # A period column formatted as a date (built-in 14): refused.
    rows = [
        ["Tag", "Device", "Type", "Period"],
        ["A1", "PLC-A", "REAL", Number(45000, 1)],
    ]
    write_workbook(os.path.join(DATA, "date_periods.xlsx"), [("Sheet1", rows)], styles=(14,))


def doctype():
    # A sheet whose XML declares entities: refused before any is expanded.
    sheet = ('<?xml version="1.0"?>\n<!DOCTYPE worksheet [<!ENTITY a "aaaaaaaaaa">'
             '<!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>\n'
             '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
             '<row r="1"><c t="inlineStr"><is><t>Tag</t></is></c><c t="inlineStr"><is><t>Type</t></is></c></row>'
             '<row r="2"><c t="inlineStr"><is><t>&b;</t></is></c><c t="inlineStr"><is><t>BOOL</t></is></c></row>'
             '</sheetData></worksheet>')
    write_workbook(os.path.join(DATA, "doctype.xlsx"), [("Sheet1", [])], replace={"xl/worksheets/sheet1.xml": sheet})


def bad_string_index():
    # A cell pointing past the shared strings: a damaged workbook.
    sheet = ('<?xml version="1.0"?>\n'
             '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
             '<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>'
             '<row r="2"><c r="A2" t="s"><v>7</v></c><c r="B2" t="s"><v>1</v></c></row>'
             '</sheetData></worksheet>')
    write_workbook(os.path.join(DATA, "bad_string_index.xlsx"), [("Sheet1", [["Tag", "Type"]])],
                   replace={"xl/worksheets/sheet1.xml": sheet})


def lying_size():
    # The sheet's entry claims to unpack to 200 bytes but holds far more: the
    # reader counts what it unpacks, not what the archive says.
    rows = [[Inline("Tag"), Inline("Type"), Inline("Period")]]
    rows += [[Inline("T%d" % i), Inline("BOOL"), 1] for i in range(400)]
    path = os.path.join(DATA, "lying_size.xlsx")
    write_workbook(path, [("Sheet1", rows)])
    data = bytearray(open(path, "rb").read())
    name = b"xl/worksheets/sheet1.xml"
    # Local header: the size at 22, the name at 30; central directory: 24 and 46.
    for signature, size_at, name_at in ((b"PK\x03\x04", 22, 30), (b"PK\x01\x02", 24, 46)):
        at = data.find(signature)
        while at >= 0:
            if data[at + name_at:at + name_at + len(name)] == name:
                data[at + size_at:at + size_at + 4] = (200).to_bytes(4, "little")
            at = data.find(signature, at + 4)
    open(path, "wb").write(bytes(data))


def prefixed():
    # Every element with a namespace prefix, as some writers do.
    ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
    rows = ['<x:row r="1"><x:c r="A1" t="inlineStr"><x:is><x:t>Tag</x:t></x:is></x:c>'
            '<x:c r="B1" t="inlineStr"><x:is><x:t>Type</x:t></x:is></x:c>'
            '<x:c r="C1" t="inlineStr"><x:is><x:t>Period</x:t></x:is></x:c></x:row>']
    for i in range(2, 60):
        rows.append('<x:row r="%d"><x:c r="A%d" t="inlineStr"><x:is><x:t>T%d</x:t></x:is></x:c>'
                    '<x:c r="B%d" t="inlineStr"><x:is><x:t>REAL</x:t></x:is></x:c>'
                    '<x:c r="C%d"><x:v>%d</x:v></x:c></x:row>' % (i, i, i, i, i, 1 + i % 3))
    sheet = ('<?xml version="1.0" encoding="UTF-8"?>\n<x:worksheet xmlns:x="%s"><x:dimension ref="A1:C59"/>'
             '<x:sheetData>%s</x:sheetData></x:worksheet>' % (ns, "".join(rows)))
    write_workbook(os.path.join(DATA, "prefixed.xlsx"), [("Sheet1", [])], replace={"xl/worksheets/sheet1.xml": sheet})


def unusual_markup():
    # A comment holding "</row>" between rows, and rows that carry no number:
    # valid XML that cutting a sheet after row ends cannot take apart.
    rows = ['<row r="1"><c t="inlineStr"><is><t>Tag</t></is></c><c t="inlineStr"><is><t>Type</t></is></c></row>']
    for i in range(2, 80):
        if i == 30:
            rows.append("<!-- a </row> in a comment, and one more </row> -->")
        number = ' r="%d"' % i if i < 50 else ""
        rows.append('<row%s><c t="inlineStr"><is><t>T%d</t></is></c><c t="inlineStr"><is><t>BOOL</t></is></c>'
                    '</row>' % (number, i))
    sheet = ('<?xml version="1.0" encoding="UTF-8"?>\n<worksheet xmlns="http://schemas.openxmlformats.org/'
             'spreadsheetml/2006/main"><sheetData>%s</sheetData></worksheet>' % "".join(rows))
    write_workbook(os.path.join(DATA, "unusual_markup.xlsx"), [("Sheet1", [])],
                   replace={"xl/worksheets/sheet1.xml": sheet})


if __name__ == "__main__":
    os.makedirs(DATA, exist_ok=True)
    shared_strings()
    time_periods()
    date_periods()
    doctype()
    bad_string_index()
    lying_size()
    prefixed()
    unusual_markup()
