#pragma once

#include "core/growth_model.h"
#include "core/headroom.h"
#include "core/plan_settings.h"
#include "core/sizing_summary.h"
#include "core/storage_format.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <array>

class SizingModel;

// One bar of a plan chart, as the chart draws it.
struct PlanBar {
    QString label;
    double value = 0.0;
    QString valueText;
    // Several items in one bar ("the rest"): lighter, and left out of the
    // scale so that it does not flatten the single ones.
    bool aggregate = false;
};

// The plan's figures from each format's last successful run: disk and RAM
// apart, 4X against 3X while both runs match their inputs, the sources and
// data types of the format shown, the disk's growth and whether disk and RAM
// fit the hardware, as texts in the language installed now. Tables come as
// rows of cells, the first row their header.
class PlanFigures {
    // The texts were the plan view's before they moved here; the catalogue
    // keeps them under its name.
    Q_DECLARE_TR_FUNCTIONS(PlanFigures)
public:
    enum class Table { Sources, DataTypes, Growth };
    // Cells as a person reads them (rounded up, grouped, with approximations)
    // or as a spreadsheet reads them (the unrounded figures, units in the header).
    enum class Cells { Shown, Machine };

    // Sources with a bar of their own in the chart, and rows of their own in
    // the summary and the copied text; the others are added up as the rest.
    static constexpr int kChartBars = 15;
    static constexpr int kSummarySources = 10;

    // Takes each format's last successful run and the plan settings from the
    // model. The format shown moves to one with a run when its own has none.
    void read(const SizingModel& model);
    // Takes one format's run as read() does (the report's verdicts; tests).
    void readRun(const CalculationRun& run, bool outdated = false);
    void clearRun(StorageFormat format);
    void setPlanSettings(const PlanSettings& plan) { plan_ = plan; }
    const PlanSettings& planSettings() const { return plan_; }
    // Day 0 of the growth and the verdicts' dates.
    void setToday(const QDate& today) { today_ = today; }
    const QDate& today() const { return today_; }

    // The format whose sources, data types, growth rows and headroom are shown.
    StorageFormat format() const { return format_; }
    void setFormat(StorageFormat format) { format_ = format; }

    bool hasRun(StorageFormat format) const { return data(format).present; }
    // The run no longer matches the format's inputs.
    bool isOutdated(StorageFormat format) const { return data(format).outdated; }
    // Both runs exist and match their inputs: only then are they compared.
    bool comparing() const;
    // "4X", marked when its inputs changed after the run.
    QString formatTitle(StorageFormat format) const;

    const FormatSummary& summary(StorageFormat format) const { return data(format).summary; }
    const GrowthModel& growth(StorageFormat format) const { return data(format).growth; }

    // Disk, RAM, the panel's total, sources, signals and depth per format
    // with a run, and their difference while comparing; the header alone
    // without a run.
    QVector<QStringList> headlineRows() const;
    // While comparing: which of the assumptions the formats share differ
    // (storage depth, sources, signals, records per second, the string
    // coefficient), so the difference is not taken for the format's alone.
    QString comparisonNote() const;
    // The shown format's sources (largest disk first) or data types (most
    // values first), or the disk of every format day by day.
    QVector<QStringList> tableRows(Table table, Cells cells = Cells::Shown) const;
    // The same rows as typed cells for the CSV: the header's texts, then
    // counts as integers, figures as unrounded doubles, dates as QDate and
    // names as text.
    QVector<QVariantList> machineRows(Table table) const;
    // The sources' table cut to the largest ones and one row for the rest.
    QVector<QStringList> summarySourceRows() const;
    // The shown format's sources by disk, the largest ones and one bar for
    // the rest; the data types with signals by their share of the values.
    QVector<PlanBar> sourceBars() const;
    QVector<PlanBar> dataTypeBars() const;

    // The last day the growth is shown: a quarter past the deepest storage
    // depth, so the flat part after it shows.
    int lastGrowthDay() const;
    static int lastGrowthDayFor(int deepestStorageDepth);
    // The disk's capacity less the share kept free; 0 when none is given.
    double diskLimitMB() const;

    HeadroomVerdict diskVerdict(StorageFormat format) const;
    HeadroomVerdict ramVerdict(StorageFormat format) const;
    QString diskVerdictText(StorageFormat format) const;
    QString ramVerdictText(StorageFormat format) const;

    // "Источник 7" or "Источник 7 — КП-3 Насосная".
    static QString sourceLabel(const SourceSummary& source);

    // The figures as plain text, as "copy figures" puts them on the clipboard.
    QString figuresText() const;

private:
    struct FormatData {
        bool present = false;
        bool outdated = false;
        FormatSummary summary;
        QVector<SourceSummary> bySize; // largest disk first
        GrowthModel growth;
        int depth = 0;
        struct TypeRow {
            QString label;
            qint64 signalCount = 0;
            double values = 0.0; // per second
            double share = 0.0; // of all values, %
        };
        QVector<TypeRow> types; // most values first
    };
    const FormatData& data(StorageFormat format) const { return formats_[storageFormatIndex(format)]; }
    QStringList tableHeader(Table table) const;
    QVector<QStringList> typeRows() const;

    PerFormat<FormatData> formats_;
    StorageFormat format_ = StorageFormat::Format4X;
    PlanSettings plan_;
    QDate today_ = QDate::currentDate();
};
