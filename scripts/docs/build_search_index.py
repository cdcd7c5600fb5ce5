#!/usr/bin/env python3
"""Builds the client-side full-text index of each help site.

Reads the text of every screen page of the outline and writes plain scripts
into the site's search/ folder, which js/search.js loads with <script>
elements (pages opened from file:// may not fetch files):

  pages.js     the id table: page id -> [file, title, section number]
  prefix.js    the prefix table: first two letters of every indexed stem -> count
  texts.js     the plain text of every page, for the result snippets
  s_XXXX.js    one file per character of the fixed alphabet below (XXXX = its
               code point in hex): stem -> [[page id, score], ...] for the stems
               that begin with it; empty when none does. The fixed alphabet keeps
               the set of files the same whatever the pages say.

Words are runs of letters and digits. A word written as a compound of
several (TotalRAM, PerDayVolumeSizeEstimation) is indexed whole and also by
its parts, split where the case changes; an underscore (max_size) already
parts two words. Words are lower-cased (ё read as е) and lose one common
ending: Russian endings from Cyrillic words, English ones from Latin words
(js/stem.js applies the same rules to the query, and matches a query stem
against every stem it begins). A word in the page title scores 10, in a
heading 3, elsewhere 1.

    python3 scripts/docs/build_search_index.py [ru] [en]
"""
import glob
import html.parser
import json
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sitekit as kit  # noqa: E402

# Must match js/stem.js.
SUFFIXES = [
    "остями", "ениями", "остью", "ениях", "ением", "ению", "ения", "ение", "ении", "ость", "ости",
    "ыми", "ими", "ого", "его", "ому", "ему", "ами", "ями", "ать", "ять", "ить", "еть", "ует", "уют",
    "ают", "яют", "ах", "ях", "ам", "ям", "ом", "ем", "ой", "ей", "ий", "ый", "ая", "яя", "ое", "ее",
    "ые", "ие", "ую", "юю", "ых", "их", "ым", "им", "ов", "ев", "ию", "ия", "ью", "ет", "ут", "ют",
    "а", "я", "о", "е", "ы", "и", "у", "ю", "ь", "й",
]
# English endings, longest first, so that the forms of one word share a stem
# (calculate, calculated, calculation, calculator: "calcul"); a query stem
# then finds every longer stem it begins.
SUFFIXES_EN = [
    "izations", "ization", "ations", "ation", "ators", "ator", "ating", "ated", "ates", "ate",
    "ements", "ement", "ments", "ment", "ities", "ity", "ings", "ing", "ions", "ion", "ness",
    "ies", "ied", "ed", "es", "e", "y", "s",
]
# A final s of these stays: "compress", "status", "analysis".
KEEP_FINAL_S = ("ss", "us", "is")
# "-ing" leaves at least four letters ("setting", but "string" stays), and a
# final y after a vowel stays ("key", "display").
MIN_STEM_ING = 4
VOWELS = "aeiou"
CYRILLIC = re.compile("[а-я]")
LATIN = re.compile("[a-z]")
# Every character a word can begin with after normalize(); ё is read as е.
ALPHABET = "0123456789abcdefghijklmnopqrstuvwxyzабвгдежзийклмнопрстуфхцчшщъыьэюя"
# A word as written: letters of both alphabets and digits.
RAW_WORD = re.compile("[0-9A-Za-zА-Яа-яЁё]+")
# The places inside a compound where a new part begins: a capital after a
# small letter (Total|Ram), or the last capital of a run before a small
# letter (RAM|Size).
PART_BREAK = re.compile("(?<=[a-zа-яё])(?=[A-ZА-ЯЁ])|(?<=[A-ZА-ЯЁ])(?=[A-ZА-ЯЁ][a-zа-яё])")

TITLE_SCORE, HEADING_SCORE, BODY_SCORE = 10, 3, 1
MIN_STEM = 2


def normalize(text):
    return text.lower().replace("ё", "е")


def stem(word):
    if len(word) <= 3:
        return word
    if CYRILLIC.search(word):
        for s in SUFFIXES:
            if len(word) - len(s) >= 3 and word.endswith(s):
                return word[: -len(s)]
        return word
    if LATIN.search(word) and word.isalpha():
        for s in SUFFIXES_EN:
            rest = len(word) - len(s)
            if rest < 3 or not word.endswith(s):
                continue
            if s.startswith("ing") and rest < MIN_STEM_ING:
                continue
            if s == "s" and word.endswith(KEEP_FINAL_S):
                continue
            if s == "y" and word[-2] in VOWELS:
                continue
            return word[:rest]
    return word


def parts(raw):
    """The parts of a compound word as written (TotalRAM: Total, RAM); [] for a plain word."""
    pieces = PART_BREAK.split(raw)
    return pieces if len(pieces) > 1 else []


def words(text):
    """Every word of the text, lower-cased, with the parts of compounds after it."""
    out = []
    for raw in RAW_WORD.findall(text):
        out.append(normalize(raw))
        out.extend(normalize(p) for p in parts(raw))
    return out


def stems(text):
    return [stem(w) for w in words(text)]


class TextCollector(html.parser.HTMLParser):
    """Collects the visible text of a page's content, headings apart."""

    HEADINGS = {"h2", "h3", "h4"}
    BLOCKS = {"p", "div", "li", "tr", "td", "th", "dt", "dd", "h1", "h2", "h3", "h4", "br", "figcaption",
              "table", "ul", "ol", "dl", "pre", "section"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.body = []
        self.headings = []
        self.depth_heading = 0
        self.skip = 0
        self.in_h1 = 0

    def handle_starttag(self, tag, attrs):
        if tag in ("script", "style"):
            self.skip += 1
        if tag in self.HEADINGS:
            self.depth_heading += 1
        if tag == "h1":
            self.in_h1 += 1
        if tag in self.BLOCKS:
            self.body.append(" ")
        if tag == "img":
            alt = dict(attrs).get("alt") or ""
            if alt:
                self.body.append(" " + alt + " ")

    def handle_endtag(self, tag):
        if tag in ("script", "style"):
            self.skip -= 1
        if tag in self.HEADINGS:
            self.depth_heading -= 1
        if tag == "h1":
            self.in_h1 -= 1
        if tag in self.BLOCKS:
            self.body.append(" ")

    def handle_data(self, data):
        if self.skip or self.in_h1:
            return
        if self.depth_heading:
            self.headings.append(data)
        self.body.append(data)


def page_text(path):
    content = kit.content_of(kit.read(path))
    # The generated lists of subtopics and the contents list only repeat other pages' titles.
    content = re.sub(r"<!-- subtopics:begin -->.*?<!-- subtopics:end -->", " ", content, flags=re.S)
    content = re.sub(r"<!-- toclist:begin -->.*?<!-- toclist:end -->", " ", content, flags=re.S)
    collector = TextCollector()
    collector.feed(content)
    collector.close()
    body = re.sub(r"\s+", " ", "".join(collector.body)).strip()
    headings = " ".join(collector.headings)
    return body, headings


def js_file(statement):
    return ("// Generated by scripts/docs/build_search_index.py; do not edit.\n"
            "(function (d) {\n    d.terms = d.terms || {};\n    %s\n})"
            "(window.LUMETRA_SEARCH = window.LUMETRA_SEARCH || {});\n" % statement)


def dumps(value):
    return json.dumps(value, ensure_ascii=False, separators=(",", ":"), sort_keys=True)


def build_index(site):
    pages, texts = [], []
    index = {}  # stem -> {page id: score}
    for page_id, (number, title, name) in enumerate(site.outline()):
        body, headings = page_text(site.path(name))
        pages.append([name, title, number])
        texts.append(body)
        scores = {}

        def add(text, score):
            for s in stems(text):
                scores[s] = scores.get(s, 0) + score

        add(title, TITLE_SCORE)
        add(headings, HEADING_SCORE - BODY_SCORE)  # heading words are in the body text too
        add(body, BODY_SCORE)
        for s, score in scores.items():
            if len(s) >= MIN_STEM:
                index.setdefault(s, {})[page_id] = score
    return pages, texts, index


def build(site):
    out_dir = site.path(kit.SEARCH_DIR)
    os.makedirs(out_dir, exist_ok=True)
    pages, texts, index = build_index(site)

    by_char = {}
    prefixes = {}
    for s in sorted(index):
        by_char.setdefault(s[0], {})[s] = sorted(([pid, sc] for pid, sc in index[s].items()),
                                                 key=lambda p: (-p[1], p[0]))
        prefixes[s[:2]] = prefixes.get(s[:2], 0) + 1

    stray = set(by_char) - set(ALPHABET)
    if stray:
        raise SystemExit("stems begin with characters outside the alphabet: %s" % "".join(sorted(stray)))
    wanted = set()
    changed = 0
    for ch in ALPHABET:
        table = by_char.get(ch, {})
        name = "s_%04x.js" % ord(ch)
        wanted.add(name)
        changed += kit.write_if_changed(os.path.join(out_dir, name),
                                        js_file("d.terms[%s] = %s;" % (dumps(ch), dumps(table))))
    for name, statement in (("pages.js", "d.pages = %s;" % json.dumps(pages, ensure_ascii=False)),
                            ("prefix.js", "d.prefixes = %s;" % dumps(prefixes)),
                            ("texts.js", "d.texts = %s;" % json.dumps(texts, ensure_ascii=False))):
        wanted.add(name)
        changed += kit.write_if_changed(os.path.join(out_dir, name), js_file(statement))

    removed = 0
    for path in glob.glob(os.path.join(out_dir, "*")):
        if os.path.basename(path) not in wanted:
            os.remove(path)
            removed += 1
    print("search index (%s): %d stems, %d character files (%d in use), %d file(s) updated, %d removed"
          % (site.lang, len(index), len(ALPHABET), len(by_char), changed, removed))


def main():
    for site in kit.sites_from_args(sys.argv):
        build(site)


if __name__ == "__main__":
    main()
