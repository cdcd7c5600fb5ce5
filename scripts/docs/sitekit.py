"""Shared pieces of the help-site scripts: the outline, the two sites, paths and page markers.

The help comes in two languages. The Russian site lives in resources/docs, the
English one in resources/docs/en; both have the same pages under the same file
names, so a page, its anchors and its twin in the other language are found by
one name. The screen pages are written by hand. Each one carries generated
blocks between marker comments (<!-- head:begin --> ... and so on);
build_navigation.py refreshes those blocks from the outline below, so the
outline is the only place where titles, file names and the order of topics
live. Standard library only.
"""
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DOCS = os.path.join(ROOT, "resources", "docs")
SEARCH_DIR = "search"
PRINT_SUFFIX = "_print"
# Every numbered topic in reading order on one printable page; it has no screen twin.
MANUAL_PAGE = "vsya_spravka_print.htm"
HELP_VERSION = "1.0.0.0"

# (section number, Russian title, English title, screen-page file). The depth
# of a topic follows from its number; "" marks the two pages outside the
# numbered tree. File names are the Russian titles transliterated, in both sites.
OUTLINE = [
    ("", "Справка Lumetra Calculator", "Lumetra Calculator Help", "index.htm"),
    ("", "Оглавление", "Contents", "oglavlenie.htm"),
    ("1.", "Lumetra Calculator", "Lumetra Calculator", "lumetra.htm"),
    ("1.1.", "Описание интерфейса", "Interface overview", "opisanie_interfejsa.htm"),
    ("1.1.1.", "4X Формат", "4X Format", "4x_format_1.htm"),
    ("1.1.2.", "3X Формат", "3X Format", "3x_format_1.htm"),
    ("1.1.3.", "Окно настроек", "Settings window", "okno_nastroek.htm"),
    ("1.1.3.1.", "4X Формат", "4X Format", "4x_format_2.htm"),
    ("1.1.3.2.", "3X Формат", "3X Format", "3x_format_2.htm"),
    ("1.1.3.3.", "Отчеты", "Reports", "otchety.htm"),
    ("1.1.4.", "План", "Plan", "plan.htm"),
    ("1.1.5.", "Проекты", "Projects", "proekty.htm"),
    ("1.2.", "Базы данных формата 4x (рекомендованный формат)", "4X databases (recommended format)",
     "bazy_dannykh_formata_4x__rekomendovannyj_format_.htm"),
    ("1.2.1.", "Объём базы данных", "Database volume", "obem_bazy_dannykh.htm"),
    ("1.2.1.1.", "Хранимые данные", "Stored data", "khranimye_dannye.htm"),
    ("1.2.1.1.1.", "Формат записи хранимых данных", "Stored data record format",
     "format_zapisi_khranimykh_dannykh.htm"),
    ("1.2.1.2.", "Служебные файлы", "Service files", "sluzhebnye_fajly.htm"),
    ("1.2.1.3.", "Дисковое пространство", "Disk space", "diskovoe_prostranstvo.htm"),
    ("1.2.1.4.", "Память блока кластеризации", "Clustering block memory", "pamyat_bloka_klasterizatsii.htm"),
    ("1.3.", "Базы данных формата 3x (устаревший формат)", "3X databases (legacy format)",
     "bazy_dannykh_formata_3x__ustarevshij_format_.htm"),
    ("1.3.1.", "Формат записи истории", "History record format", "format_zapisi_istorii.htm"),
    ("1.3.1.1.", "Размер тела записи истории значений", "Value history record size",
     "razmer_tela_zapisi_istorii_znachenij.htm"),
    ("1.3.1.2.", "Размер тела записи истории событий", "Event history record size",
     "razmer_tela_zapisi_istorii_sobytij.htm"),
    ("1.3.2.", "Коэффициент сжатия", "Compression ratio", "koeffitsient_szhatiya.htm"),
    ("1.3.3.", "Общий объём базы данных", "Total database size", "obshchij_obem_bazy_dannykh.htm"),
    ("1.3.3.1.", "Архивный и активный разделы", "Archive and active partitions", "arkhivnyj_i_aktivnyj_razdely.htm"),
    ("1.3.3.2.", "Служебные данные", "Service data", "sluzhebnye_dannye.htm"),
    ("1.3.4.", "Суточный объём данных от сервера", "Daily data volume from the server",
     "sutochnyj_obem_dannykh_ot_servera.htm"),
    ("1.3.4.1.", "Пример расчёта", "Worked example", "primer_rascheta.htm"),
    ("1.3.5.", "Временное хранилище очереди данных", "Temporary data queue storage",
     "vremennoe_khranilishche_ocheredi_dannykh.htm"),
    ("1.3.6.", "Заполнение дискового пространства", "Uncompressed disk space",
     "zapolnenie_diskovogo_prostranstva.htm"),
    ("1.4.", "Типовые задачи", "Common tasks", "tipovye_zadachi.htm"),
    ("1.4.1.", "Подбор диска и ОЗУ сервера", "Choosing a server's disk and RAM", "podbor_diska_i_ozu_servera.htm"),
    ("1.4.2.", "Сравнение 4X и 3X", "Comparing 4X and 3X", "sravnenie_4x_i_3x.htm"),
    ("1.4.3.", "Импорт списка сигналов", "Importing a signal list", "import_spiska_signalov.htm"),
    ("1.5.", "Командная строка", "Command line", "komandnaya_stroka.htm"),
    ("1.6.", "Устранение неполадок", "Troubleshooting", "ustranenie_nepoladok.htm"),
    ("1.7.", "Глоссарий", "Glossary", "glossarij.htm"),
]

# Pages whose file names were chosen before the rule (two tabs share a title).
NAMED_BY_HAND = ("lumetra.htm", "4x_format_1.htm", "3x_format_1.htm", "4x_format_2.htm", "3x_format_2.htm")

# Pictures of the program, made by the screenshot tool in the site's language;
# until it has run the site carries grey placeholders under the same names.
SCREENSHOTS = [
    ("img/tab_4x.png", "главное окно, вкладка «4X Формат» с источником по умолчанию",
     "main window, the 4X Format tab with the default source"),
    ("img/tab_4x_alarms.png", "вкладка «4X Формат» с включённой историей алармов",
     "the 4X Format tab with alarm history on"),
    ("img/tab_3x.png", "главное окно, вкладка «3X Формат» с источником по умолчанию",
     "main window, the 3X Format tab with the default source"),
    ("img/results_panel.png", "нижняя панель главного окна после расчёта",
     "bottom panel of the main window after a calculation"),
    ("img/results_outdated.png", "нижняя панель с просьбой исправить отмеченные поля",
     "bottom panel asking to fix the marked fields"),
    ("img/report_saved.png", "сообщение «Успех» после сохранения отчёта", "the Success box after a report was saved"),
    ("img/report_page1.png", "первая страница PDF-отчёта: заголовок и параметры",
     "first page of the PDF report: title and parameters"),
    ("img/report_page2.png", "страница PDF-отчёта с пошаговыми вычислениями источника",
     "page of the PDF report with a source's step-by-step calculations"),
    ("img/settings_4x.png", "окно «Настройки», вкладка «4X Формат»", "the Settings window, 4X Format tab"),
    ("img/settings_3x.png", "окно «Настройки», вкладка «3X Формат»", "the Settings window, 3X Format tab"),
    ("img/settings_reports.png", "окно «Настройки», вкладка «Отчеты»", "the Settings window, Reports tab"),
    ("img/plan_view.png", "окно «План», страница «Рост и запас», 4X и 3X рассчитаны",
     "the Plan window, Growth and headroom page, 4X and 3X calculated"),
]

MARKERS = ("head", "top", "bottom")

# Files the English site carries as copies of the Russian site's own: style
# sheets, scripts and small pictures without words. Each site is whole by
# itself, so either can be unpacked and opened alone. The scripts choose
# their texts by the page's language.
SHARED_FILES = ["lumetra.css", "lumetra_print.css", "css/search.css", "css/toc.css",
                "js/imageview.js", "js/page.js", "js/search.js", "js/stem.js", "js/toc.js"]
SHARED_FOLDERS = ["i"]
SHARED_PATTERNS = [re.compile(r"^bullet_\d+\.svg$")]

# The texts of the generated page furniture.
TEXTS = {
    "ru": {
        "site_title": "Справка Lumetra Calculator",
        "help": "Справка",
        "skip": "К тексту страницы",
        "brand_alt": "Lumetra Calculator — справка пользователя",
        "search": "Поиск по справке",
        "search_button": "Найти",
        "sections": "Разделы справки",
        "home": "Главная",
        "contents": "Оглавление",
        "print": "Версия для печати",
        "toc_label": "Содержание справки",
        "toc_caption": "Содержание",
        "expand": "Развернуть всё",
        "collapse": "Свернуть всё",
        "path": "Путь к странице",
        "pager": "Соседние страницы",
        "up": "Наверх: ",
        "footer": "Lumetra Calculator %s — справка пользователя.",
        "manual_title": "Вся справка",
        "manual_print": "Вся справка для печати",
        "twin": "English",
        "twin_title": "This page in English",
        "print_title": "%s — Справка Lumetra Calculator (версия для печати)",
        "print_header": "Lumetra Calculator %s — справка пользователя · %s",
        "print_other": "Другие версии",
        "print_screen": "Экранная версия этой страницы",
        "print_footer": "Версия для печати страницы «<a href=\"%s\">%s</a>» (%s).",
        "print_twin": "English (printable)",
        "manual_lead": "Все разделы справки по порядку, на одной странице для печати.",
        "manual_screen": "Экранная версия справки",
        "manual_footer": "Вся справка Lumetra Calculator %s для печати (%s).",
        "manual_contents_id": "soderzhanie",
        "manual_twin": "English (complete help for printing)",
    },
    "en": {
        "site_title": "Lumetra Calculator Help",
        "help": "Help",
        "skip": "Skip to the page text",
        "brand_alt": "Lumetra Calculator — user help",
        "search": "Search the help",
        "search_button": "Search",
        "sections": "Help sections",
        "home": "Home",
        "contents": "Contents",
        "print": "Printable version",
        "toc_label": "Help contents",
        "toc_caption": "Contents",
        "expand": "Expand all",
        "collapse": "Collapse all",
        "path": "You are here",
        "pager": "Neighboring pages",
        "up": "Up: ",
        "footer": "Lumetra Calculator %s — user help.",
        "manual_title": "Complete help",
        "manual_print": "Complete help for printing",
        "twin": "Русский",
        "twin_title": "Эта страница на русском",
        "print_title": "%s — Lumetra Calculator Help (printable version)",
        "print_header": "Lumetra Calculator %s — user help · %s",
        "print_other": "Other versions",
        "print_screen": "Screen version of this page",
        "print_footer": "Printable version of the page “<a href=\"%s\">%s</a>” (%s).",
        "print_twin": "Русский (для печати)",
        "manual_lead": "Every topic of the help in order, on one page for printing.",
        "manual_screen": "Screen version of the help",
        "manual_footer": "The complete Lumetra Calculator %s help for printing (%s).",
        "manual_contents_id": "contents",
        "manual_twin": "Русский (вся справка для печати)",
    },
}


class Site:
    """One language's help site: its folder, titles and furniture texts."""

    def __init__(self, lang, folder, prefix, other):
        self.lang = lang
        self.folder = folder
        self.prefix = prefix  # path of the site's folder below resources/docs, "" or "en/"
        self.other = other
        self.texts = TEXTS[lang]
        self._title_index = 1 if lang == "ru" else 2

    def __repr__(self):
        return "Site(%s)" % self.lang

    def path(self, *parts):
        return os.path.join(self.folder, *parts)

    def outline(self):
        """(number, title, file) in reading order, in this site's language."""
        return [(t[0], t[self._title_index], t[3]) for t in OUTLINE]

    def topics(self):
        """The numbered topics, in reading order."""
        return [t for t in self.outline() if t[0]]

    def entry(self, page):
        for number, title, name in self.outline():
            if name == page:
                return number, title, name
        raise KeyError(page)

    def full_title(self, page):
        number, title, _ = self.entry(page)
        return (number + " " + title) if number else title

    def parent(self, page):
        number = self.entry(page)[0]
        if depth(number) <= 1:
            return None
        wanted = number[: number[:-1].rfind(".") + 1]
        for t in self.topics():
            if t[0] == wanted:
                return t
        return None

    def ancestors(self, page):
        chain = []
        p = self.parent(page)
        while p:
            chain.insert(0, p)
            p = self.parent(p[2])
        return chain

    def children(self, page):
        number = self.entry(page)[0]
        return [t for t in self.topics() if t[0].startswith(number) and depth(t[0]) == depth(number) + 1]

    def twin_href(self, page):
        """The same page in the other language, relative to this site's pages."""
        return ("../" + page) if self.prefix else (SITES[self.other].prefix + page)

    def screenshots(self):
        index = 1 if self.lang == "ru" else 2
        return [(s[0], s[index]) for s in SCREENSHOTS]


SITES = {
    "ru": Site("ru", DOCS, "", "en"),
    "en": Site("en", os.path.join(DOCS, "en"), "en/", "ru"),
}
LANGUAGES = ("ru", "en")


def sites_from_args(argv):
    """The sites a script works on: all, or the languages named (ru, en) on its command line."""
    named = [a for a in argv[1:] if not a.startswith("-")]
    unknown = [a for a in named if a not in SITES]
    if unknown:
        raise SystemExit("unknown site %s; expected %s" % (", ".join(unknown), " or ".join(LANGUAGES)))
    return [SITES[lang] for lang in (named or LANGUAGES)]


def is_shared(relative):
    """Whether a file of the Russian site is carried by the English site as a copy."""
    if relative in SHARED_FILES:
        return True
    if relative.split("/", 1)[0] in SHARED_FOLDERS and "/" in relative:
        return True
    return any(p.match(relative) for p in SHARED_PATTERNS)


def site_files(site):
    """Files of one site, relative to its folder, "/"-separated, sorted; the other site's folder is left out."""
    # The English site is a folder of the Russian one, but a site of its own.
    nested = set() if site.prefix else {s.prefix.rstrip("/") for s in SITES.values() if s.prefix}
    out = []
    for base, dirs, files in os.walk(site.folder):
        rel_base = os.path.relpath(base, site.folder).replace(os.sep, "/")
        if rel_base == ".":
            rel_base = ""
            dirs[:] = [d for d in dirs if d not in nested]
        dirs.sort()
        for f in sorted(files):
            out.append((rel_base + "/" + f) if rel_base else f)
    return out


TRANSLIT = {
    "а": "a", "б": "b", "в": "v", "г": "g", "д": "d", "е": "e", "ё": "e", "ж": "zh", "з": "z",
    "и": "i", "й": "j", "к": "k", "л": "l", "м": "m", "н": "n", "о": "o", "п": "p", "р": "r",
    "с": "s", "т": "t", "у": "u", "ф": "f", "х": "kh", "ц": "ts", "ч": "ch", "ш": "sh",
    "щ": "shch", "ъ": "", "ы": "y", "ь": "", "э": "e", "ю": "yu", "я": "ya",
}


def transliterate(title):
    """File-name stem in the site's style: lower case, Latin, '_' for the rest."""
    out = []
    for ch in title.lower():
        if ch in TRANSLIT:
            out.append(TRANSLIT[ch])
        elif ch.isascii() and ch.isalnum():
            out.append(ch)
        else:
            out.append("_")
    return "".join(out)


def depth(number):
    return number.count(".") if number else 0


def pages():
    """Every screen page, in reading order (the same in both sites)."""
    return [t[3] for t in OUTLINE]


def print_name(page):
    stem, ext = os.path.splitext(page)
    return stem + PRINT_SUFFIX + ext


def is_print_name(page):
    return os.path.splitext(page)[0].endswith(PRINT_SUFFIX)


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def write_if_changed(path, text):
    """Writes only when the content differs, so re-running leaves files untouched."""
    if os.path.exists(path) and read(path) == text:
        return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return True


def block_re(name):
    return re.compile(r"(<!-- %s:begin -->)(.*?)(<!-- %s:end -->)" % (name, name), re.S)


def replace_block(text, name, content):
    pattern = block_re(name)
    if not pattern.search(text):
        raise ValueError("marker %s missing" % name)
    return pattern.sub(lambda m: m.group(1) + "\n" + content + "\n" + m.group(3), text, count=1)


def get_block(text, name):
    m = block_re(name).search(text)
    return m.group(2) if m else None


CONTENT_RE = re.compile(r"<!-- content:begin -->(.*?)<!-- content:end -->", re.S)


def content_of(text):
    m = CONTENT_RE.search(text)
    if not m:
        raise ValueError("content markers missing")
    return m.group(1)


# The inputs of a worked example, read by the examples test; the printed
# copies of a page leave it out.
WORKED_EXAMPLE_DATA_RE = re.compile(
    r'<script type="application/json" class="worked-example"[^>]*>.*?</script>\n?', re.S)


def html_escape(text):
    return (text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
            .replace('"', "&quot;"))
