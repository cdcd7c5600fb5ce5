#!/usr/bin/env python3
"""Writes the printable twin <name>_print.htm of every screen page, and the
whole manual on one printable page (sitekit.MANUAL_PAGE).

A printable page holds the same content as its screen page (the part between
<!-- content:begin --> and <!-- content:end -->) without header, contents tree,
search, breadcrumbs or previous/next links, and uses the print style sheet
lumetra_print.css. Links to other pages of the site are pointed at their
printable twins, so a printed set stays together; a line above the content,
hidden on paper, leads back to the screen page and to the whole manual.

The whole manual holds every numbered topic in reading order behind a list of
contents. Its links between topics become links inside the page: a topic's
section has the id of its page's stem, and an id of a page becomes
"<stem>--<id>", so the pages' own ids cannot clash.

The worked examples' input blocks (sitekit.WORKED_EXAMPLE_DATA_RE) are for the
examples test and stay on the screen pages.

    python3 scripts/docs/make_print_pages.py
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sitekit as kit  # noqa: E402

FRAME = """<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{title} — Справка Lumetra Calculator (версия для печати)</title>
<link rel="stylesheet" href="lumetra_print.css">
</head>
<body class="{body_class}">
{nav}
<div class="print-header">Lumetra Calculator {version} — справка пользователя · {title}</div>
{content}
<div class="print-footer">{footer}</div>
</body>
</html>
"""

NAV = '<nav class="print-nav" aria-label="Другие версии"><a href="{0}">{1}</a> · <a href="{2}">{3}</a></nav>'

MANUAL_CONTENT = """<h1 class="manual-title">Справка Lumetra Calculator</h1>
<p>Все разделы справки по порядку, на одной странице для печати.</p>
<nav class="manual-contents" aria-label="Содержание">
<h2 id="soderzhanie">Содержание</h2>
{contents}
</nav>
{topics}"""


LINK = re.compile(r'(href=")([^"#?]+\.htm)([#?][^"]*)?(")')
HREF = re.compile(r'href="([^"]*)"')
ID = re.compile(r'\bid="([^"]*)"')


def retarget(content, pages):
    def repl(m):
        target = m.group(2)
        if target in pages:
            target = kit.print_name(target)
        return m.group(1) + target + (m.group(3) or "") + m.group(4)

    return LINK.sub(repl, content)


def printable_content(page):
    content = kit.content_of(kit.read(os.path.join(kit.DOCS, page))).strip("\n")
    return kit.WORKED_EXAMPLE_DATA_RE.sub("", content)


def stem(page):
    return os.path.splitext(page)[0]


def manual_section(page, topics, pages):
    """One topic's content with its ids and links made fit for the whole manual."""
    own = stem(page)

    def link(m):
        ref = m.group(1)
        target, _, anchor = ref.partition("#")
        if not target and anchor:
            return 'href="#%s--%s"' % (own, anchor)
        if target in topics:
            return 'href="#%s"' % (stem(target) + ("--" + anchor if anchor else ""))
        if target in pages:
            return 'href="%s"' % (kit.print_name(target) + ("#" + anchor if anchor else ""))
        return m.group(0)

    content = ID.sub(lambda m: 'id="%s--%s"' % (own, m.group(1)), printable_content(page))
    content = HREF.sub(link, content)
    number = kit.entry(page)[0]
    breaks = " manual-part" if kit.depth(number) <= 2 else ""
    return '<section class="manual-topic%s" id="%s">\n%s\n</section>' % (breaks, own, content)


def manual_contents(topics):
    rows = ['<ul class="manual-toc">']
    for number, title, page in topics:
        rows.append('<li class="level-%d"><a href="#%s"><span class="num">%s</span> %s</a></li>'
                    % (kit.depth(number), stem(page), number, kit.html_escape(title)))
    rows.append("</ul>")
    return "\n".join(rows)


def manual_page(pages):
    topics = kit.topics()
    names = {name for _, _, name in topics}
    content = MANUAL_CONTENT.format(contents=manual_contents(topics),
                                    topics="\n".join(manual_section(p, names, pages) for _, _, p in topics))
    return FRAME.format(title=kit.MANUAL_TITLE, body_class="print manual", version=kit.HELP_VERSION,
                        nav=NAV.format("lumetra.htm", "Экранная версия справки", "oglavlenie.htm", "Оглавление"),
                        content=content,
                        footer="Вся справка Lumetra Calculator %s для печати (%s)." % (kit.HELP_VERSION,
                                                                                        kit.MANUAL_PAGE))


def main():
    pages = {name for _, _, name in kit.OUTLINE}
    changed = 0
    for _, _, page in kit.OUTLINE:
        content = retarget(printable_content(page), pages)
        title = kit.html_escape(kit.full_title(page))
        out = FRAME.format(title=title, body_class="print", version=kit.HELP_VERSION,
                           nav=NAV.format(page, "Экранная версия этой страницы", kit.MANUAL_PAGE,
                                          "Вся справка для печати"),
                           content=content,
                           footer="Версия для печати страницы «<a href=\"%s\">%s</a>» (%s)." % (page, title, page))
        changed += kit.write_if_changed(os.path.join(kit.DOCS, kit.print_name(page)), out)
    changed += kit.write_if_changed(os.path.join(kit.DOCS, kit.MANUAL_PAGE), manual_page(pages))
    print("print pages: %d of %d updated" % (changed, len(pages) + 1))


if __name__ == "__main__":
    main()
