// The report's HTML document: its frame and parts, the display texts of
// steps and results, the check of a report, and whole documents of reports
// made by the real calculators, in Russian and in English.

#include "support/lumetra_test_core.h"

#include "core/plan_figures.h"
#include "core/sizing_summary.h"
#include "report/html_text.h"
#include "core/figure_format.h"
#include "report/report_document.h"
#include "report/report_numbers.h"
#include "support/reworded_figures.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>

#include <limits>
#include <memory>
#include <utility>
#include <vector>

using ReportNumbers::sizeCell;
using ReportNumbers::formatNumber;

namespace {

// Builds reports with the real calculators from a few fixed sources and compares the HTML that
// ReportDocument makes of them, first piece by piece and then as whole documents. The helpers up
// front supply the input (sources, databases, reports) and the expected texts in both languages;
// the test class below them uses both. Tests of tables and steps compare complete strings, while
// those of whole documents cut the HTML into sections at known headings and look for fragments
// there. English cases hold a catalogue object for as long as they need English texts, and without
// one the expected texts are Russian.
const QString kPageBreak = QStringLiteral("<p style='page-break-before: always;'></p>");
// Serves as bad input, for sizes, results and totals that must be skipped or refused. It is not
// used as an expected value.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

using EnglishScope = LumetraTest::EnglishCatalogue;

// Returns the catalogue object for English and a null pointer for Russian. The caller must keep
// the pointer in a local variable: the object is then destroyed when the test function returns,
// also when a failed check returns early. Dropping the return value would destroy it at once,
// before the text under test is made.
std::unique_ptr<EnglishScope> languageScope(bool english)
{
    return english ? std::make_unique<EnglishScope>() : nullptr;
}

// A source whose averages follow from its data-type rows, as the tabs build it.
struct SampleSource {
    // Goes to the calculator as it is. The rows next to it are needed for the report's data-type
    // table, and sampleSource() keeps the two in step by deriving the sums here from them.
    SourceConfig config;
    std::vector<DataTypeInfo> rows;
};

// Derives the source's counts, rate and sizes from its rows, so that a test states the rows alone
// and the report's table and its calculation cannot disagree. The rows are taken by value because
// they are changed and then moved into the result.
SampleSource sampleSource(int index, std::vector<DataTypeInfo> rows, int storageTime = 1)
{
    SampleSource sample;
    sample.config.sourceIndex = index;
    sample.config.coefString = 3;
    sample.config.itemCount = 0;
    sample.config.piecesPerSecond = 0.0;
    double bytesPerRecordSet = 0.0;
    // The loop needs a reference: the index written in its first line has to stay in the rows that
    // are stored afterwards.
    for (DataTypeInfo& row : rows) {
        // Overrides the index a row was created with. The report keeps the rows of its sources in
        // one list, told apart by this number alone.
        row.sourceIndex = index;
        sample.config.itemCount += row.count;
        // The rate of the whole source, so the count multiplies the frequency. For source 1 below,
        // 10 × 1.0 + 30 × 0.5 = 25 records per second, which is the 25.00 expected in the total
        // row of its table.
        sample.config.piecesPerSecond += row.count * row.frequency;
        // Size of one record from every signal, the basis for both sizes below: 10 × 9 + 30 × 13 =
        // 480 bytes for source 1.
        bytesPerRecordSet += row.count * row.recordSize;
    }
    // Weighted by count, 480 / 40 = 12, and not the plain mean of 9 and 13. The rows must hold at
    // least one signal, since 0.0 / 0 would put a NaN into the calculation.
    sample.config.avgRecordSize = bytesPerRecordSet / sample.config.itemCount;
    // One record set for each second of storage time: with 3600 seconds, source 1 has 3600 × 480 =
    // 1728000 bytes. The cast drops a fraction, which these whole-number sizes do not have.
    sample.config.uncompressedSize = static_cast<std::int64_t>(storageTime * bytesPerRecordSet);
    sample.rows = std::move(rows);
    return sample;
}

// Sets the flag together with both numbers. The flag alone is not enough for the source's
// parameter block in a 4X report: with a frequency of 0 the block is left out, as sourceSections()
// checks.
void enableAlarms(SampleSource& sample, double frequency, double size)
{
    sample.config.alarmsEnabled = true;
    sample.config.alarmFrequency = frequency;
    sample.config.avgAlarmDataSize = size;
}

// Runs the calculator over the sources one after another into a single report. The calculator is
// handed the report to write to; the source configurations and data-type rows are added here,
// because the document reads them from the report as well. The order of the sources is the order
// in which their records enter it.
CalculationReport runCalculator(const MemoryCalculator& calculator, const std::vector<SampleSource>& sources,
                                const DatabaseConfig& database)
{
    CalculationReport report;
    // The document picks its set of parameters by this string, and an empty one makes
    // validateReport() refuse the report.
    report.version = calculator.getVersion();
    for (const SampleSource& sample : sources) {
        calculator.calculateWithReport(report, sample.config, database);
        report.sources.push_back(sample.config);
        // Rows are appended, not assigned, so those of earlier sources survive. Their sourceIndex
        // is what later ties them to a section.
        report.dataTypes.insert(report.dataTypes.end(), sample.rows.begin(), sample.rows.end());
    }
    return report;
}

// Settings of the 3X runs. The storage time matters twice: the calculator reads it here, and
// report3X() also passes it to sampleSources(), where the uncompressed size of the sources is
// worked out from it.
DatabaseConfig database3X()
{
    DatabaseConfig database;
    database.storageDepth = 365;
    database.activeStorageDepth = 7;
    database.compressRatio = 2.5;
    database.storageTime = 3600;
    database.duration = 60.0;
    database.avgItemIdSize = 40.0;
    return database;
}

// Sources 1 and 3: counts 10 and 30 with record sizes 9 and 13 average 12;
// source 3 keeps alarm history.
std::vector<SampleSource> sampleSources(int storageTime, int redundancyOfSource3)
{
    SampleSource first = sampleSource(1,
                                      {DataTypeInfo(1, "bool", 10, 9.0, 1.0, 0),
                                       DataTypeInfo(1, "string", 30, 13.0, 0.5, 256)},
                                      storageTime);
    // The numbers 1 and 3 leave a gap, so a document that mixed up a source's number with its
    // position would show it. This source has 100 × 17 = 1700 bytes per record set and 100 × 2.0 =
    // 200 records per second.
    SampleSource third = sampleSource(3, {DataTypeInfo(3, "int8", 100, 17.0, 2.0, 0)}, storageTime);
    enableAlarms(third, 0.5, 120.0);
    // Differs from the first source in the 3X report, where the tests look for 1 in section 1 and
    // 2 in section 3. A value shown in the wrong section is thus noticed.
    third.config.redundancyScaleFactor = redundancyOfSource3;
    return {first, third};
}

CalculationReport report4X()
{
    // With a storage time of 1 the uncompressed size is that of a single record set, 480 bytes for
    // source 1. The database keeps its default settings.
    return runCalculator(MemoryCalculator4X(), sampleSources(1, 1), DatabaseConfig());
}

CalculationReport report3X()
{
    // The same object supplies the storage time of the sources and the settings of the
    // calculation. Taking the two from different places could make the sizes contradict each
    // other.
    const DatabaseConfig database = database3X();
    return runCalculator(MemoryCalculator3X(), sampleSources(database.storageTime, 2), database);
}

// A 4X report with count results of the same size instead of its own.
CalculationReport reportWithResults(std::size_t count, double value)
{
    CalculationReport report = report4X();
    // Replaces the calculated results by count equal ones, all for source 1. Valid names and
    // values leave their number as the one thing validateReport() can object to.
    report.results.assign(count, MemoryResult(1, "Размер", value));
    // Kept in line with the new results, so that it stays positive: 10000 results of 0.5 give
    // 5000.
    report.totalSize = static_cast<double>(count) * value;
    return report;
}

// The text from the first `from` up to the next `to` after it (or the end).
QString between(const QString& text, const QString& from, const QString& to = QString())
{
    // The returned text includes the opening marker and leaves out the closing one: between
    // "a[b]c" with "[" and "]" gives "[b". A caller that wants the content alone cuts the marker
    // off, as document() does for the creation time. A missing opening marker gives an empty
    // string, which callers can test for.
    const int start = text.indexOf(from);
    if (start < 0)
        return QString();
    // The search begins behind the opening marker, so a closing marker that also occurs inside it
    // is not taken for the end.
    const int end = to.isEmpty() ? -1 : text.indexOf(to, start + from.size());
    return end < 0 ? text.mid(start) : text.mid(start, end - start);
}

// Copies the steps of one source in the order the calculator wrote them. The document numbers its
// headings from 1 within a source, so the step headed 2 is element 1 of this list.
std::vector<CalculationStep> stepsOf(const CalculationReport& report, int sourceIndex)
{
    std::vector<CalculationStep> steps;
    for (const CalculationStep& step : report.steps) {
        if (step.sourceIndex == sourceIndex)
            steps.push_back(step);
    }
    return steps;
}

// A source's total as the report prints it: its rows as printed, added up.
// A source's results added up unrounded, as the run has them.
double resultSumOf(const CalculationReport& report, int sourceIndex)
{
    // Adds the raw values and leaves rounding to the caller, which formats the sum once. Rounding
    // before adding would push the sum up, because the report rounds sizes upwards: two results of
    // 0.001 would count as 0.02 instead of 0.01.
    double sum = 0.0;
    for (const MemoryResult& result : report.results) {
        if (result.sourceIndex == sourceIndex)
            sum += result.value;
    }
    return sum;
}

QList<int> stepNumbers(const QString& html)
{
    QList<int> numbers;
    // Reads the number after an h4 tag, with or without an anchor in between; "2. Size" after the
    // tag gives 2. A heading without a number yields nothing, so the list comes out shorter than
    // the one it is compared with.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("<h4>(?:<a name='[^']*'></a>)?(\\d+)\\. ")).globalMatch(html);
    while (it.hasNext())
        numbers << it.next().captured(1).toInt();
    return numbers;
}

// The texts a whole document shows in one language.
struct DocumentTexts {
    // The members are filled by position in russianTexts() and englishTexts(). Since they are all
    // QString, two entries in the wrong order would compile and show up as failing tests. A new
    // member needs its entry at the same place in both functions.
    QString title4X;
    QString title3X;
    QString created;
    QString parameters;
    // Holds the heading with its anchor, not the name alone. The name also stands in the table of
    // the sources, and document() needs the place where the section starts.
    QString source1;
    QString source3;
    QString sourceParameters;
    QString distribution;
    QString steps;
    QString results;
    QString totalResult;
    QString megabytes;
    // The average of source 1, 480 bytes over 40 signals. The tilde belongs to the text shown.
    QString average;
    QString stringRow;
    QString total;
    QString totalVolume;
    QString alarmFrequencyRow;
    QString alarmSizeRow;
    // Has a place for the factor, filled with arg() by the test, because the two sources of the 3X
    // report show different values.
    QString redundancyRow;
    // The end of a step heading. The number in front is left out, so the search does not depend on
    // the step's position.
    QString objectsStep;
    QString orbdStep;
    QString sourceHeader;
    QString summary;
    QString sources;
};

DocumentTexts russianTexts()
{
    // The entries follow the member order of DocumentTexts. Where a text could also occur
    // elsewhere, the markup around it is part of the entry.
    return {QStringLiteral("<h1>Расчет памяти для версии 4X</h1>"),
            QStringLiteral("<h1>Расчет памяти для версии 3X</h1>"),
            QStringLiteral("<p><strong>Создан:</strong> "),
            QStringLiteral("<h2><a name='parameters'></a>Параметры</h2>"),
            QStringLiteral("<h2><a name='source-1'></a>Источник 1</h2>"),
            QStringLiteral("<h2><a name='source-3'></a>Источник 3</h2>"),
            QStringLiteral("<h3>Параметры источника</h3>"),
            QStringLiteral("<h3>Распределение сигналов по типам данных</h3>"),
            QStringLiteral("<h3>Пошаговые вычисления</h3>"),
            QStringLiteral("<h3>Результаты расчета по источнику</h3>"),
            QStringLiteral("<h2><a name='totals'></a>Общий результат</h2>"),
            QStringLiteral("МБ"),
            QStringLiteral("<strong>~12.00 (среднее)</strong>"),
            QStringLiteral("<td class='description'>string (длина 256)</td>"),
            QStringLiteral("<strong>Итого</strong>"),
            QStringLiteral("<strong>Общий объем</strong>"),
            QStringLiteral("<tr><td class='description'>Средняя частота алармов</td>"
                           "<td class='result'>0.50 записей/сек</td></tr>"),
            QStringLiteral("<tr><td class='description'>Средний размер алармa</td>"
                           "<td class='result'>120 байт</td></tr>"),
            QStringLiteral("<tr><td class='description'>Множитель резервирования (RedundancyScaleFactor)</td>"
                           "<td class='result'>%1</td></tr>"),
            QStringLiteral("Размер файла реестра объектов &#39;objects&#39;</h4>"),
            QStringLiteral("Общий размер базы данных (ОРБД)</h4>"),
            QStringLiteral("<th width='50%'>Источник</th><th width='30%'>Общий размер, МБ</th>"),
            QStringLiteral("<h2><a name='summary'></a>Сводка: что нужно серверу</h2>"),
            QStringLiteral("<h2><a name='sources'></a>Источники</h2>")};
}

DocumentTexts englishTexts()
{
    // Same order and same markup as the Russian list. The anchor names do not change with the
    // language, so links inside the document work alike in both.
    return {QStringLiteral("<h1>Memory calculation for version 4X</h1>"),
            QStringLiteral("<h1>Memory calculation for version 3X</h1>"),
            QStringLiteral("<p><strong>Created:</strong> "),
            QStringLiteral("<h2><a name='parameters'></a>Parameters</h2>"),
            QStringLiteral("<h2><a name='source-1'></a>Source 1</h2>"),
            QStringLiteral("<h2><a name='source-3'></a>Source 3</h2>"),
            QStringLiteral("<h3>Source parameters</h3>"),
            QStringLiteral("<h3>Signal distribution by data types</h3>"),
            QStringLiteral("<h3>Step-by-step calculations</h3>"),
            QStringLiteral("<h3>Source calculation results</h3>"),
            QStringLiteral("<h2><a name='totals'></a>Total result</h2>"),
            QStringLiteral("MB"),
            QStringLiteral("<strong>~12.00 (average)</strong>"),
            QStringLiteral("<td class='description'>string (length 256)</td>"),
            QStringLiteral("<strong>Total</strong>"),
            QStringLiteral("<strong>Total volume</strong>"),
            QStringLiteral("<tr><td class='description'>Average alarm frequency</td>"
                           "<td class='result'>0.50 records/sec</td></tr>"),
            QStringLiteral("<tr><td class='description'>Average alarm size</td>"
                           "<td class='result'>120 bytes</td></tr>"),
            QStringLiteral("<tr><td class='description'>Redundancy scale factor (RedundancyScaleFactor)</td>"
                           "<td class='result'>%1</td></tr>"),
            QStringLiteral("Size of objects registry file</h4>"),
            QStringLiteral("Total database size (ORBD)</h4>"),
            QStringLiteral("<th width='50%'>Source</th><th width='30%'>Total size, MB</th>"),
            QStringLiteral("<h2><a name='summary'></a>Summary: what the server needs</h2>"),
            QStringLiteral("<h2><a name='sources'></a>Sources</h2>")};
}

// The 3X formula symbols and the English ones the English headings use.
const std::pair<const char*, const char*> kEnglishSymbols[] = {
    {"РХДАР", "PHDAR"}, {"РСДАО", "RSDAO"}, {"РФОИ", "RFOI"}, {"ОРБД", "ORBD"},
    {"РАР", "PAR"},     {"РХД", "RHD"},     {"РСД", "RSD"},
};

// One entry per rule. Neighbouring literals without a comma between them join into one entry, and
// the entries are later put together with nothing in between, so a space or line break too many in
// a rule makes documentFrame() fail.
const char* const kStyleRules[] = {
    "body { font-family: Arial, sans-serif; margin: 2px; font-size: 8pt; line-height: 1.3; }",
    "h1 { color: #002346; font-size: 14pt; margin: 2px 0; border-bottom: 2px solid #3498db; font-weight: bold; }",
    "h2 { color: #002346; font-size: 11pt; margin: 6px 0 6px 0; padding: 15px 0; border-bottom: 2px solid #99A7B5; "
    "font-weight: bold; display: block; }",
    "h3 { color: #002346; font-size: 10pt; margin: 6px 0 6px 0; padding: 6px 0; border-bottom: 1px solid #bdc3c7; "
    "font-weight: bold; }",
    "h4 { color: #002346; font-size: 9pt; margin: 6px 0 2px 0; padding: 1px 0; border-bottom: 2px solid #bdc3c7; "
    "font-weight: bold; }",
    "p { margin-top: 0px; font-size: 7pt; color: #666; padding: 10px 0; }",
    "table { border-collapse: collapse; width: 100%; margin: 4px 0; font-size: 8pt; }",
    "th, td { border: 1px solid #ccc; padding: 6px 10px; text-align: left; }",
    "th { background-color: #002346; color: white; font-weight: bold; font-size: 8pt; text-align: center;}",
    "tr:nth-child(even) { background-color: #f9f9f9; }",
    ".formula { font-family: 'Courier New', monospace; margin-left: 50px; font-size: 8pt; color: #242e38; "
    "font-weight: 300; }",
    ".formula-result { font-family: 'Courier New', monospace; font-size: 8pt; color: #242e38; font-weight: bold;}",
    ".result { font-weight: bold; font-size: 8pt; color: #002346; text-align: center; }",
    ".total-row { background-color: #99A7B5 !important; font-weight: bold; color: #002346; border-top: 2px solid "
    "#27ae60; font-size: 8pt;}",
    ".step-number { color: #99A7B5; font-weight: bold; font-size: 8pt; }",
    ".unit { color: #002346; font-size: 8pt; font-style: italic; }",
    ".description { font-size: 8pt; }",
    ".number { text-align: right; }",
};

// The report's name of every figure, as a step and as a result.
struct DescriptionRow {
    // Selects the name together with the flag below. The texts of a record play no part in the
    // choice once it has an id.
    FigureId id;
    // A figure may be named differently as a step and as a result. PAR, for one, is the size of
    // the archive partition as a step and simply the archive partition as a result, so it has two
    // rows.
    bool result;
    const char* russian;
    const char* english;
};

// Feeds displayText_data(), which makes a Russian and an English case from each row. A figure
// listed with false alone has no result name; for ORBD a separate case there checks that a result
// then keeps its own text.
const DescriptionRow kDescriptionRows[] = {
    {FigureId::PerDayVolumeSizeEstimation, false, "Среднесуточный объём данных (PerDayVolumeSizeEstimation)",
     "Daily volume of data (PerDayVolumeSizeEstimation)"},
    {FigureId::DataSizeEstimation, false, "Оценка объёма хранимых данных (DataSizeEstimation)",
     "Stored data volume estimate (DataSizeEstimation)"},
    {FigureId::Vmax, false, "Верхняя граница оперативной памяти (Vmax)", "Upper bound of operational memory (Vmax)"},
    {FigureId::Vmax, true, "Оперативная память - верхняя граница (Vmax)", "Operational memory - upper bound (Vmax)"},
    {FigureId::TotalRAM, false, "Общий объем оперативной памяти", "Total operational memory volume"},
    {FigureId::MaxClusterMem, false, "Верхний предел потребляемого объема памяти блоком кластеризации",
     "Upper limit of memory consumption by clustering block"},
    {FigureId::ObjectFileSize, false, "Размер файла реестра объектов 'objects'", "Size of objects registry file"},
    {FigureId::TxLogUsedSpaceSizeEstimation, false,
     "Оценка размера журнала транзакций 'tx' (TxLogUsedSpaceSizeEstimation)",
     "Transaction log size estimate (TxLogUsedSpaceSizeEstimation)"},
    {FigureId::ServiceSizeEstimation, false, "Оценка объёма служебных файлов (ServiceSizeEstimation)",
     "Service files volume estimate (ServiceSizeEstimation)"},
    {FigureId::ServiceSizeEstimation, true, "Размер служебных файлов (ServiceSizeEstimation)",
     "Service files size (ServiceSizeEstimation)"},
    {FigureId::DatabaseSizeEstimation, false, "Общий объём базы данных (DatabaseSizeEstimation)",
     "Total database volume (DatabaseSizeEstimation)"},
    {FigureId::ORBD, false, "Общий размер базы данных (ОРБД)", "Total database size (ORBD)"},
    {FigureId::DatabaseSizeEstimation, true, "Общий размер базы данных (DatabaseSizeEstimation)",
     "Total database size (DatabaseSizeEstimation)"},
    {FigureId::PerDayValueHistorySize, false, "Суточный объем истории значений", "Daily volume of value history"},
    {FigureId::PerDayAlarmSize, false, "Суточный объем истории алармов", "Daily volume of alarm history"},
    {FigureId::TotalPerDayVolume, false, "Общий суточный объем данных", "Total daily data volume"},
    {FigureId::PAR, false, "Размер архивного раздела (РАР)", "Archive partition size (PAR)"},
    {FigureId::PAR, true, "Архивный раздел (РАР)", "Archive partition (PAR)"},
    {FigureId::PHDAR, false, "Размер активного раздела (РХДАР)", "Active partition size (PHDAR)"},
    {FigureId::PHDAR, true, "Активный раздел (РХДАР)", "Active partition (PHDAR)"},
    {FigureId::RFOI, false, "Размер файла основного индекса (РФОИ)", "Main index file size (RFOI)"},
    {FigureId::RFOI, true, "Файл основного индекса (РФОИ)", "Main index file (RFOI)"},
    {FigureId::RSDAO, false, "Служебные данные активных областей (РСДАО)", "Service data for active regions (RSDAO)"},
    {FigureId::RSDAO, true, "Служебные данные активных областей (РСДАО)", "Service data for active regions (RSDAO)"},
    {FigureId::RHD, false, "Общий размер хранимых данных (РХД)", "Total stored data size (RHD)"},
    {FigureId::RSD, false, "Общий размер служебных данных (РСД)", "Total service data size (RSD)"},
    {FigureId::UncompressedSize, false, "Объем дискового пространства без сжатия",
     "Disk space volume without compression"},
    {FigureId::WorksetCacheLimit, false, "Предельный размер кэша рабочего множества активных разделов",
     "Limit size of working set cache for active partitions"},
    {FigureId::EQFS, false, "Оценки объема временного хранилища очереди данных",
     "Temporary data queue storage volume estimate"},
};

} // namespace

// These types need a metatype to travel through addColumn and QFETCH. The macro must stand in the
// global namespace, hence after the anonymous one, and before the first use of the type in a test.
Q_DECLARE_METATYPE(std::vector<DataTypeInfo>)
Q_DECLARE_METATYPE(std::vector<CalculationStep>)
Q_DECLARE_METATYPE(std::vector<MemoryResult>)
Q_DECLARE_METATYPE(LumetraTest::Rewording)

class TestReportDocument : public QObject {
    Q_OBJECT

private slots:
    // --- Building blocks -------------------------------------------------

    void documentFrame()
    {
        // The rules are joined without separators and must match the style element character by
        // character, so a change of the style sheet has to be made in kStyleRules too.
        QString rules;
        for (const char* rule : kStyleRules)
            rules += QString::fromUtf8(rule);
        QCOMPARE(ReportDocument::createHTMLHeader(),
                 QStringLiteral("<html><head><meta charset='UTF-8'><style>") + rules
                     + QStringLiteral("</style></head><body>"));
        // Follows from the comparison above as long as kStyleRules has no line break. This check
        // still holds the header to one line if somebody adds a break to both.
        QVERIFY(!ReportDocument::createHTMLHeader().contains(QLatin1Char('\n')));
        QCOMPARE(ReportDocument::createSectionDivider(),
                 QStringLiteral("<hr style='border: none; border-top: 4px solid #333; margin: 1px 0;'>"));
        QCOMPARE(ReportDocument::createHTMLFooter(),
                 QStringLiteral("<hr style='border: none; border-top: 2px solid #333; margin: 10px 0;'></body></html>"));
    }

    void frequencyToString_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("intervalClass");
        QTest::addColumn<QString>("expected");

        // Classes 2 to 5 have a text; 0 and 6 lie just outside on either side and stand for the
        // fallback. The comparison signs are already entities here, so the result goes into the
        // document without being escaped again.
        const QList<std::pair<int, QString>> russian{{2, QStringLiteral("&lt; ~250 мс")},
                                                     {3, QStringLiteral("&lt; ~1 мин")},
                                                     {4, QStringLiteral("&lt; ~4.5 ч")},
                                                     {5, QStringLiteral("&gt; ~4.5 ч")},
                                                     {0, QStringLiteral("Неизвестно")},
                                                     {6, QStringLiteral("Неизвестно")}};
        const QList<std::pair<int, QString>> english{{2, QStringLiteral("&lt; ~250 ms")},
                                                     {3, QStringLiteral("&lt; ~1 min")},
                                                     {4, QStringLiteral("&lt; ~4.5 h")},
                                                     {5, QStringLiteral("&gt; ~4.5 h")},
                                                     {0, QStringLiteral("Неизвестно")},
                                                     {6, QStringLiteral("Неизвестно")}};
        // The language is part of the row name because both lists use the same classes, and two
        // rows of the same name could not be told apart in the output.
        for (const auto& [intervalClass, text] : russian)
            QTest::addRow("ru %d", intervalClass) << false << intervalClass << text;
        for (const auto& [intervalClass, text] : english)
            QTest::addRow("en %d", intervalClass) << true << intervalClass << text;
    }

    void frequencyToString()
    {
        QFETCH(bool, english);
        QFETCH(int, intervalClass);
        QFETCH(QString, expected);
        const auto scope = languageScope(english);
        // Checked first, since with a catalogue that failed to load the comparison below would
        // fail with Russian text and hide the real cause.
        if (scope)
            QVERIFY(scope->isLoaded());
        QCOMPARE(ReportDocument().frequencyToString(intervalClass), expected);
    }

    // --- Display texts ---------------------------------------------------

    void displayText_data()
    {
        QTest::addColumn<bool>("english");
        // Carried as a number and cast back to FigureId in displayText(), so the enum needs no
        // metatype declaration of its own.
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        for (const DescriptionRow& row : kDescriptionRows) {
            // Figures with both a step and a result name would otherwise produce the same row name
            // twice.
            const QString name = FigureIds::toString(row.id) + (row.result ? QStringLiteral(" result") : QString());
            // The id selects the name, whatever the engine's text says.
            const QString text = QStringLiteral("Шаг: ") + QString::fromUtf8(row.russian) + QStringLiteral(" …");
            // The text given to the record is the Russian name with extra words around it, while
            // the bare name is expected. Code that looked names up by text, or passed the text
            // through, would fail here.
            QTest::addRow("ru %s", qPrintable(name))
                << false << static_cast<int>(row.id) << row.result << text << QString::fromUtf8(row.russian);
            QTest::addRow("en %s", qPrintable(name))
                << true << static_cast<int>(row.id) << row.result << text << QString::fromUtf8(row.english);
        }
        // A record no calculator made keeps its own text, even one a figure has.
        const int none = static_cast<int>(FigureId::None);
        // The text is that of the ORBD step, but without the id it stays Russian in an English
        // document. It is the id that leads to a translation, not the wording.
        QTest::newRow("known text without id, en") << true << none << false
                                                   << QStringLiteral("Общий размер базы данных (ОРБД)")
                                                   << QStringLiteral("Общий размер базы данных (ОРБД)");
        QTest::newRow("unknown stays, en") << true << none << true << QStringLiteral("Something <else>")
                                           << QStringLiteral("Something <else>");
        QTest::newRow("empty") << false << none << false << QString() << QString();
        // A figure that gives no result names no result row.
        QTest::newRow("result of a step-only figure") << true << static_cast<int>(FigureId::ORBD) << true
                                                      << QStringLiteral("Итог") << QStringLiteral("Итог");
    }

    void displayText()
    {
        QFETCH(bool, english);
        QFETCH(int, id);
        QFETCH(bool, result);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const auto scope = languageScope(english);
        if (scope)
            QVERIFY(scope->isLoaded());
        const FigureId figure = static_cast<FigureId>(id);
        const ReportDocument generator;
        // The flag picks the overload, since steps and results are different types with names of
        // their own. Source, formula and value are fillers; the expected texts depend on the
        // figure and the given text.
        if (result)
            QCOMPARE(generator.displayText(MemoryResult(1, text.toStdString(), 1.0, figure)), expected);
        else
            QCOMPARE(generator.displayText(CalculationStep(1, text.toStdString(), "x = 1", 1.0, "МБ", false, figure)),
                     expected);
    }

    void everyCalculatorTextHasADisplayText()
    {
        // Every step and result the calculators write has a display text: in
        // Russian the engine's own, in English no Russian at all.
        std::vector<SampleSource> sources = sampleSources(3600, 2);
        CalculationReport report = runCalculator(MemoryCalculator3X(), sources, database3X());
        const CalculationReport fourX = runCalculator(MemoryCalculator4X(), sources, DatabaseConfig());
        // Both runs are merged into one list, which lets the loops below cover the two formats
        // together. The merged report is not turned into a document.
        report.steps.insert(report.steps.end(), fourX.steps.begin(), fourX.steps.end());
        report.results.insert(report.results.end(), fourX.results.begin(), fourX.results.end());

        const ReportDocument generator;
        // This has to come before the English catalogue is created further down. From then on the
        // same calls return English, and the comparison with the engine's Russian text would fail.
        for (const CalculationStep& step : report.steps)
            QCOMPARE(generator.displayText(step), QString::fromStdString(step.description));
        for (const MemoryResult& result : report.results)
            QCOMPARE(generator.displayText(result), QString::fromStdString(result.name));

        EnglishScope english;
        QVERIFY(english.isLoaded());
        // Ё and ё are named separately because they lie outside the ranges А-Я and а-я in Unicode.
        const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
        // Collects the misses instead of stopping at the first, so one run lists every text that
        // still lacks a translation.
        QStringList untranslated;
        for (const CalculationStep& step : report.steps) {
            if (generator.displayText(step).contains(cyrillic))
                untranslated << QString::fromStdString(step.description);
        }
        for (const MemoryResult& result : report.results) {
            if (generator.displayText(result).contains(cyrillic))
                untranslated << QString::fromStdString(result.name);
        }
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QStringLiteral(" | "))));
    }

    void rewordedEngineTextsLeaveTheDocumentAlone_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("version");
        QTest::addColumn<LumetraTest::Rewording>("rewording");
        const std::pair<const char*, LumetraTest::Rewording> rewordings[] = {
            {"one text for all", LumetraTest::Rewording::SameForAll},
            {"prefixed", LumetraTest::Rewording::Prefixed},
            {"swapped", LumetraTest::Rewording::Swapped},
        };
        // Two versions, three kinds of rewording and two languages make 12 cases.
        for (const char* version : {"4X", "3X"}) {
            for (const auto& [name, rewording] : rewordings) {
                for (const bool english : {false, true}) {
                    QTest::addRow("%s %s %s", version, name, english ? "en" : "ru")
                        << english << QString::fromLatin1(version) << rewording;
                }
            }
        }
    }

    // The report names figures by id: reworded engine texts leave every
    // heading, row and total as it was, the English ones in English.
    void rewordedEngineTextsLeaveTheDocumentAlone()
    {
        QFETCH(bool, english);
        QFETCH(QString, version);
        QFETCH(LumetraTest::Rewording, rewording);
        const auto scope = languageScope(english);
        if (scope)
            QVERIFY(scope->isLoaded());
        const bool threeX = version == QLatin1String("3X");
        // Called twice, once before and once during the rewording. Apart from the texts the two
        // reports have the same input, so a difference between the documents must come from the
        // texts.
        const auto makeReport = [threeX]() { return threeX ? report3X() : report4X(); };
        const CalculationReport plain = makeReport();
        CalculationReport reworded;
        {
            // Lives for this block alone. The report is built inside it and the documents are made
            // after it, so the changed texts reach the document through the report's records and
            // in no other way.
            const LumetraTest::RewordedFigures texts(rewording);
            reworded = makeReport();
        }
        // Without this and the next check the test could pass for nothing: if the rewording had no
        // effect, the two documents would be equal anyway.
        QVERIFY(reworded.steps.front().description != plain.steps.front().description);
        QVERIFY(reworded.results.front().name != plain.results.front().name);

        const DatabaseConfig database = threeX ? database3X() : DatabaseConfig();
        const ReportDocument generator;
        // The creation time may turn to the next minute in between.
        const QRegularExpression created(QStringLiteral("<p><strong>[^<]*:</strong> \\d\\d\\.[^<]*</p>"));
        // The creation paragraph is cut out of both documents. The pattern accepts any label
        // before the colon and therefore fits both languages.
        const QString expected = generator.assembleDocument(plain, database, 2).remove(created);
        const QString actual = generator.assembleDocument(reworded, database, 2).remove(created);
        // Guards the comparison below, which two empty documents would also pass.
        QVERIFY(expected.contains(QStringLiteral("<h4>")));
        QCOMPARE(actual, expected);
        // Compared directly as well, so that a difference in the totals table is reported by
        // itself and not somewhere in a whole document.
        QCOMPARE(generator.createGeneralResultsTable(reworded), generator.createGeneralResultsTable(plain));
        if (english) {
            // Looks at the step headings and not at the whole document. The capture goes into the
            // failure message, which then names the heading that stayed in the other language.
            const QRegularExpressionMatch cyrillic =
                QRegularExpression(QStringLiteral("<h4>[^<]*[\\x{0400}-\\x{04FF}][^<]*</h4>")).match(actual);
            QVERIFY2(!cyrillic.hasMatch(), qPrintable(cyrillic.captured()));
        }
    }

    // --- Tables of the document -------------------------------------------

    void parametersTable_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("coefString");
        QTest::addColumn<QString>("expectedBody");

        // The cases give the rows alone; parametersTable() adds the table and header around them.
        // That keeps a case to what depends on version and language.
        const QString row = QStringLiteral("<tr><td class='description'>%1</td><td class='result'>%2</td></tr>");
        // Shows the order of the 4X rows as well as the formats: sizes without decimals, and a
        // narrow no-break space (U+202F) between groups of thousands, as in 1 000 and 32 768.
        QTest::newRow("4X") << false << QStringLiteral("4X") << 3
                            << row.arg(QStringLiteral("Размер блока данных (chunk_size)"), QStringLiteral("256 МБ"))
                                   + row.arg(QStringLiteral("Глубина хранения (StorageDepth)"),
                                             QStringLiteral("1\u202F000 суток"))
                                   + row.arg(QStringLiteral("Примерный интервал между записями"),
                                             QStringLiteral("&lt; ~1 мин"))
                                   + row.arg(QStringLiteral("Максимальный размер кэша (max_size)"),
                                             QStringLiteral("64 МБ"))
                                   + row.arg(QStringLiteral("Коэффициент UTF-8 для сигналов типа string"),
                                             QStringLiteral("3 байт"))
                                   + row.arg(QStringLiteral("Размер секции ключей"), QStringLiteral("32\u202F768"));
        QTest::newRow("4X English") << true << QStringLiteral("4X") << 3
                                    << row.arg(QStringLiteral("Data block size (chunk_size)"), QStringLiteral("256 MB"))
                                           + row.arg(QStringLiteral("Storage depth (StorageDepth)"),
                                                     QStringLiteral("1\u202F000 days"))
                                           + row.arg(QStringLiteral("Approximate interval between records"),
                                                     QStringLiteral("&lt; ~1 min"))
                                           + row.arg(QStringLiteral("Maximum cache size (max_size)"),
                                                     QStringLiteral("64 MB"))
                                           + row.arg(QStringLiteral("UTF-8 ratio for string signals"),
                                                     QStringLiteral("3 bytes"))
                                           + row.arg(QStringLiteral("Key section size"), QStringLiteral("32\u202F768"));
        // The 3X rows replace the 4X ones, with the UTF-8 ratio as the row in common. The compress
        // ratio has two decimals, while 60 seconds is shown whole and 40.5 bytes keeps its
        // fraction.
        QTest::newRow("3X") << false << QStringLiteral("3X") << 2
                            << row.arg(QStringLiteral("Глубина хранения (StorageDepth)"), QStringLiteral("365 суток"))
                                   + row.arg(QStringLiteral("Глубина активного хранения (ActiveStorageDepth)"),
                                             QStringLiteral("7 суток"))
                                   + row.arg(QStringLiteral("Коэффициент сжатия (CompressRatio)"),
                                             QStringLiteral("2.50"))
                                   + row.arg(QStringLiteral("Время хранения (T)"), QStringLiteral("3\u202F600 сек"))
                                   + row.arg(QStringLiteral("Временной интервал (Duration)"), QStringLiteral("60 сек"))
                                   + row.arg(QStringLiteral("Коэффициент UTF-8 для сигналов типа string"),
                                             QStringLiteral("2 байт"))
                                   + row.arg(QStringLiteral("Средний размер идентификатора (AvgItemIdSize)"),
                                             QStringLiteral("40.5 байт"));
        QTest::newRow("3X English")
            << true << QStringLiteral("3X") << 2
            << row.arg(QStringLiteral("Storage depth (StorageDepth)"), QStringLiteral("365 days"))
                   + row.arg(QStringLiteral("Active storage depth (ActiveStorageDepth)"), QStringLiteral("7 days"))
                   + row.arg(QStringLiteral("Compression ratio (CompressRatio)"), QStringLiteral("2.50"))
                   + row.arg(QStringLiteral("Storage time (T)"), QStringLiteral("3\u202F600 sec"))
                   + row.arg(QStringLiteral("Time interval (Duration)"), QStringLiteral("60 sec"))
                   + row.arg(QStringLiteral("UTF-8 ratio for string signals"), QStringLiteral("2 bytes"))
                   + row.arg(QStringLiteral("Average item identifier size (AvgItemIdSize)"),
                             QStringLiteral("40.5 bytes"));
        // The version is compared with regard to case: 4x matches neither format, so the table is
        // complete but has no rows.
        QTest::newRow("lower-case version") << false << QStringLiteral("4x") << 3 << QString();
        // The -1 tells parametersTable() to pass no sources at all. The row is still shown, with
        // 0, and nothing may be read from the empty list.
        QTest::newRow("no sources gives coefficient 0")
            << false << QStringLiteral("4X") << -1
            << row.arg(QStringLiteral("Размер блока данных (chunk_size)"), QStringLiteral("256 МБ"))
                   + row.arg(QStringLiteral("Глубина хранения (StorageDepth)"), QStringLiteral("1\u202F000 суток"))
                   + row.arg(QStringLiteral("Примерный интервал между записями"), QStringLiteral("&lt; ~1 мин"))
                   + row.arg(QStringLiteral("Максимальный размер кэша (max_size)"), QStringLiteral("64 МБ"))
                   + row.arg(QStringLiteral("Коэффициент UTF-8 для сигналов типа string"), QStringLiteral("0 байт"))
                   + row.arg(QStringLiteral("Размер секции ключей"), QStringLiteral("32\u202F768"));
    }

    void parametersTable()
    {
        QFETCH(bool, english);
        QFETCH(QString, version);
        QFETCH(int, coefString);
        QFETCH(QString, expectedBody);
        const auto scope = languageScope(english);
        if (scope)
            QVERIFY(scope->isLoaded());

        DatabaseConfig database = version == QLatin1String("3X") ? database3X() : DatabaseConfig();
        // Set apart from the defaults so that the values expected for these settings come from
        // here. In 3X cases the first two have no row, and the identifier size replaces the 40 of
        // database3X() to show a fraction.
        database.chunkSize = 256;
        database.maxSize = 64;
        database.avgItemIdSize = 40.5;
        std::vector<SourceConfig> sources;
        if (coefString >= 0) {
            // Only the first source's coefficient is shown.
            sources.resize(2);
            sources[0].coefString = coefString;
            // A value no case expects. If the table took the last source instead of the first, 99
            // would appear in it.
            sources[1].coefString = 99;
        }
        const QString header = english ? QStringLiteral("<th width='50%'>Name</th><th width='50%'>Value</th>")
                                       : QStringLiteral("<th width='50%'>Название</th><th width='50%'>Значение</th>");
        // The last argument, 3, is the interval class behind the text for about a minute in the 4X
        // rows. The 3X table has no row for it.
        QCOMPARE(ReportDocument().createParametersTable(version, sources, database, 3),
                 QStringLiteral("<table class='parameters-table' width='60%'><thead><tr>") + header
                     + QStringLiteral("</tr></thead><tbody>") + expectedBody + QStringLiteral("</tbody></table>"));
    }

    void sourceParametersTable_data()
    {
        QTest::addColumn<bool>("showRedundancy");
        QTest::addColumn<bool>("showAlarms");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<double>("alarmSize");
        QTest::addColumn<QString>("expectedBody");

        // Each row is named once and the cases are put together from them, which also fixes the
        // order: redundancy, alarm frequency, alarm size.
        const QString redundancy = QStringLiteral(
            "<tr><td class='description'>Множитель резервирования (RedundancyScaleFactor)</td>"
            "<td class='result'>2</td></tr>");
        const QString frequencyRow = QStringLiteral(
            "<tr><td class='description'>Средняя частота алармов</td><td class='result'>0.50 записей/сек</td></tr>");
        const QString sizeRow = QStringLiteral(
            "<tr><td class='description'>Средний размер алармa</td><td class='result'>120 байт</td></tr>");
        QTest::newRow("4X with alarms") << false << true << 0.5 << 120.0 << frequencyRow + sizeRow;
        QTest::newRow("3X without alarms") << true << false << 0.5 << 120.0 << redundancy;
        QTest::newRow("3X with alarms") << true << true << 0.5 << 120.0 << redundancy + frequencyRow + sizeRow;
        // Each alarm row depends on its own value. A frequency of 0 drops that row and leaves the
        // size, and the next case shows it the other way round.
        QTest::newRow("zero frequency row left out") << true << true << 0.0 << 120.0 << redundancy + sizeRow;
        QTest::newRow("zero size row left out") << false << true << 0.5 << 0.0 << frequencyRow;
    }

    void sourceParametersTable()
    {
        QFETCH(bool, showRedundancy);
        QFETCH(bool, showAlarms);
        QFETCH(double, frequency);
        QFETCH(double, alarmSize);
        QFETCH(QString, expectedBody);

        SourceConfig source;
        source.redundancyScaleFactor = 2;
        // Stays on in every case, also where no alarm rows are expected. So it is the showAlarms
        // argument that decides, not the flag in the source.
        source.alarmsEnabled = true;
        source.alarmFrequency = frequency;
        source.avgAlarmDataSize = alarmSize;
        QCOMPARE(ReportDocument().createSourceParametersTable(source, showRedundancy, showAlarms),
                 QStringLiteral("<table class='parameters-table' width='60%'><thead><tr><th width='51%'>Параметр</th>"
                                "<th width='49%'>Значение</th></tr></thead><tbody>")
                     + expectedBody + QStringLiteral("</tbody></table>"));
    }

    void dataTypesTable_data()
    {
        QTest::addColumn<std::vector<DataTypeInfo>>("entries");
        QTest::addColumn<QStringList>("logLines");
        QTest::addColumn<QString>("expectedBody");

        // Takes the count, the rate and the average in this order. The total row does not add up
        // the sizes, it shows their average with a tilde.
        const QString total = QStringLiteral(
            "<tr class='total-row'><td class='description'><strong>Итого</strong></td>"
            "<td class='result number'><strong>%1</strong></td><td class='result number'><strong>%2</strong></td>"
            "<td class='result number'><strong>~%3 (среднее)</strong></td></tr>");
        const QString row = QStringLiteral("<tr><td class='description'>%1</td><td class='result number'>%2</td>"
                                           "<td class='result number'>%3</td><td class='result number'>%4</td></tr>");

        // The rate column totals 10 × 1.0 + 30 × 0.5 = 25.00, so counts weigh the rates as well.
        // The length appears in the string row, with 256; the bool row has 0 and shows none.
        QTest::newRow("average weighted by count")
            << std::vector<DataTypeInfo>{{1, "bool", 10, 9.0, 1.0, 0}, {1, "string", 30, 13.0, 0.5, 256}}
            << QStringList()
            << row.arg(QStringLiteral("bool"), QStringLiteral("10"), QStringLiteral("1.00"), QStringLiteral("9"))
                   + row.arg(QStringLiteral("string (длина 256)"), QStringLiteral("30"), QStringLiteral("0.50"),
                             QStringLiteral("13"))
                   + total.arg(QStringLiteral("40"), QStringLiteral("25.00"), QStringLiteral("12.00"));
        // Rounding goes upwards: 0.333 is shown as 0.34 and 2.1 bytes as 3. The totals come from
        // the raw values, so 3 × 0.333 = 0.999 gives 1.00 and not 1.02, and the average stays
        // 2.10. A length of 7 is not shown, as the type is not string.
        QTest::newRow("names escaped, sizes rounded up")
            << std::vector<DataTypeInfo>{{1, "a<b", 3, 2.1, 0.333, 7}}
            << QStringList()
            << row.arg(QStringLiteral("a&lt;b"), QStringLiteral("3"), QStringLiteral("0.34"), QStringLiteral("3"))
                   + total.arg(QStringLiteral("3"), QStringLiteral("1.00"), QStringLiteral("2.10"));
        // Two decimals would turn 0.0003 into 0.01 when rounded up, so a small rate gets as many
        // as it needs: four here, and four again for the total of 0.0009.
        QTest::newRow("slow signals keep their decimals")
            << std::vector<DataTypeInfo>{{1, "int4", 3, 9.0, 0.0003, 0}}
            << QStringList()
            << row.arg(QStringLiteral("int4"), QStringLiteral("3"), QStringLiteral("0.0003"), QStringLiteral("9"))
                   + total.arg(QStringLiteral("3"), QStringLiteral("0.0009"), QStringLiteral("9.00"));
        // One number of decimals down the whole column, its total's included.
        QTest::newRow("a column of rates shares its decimals")
            << std::vector<DataTypeInfo>{{1, "int4", 2, 9.0, 0.001, 0}, {1, "bool", 1, 9.0, 2.0, 0}}
            << QStringList()
            << row.arg(QStringLiteral("int4"), QStringLiteral("2"), QStringLiteral("0.001"), QStringLiteral("9"))
                   + row.arg(QStringLiteral("bool"), QStringLiteral("1"), QStringLiteral("2.000"), QStringLiteral("9"))
                   + total.arg(QStringLiteral("3"), QStringLiteral("2.002"), QStringLiteral("9.00"));
        // One entry for each ground for leaving a row out: empty name, negative count, negative
        // size, NaN and infinity. The messages give the position from 0. With nothing left the
        // average is 0.00, so the division by a count of zero must not happen.
        QTest::newRow("every entry skipped")
            << std::vector<DataTypeInfo>{{1, "", 1, 1.0, 1.0, 0},
                                         {1, "int1", -1, 1.0, 1.0, 0},
                                         {1, "int2", 1, -1.0, 1.0, 0},
                                         {1, "int4", 1, kNaN, 1.0, 0},
                                         {1, "int8", 1, kInfinity, 1.0, 0}}
            << QStringList{QStringLiteral("Тип данных имеет пустое имя на индексе: 0."),
                           QStringLiteral("Количество сигналов типа данных отрицательное на индексе: 1."),
                           QStringLiteral("Количество байт на запись типа данных отрицательное на индексе: 2."),
                           QStringLiteral("Пропуск типа данных с недопустимым размером"),
                           QStringLiteral("Пропуск типа данных с недопустимым размером")}
            << total.arg(QStringLiteral("0"), QStringLiteral("0.00"), QStringLiteral("0.00"));
        // Both the count and the rate of the refused entry must stay out of the totals. Adding
        // them would give -1 signals and a rate of -1 instead of 4 and 4.00.
        QTest::newRow("a skipped entry does not count")
            << std::vector<DataTypeInfo>{{1, "int4", -5, 9.0, 1.0, 0}, {1, "int4", 4, 9.0, 1.0, 0}}
            << QStringList{QStringLiteral("Количество сигналов типа данных отрицательное на индексе: 0.")}
            << row.arg(QStringLiteral("int4"), QStringLiteral("4"), QStringLiteral("1.00"), QStringLiteral("9"))
                   + total.arg(QStringLiteral("4"), QStringLiteral("4.00"), QStringLiteral("9.00"));
    }

    void dataTypesTable()
    {
        QFETCH(std::vector<DataTypeInfo>, entries);
        QFETCH(QStringList, logLines);
        QFETCH(QString, expectedBody);
        // One call is needed per message, because each covers a single occurrence. The case with a
        // NaN and an infinite size therefore lists the same line twice.
        for (const QString& line : logLines)
            QTest::ignoreMessage(QtDebugMsg, qPrintable(line));
        QCOMPARE(ReportDocument().createDataTypesTable(entries),
                 QStringLiteral("<table class='data-types-table' width='60%'><thead><tr>"
                                "<th width='25%'>Тип данных</th><th width='25%'>Количество</th>"
                                "<th width='25%'>Частота, записей/сек</th><th width='25%'>Размер записи, байт</th>"
                                "</tr></thead><tbody>")
                     + expectedBody + QStringLiteral("</tbody></table>"));
    }

    void emptyListsGiveShortParagraphs()
    {
        const ReportDocument document;
        QTest::ignoreMessage(QtDebugMsg, "Нет типов данных для отображения.");
        QCOMPARE(document.createDataTypesTable({}), QStringLiteral("<p>Нет типов данных для отображения</p>\n"));
        QTest::ignoreMessage(QtDebugMsg, "Нет шагов для отображения.");
        QCOMPARE(document.createSteps({}), QStringLiteral("<p>Нет шагов для отображения</p>\n"));
        QTest::ignoreMessage(QtDebugMsg, "Нет результатов для отображения.");
        // The total of 5.0 would be valid, so it is the empty list that leads to the paragraph.
        QCOMPARE(document.createResultsTable({}, 5.0), QStringLiteral("<p>Нет результатов для отображения</p>\n"));
    }

    void steps_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<std::vector<CalculationStep>>("steps");
        QTest::addColumn<QString>("expected");

        // The first line of a step holds the symbol and the formula in symbols; the templates
        // after it hold the line with the numbers and the result. The two of them differ in the
        // sign before the result.
        const QString first = QStringLiteral("<div style='margin-left: 120px;'><p class='formula'>%1 = %2</p></div>");
        const QString exact = QStringLiteral("<div style='margin-left: 160px;'><p><span class='formula'> %1 = %2 = "
                                             "</span><span class='formula-result'>%3 %4</span></p></div>");
        const QString approximate = QStringLiteral("<div style='margin-left: 160px;'><p><span class='formula'> %1 = %2 ≈ "
                                                   "</span><span class='formula-result'>%3 %4</span></p></div>");

        // The formula is split at " = " into the symbol, the symbolic part and the numbers, so A =
        // B × C = 3 × 4 makes two lines that both begin with A. The second step gives ГБ as its
        // unit and МБ is expected: the unit shown does not come from the record.
        QTest::newRow("exact and approximate")
            << false
            << std::vector<CalculationStep>{{1, "Суточный объем истории значений", "A = B × C = 3 × 4", 12.0, "МБ", false},
                                            {1, "Размер архивного раздела (РАР)", "РАР = X / Y = 25 / 2", 12.5, "ГБ", true}}
            << QStringLiteral("<h4>1. Суточный объем истории значений</h4>\n") + first.arg("A", "B × C")
                   + exact.arg("A", "3 × 4", "12.00", "МБ")
                   + QStringLiteral("<h4>2. Размер архивного раздела (РАР)</h4>\n") + first.arg("РАР", "X / Y")
                   + approximate.arg("РАР", "25 / 2", "12.50", "МБ");
        // The id makes the heading English, and the symbol РАР in the formula becomes PAR. The
        // value 0.25 and the other parts are kept as they are.
        QTest::newRow("English unit and description")
            << true
            << std::vector<CalculationStep>{
                   {1, "Размер архивного раздела (РАР)", "РАР = X = 1", 0.25, "МБ", true, FigureId::PAR}}
            << QStringLiteral("<h4>1. Archive partition size (PAR)</h4>\n") + first.arg("PAR", "X")
                   + approximate.arg("PAR", "1", "0.25", "MB");
        // A symbol that contains a shorter one is replaced whole.
        QTest::newRow("English symbols")
            << true
            << std::vector<CalculationStep>{{1, "Общий размер хранимых данных (РХД)", "РХД = РАР + РХДАР = 1 + 2", 3.0,
                                             "МБ", false, FigureId::RHD},
                                            {1, "Общий размер базы данных (ОРБД)", "ОРБД = РХД + РСД = 3 + 4", 7.0,
                                             "МБ", false, FigureId::ORBD},
                                            {1, "Общий размер служебных данных (РСД)", "РСД = РФОИ + РСДАО = 1 + 3",
                                             4.0, "МБ", false, FigureId::RSD}}
            << QStringLiteral("<h4>1. Total stored data size (RHD)</h4>\n") + first.arg("RHD", "PAR + PHDAR")
                   + exact.arg("RHD", "1 + 2", "3.00", "MB")
                   + QStringLiteral("<h4>2. Total database size (ORBD)</h4>\n") + first.arg("ORBD", "RHD + RSD")
                   + exact.arg("ORBD", "3 + 4", "7.00", "MB")
                   + QStringLiteral("<h4>3. Total service data size (RSD)</h4>\n") + first.arg("RSD", "RFOI + RSDAO")
                   + exact.arg("RSD", "1 + 3", "4.00", "MB");
        // Heading and formula are escaped after the split, piece by piece, and the number with its
        // unit follows as plain text.
        QTest::newRow("escaped heading and formulas")
            << false
            << std::vector<CalculationStep>{{1, "x < y", "A&B = C & D = 1 & 2", 3.0, "МБ", false}}
            << QStringLiteral("<h4>1. x &lt; y</h4>\n") + first.arg("A&amp;B", "C &amp; D")
                   + exact.arg("A&amp;B", "1 &amp; 2", "3.00", "МБ");
        // A step whose formula cannot be split, or begins with the separator, gets its heading but
        // no lines and does not use up a number. The third step is therefore still 1. With two
        // parts, as in T = 5, the second part serves in both lines.
        QTest::newRow("formula without separator keeps the number")
            << false
            << std::vector<CalculationStep>{{1, "one", "no separator", 1.0, "МБ", false},
                                            {1, "two", " = starts with it", 1.0, "МБ", false},
                                            {1, "three", "T = 5", 5.0, "МБ", false}}
            << QStringLiteral("<h4>1. one</h4>\n<h4>1. two</h4>\n<h4>1. three</h4>\n") + first.arg("T", "5")
                   + exact.arg("T", "5", "5.00", "МБ");
        // The text splits into L, an empty part, N and V. The empty part still takes the place of
        // the symbolic formula, so N stays the numeric one, and the fourth part is left out.
        QTest::newRow("extra parts ignored, empty parts kept")
            << false
            << std::vector<CalculationStep>{{1, "d", "L =  = N = V", 2.0, "МБ", false}}
            << QStringLiteral("<h4>1. d</h4>\n") + first.arg("L", "") + exact.arg("L", "N", "2.00", "МБ");
        // Text with %1 or %2 in it must come out unchanged. Chained arg() calls would fill such
        // marks in text inserted earlier; arg() with several strings at once does not, which is
        // also why the expected lines are built that way.
        QTest::newRow("percent signs are no placeholders")
            << false
            << std::vector<CalculationStep>{{1, "%1 %2", "P%2 = %1 × 2 = %3", 1.0, "МБ", false}}
            << QStringLiteral("<h4>1. %1 %2</h4>\n") + first.arg("P%2", "%1 × 2")
                   + exact.arg("P%2", "%3", "1.00", "МБ");
    }

    void steps()
    {
        QFETCH(bool, english);
        QFETCH(std::vector<CalculationStep>, steps);
        QFETCH(QString, expected);
        const auto scope = languageScope(english);
        if (scope)
            QVERIFY(scope->isLoaded());
        QCOMPARE(ReportDocument().createSteps(steps), expected);
    }

    void resultsTable_data()
    {
        QTest::addColumn<std::vector<MemoryResult>>("results");
        QTest::addColumn<double>("totalSize");
        QTest::addColumn<QString>("logLine");
        QTest::addColumn<QString>("expected");

        // The head of a table whose total stays below 1024 MB: two columns of equal width. The
        // wider set of templates further down has a third column for GB.
        const QString head = QStringLiteral(
            "<table class='results-table' width='60%'><thead><tr><th width='50%'>Описание</th>"
            "<th width='50%'>Размер, МБ</th></tr></thead><tbody>");
        const QString row =
            QStringLiteral("<tr><td class='description'>%1</td><td class='result number'>%2</td></tr>");
        const QString total = QStringLiteral(
            "<tr class='total-row'><td class='description'><strong>Общий объем</strong></td>"
            "<td class='result number'><strong>%1</strong></td></tr></tbody></table>");
        // From a GB on, a column of approximations in one unit, named in its header.
        const QString approximatedHead = QStringLiteral(
            "<table class='results-table' width='60%'><thead><tr><th width='50%'>Описание</th>"
            "<th width='30%'>Размер, МБ</th><th width='20%'>≈ ГБ</th></tr></thead><tbody>");
        const QString approximatedRow = QStringLiteral(
            "<tr><td class='description'>%1</td><td class='result number'>%2</td><td class='result number'>%3</td></tr>");
        const QString approximatedTotal = QStringLiteral(
            "<tr class='total-row'><td class='description'><strong>Общий объем</strong></td>"
            "<td class='result number'><strong>%1</strong></td><td class='result number'><strong>%2</strong></td>"
            "</tr></tbody></table>");

        // 2048 MB is 2.00 GB, while 0.5 MB leaves its GB cell empty, so the column keeps its
        // place. The total of 2048.5 MB is a little over 2.0004 GB and is rounded up to 2.01.
        QTest::newRow("rows and total")
            << std::vector<MemoryResult>{{1, "Архивный раздел (РАР)", 2048.0}, {1, "Other <x>", 0.5}} << 2048.5
            << QString()
            << approximatedHead
                   + approximatedRow.arg(QStringLiteral("Архивный раздел (РАР)"), QStringLiteral("2\u202F048.00"),
                                         QStringLiteral("2.00"))
                   + approximatedRow.arg(QStringLiteral("Other &lt;x&gt;"), QStringLiteral("0.50"), QString())
                   + approximatedTotal.arg(QStringLiteral("2\u202F048.50"), QStringLiteral("2.01"));
        // The row with the NaN is left out and B remains. The total row shows the argument, which
        // the caller has to supply without the bad value.
        QTest::newRow("invalid result skipped")
            << std::vector<MemoryResult>{{1, "A", kNaN}, {1, "B", 1.0}} << 1.0
            << QStringLiteral("Пропуск результата с недопустимым размером")
            << head + row.arg(QStringLiteral("B"), QStringLiteral("1.00")) + total.arg(QStringLiteral("1.00"));
        // A bad total replaces the table as a whole, although the single result is valid. The next
        // two cases do the same for NaN and infinity.
        QTest::newRow("negative total") << std::vector<MemoryResult>{{1, "A", 1.0}} << -1.0
                                        << QStringLiteral("Орицательный общий размер")
                                        << QStringLiteral("<p>Отрицательный общий размер\n</p>");
        QTest::newRow("NaN total") << std::vector<MemoryResult>{{1, "A", 1.0}} << kNaN
                                   << QStringLiteral("Невалидное значение общего размера")
                                   << QStringLiteral("<p>Невалидное значение общего размера\n</p>");
        QTest::newRow("infinite total") << std::vector<MemoryResult>{{1, "A", 1.0}} << kInfinity
                                        << QStringLiteral("Невалидное значение общего размера")
                                        << QStringLiteral("<p>Невалидное значение общего размера\n</p>");
    }

    void resultsTable()
    {
        QFETCH(std::vector<MemoryResult>, results);
        QFETCH(double, totalSize);
        QFETCH(QString, logLine);
        QFETCH(QString, expected);
        if (!logLine.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(logLine));
        QCOMPARE(ReportDocument().createResultsTable(results, totalSize), expected);
    }

    void generalResultsTableTotalsComeFromTheRun()
    {
        CalculationReport report;
        report.version = "4X";
        // A source's line adds up its unrounded results (0.001 three times is
        // 1024.003, shown 1 024.01), the total is the report's own, never a
        // sum of the rounded lines (which would read 1 026.03).
        report.results = {{3, "A", 0.001}, {1, "B", 2.0}, {3, "C", 1024.001}, {3, "D", 0.001}};
        // Shown as 1 026.01, rounded up from 1026.003. In GB it is about 1.002, which also rounds
        // up, to 1.01. Source 1 with its 2 MB has an empty cell in that column.
        report.totalSize = 1026.003;
        // Source 1 comes before source 3 although the first result belongs to 3, so the lines are
        // ordered by number. The report has no source records here: the lines are found from the
        // results.
        QCOMPARE(ReportDocument().createGeneralResultsTable(report),
                 QStringLiteral("<table class='results-table' width='60%'><thead><tr><th width='50%'>Источник</th>"
                                "<th width='30%'>Общий размер, МБ</th><th width='20%'>≈ ГБ</th></tr></thead><tbody>"
                                "<tr><td class='description'>Источник 1</td><td class='result number'>2.00</td>"
                                "<td class='result number'></td></tr>"
                                "<tr><td class='description'>Источник 3</td>"
                                "<td class='result number'>1\u202F024.01</td><td class='result number'>1.01</td></tr>"
                                "<tr class='total-row'><td class='description'><strong>Общий объем</strong></td>"
                                "<td class='result number'><strong>1\u202F026.01</strong></td>"
                                "<td class='result number'><strong>1.01</strong></td></tr></tbody></table>"));
    }

    void sourceSections_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("alarmsEnabled");
        QTest::addColumn<double>("alarmFrequency");
        QTest::addColumn<bool>("parametersBlock");

        QTest::newRow("4X without alarms") << QStringLiteral("4X") << false << 0.5 << false;
        // The alarm size is 120 in all these cases, yet no block is expected: in 4X the alarms
        // need both the flag and a frequency above zero.
        QTest::newRow("4X alarms on, frequency 0") << QStringLiteral("4X") << true << 0.0 << false;
        QTest::newRow("4X with alarms") << QStringLiteral("4X") << true << 0.5 << true;
        // Redundancy belongs to the 3X parameters, so the block is there even without alarms. In
        // 4X there would be nothing to put in it.
        QTest::newRow("3X without alarms") << QStringLiteral("3X") << false << 0.0 << true;
        QTest::newRow("lower-case 3x is not 3X") << QStringLiteral("3x") << false << 0.0 << false;
    }

    void sourceSections()
    {
        QFETCH(QString, version);
        QFETCH(bool, alarmsEnabled);
        QFETCH(double, alarmFrequency);
        QFETCH(bool, parametersBlock);

        CalculationReport report;
        report.version = version.toStdString();
        SourceConfig source;
        source.sourceIndex = 2;
        source.alarmsEnabled = alarmsEnabled;
        source.alarmFrequency = alarmFrequency;
        source.avgAlarmDataSize = 120.0;
        report.sources = {source};
        // The one step is what gives source 2 its section. The sections follow the steps, not the
        // sources or results.
        report.steps = {{2, "s", "A = 1", 1.0, "МБ", false}};
        // A source with results and data types but no steps gets no section.
        report.results = {{2, "r", 1.0}, {5, "orphan", 1.0}};
        report.dataTypes = {{5, "int4", 1, 9.0, 1.0, 0}};
        report.totalSize = 2.0;

        // Called directly and not through generateHTML(), so this bare report, with a database of
        // no interest here, needs no complete run behind it.
        const QString html = ReportDocument().generateSourcesContent(report);
        QCOMPARE(html.count(QStringLiteral("<h2>")), 1);
        QVERIFY(html.startsWith(QStringLiteral("<h2><a name='source-2'></a>Источник 2</h2>")));
        QCOMPARE(html.contains(QStringLiteral("<h3>Параметры источника</h3>")), parametersBlock);
        // The only data-type row belongs to source 5. Source 2 has none, and the heading for the
        // distribution is left out with the table.
        QVERIFY(!html.contains(QStringLiteral("<h3>Распределение сигналов по типам данных</h3>")));
        QVERIFY(!html.contains(QStringLiteral("orphan")));
        QVERIFY(!html.contains(kPageBreak));
    }

    void sourceSectionsUseTheLastRecordOfANumber()
    {
        CalculationReport report;
        report.version = "3X";
        SourceConfig older;
        older.sourceIndex = 1;
        older.redundancyScaleFactor = 5;
        // A copy with the same number and one changed value, so the value found in the table tells
        // which of the two records was used.
        SourceConfig newer = older;
        newer.redundancyScaleFactor = 7;
        report.sources = {older, newer};
        report.steps = {{1, "s", "A = 1", 1.0, "МБ", false}};
        report.results = {{1, "r", 1.0}};
        report.totalSize = 1.0;

        const QString html = ReportDocument().generateSourcesContent(report);
        // The later record wins. Both checks are needed, since a document with a section for each
        // record would contain 7 as well as 5.
        QVERIFY(html.contains(QStringLiteral("<td class='result'>7</td>")));
        QVERIFY(!html.contains(QStringLiteral("<td class='result'>5</td>")));
    }

    // --- The check of a report --------------------------------------------

    void validateReport_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("logLine");
        // A keyword that validateReport() turns into one change to a valid report. An empty
        // keyword leaves the report as calculated.
        QTest::addColumn<QString>("change");

        QTest::newRow("calculated report") << true << QString() << QString();
        // This case and the next lie on either side of the limit: 10000 results are still
        // accepted, 10001 are not.
        QTest::newRow("10000 results") << true << QString() << QStringLiteral("10000");
        QTest::newRow("10001 results") << false << QStringLiteral("Слишком много результатов: 10001")
                                       << QStringLiteral("10001");
        QTest::newRow("no version") << false << QStringLiteral("Версия отчета пуста") << QStringLiteral("version");
        QTest::newRow("no results") << false << QStringLiteral("Результат пуст") << QStringLiteral("results");
        // The number in the message is the position counted from 0. The test damages results[1],
        // the second result, so that a message with a fixed 0 would not pass.
        QTest::newRow("NaN result") << false << QStringLiteral("Недопустимый размер в результате 1")
                                    << QStringLiteral("nan");
        QTest::newRow("infinite result") << false << QStringLiteral("Недопустимый размер в результате 1")
                                         << QStringLiteral("inf");
        QTest::newRow("negative result") << false << QStringLiteral("Отрицательный размер в результате 1")
                                         << QStringLiteral("negative");
        QTest::newRow("unnamed result") << false << QStringLiteral("Пустое имя модуля в результате 1")
                                        << QStringLiteral("name");
        QTest::newRow("total zero") << false << QStringLiteral("totalMemory должна не положительная")
                                    << QStringLiteral("zero");
        QTest::newRow("total negative") << false << QStringLiteral("totalMemory должна не положительная")
                                        << QStringLiteral("-total");
        QTest::newRow("total NaN") << false << QStringLiteral("totalMemory NaN") << QStringLiteral("nan total");
        QTest::newRow("total infinite") << false << QStringLiteral("totalMemory Infinity")
                                        << QStringLiteral("inf total");
        // Minus infinity gets the message for a total that is not positive, not the one for
        // infinity, so the sign is what counts for it.
        QTest::newRow("total minus infinity") << false << QStringLiteral("totalMemory должна не положительная")
                                              << QStringLiteral("-inf total");
    }

    void validateReport()
    {
        QFETCH(bool, valid);
        QFETCH(QString, logLine);
        QFETCH(QString, change);

        // Each case starts from a calculated 3X report and spoils one thing, so a refusal can be
        // traced to that change. The report must have at least two results, because several
        // branches write to element 1.
        CalculationReport report = report3X();
        // The keywords have to match those in validateReport_data(). One that matches no branch
        // leaves the report valid, and a case that expects a refusal then fails.
        if (change == QLatin1String("10000"))
            report = reportWithResults(10000, 0.5);
        else if (change == QLatin1String("10001"))
            report = reportWithResults(10001, 0.5);
        else if (change == QLatin1String("version"))
            report.version.clear();
        else if (change == QLatin1String("results"))
            report.results.clear();
        else if (change == QLatin1String("nan"))
            report.results[1].value = kNaN;
        else if (change == QLatin1String("inf"))
            report.results[1].value = kInfinity;
        else if (change == QLatin1String("negative"))
            report.results[1].value = -0.5;
        else if (change == QLatin1String("name"))
            report.results[1].name.clear();
        else if (change == QLatin1String("zero"))
            report.totalSize = 0.0;
        else if (change == QLatin1String("-total"))
            report.totalSize = -1.0;
        else if (change == QLatin1String("nan total"))
            report.totalSize = kNaN;
        else if (change == QLatin1String("inf total"))
            report.totalSize = kInfinity;
        else if (change == QLatin1String("-inf total"))
            report.totalSize = -kInfinity;

        if (!logLine.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(logLine));
        QCOMPARE(ReportDocument::validateReport(report), valid);
    }

    // --- Whole documents ---------------------------------------------------

    void document_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("version");

        QTest::newRow("4X ru") << false << QStringLiteral("4X");
        QTest::newRow("4X en") << true << QStringLiteral("4X");
        QTest::newRow("3X ru") << false << QStringLiteral("3X");
        QTest::newRow("3X en") << true << QStringLiteral("3X");
    }

    void document()
    {
        QFETCH(bool, english);
        QFETCH(QString, version);
        const auto scope = languageScope(english);
        if (scope)
            QVERIFY(scope->isLoaded());
        const DocumentTexts texts = english ? englishTexts() : russianTexts();
        const bool threeX = version == QLatin1String("3X");
        const CalculationReport report = threeX ? report3X() : report4X();
        const DatabaseConfig database = threeX ? database3X() : DatabaseConfig();
        ReportDocument document;
        QList<ReportFailure> failures;
        // Failures are collected rather than shown, and the last check of the test requires the
        // list to be empty.
        document.setFailureHandler([&failures](const ReportFailure& failure) { failures << failure; });

        // Taken before and after generation, because the minute may change in between. The
        // document must show one of the two.
        const QString before = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        // The last argument, 2, gives the interval text of about 250 ms that is looked for in the
        // 4X document. For 3X it is 0.
        const QString generated = document.generateHTML(report, database, threeX ? 0 : 2);
        const QString after = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"));
        // Grouped numbers come in spans that keep their narrow spaces; the
        // checks below read the document without them.
        const QRegularExpression groupSpan(QStringLiteral("<span style='white-space: pre;'>([^<]*)</span>"));
        QVERIFY(generated.contains(groupSpan));
        // Works on a copy, since replace() changes the string it is called on. The numbers keep
        // their narrow spaces; the span around them is what goes.
        const QString html = QString(generated).replace(groupSpan, QStringLiteral("\\1"));
        QVERIFY(!html.contains(QStringLiteral("white-space: pre")));
        QVERIFY(!html.isEmpty());

        // Frame, title, creation time and parameters, in this order.
        QVERIFY(html.startsWith(document.createHTMLHeader() + (threeX ? texts.title3X : texts.title4X)
                                + document.createSectionDivider() + texts.created));
        QVERIFY(html.endsWith(document.createHTMLFooter()));
        QCOMPARE(html.count(QStringLiteral("<h1>")), 1);
        // Nothing the user typed is Cyrillic here, so no Cyrillic at all.
        if (english) {
            // Takes up to 40 characters on both sides of the letter found, so the failure message
            // shows where in the document it stands.
            const QRegularExpressionMatch cyrillic =
                QRegularExpression(QStringLiteral(".{0,40}[\\x{0400}-\\x{04FF}].{0,40}")).match(html);
            QVERIFY2(!cyrillic.hasMatch(), qPrintable(cyrillic.captured()));
        }
        // between() returns its opening marker too, hence the mid() that cuts the label off and
        // leaves the time.
        const QString created = between(html, texts.created, QStringLiteral("</p>")).mid(texts.created.size());
        QVERIFY2(created == before || created == after, qPrintable(created));
        // The answer first: the summary after the creation line, the table of
        // the sources, then the parameters.
        const int summaryAt = html.indexOf(texts.summary);
        const int sourcesAt = html.indexOf(texts.sources);
        const int parametersAt = html.indexOf(texts.parameters + QStringLiteral("<table class='parameters-table' width='60%'>"));
        // A text that is missing has the position -1 and breaks the chain. The creation line at
        // its start is already known to be there from the check of the beginning.
        QVERIFY(html.indexOf(texts.created) < summaryAt && summaryAt < sourcesAt && sourcesAt < parametersAt);
        // The expected figures are worked out from the same report by way of runOf(), not written
        // down as numbers. The first page has to agree with the summary of the run.
        const FormatSummary summary = summarizeRun(ReportDocument::runOf(report, database, threeX ? 0 : 2));
        const QString firstPage = html.mid(summaryAt, parametersAt - summaryAt);
        for (const double figure : {summary.disk, summary.ram, summary.total})
            QVERIFY2(firstPage.contains(sizeCell(figure)), qPrintable(sizeCell(figure)));
        // Confirms that the run's settings reach the document: the storage time of 3600 seconds in
        // 3X, the interval class passed above in 4X.
        QVERIFY(html.contains(threeX ? QStringLiteral("3\u202F600 ") : QStringLiteral("&lt; ~250 ")));

        // The two sections follow each other and the totals follow them:
        // no page breaks, the pages end where the paginator puts them.
        const int first = html.indexOf(texts.source1);
        const int third = html.indexOf(texts.source3);
        const int totals = html.indexOf(texts.totalResult);
        QVERIFY(first > 0 && third > first && totals > third);
        QCOMPARE(html.count(kPageBreak), 0);
        QCOMPARE(document.generateSourcesContent(report).count(kPageBreak), 0);

        // Section 1 ends where the heading of source 3 begins, and section 3 where the totals
        // begin. Checks on a section would otherwise find text that belongs to its neighbour.
        const QString section1 = html.mid(first, third - first);
        const QString section3 = html.mid(third, totals - third);
        for (const auto& [sourceIndex, section] : {std::pair<int, QString>{1, section1}, {3, section3}}) {
            const std::vector<CalculationStep> steps = stepsOf(report, sourceIndex);
            QList<int> expectedNumbers;
            int approximate = 0;
            for (const CalculationStep& step : steps) {
                // The size before the insertion plus one, so the list runs 1, 2, 3 and on to the
                // number of steps.
                expectedNumbers << expectedNumbers.size() + 1;
                approximate += step.isApproximate ? 1 : 0;
            }
            // Numbering restarts in every section and covers every step.
            QCOMPARE(stepNumbers(section), expectedNumbers);
            QCOMPARE(section.count(QStringLiteral(" ≈ </span><span class='formula-result'>")), approximate);
            QCOMPARE(section.count(QStringLiteral(" = </span><span class='formula-result'>")),
                     int(steps.size()) - approximate);
            // Both kinds of step have to occur in each section. If one were absent, its count
            // above would be 0 on both sides and prove nothing.
            QVERIFY(approximate > 0 && approximate < int(steps.size()));
            QCOMPARE(section.count(QStringLiteral(" ") + texts.megabytes + QStringLiteral("</span></p></div>")),
                     int(steps.size()));

            QVERIFY(section.contains(texts.distribution));
            QVERIFY(section.contains(texts.steps));
            // Cut down to the table of results, so the total row cannot be found in another table
            // of the section.
            const QString results = between(section, texts.results, QStringLiteral("</table>"));
            QVERIFY(!results.isEmpty());
            // The sum is formatted once from the unrounded results, and the source's total row
            // must show the same figure.
            QVERIFY(results.contains(QStringLiteral("<tr class='total-row'><td class='description'>")
                                     + texts.totalVolume + QStringLiteral("</td><td class='result number'><strong>")
                                     + FigureFormat::megabytes(resultSumOf(report, sourceIndex))
                                     + QStringLiteral("</strong></td>")));
        }

        // Source 1: the weighted average and the string row.
        QVERIFY(section1.contains(texts.stringRow));
        QVERIFY(section1.contains(texts.average));
        // 40 signals and 25.00 records per second, the sums sampleSource() also puts into the
        // configuration of source 1.
        QVERIFY(section1.contains(QStringLiteral("<tr class='total-row'><td class='description'>") + texts.total
                                  + QStringLiteral("</td><td class='result number'><strong>40</strong></td>"
                                                   "<td class='result number'><strong>25.00</strong></td>")));

        // Source parameters: alarms show in both formats, redundancy only in 3X.
        QCOMPARE(section1.contains(texts.sourceParameters), threeX);
        QVERIFY(section3.contains(texts.sourceParameters));
        QVERIFY(section3.contains(texts.alarmFrequencyRow));
        QVERIFY(section3.contains(texts.alarmSizeRow));
        if (threeX) {
            // The factors 1 and 2 come from the two sources, so a section that used the other
            // source's configuration would be caught.
            QVERIFY(section1.contains(texts.redundancyRow.arg(1)));
            QVERIFY(section3.contains(texts.redundancyRow.arg(2)));
            QVERIFY(section1.contains(texts.orbdStep));
        } else {
            // Searched for in the whole document and not in section 1 alone: a 4X report must not
            // show this row with its default anywhere.
            QVERIFY(!html.contains(texts.redundancyRow.arg(1)));
            // The description's apostrophes are escaped in the heading.
            QVERIFY(section1.contains(texts.objectsStep));
        }

        // One step written out in full: the calculator's second step.
        const CalculationStep step = stepsOf(report, 1).at(1);
        // The expected lines are derived from the calculator's own formula, so the test holds
        // whatever the numbers in it are.
        QString formula = QString::fromStdString(step.formula);
        if (english) {
            // The longer symbols stand first in the list. If РХД were replaced before РХДАР, the
            // longer one would turn into RHD with two Cyrillic letters left over.
            for (const auto& [local, shown] : kEnglishSymbols)
                formula.replace(QString::fromUtf8(local), QString::fromUtf8(shown));
        }
        const QStringList parts = formula.split(QStringLiteral(" = "));
        // Symbol, symbolic formula and numbers. Element 2 is read below, so a step with fewer
        // parts must stop the test here.
        QCOMPARE(parts.size(), 3);
        // The first line joins parts 0 and 1, the second parts 0 and 2, and the sign before the
        // result follows isApproximate. Each side is joined first and then escaped as a whole.
        const QString line = QStringLiteral("<div style='margin-left: 120px;'><p class='formula'>")
                             + HtmlText::escape(parts[0] + QStringLiteral(" = ") + parts[1])
                             + QStringLiteral("</p></div><div style='margin-left: 160px;'><p><span class='formula'> ")
                             + HtmlText::escape(parts[0] + QStringLiteral(" = ") + parts[2])
                             + (step.isApproximate ? QStringLiteral(" ≈ ") : QStringLiteral(" = "))
                             + QStringLiteral("</span><span class='formula-result'>")
                             + formatNumber(step.value, 2) + QStringLiteral(" ") + texts.megabytes
                             + QStringLiteral("</span></p></div>");
        // Kept in a variable so that the pointer handed to QVERIFY2 stays valid. The message then
        // shows the line that was not found.
        const QByteArray lineText = line.toUtf8();
        QVERIFY2(section1.contains(line), lineText.constData());

        // Totals per source and the report's own total.
        const QString totalTable = html.mid(totals);
        QVERIFY(totalTable.contains(texts.sourceHeader));
        QVERIFY(totalTable.contains(QStringLiteral("<td class='result number'>")
                                    + FigureFormat::megabytes(resultSumOf(report, 1)) + QStringLiteral("</td>")));
        QVERIFY(totalTable.contains(QStringLiteral("<td class='result number'>")
                                    + FigureFormat::megabytes(resultSumOf(report, 3)) + QStringLiteral("</td>")));
        // Uses the report's totalSize and not the sum of the two lines above it, which need not
        // agree with it after rounding.
        QVERIFY(totalTable.contains(QStringLiteral("<tr class='total-row'><td class='description'>")
                                    + texts.totalVolume + QStringLiteral("</td><td class='result number'><strong>")
                                    + FigureFormat::megabytes(report.totalSize) + QStringLiteral("</strong></td>")));
        QVERIFY(failures.isEmpty());
    }

    // The first page answers: disk, RAM and the total with what it adds, the
    // scale and settings of the run, the headroom once capacities are set,
    // one table of the sources with the run's totals; the 4X working notes
    // that the database needs its cache once.
    void firstPageAnswers_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("4X") << QStringLiteral("4X");
        QTest::newRow("3X") << QStringLiteral("3X");
    }

    void firstPageAnswers()
    {
        QFETCH(QString, version);
        // The optional is dereferenced unchecked, so the version names in the data function must
        // be ones storageFormatFromName() knows.
        const StorageFormat format = *storageFormatFromName(version);
        const bool is4X = format == StorageFormat::Format4X;
        FormatInputs inputs = FormatInputs::defaults(format);
        // Adds sources 2 and 3 to the one that comes with the defaults; the source count of 3 on
        // the first page depends on that.
        for (int number = 2; number <= 3; ++number)
            inputs.sources.append(SourceInputs::withDefaults(format, number));
        const CalculationRun run = SizingCalculation::calculate(inputs);
        const FormatSummary summary = summarizeRun(run);
        const QRegularExpression groupSpan(QStringLiteral("<span style='white-space: pre;'>([^<]*)</span>"));
        // Makes the document and takes the spans around grouped numbers out, as the expected
        // strings below are written without them.
        const auto documentOf = [&groupSpan](const ReportDocument& document, const CalculationRun& of) {
            return document.generateHTML(of).replace(groupSpan, QStringLiteral("\\1"));
        };

        ReportDocument document;
        const QString html = documentOf(document, run);
        // The first page ends where the paginator ends it; the contents follow the summary.
        const QString firstPage = html.left(html.indexOf(QStringLiteral("<a name='contents'>")));
        QVERIFY(firstPage.contains(QStringLiteral("<strong>Диск сервера, МБ</strong></td><td class='result'><strong>")
                                   + sizeCell(summary.disk) + QStringLiteral("</strong>")));
        QVERIFY(firstPage.contains(QStringLiteral("<strong>ОЗУ сервера, МБ</strong></td><td class='result'><strong>")
                                   + sizeCell(summary.ram) + QStringLiteral("</strong>")));
        // The explanation of the total is fetched from the function that supplies it and escaped
        // here, so a change of wording needs no change in the test.
        QVERIFY(firstPage.contains(HtmlText::escape(SizingSummaryText::totalIncludes(format))));
        QVERIFY(firstPage.contains(QStringLiteral("<td class='description'>Источников</td><td class='result'>3</td>")));
        QVERIFY(firstPage.contains(QStringLiteral("<td class='description'>Сигналов</td><td class='result'>")
                                   + ReportNumbers::tableCount(summary.signalCount) + QStringLiteral("</td>")));
        // The run's settings with the record sizes of its table.
        QVERIFY(firstPage.contains(QStringLiteral("размеры записей, байт: ")));
        // A run rebuilt from report, database and overhead alone does not have the record sizes of
        // the original inputs, so the phrase must be absent rather than filled with other values.
        QVERIFY(!documentOf(document, ReportDocument::runOf(run.report, run.database, run.serviceOverhead))
                     .contains(QStringLiteral("размеры записей, байт: ")));
        QVERIFY(firstPage.contains(QStringLiteral("Размеры округлены вверх до сотых МБ")));
        // 1024 × 1024 = 1048576, in groups separated by narrow no-break spaces.
        QVERIFY(firstPage.contains(QStringLiteral("1 МБ = 1\u202F048\u202F576 байт")));

        // One table of the sources; its totals are the run's.
        // Sizes in MB, the unit in the header, approximations in a column of their own.
        const QString sources = between(html, QStringLiteral("<h2><a name='sources'></a>Источники</h2>"),
                                        QStringLiteral("<h2><a name='parameters'>"));
        // Counts the rows that open with a plain tr tag. The total row would have a class on it
        // and so is not among the three.
        QCOMPARE(sources.count(QStringLiteral("<tr><td class='description'>")), 3);
        QVERIFY(sources.contains(QStringLiteral("<strong>") + FigureFormat::megabytes(summary.disk)
                                 + QStringLiteral("</strong>")));
        // In 4X the cache limit is shared by the sources and counted a single time in the total.
        // The 128 is the default the inputs were made with.
        QCOMPARE(sources.contains(QStringLiteral("с max_size (128 МБ) один раз")), is4X);
        QVERIFY(sources.contains(QStringLiteral("<strong>") + FigureFormat::megabytes(summary.ram)
                                 + QStringLiteral("</strong>")));

        // Under each source's TotalRAM, once, the note that the cache counts once.
        const QString note = QStringLiteral("Это ОЗУ источника, будь он в базе данных один.");
        // Three sources give three notes, one in the working of each. In 3X there is no such note.
        QCOMPARE(html.count(note), is4X ? 3 : 0);
        // The last page repeats disk and RAM.
        const QString lastPage = html.mid(html.lastIndexOf(QStringLiteral("<a name='totals'>")));
        // Read from the last totals anchor to the end of the document. The values must be the ones
        // the first page shows, which is why both are compared with the same summary.
        QVERIFY(lastPage.contains(QStringLiteral("<td class='description'>Диск сервера</td><td class='result'>")
                                  + sizeCell(summary.disk) + QStringLiteral("</td>")));
        QVERIFY(lastPage.contains(QStringLiteral("<td class='description'>ОЗУ сервера</td><td class='result'>")
                                  + sizeCell(summary.ram) + QStringLiteral("</td>")));

        // Headroom only once capacities are set, in the plan view's words.
        QVERIFY(!firstPage.contains(QStringLiteral("Запас по ёмкости")));
        // The values are chosen so that the RAM falls short of what the run needs, and a later
        // check expects that verdict.
        const PlanSettings plan{2500.0, 0.001, 10.0};
        document.setPlanSettings(plan);
        const QString withPlan = documentOf(document, run);
        // An independent source for the expected words: it gets the same plan and the same run,
        // and its texts must be found in the document. Both have to be set before a verdict is
        // asked for.
        PlanFigures figures;
        figures.setPlanSettings(plan);
        figures.readRun(run);
        // Limited to the paragraph under the heading, so a verdict found elsewhere in the document
        // does not count.
        const QString verdicts = between(withPlan, QStringLiteral("<h3>Запас по ёмкости</h3>"), QStringLiteral("</p>"));
        QVERIFY2(verdicts.contains(HtmlText::escape(figures.diskVerdictText(format))), qPrintable(verdicts));
        QVERIFY2(verdicts.contains(HtmlText::escape(figures.ramVerdictText(format))), qPrintable(verdicts));
        QVERIFY(verdicts.contains(QStringLiteral("ОЗУ не хватает")));
        // The verdict must stand before the contents, which makes it part of the first page.
        QVERIFY(withPlan.indexOf(QStringLiteral("Запас по ёмкости")) < withPlan.indexOf(QStringLiteral("<a name='contents'>")));
    }

    void documentEscapesTheVersion()
    {
        CalculationReport report = report4X();
        // Changed after the calculation, so steps and results are valid and the report passes its
        // check. The brackets make the version unfit for raw output and unlike both known names.
        report.version = "<4X>";
        const QString html = ReportDocument().generateHTML(report, DatabaseConfig(), 2);
        QVERIFY(html.contains(QStringLiteral("<h1>Расчет памяти для версии &lt;4X&gt;</h1>")));
        // Neither 4X nor 3X: the parameter table has no rows.
        QVERIFY(html.contains(QStringLiteral("</tr></thead><tbody></tbody></table>")));
    }

    // A source's name follows its number in its heading and in the totals table, as text.
    void sourceNamesAreShownEscaped()
    {
        FormatInputs inputs = FormatInputs::defaults(StorageFormat::Format4X);
        inputs.sources.append(SourceInputs::withDefaults(StorageFormat::Format4X, 5));
        // Position 1 in the list, though the source's number is 5. The name holds a tag, an
        // ampersand and quotation marks, so that the characters that matter in markup are covered.
        inputs.sources[1].name = QStringLiteral("КП-3 <b>Насосная</b> & \"ввод\"");
        const CalculationRun run = SizingCalculation::calculate(inputs);
        const QString html = ReportDocument().generateHTML(run);
        // Number, dash and name form one text that must appear alike in the heading and in the
        // totals table.
        const QString shown =
            QStringLiteral("Источник 5 — КП-3 &lt;b&gt;Насосная&lt;/b&gt; &amp; &quot;ввод&quot;");
        QVERIFY(html.contains(QStringLiteral("<h2><a name='source-5'></a>") + shown + QStringLiteral("</h2>")));
        QVERIFY(html.contains(QStringLiteral("<td class='description'>") + shown + QStringLiteral("</td>")));
        // A source without a name shows its number alone, with no dash after it.
        QVERIFY(html.contains(QStringLiteral("<h2><a name='source-1'></a>Источник 1</h2>")));
        QVERIFY(!html.contains(QStringLiteral("<b>Насосная")));
    }

    void invalidReportFailsTheDocument_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("reason");
        QTest::newRow("ru") << false << QStringLiteral("Неверные данные отчета.");
        QTest::newRow("en") << true << QStringLiteral("Invalid report data.");
    }

    void invalidReportFailsTheDocument()
    {
        QFETCH(bool, english);
        QFETCH(QString, reason);
        const auto scope = languageScope(english);
        if (scope)
            QVERIFY(scope->isLoaded());

        CalculationReport report = report4X();
        // With no results the report is refused by validateReport(), and generateHTML() must stop
        // there.
        report.results.clear();
        ReportDocument document;
        QList<ReportFailure> failures;
        document.setFailureHandler([&failures](const ReportFailure& failure) { failures << failure; });
        // Two messages are expected: the check reports what is wrong, then generateHTML() logs
        // that it gave up, with the reason in the current language.
        QTest::ignoreMessage(QtDebugMsg, "Результат пуст");
        QTest::ignoreMessage(QtCriticalMsg,
                             qPrintable(QStringLiteral("Не удалось создать HTML (ошибка в generateHTML()): ") + reason));
        // An empty string tells the caller that there is no document. The explanation goes to the
        // failure handler.
        QVERIFY(document.generateHTML(report, DatabaseConfig(), 2).isEmpty());

        // This failure is not translated, but for its reason.
        QCOMPARE(failures.size(), 1);
        const ReportFailure& failure = failures.first();
        QCOMPARE(failure.title, QStringLiteral("Критическая ошибка"));
        QCOMPARE(failure.text, QStringLiteral("Ошибка при генерации PDF отчета."));
        // The detail follows the language, while title and text are the same in both cases.
        QCOMPARE(failure.detail, english ? QStringLiteral("the report document could not be assembled")
                                         : QStringLiteral("документ отчета не удалось собрать"));
    }

};

// As the test class is defined in this cpp file, its moc output has to be included after the
// class; the line below does that.
LUMETRA_CORE_TEST_MAIN(TestReportDocument)
#include "tst_report_document.moc"
