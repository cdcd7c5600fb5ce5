// The project reader on any bytes: it never crashes, a refusal always says
// why, and whatever it accepts holds only values the window's fields can
// show and reads back unchanged after writing.

#include "fuzz_support.h"
#include "core/input_ranges.h"
#include "core/project_file.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

// Equality with the rounded value is exact, with no tolerance, so a number inside the limits still
// fails if rounding changes it at all. NaN fails too, as it never equals anything.
bool inRange(const InputRange& range, double value)
{
    return range.contains(value) && range.rounded(value) == value;
}

// Stops at the first violation. A format needs at least one source, but a source with no data-type
// rows passes, because the inner loop then has nothing to test.
bool holdsShowableValues(const ProjectDocument& document)
{
    using namespace InputRanges;
    for (StorageFormat format : kStorageFormats) {
        const FormatInputs& inputs = document.inputs(format);
        if (inputs.sources.isEmpty() || inputs.sources.size() > kMaxSources)
            return false;
        for (const SourceInputs& source : inputs.sources) {
            if (!inRange(kSourceNumber, source.number) || !inRange(kAlarmFrequency, source.alarmFrequency)
                || !inRange(kAlarmSize, source.alarmSize) || !inRange(kRedundancy, source.redundancy))
                return false;
            for (const DataTypeInput& input : source.dataTypes) {
                if (!inRange(kSignalCount, input.count) || !inRange(kDataTypeFrequency, input.frequency))
                    return false;
            }
        }
        // The shown source counts from 1: with three sources 1 to 3 pass, while 0 and 4 fail.
        const int shown = document.view.shown(format);
        if (shown < 1 || shown > inputs.sources.size())
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    LumetraFuzz::silenceQtLog();
    LumetraFuzz::createApplication("fuzz_project_reader");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Both reads get these same settings, so a difference between the two documents cannot come
    // from them.
    const RunSettingsByFormat stored = {RunSettings::defaults(StorageFormat::Format4X),
                                        RunSettings::defaults(StorageFormat::Format3X)};
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    const ProjectFile::ReadResult first = ProjectFile::read(bytes, stored);
    if (!first.ok()) {
        // The detail is cut to the first 200 bytes, which keeps a failure on a large input
        // readable.
        FUZZ_CHECK(!first.error.reason.isEmpty(), QString::fromUtf8(bytes.left(200)));
        return 0;
    }
    FUZZ_CHECK(holdsShowableValues(*first.document), QString::fromUtf8(bytes.left(200)));

    const QByteArray written = ProjectFile::toBytes(*first.document);
    const ProjectFile::ReadResult second = ProjectFile::read(written, stored);
    // Has to come before the next two checks, which dereference the second document.
    FUZZ_CHECK(second.ok(), second.error.text());
    FUZZ_CHECK(*second.document == *first.document, QString::fromUtf8(written.left(200)));
    // Only the second read is held to this; the first may leave entries here without failing.
    FUZZ_CHECK(second.document->roundedKeys.isEmpty(), second.document->roundedKeys.join(QLatin1Char(' ')));
    return 0;
}
