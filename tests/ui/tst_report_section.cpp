// The results panel: summary and list texts, the stored report it hands back
// and its re-rendering after a language switch.

#include "support/lumetra_test.h"

#include "ui/widgets/report_section.h"

#include <QCoreApplication>
#include <QTextEdit>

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

QTextEdit* displayOf(ReportSection& section)
{
    auto* display = section.findChild<QTextEdit*>();
    if (!display)
        qFatal("results panel has no text field");
    return display;
}

// Copies of everything the panel emitted, so no reference outlives the emission.
struct EmittedReports {
    std::vector<CalculationReport> reports;

    void attach(ReportSection& section)
    {
        QObject::connect(&section, &ReportSection::generateDetailedReportRequested, &section,
                         [this](const CalculationReport& report) { reports.push_back(report); });
    }
};

const QString kBlueStyle = QStringLiteral("QTextEdit {color: #002346; opacity: 0; font-size: 14px; font-weight: bold;}");

} // namespace

Q_DECLARE_METATYPE(std::vector<MemoryResult>)

class TestReportSection : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
    }

    void newPanelShowsPlaceholder()
    {
        ReportSection section;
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

        ReportSection section;
        section.displayDetailedResults(reportWithTotal(total));
        QTextEdit* display = displayOf(section);
        QCOMPARE(display->toPlainText(), expected);
        QCOMPARE(display->styleSheet(), kBlueStyle);
    }

    void summaryIgnoresResultsAndUsesTotal()
    {
        // The summary is the report's total, not the sum of its results.
        CalculationReport report = reportWithTotal(10.0);
        report.results.emplace_back(1, "RAM", 5000.0);
        ReportSection section;
        section.displayDetailedResults(report);
        QCOMPARE(displayOf(section)->toPlainText(), QStringLiteral("4X: 10.00 МБ"));
    }

    void resultListText_data()
    {
        QTest::addColumn<std::vector<MemoryResult>>("results");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty 3X list")
            << std::vector<MemoryResult>{} << QStringLiteral("3X")
            << QStringLiteral("3X Calculation Results:\n\n\nTotal: 0 MB");
        QTest::newRow("two results in order")
            << std::vector<MemoryResult>{{1, "Disk", 12.5}, {1, "RAM", 0.25}} << QStringLiteral("4X")
            << QStringLiteral("4X Calculation Results:\n\n• Disk: 12.5 MB\n• RAM: 0.25 MB\n\nTotal: 12.75 MB");
        QTest::newRow("six significant digits")
            << std::vector<MemoryResult>{{1, "Disk", 1234567.0}} << QStringLiteral("4X")
            << QStringLiteral("4X Calculation Results:\n\n• Disk: 1.23457e+06 MB\n\nTotal: 1.23457e+06 MB");
        QTest::newRow("sum of several sources")
            << std::vector<MemoryResult>{{1, "Диск", 1.0 / 3.0}, {2, "Диск", 2.0 / 3.0}} << QStringLiteral("3X")
            << QStringLiteral("3X Calculation Results:\n\n• Диск: 0.333333 MB\n• Диск: 0.666667 MB\n\nTotal: 1 MB");
        QTest::newRow("percent signs in a name stay literal")
            << std::vector<MemoryResult>{{1, "Load %2 %1", 3.0}} << QStringLiteral("4X")
            << QStringLiteral("4X Calculation Results:\n\n• Load %2 %1: 3 MB\n\nTotal: 3 MB");
    }

    void resultListText()
    {
        QFETCH(std::vector<MemoryResult>, results);
        QFETCH(QString, title);
        QFETCH(QString, expected);

        ReportSection section;
        section.displayResults(results, title);
        QTextEdit* display = displayOf(section);
        QCOMPARE(display->toPlainText(), expected);
        QCOMPARE(display->styleSheet(), kBlueStyle);
        if (results.empty())
            QCOMPARE(display->toPlainText().split('\n').size(), 4);
    }

    void detailedResultReplacesListText()
    {
        ReportSection section;
        section.displayResults({{1, "Disk", 5.0}}, QStringLiteral("4X"));
        section.displayDetailedResults(reportWithTotal(5.0));
        QCOMPARE(displayOf(section)->toPlainText(), QStringLiteral("4X: 5.00 МБ"));
    }

    void clickBeforeAnyReportEmitsNothing()
    {
        ReportSection section;
        EmittedReports emitted;
        emitted.attach(section);
        section.displayResults({{1, "Disk", 5.0}}, QStringLiteral("4X"));
        section.onGenerateDetailedReport();
        QVERIFY(emitted.reports.empty());
    }

    void emitsTheLatestReportAsADeepCopy()
    {
        ReportSection section;
        EmittedReports emitted;
        emitted.attach(section);

        CalculationReport first = reportWithTotal(100.0, "4X");
        CalculationReport second = reportWithTotal(2048.0, "3X");
        second.steps.emplace_back(1, "step", "A = 1", 1.0, "МБ", false);
        section.displayDetailedResults(first);
        section.displayDetailedResults(second);

        // The panel must hold its own copy, not the caller's object.
        second.totalSize = -1.0;
        second.version = "changed";
        second.steps.clear();

        section.onGenerateDetailedReport();
        section.onGenerateDetailedReport();
        QCOMPARE(emitted.reports.size(), std::size_t(2));
        for (const CalculationReport& report : emitted.reports) {
            QCOMPARE(report.totalSize, 2048.0);
            QCOMPARE(QString::fromStdString(report.version), QStringLiteral("3X"));
            QCOMPARE(report.steps.size(), std::size_t(1));
            QCOMPARE(QString::fromStdString(report.steps.front().formula), QStringLiteral("A = 1"));
            QCOMPARE(report.results.size(), std::size_t(1));
        }
    }

    void retranslateWithoutReport()
    {
        ReportSection section;
        section.displayResults({{1, "Disk", 5.0}}, QStringLiteral("4X"));
        const QString listText = displayOf(section)->toPlainText();
        section.retranslateUI();
        QCOMPARE(displayOf(section)->toPlainText(), listText);
        QCOMPARE(displayOf(section)->placeholderText(), QStringLiteral("Общий объем:"));
    }

    void retranslateRendersStoredReport()
    {
        ReportSection section;
        section.displayDetailedResults(reportWithTotal(1536.0));
        section.displayResults({{1, "Disk", 5.0}}, QStringLiteral("4X"));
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

        ReportSection section;
        LumetraTest::EnglishCatalogue catalogue;
        QVERIFY(catalogue.isLoaded());
        section.retranslateUI();
        const QString placeholder = displayOf(section)->placeholderText();
        section.displayDetailedResults(reportWithTotal(total));
        const QString shownInEnglish = displayOf(section)->toPlainText();

        catalogue.remove();
        section.retranslateUI();
        const QString shownInRussian = displayOf(section)->toPlainText();

        QCOMPARE(placeholder, QStringLiteral("Total volume:"));
        QCOMPARE(shownInEnglish, english);
        QCOMPARE(shownInRussian, russian);
    }
};

LUMETRA_TEST_MAIN(TestReportSection)
#include "tst_report_section.moc"
