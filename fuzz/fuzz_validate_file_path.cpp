// The report path check: any text, no crash, and a path it accepts is one the
// PDF writer can use: a PDF name without any of the seven characters that
// are unsafe in a path handed to other programs.

#include "fuzz_support.h"
#include "report/report_path.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

const QString kForbidden = QStringLiteral("<>|?*\"\\");

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    LumetraFuzz::silenceQtLog();
    LumetraFuzz::createCoreApplication("fuzz_validate_file_path");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = LumetraFuzz::utf8(data, size);
    const bool accepted = ReportPath::isValid(path);
    const QString detail = QStringLiteral("ReportPath::isValid(\"%1\") = %2").arg(path).arg(accepted);

    if (accepted) {
        FUZZ_CHECK(path.size() <= 4096, detail);
        FUZZ_CHECK(path.right(4).compare(QLatin1String(".pdf"), Qt::CaseInsensitive) == 0, detail);
        for (const QChar forbidden : kForbidden)
            FUZZ_CHECK(!path.contains(forbidden), detail);
    } else {
        // A refusal needs a reason: one of the rules must be broken.
        bool broken = path.isEmpty() || path.size() > 4096
            || path.right(4).compare(QLatin1String(".pdf"), Qt::CaseInsensitive) != 0;
        for (const QChar forbidden : kForbidden)
            broken = broken || path.contains(forbidden);
        FUZZ_CHECK(broken, detail);
    }
    return 0;
}
