// Escaping free text for the report: nothing that could open a tag or end an
// attribute survives, and the escaping is lossless.

#include "fuzz_support.h"
#include "report/html_text.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

const QLatin1String kEntities[] = {
    QLatin1String("&amp;"), QLatin1String("&lt;"), QLatin1String("&gt;"), QLatin1String("&quot;"),
    QLatin1String("&#39;"),
};

// Reads the escaped text back, one entity at a time, so that a stray "&"
// that belongs to no entity is caught instead of passed through.
bool unescape(const QString& escaped, QString* text)
{
    static const QChar kCharacters[] = {QLatin1Char('&'), QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('"'),
                                        QLatin1Char('\'')};
    text->clear();
    for (int i = 0; i < escaped.size();) {
        if (escaped.at(i) != QLatin1Char('&')) {
            text->append(escaped.at(i++));
            continue;
        }
        bool known = false;
        for (std::size_t e = 0; e < sizeof kEntities / sizeof kEntities[0]; ++e) {
            if (escaped.midRef(i).startsWith(kEntities[e])) {
                text->append(kCharacters[e]);
                i += kEntities[e].size();
                known = true;
                break;
            }
        }
        if (!known)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    LumetraFuzz::silenceQtLog();
    LumetraFuzz::createCoreApplication("fuzz_escape_html");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString input = LumetraFuzz::utf8(data, size);
    const QString escaped = HtmlText::escape(input);

    for (const QChar raw : {QLatin1Char('<'), QLatin1Char('>'), QLatin1Char('"'), QLatin1Char('\'')})
        FUZZ_CHECK(!escaped.contains(raw), escaped);

    QString roundTrip;
    FUZZ_CHECK(unescape(escaped, &roundTrip), escaped);
    FUZZ_CHECK(roundTrip == input, QStringLiteral("%1 -> %2 -> %3").arg(input, escaped, roundTrip));
    return 0;
}
