#include "core/plan_text.h"

#include "core/memory_calculator.h"

#include <QCoreApplication>
#include <QDate>

#include <cmath>

namespace {
constexpr double kMBPerGB = 1024.0;
constexpr double kMBPerTB = 1048576.0;

QString unit(const char* text)
{
    return QCoreApplication::translate("PlanView", text);
}
} // namespace

namespace PlanText {

QString number(double value, int decimals)
{
    return QString::fromStdString(MemoryCalc::Utils::formatNumber(value, decimals));
}

QString size(double megabytes)
{
    QString text = number(megabytes, 2) + QLatin1Char(' ') + unit(QT_TRANSLATE_NOOP("PlanView", "МБ"));
    const double magnitude = std::fabs(megabytes);
    if (magnitude >= kMBPerTB)
        text += QStringLiteral(" (~%1 %2)").arg(number(megabytes / kMBPerTB, 2), unit(QT_TRANSLATE_NOOP("PlanView", "ТБ")));
    else if (magnitude >= kMBPerGB)
        text += QStringLiteral(" (~%1 %2)").arg(number(megabytes / kMBPerGB, 2), unit(QT_TRANSLATE_NOOP("PlanView", "ГБ")));
    return text;
}

QString shortSize(double megabytes)
{
    const double magnitude = std::fabs(megabytes);
    if (magnitude >= kMBPerTB)
        return number(megabytes / kMBPerTB, 2) + QLatin1Char(' ') + unit(QT_TRANSLATE_NOOP("PlanView", "ТБ"));
    if (magnitude >= kMBPerGB)
        return number(megabytes / kMBPerGB, 2) + QLatin1Char(' ') + unit(QT_TRANSLATE_NOOP("PlanView", "ГБ"));
    return number(megabytes, magnitude >= 100.0 ? 0 : 2) + QLatin1Char(' ') + unit(QT_TRANSLATE_NOOP("PlanView", "МБ"));
}

QString date(const QDate& day)
{
    return day.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace PlanText
