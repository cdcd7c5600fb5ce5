#include "report/report_numbers.h"

#include "core/memory_calculator.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cmath>

namespace {
Q_LOGGING_CATEGORY(lcReportNumbers, "lumetra.report.numbers")
} // namespace

namespace ReportNumbers {

bool isValidNumber(double value)
{
    return !std::isnan(value) && !std::isinf(value);
}

double roundUpShown(double value, int precision)
{
    const double factor = std::pow(10.0, precision);
    const double scaled = value * factor;
    if (!std::isfinite(scaled)) {
        // Far beyond any fraction of the last decimal: nothing to round.
        return value;
    }
    const double nearest = std::round(scaled);
    const double taken = std::fabs(scaled - nearest) < 0.00001 ? nearest : std::ceil(scaled);
    // Adding zero turns a negative zero (from rounding up a tiny negative
    // value) into a plain zero, so no "-0.00" appears.
    return taken / factor + 0.0;
}

// Whole hundredths add up exactly in a double below 2^53.
double sumAsShown(const std::vector<double>& values)
{
    double hundredths = 0.0;
    double sum = 0.0;
    for (const double value : values) {
        const double shown = roundUpShown(value, 2);
        sum += shown;
        hundredths += std::round(shown * 100.0);
    }
    return std::fabs(hundredths) < 9.0e15 ? hundredths / 100.0 : sum;
}

QString formatNumber(double value, int precision)
{
    if (precision < 0 || precision > 10) {
        qCDebug(lcReportNumbers) << "Недопустимая точность:" << precision << "использование значения по умолчанию 2";
        precision = 2;
    }
    if (std::isnan(value))
        return QStringLiteral("N/A");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("∞") : QStringLiteral("-∞");

    return QString::number(roundUpShown(value, precision), 'f', precision);
}

QString formatFrequency(double value)
{
    return formatNumber(value, MemoryCalc::Utils::frequencyDecimals(value, 2));
}

QString formatMemorySize(double sizeMb, const QString& unit)
{
    QString text = formatNumber(sizeMb, 2) + unit;
    if (sizeMb >= 1048576.0) {
        text += QStringLiteral(" (~%1 ").arg(formatNumber(sizeMb / 1048576.0, 2))
                + QCoreApplication::translate("ReportGenerator", "ТБ") + QLatin1Char(')');
    } else if (sizeMb >= 1024.0) {
        text += QStringLiteral(" (~%1 ").arg(formatNumber(sizeMb / 1024.0, 2))
                + QCoreApplication::translate("ReportGenerator", "ГБ") + QLatin1Char(')');
    }
    return text;
}

} // namespace ReportNumbers
