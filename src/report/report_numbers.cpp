/*
 * Hands the report's numbers to FigureFormat, after bringing the requested decimals into range.
 */
#include "report/report_numbers.h"

#include "core/memory_calculator.h"

#include <QLoggingCategory>

#include <cmath>

namespace {
Q_LOGGING_CATEGORY(lcReportNumbers, "lumetra.report.numbers")

int checkedPrecision(int precision)
{
    // Both ends are allowed: 0 and 10 pass unchanged, while -1 and 11 give 2 and a debug line.
    if (precision < 0 || precision > 10) {
        qCDebug(lcReportNumbers) << "Недопустимая точность:" << precision << "использование значения по умолчанию 2";
        return 2;
    }
    return precision;
}
} // namespace

namespace ReportNumbers {

bool isValidNumber(double value)
{
    return !std::isnan(value) && !std::isinf(value);
}

QString formatNumber(double value, int precision)
{
    return FigureFormat::number(value, checkedPrecision(precision), FigureFormat::Grouping::None);
}

QString tableNumber(double value, int precision)
{
    return FigureFormat::number(value, checkedPrecision(precision));
}

QString tableCount(qint64 value)
{
    return FigureFormat::count(value);
}

QString formatFrequency(double value)
{
    // frequencyDecimals picks the decimals from the value itself; the result still passes through
    // checkedPrecision in tableNumber.
    return tableNumber(value, MemoryCalc::Utils::frequencyDecimals(value, 2));
}

QString sizeCell(double sizeMb)
{
    return FigureFormat::sizeCell(sizeMb);
}

} // namespace ReportNumbers
