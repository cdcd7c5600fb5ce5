// The results panel: the summary of the shown format's last run, read from
// the model, its muted state once the run no longer holds, and its
// re-rendering after a language switch.

#include "support/lumetra_test.h"

#include "core/sizing_model.h"
#include "ui/widgets/report_section.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolTip>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// A 4X run whose one source needs `disk` and `vmax` and totals `total`, with no shared cache.
CalculationRun runWith(double disk, double vmax, double total)
{
    CalculationRun run;
    run.inputs.format = StorageFormat::Format4X;
    run.database.maxSize = 0;
    run.report.version = "4X";
    run.report.sources.resize(1);
    // The same index as the first argument of the results below, which ties them to this source.
    run.report.sources.front().sourceIndex = 1;
    run.report.results.emplace_back(1, "DB", disk, FigureId::DatabaseSizeEstimation);
    run.report.results.emplace_back(1, "Vmax", vmax, FigureId::Vmax);
    // Set apart from disk and vmax, not summed, so a row can pair 1 and 1 with a total of -5.
    run.report.totalSize = total;
    return run;
}

// The area's text for a 4X run of these figures, each written by the one rule.
QString linesFor(const QString& disk, const QString& ram, const QString& total)
{
    // The three-argument arg() fills all places in one pass, so an inserted figure is not searched
    // for further place markers.
    return QStringLiteral("4X — что нужно серверу\nДиск сервера: %1\nОЗУ сервера: %2\nОбщий объем: %3")
        .arg(disk, ram, total);
}

// An engine whose every run totals what the test asks for.
class FixedTotalCalculator : public MemoryCalculator {
public:
    FixedTotalCalculator(double total, std::string version)
        : total_(total)
        , version_(std::move(version))
    {
    }

    using MemoryCalculator::calculateWithReport;
    // The using line above keeps the base class's overloads of this name from being hidden by this
    // override. The one result carries no FigureId, so it does not count as a disk figure: the
    // disk line reads 0.00 whatever the total.
    void calculateWithReport(CalculationReport& report, const SourceConfig& source,
                             const DatabaseConfig&) const override
    {
        report.results.emplace_back(source.sourceIndex, "Disk", total_);
        report.totalSize = total_;
    }
    std::string getVersion() const override { return version_; }

private:
    double total_;
    std::string version_;
};

// A run of the format in the model with the given total.
void runWithTotal(SizingModel& model, StorageFormat format, double total)
{
    // The engine dies with this function, yet tests read lastRun() afterwards, so a stored run
    // must not depend on it.
    const FixedTotalCalculator engine(total, storageFormatName(format).toStdString());
    model.calculate(format, &engine);
}

// Finds the panel's text field by type. A missing field ends the whole program through qFatal(),
// because the callers use the pointer without a check.
QTextEdit* displayOf(ReportSection& section)
{
    auto* display = section.findChild<QTextEdit*>();
    if (!display)
        qFatal("results panel has no text field");
    return display;
}

// The sheet the panel is expected to carry once it shows text; it is compared as a whole string,
// so spacing counts too.
const QString kBlueStyle =
    QStringLiteral("QTextEdit {color: #002346; opacity: 0; font-size: 12px; font-weight: bold; padding: 1px;}");

} // namespace

// The rendering tests follow one path: a SizingModel with a ReportSection on it, showFormat() to
// choose the format, runWithTotal() to store a run in the model, then a look at the text field.
// The panel itself gets no call after a run, so a changed text proves that it follows the model.
// Expected text is either written out or taken from summaryText() on lastRun(), which is fetched
// again after a new run.
class TestReportSection : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
    }

    // No showFormat() call is made here, so the panel has no format to show and even a stored run
    // must leave the placeholder in place.
    void newPanelShowsPlaceholder()
    {
        SizingModel model;
        ReportSection section(&model);
        QTextEdit* display = displayOf(section);
        QVERIFY(display->toPlainText().isEmpty());
        QCOMPARE(display->placeholderText(), QStringLiteral("Общий объем:"));
        QVERIFY(display->isReadOnly());
        // Four lines: the format, disk, RAM and the total.
        QCOMPARE(display->maximumHeight(), 62);
        QCOMPARE(display->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(display->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(display->contextMenuPolicy(), Qt::NoContextMenu);
        // Until the first text only the application style sheet applies.
        QVERIFY(display->styleSheet().isEmpty());
        // A run of a format the panel does not show leaves it alone.
        runWithTotal(model, StorageFormat::Format4X, 300.0);
        QVERIFY(display->toPlainText().isEmpty());
        QVERIFY(display->styleSheet().isEmpty());
    }

    // Every figure by the one rule: rounded up at the hundredth unless within
    // 0.00001 of it, grouped, with GB/TB from the unrounded MB.
    void summaryLines_data()
    {
        QTest::addColumn<double>("disk");
        QTest::addColumn<double>("vmax");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("expected");

        QTest::newRow("small") << 300.0 << 2.5 << 302.5
                               << linesFor(QStringLiteral("300.00 МБ"), QStringLiteral("2.50 МБ"), QStringLiteral("302.50 МБ"));
        QTest::newRow("zero") << 0.0 << 0.0 << 0.0
                              << linesFor(QStringLiteral("0.00 МБ"), QStringLiteral("0.00 МБ"), QStringLiteral("0.00 МБ"));
        // To the nearest hundredth 12.341 would be 12.34; rounding up gives 12.35, and 0.001
        // becomes 0.01 instead of 0.00.
        QTest::newRow("rounded up, not to nearest") << 12.341 << 0.001 << 12.342
                                                    << linesFor(QStringLiteral("12.35 МБ"), QStringLiteral("0.01 МБ"),
                                                                QStringLiteral("12.35 МБ"));
        // 0.1 + 0.2 is stored as slightly more than 0.3. Rounding up without the tolerance would
        // show 0.31.
        QTest::newRow("binary noise stays") << 0.1 + 0.2 << 0.3 << 0.6
                                            << linesFor(QStringLiteral("0.30 МБ"), QStringLiteral("0.30 МБ"),
                                                        QStringLiteral("0.60 МБ"));
        // The GB part is decided before rounding: 1023.999 is shown as 1 024.00 but stays under
        // 1024, so it gets none. The total of 1024.999 passes the limit, and 1024.999 / 1024 =
        // 1.00098 rounds up to 1.01.
        QTest::newRow("just below 1024: no GB part") << 1023.999 << 1.0 << 1024.999
                                                     << linesFor(QStringLiteral("1\u202F024.00 МБ"), QStringLiteral("1.00 МБ"),
                                                                 QStringLiteral("1\u202F025.00 МБ (~1.01 ГБ)"));
        // 1048576 is 1024 × 1024, where the second unit changes from GB to TB. 1536 / 1024 gives
        // 1.50, and 1050112 / 1048576 = 1.0015 rounds up to 1.01.
        QTest::newRow("TB from 1048576 MB") << 1048576.0 << 1536.0 << 1050112.0
                                            << linesFor(QStringLiteral("1\u202F048\u202F576.00 МБ (~1.00 ТБ)"),
                                                        QStringLiteral("1\u202F536.00 МБ (~1.50 ГБ)"),
                                                        QStringLiteral("1\u202F050\u202F112.00 МБ (~1.01 ТБ)"));
        // A total below zero is written as 0 without decimals, unlike a true zero, which keeps
        // them as 0.00.
        QTest::newRow("negative total") << 1.0 << 1.0 << -5.0
                                        << linesFor(QStringLiteral("1.00 МБ"), QStringLiteral("1.00 МБ"), QStringLiteral("0 МБ"));
        // NaN has no digits to show; the words stand without a unit, and in English even among the
        // Russian texts.
        QTest::newRow("NaN total") << 1.0 << 1.0 << std::numeric_limits<double>::quiet_NaN()
                                   << linesFor(QStringLiteral("1.00 МБ"), QStringLiteral("1.00 МБ"),
                                               QStringLiteral("Invalid value"));
    }

    void summaryLines()
    {
        QFETCH(double, disk);
        QFETCH(double, vmax);
        QFETCH(double, total);
        QFETCH(QString, expected);
        QCOMPARE(ReportSection::summaryText(runWith(disk, vmax, total)), expected);
    }

    // The area shows the run's disk and RAM (4X: its cache once) beside the
    // total, not the sum of its results.
    void areaShowsTheRunsDiskRamAndTotal()
    {
        SizingModel model;
        ReportSection section(&model);
        section.showFormat(StorageFormat::Format4X);
        runWithTotal(model, StorageFormat::Format4X, 2048.0);
        const CalculationRun& run = *model.lastRun(StorageFormat::Format4X);
        QTextEdit* display = displayOf(section);
        // toPlainText() turns U+00A0 into a plain space but leaves U+202F alone, so the comparison
        // with summaryText() can be exact.
        QCOMPARE(display->toPlainText(), ReportSection::summaryText(run));
        QCOMPARE(display->objectName(), QStringLiteral("resultsArea"));
        // The digit groups keep their narrow no-break spaces on screen.
        QVERIFY(display->toPlainText().contains(QChar(0x202F)));
        QCOMPARE(display->styleSheet(), kBlueStyle);
        // The engine here gives no disk figure; the RAM is the 4X cache alone.
        QVERIFY(display->toPlainText().contains(QStringLiteral("Диск сервера: 0.00 МБ\nОЗУ сервера: 128.00 МБ\n"
                                                               "Общий объем: 2\u202F048.00 МБ (~2.00 ГБ)")));
    }

    // Each line's tooltip says what it adds up; the total's names what it is not.
    void lineToolTips()
    {
        SizingModel model;
        ReportSection section(&model);
        // Lines count from 0: the heading, then disk, RAM and total. Without a format there is
        // nothing to explain, so the tip is empty.
        QVERIFY(section.lineToolTip(3).isEmpty());
        section.showFormat(StorageFormat::Format4X);
        runWithTotal(model, StorageFormat::Format4X, 10.0);
        QVERIFY(section.lineToolTip(1).contains(QStringLiteral("DatabaseSizeEstimation")));
        QVERIFY(section.lineToolTip(2).contains(QStringLiteral("max_size один раз")));
        QVERIFY(section.lineToolTip(3).startsWith(QStringLiteral("«Общий объем» — итог расчёта 4X, а не диск и не ОЗУ.")));
        QVERIFY(section.lineToolTip(3).contains(QStringLiteral("ServiceSizeEstimation")));
        section.showFormat(StorageFormat::Format3X);
        QVERIFY(section.lineToolTip(3).isEmpty());
        runWithTotal(model, StorageFormat::Format3X, 10.0);
        QVERIFY(section.lineToolTip(1).contains(QStringLiteral("ОРБД")));
        QVERIFY(section.lineToolTip(3).contains(QStringLiteral("это диск")));

        // Shown over the line under the pointer.
        section.resize(420, 80);
        section.show();
        // The line's rectangle depends on the laid-out text, so the window is exposed before the
        // line is measured.
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        QTextEdit* display = displayOf(section);
        const QTextBlock totalLine = display->document()->findBlockByNumber(3);
        // Document coordinates serve as viewport coordinates here because the text is not
        // scrolled.
        const QRect lineRect = display->document()->documentLayout()->blockBoundingRect(totalLine).toRect();
        // The event goes to the viewport, which receives a scroll area's pointer events, and
        // carries the point in both local and global form.
        QHelpEvent help(QEvent::ToolTip, lineRect.center(), display->viewport()->mapToGlobal(lineRect.center()));
        QApplication::sendEvent(display->viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), section.lineToolTip(3));
        // QToolTip is shared by the whole application, so a tip left open would reach later tests.
        QToolTip::hideText();
    }

    // The panel shows the format it is told to, and follows that format's runs and edits.
    void showsTheShownFormatsRun()
    {
        SizingModel model;
        ReportSection section(&model);
        QTextEdit* display = displayOf(section);
        runWithTotal(model, StorageFormat::Format4X, 100.0);
        runWithTotal(model, StorageFormat::Format3X, 2048.0);
        QVERIFY(display->toPlainText().isEmpty());

        section.showFormat(StorageFormat::Format3X);
        QCOMPARE(display->toPlainText(), ReportSection::summaryText(*model.lastRun(StorageFormat::Format3X)));
        QVERIFY(display->toPlainText().startsWith(QStringLiteral("3X — что нужно серверу\n")));
        QCOMPARE(section.runState(), ReportSection::RunState::Current);
        section.showFormat(StorageFormat::Format4X);
        QVERIFY(display->toPlainText().endsWith(QStringLiteral("Общий объем: 100.00 МБ")));
        // With no format the text goes away but the state reads Current: there is no figure that
        // could be outdated.
        section.showFormat(std::nullopt);
        QVERIFY(display->toPlainText().isEmpty());
        QCOMPARE(section.runState(), ReportSection::RunState::Current);

        // An edit after the run mutes the figure; the next run shows it plain again.
        section.showFormat(StorageFormat::Format4X);
        // The edit is made on a copy and handed back through setInputs(); the panel reacts to that
        // call, not to the change of the copy.
        FormatInputs edited = model.inputs(StorageFormat::Format4X);
        edited.database4X.storageDepth = 10;
        model.setInputs(edited);
        QCOMPARE(section.runState(), ReportSection::RunState::Outdated);
        // The note replaces the heading; the figures stay, muted.
        const auto figuresOf = [](const QString& text) { return text.section(QLatin1Char('\n'), 1); };
        // figuresOf() keeps the text from the second line on, which drops the heading and leaves
        // disk, RAM and total, so the muted text can be checked against the run's own figures.
        const QString current = ReportSection::summaryText(*model.lastRun(StorageFormat::Format4X));
        QCOMPARE(display->toPlainText(), QStringLiteral("4X: устарело — нажмите «Рассчитать»\n") + figuresOf(current));
        runWithTotal(model, StorageFormat::Format4X, 200.0);
        QCOMPARE(display->toPlainText(), ReportSection::summaryText(*model.lastRun(StorageFormat::Format4X)));
        QVERIFY(display->toPlainText().endsWith(QStringLiteral("Общий объем: 200.00 МБ")));

        // A rejected attempt keeps the last figure, muted.
        edited.database4X.storageDepth = 20;
        model.setInputs(edited);
        // The edit to 20 has left the run of 200 outdated, and an infinite total then makes
        // calculate() throw. lastRun() still gives the run of 200, while the state moves on to
        // Failed, which has its own note.
        const FixedTotalCalculator notFinite(std::numeric_limits<double>::infinity(), "4X");
        QVERIFY_EXCEPTION_THROWN(model.calculate(StorageFormat::Format4X, &notFinite), CalculationError);
        QCOMPARE(section.runState(), ReportSection::RunState::Failed);
        QCOMPARE(display->toPlainText(),
                 QStringLiteral("4X: устарело — расчёт не выполнен\n")
                     + figuresOf(ReportSection::summaryText(*model.lastRun(StorageFormat::Format4X))));

        // Forgotten runs (a new or opened project) leave the panel empty.
        model.clearRuns();
        QVERIFY(display->toPlainText().isEmpty());
        QCOMPARE(section.runState(), ReportSection::RunState::Current);
    }

    void retranslateWithoutRun()
    {
        SizingModel model;
        ReportSection section(&model);
        section.showFormat(StorageFormat::Format4X);
        section.retranslateUI();
        QVERIFY(displayOf(section)->toPlainText().isEmpty());
        QCOMPARE(displayOf(section)->placeholderText(), QStringLiteral("Общий объем:"));
    }

    // The text must survive retranslateUI(), which has to build it anew from the stored run rather
    // than clear it: 1536 / 1024 gives 1.50 GB.
    void retranslateRendersTheRun()
    {
        SizingModel model;
        ReportSection section(&model);
        section.showFormat(StorageFormat::Format4X);
        runWithTotal(model, StorageFormat::Format4X, 1536.0);
        section.retranslateUI();
        QVERIFY(displayOf(section)->toPlainText().endsWith(QStringLiteral("Общий объем: 1\u202F536.00 МБ (~1.50 ГБ)")));
    }

    void englishCatalogue_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");

        // Digits, grouping and the decimal point are the same in both languages; only words and
        // unit names differ.
        QTest::newRow("2048") << 2048.0 << QStringLiteral("Total volume: 2\u202F048.00 MB (~2.00 GB)")
                              << QStringLiteral("Общий объем: 2\u202F048.00 МБ (~2.00 ГБ)");
        QTest::newRow("small") << 300.0 << QStringLiteral("Total volume: 300.00 MB")
                               << QStringLiteral("Общий объем: 300.00 МБ");
        QTest::newRow("3 TB") << 3145728.0 << QStringLiteral("Total volume: 3\u202F145\u202F728.00 MB (~3.00 TB)")
                              << QStringLiteral("Общий объем: 3\u202F145\u202F728.00 МБ (~3.00 ТБ)");
    }

    void englishCatalogue()
    {
        QFETCH(double, total);
        QFETCH(QString, english);
        QFETCH(QString, russian);

        SizingModel model;
        ReportSection section(&model);
        section.showFormat(StorageFormat::Format4X);
        LumetraTest::EnglishCatalogue catalogue;
        QVERIFY(catalogue.isLoaded());
        // The placeholder was set in Russian when the panel was built, so it needs this call. The
        // later run needs none: its text is made while the catalogue is installed.
        section.retranslateUI();
        const QString placeholder = displayOf(section)->placeholderText();
        runWithTotal(model, StorageFormat::Format4X, total);
        // Kept as a copy, because the text field is rendered again in Russian before the checks
        // below.
        const QString shownInEnglish = displayOf(section)->toPlainText();
        // summaryText() translates when called, so this comparison must come before the catalogue
        // is removed.
        QCOMPARE(shownInEnglish, ReportSection::summaryText(*model.lastRun(StorageFormat::Format4X)));
        QVERIFY(section.lineToolTip(3).startsWith(QStringLiteral("“Total volume” is the 4X calculation’s total")));

        catalogue.remove();
        section.retranslateUI();
        const QString shownInRussian = displayOf(section)->toPlainText();

        QCOMPARE(placeholder, QStringLiteral("Total volume:"));
        QVERIFY2(shownInEnglish.startsWith(QStringLiteral("4X — what the server needs\nServer disk: ")), qPrintable(shownInEnglish));
        QVERIFY2(shownInEnglish.endsWith(english), qPrintable(shownInEnglish));
        QVERIFY2(shownInRussian.endsWith(russian), qPrintable(shownInRussian));
    }
};

LUMETRA_TEST_MAIN(TestReportSection)
#include "tst_report_section.moc"
