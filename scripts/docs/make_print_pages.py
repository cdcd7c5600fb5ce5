#!/usr/bin/env python3
"""Writes the printable twin <name>_print.htm of every screen page.

A printable page holds the same content as its screen page (the part between
<!-- content:begin --> and <!-- content:end -->) without header, contents tree,
search, breadcrumbs or previous/next links, and uses the print style sheet
lumetra_print.css. Links to other pages of the site are pointed at their
printable twins, so a printed set stays together.

    python3 scripts/docs/make_print_pages.py
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sitekit as kit  # noqa: E402

TEMPLATE = """<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title} — Справка Lumetra Calculator (версия для печати)</title>
<link rel="stylesheet" href="lumetra_print.css">
</head>
<body class="print">
<div class="print-header">Lumetra Calculator {version} — справка пользователя · {title}</div>
{content}
<div class="print-footer">Версия для печати страницы «{title}» ({page}).</div>
</body>
</html>
"""

LINK = re.compile(r'(href=")([^"#?]+\.htm)([#?][^"]*)?(")')


def retarget(content, pages):
    def repl(m):
        target = m.group(2)
        if target in pages:
            target = kit.print_name(target)
        return m.group(1) + target + (m.group(3) or "") + m.group(4)

    return LINK.sub(repl, content)


def main():
    pages = {name for _, _, name in kit.OUTLINE}
    changed = 0
    for _, _, page in kit.OUTLINE:
        text = kit.read(os.path.join(kit.DOCS, page))
        content = retarget(kit.content_of(text).strip("\n"), pages)
        out = TEMPLATE.format(title=kit.html_escape(kit.full_title(page)), version=kit.HELP_VERSION,
                              content=content, page=page)
        changed += kit.write_if_changed(os.path.join(kit.DOCS, kit.print_name(page)), out)
    print("print pages: %d of %d updated" % (changed, len(pages)))


if __name__ == "__main__":
    main()
