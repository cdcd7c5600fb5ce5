// The plan's figures from a model filled here, without a window: the
// headline and when it compares, the tables and the rest added up, the
// growth days, the verdicts and the copied text in both languages.

#include "core/figure_format.h"
#include "core/plan_figures.h"
#include "core/plan_text.h"
#include "core/sizing_model.h"
#include "core/sizing_summary.h"
#include "support/lumetra_test_core.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Source n has 100·n int8 signals, so the sources grow with their number.
FormatInputs inputsWith(StorageFormat format, int sources, int depth = 100)
{
    FormatInputs inputs = FormatInputs::defaults(format);
    inputs.sources.clear();
    for (int number = 1; number <= sources; ++number) {
        SourceInputs source = SourceInputs::withDefaults(format, number);
        // Count first, then the values each signal gives per second. Source n therefore has 100·n
        // + 1000 signals and 50·n + 1000 values per second. Three sources make 3600 signals and
        // 3300 values per second, figures the expected texts below rely on, so changing these
        // numbers means changing those.
        source.dataTypes["int8"] = {100 * number, 0.5, 0};
        source.dataTypes["bool"] = {1000, 1.0, 0};
        inputs.sources.append(source);
    }
    // The depth goes into both databases, so no branch on the format is needed and one call serves
    // either of them.
    inputs.database4X.storageDepth = depth;
    inputs.database3X.storageDepth = depth;
    inputs.database3X.activeStorageDepth = 10;
    return inputs;
}

void calculate(SizingModel& model, StorageFormat format, int sources, int depth = 100)
{
    // The inputs go in before the run, because a run counts as current only while the model's
    // inputs equal those it was made from. The other format's run is left alone, so two calls with
    // different formats give a pair to compare.
    model.setInputs(inputsWith(format, sources, depth));
    model.calculate(format);
}

PlanFigures figuresOf(const SizingModel& model)
{
    // A fixed day makes the dates in the texts predictable: day 0 of the growth is 01.01.2027, and
    // the copied text opens with the same date.
    PlanFigures figures;
    figures.setToday(QDate(2027, 1, 1));
    figures.read(model);
    return figures;
}

// The summary's sources, largest disk first.
QVector<SourceSummary> bySize(const SizingModel& model, StorageFormat format)
{
    // Needs a finished run of this format, since the last run is dereferenced here; the tests
    // calculate first.
    QVector<SourceSummary> sources = summarizeRun(*model.lastRun(format)).sources;
    std::stable_sort(sources.begin(), sources.end(),
                     [](const SourceSummary& a, const SourceSummary& b) { return a.disk > b.disk; });
    return sources;
}

} // namespace

// Qt Test runs the private slots one by one; a slot ending in _data fills the table of rows for
// the slot of the same name. Each test builds its own model, so no state passes between them.
class TestPlanFigures : public QObject {
    Q_OBJECT
private slots:
    // Takes one model through its states: no run, one run, two current runs, an edit, the edit
    // undone, and new runs with other source counts. PlanFigures holds what it last read, hence a
    // read() after each change.
    void headlineComparesOnlyCurrentRuns()
    {
        SizingModel model;
        PlanFigures figures = figuresOf(model);
        QCOMPARE(figures.headlineRows().first().size(), 1);
        QCOMPARE(figures.figuresText(),
                 QStringLiteral("План LumetraCalculator, 01.01.2027\nНет успешного расчёта"));

        calculate(model, StorageFormat::Format4X, 3);
        figures.read(model);
        QCOMPARE(figures.headlineRows().first(), QStringList({QStringLiteral("Показатель"), QStringLiteral("4X")}));
        QVERIFY(!figures.comparing());

        calculate(model, StorageFormat::Format3X, 3);
        figures.read(model);
        QVERIFY(figures.comparing());
        const QVector<QStringList> rows = figures.headlineRows();
        QCOMPARE(rows.size(), 8);
        QCOMPARE(rows.first().last(), QStringLiteral("Разница 4X − 3X"));
        // Expected cells come from a fresh summary of the same runs. A size difference shows its
        // sign apart from the absolute amount: plus where 4X takes more disk, otherwise the
        // typographic minus U+2212, unlike the plain hyphen in the count differences further down.
        const FormatSummary s4 = summarizeRun(*model.lastRun(StorageFormat::Format4X));
        const FormatSummary s3 = summarizeRun(*model.lastRun(StorageFormat::Format3X));
        // The unit in the row's label, the cell the MB figure and its approximation.
        QCOMPARE(rows.at(1), QStringList({QStringLiteral("Диск сервера (база данных), МБ"), PlanText::sizeCell(s4.disk),
                                          PlanText::sizeCell(s3.disk),
                                          (s4.disk > s3.disk ? QStringLiteral("+") : QStringLiteral("−"))
                                              + PlanText::sizeCell(std::fabs(s4.disk - s3.disk))}));
        QCOMPARE(rows.at(2).at(0), QStringLiteral("ОЗУ сервера, МБ"));
        QCOMPARE(rows.at(2).at(1), PlanText::sizeCell(s4.ram));
        QCOMPARE(rows.at(3).at(2), PlanText::sizeCell(s3.total));
        // Counts: equal ones differ by a bare 0, the signals add up over the sources.
        QCOMPARE(rows.at(4), QStringList({QStringLiteral("Источников"), QStringLiteral("3"), QStringLiteral("3"),
                                          QStringLiteral("0")}));
        QCOMPARE(rows.at(5).at(1), PlanText::count(3 * 1000 + 100 + 200 + 300));
        QCOMPARE(rows.at(6).at(0), QStringLiteral("Записей в секунду"));
        QCOMPARE(rows.at(6).at(1), PlanText::number(s4.valuesPerSecond, 2));
        QCOMPARE(rows.at(7).at(1), QStringLiteral("100"));

        // An edit after the 3X run: both columns stay, marked, the difference goes.
        FormatInputs edited = model.inputs(StorageFormat::Format3X);
        edited.database3X.storageDepth = 50;
        model.setInputs(edited);
        figures.read(model);
        // The run was made with depth 100 and no longer matches depth 50, yet its figures stay in
        // the column. With one side outdated the difference column is dropped, so the header
        // shrinks from four cells to three.
        QVERIFY(figures.isOutdated(StorageFormat::Format3X));
        QVERIFY(!figures.comparing());
        QCOMPARE(figures.headlineRows().first().size(), 3);
        QCOMPARE(figures.headlineRows().first().at(2), QStringLiteral("3X (данные изменены после расчёта)"));
        // Back to the inputs of the run: current again.
        edited.database3X.storageDepth = 100;
        // Depth 100 again equals what the 3X run was made from, so no new calculation is needed.
        // Being current depends on comparing inputs, not on remembering that an edit took place.
        model.setInputs(edited);
        figures.read(model);
        QVERIFY(figures.comparing());

        // A count's difference has its sign either way.
        calculate(model, StorageFormat::Format3X, 5);
        figures.read(model);
        // Row 4 holds the sources and the difference is 4X less 3X: 3 − 5 = −2 here, then 7 − 5 =
        // +2 below.
        QCOMPARE(figures.headlineRows().at(4).last(), QStringLiteral("-2"));
        calculate(model, StorageFormat::Format4X, 7);
        figures.read(model);
        QCOMPARE(figures.headlineRows().at(4).last(), QStringLiteral("+2"));
    }

    void sourcesSortedByDisk()
    {
        SizingModel model;
        calculate(model, StorageFormat::Format4X, 40);
        const PlanFigures figures = figuresOf(model);
        const QVector<QStringList> rows = figures.tableRows(PlanFigures::Table::Sources);
        QCOMPARE(rows.size(), 41);
        QCOMPARE(rows.first(), QStringList({QStringLiteral("Источник"), QStringLiteral("Сигналов"),
                                            QStringLiteral("Значений в секунду"), QStringLiteral("Диск, МБ"),
                                            QStringLiteral("Доля диска, %")}));
        QCOMPARE(rows.at(1).at(0), QStringLiteral("Источник 40"));
        QCOMPARE(rows.at(40).at(0), QStringLiteral("Источник 1"));
        // Source 40 has 4000 int8 and 1000 bool signals, 5000 together, giving 4000 · 0.5 + 1000 ·
        // 1.0 = 3000 values per second. Thousands are set apart by U+202F, a narrow no-break
        // space, which a plain space in the expected text would not match.
        QCOMPARE(rows.at(1).at(1), QStringLiteral("5\u202F000"));
        QCOMPARE(rows.at(1).at(2), QStringLiteral("3\u202F000.00"));
        double shares = 0.0;
        for (int i = 1; i < rows.size(); ++i)
            shares += rows.at(i).at(4).toDouble();
        QVERIFY(qAbs(shares - 100.0) < 0.5);

        const QVector<QStringList> types = figures.tableRows(PlanFigures::Table::DataTypes);
        QCOMPARE(types.size(), 1 + 6);
        // 100 · (1 + … + 40) = 82 000 int8 signals at 0.5 per second are 41 000 values. The bool
        // signals add 40 · 1000 = 40 000, and 41 000 of 81 000 is 50.617 %, shown as 50.6.
        QCOMPARE(types.at(1), QStringList({QStringLiteral("int8/uint8/double"), QStringLiteral("82\u202F000"),
                                           QStringLiteral("41\u202F000.00"), QStringLiteral("50.6")}));
        QCOMPARE(types.at(2).at(0), QStringLiteral("bool"));
        shares = 0.0;
        for (int i = 1; i < types.size(); ++i)
            shares += types.at(i).at(3).toDouble();
        QVERIFY(qAbs(shares - 100.0) < 0.5);
        // Types without signals get a row but no bar.
        const QVector<PlanBar> typeBars = figures.dataTypeBars();
        QCOMPARE(typeBars.size(), 2);
        QCOMPARE(typeBars.first().valueText, QStringLiteral("50.6 %"));
        // The bar's length from the unrounded share, its label rounded.
        const QVector<QVariantList> typeFigures = figures.machineRows(PlanFigures::Table::DataTypes);
        double values = 0.0;
        for (int i = 1; i < typeFigures.size(); ++i)
            values += typeFigures.at(i).at(2).toDouble();
        QCOMPARE(typeBars.first().value, 41000.0 / values * 100.0);
        QCOMPARE(typeFigures.at(1).at(3).toDouble(), typeBars.first().value);
    }

    // The chart's bars: fifteen of their own, then one for the rest, but
    // never a "rest" of a single source.
    void sourceBarsAddUpTheRest_data()
    {
        // The columns are the sources calculated, the bars expected and how many sources the last
        // bar stands for, 0 when it is an ordinary one. Seventeen is the smallest case with a
        // rest: fifteen bars plus one for two sources. Sixteen would leave a single source over,
        // so that one keeps its own bar.
        QTest::addColumn<int>("sources");
        QTest::addColumn<int>("bars");
        QTest::addColumn<int>("rest");
        QTest::newRow("one") << 1 << 1 << 0;
        QTest::newRow("fifteen") << 15 << 15 << 0;
        QTest::newRow("sixteen: no rest of one") << 16 << 16 << 0;
        QTest::newRow("seventeen") << 17 << 16 << 2;
        QTest::newRow("forty") << 40 << 16 << 25;
    }

    void sourceBarsAddUpTheRest()
    {
        QFETCH(int, sources);
        QFETCH(int, bars);
        QFETCH(int, rest);
        SizingModel model;
        calculate(model, StorageFormat::Format3X, sources);
        const PlanFigures figures = figuresOf(model);
        const QVector<PlanBar> shown = figures.sourceBars();
        QCOMPARE(shown.size(), bars);
        const QVector<SourceSummary> sorted = bySize(model, StorageFormat::Format3X);
        QCOMPARE(shown.first().label, QStringLiteral("Источник %1").arg(sources));
        QCOMPARE(shown.first().value, sorted.first().disk);
        QCOMPARE(shown.first().valueText, PlanText::shortSize(sorted.first().disk));
        QCOMPARE(shown.last().aggregate, rest > 0);
        if (rest > 0) {
            double disk = 0.0;
            // Sorted by disk, the sources from index kChartBars on are the ones without a bar of
            // their own. With 17 sources these are indexes 15 and 16, and the last bar must equal
            // their sum.
            for (int i = PlanFigures::kChartBars; i < sorted.size(); ++i)
                disk += sorted.at(i).disk;
            QCOMPARE(shown.last().label, QStringLiteral("Остальные (%1)").arg(rest));
            QCOMPARE(shown.last().value, disk);
        }
    }

    // The summary's table: ten sources of their own and one row for the rest,
    // or all of them while that is at most one more.
    void summaryRowsAddUpTheRest_data()
    {
        // Eleven and twelve stand on either side of the limit: eleven sources are listed in full,
        // since a rest row would replace just one, while twelve become ten and a rest of two.
        QTest::addColumn<int>("sources");
        QTest::addColumn<int>("rest");
        QTest::newRow("eleven, all shown") << 11 << 0;
        QTest::newRow("twelve") << 12 << 2;
        QTest::newRow("forty") << 40 << 30;
    }

    void summaryRowsAddUpTheRest()
    {
        QFETCH(int, sources);
        QFETCH(int, rest);
        SizingModel model;
        calculate(model, StorageFormat::Format4X, sources);
        const PlanFigures figures = figuresOf(model);
        const QVector<QStringList> table = figures.tableRows(PlanFigures::Table::Sources);
        const QVector<QStringList> rows = figures.summarySourceRows();
        if (rest == 0) {
            QCOMPARE(rows, table);
            return;
        }
        QCOMPARE(rows.size(), 1 + PlanFigures::kSummarySources + 1);
        QCOMPARE(rows.mid(0, 1 + PlanFigures::kSummarySources), table.mid(0, 1 + PlanFigures::kSummarySources));
        const QVector<SourceSummary> sorted = bySize(model, StorageFormat::Format4X);
        const FormatSummary summary = summarizeRun(*model.lastRun(StorageFormat::Format4X));
        qint64 signalCount = 0;
        double values = 0.0;
        double disk = 0.0;
        // The sums are formed from unrounded figures and formatted once at the end; adding the
        // displayed cells would let their rounding errors pile up. The share is of the run's whole
        // disk, not of the ten sources above.
        for (int i = PlanFigures::kSummarySources; i < sorted.size(); ++i) {
            signalCount += sorted.at(i).signalCount;
            values += sorted.at(i).valuesPerSecond;
            disk += sorted.at(i).disk;
        }
        QCOMPARE(rows.last(), QStringList({QStringLiteral("Остальные (%1)").arg(rest), PlanText::count(signalCount),
                                           PlanText::number(values, 2), PlanText::sizeCell(disk),
                                           QString::number(disk / summary.disk * 100.0, 'f', 1)}));
    }

    void growthDaysFollowTheDeepestRun()
    {
        // These days lie a quarter past the depth, to the nearest whole day: 100 gives 125, 365
        // gives 456.25 and so 456, 3 gives 3.75 and so 4. Depth 0 still gets day 2, so the growth
        // has a span to show.
        QCOMPARE(PlanFigures::lastGrowthDayFor(0), 2);
        QCOMPARE(PlanFigures::lastGrowthDayFor(3), 4);
        QCOMPARE(PlanFigures::lastGrowthDayFor(100), 125);
        QCOMPARE(PlanFigures::lastGrowthDayFor(365), 456);

        SizingModel model;
        calculate(model, StorageFormat::Format4X, 4, 40);
        calculate(model, StorageFormat::Format3X, 4, 100);
        const PlanFigures figures = figuresOf(model);
        QCOMPARE(figures.lastGrowthDay(), 125);
        const QVector<QStringList> rows = figures.tableRows(PlanFigures::Table::Growth);
        QCOMPARE(rows.first(), QStringList({QStringLiteral("День"), QStringLiteral("Дата"), QStringLiteral("4X, МБ"),
                                            QStringLiteral("3X, МБ")}));
        // Days 0 to 125 are 126 rows after the header, so day d stands at index 1 + d. Day 0 is
        // the fixed today, which puts day 31 on the first of February.
        QCOMPARE(rows.size(), 1 + 126);
        QCOMPARE(rows.at(1 + 31).mid(0, 2), QStringList({QStringLiteral("31"), QStringLiteral("01.02.2027")}));
        // From full depth on each format's disk figure, rounded up at the second decimal.
        const FormatSummary s4 = summarizeRun(*model.lastRun(StorageFormat::Format4X));
        const FormatSummary s3 = summarizeRun(*model.lastRun(StorageFormat::Format3X));
        const auto isDisk = [](QString cell, double disk) {
            const double shown = cell.remove(QChar(0x202F)).toDouble();
            return shown >= disk - 1e-6 && shown - disk <= 0.01;
        };
        QVERIFY(isDisk(rows.at(1 + 40).at(2), s4.disk));
        QCOMPARE(rows.at(1 + 125).at(2), rows.at(1 + 40).at(2));
        QVERIFY(isDisk(rows.at(1 + 100).at(3), s3.disk));
        QVERIFY(rows.at(1 + 99).at(3).toDouble() < s3.disk - 0.01);
    }

    // Disk and RAM against the capacities: not given, fits, over; the
    // verdicts follow new settings without a new read.
    void verdictsAgainstTheCapacities()
    {
        SizingModel model;
        calculate(model, StorageFormat::Format4X, 2);
        PlanFigures figures = figuresOf(model);
        const FormatSummary s4 = summarizeRun(*model.lastRun(StorageFormat::Format4X));
        const double required = figures.diskVerdict(StorageFormat::Format4X).requiredMB;
        QVERIFY(qAbs(required - s4.disk) < 1e-6);
        // A limit of 0 means that no capacity was given, not that nothing fits; the text then
        // states the need alone.
        QCOMPARE(figures.diskLimitMB(), 0.0);
        QCOMPARE(figures.diskVerdictText(StorageFormat::Format4X),
                 QStringLiteral("4X: ёмкость диска не задана; нужно %1.").arg(PlanText::size(required)));
        QCOMPARE(figures.ramVerdictText(StorageFormat::Format4X),
                 QStringLiteral("4X: ёмкость ОЗУ не задана; нужно %1.").arg(PlanText::size(s4.ram)));

        PlanSettings plan;
        plan.diskCapacityGB = 2500.0;
        plan.ramCapacityGB = 64.0;
        plan.keepFreePercent = 10.0;
        figures.setPlanSettings(plan);
        // Ten percent kept free leaves 0.9 of the capacity as the limit. The text, however, names
        // the full 2500 GB after the needed amount, so the two figures in it are need and
        // capacity, not need and limit.
        QCOMPARE(figures.diskLimitMB(), decimalGBToMB(2500.0) * 0.9);
        QCOMPARE(figures.diskVerdict(StorageFormat::Format4X).status, HeadroomVerdict::Status::Fits);
        QVERIFY(figures.diskVerdictText(StorageFormat::Format4X)
                    .startsWith(QStringLiteral("4X: диск помещается на полной глубине (100 сут): нужно %1 из %2")
                                    .arg(PlanText::size(required), PlanText::size(decimalGBToMB(2500.0)))));
        QVERIFY(figures.ramVerdictText(StorageFormat::Format4X).startsWith(QStringLiteral("4X: ОЗУ хватает")));

        // So small that the disk is past its limit from the start: the limit is reached on day 0,
        // whose date is the fixed today.
        plan.diskCapacityGB = 0.001;
        plan.ramCapacityGB = 0.0001;
        figures.setPlanSettings(plan);
        const HeadroomVerdict disk = figures.diskVerdict(StorageFormat::Format4X);
        QCOMPARE(disk.status, HeadroomVerdict::Status::Exceeds);
        QCOMPARE(disk.limitDay, 0);
        // This text names the limit, already reduced by the 10 % reserve, and the need at full
        // depth. The percent sign before a space is no place marker for arg(), so it reaches the
        // result unchanged.
        QCOMPARE(figures.diskVerdictText(StorageFormat::Format4X),
                 QStringLiteral("4X: диск дойдёт до предела %1 (ёмкость без 10.0 % запаса) в день 0 от начала "
                                "записи, 01.01.2027; на полной глубине нужно %2.")
                     .arg(PlanText::size(disk.limitMB), PlanText::size(required)));
        QVERIFY(figures.ramVerdictText(StorageFormat::Format4X).startsWith(QStringLiteral("4X: ОЗУ не хватает")));

        // Read again from the model: its settings replace the ones set here.
        figures.read(model);
        // The model was never given plan settings, so reading it drops the small capacities and
        // the verdict returns to not given. Settings put on the figures alone last until the next
        // read().
        QCOMPARE(figures.planSettings(), model.planSettings());
        QCOMPARE(figures.diskVerdict(StorageFormat::Format4X).status, HeadroomVerdict::Status::NotGiven);
    }

    void shownFormatMovesToOneWithARun()
    {
        SizingModel model;
        calculate(model, StorageFormat::Format3X, 2);
        PlanFigures figures;
        QCOMPARE(figures.format(), StorageFormat::Format4X);
        figures.read(model);
        QCOMPARE(figures.format(), StorageFormat::Format3X);

        calculate(model, StorageFormat::Format4X, 5);
        figures.read(model);
        // A 4X run now exists too, but the shown format stays: read() moves away from a format
        // without a run, not towards each new one. The table size tells which is shown: three rows
        // are a header and two sources.
        QCOMPARE(figures.format(), StorageFormat::Format3X);
        QCOMPARE(figures.tableRows(PlanFigures::Table::Sources).size(), 3);
        figures.setFormat(StorageFormat::Format4X);
        QCOMPARE(figures.tableRows(PlanFigures::Table::Sources).size(), 6);
    }

    void copiedText()
    {
        SizingModel model;
        calculate(model, StorageFormat::Format4X, 12);
        calculate(model, StorageFormat::Format3X, 2);
        PlanFigures figures = figuresOf(model);
        const QStringList lines = figures.figuresText().split(QLatin1Char('\n'));
        const QVector<QStringList> headline = figures.headlineRows();
        QCOMPARE(lines.first(), QStringLiteral("План LumetraCalculator, 01.01.2027"));
        QCOMPARE(lines.at(1), headline.first().join(QLatin1Char('\t')));
        QCOMPARE(lines.at(headline.size()), headline.last().join(QLatin1Char('\t')));
        // Both runs are current: the comparison's note follows the headline.
        int line = headline.size() + 1;
        QCOMPARE(lines.at(line++), figures.comparisonNote());
        QCOMPARE(lines.mid(line, 4), QStringList({figures.diskVerdictText(StorageFormat::Format4X),
                                                  figures.ramVerdictText(StorageFormat::Format4X),
                                                  figures.diskVerdictText(StorageFormat::Format3X),
                                                  figures.ramVerdictText(StorageFormat::Format3X)}));
        line += 4;
        QCOMPARE(lines.at(line++), QString());
        QCOMPARE(lines.at(line++), QStringLiteral("Крупнейшие источники, 4X:"));
        // The header and the ten largest sources, the units' note, then the closing line break.
        const QVector<QStringList> sources = figures.tableRows(PlanFigures::Table::Sources);
        // The running index is at the table's header here, so adding ten reaches the tenth source,
        // row 10 of the full table. Stepping over eleven lines then lands on the empty line before
        // the note, and the final empty string comes from splitting after the closing line break.
        QCOMPARE(lines.at(line + PlanFigures::kSummarySources), sources.at(10).join(QLatin1Char('\t')));
        line += 1 + PlanFigures::kSummarySources;
        QCOMPARE(lines.mid(line), QStringList({QString(), FigureFormat::binaryUnitsNote(), QString()}));
    }

    // Compared only as equals: the note names each shared assumption that differs.
    void comparisonNamesWhatDiffers_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("nothing") << QString() << QStringList();
        QTest::newRow("storage depth") << "depth" << QStringList{QStringLiteral("глубина хранения (100 и 50 сут)")};
        QTest::newRow("a source more")
            << "source"
            << QStringList{QStringLiteral("число источников (3 и 4)"), QStringLiteral("число сигналов"),
                           QStringLiteral("записей в секунду")};
        QTest::newRow("signals") << "signals" << QStringList{QStringLiteral("число сигналов (3\u202F600 и 3\u202F601)"),
                                                              QStringLiteral("записей в секунду")};
        // Source 1 has 1000 bool signals; at 1.3 instead of 1.0 per second they give 300 values
        // more, 3300 becoming 3600, while the signal count stays the same.
        QTest::newRow("records per second")
            << "frequency" << QStringList{QStringLiteral("записей в секунду (3\u202F300.00 и 3\u202F600.00)")};
        QTest::newRow("string coefficient") << "coefficient"
                                            << QStringList{QStringLiteral("коэффициент UTF-8 для строк (1 и 3)")};
    }

    void comparisonNamesWhatDiffers()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, named);
        SizingModel model;
        calculate(model, StorageFormat::Format4X, 3);
        FormatInputs inputs = inputsWith(StorageFormat::Format3X, change == QLatin1String("source") ? 4 : 3);
        if (change == QLatin1String("depth"))
            inputs.database3X.storageDepth = 50;
        if (change == QLatin1String("signals"))
            inputs.sources[0].dataTypes["bool"].count += 1;
        if (change == QLatin1String("frequency"))
            inputs.sources[0].dataTypes["bool"].frequency = 1.3;
        if (change == QLatin1String("coefficient"))
            inputs.settings.coefString = 3;
        // The edits are in place before the 3X run, so both runs are current and the note appears
        // even though their inputs differ. An edit after the run suppresses it, as the end of this
        // test shows.
        model.setInputs(inputs);
        model.calculate(StorageFormat::Format3X);
        PlanFigures figures = figuresOf(model);
        QVERIFY(figures.comparing());
        const QString note = figures.comparisonNote();
        if (named.isEmpty()) {
            QCOMPARE(note, QStringLiteral("4X и 3X рассчитаны для одних и тех же исходных данных: разница — от "
                                          "формата хранения."));
            return;
        }
        QVERIFY2(note.startsWith(QStringLiteral("Исходные данные 4X и 3X различаются: ")), qPrintable(note));
        // Each expected part must appear somewhere in the note; counting the separators afterwards
        // rules out extra parts, since n parts have n − 1 of them.
        for (const QString& part : named)
            QVERIFY2(note.contains(part), qPrintable(note + QStringLiteral("\n") + part));
        // Only what differs is named.
        QCOMPARE(note.count(QStringLiteral("; ")), named.size() - 1);
        // Nothing to compare while one run is outdated: no note.
        inputs.database3X.activeStorageDepth += 1;
        model.setInputs(inputs);
        figures.read(model);
        QVERIFY(figures.comparisonNote().isEmpty());
    }

    // The CSV export's cells: unrounded, ungrouped, reading back as the figures.
    void machineCells()
    {
        SizingModel model;
        calculate(model, StorageFormat::Format4X, 12);
        const PlanFigures figures = figuresOf(model);
        const QVector<QStringList> sources = figures.tableRows(PlanFigures::Table::Sources, PlanFigures::Cells::Machine);
        QCOMPARE(sources.first(), figures.tableRows(PlanFigures::Table::Sources).first());
        const QVector<SourceSummary> sorted = bySize(model, StorageFormat::Format4X);
        QCOMPARE(sources.at(1).at(1), QString::number(sorted.first().signalCount));
        QCOMPARE(sources.at(1).at(3).toDouble(), sorted.first().disk);
        const QVector<QStringList> growth = figures.tableRows(PlanFigures::Table::Growth, PlanFigures::Cells::Machine);
        // Index 1 + 50 is day 50, half way to the depth of 100; column 2 is 4X, after day and
        // date.
        QCOMPARE(growth.at(1 + 50).at(2).toDouble(), figures.growth(StorageFormat::Format4X).diskAt(50));
        for (const QStringList& row : growth + sources + figures.tableRows(PlanFigures::Table::DataTypes,
                                                                         PlanFigures::Cells::Machine))
            QVERIFY(!row.join(QString()).contains(QChar(0x202F)));
    }

    // In English nothing is left in Russian: the texts kept their catalogue
    // context when they moved out of the view.
    void englishThroughout()
    {
        SizingModel model;
        calculate(model, StorageFormat::Format4X, 12);
        calculate(model, StorageFormat::Format3X, 2);
        // The edit leaves the 3X run outdated, so its column title with the remark about changed
        // inputs is among the texts checked.
        FormatInputs edited = model.inputs(StorageFormat::Format3X);
        edited.database3X.storageDepth = 50;
        model.setInputs(edited);
        // Texts are translated when they are asked for, not when the figures are read: once the
        // catalogue is removed at the end, the same object answers in Russian without a new
        // read().
        LumetraTest::EnglishCatalogue english;
        QVERIFY(english.isLoaded());
        PlanFigures figures = figuresOf(model);
        const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
        // Collects the texts for both formats by switching the figures to each in turn, so the
        // captured object is changed and ends on the last format. Being captured by reference, it
        // also shows the plan settings set between calls.
        const auto texts = [&figures]() {
            QStringList all = {figures.figuresText(), figures.formatTitle(StorageFormat::Format3X)};
            for (const StorageFormat format : kStorageFormats) {
                all << figures.diskVerdictText(format) << figures.ramVerdictText(format);
                figures.setFormat(format);
                for (const PlanFigures::Table table :
                     {PlanFigures::Table::Sources, PlanFigures::Table::DataTypes, PlanFigures::Table::Growth}) {
                    for (const QStringList& row : figures.tableRows(table).mid(0, 3))
                        all << row;
                }
                for (const QStringList& row : figures.summarySourceRows())
                    all << row;
                for (const PlanBar& bar : figures.sourceBars() + figures.dataTypeBars())
                    all << bar.label << bar.valueText;
            }
            return all.join(QLatin1Char('\n'));
        };
        // Every verdict in each of its states.
        const QVector<PlanSettings> plans = {PlanSettings{}, PlanSettings{2500.0, 64.0, 10.0},
                                             PlanSettings{0.001, 0.0001, 20.0}};
        for (const PlanSettings& plan : plans) {
            figures.setPlanSettings(plan);
            const QString all = texts();
            QVERIFY2(!all.contains(cyrillic), qPrintable(all));
        }
        // A text that must be there in English, since the check for Cyrillic letters would also
        // pass on empty texts.
        QVERIFY(figures.figuresText().contains(QStringLiteral("Server disk")));
        english.remove();
        QVERIFY(figures.figuresText().contains(QStringLiteral("Диск сервера")));
    }
};

// A Q_OBJECT class defined in a .cpp file has no header from which its moc code could be built
// separately, so the generated code is included below, after the class; without it the program
// would not link.
LUMETRA_CORE_TEST_MAIN(TestPlanFigures)
#include "tst_plan_figures.moc"
