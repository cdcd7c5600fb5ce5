"""Shared pieces of the help-site scripts: the outline, paths and page markers.

The screen pages in resources/docs are written by hand. Each one carries
generated blocks between marker comments (<!-- head:begin --> ... and so on);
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
MANUAL_TITLE = "Вся справка"
HELP_VERSION = "1.0.0.0"

# (section number, title, screen-page file). The depth of a topic follows from
# its number; "" marks the two pages outside the numbered tree.
OUTLINE = [
    ("", "Справка Lumetra Calculator", "index.htm"),
    ("", "Оглавление", "oglavlenie.htm"),
    ("1.", "Lumetra Calculator", "lumetra.htm"),
    ("1.1.", "Описание интерфейса", "opisanie_interfejsa.htm"),
    ("1.1.1.", "4X Формат", "4x_format_1.htm"),
    ("1.1.2.", "3X Формат", "3x_format_1.htm"),
    ("1.1.3.", "Окно настроек", "okno_nastroek.htm"),
    ("1.1.3.1.", "4X Формат", "4x_format_2.htm"),
    ("1.1.3.2.", "3X Формат", "3x_format_2.htm"),
    ("1.1.3.3.", "Отчеты", "otchety.htm"),
    ("1.1.4.", "План", "plan.htm"),
    ("1.2.", "Базы данных формата 4x (рекомендованный формат)",
     "bazy_dannykh_formata_4x__rekomendovannyj_format_.htm"),
    ("1.2.1.", "Объём базы данных", "obem_bazy_dannykh.htm"),
    ("1.2.1.1.", "Хранимые данные", "khranimye_dannye.htm"),
    ("1.2.1.1.1.", "Формат записи хранимых данных", "format_zapisi_khranimykh_dannykh.htm"),
    ("1.2.1.2.", "Служебные файлы", "sluzhebnye_fajly.htm"),
    ("1.2.1.3.", "Дисковое пространство", "diskovoe_prostranstvo.htm"),
    ("1.2.1.4.", "Память блока кластеризации", "pamyat_bloka_klasterizatsii.htm"),
    ("1.3.", "Базы данных формата 3x (устаревший формат)",
     "bazy_dannykh_formata_3x__ustarevshij_format_.htm"),
    ("1.3.1.", "Формат записи истории", "format_zapisi_istorii.htm"),
    ("1.3.1.1.", "Размер тела записи истории значений", "razmer_tela_zapisi_istorii_znachenij.htm"),
    ("1.3.1.2.", "Размер тела записи истории событий", "razmer_tela_zapisi_istorii_sobytij.htm"),
    ("1.3.2.", "Коэффициент сжатия", "koeffitsient_szhatiya.htm"),
    ("1.3.3.", "Общий объём базы данных", "obshchij_obem_bazy_dannykh.htm"),
    ("1.3.3.1.", "Архивный и активный разделы", "arkhivnyj_i_aktivnyj_razdely.htm"),
    ("1.3.3.2.", "Служебные данные", "sluzhebnye_dannye.htm"),
    ("1.3.4.", "Суточный объём данных от сервера", "sutochnyj_obem_dannykh_ot_servera.htm"),
    ("1.3.4.1.", "Пример расчёта", "primer_rascheta.htm"),
    ("1.3.5.", "Временное хранилище очереди данных", "vremennoe_khranilishche_ocheredi_dannykh.htm"),
    ("1.3.6.", "Заполнение дискового пространства", "zapolnenie_diskovogo_prostranstva.htm"),
]

# Pictures of the program, made by the screenshot tool; until it has run the
# site carries grey placeholders under the same names.
SCREENSHOTS = [
    ("img/tab_4x.png", "главное окно, вкладка «4X Формат» с источником по умолчанию"),
    ("img/tab_4x_alarms.png", "вкладка «4X Формат» с включённой историей алармов"),
    ("img/tab_3x.png", "главное окно, вкладка «3X Формат» с источником по умолчанию"),
    ("img/results_panel.png", "нижняя панель главного окна после расчёта"),
    ("img/results_outdated.png", "нижняя панель с пометкой «устарело» после изменения поля"),
    ("img/report_saved.png", "сообщение «Успех» после сохранения отчёта"),
    ("img/report_page1.png", "первая страница PDF-отчёта: заголовок и параметры"),
    ("img/report_page2.png", "страница PDF-отчёта с пошаговыми вычислениями источника"),
    ("img/settings_4x.png", "окно «Настройки», вкладка «4X Формат»"),
    ("img/settings_3x.png", "окно «Настройки», вкладка «3X Формат»"),
    ("img/settings_reports.png", "окно «Настройки», вкладка «Отчеты»"),
    ("img/plan_view.png", "окно «План», страница «Рост и запас», 4X и 3X рассчитаны"),
]

MARKERS = ("head", "top", "bottom")

_TRANSLIT = {
    "а": "a", "б": "b", "в": "v", "г": "g", "д": "d", "е": "e", "ё": "e", "ж": "zh", "з": "z",
    "и": "i", "й": "j", "к": "k", "л": "l", "м": "m", "н": "n", "о": "o", "п": "p", "р": "r",
    "с": "s", "т": "t", "у": "u", "ф": "f", "х": "kh", "ц": "ts", "ч": "ch", "ш": "sh",
    "щ": "shch", "ъ": "", "ы": "y", "ь": "", "э": "e", "ю": "yu", "я": "ya",
}


def transliterate(title):
    """File-name stem in the site's style: lower case, Latin, '_' for the rest."""
    out = []
    for ch in title.lower():
        if ch in _TRANSLIT:
            out.append(_TRANSLIT[ch])
        elif ch.isascii() and ch.isalnum():
            out.append(ch)
        else:
            out.append("_")
    return "".join(out)


def depth(number):
    return number.count(".") if number else 0


def topics():
    """The numbered topics, in reading order."""
    return [t for t in OUTLINE if t[0]]


def print_name(page):
    stem, ext = os.path.splitext(page)
    return stem + PRINT_SUFFIX + ext


def is_print_name(page):
    return os.path.splitext(page)[0].endswith(PRINT_SUFFIX)


def entry(page):
    for number, title, name in OUTLINE:
        if name == page:
            return number, title, name
    raise KeyError(page)


def parent(page):
    number = entry(page)[0]
    if depth(number) <= 1:
        return None
    wanted = number[: number[:-1].rfind(".") + 1]
    for t in topics():
        if t[0] == wanted:
            return t
    return None


def ancestors(page):
    chain = []
    p = parent(page)
    while p:
        chain.insert(0, p)
        p = parent(p[2])
    return chain


def children(page):
    number = entry(page)[0]
    return [t for t in topics() if t[0].startswith(number) and depth(t[0]) == depth(number) + 1]


def full_title(page):
    number, title, _ = entry(page)
    return (number + " " + title) if number else title


def read(path):
    with open(path, encoding="utf-8") as f:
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
