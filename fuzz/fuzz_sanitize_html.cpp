// The HTML clean-up that guards the PDF output: any text, no crash, and it
// only ever removes.

#include "fuzz_support.h"
#include "report/html_text.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// True when every character of part occurs in whole in the same order.
bool isSubsequence(const QString& part, const QString& whole)
{
    int i = 0;
    for (const QChar character : whole) {
        if (i < part.size() && part.at(i) == character)
            ++i;
    }
    return i == part.size();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    LumetraFuzz::silenceQtLog();
    LumetraFuzz::createCoreApplication("fuzz_sanitize_html");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input = LumetraFuzz::utf8(data, size);
    const QString cleaned = HtmlText::sanitize(input);

    FUZZ_CHECK(cleaned.size() <= input.size(), QStringLiteral("%1 -> %2").arg(input, cleaned));
    FUZZ_CHECK(isSubsequence(cleaned, input), QStringLiteral("%1 -> %2").arg(input, cleaned));
    // Text without any tag or handler attribute has nothing to remove.
    if (!input.contains(QLatin1Char('<')) && !input.contains(QLatin1Char('=')))
        FUZZ_CHECK(cleaned == input, QStringLiteral("%1 -> %2").arg(input, cleaned));
    return 0;
}
