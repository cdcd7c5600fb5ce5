#!/usr/bin/env python3
"""Refreshes the generated parts of the help site from the outline.

For every screen page listed in sitekit.OUTLINE it rewrites the blocks between
the marker comments head, top and bottom (page title, style sheets, header with
the search box, contents panel, breadcrumbs, previous/next links, scripts) and,
where a page has them, the subtopics and toclist blocks. It also writes
js/tocdata.js, the static data of the contents tree: a plain script, because
pages opened from file:// may not fetch data files.

A missing page is created as a stub with empty content, so a new topic only
needs a line in the outline and then its text.

    python3 scripts/docs/build_navigation.py
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sitekit as kit  # noqa: E402

SITE_TITLE = "Справка Lumetra Calculator"

STUB = """<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<!-- head:begin -->
<!-- head:end -->
</head>
<body>
<!-- top:begin -->
<!-- top:end -->
<main id="content" class="content">
<!-- content:begin -->
<h1>{title}</h1>
<!-- content:end -->
</main>
<!-- bottom:begin -->
<!-- bottom:end -->
</body>
</html>
"""

SCRIPTS = ["js/tocdata.js", "js/stem.js", "js/toc.js", "js/search.js", "js/imageview.js", "js/page.js"]


def reading_order():
    return [name for _, _, name in kit.OUTLINE]


def head_block(page):
    title = kit.full_title(page)
    return "\n".join([
        '<meta name="viewport" content="width=device-width, initial-scale=1">',
        "<title>%s — %s</title>" % (kit.html_escape(title), SITE_TITLE),
        '<link rel="icon" type="image/svg+xml" href="i/favicon.svg">',
        '<link rel="stylesheet" href="lumetra.css">',
        '<link rel="stylesheet" href="css/toc.css">',
        '<link rel="stylesheet" href="css/search.css">',
        '<link rel="alternate" media="print" href="%s">' % kit.print_name(page),
    ])


def breadcrumbs(page):
    parts = [] if page == "index.htm" else ['<a href="index.htm">Справка</a>']
    number = kit.entry(page)[0]
    if number:
        if number != "1.":
            parts.append('<a href="lumetra.htm">1. Lumetra Calculator</a>')
        for n, t, f in kit.ancestors(page):
            if n != "1.":
                parts.append('<a href="%s">%s %s</a>' % (f, n, kit.html_escape(t)))
    parts.append('<span aria-current="page">%s</span>' % kit.html_escape(kit.full_title(page)))
    return '<nav class="breadcrumbs" aria-label="Путь к странице">%s</nav>' % (
        ' <span class="sep">›</span> '.join(parts))


def top_block(page):
    return "\n".join([
        '<a class="skip-link" href="#content">К тексту страницы</a>',
        '<header class="site-header">',
        '<a class="brand" href="lumetra.htm"><img src="header.svg" width="320" height="48" '
        'alt="Lumetra Calculator — справка пользователя"></a>',
        '<form class="search-form" action="%s" method="get" role="search">' % page,
        '<input type="search" name="q" class="search-input" placeholder="Поиск по справке" '
        'autocomplete="off" aria-label="Поиск по справке">',
        '<button type="submit" class="search-button" title="Найти">'
        '<img src="i/search.svg" width="16" height="16" alt="Найти"></button>',
        '</form>',
        '<nav class="header-links" aria-label="Разделы справки">',
        '<a href="index.htm">Главная</a>',
        '<a href="oglavlenie.htm">Оглавление</a>',
        '<a href="%s" class="print-link"><img src="i/print.svg" width="16" height="16" alt=""> '
        'Версия для печати</a>' % kit.print_name(page),
        '</nav>',
        '</header>',
        '<div class="layout">',
        '<nav class="toc-panel" id="toc-panel" aria-label="Содержание справки">',
        '<div class="toc-head"><span class="toc-caption">Содержание</span>'
        '<button type="button" class="toc-all" data-toc="expand" title="Развернуть всё">'
        '<img src="i/expand_all.svg" width="16" height="16" alt="Развернуть всё"></button>'
        '<button type="button" class="toc-all" data-toc="collapse" title="Свернуть всё">'
        '<img src="i/collapse_all.svg" width="16" height="16" alt="Свернуть всё"></button></div>',
        '<div id="toc-tree" class="toc-tree"><p class="toc-fallback">'
        '<a href="oglavlenie.htm">Оглавление</a></p></div>',
        '</nav>',
        '<div class="page">',
        '<section id="search-results" class="search-results" hidden aria-live="polite"></section>',
        breadcrumbs(page),
    ])


def pager(page):
    order = reading_order()
    i = order.index(page)
    links = []
    if i > 0:
        prev = order[i - 1]
        links.append('<a class="prev" href="%s" rel="prev"><img src="i/prev.svg" width="16" height="16" alt="">'
                     ' %s</a>' % (prev, kit.html_escape(kit.full_title(prev))))
    else:
        links.append('<span class="prev"></span>')
    up = kit.parent(page)
    if up:
        links.append('<a class="up" href="%s">Наверх: %s</a>' % (up[2], kit.html_escape(kit.full_title(up[2]))))
    if i + 1 < len(order):
        nxt = order[i + 1]
        links.append('<a class="next" href="%s" rel="next">%s <img src="i/next.svg" width="16" height="16" alt="">'
                     '</a>' % (nxt, kit.html_escape(kit.full_title(nxt))))
    return '<nav class="pager" aria-label="Соседние страницы">%s</nav>' % "".join(links)


def bottom_block(page):
    lines = [
        pager(page),
        '</div>',
        '</div>',
        '<footer class="site-footer">Lumetra Calculator %s — справка пользователя. '
        '<a href="oglavlenie.htm">Оглавление</a> · <a href="%s">Версия для печати</a> · '
        '<a href="%s">Вся справка для печати</a></footer>'
        % (kit.HELP_VERSION, kit.print_name(page), kit.MANUAL_PAGE),
    ]
    lines += ['<script src="%s"></script>' % s for s in SCRIPTS]
    return "\n".join(lines)


def subtopics_block(page):
    items = ['<li><a href="%s">%s %s</a></li>' % (f, n, kit.html_escape(t)) for n, t, f in kit.children(page)]
    return '<ul class="subtopics">\n%s\n</ul>' % "\n".join(items)


def nested_lists():
    """The full outline as nested lists, for the contents page."""
    tree = build_tree()

    def render(nodes, level):
        rows = ['<ul class="toclist toclist-%d">' % level]
        for node in nodes:
            rows.append('<li><a href="%s"><span class="num">%s</span> %s</a>'
                        % (node["f"], node["n"], kit.html_escape(node["t"])))
            if node["c"]:
                rows.append(render(node["c"], level + 1))
            rows.append("</li>")
        rows.append("</ul>")
        return "\n".join(rows)

    return render(tree, 1)


def build_tree():
    root = []
    stack = []  # (depth, node)
    for number, title, name in kit.topics():
        node = {"n": number, "t": title, "f": name, "c": []}
        d = kit.depth(number)
        while stack and stack[-1][0] >= d:
            stack.pop()
        (stack[-1][1]["c"] if stack else root).append(node)
        stack.append((d, node))
    return root


def tocdata_js():
    # The whole manual closes the tree, without a number of its own.
    tree = build_tree() + [{"n": "", "t": kit.MANUAL_TITLE + " для печати", "f": kit.MANUAL_PAGE, "c": []}]
    data = json.dumps(tree, ensure_ascii=False, indent=1)
    return ("// Generated by scripts/docs/build_navigation.py from the outline; do not edit.\n"
            "// A plain script rather than a data file: pages opened from file:// may not fetch.\n"
            "window.LUMETRA_TOC = %s;\n" % data)


def main():
    changed = 0
    for number, title, page in kit.OUTLINE:
        path = os.path.join(kit.DOCS, page)
        if not os.path.exists(path):
            kit.write_if_changed(path, STUB.format(title=kit.html_escape(title)))
        text = kit.read(path)
        text = kit.replace_block(text, "head", head_block(page))
        text = kit.replace_block(text, "top", top_block(page))
        text = kit.replace_block(text, "bottom", bottom_block(page))
        if kit.get_block(text, "subtopics") is not None:
            text = kit.replace_block(text, "subtopics", subtopics_block(page))
        if kit.get_block(text, "toclist") is not None:
            text = kit.replace_block(text, "toclist", nested_lists())
        changed += kit.write_if_changed(path, text)
    changed += kit.write_if_changed(os.path.join(kit.DOCS, "js", "tocdata.js"), tocdata_js())
    print("navigation: %d file(s) updated" % changed)


if __name__ == "__main__":
    main()
