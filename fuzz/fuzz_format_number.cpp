// Both number formatters: the engine's (formula texts) and the report's
// (table cells). Any double, NaN and infinities included, with any precision.

#include "fuzz_support.h"
#include "core/memory_calculator.h"
#include "report/report_numbers.h"

#include <QString>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Well inside the exactly representable range, so that rounding at the last
// decimal is the only difference between a value and its text.
constexpr double kCheckedMagnitude = 1e15;

bool isPlainNumber(const std::string& text, int precision)
{
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-')
        ++i;
    const std::size_t digitsFrom = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == digitsFrom)
        return false;
    if (precision == 0)
        return i == text.size();
    if (i == text.size() || text[i] != '.')
        return false;
    ++i;
    std::size_t decimals = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++decimals;
    }
    return i == text.size() && decimals == static_cast<std::size_t>(precision);
}

// The text must read back as the value rounded up at the last decimal:
// never more than one unit of that decimal above, and below only by the
// formatter's tolerance for representation noise.
void checkRoundedUp(const char* formatter, double value, int precision, double tolerance, const std::string& text)
{
    const QString detail = QStringLiteral("%1(%2, %3) = \"%4\"")
                               .arg(QLatin1String(formatter))
                               .arg(value, 0, 'g', 17)
                               .arg(precision)
                               .arg(QString::fromStdString(text));
    FUZZ_CHECK(isPlainNumber(text, precision), detail);

    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    FUZZ_CHECK(end && *end == '\0', detail);

    const double unit = std::pow(10.0, -precision);
    // Scaling by 10^precision and back costs a few ulps of the value.
    const double noise = 8 * std::numeric_limits<double>::epsilon() * std::fabs(value) + unit * 1e-6;
    FUZZ_CHECK(parsed >= value - tolerance * unit - noise, detail);
    FUZZ_CHECK(parsed <= value + unit + noise, detail);
    FUZZ_CHECK(!(parsed == 0 && text[0] == '-'), detail);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    LumetraFuzz::silenceQtLog();
    LumetraFuzz::createCoreApplication("fuzz_format_number");
    // strtod below must read the classic '.' whatever the environment says.
    std::setlocale(LC_ALL, "C");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 + sizeof(double))
        return 0;
    const int precision = static_cast<std::int8_t>(data[0]);
    double value;
    std::memcpy(&value, data + 1, sizeof value);

    // Engine: negative precisions print no decimals.
    const std::string engineText = MemoryCalc::Utils::formatNumber(value, precision);
    FUZZ_CHECK(!engineText.empty(), QStringLiteral("empty engine text"));
    const int enginePrecision = precision < 0 ? 0 : precision;
    if (std::isfinite(value) && std::fabs(value) < kCheckedMagnitude)
        checkRoundedUp("MemoryCalc::Utils::formatNumber", value, enginePrecision, 1e-9, engineText);

    // Report: precisions outside 0..10 fall back to 2; non-finite values get words.
    const QString reportText = ReportNumbers::formatNumber(value, precision);
    FUZZ_CHECK(!reportText.isEmpty(), QStringLiteral("empty report text"));
    const int reportPrecision = precision < 0 || precision > 10 ? 2 : precision;
    if (std::isnan(value)) {
        FUZZ_CHECK(reportText == QLatin1String("N/A"), reportText);
    } else if (std::isinf(value)) {
        FUZZ_CHECK(reportText == (value > 0 ? QStringLiteral("∞") : QStringLiteral("-∞")), reportText);
    } else if (std::fabs(value) < kCheckedMagnitude) {
        checkRoundedUp("ReportNumbers::formatNumber", value, reportPrecision, 1e-5, reportText.toStdString());
    }
    return 0;
}
