// The document check before printing: any text, no crash, and the answer
// follows the structure rules exactly.

#include "fuzz_support.h"
#include "report/html_text.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    LumetraFuzz::silenceQtLog();
    LumetraFuzz::createCoreApplication("fuzz_validate_content");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString html = LumetraFuzz::utf8(data, size);
    const bool accepted = HtmlText::isDocument(html);

    const bool expected = !html.isEmpty() && html.size() <= 100 * 1024 * 1024
        && (html.contains(QLatin1String("<!DOCTYPE")) || html.contains(QLatin1String("<html")))
        && html.contains(QLatin1String("</html>"));
    FUZZ_CHECK(accepted == expected, QStringLiteral("isDocument(\"%1\") = %2").arg(html).arg(accepted));
    return 0;
}
