/*
 * Turns finished calculation runs into the rows, chart bars and sentences that describe a storage
 * plan. read() or readRun() fills one slot per storage format, sorting the sources and working out
 * the data type shares once; the query methods then format from those slots each time they are
 * called. One format is the shown one and supplies the source and data type tables, while the
 * headline and growth rows have a column for each format with a run. The plan settings and today's
 * date sit beside the slots and are looked up at every call, so changing them needs no new read.
 */
#include "core/plan_figures.h"

#include "core/figure_format.h"
#include "core/plan_text.h"
#include "core/sizing_model.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// A difference in a cell under a header that names MB.
QString signedSize(double megabytes)
{
    // Zero is taken out first because the line below would give it a minus sign.
    if (megabytes == 0.0)
        return PlanText::sizeCell(0.0);
    // The sign is written here and the cell gets the magnitude, so −5 becomes "−" followed by the
    // cell for 5. The minus is the typographic one, not a hyphen.
    return (megabytes > 0 ? QStringLiteral("+") : QStringLiteral("−")) + PlanText::sizeCell(std::fabs(megabytes));
}

// One decimal with a point, whatever the language, since QString::number does not use the locale:
// 33.333 gives "33.3". The percent sign is left to the caller, because table headers already carry
// it.
QString percent(double value)
{
    return QString::number(value, 'f', 1);
}

// The shortest text that reads back as the same double, never with an exponent.
QString machineNumber(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// Turns a typed cell of machineRows() into text a spreadsheet can parse. Doubles and dates need
// their own cases: the default text of a double may use an exponent, and the date is pinned to the
// ISO form. Counts and names take the default, so a count comes out without grouping.
QString machineText(const QVariant& cell)
{
    switch (static_cast<QMetaType::Type>(cell.userType())) {
    case QMetaType::Double:
        return machineNumber(cell.toDouble());
    case QMetaType::QDate:
        return cell.toDate().toString(Qt::ISODate);
    default:
        return cell.toString();
    }
}

QString typeLabel(const DataTypeConfig& config)
{
    // Takes off one closing colon, so that a label written for an input form also fits a table
    // cell or a chart bar.
    QString label = config.label;
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    return label;
}

} // namespace

// Refreshes the settings and both kinds of slot, filled or cleared, so nothing of an earlier model
// state survives. Today's date is not touched here; it comes from setToday().
void PlanFigures::read(const SizingModel& model)
{
    plan_ = model.planSettings();
    for (const StorageFormat format : kStorageFormats) {
        const CalculationRun* run = model.lastRun(format);
        if (run)
            readRun(*run, model.isOutdated(format));
        else
            clearRun(format);
    }
    // The shown format is kept while it has a run. Otherwise the first one in kStorageFormats with
    // a run takes over, and when there is none the choice stays as it was.
    if (!data(format_).present) {
        for (const StorageFormat format : kStorageFormats) {
            if (data(format).present) {
                format_ = format;
                break;
            }
        }
    }
}

// Replaces the whole slot rather than just lowering its flag, so summary, growth and type rows go
// together and cannot be read as leftovers.
void PlanFigures::clearRun(StorageFormat format)
{
    formats_[storageFormatIndex(format)] = FormatData();
}

// The slot is picked by the format stored in the run's own inputs, so a caller cannot file a run
// under the wrong format. Everything the queries need is copied or derived here; the run itself is
// not kept.
void PlanFigures::readRun(const CalculationRun& run, bool outdated)
{
    FormatData& entry = formats_[storageFormatIndex(run.inputs.format)];
    // Starting from an empty slot matters because the type rows are appended below: a second run
    // of the same format would otherwise double them.
    entry = FormatData();
    entry.present = true;
    entry.outdated = outdated;
    entry.summary = summarizeRun(run);
    // A second copy is sorted so that summary.sources keeps the order of the run. The sort is
    // stable, so sources with equal disk stay in that order and tables do not shuffle between
    // runs.
    entry.bySize = entry.summary.sources;
    std::stable_sort(entry.bySize.begin(), entry.bySize.end(),
                     [](const SourceSummary& a, const SourceSummary& b) { return a.disk > b.disk; });
    entry.growth = GrowthModel(run);
    entry.depth = run.database.storageDepth;

    // The values each data type writes per second, from the run's inputs.
    double allValues = 0.0;
    // Each data type gets a row, even with no signals at all; dataTypeBars() drops the empty ones
    // later, the table keeps them.
    for (const DataTypeConfig& config : run.inputs.dataTypes()) {
        FormatData::TypeRow type;
        type.label = typeLabel(config);
        for (const SourceInputs& source : run.inputs.sources) {
            const auto row = source.dataTypes.constFind(config.key);
            // A source may have no entry for this type, or a count below 1; neither adds signals
            // or values.
            if (row == source.dataTypes.constEnd() || row->count < 1)
                continue;
            type.signalCount += row->count;
            // Signals times frequency gives values per second, summed over the sources: 100
            // signals at 0.5 add 50.
            type.values += row->count * row->frequency;
        }
        allValues += type.values;
        entry.types.append(type);
    }
    std::stable_sort(entry.types.begin(), entry.types.end(),
                     [](const FormatData::TypeRow& a, const FormatData::TypeRow& b) { return a.values > b.values; });
    // Shares wait for a second pass because they need the total over all types. Types writing 50
    // and 150 values per second get 25 and 75 percent; if nothing is written, the shares are 0
    // instead of a division by zero.
    for (FormatData::TypeRow& type : entry.types)
        type.share = allValues > 0.0 ? type.values / allValues * 100.0 : 0.0;
}

bool PlanFigures::comparing() const
{
    return data(StorageFormat::Format4X).present && data(StorageFormat::Format3X).present
        && !data(StorageFormat::Format4X).outdated && !data(StorageFormat::Format3X).outdated;
}

// The mark for outdated inputs is part of the title, so a headline column shows it wherever the
// rows are copied.
QString PlanFigures::formatTitle(StorageFormat format) const
{
    const QString name = storageFormatName(format);
    return data(format).outdated ? tr("%1 (данные изменены после расчёта)").arg(name) : name;
}

// Builds the table column by column in step: `shown` records the formats in the order their titles
// enter the header, and addRow walks the same list, so cells stay under their titles. With no run
// the measure rows are still added, holding just their names.
QVector<QStringList> PlanFigures::headlineRows() const
{
    QStringList header = {tr("Показатель")};
    QVector<StorageFormat> shown;
    for (const StorageFormat format : kStorageFormats) {
        if (data(format).present) {
            shown.append(format);
            header.append(formatTitle(format));
        }
    }
    // Settled once for the header and the rows alike; asking separately could leave a header
    // without its column or the reverse.
    const bool difference = comparing();
    if (difference)
        header.append(tr("Разница 4X − 3X"));

    QVector<QStringList> rows = {header};
    // Adds one measure: `value` picks the figure from a summary, `text` writes it, and `size`
    // selects the signed form used for megabytes. It captures by reference, so it may be used only
    // inside this call.
    const auto addRow = [&](const QString& name, const std::function<double(const FormatSummary&)>& value,
                            const std::function<QString(double)>& text, bool size) {
        QStringList row = {name};
        for (const StorageFormat format : shown)
            row.append(text(value(data(format).summary)));
        if (difference) {
            // Taken from the unrounded figures and rounded once when written, so it can differ in
            // the last digit from the difference of the two cells beside it.
            const double delta =
                value(data(StorageFormat::Format4X).summary) - value(data(StorageFormat::Format3X).summary);
            // A plus is put before a positive difference only; zero stays bare, and a negative one
            // gets its sign from the number formatting.
            row.append(size ? signedSize(delta) : (delta > 0 ? QStringLiteral("+") : QString()) + text(delta));
        }
        rows.append(row);
    };
    // Sizes under the unit named in their row's label.
    const auto sizeText = [](double mb) { return PlanText::sizeCell(mb); };
    // Counts travel as double so that they share addRow with the sizes; the cast back is exact for
    // whole numbers up to 2^53.
    const auto countText = [](double value) { return PlanText::count(static_cast<qint64>(value)); };
    const auto rateText = [](double value) { return PlanText::number(value, 2); };
    addRow(tr("Диск сервера (база данных), МБ"), [](const FormatSummary& s) { return s.disk; }, sizeText, true);
    addRow(tr("ОЗУ сервера, МБ"), [](const FormatSummary& s) { return s.ram; }, sizeText, true);
    addRow(tr("«Общий объем» панели результатов, МБ"), [](const FormatSummary& s) { return s.total; }, sizeText,
           true);
    addRow(tr("Источников"), [](const FormatSummary& s) { return double(s.sources.size()); }, countText, false);
    addRow(tr("Сигналов"), [](const FormatSummary& s) { return double(s.signalCount); }, countText, false);
    addRow(tr("Записей в секунду"), [](const FormatSummary& s) { return s.valuesPerSecond; }, rateText, false);
    addRow(tr("Глубина хранения, сут"), [](const FormatSummary& s) { return double(s.storageDepth); }, countText,
           false);
    return rows;
}

QString PlanFigures::sourceLabel(const SourceSummary& source)
{
    const QString title = tr("Источник %1").arg(source.number);
    return source.name.isEmpty() ? title : title + QStringLiteral(" — ") + source.name;
}

// Explains what else besides the format may lie behind the difference column. It is empty when
// there is no such column, and says outright that the inputs agree when none of the compared
// figures differ.
QString PlanFigures::comparisonNote() const
{
    if (!comparing())
        return QString();
    const FormatSummary& a = summary(StorageFormat::Format4X);
    const FormatSummary& b = summary(StorageFormat::Format3X);
    QStringList differences;
    // Writes the two figures in the order 4X, then 3X. The sentence is a translatable text of its
    // own, so a language can choose its own link word.
    const auto pair = [](const QString& first, const QString& second) {
        return tr("%1 и %2", "4X value and 3X value").arg(first, second);
    };
    if (a.storageDepth != b.storageDepth)
        differences.append(tr("глубина хранения (%1 сут)")
                               .arg(pair(PlanText::count(a.storageDepth), PlanText::count(b.storageDepth))));
    if (a.sources.size() != b.sources.size())
        differences.append(tr("число источников (%1)")
                               .arg(pair(PlanText::count(a.sources.size()), PlanText::count(b.sources.size()))));
    if (a.signalCount != b.signalCount)
        differences.append(tr("число сигналов (%1)")
                               .arg(pair(PlanText::count(a.signalCount), PlanText::count(b.signalCount))));
    // Compared as shown: a difference that rounds away is none to the reader.
    if (PlanText::number(a.valuesPerSecond, 2) != PlanText::number(b.valuesPerSecond, 2))
        differences.append(tr("записей в секунду (%1)")
                               .arg(pair(PlanText::number(a.valuesPerSecond, 2),
                                         PlanText::number(b.valuesPerSecond, 2))));
    if (a.coefString != b.coefString)
        differences.append(tr("коэффициент UTF-8 для строк (%1)")
                               .arg(pair(PlanText::count(a.coefString), PlanText::count(b.coefString))));
    if (differences.isEmpty())
        return tr("4X и 3X рассчитаны для одних и тех же исходных данных: разница — от формата хранения.");
    return tr("Исходные данные 4X и 3X различаются: %1. Разница 4X − 3X отражает и это, а не только формат "
              "хранения.")
        .arg(differences.join(QStringLiteral("; ")));
}

// Body rows without a header; tableRows() puts the header in front.
QVector<QStringList> PlanFigures::typeRows() const
{
    QVector<QStringList> rows;
    for (const FormatData::TypeRow& type : data(format_).types)
        rows.append({type.label, PlanText::count(type.signalCount), PlanText::number(type.values, 2),
                     percent(type.share)});
    return rows;
}

// Shared by the shown and the machine rows, so both have the same columns.
QStringList PlanFigures::tableHeader(Table table) const
{
    switch (table) {
    case Table::Sources:
        return {tr("Источник"), tr("Сигналов"), tr("Значений в секунду"), tr("Диск, МБ"), tr("Доля диска, %")};
    case Table::DataTypes:
        return {tr("Тип данных"), tr("Сигналов"), tr("Значений в секунду"), tr("Доля значений, %")};
    case Table::Growth: {
        QStringList header = {tr("День"), tr("Дата")};
        // One column per format with a run. The growth loops in tableRows() and machineRows() use
        // the same order and the same test; changing one alone would shift cells under the wrong
        // title.
        for (const StorageFormat format : kStorageFormats) {
            if (data(format).present)
                header.append(tr("%1, МБ").arg(storageFormatName(format)));
        }
        return header;
    }
    }
    return {};
}

// Shown cells are formatted straight from the slot. Machine cells are made from machineRows(), so
// the text and the typed version of an export cannot drift apart.
QVector<QStringList> PlanFigures::tableRows(Table table, Cells cells) const
{
    if (cells == Cells::Machine) {
        QVector<QStringList> rows;
        for (const QVariantList& row : machineRows(table)) {
            QStringList texts;
            for (const QVariant& cell : row)
                texts.append(machineText(cell));
            rows.append(texts);
        }
        return rows;
    }
    const FormatData& entry = data(format_);
    QVector<QStringList> rows = {tableHeader(table)};
    switch (table) {
    case Table::Sources:
        for (const SourceSummary& source : entry.bySize) {
            // Each source's part of the server disk in percent: 30 of 120 MB gives 25. A run with
            // no disk at all gives 0.
            const double share = entry.summary.disk > 0.0 ? source.disk / entry.summary.disk * 100.0 : 0.0;
            rows.append({sourceLabel(source), PlanText::count(source.signalCount),
                         PlanText::number(source.valuesPerSecond, 2), PlanText::sizeCell(source.disk),
                         percent(share)});
        }
        break;
    case Table::DataTypes:
        rows += typeRows();
        break;
    case Table::Growth: {
        const int lastDay = lastGrowthDay();
        // Both ends are included, so lastDay 5 makes six rows, starting with day 0 on today's
        // date.
        for (int day = 0; day <= lastDay; ++day) {
            QStringList row = {QString::number(day), PlanText::date(today_.addDays(day))};
            for (const StorageFormat format : kStorageFormats) {
                // Growth lists each format with a run, not just the shown one. Plain numbers with
                // two decimals are used here, since the header already names MB.
                if (data(format).present)
                    row.append(PlanText::number(data(format).growth.diskAt(day), 2));
            }
            rows.append(row);
        }
        break;
    }
    }
    return rows;
}

// Keeps each cell's type and full precision. The order of rows and columns repeats tableRows(), so
// a new column has to go into both and into tableHeader().
QVector<QVariantList> PlanFigures::machineRows(Table table) const
{
    const FormatData& entry = data(format_);
    QVector<QVariantList> rows;
    QVariantList header;
    for (const QString& text : tableHeader(table))
        header.append(text);
    rows.append(header);
    switch (table) {
    case Table::Sources:
        for (const SourceSummary& source : entry.bySize) {
            const double share = entry.summary.disk > 0.0 ? source.disk / entry.summary.disk * 100.0 : 0.0;
            // Stored as a 64-bit integer, so a count is not written as a floating-point figure.
            rows.append({sourceLabel(source), QVariant::fromValue<qint64>(source.signalCount),
                         source.valuesPerSecond, source.disk, share});
        }
        break;
    case Table::DataTypes:
        for (const FormatData::TypeRow& type : entry.types)
            rows.append({type.label, QVariant::fromValue<qint64>(type.signalCount), type.values, type.share});
        break;
    case Table::Growth: {
        const int lastDay = lastGrowthDay();
        for (int day = 0; day <= lastDay; ++day) {
            QVariantList row = {day, today_.addDays(day)};
            for (const StorageFormat format : kStorageFormats) {
                if (data(format).present)
                    row.append(data(format).growth.diskAt(day));
            }
            rows.append(row);
        }
        break;
    }
    }
    return rows;
}

QVector<QStringList> PlanFigures::summarySourceRows() const
{
    QVector<QStringList> sources = tableRows(Table::Sources);
    // The rows include the header, so up to 11 sources pass whole. With 11, a rest row would stand
    // for a single source and save no space; from 12 on, ten keep their rows and at least two are
    // added up.
    if (sources.size() <= kSummarySources + 2)
        return sources;
    const FormatData& entry = data(format_);
    const QVector<SourceSummary>& sorted = entry.bySize;
    qint64 signalCount = 0;
    double values = 0.0;
    double disk = 0.0;
    for (int i = kSummarySources; i < sorted.size(); ++i) {
        // The rest is summed from the raw figures and rounded once; adding up the rounded cells
        // would pile up their rounding.
        signalCount += sorted.at(i).signalCount;
        values += sorted.at(i).valuesPerSecond;
        disk += sorted.at(i).disk;
    }
    const int restCount = sorted.size() - kSummarySources;
    // Keeps the header and the ten largest; this relies on bySize being sorted by disk, largest
    // first.
    sources.resize(kSummarySources + 1);
    sources.append({tr("Остальные (%1)").arg(restCount), PlanText::count(signalCount), PlanText::number(values, 2),
                    PlanText::sizeCell(disk),
                    percent(entry.summary.disk > 0.0 ? disk / entry.summary.disk * 100.0 : 0.0)});
    return sources;
}

// With 16 sources each gets a bar; with 17, fifteen do and the last two are added up. The rest bar
// is marked as an aggregate so that the chart can leave it out of its scale.
QVector<PlanBar> PlanFigures::sourceBars() const
{
    const FormatData& entry = data(format_);
    if (!entry.present)
        return {};
    const QVector<SourceSummary>& sources = entry.bySize;
    QVector<PlanBar> bars;
    double rest = 0.0;
    for (int i = 0; i < sources.size(); ++i) {
        // One source past the chart's count gets its own bar, not a "rest" of one.
        if (i < kChartBars || sources.size() == kChartBars + 1)
            bars.append({sourceLabel(sources.at(i)), sources.at(i).disk,
                         PlanText::shortSize(sources.at(i).disk)});
        else
            rest += sources.at(i).disk;
    }
    if (sources.size() > kChartBars + 1)
        bars.append({tr("Остальные (%1)").arg(sources.size() - kChartBars), rest, PlanText::shortSize(rest), true});
    return bars;
}

QVector<PlanBar> PlanFigures::dataTypeBars() const
{
    QVector<PlanBar> bars;
    // The bar's length is the share in percent, not the values per second, so it matches the text
    // beside it.
    for (const FormatData::TypeRow& type : data(format_).types) {
        // A type without signals would only add an empty bar.
        if (type.signalCount > 0)
            bars.append({type.label, type.share, percent(type.share) + QStringLiteral(" %")});
    }
    return bars;
}

int PlanFigures::lastGrowthDayFor(int deepestStorageDepth)
{
    // A depth of 0 or less counts as one day. The added quarter is a whole-number division, so it
    // too is held at 1 or more: depth 365 ends on day 456, depth 3 on day 4.
    const int depth = std::max(1, deepestStorageDepth);
    return depth + std::max(1, depth / 4);
}

// Takes the deepest run of all formats, so their columns share one range of days. Without a run
// the depth is 1 and the last day 2.
int PlanFigures::lastGrowthDay() const
{
    int depth = 1;
    for (const StorageFormat format : kStorageFormats) {
        if (data(format).present)
            depth = std::max(depth, data(format).growth.storageDepth());
    }
    return lastGrowthDayFor(depth);
}

double PlanFigures::diskLimitMB() const
{
    // Written as a negated comparison so that NaN is treated as not given as well.
    if (!(plan_.diskCapacityGB > 0.0))
        return 0.0;
    const double capacity = decimalGBToMB(plan_.diskCapacityGB);
    // The reserve is held to 0–100 percent, so the limit never goes below zero or above the
    // capacity. A reserve of 20 leaves 80 percent.
    return capacity * (100.0 - std::clamp(plan_.keepFreePercent, 0.0, 100.0)) / 100.0;
}

// Worked out on each call from the stored growth, the current settings and today's date, so
// nothing has to be refreshed after a setter. Without a run it judges an empty growth model;
// figuresText() tests for a run first.
HeadroomVerdict PlanFigures::diskVerdict(StorageFormat format) const
{
    return Headroom::checkDisk(data(format).growth, plan_, today_);
}

HeadroomVerdict PlanFigures::ramVerdict(StorageFormat format) const
{
    return Headroom::checkRam(data(format).summary.ram, plan_);
}

QString PlanFigures::diskVerdictText(StorageFormat format) const
{
    const HeadroomVerdict verdict = diskVerdict(format);
    const QString name = storageFormatName(format);
    switch (verdict.status) {
    case HeadroomVerdict::Status::NotGiven:
        return tr("%1: ёмкость диска не задана; нужно %2.").arg(name, PlanText::size(verdict.requiredMB));
    case HeadroomVerdict::Status::Fits:
        // The calls to arg() fill the lowest markers left: name is %1, depth %2, and the last call
        // takes %3 to %6 at once. The order of the arguments must follow the numbers, while a
        // translation may move the markers freely.
        return tr("%1: диск помещается на полной глубине (%2 сут): нужно %3 из %4, свободно %5 (%6 %).")
            .arg(name)
            .arg(data(format).depth)
            .arg(PlanText::size(verdict.requiredMB), PlanText::size(verdict.capacityMB),
                 PlanText::size(verdict.freeMB), percent(verdict.freePercent));
    case HeadroomVerdict::Status::Exceeds:
        // Filled in three steps as well: %1 to %3, then the day as %4, then the date and the need
        // on full depth as %5 and %6.
        return tr("%1: диск дойдёт до предела %2 (ёмкость без %3 % запаса) в день %4 от начала записи, %5; "
                  "на полной глубине нужно %6.")
            .arg(name, PlanText::size(verdict.limitMB), percent(plan_.keepFreePercent))
            .arg(verdict.limitDay)
            .arg(PlanText::date(verdict.limitDate), PlanText::size(verdict.requiredMB));
    }
    return QString();
}

QString PlanFigures::ramVerdictText(StorageFormat format) const
{
    const HeadroomVerdict verdict = ramVerdict(format);
    const QString name = storageFormatName(format);
    switch (verdict.status) {
    case HeadroomVerdict::Status::NotGiven:
        return tr("%1: ёмкость ОЗУ не задана; нужно %2.").arg(name, PlanText::size(verdict.requiredMB));
    case HeadroomVerdict::Status::Fits:
        return tr("%1: ОЗУ хватает: нужно %2 из %3, свободно %4 (%5 %).")
            .arg(name, PlanText::size(verdict.requiredMB), PlanText::size(verdict.capacityMB),
                 PlanText::size(verdict.freeMB), percent(verdict.freePercent));
    case HeadroomVerdict::Status::Exceeds:
        // The free amount is turned round to be read as a shortage: −4000 MB free is written as
        // 4000 MB missing.
        return tr("%1: ОЗУ не хватает: нужно %2, есть %3, недостаёт %4.")
            .arg(name, PlanText::size(verdict.requiredMB), PlanText::size(verdict.capacityMB),
                 PlanText::size(-verdict.freeMB));
    }
    return QString();
}

// Joins the other methods' texts into one block, with tabs between cells so that a paste into a
// spreadsheet falls into columns. The verdicts cover each format with a run, the list of sources
// just the shown one.
QString PlanFigures::figuresText() const
{
    QStringList lines;
    lines.append(tr("План LumetraCalculator, %1").arg(PlanText::date(today_)));
    const QVector<QStringList> headline = headlineRows();
    // Without a run the header has its label cell alone. Its width is tested, not the number of
    // rows, because the measure rows are there in either case.
    if (headline.first().size() <= 1)
        return lines.first() + QLatin1Char('\n') + tr("Нет успешного расчёта");
    for (const QStringList& row : headline)
        lines.append(row.join(QStringLiteral("\t")));
    const QString comparison = comparisonNote();
    if (!comparison.isEmpty())
        lines.append(comparison);
    for (const StorageFormat format : kStorageFormats) {
        if (!data(format).present)
            continue;
        lines.append(diskVerdictText(format));
        lines.append(ramVerdictText(format));
    }
    lines.append(QString());
    lines.append(tr("Крупнейшие источники, %1:").arg(storageFormatName(format_)));
    const QVector<QStringList> sources = tableRows(Table::Sources);
    // Row 0 is the header, so "up to and including" yields it and ten sources. The others are left
    // out here without a rest row.
    for (int i = 0; i < sources.size() && i <= kSummarySources; ++i)
        lines.append(sources.at(i).join(QStringLiteral("\t")));
    lines.append(QString());
    lines.append(FigureFormat::binaryUnitsNote());
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
