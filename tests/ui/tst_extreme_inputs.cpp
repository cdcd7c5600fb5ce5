// The largest inputs the window accepts: 40 sources with every count,
// frequency, string length, redundancy and alarm input at its maximum, and
// the database parameters at their limits. No figure may overflow or turn
// into NaN or infinity on screen or in the report, and the PDF must still
// hold every section down to the last source and the overall totals.

#include "support/lumetra_test.h"

#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "ui/main_window.h"
#include "report/report_document.h"
#include "report/report_numbers.h"
#include "ui/widgets/report_section.h"
#include "storage/settings_manager.h"
#include "core/sizing_model.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The database record the tab's inputs give, as a run builds it.
DatabaseConfig databaseConfigOf(const CalculationTabBase* tab)
{
    return SizingCalculation::databaseConfig(tab->getModel()->inputs(tab->format()));
}

using LumetraTest::settingsPath;

constexpr int kSources = 40;
constexpr int kMaxCount = 10000000;
constexpr int kMaxStorageTime = 1000000000;
// 2^63: the uncompressed byte count of a 3X source must stay below it.
constexpr double kInt64Limit = 9223372036854775808.0;

const char* const kTooLarge = "Объём данных без сжатия за время хранения (T) слишком велик: "
                              "уменьшите время хранения или число сигналов.";

// A word that stands for a number that is not one.
bool mentionsNonFinite(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("\\b(inf|infinity|nan)\\b|N/A|∞"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(text).hasMatch();
}

QString firstNonFinite(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(".{0,80}(\\b(inf|infinity|nan)\\b|N/A|∞).{0,80}"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::DotMatchesEverythingOption);
    return pattern.match(text).captured(0);
}

QString pdfText(const QString& pdfPath)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The input of a labelled parameter row of a tab.
template <typename Field>
Field* fieldOf(QWidget* tab, const QString& labelText)
{
    for (QLabel* label : tab->findChildren<QLabel*>()) {
        if (label->text() != labelText)
            continue;
        for (QFormLayout* form : tab->findChildren<QFormLayout*>()) {
            int row = -1;
            QFormLayout::ItemRole role;
            form->getWidgetPosition(label, &row, &role);
            if (row < 0)
                continue;
            QLayoutItem* item = form->itemAt(row, QFormLayout::FieldRole);
            if (item && item->layout() && item->layout()->count() > 0)
                return qobject_cast<Field*>(item->layout()->itemAt(0)->widget());
        }
    }
    return nullptr;
}

// Which database limits a row sets beyond the source inputs.
enum class Limits { Largest, SmallestCompression };

} // namespace

Q_DECLARE_METATYPE(Limits)

class TestExtremeInputs : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;

    MainWindow* createWindow()
    {
        window = std::make_unique<MainWindow>();
        window->show();
        // The live runs of the new window are done before a case counts the runs of its click.
        window->getModel()->flushLive();
        return window.get();
    }

    QPushButton* button(const char* objectName) const
    {
        return window->findChild<QPushButton*>(QLatin1String(objectName));
    }

    QString panelText() const { return window->getReportSection()->findChild<QTextEdit*>()->toPlainText(); }

    // Every input of the visible source at its maximum, alarms on.
    static void maximiseVisibleSource(CalculationTabBase* tab)
    {
        auto* group = tab->findChild<QGroupBox*>();
        QVERIFY(group);
        auto* alarms = group->findChild<QCheckBox*>();
        QVERIFY(alarms);
        alarms->setChecked(true);
        for (QSpinBox* box : group->findChildren<QSpinBox*>())
            box->setValue(box->maximum());
        for (QDoubleSpinBox* box : group->findChildren<QDoubleSpinBox*>())
            box->setValue(box->maximum());
    }

    // Fills the tab with the largest number of sources, each at its maximum.
    static void fillSources(CalculationTabBase* tab)
    {
        QPushButton* add = nullptr;
        for (QPushButton* candidate : tab->findChildren<QPushButton*>(QStringLiteral("add")))
            add = candidate;
        QVERIFY(add);
        for (int source = 1; source <= kSources; ++source) {
            if (source > 1)
                add->click();
            maximiseVisibleSource(tab);
            if (QTest::currentTestFailed())
                return;
        }
        QVERIFY(!add->isEnabled());
    }

    // The tab's own sum of record size × count for one source.
    static double sourceRecordBytes(CalculationTabBase* tab, int stringLength, int coefString)
    {
        double total = 0.0;
        for (const auto& config : tab->getModel()->inputs(tab->format()).dataTypes()) {
            const double recordSize = (config.isString ? stringLength * coefString : 0) + config.recordSize;
            total += recordSize * kMaxCount;
        }
        return total;
    }

    // The largest T whose uncompressed size, computed as the tab computes
    // it, still fits below 2^63.
    static int largestStorageTime(double recordBytes)
    {
        double t = std::floor(kInt64Limit / recordBytes);
        while (t > 1 && t * recordBytes >= kInt64Limit)
            --t;
        while ((t + 1) * recordBytes < kInt64Limit)
            ++t;
        return static_cast<int>(std::min(t, double(kMaxStorageTime)));
    }

    struct Run {
        std::vector<CalculationReport> reports;
    };

    Run calculate(CalculationTabBase* tab)
    {
        Run run;
        QObject context;
        SizingModel* model = tab->getModel();
        connect(model, &SizingModel::runFinished, &context,
                [&run, model](StorageFormat format) { run.reports.push_back(model->lastRun(format)->report); });
        button("btnCalculate")->click();
        return run;
    }

    // Everything a finished run must show: sane figures, a clean panel, an
    // HTML document without placeholders for broken numbers, and a PDF with
    // every section.
    void verifyRun(const CalculationReport& report, CalculationTabBase* tab, int stringLength, int interval,
                   const QString& format)
    {
        const bool is3X = format == QLatin1String("3X");
        QCOMPARE(report.version, format.toStdString());
        QCOMPARE(report.sources.size(), std::size_t(kSources));
        QCOMPARE(report.dataTypes.size(), std::size_t(kSources * 6));

        for (int i = 0; i < kSources; ++i) {
            const SourceConfig& source = report.sources[std::size_t(i)];
            QCOMPARE(source.sourceIndex, i + 1);
            QCOMPARE(source.itemCount, 6 * kMaxCount);
            QCOMPARE(source.piecesPerSecond, 6.0 * kMaxCount * 1000.0);
            QCOMPARE(source.alarmFrequency, 10000.0);
            QCOMPARE(source.avgAlarmDataSize, 10000.0);
            QCOMPARE(source.redundancyScaleFactor, is3X ? 10 : 1);
            QVERIFY(source.uncompressedSize >= 0);
        }
        for (const DataTypeInfo& entry : report.dataTypes) {
            QCOMPARE(entry.count, kMaxCount);
            QCOMPARE(entry.frequency, 1000.0);
            if (entry.name == "string")
                QCOMPARE(entry.stringLength, stringLength);
        }

        // Every source has the same inputs, so every source has the same
        // figures: nothing drifts or wraps while they add up.
        std::vector<std::vector<double>> perSource(kSources);
        double sum = 0.0;
        for (const MemoryResult& result : report.results) {
            QVERIFY2(std::isfinite(result.value) && result.value > 0.0, result.name.c_str());
            perSource[std::size_t(result.sourceIndex - 1)].push_back(result.value);
            sum += result.value;
        }
        for (const CalculationStep& step : report.steps)
            QVERIFY2(std::isfinite(step.value) && step.value >= 0.0, step.description.c_str());
        for (int i = 1; i < kSources; ++i)
            QCOMPARE(perSource[std::size_t(i)], perSource.front());
        QVERIFY(std::isfinite(report.totalSize));
        QVERIFY(qFuzzyCompare(report.totalSize, sum));

        const QString panel = panelText();
        QVERIFY2(panel.startsWith(QString::fromStdString(report.version) + QStringLiteral(" — что нужно серверу\n")),
                 qPrintable(panel));
        QVERIFY2(panel.endsWith(QStringLiteral("\nОбщий объем: ") + FigureFormat::size(report.totalSize)), qPrintable(panel));
        QVERIFY2(!mentionsNonFinite(panel), qPrintable(panel));

        const QString html = ReportDocument().generateHTML(report, databaseConfigOf(tab), interval);
        QVERIFY(!html.isEmpty());
        QVERIFY2(!mentionsNonFinite(html), qPrintable(firstNonFinite(html)));
        // The signal totals of each source: six types at the largest count.
        QCOMPARE(html.count(QStringLiteral("<strong><span style='white-space: pre;'>60\u202F000\u202F000</span></strong>")), kSources);

        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");

        auto& answerer = LumetraTest::ModalAnswerer::instance();
        answerer.expectMessageBox(QStringLiteral("Ок"));
        button("btnGenerateReport")->click();
        QCOMPARE(answerer.pendingCount(), 0);
        QCOMPARE(answerer.records().size(), 1);
        QCOMPARE(answerer.records().front().title, QStringLiteral("Успех"));
        const QString path = answerer.records().front().text.section(QLatin1Char('\n'), 1);
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));

        const QString text = pdfText(path);
        QFile::remove(path);
        QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
        QVERIFY2(!mentionsNonFinite(text), qPrintable(firstNonFinite(text)));
        const int lastSection = text.lastIndexOf(QStringLiteral("Источник 40"));
        const int overall = text.lastIndexOf(QStringLiteral("Общий результат"));
        QVERIFY2(lastSection >= 0, "no section of source 40");
        QVERIFY2(overall >= 0, "no overall results");
        // The last source's section, then the overall table with its row
        // for source 40 and the grand total.
        QVERIFY(text.indexOf(QStringLiteral("Источник 40")) < overall);
        if (is3X) {
            // The parameters as they were typed, not rounded to six digits.
            const DatabaseConfig database = databaseConfigOf(tab);
            // pdftotext gives the narrow group spaces as blanks.
            const auto printed = [](qint64 value) {
                return ReportNumbers::tableCount(value).replace(QChar(0x202F), QLatin1Char(' '));
            };
            QVERIFY(text.contains(printed(database.storageTime) + QStringLiteral(" сек")));
            QVERIFY(text.contains(printed(qint64(database.duration)) + QStringLiteral(" сек")));
            QVERIFY(text.contains(printed(qint64(database.avgItemIdSize)) + QStringLiteral(" байт")));
        }
        // Table cells break lines wherever the page needs it.
        const QString tail = text.mid(overall).simplified();
        // Each source's line adds up its results unrounded; the grand total is
        // the run's own. pdftotext gives the narrow group spaces as blanks.
        const auto asPrinted = [](double megabytes) {
            return ReportNumbers::sizeCell(megabytes).replace(QChar(0x202F), QLatin1Char(' '));
        };
        double lastSum = 0.0;
        for (double value : perSource.back())
            lastSum += value;
        QVERIFY2(tail.contains(QStringLiteral("Источник 40")), qPrintable(tail.left(3000)));
        // The totals table holds the MB figure; its approximation stands in a column of its own.
        const QString lastSumMB = ReportNumbers::tableNumber(lastSum, 2).replace(QChar(0x202F), QLatin1Char(' '));
        QVERIFY2(tail.contains(lastSumMB), qPrintable(lastSumMB + "\n" + tail.left(3000)));
        QVERIFY2(tail.contains(QStringLiteral("Общий объем")), qPrintable(tail.left(3000)));
        const QString grandTotal = asPrinted(report.totalSize);
        QVERIFY2(tail.contains(grandTotal), qPrintable(grandTotal + "\n" + tail.left(3000)));
    }

    void expectTooLarge(CalculationTabBase* tab)
    {
        auto& answerer = LumetraTest::ModalAnswerer::instance();
        answerer.reset();
        answerer.expectMessageBox();
        const Run run = calculate(tab);
        QCOMPARE(answerer.pendingCount(), 0);
        QCOMPARE(answerer.records().size(), 1);
        QCOMPARE(answerer.records().front().title, QStringLiteral("Ошибка валидации"));
        QCOMPARE(answerer.records().front().icon, QMessageBox::Critical);
        QCOMPARE(answerer.records().front().text, QString::fromUtf8(kTooLarge));
        QVERIFY(run.reports.empty());
    }

    // The settings dialog's limits that make every figure largest: the
    // largest record sizes and string coefficient, the longest item id and
    // the smallest key section.
    static QByteArray settingsAtTheirLimits()
    {
        QByteArray text = "[Settings]\navgItemIdSize=1000000\ncoefString3X=2\ncoefString4X=2\nkeySectionSize=1\n";
        for (const char* section : {"Settings4X", "Settings3X"}) {
            text += QByteArray("[") + section + "]\n";
            for (const QString& key : SettingsManager::BASE_TYPE_KEYS)
                text += key.toUtf8() + "=1000000\n";
        }
        return text;
    }

private slots:
    // Large whole-number parameters print in full.
    void largeParametersPrintInFull_data()
    {
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("avgItemIdSize");
        QTest::addColumn<QString>("shownDuration");
        QTest::addColumn<QString>("shownIdSize");

        QTest::newRow("defaults") << 1.0 << 40.0 << "1 сек" << "40 байт";
        // Grouped by the narrow no-break space, every digit kept.
        QTest::newRow("seven digits") << 1234567.0 << 1000000.0 << "1\u202F234\u202F567 сек"
                                      << "1\u202F000\u202F000 байт";
        QTest::newRow("largest inputs") << 1000000000.0 << 2147483647.0 << "1\u202F000\u202F000\u202F000 сек"
                                        << "2\u202F147\u202F483\u202F647 байт";
        QTest::newRow("one below the largest") << 999999999.0 << 999999.0 << "999\u202F999\u202F999 сек"
                                               << "999\u202F999 байт";
        QTest::newRow("a fraction stays") << 1.5 << 40.25 << "1.5 сек" << "40.25 байт";
    }

    void largeParametersPrintInFull()
    {
        QFETCH(double, duration);
        QFETCH(double, avgItemIdSize);
        QFETCH(QString, shownDuration);
        QFETCH(QString, shownIdSize);

        DatabaseConfig database;
        database.duration = duration;
        database.avgItemIdSize = avgItemIdSize;
        const QString html = ReportDocument().createParametersTable(QStringLiteral("3X"), {}, database, 0);
        QVERIFY2(html.contains(QStringLiteral(">") + shownDuration + QStringLiteral("<")), qPrintable(html));
        QVERIFY2(html.contains(QStringLiteral(">") + shownIdSize + QStringLiteral("<")), qPrintable(html));
    }

    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
        QFile::remove(settingsPath());
    }

    void cleanup()
    {
        window.reset();
        QFile::remove(settingsPath());
    }

    void fortySources4X_data()
    {
        QTest::addColumn<bool>("settingsAtLimits");
        QTest::newRow("built-in settings") << false;
        QTest::newRow("settings at their limits") << true;
    }

    void fortySources4X()
    {
        QFETCH(bool, settingsAtLimits);
        if (settingsAtLimits)
            QVERIFY(LumetraTest::writeFile(settingsPath(), settingsAtTheirLimits()));

        createWindow();
        auto* tabs = window->findChild<QTabWidget*>();
        tabs->setCurrentIndex(0);
        CalculationTab4X* tab = window->getTab4X();
        fillSources(tab);
        if (QTest::currentTestFailed())
            return;

        // Chunk size, storage depth and cache size at their maximum, and the
        // interval with the largest service overhead.
        for (QSpinBox* box : tab->findChildren<QSpinBox*>()) {
            if (!tab->findChild<QGroupBox*>()->isAncestorOf(box))
                box->setValue(box->maximum());
        }
        auto* interval = tab->findChild<QComboBox*>();
        QVERIFY(interval);
        interval->setCurrentIndex(interval->count() - 1);
        QCOMPARE(serviceOverhead(tab->getModel()->inputs(StorageFormat::Format4X).database4X.recordInterval), 5);
        const DatabaseConfig database = databaseConfigOf(tab);
        QCOMPARE(database.chunkSize, 10000);
        QCOMPARE(database.storageDepth, 10000);
        QCOMPARE(database.maxSize, 10000);
        QCOMPARE(database.keySectionSize, settingsAtLimits ? 1 : 32768);

        const Run run = calculate(tab);
        QVERIFY(LumetraTest::ModalAnswerer::instance().records().isEmpty());
        QCOMPARE(run.reports.size(), std::size_t(1));
        QCOMPARE(run.reports.front().sources.front().coefString, settingsAtLimits ? 2 : 1);
        verifyRun(run.reports.front(), tab, 10000, 5, QStringLiteral("4X"));
    }

    // For 3X the product T × record bytes is bounded by the 64-bit
    // uncompressed size: the largest T stops the run with its message, and
    // the largest T below the bound runs. One more second stops it again.
    void fortySources3X_data()
    {
        QTest::addColumn<bool>("settingsAtLimits");
        QTest::addColumn<Limits>("limits");

        QTest::newRow("built-in settings, largest parameters") << false << Limits::Largest;
        QTest::newRow("built-in settings, smallest compression") << false << Limits::SmallestCompression;
        QTest::newRow("settings at their limits") << true << Limits::SmallestCompression;
    }

    void fortySources3X()
    {
        QFETCH(bool, settingsAtLimits);
        QFETCH(Limits, limits);
        if (settingsAtLimits)
            QVERIFY(LumetraTest::writeFile(settingsPath(), settingsAtTheirLimits()));

        createWindow();
        auto* tabs = window->findChild<QTabWidget*>();
        tabs->setCurrentIndex(1);
        CalculationTab3X* tab = window->getTab3X();
        fillSources(tab);
        if (QTest::currentTestFailed())
            return;

        auto* depth = fieldOf<QSpinBox>(tab, QStringLiteral("Глубина хранения (StorageDepth), суток:"));
        auto* activeDepth =
            fieldOf<QSpinBox>(tab, QStringLiteral("Глубина активного хранения (ActiveStorageDepth), суток:"));
        auto* compression = fieldOf<QDoubleSpinBox>(tab, QStringLiteral("Коэффициент сжатия (CompressRatio):"));
        auto* storageTime = fieldOf<QSpinBox>(tab, QStringLiteral("Время хранения (T), cек:"));
        auto* duration = fieldOf<QSpinBox>(tab, QStringLiteral("Временной интервал (Duration), cек:"));
        QVERIFY(depth && activeDepth && compression && storageTime && duration);
        depth->setValue(depth->maximum());
        activeDepth->setValue(activeDepth->maximum());
        compression->setValue(limits == Limits::Largest ? compression->maximum() : compression->minimum());
        duration->setValue(duration->maximum());
        storageTime->setValue(storageTime->maximum());

        DatabaseConfig database = databaseConfigOf(tab);
        QCOMPARE(database.storageDepth, 10000);
        QCOMPARE(database.activeStorageDepth, 1000);
        QCOMPARE(database.compressRatio, limits == Limits::Largest ? 10.0 : 0.1);
        QCOMPARE(database.storageTime, kMaxStorageTime);
        QCOMPARE(database.duration, double(kMaxStorageTime));
        QCOMPARE(database.avgItemIdSize, settingsAtLimits ? 1000000.0 : 40.0);

        const int coefString = settingsAtLimits ? 2 : 1;
        const double recordBytes = sourceRecordBytes(tab, 1000, coefString);
        const int largestT = largestStorageTime(recordBytes);
        QVERIFY2(largestT < kMaxStorageTime, "the largest T would not reach the bound");

        expectTooLarge(tab);
        QVERIFY(!button("btnGenerateReport")->isEnabled());
        // A rejected run leaves no figure; the panel names the rejection inline.
        QVERIFY2(!panelText().contains(QStringLiteral(" МБ")), qPrintable(panelText()));

        storageTime->setValue(largestT);
        QCOMPARE(databaseConfigOf(tab).storageTime, largestT);
        LumetraTest::ModalAnswerer::instance().reset();
        const Run run = calculate(tab);
        QVERIFY(LumetraTest::ModalAnswerer::instance().records().isEmpty());
        QCOMPARE(run.reports.size(), std::size_t(1));
        for (const SourceConfig& source : run.reports.front().sources) {
            QCOMPARE(source.coefString, coefString);
            QCOMPARE(double(source.uncompressedSize), std::trunc(double(largestT) * recordBytes));
        }
        verifyRun(run.reports.front(), tab, 1000, 0, QStringLiteral("3X"));
        if (QTest::currentTestFailed())
            return;

        const QString shown = panelText();
        storageTime->setValue(largestT + 1);
        expectTooLarge(tab);
        // The rejection is named in the panel; no figure of other inputs stays there.
        QVERIFY2(panelText().startsWith(QStringLiteral("Расчёт не выполнен: ")), qPrintable(panelText()));
        QVERIFY(!shown.isEmpty());
    }
};

LUMETRA_TEST_MAIN(TestExtremeInputs)
#include "tst_extreme_inputs.moc"
