/*
 * Builds a signal list's totals row by row without keeping the rows. add() checks a row's name,
 * type, source, rate and length in turn, and adds it to the figures of its source and type only
 * when these have passed; a row that fails is noted by skip(), while a column of the wrong format
 * stores error_ and stops the building. finish() then copies the totals into the caller's list. A
 * default rate for signals without one is applied only later, when ListTypeFigures is asked for
 * its sums.
 */
#include "signals/signal_list.h"

#include "signals/list_values.h"

namespace {

// More distinct cell texts than this are parsed each time instead of kept.
constexpr int kMaxCachedTexts = 100000;

// At most 18 digits, which fit in a qint64 whatever they are; a longer digit string is treated as
// plain text.
bool isWholeNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Sources "7" and "007" are one source.
QString sourceKey(const QString& value)
{
    if (!isWholeNumber(value))
        return value;
    return QString::number(value.toLongLong());
}

} // namespace

// Works on a copy of rates, so the default is never mixed into the stored sums and another one can
// be tried: it is added countWithoutRate times.
ExactRate ListTypeFigures::recordsPerSecond(const ExactRate& defaultRate) const
{
    RateSum sum = rates;
    sum.add(defaultRate, countWithoutRate);
    return sum.total();
}

ExactRate ListTypeFigures::frequency(const ExactRate& defaultRate) const
{
    RateSum sum = rates;
    sum.add(defaultRate, countWithoutRate);
    return sum.mean(count);
}

// Returns 0 when no length was given. Lengths 3 and 4 give (14 + 2) / 4 = 4; the int is wide
// enough since add() takes no length above 1000000000.
int ListTypeFigures::meanLength() const
{
    if (lengthCount <= 0)
        return 0;
    // Half up, in integers: (2·sum + count) / (2·count).
    return int((2 * lengthSum + lengthCount) / (2 * lengthCount));
}

qint64 ListSource::signalCount() const
{
    qint64 count = 0;
    for (const ListTypeFigures& figures : types)
        count += figures.count;
    return count;
}

bool ListSource::hasNumber() const
{
    return isWholeNumber(value);
}

// total may exceed the stored lines, as the builder caps its lists: with total 25 and ten lines
// shown, the text ends in "и ещё 15".
QString SignalList::lineList(const QVector<qint64>& lines, qint64 total)
{
    constexpr int kShown = 10;
    QStringList shown;
    for (int i = 0; i < lines.size() && i < kShown; ++i)
        shown.append(QString::number(lines[i]));
    QString text = shown.join(QStringLiteral(", "));
    if (total > shown.size())
        text += tr(" и ещё %1").arg(total - shown.size());
    return text;
}

SignalListBuilder::SignalListBuilder(const ColumnLayout& columns, const DataTypeMapping& mapping)
    : columns_(columns), mapping_(mapping), keys_(DataTypeMapping::keys())
{
    list_.columns = columns;
}

void SignalListBuilder::skip(qint64 line, const QString& reason)
{
    ++list_.skippedCount;
    if (list_.skippedRows.size() < SignalList::kMaxListedRows)
        list_.skippedRows.append({line, reason});
}

// Two lookups: the exact spelling first, then the normalised name. A new spelling of a known type
// gets the existing index, and so the match made for the first spelling.
int SignalListBuilder::typeIndex(const QString& text)
{
    const auto found = typeIndexes_.constFind(text);
    if (found != typeIndexes_.cend())
        return *found;
    // Names that differ only in case or spacing share one entry.
    const QString normalised = DataTypeMapping::normalisedName(text);
    int index = normalisedTypeIndexes_.value(normalised, -1);
    if (index < 0) {
        index = list_.typeNames.size();
        list_.typeNames.append({text, 0, mapping_.match(text)});
        normalisedTypeIndexes_.insert(normalised, index);
    }
    typeIndexes_.insert(text, index);
    return index;
}

// A filled rate cell decides alone: the period is looked at only when there is no rate column or
// its cell is empty. With neither filled the row is Taken and rate stays empty, to be counted
// without a rate.
SignalListBuilder::Outcome SignalListBuilder::rateOf(const ListRow& row, std::optional<ExactRate>* rate,
                                                     QString* reason)
{
    rate->reset();
    const int rateColumn = columns_.column(ListField::Rate);
    if (rateColumn >= 0) {
        const QString text = row.text(rateColumn);
        if (!text.isEmpty()) {
            const ListCell::Kind kind = row.kind(rateColumn);
            // Refused rather than Skipped: the format is a matter of the column, so the whole list
            // stops here.
            if (kind == ListCell::Kind::Time || kind == ListCell::Kind::Date) {
                *reason = tr("Столбец «%1» (частота) отформатирован как время или дата (строка %2), а частота — "
                             "число записей в секунду: измените формат ячеек или выберите другой столбец.")
                              .arg(columns_.headers.value(rateColumn))
                              .arg(row.line);
                return Outcome::Refused;
            }
            auto cached = rateTexts_.constFind(text);
            const std::optional<ExactRate> parsed =
                cached != rateTexts_.cend() ? *cached : ListValues::parseRate(text);
            // Failures are stored too, as an empty optional, so a repeated bad text is not parsed
            // again.
            if (cached == rateTexts_.cend() && rateTexts_.size() < kMaxCachedTexts)
                rateTexts_.insert(text, parsed);
            if (!parsed) {
                *reason = tr("частота «%1» не распознана: нужно положительное число записей в секунду").arg(text);
                return Outcome::Skipped;
            }
            *rate = parsed;
            return Outcome::Taken;
        }
    }
    const int periodColumn = columns_.column(ListField::Period);
    if (periodColumn < 0)
        return Outcome::Taken;
    const QString text = row.text(periodColumn);
    if (text.isEmpty())
        return Outcome::Taken;
    const ListCell::Kind kind = row.kind(periodColumn);
    std::optional<ExactRate> period;
    if (kind == ListCell::Kind::Date) {
        *reason = tr("Столбец «%1» (период) отформатирован как дата (строка %2), а не как время или "
                     "длительность: измените формат ячеек или укажите период числом с единицей.")
                      .arg(columns_.headers.value(periodColumn))
                      .arg(row.line);
        return Outcome::Refused;
    }
    if (kind == ListCell::Kind::Time) {
        // Kept out of periodTexts_, as the same digits mean something else here: "0.5" is half a
        // day, 43200 s, in a time cell but half a periodUnit in a number cell.
        bool ok = false;
        const double days = text.toDouble(&ok);
        if (ok)
            period = ListValues::periodFromDays(days);
    } else {
        auto cached = periodTexts_.constFind(text);
        period = cached != periodTexts_.cend() ? *cached : ListValues::parsePeriod(text, columns_.periodUnit);
        if (cached == periodTexts_.cend() && periodTexts_.size() < kMaxCachedTexts)
            periodTexts_.insert(text, period);
    }
    if (!period) {
        *reason = tr("период «%1» не распознан: нужно положительное число секунд или число с единицей "
                     "(мс, с, мин, ч, сут)")
                      .arg(text);
        return Outcome::Skipped;
    }
    *rate = period->inverse();
    return Outcome::Taken;
}

// Returns the position in sources_, or -1 for a source met after kMaxKeptSources were kept; that
// one is still counted and remembered, so its later rows do not count it again. sourceTexts_ is
// only a capped shortcut by spelling; sourceIndexes_ decides.
int SignalListBuilder::sourceIndex(const QString& value, qint64 line)
{
    const auto written = sourceTexts_.constFind(value);
    if (written != sourceTexts_.cend())
        return *written;
    const QString key = sourceKey(value);
    const auto found = sourceIndexes_.constFind(key);
    if (found != sourceIndexes_.cend()) {
        if (sourceTexts_.size() < kMaxCachedTexts)
            sourceTexts_.insert(value, *found);
        return *found;
    }
    ++list_.sourceCount;
    int index = -1;
    if (sources_.size() < SignalList::kMaxKeptSources) {
        index = sources_.size();
        Source source;
        source.value = value;
        source.firstLine = line;
        sources_.append(source);
    }
    sourceIndexes_.insert(key, index);
    if (sourceTexts_.size() < kMaxCachedTexts)
        sourceTexts_.insert(value, index);
    return index;
}

bool SignalListBuilder::add(const ListRow& row)
{
    if (!error_.isEmpty())
        return false;
    if (row.isEmpty())
        return true;
    // From here on a row raises either skippedCount or signalCount as well, unless it is refused.
    ++list_.rowCount;
    if (row.text(columns_.column(ListField::Signal)).isEmpty()) {
        skip(row.line, tr("нет имени сигнала"));
        return true;
    }
    const QString typeText = row.text(columns_.column(ListField::DataType));
    if (typeText.isEmpty()) {
        skip(row.line, tr("тип данных не указан"));
        return true;
    }
    // The reference holds for the rest of the call, since nothing below appends to typeNames. Rows
    // are counted before the match is checked, so unmapped types show their numbers too.
    ListTypeName& typeName = list_.typeNames[typeIndex(typeText)];
    ++typeName.rows;
    if (typeName.match.status != DataTypeMapping::Status::Mapped) {
        skip(row.line, DataTypeMapping::reason(typeName.match, typeText));
        return true;
    }
    // finish() turns this position back into the key, so the types in a Source follow the order of
    // keys_.
    const int type = keys_.indexOf(typeName.match.key);

    QString sourceValue;
    if (columns_.has(ListField::Source)) {
        sourceValue = row.text(columns_.column(ListField::Source));
        if (sourceValue.isEmpty()) {
            skip(row.line, tr("источник не указан"));
            return true;
        }
    }

    std::optional<ExactRate> rate;
    QString reason;
    const Outcome outcome = rateOf(row, &rate, &reason);
    if (outcome == Outcome::Refused) {
        error_ = reason;
        return false;
    }
    if (outcome == Outcome::Skipped) {
        skip(row.line, reason);
        return true;
    }

    std::optional<qint64> length;
    if (typeName.match.key == QLatin1String("string") && columns_.has(ListField::StringLength)) {
        const QString text = row.text(columns_.column(ListField::StringLength));
        if (!text.isEmpty()) {
            length = ListValues::parseWholeNumber(text);
            if (!length || *length > 1000000000) {
                skip(row.line, tr("длина строки «%1» не распознана: нужно целое число символов").arg(text));
                return true;
            }
        }
    }

    // Called only after the checks above, so a skipped row creates no source and firstLine is the
    // line of a counted signal.
    const int source = sourceIndex(sourceValue, row.line);
    ++list_.signalCount;
    if (!rate) {
        ++list_.rowsWithoutRate;
        if (list_.linesWithoutRate.size() < SignalList::kMaxListedRows)
            list_.linesWithoutRate.append(row.line);
    }
    if (source < 0)
        return true;
    ListTypeFigures& figures = sources_[source].types[type];
    ++figures.count;
    if (rate)
        figures.rates.add(*rate);
    else
        ++figures.countWithoutRate;
    if (length) {
        figures.lengthSum += *length;
        ++figures.lengthCount;
    }
    return true;
}

// Copies member by member and leaves out types without signals. error_ is not looked at here, so a
// caller learns of a refused list from add().
void SignalListBuilder::finish(SignalList* list)
{
    SignalList& target = *list;
    target.columns = list_.columns;
    target.sources.clear();
    for (const Source& source : sources_) {
        ListSource listed;
        listed.value = source.value;
        listed.firstLine = source.firstLine;
        for (int i = 0; i < keys_.size(); ++i) {
            if (source.types[i].count > 0)
                listed.types.insert(keys_[i], source.types[i]);
        }
        target.sources.append(listed);
    }
    target.sourceCount = list_.sourceCount;
    target.rowCount = list_.rowCount;
    target.signalCount = list_.signalCount;
    target.skippedRows = list_.skippedRows;
    target.skippedCount = list_.skippedCount;
    target.linesWithoutRate = list_.linesWithoutRate;
    target.rowsWithoutRate = list_.rowsWithoutRate;
    target.typeNames = list_.typeNames;
}
