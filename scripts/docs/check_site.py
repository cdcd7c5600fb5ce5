#!/usr/bin/env python3
"""Checks the help site under resources/docs before it is compiled in.

- every page of the outline exists, as a screen page and as its _print twin
  that links back to it, the whole manual holds every topic in reading order
  with ids used once, and no other page lies at the top level;
- every screen page carries the generated blocks, its <title> and <h1> match
  the outline, and it has the search box and the contents panel;
- every href, src and CSS url() resolves to a file inside the site, and every
  #anchor to an id of the target page;
- nothing refers to the network (http://, https://, protocol-relative //):
  the only allowed exception is the SVG namespace declaration;
- the scripts load nothing with fetch or XMLHttpRequest (blocked on file://);
- the search index exists and lists exactly the screen pages;
- the file list names exactly the files of the site;
- every text file is valid UTF-8 and no file name starts with a dot;
- the elements of every page are properly closed.

Exits with status 1 and a list of problems, or prints a summary.

    python3 scripts/docs/check_site.py
"""
import html.parser
import os
import re
import sys
from urllib.parse import unquote

sys.dont_write_bytecode = True  # keep the source folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sitekit as kit  # noqa: E402

TEXT_EXT = {".htm", ".html", ".css", ".js", ".svg", ".txt"}
NETWORK = re.compile(r"(https?:)?//[A-Za-z0-9]", re.I)
SVG_NAMESPACES = re.compile(r'xmlns(:xlink)?="http://www\.w3\.org/(2000/svg|1999/xlink)"')
CSS_URL = re.compile(r"url\(\s*['\"]?([^'\")]+)['\"]?\s*\)")
PAGE_NAME = re.compile(r"^[a-z0-9_]+\.htm$")


# Elements whose end tag must be written; a missing one usually means a slip in a hand-written page.
BALANCED = {"div", "table", "ul", "ol", "dl", "section", "main", "nav", "header", "footer", "figure",
            "h1", "h2", "h3", "h4", "a", "span", "code", "b", "strong", "em", "form", "button", "mark"}


class Refs(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.unbalanced = []
        self.refs = []   # (attribute, value, line)
        self.ids = set()
        self.tags = []
        self.h1 = None
        self._h1 = None
        self.title = None
        self._title = None
        self._skip_num = 0

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        self.tags.append((tag, a))
        if tag in BALANCED:
            self.stack.append((tag, self.getpos()[0]))
        if "id" in a:
            self.ids.add(a["id"])
        for name in ("href", "src"):
            if a.get(name) is not None:
                self.refs.append((name, a[name], self.getpos()[0]))
        if "style" in a:
            for url in CSS_URL.findall(a["style"]):
                self.refs.append(("style", url, self.getpos()[0]))
        if tag == "h1" and self.h1 is None:
            self._h1 = []
        if tag == "span" and self._h1 is not None and a.get("class") == "num":
            self._skip_num += 1
        if tag == "title":
            self._title = []

    def handle_endtag(self, tag):
        if tag in BALANCED:
            if self.stack and self.stack[-1][0] == tag:
                self.stack.pop()
            else:
                self.unbalanced.append("line %d: </%s> does not close %s" % (
                    self.getpos()[0], tag, ("<%s> of line %d" % self.stack[-1]) if self.stack else "anything"))
        if tag == "h1" and self._h1 is not None:
            self.h1 = re.sub(r"\s+", " ", "".join(self._h1)).strip()
            self._h1 = None
        if tag == "span" and self._skip_num:
            self._skip_num -= 1
        if tag == "title" and self._title is not None:
            self.title = "".join(self._title).strip()
            self._title = None

    def handle_data(self, data):
        if self._h1 is not None and not self._skip_num:
            self._h1.append(data)
        if self._title is not None:
            self._title.append(data)


def site_files():
    out = []
    for base, dirs, files in os.walk(kit.DOCS):
        dirs.sort()
        for f in sorted(files):
            out.append(os.path.relpath(os.path.join(base, f), kit.DOCS).replace(os.sep, "/"))
    return out


def resolve(origin, ref):
    """Site-relative path of a reference, or None when it leaves the site."""
    path = unquote(ref.split("#", 1)[0].split("?", 1)[0])
    if not path:
        return origin
    base = os.path.dirname(origin)
    joined = os.path.normpath(os.path.join(base, path)).replace(os.sep, "/")
    if joined.startswith("../") or joined == ".." or os.path.isabs(path):
        return None
    return joined


def main():
    problems = []
    files = site_files()
    file_set = set(files)
    parsed = {}

    def problem(where, text):
        problems.append("%s: %s" % (where, text))

    # Pages of the outline and nothing else at the top level.
    outline_pages = [name for _, _, name in kit.OUTLINE]
    expected = set(outline_pages) | {kit.print_name(p) for p in outline_pages} | {kit.MANUAL_PAGE}
    if len(outline_pages) != 30:
        problem("outline", "%d topics instead of 30" % len(outline_pages))
    for page in sorted(expected):
        if page not in file_set:
            problem(page, "missing")
    for f in files:
        if "/" not in f and f.endswith(".htm") and f not in expected:
            problem(f, "page is not in the outline")
        if f.endswith(".htm") and not PAGE_NAME.match(os.path.basename(f)):
            problem(f, "page name is not lower-case transliteration")
        if any(part.startswith(".") for part in f.split("/")):
            problem(f, "hidden file")

    # Text files: UTF-8, no network references, no fetch.
    texts = {}
    for f in files:
        if os.path.splitext(f)[1].lower() not in TEXT_EXT:
            continue
        try:
            with open(os.path.join(kit.DOCS, f), encoding="utf-8") as fh:
                text = fh.read()
        except UnicodeDecodeError as e:
            problem(f, "not UTF-8 (%s)" % e)
            continue
        texts[f] = text
        scan = SVG_NAMESPACES.sub("", text) if f.endswith(".svg") else text
        for m in NETWORK.finditer(scan):
            line = scan.count("\n", 0, m.start()) + 1
            # "//" also starts comments in scripts; only a URL-like use is a reference.
            if f.endswith(".js") and not m.group(1):
                continue
            problem("%s:%d" % (f, line), "network reference %r" % scan[m.start():m.start() + 40])
        if f.endswith(".js") and re.search(r"\bfetch\s*\(|XMLHttpRequest", text):
            problem(f, "uses fetch/XMLHttpRequest, which file:// pages may not use")

    # Parse every page.
    for f, text in texts.items():
        if f.endswith(".htm"):
            p = Refs()
            p.feed(text)
            p.close()
            parsed[f] = p
            for slip in p.unbalanced[:5]:
                problem(f, slip)
            for tag, line in p.stack[:5]:
                problem(f, "<%s> of line %d is never closed" % (tag, line))

    # Screen pages: blocks, titles, furniture.
    for number, title, page in kit.OUTLINE:
        text = texts.get(page)
        if text is None:
            continue
        p = parsed[page]
        for marker in kit.MARKERS + ("content",):
            if "<!-- %s:begin -->" % marker not in text or "<!-- %s:end -->" % marker not in text:
                problem(page, "marker %s missing" % marker)
        if '<meta charset="utf-8">' not in text:
            problem(page, "no UTF-8 charset declaration")
        if p.h1 != title:
            problem(page, "h1 %r differs from the outline title %r" % (p.h1, title))
        if not p.title or not p.title.startswith(kit.full_title(page)):
            problem(page, "title %r does not start with %r" % (p.title, kit.full_title(page)))
        if not any(t == "form" and "search-form" in a.get("class", "") for t, a in p.tags):
            problem(page, "no search box")
        if "toc-tree" not in p.ids:
            problem(page, "no contents panel")
        if not any(t == "a" and a.get("href") == kit.print_name(page) for t, a in p.tags):
            problem(page, "no link to its printable twin")
        if number and kit.transliterate(title) + ".htm" != page and page not in (
                "lumetra.htm", "4x_format_1.htm", "3x_format_1.htm", "4x_format_2.htm", "3x_format_2.htm"):
            problem(page, "file name is not the transliterated title (%s.htm)" % kit.transliterate(title))
        printed = texts.get(kit.print_name(page))
        if printed is not None:
            if "<script" in printed:
                problem(kit.print_name(page), "printable page carries scripts")
            if "lumetra_print.css" not in printed:
                problem(kit.print_name(page), "printable page lacks the print style sheet")
            if "search-form" in printed or "toc-tree" in printed:
                problem(kit.print_name(page), "printable page carries navigation")
            if kit.print_name(page) in parsed and not any(
                    t == "a" and a.get("href") == page for t, a in parsed[kit.print_name(page)].tags):
                problem(kit.print_name(page), "printable page does not link back to %s" % page)

    # The whole manual: every topic once, in reading order, no id twice, no scripts.
    manual = texts.get(kit.MANUAL_PAGE)
    if manual is not None:
        sections = re.findall(r'<section class="manual-topic[^"]*" id="([^"]*)"', manual)
        wanted = [os.path.splitext(name)[0] for _, _, name in kit.topics()]
        if sections != wanted:
            problem(kit.MANUAL_PAGE, "topics %s instead of the outline's %s" % (sections, wanted))
        ids = re.findall(r'\bid="([^"]*)"', manual)
        for twice in sorted({i for i in ids if ids.count(i) > 1}):
            problem(kit.MANUAL_PAGE, "id %r used more than once" % twice)
        if "<script" in manual or "lumetra_print.css" not in manual:
            problem(kit.MANUAL_PAGE, "carries scripts or lacks the print style sheet")

    # References.
    count = 0
    for f, p in parsed.items():
        for attr, ref, line in p.refs:
            count += 1
            where = "%s:%d" % (f, line)
            if re.match(r"^[a-z][a-z0-9+.-]*:", ref, re.I) or ref.startswith("//"):
                problem(where, "%s=%r leaves the site" % (attr, ref))
                continue
            target = resolve(f, ref)
            if target is None:
                problem(where, "%s=%r points outside the site" % (attr, ref))
                continue
            if target not in file_set:
                problem(where, "%s=%r: %s does not exist" % (attr, ref, target))
                continue
            if "#" in ref:
                anchor = unquote(ref.split("#", 1)[1])
                if anchor and target in parsed and anchor not in parsed[target].ids:
                    problem(where, "%s=%r: no id %r in %s" % (attr, ref, anchor, target))
    for f, text in texts.items():
        if f.endswith(".css") or f.endswith(".htm"):
            for m in CSS_URL.finditer(text):
                ref = m.group(1).strip()
                if f.endswith(".htm"):
                    continue  # inline styles were checked with the attributes
                count += 1
                if re.match(r"^[a-z][a-z0-9+.-]*:", ref, re.I):
                    problem(f, "url(%s) leaves the site" % ref)
                    continue
                target = resolve(f, ref)
                if target is None or target not in file_set:
                    problem(f, "url(%s) does not resolve" % ref)

    # Search index.
    index_dir = kit.SEARCH_DIR + "/"
    for name in ("pages.js", "prefix.js", "texts.js"):
        if index_dir + name not in file_set:
            problem(index_dir + name, "missing; run build_search_index.py")
    pages_js = texts.get(index_dir + "pages.js", "")
    for page in outline_pages:
        if '"%s"' % page not in pages_js:
            problem(index_dir + "pages.js", "%s is not indexed" % page)
    if not any(f.startswith(index_dir + "s_") for f in files):
        problem(index_dir, "no per-character files")

    # The file list names exactly the files of the site.
    import make_filelist
    listed = texts.get(make_filelist.NAME)
    if listed is None:
        listed = kit.read(os.path.join(kit.DOCS, make_filelist.NAME)) if make_filelist.NAME in file_set else None
    if listed is None:
        problem(make_filelist.NAME, "missing; run make_filelist.py")
    elif listed != make_filelist.listing():
        problem(make_filelist.NAME, "out of date; run make_filelist.py")

    # Screenshots named by the outline module.
    for name, _ in kit.SCREENSHOTS:
        if name not in file_set:
            problem(name, "missing; run make_placeholders.py or the screenshot tool")

    if problems:
        print("check_site: %d problem(s)" % len(problems))
        for line in problems:
            print("  " + line)
        return 1
    print("check_site: OK — %d files, %d pages, %d references checked"
          % (len(files), len(parsed), count))
    return 0


if __name__ == "__main__":
    sys.exit(main())
