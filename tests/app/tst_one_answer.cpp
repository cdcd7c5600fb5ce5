// One answer everywhere: for a table of projects, the disk, RAM and total of
// each format read the same in the results area, the plan view (screen,
// copied text, one-page summary), the report (first and last page, through
// pdftotext) and the command line's text, and equal the command line's JSON
// values rounded by the program's rule; page 1 of every report holds its
// format's disk and RAM.

#include "support/lumetra_test.h"

#include "cli/cli_output.h"
#include "core/project_file.h"
#include "core/sizing_model.h"
#include "core/sizing_summary.h"
#include "report/report_pdf_writer.h"
#include "ui/plan/plan_view.h"
#include "ui/widgets/report_section.h"

#include <QClipboard>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

// The rule written out once more, apart from the program's: hundredths of a
// MB taken to the nearest when within 0.00001 of it, else rounded up; the GB
// or TB from the unrounded MB; groups of three split by a blank (the
// narrow no-break space of the screen, as pdftotext gives it).
QString hundredths(double value)
{
    const double scaled = value * 100.0;
    const double nearest = std::round(scaled);
    const double units = std::fabs(scaled - nearest) < 0.00001 ? nearest : std::ceil(scaled);
    QString digits = QString::number(static_cast<qint64>(units));
    while (digits.size() < 3)
        digits.prepend(QLatin1Char('0'));
    QString whole = digits.left(digits.size() - 2);
    for (int at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char(' '));
    return whole + QLatin1Char('.') + digits.right(2);
}

// "1 234.56 (~1.21 ГБ)": a table's cell under a header that names MB.
QString byRule(double megabytes)
{
    QString text = hundredths(megabytes);
    if (megabytes >= 1048576.0)
        text += QStringLiteral(" (~%1 ТБ)").arg(hundredths(megabytes / 1048576.0));
    else if (megabytes >= 1024.0)
        text += QStringLiteral(" (~%1 ГБ)").arg(hundredths(megabytes / 1024.0));
    return text;
}

// Running text: the unit after the MB figure.
QString byRuleWithUnit(double megabytes)
{
    const QString cell = byRule(megabytes);
    const int approximation = cell.indexOf(QStringLiteral(" (~"));
    return approximation < 0 ? cell + QStringLiteral(" МБ")
                             : cell.left(approximation) + QStringLiteral(" МБ") + cell.mid(approximation);
}

// Blanks as pdftotext and a reader see them: every space one blank.
QString blanks(QString text)
{
    text.replace(QChar(0x202F), QLatin1Char(' '));
    return text.simplified();
}

// An engine whose every source needs the figures a test gives: 4X records
// the database (disk) and Vmax (the source's RAM) as results, 3X the ОРБД
// and working-set cache as steps; each source adds its total.
class FixedFiguresEngine : public MemoryCalculator {
public:
    FixedFiguresEngine(StorageFormat format, double disk, double sourceRam, double total)
        : format_(format), disk_(disk), ram_(sourceRam), total_(total)
    {
    }

    using MemoryCalculator::calculateWithReport;
    void calculateWithReport(CalculationReport& report, const SourceConfig& source, const DatabaseConfig&) const override
    {
        const int index = source.sourceIndex;
        if (format_ == StorageFormat::Format4X) {
            report.results.emplace_back(index, "Общий размер базы данных (DatabaseSizeEstimation)", disk_,
                                        FigureId::DatabaseSizeEstimation);
            report.results.emplace_back(index, "Оперативная память - верхняя граница (Vmax)", ram_, FigureId::Vmax);
            // Whatever is left of the total; never a negative size, which no report shows.
            report.results.emplace_back(index, "Размер служебных файлов (ServiceSizeEstimation)",
                                        std::max(0.0, total_ - disk_ - ram_), FigureId::ServiceSizeEstimation);
        } else {
            report.steps.emplace_back(index, "Общий размер базы данных (ОРБД)", "ОРБД = РХД + РСД = 1 + 1", disk_, "МБ",
                                      false, FigureId::ORBD);
            report.steps.emplace_back(index, "Предельный размер кэша", "workset_cache_limit = x = 1", ram_, "МБ", false,
                                      FigureId::WorksetCacheLimit);
            report.results.emplace_back(index, "Архивный раздел (РАР)", total_, FigureId::PAR);
        }
        // The total as given, not the sum of the results' noise.
        report.totalSize += total_;
    }
    std::string getVersion() const override { return storageFormatName(format_).toStdString(); }

private:
    StorageFormat format_;
    double disk_;
    double ram_;
    double total_;
};

struct Figures {
    double disk = 0.0;
    double ram = 0.0;
    double total = 0.0;
};

QString runTool(const QString& program, const QStringList& arguments, QByteArray* out = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return QString();
    const QByteArray bytes = process.readAllStandardOutput();
    if (out)
        *out = bytes;
    return QString::fromUtf8(bytes);
}

QString pdfPages(const QString& path, int first, int last)
{
    // In layout mode a table's row stays on one line.
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
                                                 QString::number(first), QStringLiteral("-l"), QString::number(last),
                                                 path, QStringLiteral("-")});
}

int pdfPageCount(const QString& path)
{
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}

// The figures of each format in the JSON the command line writes.
QMap<QString, Figures> jsonFigures(const QByteArray& json)
{
    QMap<QString, Figures> figures;
    // {"schemaVersion": 2, "projects": [{..., "formats": [...]}]}: one project here.
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    const QJsonObject project = root.value(QStringLiteral("projects")).toArray().first().toObject();
    for (const QJsonValue& format : project.value(QStringLiteral("formats")).toArray()) {
        const QJsonObject object = format.toObject();
        figures.insert(object.value(QStringLiteral("format")).toString(),
                       {object.value(QStringLiteral("disk")).toDouble(), object.value(QStringLiteral("ram")).toDouble(),
                        object.value(QStringLiteral("total")).toDouble()});
    }
    return figures;
}

// The lines of the command line's text, blanks made single.
QStringList textLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << blanks(line);
    return lines;
}

} // namespace

class TestOneAnswer : public QObject {
    Q_OBJECT

private:
    QString scratch;

    // Every output of the model's runs against the expected figures per format.
    void compareEveryOutput(SizingModel& model, const QMap<QString, Figures>& expected, const QString& cliText)
    {
        const QStringList cli = textLines(cliText);
        PlanView plan(&model);
        plan.setReportsFolder([this]() { return scratch; });
        plan.refresh();
        const QVector<QStringList> headline = plan.figures().headlineRows();
        auto* headlineTable = plan.findChild<QTableWidget*>(QStringLiteral("planHeadline"));
        QVERIFY(headlineTable);
        plan.copyFigures();
        const QString copied = blanks(QGuiApplication::clipboard()->text());
        const QString summaryPath = QDir(scratch).filePath(QStringLiteral("summary.pdf"));
        QVERIFY(LumetraTest::writeFile(summaryPath, plan.summaryPdf()));
        const QString summaryText = blanks(pdfPages(summaryPath, 1, 1));

        for (const StorageFormat format : kStorageFormats) {
            const QString name = storageFormatName(format);
            if (!expected.contains(name))
                continue;
            const Figures figures = expected.value(name);
            const QString disk = byRule(figures.disk);
            const QString ram = byRule(figures.ram);
            const QString total = byRule(figures.total);
            const QString context = name + QStringLiteral(" ") + disk + QStringLiteral(" / ") + ram + QStringLiteral(" / ") + total;

            // The results area.
            ReportSection area(&model);
            area.showFormat(format);
            const QStringList lines = area.findChild<QTextEdit*>()->toPlainText().split(QLatin1Char('\n'));
            QCOMPARE(lines.size(), 4);
            QCOMPARE(blanks(lines.at(1)), QStringLiteral("Диск сервера: ") + byRuleWithUnit(figures.disk));
            QCOMPARE(blanks(lines.at(2)), QStringLiteral("ОЗУ сервера: ") + byRuleWithUnit(figures.ram));
            QCOMPARE(blanks(lines.at(3)), QStringLiteral("Общий объем: ") + byRuleWithUnit(figures.total));

            // The plan view: its headline on screen, the copied text, the summary.
            const int column = headline.first().indexOf(plan.figures().formatTitle(format));
            QVERIFY2(column > 0, qPrintable(context));
            for (const auto& [row, figure] : {std::pair{1, disk}, std::pair{2, ram}, std::pair{3, total}}) {
                QCOMPARE(blanks(headlineTable->item(row - 1, column)->text()), figure);
                QVERIFY2(copied.contains(figure), qPrintable(context + QStringLiteral("\n") + copied));
                QVERIFY2(summaryText.contains(figure), qPrintable(context + QStringLiteral("\n") + summaryText));
            }

            // The report: page 1 answers, the last page repeats.
            const QString reportPath = QDir(scratch).filePath(name + QStringLiteral(".pdf"));
            ReportPdfWriter writer;
            QVERIFY(writer.write(*model.lastRun(format), reportPath));
            const int pages = pdfPageCount(reportPath);
            QVERIFY(pages >= 1);
            const QString first = blanks(pdfPages(reportPath, 1, 1));
            QVERIFY2(first.contains(QStringLiteral("Диск сервера, МБ ") + disk), qPrintable(context + "\n" + first));
            QVERIFY2(first.contains(QStringLiteral("ОЗУ сервера, МБ ") + ram), qPrintable(context + "\n" + first));
            QVERIFY2(first.contains(QStringLiteral("(как в окне), МБ ") + total), qPrintable(context + "\n" + first));
            const QString last = blanks(pdfPages(reportPath, pages, pages));
            QVERIFY2(last.contains(QStringLiteral("Общий объем ") + total), qPrintable(context + "\n" + last));
            QVERIFY2(last.contains(QStringLiteral("Диск сервера ") + disk), qPrintable(context + "\n" + last));
            QVERIFY2(last.contains(QStringLiteral("ОЗУ сервера ") + ram), qPrintable(context + "\n" + last));

            // The command line's text: the format's lines after its sources.
            const int heading = cli.indexOf(QStringLiteral("Формат ") + name);
            QVERIFY2(heading >= 0, qPrintable(cliText));
            const int totalLine = cli.indexOf(QStringLiteral("Итого ") + name + QStringLiteral(" ") + byRuleWithUnit(figures.total),
                                              heading);
            QVERIFY2(totalLine > heading, qPrintable(context + "\n" + cliText));
            QCOMPARE(cli.value(totalLine + 1), QStringLiteral("Диск ") + byRuleWithUnit(figures.disk));
            QCOMPARE(cli.value(totalLine + 2), QStringLiteral("ОЗУ ") + byRuleWithUnit(figures.ram));
        }
    }

private slots:
    void initTestCase()
    {
        scratch = LumetraTest::scratchDir();
        QVERIFY(QDir().mkpath(scratch));
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("pdftotext and pdfinfo (poppler-utils) are needed");
    }

    void init() { LumetraTest::ModalAnswerer::instance().reset(); }

    // Projects as users write them, through the real program's --calculate.
    void projects_data()
    {
        QTest::addColumn<QString>("project");
        const QString examples = QStringLiteral(LUMETRA_SOURCE_DIR "/examples/");
        QTest::newRow("40 sources, TB-sized") << examples + QStringLiteral("power_station_40_sources.lumetra");
        QTest::newRow("3 sources") << examples + QStringLiteral("boiler_house_3_sources.lumetra");
        QTest::newRow("one source, new window's inputs") << QString();
        // One 3X source of n bool signals at 1 record/s over 30 days: its
        // disk and total fall just below a hundredth (23), just above one
        // (2002); the 4X RAM and disk on whole hundredths (32) or just off
        // them by the noise of binary fractions (352 at 0.0352 records/s).
        QTest::newRow("just below a hundredth") << QStringLiteral("bool:23:1");
        QTest::newRow("just above a hundredth") << QStringLiteral("bool:2002:1");
        QTest::newRow("whole hundredths") << QStringLiteral("bool:32:1");
        QTest::newRow("binary noise on a hundredth") << QStringLiteral("bool:1000:0.0352");
    }

    void projects()
    {
        QFETCH(QString, project);
        QString path = project;
        if (!project.endsWith(QStringLiteral(".lumetra"))) {
            ProjectDocument document;
            if (!project.isEmpty()) {
                const QStringList parts = project.split(QLatin1Char(':'));
                for (const StorageFormat format : kStorageFormats) {
                    FormatInputs& inputs = document.inputs(format);
                    for (auto row = inputs.sources[0].dataTypes.begin(); row != inputs.sources[0].dataTypes.end(); ++row)
                        row->count = 0;
                    inputs.sources[0].dataTypes[parts.at(0)] = {parts.at(1).toInt(), parts.at(2).toDouble(), 0};
                    inputs.database4X.storageDepth = 30;
                    inputs.database3X.storageDepth = 30;
                }
            }
            path = QDir(scratch).filePath(QStringLiteral("project.lumetra"));
            QVERIFY(!ProjectFile::writeFile(path, document));
        }
        const ProjectFile::ReadResult read = ProjectFile::readFile(path, {RunSettings::defaults(StorageFormat::Format4X),
                                                                          RunSettings::defaults(StorageFormat::Format3X)});
        QVERIFY2(read.ok(), qPrintable(read.error.text()));

        QByteArray json;
        runTool(QStringLiteral(LUMETRA_PROGRAM), {QStringLiteral("--calculate"), path, QStringLiteral("--output"),
                                                  QStringLiteral("json")},
                &json);
        const QMap<QString, Figures> fromJson = jsonFigures(json);
        QVERIFY2(!fromJson.isEmpty(), json.constData());
        const QString cliText = runTool(QStringLiteral(LUMETRA_PROGRAM), {QStringLiteral("--calculate"), path});

        SizingModel model;
        for (const StorageFormat format : kStorageFormats) {
            if (!fromJson.contains(storageFormatName(format)))
                continue;
            model.setInputs(read.document->inputs(format));
            model.calculate(format);
            // The window's run is the command line's.
            const FormatSummary summary = summarizeRun(*model.lastRun(format));
            const Figures json = fromJson.value(storageFormatName(format));
            QCOMPARE(summary.disk, json.disk);
            QCOMPARE(summary.ram, json.ram);
            QCOMPARE(summary.total, json.total);
        }
        compareEveryOutput(model, fromJson, cliText);
    }

    // Figures no input gives: just below, on and just above a hundredth,
    // within the tolerance, below a GB, TB-sized, forty sources; the
    // expected strings written out by hand.
    void figures_data()
    {
        QTest::addColumn<int>("sources");
        QTest::addColumn<double>("disk");
        QTest::addColumn<double>("ram");
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("shown"); // disk, RAM, total

        QTest::newRow("just above a hundredth") << 1 << 1234.56001 << 300.25001 << 1600.00001
                                                << QStringList{"1 234.57 (~1.21 ГБ)", "300.26", "1 600.01 (~1.57 ГБ)"};
        QTest::newRow("within the tolerance above") << 1 << 1234.560000001 << 300.250000001 << 1600.000000001
                                                    << QStringList{"1 234.56 (~1.21 ГБ)", "300.25", "1 600.00 (~1.57 ГБ)"};
        QTest::newRow("just below a hundredth") << 1 << 1234.5599 << 300.2499 << 1599.9999
                                                << QStringList{"1 234.56 (~1.21 ГБ)", "300.25", "1 600.00 (~1.57 ГБ)"};
        QTest::newRow("whole hundredths") << 1 << 2048.25 << 512.5 << 4096.0
                                          << QStringList{"2 048.25 (~2.01 ГБ)", "512.50", "4 096.00 (~4.00 ГБ)"};
        QTest::newRow("below a GB, shown 1 024.00") << 1 << 1023.999 << 1023.999 << 1023.999
                                                    << QStringList{"1 024.00", "1 024.00", "1 024.00"};
        QTest::newRow("TB-sized") << 1 << 368800891.2744942 << 2459.3125 << 368804563.4619942
                                  << QStringList{"368 800 891.28 (~351.72 ТБ)", "2 459.32 (~2.41 ГБ)",
                                                 "368 804 563.47 (~351.72 ТБ)"};
        // Forty sources of a fortieth each: the totals are the run's sums.
        QTest::newRow("forty sources") << 40 << 163350025.985526 / 40 << 514.425 / 40 << 163350025.985526 / 40
                                       << QStringList();
    }

    void figures()
    {
        QFETCH(int, sources);
        QFETCH(double, disk);
        QFETCH(double, ram);
        QFETCH(double, total);
        QFETCH(QStringList, shown);

        SizingModel model;
        for (const StorageFormat format : kStorageFormats) {
            FormatInputs inputs = FormatInputs::defaults(format);
            for (int number = 2; number <= sources; ++number)
                inputs.sources.append(SourceInputs::withDefaults(format, number));
            model.setInputs(inputs);
            // 4X: the database holds its cache once, beside the sources' Vmax.
            const double shared = format == StorageFormat::Format4X ? inputs.database4X.maxCacheSize : 0.0;
            const FixedFiguresEngine engine(format, disk, sources == 1 ? ram - shared : ram, total);
            model.calculate(format, &engine);
        }

        // The command line's outputs of these runs, as it prints a project's.
        ProjectOutcome outcome;
        outcome.file = QStringLiteral("figures.lumetra");
        for (const StorageFormat format : kStorageFormats)
            outcome.formats.append({*model.lastRun(format), SettingsSource::Project, std::nullopt});
        const OutputContext context;
        const QMap<QString, Figures> fromJson = jsonFigures(CliOutput::json({outcome}, context));
        QCOMPARE(fromJson.size(), 2);
        if (!shown.isEmpty()) {
            for (const Figures& figures : fromJson) {
                QCOMPARE(byRule(figures.disk), shown.at(0));
                QCOMPARE(byRule(figures.ram), shown.at(1));
                QCOMPARE(byRule(figures.total), shown.at(2));
            }
        } else {
            QCOMPARE(model.lastRun(StorageFormat::Format4X)->report.sources.size(), std::size_t(sources));
        }
        compareEveryOutput(model, fromJson, QString::fromUtf8(CliOutput::text({outcome}, context)));
    }
};

LUMETRA_TEST_MAIN(TestOneAnswer)
#include "tst_one_answer.moc"
