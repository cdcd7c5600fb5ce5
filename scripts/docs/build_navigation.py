#!/usr/bin/env python3
"""Refreshes the generated parts of the help sites from the outline.

For every screen page listed in sitekit.OUTLINE, in each site, it rewrites the
blocks between the marker comments head, top and bottom (page title, style
sheets, header with the search box and the link to the page's twin in the
other language, contents panel, breadcrumbs, previous/next links, scripts)
and, where a page has them, the subtopics and toclist blocks. It also writes
each site's js/tocdata.js, the static data of the contents tree: a plain
script, because pages opened from file:// may not fetch data files.

A missing page is created as a stub with empty content, so a new topic only
needs a line in the outline and then its text.

    python3 scripts/docs/build_navigation.py [ru] [en]
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sitekit as kit  # noqa: E402

STUB = """<!DOCTYPE html>
<html lang="{lang}">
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
<h1>{number}{title}</h1>
<!-- content:end -->
</main>
<!-- bottom:begin -->
<!-- bottom:end -->
</body>
</html>
"""

SCRIPTS = ["js/tocdata.js", "js/stem.js", "js/toc.js", "js/search.js", "js/imageview.js", "js/page.js"]


def reading_order():
    return kit.pages()


def head_block(site, page):
    t = site.texts
    title = site.full_title(page)
    other = kit.SITES[site.other]
    return "\n".join([
        '<meta name="viewport" content="width=device-width, initial-scale=1">',
        "<title>%s — %s</title>" % (kit.html_escape(title), t["site_title"]),
        '<link rel="icon" type="image/svg+xml" href="i/favicon.svg">',
        '<link rel="stylesheet" href="lumetra.css">',
        '<link rel="stylesheet" href="css/toc.css">',
        '<link rel="stylesheet" href="css/search.css">',
        '<link rel="alternate" media="print" href="%s">' % kit.print_name(page),
        '<link rel="alternate" hreflang="%s" href="%s">' % (other.lang, site.twin_href(page)),
    ])


def breadcrumbs(site, page):
    t = site.texts
    parts = [] if page == "index.htm" else ['<a href="index.htm">%s</a>' % t["help"]]
    number = site.entry(page)[0]
    if number:
        if number != "1.":
            parts.append('<a href="lumetra.htm">%s</a>' % kit.html_escape(site.full_title("lumetra.htm")))
        for n, title, f in site.ancestors(page):
            if n != "1.":
                parts.append('<a href="%s">%s %s</a>' % (f, n, kit.html_escape(title)))
    parts.append('<span aria-current="page">%s</span>' % kit.html_escape(site.full_title(page)))
    return '<nav class="breadcrumbs" aria-label="%s">%s</nav>' % (
        t["path"], ' <span class="sep">›</span> '.join(parts))


def twin_link(site, page):
    t = site.texts
    other = kit.SITES[site.other]
    return ('<a href="%s" class="lang-twin" hreflang="%s" lang="%s" title="%s">%s</a>'
            % (site.twin_href(page), other.lang, other.lang, t["twin_title"], t["twin"]))


def top_block(site, page):
    t = site.texts
    return "\n".join([
        '<a class="skip-link" href="#content">%s</a>' % t["skip"],
        '<header class="site-header">',
        '<a class="brand" href="lumetra.htm"><img src="header.svg" width="320" height="48" '
        'alt="%s"></a>' % t["brand_alt"],
        '<form class="search-form" action="%s" method="get" role="search">' % page,
        '<input type="search" name="q" class="search-input" placeholder="%s" '
        'autocomplete="off" aria-label="%s">' % (t["search"], t["search"]),
        '<button type="submit" class="search-button" title="%s">'
        '<img src="i/search.svg" width="16" height="16" alt="%s"></button>' % (t["search_button"], t["search_button"]),
        '</form>',
        '<nav class="header-links" aria-label="%s">' % t["sections"],
        '<a href="index.htm">%s</a>' % t["home"],
        '<a href="oglavlenie.htm">%s</a>' % t["contents"],
        '<a href="%s" class="print-link"><img src="i/print.svg" width="16" height="16" alt=""> '
        '%s</a>' % (kit.print_name(page), t["print"]),
        twin_link(site, page),
        '</nav>',
        '</header>',
        '<div class="layout">',
        '<nav class="toc-panel" id="toc-panel" aria-label="%s">' % t["toc_label"],
        '<div class="toc-head"><span class="toc-caption">%s</span>'
        '<button type="button" class="toc-all" data-toc="expand" title="%s">'
        '<img src="i/expand_all.svg" width="16" height="16" alt="%s"></button>'
        '<button type="button" class="toc-all" data-toc="collapse" title="%s">'
        '<img src="i/collapse_all.svg" width="16" height="16" alt="%s"></button></div>'
        % (t["toc_caption"], t["expand"], t["expand"], t["collapse"], t["collapse"]),
        '<div id="toc-tree" class="toc-tree"><p class="toc-fallback">'
        '<a href="oglavlenie.htm">%s</a></p></div>' % t["contents"],
        '</nav>',
        '<div class="page">',
        '<section id="search-results" class="search-results" hidden aria-live="polite"></section>',
        breadcrumbs(site, page),
    ])


def pager(site, page):
    order = reading_order()
    i = order.index(page)
    links = []
    if i > 0:
        prev = order[i - 1]
        links.append('<a class="prev" href="%s" rel="prev"><img src="i/prev.svg" width="16" height="16" alt="">'
                     ' %s</a>' % (prev, kit.html_escape(site.full_title(prev))))
    else:
        links.append('<span class="prev"></span>')
    up = site.parent(page)
    if up:
        links.append('<a class="up" href="%s">%s%s</a>' % (up[2], site.texts["up"],
                                                          kit.html_escape(site.full_title(up[2]))))
    if i + 1 < len(order):
        nxt = order[i + 1]
        links.append('<a class="next" href="%s" rel="next">%s <img src="i/next.svg" width="16" height="16" alt="">'
                     '</a>' % (nxt, kit.html_escape(site.full_title(nxt))))
    return '<nav class="pager" aria-label="%s">%s</nav>' % (site.texts["pager"], "".join(links))


def bottom_block(site, page):
    t = site.texts
    lines = [
        pager(site, page),
        '</div>',
        '</div>',
        '<footer class="site-footer">%s '
        '<a href="oglavlenie.htm">%s</a> · <a href="%s">%s</a> · '
        '<a href="%s">%s</a></footer>'
        % (t["footer"] % kit.HELP_VERSION, t["contents"], kit.print_name(page), t["print"], kit.MANUAL_PAGE,
           t["manual_print"]),
    ]
    lines += ['<script src="%s"></script>' % s for s in SCRIPTS]
    return "\n".join(lines)


def subtopics_block(site, page):
    items = ['<li><a href="%s">%s %s</a></li>' % (f, n, kit.html_escape(t)) for n, t, f in site.children(page)]
    return '<ul class="subtopics">\n%s\n</ul>' % "\n".join(items)


def nested_lists(site):
    """The full outline as nested lists, for the contents page."""
    tree = build_tree(site)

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


def build_tree(site):
    root = []
    stack = []  # (depth, node)
    for number, title, name in site.topics():
        node = {"n": number, "t": title, "f": name, "c": []}
        d = kit.depth(number)
        while stack and stack[-1][0] >= d:
            stack.pop()
        (stack[-1][1]["c"] if stack else root).append(node)
        stack.append((d, node))
    return root


def tocdata_js(site):
    # The whole manual closes the tree, without a number of its own.
    tree = build_tree(site) + [{"n": "", "t": site.texts["manual_print"], "f": kit.MANUAL_PAGE, "c": []}]
    data = json.dumps(tree, ensure_ascii=False, indent=1)
    return ("// Generated by scripts/docs/build_navigation.py from the outline; do not edit.\n"
            "// A plain script rather than a data file: pages opened from file:// may not fetch.\n"
            "window.LUMETRA_TOC = %s;\n" % data)


def build(site):
    changed = 0
    for number, title, page in site.outline():
        path = site.path(page)
        if not os.path.exists(path):
            shown = '<span class="num">%s</span>' % number if number else ""
            kit.write_if_changed(path, STUB.format(lang=site.lang, number=shown, title=kit.html_escape(title)))
        text = kit.read(path)
        text = kit.replace_block(text, "head", head_block(site, page))
        text = kit.replace_block(text, "top", top_block(site, page))
        text = kit.replace_block(text, "bottom", bottom_block(site, page))
        if kit.get_block(text, "subtopics") is not None:
            text = kit.replace_block(text, "subtopics", subtopics_block(site, page))
        if kit.get_block(text, "toclist") is not None:
            text = kit.replace_block(text, "toclist", nested_lists(site))
        changed += kit.write_if_changed(path, text)
    changed += kit.write_if_changed(site.path("js", "tocdata.js"), tocdata_js(site))
    return changed


def main():
    for site in kit.sites_from_args(sys.argv):
        print("navigation (%s): %d file(s) updated" % (site.lang, build(site)))


if __name__ == "__main__":
    main()
