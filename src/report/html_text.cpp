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
    if (html.size() > kMaxDocumentLength) {
        qCDebug(lcReportHtml) << "HTML слишком большой:" << html.size();
        return false;
    }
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

} // namespace HtmlText
