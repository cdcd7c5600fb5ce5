/*
 * Turns the figures of a read signal list into numbered sources for a format's inputs, or into the
 * reasons why they cannot go there. plan() works in a fixed order: objections to the list as a
 * whole, then numbering, then the figures of each source, and last the range checks in check().
 * Reasons collect in one list, and an import counts as accepted only while that list is empty.
 * applied() and summary() both branch on this, so a refused plan changes no inputs and its summary
 * ends with the reasons.
 */
#include "signals/signal_list_import.h"

#include "core/data_type_table.h"
#include "core/input_ranges.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// Records per second as the summary shows them: up to six decimals, no
// trailing zeros, a point in every language.
QString rateText(double value)
{
    // Fixed decimals give a finite number a point for the loop to stop at: 2.5 goes from
    // "2.500000" to "2.5", and 10 from "10.000000" through "10." to "10", keeping its own zero. A
    // rate too small for six decimals shows as "0".
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace

QString importedSourceName(const QString& value)
{
    // Line breaks and runs of spaces become single spaces before the length is measured.
    QString name = value.simplified();
    if (name.size() <= ImportedSource::kMaxNameLength)
        return name;
    int length = ImportedSource::kMaxNameLength;
    // Lengths count UTF-16 units, and some characters take two. If the unit at index 99 is the
    // first half of such a pair, the cut would separate it from the second half at index 100, so
    // the name ends at 99 units instead.
    if (name.at(length - 1).isHighSurrogate())
        --length;
    return name.left(length);
}

qint64 ImportedSource::signalCount() const
{
    qint64 count = 0;
    for (const ImportedDataType& type : dataTypes)
        count += type.count;
    return count;
}

ExactRate ImportedSource::recordsPerSecond() const
{
    // Adds the types' totals as they stand, with no conversion to double on the way.
    RateSum sum;
    for (const ImportedDataType& type : dataTypes)
        sum.add(type.recordsPerSecond);
    return sum.total();
}

SourceInputs ImportedSource::inputs(StorageFormat format) const
{
    // Starting from a new source's defaults leaves a usable value in everything the list cannot
    // tell.
    SourceInputs source = SourceInputs::withDefaults(format, number);
    for (const DataTypeConfig& config : dataTypeTable(format)) {
        DataTypeInput& input = source.dataTypes[config.key];
        const ImportedDataType type = dataTypes.value(config.key);
        // The narrowing to int relies on check() having held the count within kSignalCount;
        // applied() gets here only when nothing was refused.
        input.count = int(type.count);
        input.frequency = type.count > 0 ? type.frequency.toDouble() : config.defaultFrequency;
        if (config.isString)
            input.stringLength = type.stringLength > 0 ? type.stringLength : config.defaultLength;
    }
    return source;
}

SignalListImport SignalListImport::plan(const SignalList& list, const FormatInputs& current,
                                        const ImportRequest& request)
{
    SignalListImport result;
    result.request_ = request;
    // A cancelled or failed list ends the plan at once, as judging its figures would only add
    // misleading reasons. The checks after these two mostly add up instead, so the user sees
    // several problems in one go.
    if (list.status == SignalList::Status::Cancelled) {
        result.refuse(tr("Чтение списка прервано."));
        return result;
    }
    if (!list.ok()) {
        result.refuse(list.error);
        return result;
    }
    if (list.signalCount == 0)
        result.refuse(tr("В списке нет ни одного сигнала, который можно импортировать."));
    if (list.rowsWithoutRate > 0 && !request.defaultRate)
        result.refuse(tr("Строк без частоты и периода: %1 (строки %2). Укажите частоту для них.")
                          .arg(list.rowsWithoutRate)
                          .arg(SignalList::lineList(list.linesWithoutRate, list.rowsWithoutRate)));
    // A given rate must be positive even when no row of the list needs it.
    if (request.defaultRate && !request.defaultRate->isPositive())
        result.refuse(tr("Частота для строк без частоты должна быть больше нуля."));

    const qint64 joined = request.mode == ImportMode::Join ? current.sources.size() : 0;
    // sourceCount is compared, not sources.size(), because the list stops keeping sources at
    // kMaxKeptSources but goes on counting them. Returning here keeps the steps below from working
    // on an incomplete set.
    if (list.sourceCount + joined > InputRanges::kMaxSources) {
        // Only a list that would fit by itself gets the message about both numbers; for a longer
        // one, replacing the tab's sources would not help.
        if (request.mode == ImportMode::Join && list.sourceCount <= InputRanges::kMaxSources)
            result.refuse(tr("Источников на вкладке: %1, в списке: %2; вместе их больше допустимых %3. Замените "
                             "источники вкладки или сократите список.")
                              .arg(joined)
                              .arg(list.sourceCount)
                              .arg(InputRanges::kMaxSources));
        else
            result.refuse(tr("Источников в списке: %1, а допустимо не больше %2.")
                              .arg(list.sourceCount)
                              .arg(InputRanges::kMaxSources));
        return result;
    }

    // Whole numbers keep their numbers when the list's sources replace the
    // tab's; otherwise sources are numbered in order and named by their value.
    const bool hasSourceColumn = list.columns.has(ListField::Source);
    // One unsuitable value switches the whole list to numbering in order. When replacing, "3" and
    // "7" stay 3 and 7 if both are in range, but "3" and "Pump" become sources 1 and 2, named "3"
    // and "Pump".
    bool keepNumbers = request.mode == ImportMode::Replace && hasSourceColumn && !list.sources.isEmpty();
    for (const ListSource& source : list.sources) {
        if (!keepNumbers)
            break;
        const qint64 number = source.value.toLongLong();
        // toLongLong() gives 0 for text that is no number, so hasNumber() has to confirm the
        // value. The range is tested on the 64-bit number, before it is narrowed to int below.
        keepNumbers = source.hasNumber() && InputRanges::kSourceNumber.contains(double(number));
    }
    result.numbersKept_ = keepNumbers;

    int base = 0;
    if (request.mode == ImportMode::Join) {
        // Joined sources continue from the highest number on the tab, not from how many there are:
        // with sources 2 and 7 present, the first new one is 8. Gaps are not filled. When
        // replacing, base stays 0 and numbering starts at 1.
        for (const SourceInputs& source : current.sources)
            base = std::max(base, source.number);
    }
    QString singleName;
    // Only the last suffix is dropped, so "plant.a.csv" names its source "plant.a". Other lists
    // without a source column leave the name empty, and titles then show just the number.
    if (!hasSourceColumn && list.columns.kind == ListKind::ServerTagExport)
        singleName = importedSourceName(QFileInfo(list.fileName).completeBaseName());

    // If rows need a rate and the request has none, the plan is refused by now; the figures are
    // still built so that check() can report other problems as well.
    const ExactRate defaultRate = request.defaultRate.value_or(ExactRate());
    for (int i = 0; i < list.sources.size(); ++i) {
        const ListSource& listed = list.sources[i];
        ImportedSource source;
        source.listValue = listed.value;
        source.firstLine = listed.firstLine;
        if (keepNumbers) {
            source.number = int(listed.value.toLongLong());
        } else {
            source.number = base + i + 1;
            source.name = hasSourceColumn ? importedSourceName(listed.value) : singleName;
        }
        // Walking the format's table instead of the list's types gives each source an entry for
        // every key of the format, also where the list has no rows.
        for (const DataTypeConfig& config : dataTypeTable(request.format)) {
            ImportedDataType type;
            const auto figures = listed.types.constFind(config.key);
            if (figures != listed.types.cend()) {
                type.count = figures->count;
                type.countWithoutRate = figures->countWithoutRate;
                // Three rows with rates 2 and 4 and one without, at a default rate of 6, make 12
                // records per second and a frequency of 4 per signal.
                type.recordsPerSecond = figures->recordsPerSecond(defaultRate);
                type.frequency = figures->frequency(defaultRate);
                // lengthCount has to be asked, since meanLength() returns 0 when no row gave a
                // length and that is not a measured mean.
                if (config.isString)
                    type.stringLength = figures->lengthCount > 0 ? figures->meanLength() : config.defaultLength;
            } else {
                type.frequency = ExactRate::approximately(config.defaultFrequency);
                if (config.isString)
                    type.stringLength = config.defaultLength;
            }
            source.dataTypes.insert(config.key, type);
        }
        result.sources_.append(source);
    }
    // Kept numbers follow the list's order of appearance and need sorting; each has passed the
    // range test above. Numbers given in order already ascend, so if the last one is in range, the
    // others are too.
    if (keepNumbers) {
        std::stable_sort(result.sources_.begin(), result.sources_.end(),
                         [](const ImportedSource& a, const ImportedSource& b) { return a.number < b.number; });
    } else if (!result.sources_.isEmpty()
               && !InputRanges::kSourceNumber.contains(double(result.sources_.constLast().number))) {
        result.refuse(tr("Номера источников вышли бы за %1.").arg(InputRanges::kSourceNumber.text()));
    }
    for (const ImportedSource& source : result.sources_)
        result.check(source);
    return result;
}

QString SignalListImport::sourceTitle(const ImportedSource& source) const
{
    if (source.name.isEmpty())
        return tr("источник %1").arg(source.number);
    return tr("источник %1 «%2»").arg(source.number).arg(source.name);
}

// Adds a reason for each figure out of range and does not stop at the first, so one source can
// contribute several.
void SignalListImport::check(const ImportedSource& source)
{
    const InputRange lengthRange = InputRanges::stringLength(request_.format);
    for (const DataTypeConfig& config : dataTypeTable(request_.format)) {
        const ImportedDataType type = source.dataTypes.value(config.key);
        // A type without signals holds only defaults, which are not the list's to answer for.
        if (type.count == 0)
            continue;
        if (!InputRanges::kSignalCount.contains(double(type.count)))
            refuse(tr("%1, %2: сигналов %3, а допустимо %4.")
                       .arg(sourceTitle(source), config.displayName)
                       .arg(type.count)
                       .arg(InputRanges::kSignalCount.text()));
        const double frequency = type.frequency.toDouble();
        // Rows still waiting for their rate are refused once, above.
        const bool rateMissing = type.countWithoutRate > 0 && !request_.defaultRate;
        if (!rateMissing && !InputRanges::kDataTypeFrequency.contains(frequency))
            refuse(tr("%1, %2: частота %3 записей/сек вне допустимого диапазона %4.")
                       .arg(sourceTitle(source), config.displayName, rateText(frequency),
                            InputRanges::kDataTypeFrequency.text()));
        if (config.isString && !lengthRange.contains(type.stringLength))
            refuse(tr("%1, %2: средняя длина строки %3 вне допустимого диапазона %4.")
                       .arg(sourceTitle(source), config.displayName)
                       .arg(type.stringLength)
                       .arg(lengthRange.text()));
    }
}

qint64 SignalListImport::signalCount() const
{
    qint64 count = 0;
    for (const ImportedSource& source : sources_)
        count += source.signalCount();
    return count;
}

ExactRate SignalListImport::recordsPerSecond() const
{
    RateSum sum;
    for (const ImportedSource& source : sources_)
        sum.add(source.recordsPerSecond());
    return sum.total();
}

FormatInputs SignalListImport::applied(const FormatInputs& current) const
{
    if (!ok())
        return current;
    // current should be the inputs plan() was given, because joined numbers and the limit on
    // sources were worked out from them.
    FormatInputs inputs = current;
    if (request_.mode == ImportMode::Replace)
        inputs.sources.clear();
    for (const ImportedSource& source : sources_)
        inputs.sources.append(source.inputs(request_.format));
    return inputs;
}

QString SignalListImport::summary(const SignalList& list) const
{
    QStringList lines;
    if (!list.sheet.isEmpty())
        lines.append(tr("Файл %1, лист «%2».").arg(list.fileName, list.sheet));
    else if (!list.fileName.isEmpty())
        lines.append(tr("Файл %1.").arg(list.fileName));
    if (ok()) {
        lines.append(tr("Источников: %1, сигналов: %2, записей/сек: %3.")
                         .arg(sources_.size())
                         .arg(signalCount())
                         .arg(rateText(recordsPerSecond().toDouble())));
        for (const ImportedSource& source : sources_) {
            QString title = sourceTitle(source);
            // Refusals use the same title in lower case; here it opens a line of its own.
            title[0] = title[0].toUpper();
            lines.append(tr("  %1: сигналов %2, записей/сек %3.")
                             .arg(title)
                             .arg(source.signalCount())
                             .arg(rateText(source.recordsPerSecond().toDouble())));
        }
    }
    if (list.ok() && list.rowsWithoutRate > 0 && request_.defaultRate)
        lines.append(tr("Строк без частоты и периода: %1 (строки %2), для них взята частота %3 записей/сек.")
                         .arg(list.rowsWithoutRate)
                         .arg(SignalList::lineList(list.linesWithoutRate, list.rowsWithoutRate))
                         .arg(rateText(request_.defaultRate->toDouble())));
    if (list.ok() && list.skippedCount > 0) {
        lines.append(tr("Пропущено строк: %1.").arg(list.skippedCount));
        for (const SkippedRow& row : list.skippedRows)
            lines.append(tr("  строка %1: %2").arg(row.line).arg(row.reason));
        // The list keeps only the first kMaxListedRows rows: with 1250 skipped, 1000 are listed
        // and this line reports the other 250.
        if (list.skippedCount > list.skippedRows.size())
            lines.append(tr("  … и ещё %1.").arg(list.skippedCount - list.skippedRows.size()));
    }
    if (!ok()) {
        lines.append(tr("Импорт отклонён, ничего не изменено:"));
        for (const QString& reason : refusals_)
            lines.append(QStringLiteral("  ") + reason);
    }
    return lines.join(QLatin1Char('\n'));
}
