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

Both sites get the same set; each printable page also links to its twin
in the other language.

    python3 scripts/docs/make_print_pages.py [ru] [en]
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sitekit as kit  # noqa: E402

FRAME = """<!DOCTYPE html>
<html lang="{lang}">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>{head_title}</title>
<link rel="stylesheet" href="lumetra_print.css">
</head>
<body class="{body_class}">
{nav}
<div class="print-header">{header}</div>
{content}
<div class="print-footer">{footer}</div>
</body>
</html>
"""

NAV = ('<nav class="print-nav" aria-label="{label}"><a href="{0}">{1}</a> · <a href="{2}">{3}</a> · '
       '<a href="{4}" class="lang-twin" hreflang="{lang}" lang="{lang}">{5}</a></nav>')

MANUAL_CONTENT = """<h1 class="manual-title">{title}</h1>
<p>{lead}</p>
<nav class="manual-contents" aria-label="{contents}">
<h2 id="{contents_id}">{contents}</h2>
{toc}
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


def printable_content(site, page):
    content = kit.content_of(kit.read(site.path(page))).strip("\n")
    return kit.WORKED_EXAMPLE_DATA_RE.sub("", content)


def stem(page):
    return os.path.splitext(page)[0]


def manual_section(site, page, topics, pages):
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

    content = ID.sub(lambda m: 'id="%s--%s"' % (own, m.group(1)), printable_content(site, page))
    content = HREF.sub(link, content)
    number = site.entry(page)[0]
    breaks = " manual-part" if kit.depth(number) <= 2 else ""
    return '<section class="manual-topic%s" id="%s">\n%s\n</section>' % (breaks, own, content)


def manual_contents(topics):
    rows = ['<ul class="manual-toc">']
    for number, title, page in topics:
        rows.append('<li class="level-%d"><a href="#%s"><span class="num">%s</span> %s</a></li>'
                    % (kit.depth(number), stem(page), number, kit.html_escape(title)))
    rows.append("</ul>")
    return "\n".join(rows)


def manual_page(site, pages):
    t = site.texts
    topics = site.topics()
    names = {name for _, _, name in topics}
    content = MANUAL_CONTENT.format(title=t["site_title"], lead=t["manual_lead"], contents=t["toc_caption"],
                                    contents_id=t["manual_contents_id"], toc=manual_contents(topics),
                                    topics="\n".join(manual_section(site, p, names, pages) for _, _, p in topics))
    title = t["manual_title"]
    return FRAME.format(lang=site.lang, head_title=t["print_title"] % title, body_class="print manual",
                        header=t["print_header"] % (kit.HELP_VERSION, title),
                        nav=NAV.format("lumetra.htm", t["manual_screen"], "oglavlenie.htm", t["contents"],
                                       site.twin_href(kit.MANUAL_PAGE), t["manual_twin"], label=t["print_other"],
                                       lang=site.other),
                        content=content,
                        footer=t["manual_footer"] % (kit.HELP_VERSION, kit.MANUAL_PAGE))


def build(site):
    t = site.texts
    pages = set(kit.pages())
    changed = 0
    for _, _, page in site.outline():
        content = retarget(printable_content(site, page), pages)
        title = kit.html_escape(site.full_title(page))
        out = FRAME.format(lang=site.lang, head_title=t["print_title"] % title, body_class="print",
                           header=t["print_header"] % (kit.HELP_VERSION, title),
                           nav=NAV.format(page, t["print_screen"], kit.MANUAL_PAGE, t["manual_print"],
                                          site.twin_href(kit.print_name(page)), t["print_twin"],
                                          label=t["print_other"], lang=site.other),
                           content=content,
                           footer=t["print_footer"] % (page, title, page))
        changed += kit.write_if_changed(site.path(kit.print_name(page)), out)
    changed += kit.write_if_changed(site.path(kit.MANUAL_PAGE), manual_page(site, pages))
    return changed, len(pages) + 1


def main():
    for site in kit.sites_from_args(sys.argv):
        changed, total = build(site)
        print("print pages (%s): %d of %d updated" % (site.lang, changed, total))


if __name__ == "__main__":
    main()
