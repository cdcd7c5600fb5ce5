/*
 * Prepares text and finished markup for the report with string functions that share no state.
 * escape is for plain text about to enter markup, while the others take markup that is already
 * built. keepDigitGroups makes one pass over the whole document, and isDocument judges a document
 * by its size and a few marker strings, without parsing it.
 */
#include "report/html_text.h"

#include <QLoggingCategory>
#include <QRegularExpression>

namespace {

Q_LOGGING_CATEGORY(lcReportHtml, "lumetra.report.html")

// Tags and event attributes that must not survive in a document.
const char* const kUnsafeTags[] = {"script", "iframe", "embed",  "object", "link",    "meta",
                                   "style",  "form",   "input",  "button", "textarea"};
const char* const kUnsafeAttributes[] = {"onclick",   "onload",  "onerror", "onmouseover", "onmouseout",
                                         "onkeydown", "onkeyup", "onfocus", "onblur"};

} // namespace

namespace HtmlText {

QString escape(const QString& text)
{
    // Not repeatable: a second pass would escape the ampersands of the entities written by the
    // first, so text is escaped exactly once on its way into the report.
    QString escaped = text;
    // The ampersand first, so the entities written below stay intact.
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    escaped.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return escaped;
}

QString sanitize(const QString& html)
{
    QString cleaned = html;
    for (const char* tag : kUnsafeTags) {
        const QRegularExpression pattern(QStringLiteral("</?%1[^>]*>").arg(QLatin1String(tag)),
                                         QRegularExpression::CaseInsensitiveOption);
        cleaned.remove(pattern);
    }
    for (const char* attribute : kUnsafeAttributes) {
        const QRegularExpression pattern(QLatin1String(attribute) + QStringLiteral("\\s*="),
                                         QRegularExpression::CaseInsensitiveOption);
        cleaned.remove(pattern);
    }
    return cleaned;
}

bool isDocument(const QString& html)
{
    if (html.isEmpty()) {
        qCDebug(lcReportHtml) << "HTML-содержимое пустое";
        return false;
    }
    // size() counts UTF-16 units, not bytes; a document of exactly kMaxDocumentLength still
    // passes.
    if (html.size() > kMaxDocumentLength) {
        qCDebug(lcReportHtml) << "HTML слишком большой:" << html.size();
        return false;
    }
    // The search is case-sensitive. Either marker is enough, and the report's own header has only
    // the second.
    if (!html.contains(QLatin1String("<!DOCTYPE")) && !html.contains(QLatin1String("<html"))) {
        qCDebug(lcReportHtml) << "Недопустимая структура HTML";
        return false;
    }
    if (!html.contains(QLatin1String("</html>"))) {
        qCDebug(lcReportHtml) << "Отсутствует закрывающий html-тег";
        return false;
    }
    return true;
}

QString keepDigitGroups(const QString& html)
{
    constexpr QChar kGroup(0x202F);
    if (!html.contains(kGroup))
        return html;
    const QString open = QStringLiteral("<span style='white-space: pre;'>");
    const QString close = QStringLiteral("</span>");
    QString out;
    // Room for the added spans, estimated at an eighth of the text; the string still grows if that
    // is too little.
    out.reserve(html.size() + html.size() / 8);
    int i = 0;
    const int size = html.size();
    while (i < size) {
        const QChar c = html.at(i);
        if (!c.isDigit()) {
            out += c;
            ++i;
            continue;
        }
        // One number: digits with group spaces between them and a fraction.
        int end = i;
        bool grouped = false;
        // The digit at i is taken in the first round, so end always passes i and the outer loop
        // advances.
        while (end < size) {
            const QChar next = html.at(end);
            if (next.isDigit() || next == QLatin1Char('.')) {
                ++end;
            } else if (next == kGroup && end + 1 < size && html.at(end + 1).isDigit()) {
                // A group space counts only between digits: 1, U+202F, 234.5 is one number, while
                // a U+202F before a unit ends it.
                grouped = true;
                ++end;
            } else {
                break;
            }
        }
        if (grouped)
            out += open + html.midRef(i, end - i) + close;
        else
            out += html.midRef(i, end - i);
        i = end;
    }
    return out;
}

} // namespace HtmlText
