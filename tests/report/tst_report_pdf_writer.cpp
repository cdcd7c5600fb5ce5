// The report's PDF output: the file read back with the poppler tools, and
// the failure paths, which must leave no partial file behind and an old
// report intact, and hand one failure with its reason to the handler.

#include "support/lumetra_test_core.h"

#include "report/report_numbers.h"
#include "report/report_pdf_writer.h"
#include "core/sizing_inputs.h"
#include "core/sizing_model.h" // StorageFormat as a test data type

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>

#include <csignal>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// These bytes do not start with "%PDF-", so a comparison of the content tells an untouched old
// file from a freshly written report.
const QString kOldReport = QStringLiteral("old report, must survive");

// Returns null for Russian, the language of the source texts, and otherwise an object the caller
// must keep in a named variable for as long as English is wanted. A discarded result would be
// destroyed at the end of the statement.
std::unique_ptr<LumetraTest::EnglishCatalogue> languageScope(bool english)
{
    return english ? std::make_unique<LumetraTest::EnglishCatalogue>() : nullptr;
}

// Every failure a writer hands on, in order.
struct FailureLog {
    QList<ReportFailure> failures;

    // The returned function holds this log's address. The log must therefore stay alive and in
    // place while a writer can still call the handler; a copy of the log would not receive later
    // failures.
    ReportFailureHandler handler()
    {
        return [this](const ReportFailure& failure) { failures << failure; };
    }
};

// Builds one source from a count and a rate per item. 700 items at frequency 2.0 give 1400 pieces
// per second. The frequency enters only that rate and not the uncompressed size.
SourceConfig sampleSource(int index, int count, double frequency, double recordSize, int storageTime)
{
    SourceConfig source;
    source.sourceIndex = index;
    source.itemCount = count;
    source.piecesPerSecond = count * frequency;
    source.avgRecordSize = recordSize;
    source.coefString = 3;
    // storageTime and count are multiplied as int before the double joins in, so their product has
    // to stay below 2^31. For 3X, source 1 gives 3600 * 4000 = 14,400,000, times 12.0 bytes =
    // 172,800,000.
    source.uncompressedSize = static_cast<std::int64_t>(storageTime * count * recordSize);
    return source;
}

// Fixed settings for the 3X reports. A test has to pass the same settings to the writer that
// sampleReport used for the calculation, or the printed parameters and the results would come from
// different databases.
DatabaseConfig database3X()
{
    DatabaseConfig database;
    database.storageDepth = 365;
    database.activeStorageDepth = 7;
    database.compressRatio = 2.5;
    database.storageTime = 3600;
    database.duration = 60.0;
    return database;
}

// Sources 1 and 3, source 3 with alarm history, made by the real calculator.
CalculationReport sampleReport(const QString& version)
{
    // Only the exact text "3X" selects the 3X path; every other version string yields a 4X report
    // with a default DatabaseConfig.
    const bool threeX = version == QLatin1String("3X");
    const DatabaseConfig database = threeX ? database3X() : DatabaseConfig();
    SourceConfig first = sampleSource(1, 4000, 1.0, 12.0, database.storageTime);
    SourceConfig third = sampleSource(3, 700, 2.0, 17.0, database.storageTime);
    third.alarmsEnabled = true;
    third.alarmFrequency = 0.5;
    third.avgAlarmDataSize = 120.0;

    CalculationReport report;
    const MemoryCalculator4X fourX;
    const MemoryCalculator3X three;
    // The two calculators are siblings, so the conditional operator has no common type until one
    // side is cast to the base. With the cast it yields a reference to the chosen object itself,
    // and the virtual calls reach the right version.
    const MemoryCalculator& calculator = threeX ? static_cast<const MemoryCalculator&>(three) : fourX;
    report.version = calculator.getVersion();
    for (const SourceConfig& source : {first, third}) {
        calculator.calculateWithReport(report, source, database);
        report.sources.push_back(source);
        // The per-item frequency is recovered from the rate: 4000 / 4000 = 1.0 for source 1 and
        // 1400 / 700 = 2.0 for source 3. The count must not be zero here.
        report.dataTypes.emplace_back(source.sourceIndex, "int4", source.itemCount, source.avgRecordSize,
                                      source.piecesPerSecond / source.itemCount, 0);
    }
    return report;
}

// Keeps the 4X sample's sources and swaps its results for count equal rows of source 1. The total
// is recomputed to match, so 10001 rows of 1.0 carry a total of 10001.0 and differ from a good
// report in their number, not in their sum.
CalculationReport reportWithResults(std::size_t count, double value)
{
    CalculationReport report = sampleReport(QStringLiteral("4X"));
    report.results.assign(count, MemoryResult(1, "Размер", value));
    report.totalSize = static_cast<double>(count) * value;
    return report;
}

// Hidden entries are listed so that a leftover dot file shows up, and System entries so that FIFOs
// and dangling links do. Sorting by name makes the list comparable with a fixed or sorted one.
// Subfolders are listed but not entered.
QStringList folderEntries(const QString& path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Creates the file or empties an existing one, but does not create its folder. A short write
// counts as a failure, so a test never starts from a truncated fixture.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Returns an empty string when the tool cannot start, runs longer than 60 seconds or exits with an
// error. The callers need no separate error path: their searches for expected text or a page count
// find nothing in an empty string and fail.
QString runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The report's grand total as it prints it: every row as printed, added up.
double printedTotal(const CalculationReport& report)
{
    double total = 0.0;
    for (const MemoryResult& result : report.results)
        total += ReportNumbers::formatNumber(result.value, 2).toDouble();
    return total;
}

// A run of the real calculation with count sources of growing size, every
// second one with alarm history; 3X sources kept twice.
CalculationRun sizedRun(StorageFormat format, int count)
{
    // Starts from the format's defaults and replaces their sources, so the run holds exactly count
    // sources, numbered from 1. The 3X database fields are set for either format.
    FormatInputs inputs = FormatInputs::defaults(format);
    inputs.sources.clear();
    for (int number = 1; number <= count; ++number) {
        SourceInputs source = SourceInputs::withDefaults(format, number);
        // The counts grow with the source number, from 100 in source 1 to 4000 in source 40, so
        // the sections do not all carry the same figures.
        for (DataTypeInput& dataType : source.dataTypes)
            dataType.count = 100 * number;
        // Even numbers get alarm history, so 40 sources include 20 with it and 2 sources include
        // one. The frequency and size below are filled in for every source; this flag alone makes
        // the difference.
        source.alarmsEnabled = number % 2 == 0;
        source.alarmFrequency = 0.5;
        source.alarmSize = 120.0;
        source.redundancy = format == StorageFormat::Format3X ? 2 : 1;
        inputs.sources.push_back(source);
    }
    inputs.database3X.storageTime = 3600;
    inputs.database3X.duration = 60;
    return SizingCalculation::calculate(inputs);
}

// The union of every word's box over all pages of pdftotext -bbox output, in points.
QRectF wordsExtent(const QString& boxes, int* wordCount)
{
    // The box starts out null and grows with each word. Boxes (10, 20)-(30, 25) and (50, 18)-(70,
    // 23) give (10, 18)-(70, 25). Coordinates count from the top left corner of the page, y
    // downwards. With no words the box stays null and the count is 0, so callers can tell an empty
    // result from a real extent.
    QRectF extent;
    *wordCount = 0;
    // The pattern depends on the attribute order xMin, yMin, xMax, yMax that pdftotext writes. The
    // captures go in the same order into the top left and bottom right corners.
    QRegularExpressionMatchIterator words =
        QRegularExpression(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                                          "yMax=\"([\\d.]+)\">"))
            .globalMatch(boxes);
    while (words.hasNext()) {
        const QRegularExpressionMatch word = words.next();
        ++*wordCount;
        const QRectF box(QPointF(word.captured(1).toDouble(), word.captured(2).toDouble()),
                         QPointF(word.captured(3).toDouble(), word.captured(4).toDouble()));
        extent = extent.isNull() ? box : extent.united(box);
    }
    return extent;
}

// A4 landscape in points, and the margins of 2 mm left and right and 4 mm top and bottom.
const double kPageWidth = 841.89;
const double kPageHeight = 595.276;
// Millimetres become points by way of inches: 2 / 25.4 * 72 = 5.67 points at the sides, and 4 mm
// gives 11.34 points at the top and bottom. On this page the text may then run to 836.22 on the
// right and 583.94 at the bottom.
const double kSideMargin = 2.0 / 25.4 * 72.0;
const double kTopBottomMargin = 4.0 / 25.4 * 72.0;
// pdftotext takes a word's height from the font's ascent and descent, which
// reach a little past the line Qt lays out.
const double kFontBoxSlack = 0.5;

// One value per state a report can be in when it reaches the writer. The data tables carry the
// value instead of a whole report, and reportOfKind builds the report when the row runs.
enum class ReportKind { Valid, NoResults, NoVersion, AllZero, TooMany };

CalculationReport reportOfKind(ReportKind kind)
{
    // Every kind starts from the same complete 4X report and changes one aspect of it, so a
    // rejection can be put down to that change.
    CalculationReport report = sampleReport(QStringLiteral("4X"));
    switch (kind) {
    case ReportKind::Valid:
        break;
    case ReportKind::NoResults:
        report.results.clear();
        break;
    case ReportKind::NoVersion:
        report.version.clear();
        break;
    // The rows and the stored total are zeroed together, so the report stays consistent in itself
    // and only its size is wrong.
    case ReportKind::AllZero:
        for (MemoryResult& result : report.results)
            result.value = 0.0;
        report.totalSize = 0.0;
        break;
    case ReportKind::TooMany:
        report = reportWithResults(10001, 1.0);
        break;
    }
    return report;
}

// Lowers the file size limit for one scope, so a PDF writer runs out of room
// halfway. The limit holds for root as well.
class FileSizeLimit {
public:
    // Sets the limit in two steps, either of which can fail; active is true only when the old
    // limit was read and the lower one is in force. The limit holds for the whole process and for
    // every regular file it writes, so the scope should cover the write under test and little
    // else.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // A write past the limit raises SIGXFSZ, whose default action ends the process. Ignored,
        // the signal leaves the write to fail with an error that the writer can handle. This has
        // to happen before the limit is lowered.
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        active = getrlimit(RLIMIT_FSIZE, &previous) == 0;
        if (active) {
            rlimit lowered = previous;
            // Only the soft limit is lowered. The hard limit stays, because an unprivileged
            // process could not raise it again, and the destructor needs to bring the old soft
            // limit back.
            lowered.rlim_cur = bytes;
            active = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
        }
    }
    // Undoes the constructor in reverse: the limit goes up first, then the signal handler returns.
    // The other way round, a write in between could still end the process. The limit is left alone
    // when it was never lowered.
    ~FileSizeLimit()
    {
        if (active)
            setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    // A copy would restore the limit a second time, and the first of the two to be destroyed would
    // lift it while the other is still in scope.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool isActive() const { return active; }

private:
    // Holds a real limit only after getrlimit succeeded, which is why the destructor asks active
    // before using it.
    rlimit previous{};
    void (*previousHandler)(int) = SIG_DFL;
    bool active = false;
};

} // namespace

// Lets the enum travel through QTest::addColumn and QFETCH. The macro specialises a Qt template,
// so it has to stand outside the unnamed namespace and before the first use of the type as a
// column.
Q_DECLARE_METATYPE(ReportKind)

class TestReportPdfWriter : public QObject {
    Q_OBJECT

private slots:
    // --- Output ----------------------------------------------------------

    void writesReport_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("fileName");
        // A line of the step-by-step calculation that belongs to the row's version. It must come
        // back from the PDF as one unbroken piece of text, with its Cyrillic letters and its ×
        // sign intact.
        QTest::addColumn<QString>("formulaLine");

        QTest::newRow("4X") << QStringLiteral("4X") << QStringLiteral("LumetraCalcReport_4X_2025_03_07_14_05.pdf")
                            << QStringLiteral("DataSizeEstimation = StorageDepth × PerDayVolumeSizeEstimation");
        // The extension check must accept .PDF as well as .pdf, and the file must keep the
        // spelling it was given.
        QTest::newRow("3X, upper-case extension")
            << QStringLiteral("3X") << QStringLiteral("REPORT.PDF") << QStringLiteral("РХД = РАР + РХДАР");
        // The work file next to it must not need a longer name than the target.
        QTest::newRow("longest file name") << QStringLiteral("4X") << QString(251, QLatin1Char('r')) + QStringLiteral(".pdf")
                                           << QStringLiteral("TotalRAM = Vmax + max_size");
    }

    void writesReport()
    {
        QFETCH(QString, version);
        QFETCH(QString, fileName);
        QFETCH(QString, formulaLine);

        QTemporaryDir base;
        QVERIFY(base.isValid());
        // The reports folder and its parent are both missing.
        const QString folder = base.filePath(QStringLiteral("data/Reports"));
        // In the row with the longest name, 251 letters and ".pdf" make 255 ASCII characters,
        // which is the usual limit for one name on Linux file systems. One more character in a
        // work file's name would make it impossible to create.
        const QString path = folder + QLatin1Char('/') + fileName;
        const CalculationReport report = sampleReport(version);
        ReportPdfWriter writer;
        FailureLog log;
        writer.setFailureHandler(log.handler());

        // ignoreMessage also works as a check: the test fails if the announced message never
        // arrives. It has to be registered before the call that logs the message.
        QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Успешно сгенерирован отчет в формате PDF: ") + path));
        // The settings follow the version just as they do in sampleReport. Only the 4X rows pass a
        // service overhead other than 0.
        QVERIFY(writer.write(report, path, version == QLatin1String("3X") ? database3X() : DatabaseConfig(),
                             version == QLatin1String("3X") ? 0 : 3));
        QVERIFY(log.failures.isEmpty());

        // Only the report, with the mode of a file the user named (0666 less
        // the umask), and no leftovers.
        QCOMPARE(folderEntries(folder), QStringList{fileName});
        const QFileInfo info(path);
        QVERIFY(info.size() > 0);
        // The umask can only be read by setting it, so it is set to 0 and put back at once. With a
        // umask of 022 the expected mode is 0666 & ~0022 = 0644. No file may be created between
        // the two calls, as it would get too wide a mode.
        const mode_t umaskNow = ::umask(0);
        ::umask(umaskNow);
        struct stat status {};
        QVERIFY(::stat(QFile::encodeName(path).constData(), &status) == 0);
        QCOMPARE(status.st_mode & 0777, 0666 & ~umaskNow);
        QVERIFY(LumetraTest::readFile(path).startsWith("%PDF-"));

        // The checks above need no outside tool and have already run, so a machine without poppler
        // skips only the reading back.
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        if (pdfinfo.isEmpty())
            QSKIP("pdfinfo (poppler-utils) is not installed");

        // A4 landscape. Qt writes the media box in whole points.
        const QString infoText = runTool(pdfinfo, {path});
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+) pts \\(A4\\)")).match(infoText);
        QVERIFY2(size.hasMatch(), qPrintable(infoText));
        // Half a point leaves room for the rounding to whole points: 842 is 0.11 away from the
        // exact width and 595 is 0.276 away from the exact height.
        QVERIFY(qAbs(size.captured(1).toDouble() - 841.89) < 0.5);
        QVERIFY(qAbs(size.captured(2).toDouble() - 595.276) < 0.5);
        const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(infoText);
        QVERIFY(pages.hasMatch());
        // Parameters, two sections and the totals each start a page.
        QVERIFY2(pages.captured(1).toInt() >= 4 && pages.captured(1).toInt() <= 40, qPrintable(pages.captured(1)));

        // The Cyrillic text is embedded as text, not drawn as outlines.
        const QString text = runTool(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                                     {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        QVERIFY(text.contains(QStringLiteral("Расчет памяти для версии ") + version));
        QVERIFY(text.contains(QStringLiteral("Источник 1")));
        // The second source in the list has index 3, so this heading shows that sections are
        // labelled by source index. Numbering by position would print 2 here.
        QVERIFY(text.contains(QStringLiteral("Источник 3")));
        QVERIFY(text.contains(QStringLiteral("Пошаговые вычисления")));
        QVERIFY2(text.contains(formulaLine), qPrintable(formulaLine));
        QVERIFY(text.contains(QStringLiteral("Общий результат")));
        QVERIFY(text.contains(QStringLiteral("Общий объем")));
        // The total is compared as the reader sees it, summed from the rounded rows. The unrounded
        // sum could differ in the last digit.
        QVERIFY(text.contains(ReportNumbers::formatMemorySize(printedTotal(report), QStringLiteral(" МБ"))));

        const QString fonts = runTool(QStandardPaths::findExecutable(QStringLiteral("pdffonts")), {path});
        // The first two lines of pdffonts output are the column titles and the dashes below them.
        const QStringList fontLines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fontLines.isEmpty());
        for (const QString& line : fontLines) {
            // Columns: name type... encoding emb sub uni object generation.
            const QStringList columns = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            QVERIFY2(columns.size() >= 7, qPrintable(line));
            // Columns are counted from the end because a font type can contain spaces. In "Name
            // CID TrueType Identity-H yes yes yes 8 0" the ninth and last column is the
            // generation, so the fifth from the end is "emb" and the third from the end is "uni".
            // Embedding makes the text show on any machine, and the Unicode map makes it
            // searchable.
            QVERIFY2(columns.at(columns.size() - 5) == QLatin1String("yes"), qPrintable(line));
            QVERIFY2(columns.at(columns.size() - 3) == QLatin1String("yes"), qPrintable(line));
        }

        // Nothing is drawn into the page margins.
        const QString boxes = runTool(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
                                      {QStringLiteral("-bbox"), path, QStringLiteral("-")});
        int wordCount = 0;
        const QRectF extent = wordsExtent(boxes, &wordCount);
        // Shows that pdftotext delivered a real document, so the margin checks below rest on many
        // words and not on an empty or nearly empty result.
        QVERIFY(wordCount > 100);
        QVERIFY(extent.left() >= kSideMargin);
        // The slack applies only at the top and bottom, since it makes up for the height of the
        // font box. Left and right are held to the exact margin.
        QVERIFY(extent.top() >= kTopBottomMargin - kFontBoxSlack);
        QVERIFY(extent.right() <= kPageWidth - kSideMargin);
        QVERIFY(extent.bottom() <= kPageHeight - kTopBottomMargin + kFontBoxSlack);
    }

    // The report read back page by page: the page set-up's margins and no
    // wider ones, "N of M" at the foot of every page, no page but the last
    // nearly empty, no Russian left in an English report, and the metadata.
    void readsBackPageByPage_data()
    {
        QTest::addColumn<StorageFormat>("format");
        QTest::addColumn<int>("sources");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("pageLabel");

        // The two rows differ in format, language and length together: a short Russian 4X report,
        // and a long English 3X one whose sections run over many pages. The page label keeps %1
        // for the page and %2 for the page count.
        QTest::newRow("4X, Russian, 2 sources") << StorageFormat::Format4X << 2 << false
                                                << QStringLiteral("Расчет памяти для версии 4X")
                                                << QStringLiteral("Стр. %1 из %2");
        QTest::newRow("3X, English, 40 sources") << StorageFormat::Format3X << 40 << true
                                                 << QStringLiteral("Memory calculation for version 3X")
                                                 << QStringLiteral("Page %1 of %2");
    }

    void readsBackPageByPage()
    {
        QFETCH(StorageFormat, format);
        QFETCH(int, sources);
        QFETCH(bool, english);
        QFETCH(QString, title);
        QFETCH(QString, pageLabel);
        const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdfinfo.isEmpty() || pdftotext.isEmpty())
            QSKIP("pdfinfo and pdftotext (poppler-utils) are not installed");

        QTranslator translator;
        if (english) {
            // The catalogue is installed before the calculation and not just before the print, so
            // texts put into the report at either step come out in English.
            QVERIFY(translator.load(QStringLiteral(":/resources/translations/memory_calculator_en.qm")));
            QCoreApplication::installTranslator(&translator);
        }
        const CalculationRun run = sizedRun(format, sources);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.pdf"));
        // The log line is expected in Russian in both rows; only the report itself follows the
        // translator.
        QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Успешно сгенерирован отчет в формате PDF: ") + path));
        const bool written = ReportPdfWriter().write(run.report, path, run.database, run.serviceOverhead);
        // The result is kept in a variable and checked afterwards, because a failing QVERIFY
        // leaves the function at once. In the Russian row nothing was installed and this call has
        // no effect.
        QCoreApplication::removeTranslator(&translator);
        QVERIFY(written);

        const QString info = runTool(pdfinfo, {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path});
        // The multiline option lets ^ and $ match at each line of the output, so the whole title
        // has to be equal and not just contained. Escaping keeps the title's own characters from
        // acting as a pattern.
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Title:\\s+") + QRegularExpression::escape(title)
                                                  + QStringLiteral("$"),
                                                  QRegularExpression::MultilineOption)),
                 qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("^Creator:\\s+LumetraCalculator 1\\.0\\.0\\.0$"),
                                                  QRegularExpression::MultilineOption)),
                 qPrintable(info));
        // Without a match the capture is empty and turns into 0, which the check below rejects.
        const int pageCount =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
        QVERIFY(pageCount >= 3);

        // pdftotext ends every page with a form feed; -layout keeps a table
        // row on one line.
        const QString text = runTool(pdftotext, {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                 QStringLiteral("-layout"), path, QStringLiteral("-")});
        // Three pages come as "a\fb\fc\f" and split into four parts. The empty fourth is dropped,
        // so that the number of parts can be compared with the page count from pdfinfo.
        QStringList pages = text.split(QLatin1Char('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        QCOMPARE(pages.size(), pageCount);
        for (int page = 0; page < pageCount; ++page) {
            QStringList lines;
            for (const QString& line : pages.at(page).split(QLatin1Char('\n'))) {
                if (!line.trimmed().isEmpty())
                    lines << line.trimmed();
            }
            const QString where = QStringLiteral("page %1 of %2").arg(page + 1).arg(pageCount);
            QVERIFY2(!lines.isEmpty(), qPrintable(where));
            // The last line that is not blank must equal the label completely. This catches a
            // wrong number, a wrong total, and body text that shares the line with the label or
            // runs below it.
            QVERIFY2(lines.last() == pageLabel.arg(page + 1).arg(pageCount), qPrintable(where + ": " + lines.last()));
            // The page label counts as one of the lines, so every page but the last needs at least
            // five more. A heading stranded alone on its page would fail here.
            if (page + 1 < pageCount)
                QVERIFY2(lines.size() > 5, qPrintable(where + ": " + lines.join(QLatin1Char('|'))));
        }

        if (english) {
            // Searches the whole text for one letter of the Cyrillic block. Up to 40 characters on
            // each side are captured with it, so a failure message shows which phrase was left
            // untranslated.
            const QRegularExpressionMatch cyrillic =
                QRegularExpression(QStringLiteral(".{0,40}[\\x{0400}-\\x{04FF}].{0,40}")).match(text);
            QVERIFY2(!cyrillic.hasMatch(), qPrintable(cyrillic.captured()));
        }

        // The text reaches the margins and stays inside them: the page
        // number sits in the bottom right corner of the paint rectangle.
        int wordCount = 0;
        const QRectF extent = wordsExtent(runTool(pdftotext, {QStringLiteral("-bbox"), path, QStringLiteral("-")}),
                                          &wordCount);
        // One millimetre is 2.83 points. The leftmost word must begin between 5.67 and 8.50 and
        // the rightmost end between 833.39 and 836.22. The extent is a union over all pages, so
        // every page has to stay inside the margins, but one page reaching each edge is enough.
        const double near = 1.0 / 25.4 * 72.0;
        QVERIFY2(extent.left() >= kSideMargin && extent.left() < kSideMargin + near,
                 qPrintable(QString::number(extent.left())));
        QVERIFY2(extent.top() >= kTopBottomMargin - kFontBoxSlack && extent.top() < kTopBottomMargin + near,
                 qPrintable(QString::number(extent.top())));
        QVERIFY2(extent.right() <= kPageWidth - kSideMargin && extent.right() > kPageWidth - kSideMargin - near,
                 qPrintable(QString::number(extent.right())));
        QVERIFY2(extent.bottom() <= kPageHeight - kTopBottomMargin + kFontBoxSlack
                     && extent.bottom() > kPageHeight - kTopBottomMargin - near,
                 qPrintable(QString::number(extent.bottom())));
    }

    void replacesAnExistingReport()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.pdf"));
        QVERIFY(writeFile(path, kOldReport.toUtf8()));
        // Sets mode 0644 explicitly, so the test does not depend on the umask. A report that is
        // put in place from a private work file would lose the read rights of group and others
        // unless the writer carries them over.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));

        QTest::ignoreMessage(QtInfoMsg, qPrintable(QStringLiteral("Успешно сгенерирован отчет в формате PDF: ") + path));
        // Without the ExistingFile argument, a report at the target is replaced under the same
        // name. The numbered tests below pass KeepAndNumber instead.
        QVERIFY(ReportPdfWriter().write(sampleReport(QStringLiteral("4X")), path, DatabaseConfig(), 2));
        QVERIFY(LumetraTest::readFile(path).startsWith("%PDF-"));
        // The file keeps its mode, as an editor keeps it.
        QCOMPARE(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QCOMPARE(folderEntries(folder.path()), QStringList{QStringLiteral("report.pdf")});
    }

    // Generated names never replace a report: the first free of "name.pdf",
    // "name_2.pdf", …, also against a file that appears right before the
    // finished report is put in place (another instance).
    void numberedReports_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<int>("reports");
        // How many times another file takes the chosen name at the last moment. The test plays the
        // other instance by writing that file from the placement seam.
        QTest::addColumn<int>("appearBeforeRename");
        QTest::addColumn<QStringList>("written");
        // What stands at the first name instead of a report: "fifo" or "dangling link".
        QTest::addColumn<QString>("blocker");

        const QString base = QStringLiteral("LumetraCalcReport_4X_2026_01_02_03_04.pdf");
        // The first name carries no number, so this helper is used from 2 upwards.
        const auto numbered = [](int number) {
            return QStringLiteral("LumetraCalcReport_4X_2026_01_02_03_04_%1.pdf").arg(number);
        };
        QTest::newRow("first report keeps the name") << QStringList() << 1 << 0 << QStringList{base} << QString();
        QTest::newRow("two reports in one minute") << QStringList() << 2 << 0 << QStringList{base, numbered(2)} << QString();
        QTest::newRow("names up to _3 taken")
            << QStringList{base, numbered(2), numbered(3)} << 1 << 0 << QStringList{numbered(4)} << QString();
        QTest::newRow("a gap is filled") << QStringList{base, numbered(3)} << 1 << 0 << QStringList{numbered(2)} << QString();
        // Nothing is there at first, so the plain name is chosen. The seam then fills it, and the
        // report has to move on to _2 without touching the newcomer.
        QTest::newRow("a file appears before the rename") << QStringList() << 1 << 1 << QStringList{numbered(2)} << QString();
        // The plain name is taken, so _2 is chosen and filled, then _3 is chosen and filled, and
        // _4 finally stays free. This works only if the writer passes through the seam again on
        // every new attempt.
        QTest::newRow("two files appear before the rename")
            << QStringList{base} << 1 << 2 << QStringList{numbered(4)} << QString();
        // Never opened, so neither blocks nor writes elsewhere.
        QTest::newRow("a FIFO at the name") << QStringList() << 1 << 0 << QStringList{numbered(2)} << "fifo";
        // An ordinary existence check follows the link, finds no target and calls the name free.
        // Writing through the link would create a file at its target, so the name has to count as
        // taken.
        QTest::newRow("a dangling link at the name")
            << QStringList() << 1 << 0 << QStringList{numbered(2)} << "dangling link";
    }

    void numberedReports()
    {
        QFETCH(QStringList, existing);
        QFETCH(int, reports);
        QFETCH(int, appearBeforeRename);
        QFETCH(QStringList, written);
        QFETCH(QString, blocker);

        QTemporaryDir folder;
        const QString basePath = folder.filePath(QStringLiteral("LumetraCalcReport_4X_2026_01_02_03_04.pdf"));
        for (const QString& name : qAsConst(existing))
            QVERIFY(writeFile(folder.filePath(name), kOldReport.toUtf8()));
        if (blocker == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(basePath).constData(), 0600), 0);
        else if (blocker == "dangling link")
            QVERIFY(QFile::link(folder.filePath(QStringLiteral("elsewhere.pdf")), basePath));
        QStringList appeared;
        // The seam is static and applies to every writer. It also refers to this test's local
        // variables, so it has to be cleared before they go out of scope.
        ReportPdfWriter::setPlacementSeam([&appeared, &appearBeforeRename](const QString& chosen) {
            if (appeared.size() >= appearBeforeRename)
                return;
            // A failing QVERIFY records the failure but returns only from this lambda; the write
            // under test carries on.
            QVERIFY(writeFile(chosen, kOldReport.toUtf8()));
            appeared << QFileInfo(chosen).fileName();
        });

        QStringList writtenNames;
        for (int i = 0; i < reports; ++i) {
            // Each report gets a new writer and the same base path, so the second one can learn of
            // the first only from the folder itself.
            ReportPdfWriter writer;
            // The message ends with the name finally chosen, which is not known beforehand in
            // every row, so only its start is matched.
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("^Успешно сгенерирован отчет")));
            const bool ok = writer.write(sampleReport(QStringLiteral("4X")), basePath, DatabaseConfig(), 2,
                                         ExistingFile::KeepAndNumber);
            QVERIFY(ok);
            QCOMPARE(QFileInfo(writer.writtenFilePath()).absolutePath(), QFileInfo(basePath).absolutePath());
            writtenNames << QFileInfo(writer.writtenFilePath()).fileName();
        }
        ReportPdfWriter::setPlacementSeam({});

        QCOMPARE(writtenNames, written);
        for (const QString& name : qAsConst(written))
            QVERIFY(LumetraTest::readFile(folder.filePath(name)).startsWith("%PDF-"));
        // Files from before the test and those added by the seam must all keep their old bytes;
        // none of them may be overwritten by a report.
        for (const QString& name : existing + appeared)
            QCOMPARE(LumetraTest::readFile(folder.filePath(name)), kOldReport.toUtf8());
        // The folder must hold exactly these names. That also exposes leftover work files, and an
        // elsewhere.pdf created by writing through the dangling link. The list is sorted to match
        // the order of folderEntries.
        QStringList all = existing + appeared + written;
        if (!blocker.isEmpty())
            all << QFileInfo(basePath).fileName();
        all.sort();
        QCOMPARE(folderEntries(folder.path()), all);
    }

    // --- Failures ----------------------------------------------------------

    void failures_data()
    {
        // "%DIR%" stands for a fresh folder. dirs and files are created in
        // it first; an old report is put at the target when oldReport is set.
        QTest::addColumn<QString>("path");
        QTest::addColumn<ReportKind>("kind");
        QTest::addColumn<QStringList>("dirs");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("oldReport");
        QTest::addColumn<QStringList>("debugLines");
        // The messages expected at critical level. The first one is also the log text handed to
        // the handler, so it must name the cause; every row needs at least one entry.
        QTest::addColumn<QStringList>("criticalLines");
        // The failure's detail; "%PATH%" stands for the path passed.
        QTest::addColumn<QString>("detail");

        const QString at = QStringLiteral(".\nПуть: %PATH%");
        const QString badReport = QStringLiteral("Причина: данные расчета неполны или неверны") + at;
        const QString badPath =
            QStringLiteral("Причина: путь содержит недопустимый символ (? * \\ \" < > |) или не оканчивается на .pdf")
            + at;
        const QString target = QStringLiteral("%DIR%/report.pdf");
        QTest::newRow("empty path") << QString() << ReportKind::Valid << QStringList() << QStringList() << false
                                    << QStringList() << QStringList{QStringLiteral("Имя файла пустое")} << QStringLiteral("Причина: путь к файлу отчета не задан.");
        // Too long wins over the missing results that come next.
        QTest::newRow("4097 characters")
            << QStringLiteral("%LONG%") << ReportKind::NoResults << QStringList() << QStringList() << false
            << QStringList() << QStringList{QStringLiteral("Имя файла слишком длинное")} << QStringLiteral("Причина: путь к файлу отчета длиннее 4096 символов") + at;
        QTest::newRow("no results") << target << ReportKind::NoResults << QStringList() << QStringList() << true
                                    << QStringList()
                                    << QStringList{QStringLiteral("Результаты не могут быть пустыми")} << badReport;
        QTest::newRow("no version") << target << ReportKind::NoVersion << QStringList() << QStringList() << true
                                    << QStringList() << QStringList{QStringLiteral("Версия не может быть пустой")}
                                    << badReport;
        // A question mark is an ordinary character in a Linux file name, so the old report can
        // really be created at this path. The writer's own rule has to refuse it and leave that
        // file as it is.
        QTest::newRow("question mark")
            << QStringLiteral("%DIR%/report?.pdf") << ReportKind::Valid << QStringList() << QStringList() << true
            << QStringList{QStringLiteral("Недопустимый символ в пути к файлу: ?")}
            << QStringList{QStringLiteral("Обнаружен неверный путь к файлу")} << badPath;
        QTest::newRow("backslash")
            << QStringLiteral("%DIR%/a\\report.pdf") << ReportKind::Valid << QStringList() << QStringList() << true
            << QStringList{QStringLiteral("Недопустимый символ в пути к файлу: \\")}
            << QStringList{QStringLiteral("Обнаружен неверный путь к файлу")} << badPath;
        // Only the end of the path counts; ".pdf" in the middle of the name is not enough.
        QTest::newRow("wrong extension")
            << QStringLiteral("%DIR%/report.pdf.txt") << ReportKind::Valid << QStringList() << QStringList() << true
            << QStringList{QStringLiteral("Неверное расширение файла, ожидается .pdf %DIR%/report.pdf.txt")}
            << QStringList{QStringLiteral("Обнаружен неверный путь к файлу")} << badPath;
        QTest::newRow("all sizes zero")
            << target << ReportKind::AllZero << QStringList() << QStringList() << true
            << QStringList{QStringLiteral("totalMemory должна не положительная")}
            << QStringList{QStringLiteral("Не удалось выполнить проверку отчета")} << badReport;
        QTest::newRow("10001 results")
            << target << ReportKind::TooMany << QStringList() << QStringList() << true
            << QStringList{QStringLiteral("Слишком много результатов: 10001")}
            << QStringList{QStringLiteral("Не удалось выполнить проверку отчета")} << badReport;
        // Root may write anywhere, but nobody can open a folder as a file.
        QTest::newRow("folder at the target")
            << target << ReportKind::Valid << QStringList{QStringLiteral("report.pdf/inside")} << QStringList()
            << false << QStringList()
            << QStringList{QStringLiteral("Не удается открыть файл для записи: %DIR%/report.pdf"),
                           QStringLiteral("Не удалось создать PDF-файл из HTML")}
            << QStringLiteral("Причина: это не обычный файл, а каталог") + at;
        // "data" is a regular file here, so no folder can be made below it. The detail names the
        // folder that could not be created and not the report's path, which is why the shared
        // ending is not used.
        QTest::newRow("file where the folder should be")
            << QStringLiteral("%DIR%/data/Reports/report.pdf") << ReportKind::Valid << QStringList()
            << QStringList{QStringLiteral("data")} << false
            << QStringList()
            << QStringList{QStringLiteral("Не удается создать каталог: %DIR%/data/Reports"),
                           QStringLiteral("Не удалось создать PDF-файл из HTML")}
            << QStringLiteral("Причина: каталог отчетов не удается создать.\nПуть: %DIR%/data/Reports");
    }

    void failures()
    {
        QFETCH(QString, path);
        QFETCH(ReportKind, kind);
        QFETCH(QStringList, dirs);
        QFETCH(QStringList, files);
        QFETCH(bool, oldReport);
        QFETCH(QStringList, debugLines);
        QFETCH(QStringList, criticalLines);
        QFETCH(QString, detail);

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const auto expand = [&folder](QString text) {
            text.replace(QStringLiteral("%DIR%"), folder.path());
            if (text == QLatin1String("%LONG%")) {
                text = folder.path() + QLatin1Char('/');
                // Fills up with letters to exactly 4097 characters. For a folder path of 18
                // characters, text holds 19 with the slash, so 4097 - 19 - 4 = 4074 letters are
                // added, and ".pdf" brings it to 4097.
                text += QString(4097 - text.size() - 4, QLatin1Char('a')) + QStringLiteral(".pdf");
            }
            return text;
        };
        path = expand(path);
        if (path.size() > 4000)
            QCOMPARE(path.size(), 4097);
        for (const QString& dir : qAsConst(dirs))
            QVERIFY(QDir(folder.path()).mkpath(dir));
        for (const QString& file : qAsConst(files))
            QVERIFY(writeFile(folder.filePath(file), "not a folder"));
        if (oldReport)
            QVERIFY(writeFile(path, kOldReport.toUtf8()));
        // Taken after all preparation, so any difference found later was caused by the writer.
        const QStringList before = folderEntries(folder.path());

        ReportPdfWriter writer;
        FailureLog log;
        writer.setFailureHandler(log.handler());
        for (const QString& line : qAsConst(debugLines))
            QTest::ignoreMessage(QtDebugMsg, qPrintable(expand(line)));
        for (const QString& line : qAsConst(criticalLines))
            QTest::ignoreMessage(QtCriticalMsg, qPrintable(expand(line)));

        // The report kind and the path come from the same row, so rows with two faults also settle
        // which check comes first.
        QVERIFY(!writer.write(reportOfKind(kind), path, DatabaseConfig(), 2));

        // One failure, with its fixed texts and its reason.
        QCOMPARE(log.failures.size(), 1);
        {
            const ReportFailure& failure = log.failures.front();
            QCOMPARE(failure.title, QStringLiteral("Критическая ошибка"));
            QCOMPARE(failure.text, QStringLiteral("Ошибка при генерации PDF отчета."));
            // %DIR% is expanded first. %PATH% then takes the path that was really passed, which is
            // already expanded.
            QCOMPARE(failure.detail, expand(detail).replace(QStringLiteral("%PATH%"), path));
            QCOMPARE(failure.logText, expand(criticalLines.first()));
        }
        // Nothing was added, removed or left half-written.
        QCOMPARE(folderEntries(folder.path()), before);
        if (oldReport)
            QCOMPARE(LumetraTest::readFile(path), kOldReport.toUtf8());
        for (const QString& dir : qAsConst(dirs))
            QVERIFY(QFileInfo(folder.filePath(dir)).isDir());
    }

    void failureTextsFollowTheLanguage_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("ru") << false << QStringLiteral("Критическая ошибка")
                            << QStringLiteral("Ошибка при генерации PDF отчета.");
        QTest::newRow("en") << true << QStringLiteral("Critical error") << QStringLiteral("Error generating PDF report.");
    }

    void failureTextsFollowTheLanguage()
    {
        QFETCH(bool, english);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // The scope has to live until the end of the test, because the failure texts are compared
        // only after the write. It is null for Russian.
        const auto scope = languageScope(english);
        if (scope)
            QVERIFY(scope->isLoaded());

        ReportPdfWriter writer;
        FailureLog log;
        writer.setFailureHandler(log.handler());
        // The log keeps its Russian reason in either language.
        QTest::ignoreMessage(QtCriticalMsg, "Имя файла пустое");
        // An empty path fails without needing a folder or a file, so the row tests nothing but the
        // language of the texts.
        QVERIFY(!writer.write(sampleReport(QStringLiteral("4X")), QString(), DatabaseConfig(), 2));
        QCOMPARE(log.failures.size(), 1);
        QCOMPARE(log.failures.first().title, title);
        QCOMPARE(log.failures.first().text, text);
    }

    void interruptedPrintKeepsTheOldReport_data()
    {
        QTest::addColumn<bool>("oldReport");
        QTest::newRow("old report present") << true;
        QTest::newRow("no old report") << false;
    }

    void interruptedPrintKeepsTheOldReport()
    {
        QFETCH(bool, oldReport);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("report.pdf"));
        if (oldReport)
            QVERIFY(writeFile(path, kOldReport.toUtf8()));
        const QStringList before = folderEntries(folder.path());

        ReportPdfWriter writer;
        FailureLog log;
        writer.setFailureHandler(log.handler());
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(QStringLiteral("Не удалось создать PDF-файл: ") + path));
        QTest::ignoreMessage(QtCriticalMsg, "Не удалось создать PDF-файл из HTML");
        // Starts as true, so the check below passes only if write itself returned false.
        bool written = true;
        {
            // The writer gets a few kilobytes: the file is cut off before its end.
            FileSizeLimit limit(4096);
            // Without the limit the report would print in full and the test would prove nothing,
            // so it stops here instead.
            QVERIFY(limit.isActive());
            written = writer.write(sampleReport(QStringLiteral("3X")), path, database3X(), 0);
        }
        QVERIFY(!written);
        QCOMPARE(log.failures.size(), 1);
        // The folder is read after the limit has been lifted. In the row without an old report the
        // earlier list is empty, so even a cut-off PDF or a work file under another name would
        // show up.
        QCOMPARE(folderEntries(folder.path()), before);
        if (oldReport)
            QCOMPARE(LumetraTest::readFile(path), kOldReport.toUtf8());
    }

    // --- A finished document --------------------------------------------

    void writeHtmlFailures_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("debugLine");
        QTest::addColumn<QString>("criticalLine");

        const QString document = QStringLiteral("<html><body>x</body></html>");
        QTest::newRow("empty document") << QString() << QStringLiteral("%DIR%/r.pdf") << QString()
                                        << QStringLiteral("HTML-содержимое пустое");
        // The input is not empty, but it consists only of script and style elements, one of them
        // unclosed. The emptiness check has to be repeated after the cleaning.
        QTest::newRow("nothing left after cleaning")
            << QStringLiteral("<script></script><style>") << QStringLiteral("%DIR%/r.pdf") << QString()
            << QStringLiteral("После очистки HTML-код стал пустым");
        QTest::newRow("empty path") << document << QString() << QString() << QStringLiteral("Имя файла пустое");
        // writeHtml puts the path into its critical line, while write reports the same fault with
        // a fixed text.
        QTest::newRow("invalid path") << document << QStringLiteral("%DIR%/r*.pdf")
                                      << QStringLiteral("Недопустимый символ в пути к файлу: *")
                                      << QStringLiteral("Не удалось проверить путь к файлу: %DIR%/r*.pdf");
    }

    void writeHtmlFailures()
    {
        QFETCH(QString, html);
        QFETCH(QString, path);
        QFETCH(QString, debugLine);
        QFETCH(QString, criticalLine);

        QTemporaryDir folder;
        path.replace(QStringLiteral("%DIR%"), folder.path());
        criticalLine.replace(QStringLiteral("%DIR%"), folder.path());
        ReportPdfWriter writer;
        FailureLog log;
        writer.setFailureHandler(log.handler());
        // Only the invalid path logs a debug line first. An empty entry means no line is expected,
        // so nothing may be registered for it.
        if (!debugLine.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(debugLine));
        QTest::ignoreMessage(QtCriticalMsg, qPrintable(criticalLine));

        QVERIFY(!writer.writeHtml(html, path));
        QCOMPARE(log.failures.size(), 1);
        QCOMPARE(log.failures.first().text, QStringLiteral("Ошибка при генерации PDF отчета."));
        // The folder started out empty, so any entry would be something a failed write left
        // behind.
        QVERIFY(folderEntries(folder.path()).isEmpty());
    }

    void writeHtmlPrintsTheDocumentAsPassed()
    {
        // The head that the cleaning would strip still styles the document.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("styled.pdf"));
        // A complete document from the report's own header and footer, so the head that is passed
        // in is the one real reports use.
        const QString html = ReportDocument::createHTMLHeader() + QStringLiteral("<h1>Заголовок</h1>")
                             + ReportDocument::createHTMLFooter();
        QVERIFY(ReportPdfWriter().writeHtml(html, path));
        QCOMPARE(folderEntries(folder.path()), QStringList{QStringLiteral("styled.pdf")});
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        QVERIFY(runTool(pdftotext, {path, QStringLiteral("-")}).contains(QStringLiteral("Заголовок")));
    }

    void cleanupTempFile()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("partial.pdf"));
        QVERIFY(writeFile(file, "partial"));
        // A static call that takes any path; the caller needs no writer object and has to be sure
        // that the file is its own.
        ReportPdfWriter::cleanupTempFile(file);
        QVERIFY(!QFile::exists(file));

        // Missing files and empty paths are no error.
        ReportPdfWriter::cleanupTempFile(file);
        // Neither this call nor the one before it has a message registered; both must simply
        // return.
        ReportPdfWriter::cleanupTempFile(QString());

        // A folder cannot be removed as a file, even by root.
        const QString stuck = folder.filePath(QStringLiteral("stuck.pdf"));
        // The folder holds another one, so it could not be removed even as an empty directory. The
        // cleanup must warn, return normally and leave it standing.
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("stuck.pdf/x")));
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Не удалось очистить временный файл: ") + stuck));
        ReportPdfWriter::cleanupTempFile(stuck);
        QVERIFY(QFileInfo(stuck).isDir());
    }

};

LUMETRA_GUI_TEST_MAIN(TestReportPdfWriter)
#include "tst_report_pdf_writer.moc"
