// The results panel: the summary of the shown format's last run, read from
// the model, its muted state once the run no longer holds, and its
// re-rendering after a language switch.

#include "support/lumetra_test.h"

#include "core/sizing_model.h"
#include "ui/widgets/report_section.h"

#include <QCoreApplication>
#include <QTextEdit>

#include <cmath>
#include <limits>
#include <vector>

namespace {

CalculationReport reportWithTotal(double total, const std::string& version = "4X")
{
    CalculationReport report;
    report.totalSize = total;
    report.version = version;
    report.results.emplace_back(1, "Disk", total);
    return report;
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
    const FixedTotalCalculator engine(total, storageFormatName(format).toStdString());
    model.calculate(format, &engine);
}

QTextEdit* displayOf(ReportSection& section)
{
    auto* display = section.findChild<QTextEdit*>();
    if (!display)
        qFatal("results panel has no text field");
    return display;
}

const QString kBlueStyle = QStringLiteral("QTextEdit {color: #002346; opacity: 0; font-size: 14px; font-weight: bold;}");

} // namespace

class TestReportSection : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
    }

    void newPanelShowsPlaceholder()
    {
        SizingModel model;
        ReportSection section(&model);
        QTextEdit* display = displayOf(section);
        QVERIFY(display->toPlainText().isEmpty());
        QCOMPARE(display->placeholderText(), QStringLiteral("Общий объем:"));
        QVERIFY(display->isReadOnly());
        QCOMPARE(display->maximumHeight(), 40);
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

    void summaryText_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("expected");

        QTest::newRow("small") << 300.0 << QStringLiteral("4X: 300.00 МБ");
        QTest::newRow("zero") << 0.0 << QStringLiteral("4X: 0.00 МБ");
        QTest::newRow("rounded to nearest") << 12.345678 << QStringLiteral("4X: 12.35 МБ");
        QTest::newRow("just below 1024, shown rounded") << 1023.999 << QStringLiteral("4X: 1024.00 МБ");
        QTest::newRow("exactly 1024") << 1024.0 << QStringLiteral("4X: 1024.00 МБ (~1.00 ГБ)");
        QTest::newRow("one and a half GB") << 1536.0 << QStringLiteral("4X: 1536.00 МБ (~1.50 ГБ)");
        QTest::newRow("just below 1 TB stays in GB") << 1048575.0 << QStringLiteral("4X: 1048575.00 МБ (~1024.00 ГБ)");
        QTest::newRow("TB from 1048576 MB, as the report") << 1048576.0 << QStringLiteral("4X: 1048576.00 МБ (~1.00 ТБ)");
        QTest::newRow("two TB") << 2097152.0 << QStringLiteral("4X: 2097152.00 МБ (~2.00 ТБ)");
        QTest::newRow("no digit grouping") << 123456789.5 << QStringLiteral("4X: 123456789.50 МБ (~117.74 ТБ)");
        QTest::newRow("negative") << -5.0 << QStringLiteral("4X: 0 МБ");
        QTest::newRow("tiny negative") << -0.001 << QStringLiteral("4X: 0 МБ");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("4X: Invalid value");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QStringLiteral("4X: Invalid value");
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << QStringLiteral("4X: Invalid value");
    }

    void summaryText()
    {
        QFETCH(double, total);
        QFETCH(QString, expected);

        QCOMPARE(ReportSection::summaryText(reportWithTotal(total)), expected);
        // The model refuses a run that is not finite; every other one reaches the panel.
        if (!std::isfinite(total))
            return;
        SizingModel model;
        ReportSection section(&model);
        section.showFormat(StorageFormat::Format4X);
        runWithTotal(model, StorageFormat::Format4X, total);
        QTextEdit* display = displayOf(section);
        QCOMPARE(display->toPlainText(), expected);
        QCOMPARE(display->styleSheet(), kBlueStyle);
    }

    void summaryIgnoresResultsAndUsesTotal()
    {
        // The summary is the report's total, not the sum of its results.
        CalculationReport report = reportWithTotal(10.0);
        report.results.emplace_back(1, "RAM", 5000.0);
        QCOMPARE(ReportSection::summaryText(report), QStringLiteral("4X: 10.00 МБ"));

        SizingModel model;
        FormatInputs two = model.inputs(StorageFormat::Format3X);
        two.sources.append(SourceInputs::withDefaults(StorageFormat::Format3X, 2));
        model.setInputs(two);
        ReportSection section(&model);
        section.showFormat(StorageFormat::Format3X);
        runWithTotal(model, StorageFormat::Format3X, 10.0); // two results of 10 MB each
        QCOMPARE(model.lastRun(StorageFormat::Format3X)->report.results.size(), std::size_t(2));
        QCOMPARE(displayOf(section)->toPlainText(), QStringLiteral("3X: 10.00 МБ"));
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
        QCOMPARE(display->toPlainText(), QStringLiteral("3X: 2048.00 МБ (~2.00 ГБ)"));
        QCOMPARE(section.runState(), ReportSection::RunState::Current);
        section.showFormat(StorageFormat::Format4X);
        QCOMPARE(display->toPlainText(), QStringLiteral("4X: 100.00 МБ"));
        section.showFormat(std::nullopt);
        QVERIFY(display->toPlainText().isEmpty());
        QCOMPARE(section.runState(), ReportSection::RunState::Current);

        // An edit after the run mutes the figure; the next run shows it plain again.
        section.showFormat(StorageFormat::Format4X);
        FormatInputs edited = model.inputs(StorageFormat::Format4X);
        edited.database4X.storageDepth = 10;
        model.setInputs(edited);
        QCOMPARE(section.runState(), ReportSection::RunState::Outdated);
        QCOMPARE(display->toPlainText(), QStringLiteral("4X: 100.00 МБ  устарело — нажмите «Рассчитать»"));
        runWithTotal(model, StorageFormat::Format4X, 200.0);
        QCOMPARE(display->toPlainText(), QStringLiteral("4X: 200.00 МБ"));

        // A rejected attempt keeps the last figure, muted.
        edited.database4X.storageDepth = 20;
        model.setInputs(edited);
        const FixedTotalCalculator notFinite(std::numeric_limits<double>::infinity(), "4X");
        QVERIFY_EXCEPTION_THROWN(model.calculate(StorageFormat::Format4X, &notFinite), CalculationError);
        QCOMPARE(section.runState(), ReportSection::RunState::Failed);
        QCOMPARE(display->toPlainText(), QStringLiteral("4X: 200.00 МБ  устарело — расчёт не выполнен"));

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

    void retranslateRendersTheRun()
    {
        SizingModel model;
        ReportSection section(&model);
        section.showFormat(StorageFormat::Format4X);
        runWithTotal(model, StorageFormat::Format4X, 1536.0);
        section.retranslateUI();
        QCOMPARE(displayOf(section)->toPlainText(), QStringLiteral("4X: 1536.00 МБ (~1.50 ГБ)"));
    }

    void englishCatalogue_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("russian");

        QTest::newRow("2048") << 2048.0 << QStringLiteral("4X: 2048.00 MB (~2.00 GB)")
                              << QStringLiteral("4X: 2048.00 МБ (~2.00 ГБ)");
        QTest::newRow("small") << 300.0 << QStringLiteral("4X: 300.00 MB") << QStringLiteral("4X: 300.00 МБ");
        QTest::newRow("3 TB") << 3145728.0 << QStringLiteral("4X: 3145728.00 MB (~3.00 TB)")
                              << QStringLiteral("4X: 3145728.00 МБ (~3.00 ТБ)");
        QTest::newRow("negative") << -5.0 << QStringLiteral("4X: 0 MB") << QStringLiteral("4X: 0 МБ");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("4X: Invalid value")
                             << QStringLiteral("4X: Invalid value");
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
        section.retranslateUI();
        const QString placeholder = displayOf(section)->placeholderText();
        const QString shownInEnglish = ReportSection::summaryText(reportWithTotal(total));
        if (std::isfinite(total)) {
            runWithTotal(model, StorageFormat::Format4X, total);
            QCOMPARE(displayOf(section)->toPlainText(), shownInEnglish);
        }

        catalogue.remove();
        section.retranslateUI();
        const QString shownInRussian = std::isfinite(total) ? displayOf(section)->toPlainText()
                                                            : ReportSection::summaryText(reportWithTotal(total));

        QCOMPARE(placeholder, QStringLiteral("Total volume:"));
        QCOMPARE(shownInEnglish, english);
        QCOMPARE(shownInRussian, russian);
    }
};

LUMETRA_TEST_MAIN(TestReportSection)
#include "tst_report_section.moc"
