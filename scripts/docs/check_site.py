#!/usr/bin/env python3
"""Checks the help sites under resources/docs (Russian) and resources/docs/en (English).

For each site:
- every page of the outline exists, as a screen page and as its _print twin
  that links back to it, the whole manual holds every topic in reading order
  with ids used once, and no other page lies at the top level;
- every page is in the site's language (<html lang>) and links to its twin
  in the other language, which exists; twins carry the same ids and the same
  worked examples, so a link to a section works in either language;
- every screen page carries the generated blocks, its <title> and <h1> match
  the outline, its heading number is its place in the outline, every link
  that names a section number ("1.1.5", "section 1.2") names the number of
  the page it leads to, and it has the search box and the contents panel;
- every range, default and number of decimals a page marks (data-range,
  data-default, data-decimals) is the program's (program_tables.py), and
  every input's range is stated somewhere in the site;
- every href, src and CSS url() resolves to a file inside the site (a link
  to the twin into the other site), and every #anchor to an id of the target;
- nothing refers to the network (http://, https://, protocol-relative //):
  the only allowed exception is the SVG namespace declaration;
- the scripts load nothing with fetch or XMLHttpRequest (blocked on file://);
- the search index exists and lists exactly the screen pages;
- the English site's shared files are the Russian site's, byte for byte;
- every text file is valid UTF-8 and no file name starts with a dot;
- the elements of every page are properly closed.
Then the file list names exactly the files of both sites.

Exits with status 1 and a list of problems, or prints a summary.

    python3 scripts/docs/check_site.py [ru] [en] [--tables TABLES.json]
"""
import html.parser
import os
import re
import sys
from urllib.parse import unquote

sys.dont_write_bytecode = True  # keep the source folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sitekit as kit  # noqa: E402
import program_tables  # noqa: E402

TEXT_EXT = {".htm", ".html", ".css", ".js", ".svg", ".txt"}
NETWORK = re.compile(r"(https?:)?//[A-Za-z0-9]", re.I)
SVG_NAMESPACES = re.compile(r'xmlns(:xlink)?="http://www\.w3\.org/(2000/svg|1999/xlink)"')
CSS_URL = re.compile(r"url\(\s*['\"]?([^'\")]+)['\"]?\s*\)")
PAGE_NAME = re.compile(r"^[a-z0-9_]+\.htm$")
OUTLINE_SIZE = 38

# Elements whose end tag must be written; a missing one usually means a slip in a hand-written page.
BALANCED = {"div", "table", "ul", "ol", "dl", "section", "main", "nav", "header", "footer", "figure",
            "h1", "h2", "h3", "h4", "a", "span", "code", "b", "strong", "em", "form", "button", "mark"}
MARKS = ("data-range", "data-default", "data-decimals")

# A number as the pages write it: digits grouped by (no-break) spaces, a point before decimals.
NUMBER = re.compile(r"\d{1,3}(?:[ \u00a0\u202f]\d{3})+(?:\.\d+)?|\d+(?:\.\d+)?")
DECIMAL_WORDS = {
    "ru": {"ноль": 0, "один": 1, "одним": 1, "одного": 1, "два": 2, "двумя": 2, "двух": 2, "три": 3, "тремя": 3,
           "трёх": 3, "четыре": 4, "четырьмя": 4, "четырёх": 4, "шесть": 6,
           "шестью": 6, "шести": 6},
    "en": {"no": 0, "one": 1, "two": 2, "three": 3, "four": 4, "six": 6},
}
# A link whose text names a section: "1.1.5", "1.2.", "раздел 1.2", "section 1.3.4".
SECTION_AT_START = re.compile(r"^(\d+(?:\.\d+)*)\.?(?=\s|$|[,;:)])")
SECTION_NAMED = re.compile(r"(?:раздел\w*|section)\s+(\d+(?:\.\d+)*)\.?", re.I)


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.lang = None
        self.stack = []
        self.unbalanced = []
        self.refs = []   # (attribute, value, line, attributes of the element)
        self.ids = set()
        self.examples = set()
        self.tags = []
        self.h1 = None
        self.h1_number = None
        self._h1 = None
        self._num = None
        self.title = None
        self._title = None
        self._skip_num = 0
        self.links = []  # (href, text, line)
        self._link = None
        self.marks = []  # (attribute, name, text, line)
        self._marks = []  # open marked elements: [tag, depth, attribute, name, line, parts]

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        self.tags.append((tag, a))
        if tag == "html":
            self.lang = a.get("lang")
        if tag in BALANCED:
            self.stack.append((tag, self.getpos()[0]))
        if "id" in a:
            self.ids.add(a["id"])
        if a.get("data-example"):
            self.examples.add(a["data-example"])
        for name in ("href", "src"):
            if a.get(name) is not None:
                self.refs.append((name, a[name], self.getpos()[0], a))
        if "style" in a:
            for url in CSS_URL.findall(a["style"]):
                self.refs.append(("style", url, self.getpos()[0], a))
        if tag == "a" and a.get("href") is not None:
            self._link = [a["href"], [], self.getpos()[0]]
        for m in self._marks:
            if m[0] == tag:
                m[1] += 1
        for attr in MARKS:
            if attr in a:
                self._marks.append([tag, 1, attr, a[attr], self.getpos()[0], []])
        if tag == "h1" and self.h1 is None:
            self._h1 = []
        if tag == "span" and self._h1 is not None and a.get("class") == "num":
            self._skip_num += 1
            self._num = []
        if tag == "title":
            self._title = []

    def handle_endtag(self, tag):
        if tag in BALANCED:
            if self.stack and self.stack[-1][0] == tag:
                self.stack.pop()
            else:
                self.unbalanced.append("line %d: </%s> does not close %s" % (
                    self.getpos()[0], tag, ("<%s> of line %d" % self.stack[-1]) if self.stack else "anything"))
        for m in list(self._marks):
            if m[0] == tag:
                m[1] -= 1
                if m[1] == 0:
                    self._marks.remove(m)
                    self.marks.append((m[2], m[3], "".join(m[5]), m[4]))
        if tag == "a" and self._link is not None:
            self.links.append((self._link[0], re.sub(r"\s+", " ", "".join(self._link[1])).strip(), self._link[2]))
            self._link = None
        if tag == "h1" and self._h1 is not None:
            self.h1 = re.sub(r"\s+", " ", "".join(self._h1)).strip()
            self._h1 = None
        if tag == "span" and self._skip_num:
            self._skip_num -= 1
            if self._num is not None:
                self.h1_number = "".join(self._num).strip()
                self._num = None
        if tag == "title" and self._title is not None:
            self.title = "".join(self._title).strip()
            self._title = None

    def handle_data(self, data):
        if self._h1 is not None and not self._skip_num:
            self._h1.append(data)
        if self._num is not None:
            self._num.append(data)
        if self._title is not None:
            self._title.append(data)
        if self._link is not None:
            self._link[1].append(data)
        for m in self._marks:
            m[5].append(data)


def numbers_in(text):
    """(value, decimals shown) of every number in the text."""
    out = []
    for m in NUMBER.finditer(text):
        digits = re.sub(r"[ \u00a0\u202f]", "", m.group(0))
        out.append((float(digits), len(digits.split(".", 1)[1]) if "." in digits else 0))
    return out


def same(a, b):
    return abs(a - b) <= 1e-9 * max(1.0, abs(a), abs(b))


def check_mark(site, attr, name, text, tables):
    """Problems of one marked statement about an input, as texts."""
    entry = tables.get(name)
    if entry is None:
        return ["%s=%r is not an input the program has" % (attr, name)]
    decimals = int(entry["decimals"])

    def shown(value, places, what):
        if places not in (0, decimals):
            return ["%s %s shows %d decimals, the field has %d" % (what, _fmt(value), places, decimals)]
        return []

    if attr == "data-range":
        left, sep, right = text.partition("…")
        low, high = numbers_in(left), numbers_in(right)
        if not sep or not low or not high:
            return ["%s=%r: %r is not a range \"A … B\"" % (attr, name, text)]
        (lo, lo_places), (hi, hi_places) = low[-1], high[0]
        problems = []
        if not same(lo, entry["minimum"]) or not same(hi, entry["maximum"]):
            problems.append("%s=%r: the page says %s … %s, the program %s … %s" % (
                attr, name, _fmt(lo), _fmt(hi), _fmt(entry["minimum"]), _fmt(entry["maximum"])))
        problems += ["%s=%r: %s" % (attr, name, p) for p in shown(lo, lo_places, "minimum")
                     + shown(hi, hi_places, "maximum")]
        return problems
    if attr == "data-default":
        if "default" not in entry:
            return ["%s=%r: the program has no default for it" % (attr, name)]
        found = numbers_in(text)
        if not found:
            return ["%s=%r: %r holds no number" % (attr, name, text)]
        value, places = found[0]
        problems = []
        if not same(value, entry["default"]):
            problems.append("%s=%r: the page says %s, the program %s" % (attr, name, _fmt(value),
                                                                         _fmt(entry["default"])))
        return problems + ["%s=%r: %s" % (attr, name, p) for p in shown(value, places, "default")]
    # data-decimals: a digit or a number word of the site's language.
    word = text.strip().lower()
    count = int(word) if word.isdigit() else DECIMAL_WORDS[site.lang].get(word)
    if count is None:
        return ["%s=%r: %r is not a number of decimals" % (attr, name, text)]
    if count != decimals:
        return ["%s=%r: the page says %d decimals, the field has %d" % (attr, name, count, decimals)]
    return []


def _fmt(value):
    return ("%.10f" % value).rstrip("0").rstrip(".")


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


def twin_target(site, origin, ref):
    """The file of the other site a twin link leads to, relative to that site, or None."""
    other = kit.SITES[site.other]
    path = unquote(ref.split("#", 1)[0])
    full = os.path.normpath(os.path.join(site.folder, os.path.dirname(origin), path))
    rel = os.path.relpath(full, other.folder).replace(os.sep, "/")
    return None if rel.startswith("..") else rel


class SiteCheck:
    def __init__(self, site, tables, problems):
        self.site = site
        self.tables = tables
        self.problems = problems
        self.files = kit.site_files(site)
        self.file_set = set(self.files)
        self.texts = {}
        self.parsed = {}
        self.references = 0

    def problem(self, where, text):
        self.problems.append("%s%s: %s" % (self.site.prefix, where, text))

    def run(self):
        self.layout()
        self.read_texts()
        self.parse_pages()
        self.screen_pages()
        self.manual()
        self.references_resolve()
        self.stated_inputs()
        self.search_index()
        self.screenshots()
        if self.site.prefix:
            self.shared_copies()

    def layout(self):
        outline_pages = kit.pages()
        expected = set(outline_pages) | {kit.print_name(p) for p in outline_pages} | {kit.MANUAL_PAGE}
        if len(outline_pages) != OUTLINE_SIZE:
            self.problem("outline", "%d topics instead of %d" % (len(outline_pages), OUTLINE_SIZE))
        for page in sorted(expected):
            if page not in self.file_set:
                self.problem(page, "missing")
        for f in self.files:
            if "/" not in f and f.endswith(".htm") and f not in expected:
                self.problem(f, "page is not in the outline")
            if f.endswith(".htm") and not PAGE_NAME.match(os.path.basename(f)):
                self.problem(f, "page name is not lower-case transliteration")
            if any(part.startswith(".") for part in f.split("/")):
                self.problem(f, "hidden file")

    def read_texts(self):
        for f in self.files:
            if os.path.splitext(f)[1].lower() not in TEXT_EXT and f != "filelist":
                continue
            try:
                with open(self.site.path(f), encoding="utf-8") as fh:
                    text = fh.read()
            except UnicodeDecodeError as e:
                self.problem(f, "not UTF-8 (%s)" % e)
                continue
            self.texts[f] = text
            scan = SVG_NAMESPACES.sub("", text) if f.endswith(".svg") else text
            for m in NETWORK.finditer(scan):
                line = scan.count("\n", 0, m.start()) + 1
                # "//" also starts comments in scripts; only a URL-like use is a reference.
                if f.endswith(".js") and not m.group(1):
                    continue
                self.problem("%s:%d" % (f, line), "network reference %r" % scan[m.start():m.start() + 40])
            if f.endswith(".js") and re.search(r"\bfetch\s*\(|XMLHttpRequest", text):
                self.problem(f, "uses fetch/XMLHttpRequest, which file:// pages may not use")

    def parse_pages(self):
        for f, text in self.texts.items():
            if not f.endswith(".htm"):
                continue
            p = Page()
            p.feed(text)
            p.close()
            self.parsed[f] = p
            for slip in p.unbalanced[:5]:
                self.problem(f, slip)
            for tag, line in p.stack[:5]:
                self.problem(f, "<%s> of line %d is never closed" % (tag, line))
            for tag, _, attr, name, line, _ in p._marks:
                self.problem(f, "<%s %s=%r> of line %d is never closed" % (tag, attr, name, line))
            if p.lang != self.site.lang:
                self.problem(f, "<html lang=%r> instead of %r" % (p.lang, self.site.lang))
            twin = self.site.twin_href(f)
            if not any(t == "a" and "lang-twin" in a.get("class", "") and a.get("href") == twin for t, a in p.tags):
                self.problem(f, "no link to its twin in the other language (%s)" % twin)

    def screen_pages(self):
        site = self.site
        other = kit.SITES[site.other]
        for number, title, page in site.outline():
            text = self.texts.get(page)
            if text is None:
                continue
            p = self.parsed[page]
            for marker in kit.MARKERS + ("content",):
                if "<!-- %s:begin -->" % marker not in text or "<!-- %s:end -->" % marker not in text:
                    self.problem(page, "marker %s missing" % marker)
            if '<meta charset="utf-8">' not in text:
                self.problem(page, "no UTF-8 charset declaration")
            if p.h1 != title:
                self.problem(page, "h1 %r differs from the outline title %r" % (p.h1, title))
            if (p.h1_number or "") != number:
                self.problem(page, "h1 is numbered %r, its place in the outline is %r" % (p.h1_number or "",
                                                                                          number))
            if not p.title or not p.title.startswith(site.full_title(page)):
                self.problem(page, "title %r does not start with %r" % (p.title, site.full_title(page)))
            if not any(t == "form" and "search-form" in a.get("class", "") for t, a in p.tags):
                self.problem(page, "no search box")
            if "toc-tree" not in p.ids:
                self.problem(page, "no contents panel")
            if not any(t == "a" and a.get("href") == kit.print_name(page) for t, a in p.tags):
                self.problem(page, "no link to its printable twin")
            russian_title = kit.SITES["ru"].entry(page)[1]
            if number and kit.transliterate(russian_title) + ".htm" != page and page not in kit.NAMED_BY_HAND:
                self.problem(page, "file name is not the transliterated title (%s.htm)"
                             % kit.transliterate(russian_title))
            self.section_links(page, p)
            twin_path = other.path(page)
            if os.path.exists(twin_path):
                twin = Page()
                twin.feed(kit.read(twin_path))
                twin.close()
                if p.ids != twin.ids:
                    self.problem(page, "ids differ from its twin in %s: only here %s, only there %s" % (
                        other.prefix or "the Russian site", sorted(p.ids - twin.ids), sorted(twin.ids - p.ids)))
                if p.examples != twin.examples:
                    self.problem(page, "worked examples differ from its twin: only here %s, only there %s" % (
                        sorted(p.examples - twin.examples), sorted(twin.examples - p.examples)))
            printed = self.texts.get(kit.print_name(page))
            if printed is not None:
                name = kit.print_name(page)
                if "<script" in printed:
                    self.problem(name, "printable page carries scripts")
                if "lumetra_print.css" not in printed:
                    self.problem(name, "printable page lacks the print style sheet")
                if "search-form" in printed or "toc-tree" in printed:
                    self.problem(name, "printable page carries navigation")
                if name in self.parsed and not any(
                        t == "a" and a.get("href") == page for t, a in self.parsed[name].tags):
                    self.problem(name, "printable page does not link back to %s" % page)

    def section_links(self, page, p):
        numbers = {name: number.rstrip(".") for number, _, name in self.site.outline() if number}
        for href, text, line in p.links:
            target = unquote(href.split("#", 1)[0].split("?", 1)[0]) or page
            if target not in numbers:
                continue
            named = [m.group(1) for m in SECTION_NAMED.finditer(text)]
            start = SECTION_AT_START.match(text)
            if start:
                named.append(start.group(1))
            for n in named:
                if n != numbers[target]:
                    self.problem("%s:%d" % (page, line), "link %r to %s names section %s, the page is %s" % (
                        text, target, n, numbers[target]))

    def manual(self):
        manual = self.texts.get(kit.MANUAL_PAGE)
        if manual is None:
            return
        sections = re.findall(r'<section class="manual-topic[^"]*" id="([^"]*)"', manual)
        wanted = [os.path.splitext(name)[0] for _, _, name in self.site.topics()]
        if sections != wanted:
            self.problem(kit.MANUAL_PAGE, "topics %s instead of the outline's %s" % (sections, wanted))
        ids = re.findall(r'\bid="([^"]*)"', manual)
        for twice in sorted({i for i in ids if ids.count(i) > 1}):
            self.problem(kit.MANUAL_PAGE, "id %r used more than once" % twice)
        if "<script" in manual or "lumetra_print.css" not in manual:
            self.problem(kit.MANUAL_PAGE, "carries scripts or lacks the print style sheet")

    def references_resolve(self):
        other = kit.SITES[self.site.other]
        other_files = None
        for f, p in self.parsed.items():
            for attr, ref, line, attributes in p.refs:
                self.references += 1
                where = "%s:%d" % (f, line)
                if re.match(r"^[a-z][a-z0-9+.-]*:", ref, re.I) or ref.startswith("//"):
                    self.problem(where, "%s=%r leaves the site" % (attr, ref))
                    continue
                if attributes.get("hreflang") == other.lang:
                    # The twin in the other language: a file of the other site.
                    if other_files is None:
                        other_files = set(kit.site_files(other))
                    target = twin_target(self.site, f, ref)
                    if target is None or target not in other_files:
                        self.problem(where, "%s=%r: no such page in the %s site" % (attr, ref, other.lang))
                    continue
                target = resolve(f, ref)
                if target is None:
                    self.problem(where, "%s=%r points outside the site" % (attr, ref))
                    continue
                if self.site.prefix == "" and any(target.startswith(s.prefix) for s in kit.SITES.values()
                                                  if s.prefix):
                    self.problem(where, "%s=%r leads into the other site without hreflang" % (attr, ref))
                    continue
                if target not in self.file_set:
                    self.problem(where, "%s=%r: %s does not exist" % (attr, ref, target))
                    continue
                if "#" in ref:
                    anchor = unquote(ref.split("#", 1)[1])
                    if anchor and target in self.parsed and anchor not in self.parsed[target].ids:
                        self.problem(where, "%s=%r: no id %r in %s" % (attr, ref, anchor, target))
        for f, text in self.texts.items():
            if not f.endswith(".css"):
                continue
            for m in CSS_URL.finditer(text):
                ref = m.group(1).strip()
                self.references += 1
                if re.match(r"^[a-z][a-z0-9+.-]*:", ref, re.I):
                    self.problem(f, "url(%s) leaves the site" % ref)
                    continue
                target = resolve(f, ref)
                if target is None or target not in self.file_set:
                    self.problem(f, "url(%s) does not resolve" % ref)

    def stated_inputs(self):
        stated = set()
        for number, _, page in self.site.outline():
            p = self.parsed.get(page)
            if p is None:
                continue
            for attr, name, text, line in p.marks:
                for slip in check_mark(self.site, attr, name, text, self.tables):
                    self.problem("%s:%d" % (page, line), slip)
                if attr == "data-range":
                    stated.add(name)
        for name in sorted(set(program_tables.STATED) - stated):
            self.problem("inputs", "no page states the range of %s (data-range=%r)" % (name, name))

    def search_index(self):
        index_dir = kit.SEARCH_DIR + "/"
        for name in ("pages.js", "prefix.js", "texts.js"):
            if index_dir + name not in self.file_set:
                self.problem(index_dir + name, "missing; run build_search_index.py")
        pages_js = self.texts.get(index_dir + "pages.js", "")
        for page in kit.pages():
            if '"%s"' % page not in pages_js:
                self.problem(index_dir + "pages.js", "%s is not indexed" % page)
        if not any(f.startswith(index_dir + "s_") for f in self.files):
            self.problem(index_dir, "no per-character files")

    def screenshots(self):
        for name, _ in self.site.screenshots():
            if name not in self.file_set:
                self.problem(name, "missing; run make_placeholders.py or the screenshot tool")

    def shared_copies(self):
        source = kit.SITES["ru"]
        for relative in kit.site_files(source):
            if not kit.is_shared(relative):
                continue
            if relative not in self.file_set:
                self.problem(relative, "shared file missing; run copy_shared_files.py")
            elif kit.read_bytes(source.path(relative)) != kit.read_bytes(self.site.path(relative)):
                self.problem(relative, "differs from the Russian site's; run copy_shared_files.py")


def main():
    args = sys.argv[1:]
    tables_path = None
    if "--tables" in args:
        i = args.index("--tables")
        if i + 1 >= len(args):
            raise SystemExit("--tables needs a JSON file")
        tables_path = args[i + 1]
        del args[i:i + 2]
    problems = []
    try:
        tables = program_tables.load(tables_path)
    except (program_tables.TableError, OSError, ValueError) as e:
        print("check_site: the program's tables could not be read: %s" % e)
        return 1
    checked = []
    for site in kit.sites_from_args([sys.argv[0]] + args):
        check = SiteCheck(site, tables, problems)
        check.run()
        checked.append(check)

    # The file list names exactly the files of both sites.
    import make_filelist
    path = os.path.join(kit.DOCS, make_filelist.NAME)
    if not os.path.exists(path):
        problems.append("%s: missing; run make_filelist.py" % make_filelist.NAME)
    elif kit.read(path) != make_filelist.listing():
        problems.append("%s: out of date; run make_filelist.py" % make_filelist.NAME)

    if problems:
        print("check_site: %d problem(s)" % len(problems))
        for line in problems:
            print("  " + line)
        return 1
    for check in checked:
        print("check_site (%s): OK — %d files, %d pages, %d references checked"
              % (check.site.lang, len(check.files), len(check.parsed), check.references))
    return 0


if __name__ == "__main__":
    sys.exit(main())
