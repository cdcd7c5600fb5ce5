#include "core/plan_figures.h"

#include "core/plan_text.h"
#include "core/sizing_model.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

QString signedSize(double megabytes)
{
    if (megabytes == 0.0)
        return PlanText::size(0.0);
    return (megabytes > 0 ? QStringLiteral("+") : QStringLiteral("−")) + PlanText::size(std::fabs(megabytes));
}

QString percent(double value)
{
    return QString::number(value, 'f', 1);
}

QString typeLabel(const DataTypeConfig& config)
{
    QString label = config.label;
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    return label;
}

} // namespace

void PlanFigures::read(const SizingModel& model)
{
    plan_ = model.planSettings();
    for (const StorageFormat format : kStorageFormats) {
        FormatData& entry = formats_[storageFormatIndex(format)];
        entry = FormatData();
        const CalculationRun* run = model.lastRun(format);
        if (!run)
            continue;
        entry.present = true;
        entry.outdated = model.isOutdated(format);
        entry.summary = summarizeRun(*run);
        entry.bySize = entry.summary.sources;
        std::stable_sort(entry.bySize.begin(), entry.bySize.end(),
                         [](const SourceSummary& a, const SourceSummary& b) { return a.disk > b.disk; });
        entry.growth = GrowthModel(*run);
        entry.depth = run->database.storageDepth;

        // The values each data type writes per second, from the run's inputs.
        double allValues = 0.0;
        QVector<std::pair<QString, std::pair<qint64, double>>> types;
        for (const DataTypeConfig& config : run->inputs.dataTypes()) {
            qint64 signalCount = 0;
            double values = 0.0;
            for (const SourceInputs& source : run->inputs.sources) {
                const auto row = source.dataTypes.constFind(config.key);
                if (row == source.dataTypes.constEnd() || row->count < 1)
                    continue;
                signalCount += row->count;
                values += row->count * row->frequency;
            }
            allValues += values;
            types.append({typeLabel(config), {signalCount, values}});
        }
        std::stable_sort(types.begin(), types.end(),
                         [](const auto& a, const auto& b) { return a.second.second > b.second.second; });
        for (const auto& type : types) {
            const double share = allValues > 0.0 ? type.second.second / allValues * 100.0 : 0.0;
            entry.typeRows.append({type.first, QString::number(type.second.first),
                                   PlanText::number(type.second.second, 2), percent(share)});
        }
    }
    if (!data(format_).present) {
        for (const StorageFormat format : kStorageFormats) {
            if (data(format).present) {
                format_ = format;
                break;
            }
        }
    }
}

bool PlanFigures::comparing() const
{
    return data(StorageFormat::Format4X).present && data(StorageFormat::Format3X).present
        && !data(StorageFormat::Format4X).outdated && !data(StorageFormat::Format3X).outdated;
}

QString PlanFigures::formatTitle(StorageFormat format) const
{
    const QString name = storageFormatName(format);
    return data(format).outdated ? tr("%1 (данные изменены после расчёта)").arg(name) : name;
}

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
    const bool difference = comparing();
    if (difference)
        header.append(tr("Разница 4X − 3X"));

    QVector<QStringList> rows = {header};
    const auto addRow = [&](const QString& name, const std::function<double(const FormatData&)>& value,
                            const std::function<QString(double)>& text, bool signedDifference) {
        QStringList row = {name};
        for (const StorageFormat format : shown)
            row.append(text(value(data(format))));
        if (difference) {
            const double delta = value(data(StorageFormat::Format4X)) - value(data(StorageFormat::Format3X));
            row.append(signedDifference ? signedSize(delta)
                                        : (delta > 0 ? QStringLiteral("+") : QString()) + text(delta));
        }
        rows.append(row);
    };
    const auto sizeText = [](double mb) { return PlanText::size(mb); };
    const auto countText = [](double value) { return QString::number(static_cast<qint64>(value)); };
    addRow(tr("Диск сервера (база данных)"), [](const FormatData& d) { return d.summary.disk; }, sizeText, true);
    addRow(tr("ОЗУ сервера"), [](const FormatData& d) { return d.summary.ram; }, sizeText, true);
    addRow(tr("«Общий объем» панели результатов"), [](const FormatData& d) { return d.summary.total; }, sizeText,
           true);
    addRow(tr("Источников"), [](const FormatData& d) { return double(d.summary.sources.size()); }, countText, false);
    addRow(
        tr("Сигналов"),
        [](const FormatData& d) {
            double sum = 0;
            for (const SourceSummary& s : d.summary.sources)
                sum += s.signalCount;
            return sum;
        },
        countText, false);
    addRow(tr("Глубина хранения, сут"), [](const FormatData& d) { return double(d.depth); }, countText, false);
    return rows;
}

QString PlanFigures::sourceLabel(const SourceSummary& source)
{
    const QString title = tr("Источник %1").arg(source.number);
    return source.name.isEmpty() ? title : title + QStringLiteral(" — ") + source.name;
}

QVector<QStringList> PlanFigures::tableRows(Table table) const
{
    const FormatData& entry = data(format_);
    switch (table) {
    case Table::Sources: {
        QVector<QStringList> rows = {
            {tr("Источник"), tr("Сигналов"), tr("Значений в секунду"), tr("Диск"), tr("Доля диска, %")}};
        const QVector<SourceSummary>& sources = entry.bySize;
        for (const SourceSummary& source : sources) {
            const double share = entry.summary.disk > 0.0 ? source.disk / entry.summary.disk * 100.0 : 0.0;
            rows.append({sourceLabel(source), QString::number(source.signalCount),
                         PlanText::number(source.valuesPerSecond, 2), PlanText::size(source.disk), percent(share)});
        }
        return rows;
    }
    case Table::DataTypes: {
        QVector<QStringList> rows = {
            {tr("Тип данных"), tr("Сигналов"), tr("Значений в секунду"), tr("Доля значений, %")}};
        rows += entry.typeRows;
        return rows;
    }
    case Table::Growth: {
        QStringList header = {tr("День"), tr("Дата")};
        QVector<StorageFormat> shown;
        for (const StorageFormat format : kStorageFormats) {
            if (data(format).present) {
                shown.append(format);
                header.append(tr("%1, МБ").arg(storageFormatName(format)));
            }
        }
        QVector<QStringList> rows = {header};
        const int lastDay = lastGrowthDay();
        for (int day = 0; day <= lastDay; ++day) {
            QStringList row = {QString::number(day), PlanText::date(today_.addDays(day))};
            for (const StorageFormat format : shown)
                row.append(PlanText::number(data(format).growth.diskAt(day), 2));
            rows.append(row);
        }
        return rows;
    }
    }
    return {};
}

QVector<QStringList> PlanFigures::summarySourceRows() const
{
    QVector<QStringList> sources = tableRows(Table::Sources);
    if (sources.size() <= kSummarySources + 2)
        return sources;
    const FormatData& entry = data(format_);
    const QVector<SourceSummary>& sorted = entry.bySize;
    qint64 signalCount = 0;
    double values = 0.0;
    double disk = 0.0;
    for (int i = kSummarySources; i < sorted.size(); ++i) {
        signalCount += sorted.at(i).signalCount;
        values += sorted.at(i).valuesPerSecond;
        disk += sorted.at(i).disk;
    }
    const int restCount = sorted.size() - kSummarySources;
    sources.resize(kSummarySources + 1);
    sources.append({tr("Остальные (%1)").arg(restCount), QString::number(signalCount), PlanText::number(values, 2),
                    PlanText::size(disk),
                    percent(entry.summary.disk > 0.0 ? disk / entry.summary.disk * 100.0 : 0.0)});
    return sources;
}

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
    // Read back from the table's cells, so a bar is as long as the share it
    // is labelled with.
    for (const QStringList& row : data(format_).typeRows) {
        // A type without signals would only add an empty bar.
        if (row.at(1) != QLatin1String("0"))
            bars.append({row.at(0), row.at(3).toDouble(), row.at(3) + QStringLiteral(" %")});
    }
    return bars;
}

int PlanFigures::lastGrowthDayFor(int deepestStorageDepth)
{
    const int depth = std::max(1, deepestStorageDepth);
    return depth + std::max(1, depth / 4);
}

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
    if (!(plan_.diskCapacityGB > 0.0))
        return 0.0;
    const double capacity = decimalGBToMB(plan_.diskCapacityGB);
    return capacity * (100.0 - std::clamp(plan_.keepFreePercent, 0.0, 100.0)) / 100.0;
}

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
        return tr("%1: диск помещается на полной глубине (%2 сут): нужно %3 из %4, свободно %5 (%6 %).")
            .arg(name)
            .arg(data(format).depth)
            .arg(PlanText::size(verdict.requiredMB), PlanText::size(verdict.capacityMB),
                 PlanText::size(verdict.freeMB), percent(verdict.freePercent));
    case HeadroomVerdict::Status::Exceeds:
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
        return tr("%1: ОЗУ не хватает: нужно %2, есть %3, недостаёт %4.")
            .arg(name, PlanText::size(verdict.requiredMB), PlanText::size(verdict.capacityMB),
                 PlanText::size(-verdict.freeMB));
    }
    return QString();
}

QString PlanFigures::figuresText() const
{
    QStringList lines;
    lines.append(tr("План LumetraCalculator, %1").arg(PlanText::date(today_)));
    const QVector<QStringList> headline = headlineRows();
    if (headline.first().size() <= 1)
        return lines.first() + QLatin1Char('\n') + tr("Нет успешного расчёта");
    for (const QStringList& row : headline)
        lines.append(row.join(QStringLiteral("\t")));
    for (const StorageFormat format : kStorageFormats) {
        if (!data(format).present)
            continue;
        lines.append(diskVerdictText(format));
        lines.append(ramVerdictText(format));
    }
    lines.append(QString());
    lines.append(tr("Крупнейшие источники, %1:").arg(storageFormatName(format_)));
    const QVector<QStringList> sources = tableRows(Table::Sources);
    for (int i = 0; i < sources.size() && i <= kSummarySources; ++i)
        lines.append(sources.at(i).join(QStringLiteral("\t")));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
