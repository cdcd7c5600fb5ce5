/*
 * Joins a failure's texts into one line, adding the bracketed detail only if present.
 */
#include "report/report_failure.h"

QString ReportFailure::oneLine() const
{
    QString line = title + QStringLiteral(": ") + text;
    if (!detail.isEmpty())
        line += QStringLiteral(" (") + QString(detail).replace(QLatin1Char('\n'), QLatin1Char(' ')) + QLatin1Char(')');
    return line;
}
