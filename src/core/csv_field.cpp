/*
 * Prepares text for CSV cells: guarded keeps a spreadsheet from evaluating it, quoted makes it fit
 * the file format. A cell needing both goes through guarded first, because after quoting its first
 * character may be a quote.
 */
#include "core/csv_field.h"

namespace CsvField {

QString quoted(const QString& text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString field = text;
    field.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

QString guarded(const QString& text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStarts.contains(text.front()))
        return QLatin1Char('\'') + text;
    return text;
}

} // namespace CsvField
