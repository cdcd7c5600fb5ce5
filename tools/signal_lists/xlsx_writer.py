"""A small XLSX writer for the signal-list fixtures and examples.

Only what the reader's tests need: several sheets, shared or inline strings,
rich-text runs, numbers with a cell style, custom number formats, and parts
that can be replaced to make damaged workbooks. The output is reproducible:
fixed time stamps, entries in a fixed order.
"""

import zipfile
from xml.sax.saxutils import escape

MAIN_NS = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG_REL_NS = "http://schemas.openxmlformats.org/package/2006/relationships"
STAMP = (2024, 1, 1, 0, 0, 0)


class Inline:
    """A cell holding an inline string."""
    def __init__(self, text):
        self.text = text


class Rich:
    """A shared string made of rich-text runs (and an optional phonetic run)."""
    def __init__(self, *runs, phonetic=None):
        self.runs = runs
        self.phonetic = phonetic


class Number:
    """A number with a cell style (an index into the style list)."""
    def __init__(self, value, style=0):
        self.value = value
        self.style = style


def column_name(index):
    name = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        name = chr(ord("A") + rest) + name
    return name


def _number_text(value):
    if isinstance(value, float):
        return repr(value)
    return str(value)


class _Strings:
    def __init__(self):
        self.items = []
        self.index = {}

    def add(self, key, xml):
        if key not in self.index:
            self.index[key] = len(self.items)
            self.items.append(xml)
        return self.index[key]


def _sheet_xml(rows, strings, cell_refs, row_numbers):
    out = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n',
           '<worksheet xmlns="%s" xmlns:r="%s"><sheetData>' % (MAIN_NS, REL_NS)]
    for r, row in enumerate(rows):
        number = row_numbers[r] if row_numbers else r + 1
        if row is None:
            continue
        out.append('<row r="%d">' % number)
        for c, cell in enumerate(row):
            if cell is None:
                continue
            ref = ' r="%s%d"' % (column_name(c), number) if cell_refs else ""
            if isinstance(cell, Inline):
                out.append('<c%s t="inlineStr"><is><t>%s</t></is></c>' % (ref, escape(cell.text)))
            elif isinstance(cell, Rich):
                runs = "".join('<r><rPr><b/></rPr><t xml:space="preserve">%s</t></r>' % escape(t) for t in cell.runs)
                if cell.phonetic:
                    runs += '<rPh sb="0" eb="1"><t>%s</t></rPh>' % escape(cell.phonetic)
                i = strings.add(("rich", cell.runs, cell.phonetic), runs)
                out.append('<c%s t="s"><v>%d</v></c>' % (ref, i))
            elif isinstance(cell, Number):
                style = ' s="%d"' % cell.style if cell.style else ""
                out.append('<c%s%s><v>%s</v></c>' % (ref, style, _number_text(cell.value)))
            elif isinstance(cell, (int, float)):
                out.append('<c%s><v>%s</v></c>' % (ref, _number_text(cell)))
            else:
                i = strings.add(cell, '<t>%s</t>' % escape(cell))
                out.append('<c%s t="s"><v>%d</v></c>' % (ref, i))
        out.append('</row>')
    out.append('</sheetData></worksheet>')
    return "".join(out)


def write_workbook(path, sheets, styles=(), custom_formats=(), cell_refs=True, replace=None, row_numbers=None):
    """sheets: [(name, rows)], a row a list of cells (None for an empty cell,
    a str for a shared string, an int/float, Inline, Rich or Number).
    styles: the number format id of each cell style after the default one.
    custom_formats: [(id, code)]. replace: {part name: text} put in place of
    a generated part (or added). row_numbers: {sheet index: [row numbers]}."""
    strings = _Strings()
    parts = {}
    for i, (name, rows) in enumerate(sheets):
        numbers = (row_numbers or {}).get(i)
        parts["xl/worksheets/sheet%d.xml" % (i + 1)] = _sheet_xml(rows, strings, cell_refs, numbers)

    parts["xl/sharedStrings.xml"] = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                                     '<sst xmlns="%s" count="%d" uniqueCount="%d">%s</sst>'
                                     % (MAIN_NS, len(strings.items), len(strings.items),
                                        "".join("<si>%s</si>" % s for s in strings.items)))
    formats = "".join('<numFmt numFmtId="%d" formatCode="%s"/>' % (i, escape(code, {'"': "&quot;"}))
                      for i, code in custom_formats)
    xfs = '<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>' + "".join(
        '<xf numFmtId="%d" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>' % f for f in styles)
    parts["xl/styles.xml"] = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                              '<styleSheet xmlns="%s">%s<fonts count="1"><font/></fonts>'
                              '<fills count="1"><fill/></fills><borders count="1"><border/></borders>'
                              '<cellStyleXfs count="1"><xf numFmtId="0"/></cellStyleXfs>'
                              '<cellXfs count="%d">%s</cellXfs></styleSheet>'
                              % (MAIN_NS, '<numFmts count="%d">%s</numFmts>' % (len(custom_formats), formats)
                                 if custom_formats else "", len(styles) + 1, xfs))
    sheet_list = "".join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (escape(name, {'"': "&quot;"}), i + 1, i + 1)
                         for i, (name, _) in enumerate(sheets))
    parts["xl/workbook.xml"] = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                                '<workbook xmlns="%s" xmlns:r="%s"><sheets>%s</sheets></workbook>'
                                % (MAIN_NS, REL_NS, sheet_list))
    rels = "".join('<Relationship Id="rId%d" Type="%s/worksheet" Target="worksheets/sheet%d.xml"/>'
                   % (i + 1, REL_NS, i + 1) for i in range(len(sheets)))
    n = len(sheets)
    rels += '<Relationship Id="rId%d" Type="%s/sharedStrings" Target="sharedStrings.xml"/>' % (n + 1, REL_NS)
    rels += '<Relationship Id="rId%d" Type="%s/styles" Target="styles.xml"/>' % (n + 2, REL_NS)
    parts["xl/_rels/workbook.xml.rels"] = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                                           '<Relationships xmlns="%s">%s</Relationships>' % (PKG_REL_NS, rels))
    parts["_rels/.rels"] = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
                            '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
                            'Target="xl/workbook.xml"/></Relationships>' % (PKG_REL_NS, REL_NS))
    overrides = "".join('<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="application/'
                        'vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' % (i + 1)
                        for i in range(len(sheets)))
    parts["[Content_Types].xml"] = (
        '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
        '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
        '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
        '<Default Extension="xml" ContentType="application/xml"/>'
        '<Override PartName="/xl/workbook.xml" ContentType="application/'
        'vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>%s</Types>' % overrides)
    for name, text in (replace or {}).items():
        parts[name] = text

    order = ["[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels"]
    order += sorted(name for name in parts if name not in order)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for name in order:
            info = zipfile.ZipInfo(name, STAMP)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            archive.writestr(info, parts[name].encode("utf-8"))
