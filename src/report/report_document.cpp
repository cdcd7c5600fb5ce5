/*
 * Turns one calculation run into a complete HTML report. generateHTML validates the report, has
 * assembleDocument build it and checks the result with isDocument; a refusal becomes a
 * ReportFailure and an empty string. assembleDocument builds the parts behind the contents first
 * and collects their anchors in a ReportNavigation, because the contents table lists them, and
 * then joins everything in page order. Table cells travel as markup, so names and other free text
 * are escaped before they enter a cell and not again later. Sums are carried unrounded and
 * formatted only when a cell is written.
 */
#include "report/report_document.h"

#include "core/figure_format.h"
#include "core/plan_figures.h"
#include "core/storage_format.h"
#include "report/html_table.h"
#include "report/html_text.h"
#include "report/report_navigation.h"
#include "report/report_numbers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <map>

// The report's own number formats, used throughout.
using ReportNumbers::formatFrequency;
using ReportNumbers::formatNumber;
using ReportNumbers::isValidNumber;
using ReportNumbers::sizeCell;
using ReportNumbers::tableCount;
using ReportNumbers::tableNumber;

namespace {

Q_LOGGING_CATEGORY(lcReportDocument, "lumetra.report.document")

constexpr std::size_t kMaxResults = 10000;

// Every text of the report keeps the catalogue context of the class that once
// held them all, so the English catalogue stays as it is.
const char kTranslationContext[] = "ReportGenerator";

// Translated at each call instead of being kept in a variable, so the unit follows the translator
// installed when the report is built. The other small unit functions work the same way.
QString megabytes()
{
    return QCoreApplication::translate("ReportGenerator", "МБ");
}

QString days()
{
    return QCoreApplication::translate("ReportGenerator", "суток");
}

// A number of bytes with its unit: English says "1 byte" but "40 bytes".
QString withBytes(const QString& number, double value)
{
    // The count only selects the word form, as the numeral is already in number. Exactly 1.0
    // passes 1; 0, 1.5 and 40 all pass 2. A caller that prints a rounded number therefore has to
    // give the rounded value too.
    const int form = value == 1.0 ? 1 : 2;
    return number + QStringLiteral(" ") + QCoreApplication::translate("ReportGenerator", "байт", "after a number", form);
}

// The same word follows whatever number stands before it: unlike withBytes, neither this nor days
// passes a count to translate.
QString seconds()
{
    return QCoreApplication::translate("ReportGenerator", "сек");
}

QString strong(const QString& text)
{
    // Expects markup and does not escape, so free text has to be escaped before it comes here.
    return QStringLiteral("<strong>") + text + QStringLiteral("</strong>");
}

// An explanation under a figure in its cell, lighter than the figure.
QString cellNote(const QString& text)
{
    // Takes plain text and escapes it here, unlike strong. The normal weight is needed because the
    // style sheet makes the result class bold and the note stands inside such a cell.
    return QStringLiteral("<br><span style='font-weight: normal; color: #444;'>") + HtmlText::escape(text)
           + QStringLiteral("</span>");
}

// A label whose values below stand in megabytes: "Диск сервера, МБ".
QString withMegabytes(const QString& label)
{
    return label + QStringLiteral(", ") + megabytes();
}

// Only a report of a format's exact name gets the format's summary, as
// only it gets the format's parameters.
bool isFormatReport(const CalculationRun& run)
{
    // The format field alone cannot decide this: runOf leaves it at its default when the version
    // names no known format. Comparing the format's name with the version tells the two cases
    // apart.
    return QString::fromStdString(run.report.version) == storageFormatName(run.inputs.format);
}

// The sum of a source's results in the report's order, unrounded.
double sumOf(const std::vector<MemoryResult>& results)
{
    // createGeneralResultsTable adds the same values per source in the same order, also from 0.
    // Floating-point sums depend on the order of the terms, so keeping it gives both tables the
    // identical figure for a source.
    double sum = 0.0;
    for (const MemoryResult& result : results)
        sum += result.value;
    return sum;
}

// Cuts one trailing colon, because the settings line puts the record size straight after the
// label: a label "X:" with a size of 8 reads "X 8" there.
QString typeLabel(const DataTypeConfig& config)
{
    QString label = config.label;
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    return label;
}

// The 3X formulas name their terms in Russian; the English report uses the
// symbols its headings give them. Longer symbols that contain a shorter one come first.
const char* const kFormulaSymbols[] = {
    QT_TRANSLATE_NOOP("ReportGenerator", "РХДАР"), QT_TRANSLATE_NOOP("ReportGenerator", "РСДАО"),
    QT_TRANSLATE_NOOP("ReportGenerator", "РФОИ"),  QT_TRANSLATE_NOOP("ReportGenerator", "ОРБД"),
    QT_TRANSLATE_NOOP("ReportGenerator", "РАР"),   QT_TRANSLATE_NOOP("ReportGenerator", "РХД"),
    QT_TRANSLATE_NOOP("ReportGenerator", "РСД"),
};

// Replaces symbol by symbol in the order of kFormulaSymbols. Were РХД replaced before РХДАР, the
// longer symbol would turn into the translation of РХД followed by АР and would not be found any
// more. A new symbol therefore goes before the shorter ones it contains. The formula is taken by
// value, so the caller's copy stays as it was.
QString translateFormulaSymbols(QString formula)
{
    for (const char* symbol : kFormulaSymbols) {
        const QString local = QString::fromUtf8(symbol);
        const QString shown = QCoreApplication::translate("ReportGenerator", symbol);
        // Without a catalogue entry translate returns its source text, so in a Russian report the
        // two are equal and the formula is left alone.
        if (shown != local)
            formula.replace(local, shown);
    }
    return formula;
}

// The report's names of the figures, found by id: the step's heading and,
// for a figure that is also a result, the result's row.
struct FigureDisplayText {
    FigureId id;
    // Source text in Russian. QT_TRANSLATE_NOOP only marks it for the catalogue; the translation
    // itself happens in displayText, at each use.
    const char* step;
    const char* result; // null when the figure gives no result
};

// The Russian texts are also the keys of the catalogue lookup, so rewording one here without the
// catalogue loses its translation. The order of the entries is free, as displayTextsOf compares
// ids. A figure without an entry is shown with the description or name stored in the report, and
// so is a result whose third field is null.
const FigureDisplayText kFigureDisplayTexts[] = {
    {FigureId::PerDayVolumeSizeEstimation,
     QT_TRANSLATE_NOOP("ReportGenerator", "Среднесуточный объём данных (PerDayVolumeSizeEstimation)"),
     nullptr},
    {FigureId::DataSizeEstimation,
     QT_TRANSLATE_NOOP("ReportGenerator", "Оценка объёма хранимых данных (DataSizeEstimation)"),
     nullptr},
    {FigureId::ObjectFileSize, QT_TRANSLATE_NOOP("ReportGenerator", "Размер файла реестра объектов 'objects'"),
     nullptr},
    {FigureId::TxLogUsedSpaceSizeEstimation,
     QT_TRANSLATE_NOOP("ReportGenerator", "Оценка размера журнала транзакций 'tx' (TxLogUsedSpaceSizeEstimation)"),
     nullptr},
    {FigureId::ServiceSizeEstimation,
     QT_TRANSLATE_NOOP("ReportGenerator", "Оценка объёма служебных файлов (ServiceSizeEstimation)"),
     QT_TRANSLATE_NOOP("ReportGenerator", "Размер служебных файлов (ServiceSizeEstimation)")},
    {FigureId::DatabaseSizeEstimation,
     QT_TRANSLATE_NOOP("ReportGenerator", "Общий объём базы данных (DatabaseSizeEstimation)"),
     QT_TRANSLATE_NOOP("ReportGenerator", "Общий размер базы данных (DatabaseSizeEstimation)")},
    {FigureId::Vmax, QT_TRANSLATE_NOOP("ReportGenerator", "Верхняя граница оперативной памяти (Vmax)"),
     QT_TRANSLATE_NOOP("ReportGenerator", "Оперативная память - верхняя граница (Vmax)")},
    {FigureId::TotalRAM, QT_TRANSLATE_NOOP("ReportGenerator", "Общий объем оперативной памяти"), nullptr},
    {FigureId::MaxClusterMem,
     QT_TRANSLATE_NOOP("ReportGenerator", "Верхний предел потребляемого объема памяти блоком кластеризации"),
     nullptr},
    {FigureId::PerDayValueHistorySize, QT_TRANSLATE_NOOP("ReportGenerator", "Суточный объем истории значений"),
     nullptr},
    {FigureId::PerDayAlarmSize, QT_TRANSLATE_NOOP("ReportGenerator", "Суточный объем истории алармов"), nullptr},
    {FigureId::TotalPerDayVolume, QT_TRANSLATE_NOOP("ReportGenerator", "Общий суточный объем данных"), nullptr},
    {FigureId::PAR, QT_TRANSLATE_NOOP("ReportGenerator", "Размер архивного раздела (РАР)"),
     QT_TRANSLATE_NOOP("ReportGenerator", "Архивный раздел (РАР)")},
    {FigureId::PHDAR, QT_TRANSLATE_NOOP("ReportGenerator", "Размер активного раздела (РХДАР)"),
     QT_TRANSLATE_NOOP("ReportGenerator", "Активный раздел (РХДАР)")},
    {FigureId::RFOI, QT_TRANSLATE_NOOP("ReportGenerator", "Размер файла основного индекса (РФОИ)"),
     QT_TRANSLATE_NOOP("ReportGenerator", "Файл основного индекса (РФОИ)")},
    {FigureId::RSDAO, QT_TRANSLATE_NOOP("ReportGenerator", "Служебные данные активных областей (РСДАО)"),
     QT_TRANSLATE_NOOP("ReportGenerator", "Служебные данные активных областей (РСДАО)")},
    {FigureId::RHD, QT_TRANSLATE_NOOP("ReportGenerator", "Общий размер хранимых данных (РХД)"), nullptr},
    {FigureId::RSD, QT_TRANSLATE_NOOP("ReportGenerator", "Общий размер служебных данных (РСД)"), nullptr},
    {FigureId::ORBD, QT_TRANSLATE_NOOP("ReportGenerator", "Общий размер базы данных (ОРБД)"), nullptr},
    {FigureId::UncompressedSize, QT_TRANSLATE_NOOP("ReportGenerator", "Объем дискового пространства без сжатия"),
     nullptr},
    {FigureId::WorksetCacheLimit,
     QT_TRANSLATE_NOOP("ReportGenerator", "Предельный размер кэша рабочего множества активных разделов"),
     nullptr},
    {FigureId::EQFS, QT_TRANSLATE_NOOP("ReportGenerator", "Оценки объема временного хранилища очереди данных"),
     nullptr},
};

// Returns a pointer into the static table, which stays valid for the whole program, or null for an
// id that has no entry. Callers have to test it.
const FigureDisplayText* displayTextsOf(FigureId id)
{
    for (const FigureDisplayText& entry : kFigureDisplayTexts) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

// "Источник 7" or "Источник 7 — КП-3 Насосная", as plain text.
QString plainSourceTitle(int number, const std::map<int, std::string>& names)
{
    // The number is filled in before the name is appended. The other way round, a name containing
    // "%1" would be taken for a placeholder.
    const QString title = QCoreApplication::translate("ReportGenerator", "Источник %1").arg(number);
    const auto name = names.find(number);
    // A source missing from the map and one with an empty name are treated alike, so no dash is
    // left hanging after the number.
    if (name == names.end() || name->second.empty())
        return title;
    return title + QStringLiteral(" — ") + QString::fromStdString(name->second);
}

// The same, escaped for the HTML.
QString sourceTitle(int number, const std::map<int, std::string>& names)
{
    // Only headings and table cells take this form. Navigation entries get the plain title, since
    // createContentsTable escapes them itself and a second escape would show the entities as text.
    return HtmlText::escape(plainSourceTitle(number, names));
}

// A heading that the outline, the contents or a running head can find:
// "<h2><a name='source-7'></a>Источник 7</h2>". The anchor is empty, so
// the heading reads as before.
QString anchoredHeading(int level, const QString& anchor, const QString& markup)
{
    // All values go into one arg call, which fills the placeholders in a single pass. With chained
    // calls, a "%2" inside the title would be replaced as well. "%1" occurs twice, so the opening
    // and closing tags get the same level. The markup is not escaped here: callers pass text that
    // is ready for HTML.
    return QStringLiteral("<h%1><a name='%2'></a>%3</h%1>").arg(QString::number(level), anchor, markup);
}

// Adds an entry to the navigation when there is one.
void addEntry(ReportNavigation* navigation, const QString& anchor, const QString& title, int level, bool listed)
{
    // Callers may pass a null navigation when they need only the HTML. Entries are appended, so
    // their order is the order of the calls, and the calls follow the headings down the page.
    // Parts and sources are entered at level 1, steps at level 2; an entry with listed false is
    // kept out of the contents table.
    if (navigation)
        navigation->entries.append({anchor, title, level, listed});
}

// The heading, its navigation entry and the step anchors all take the name from here, so they
// cannot drift apart. Source 7 gives "source-7", and its steps add a suffix to that.
QString sourceAnchor(int number)
{
    return QStringLiteral("source-%1").arg(number);
}

// The unit of a column of approximations: TB when its largest figure
// reaches a TB, GB when it reaches a GB, else none (no column).
enum class ApproximationUnit { None, GB, TB };

// The largest valid figure decides for the whole column: one value of 2 * kMBPerTB puts it in TB
// even if the others only reach GB. The limits are inclusive. An empty list, or one with nothing
// valid above zero, stays at 0 and gives None.
ApproximationUnit approximationUnitOf(const std::vector<double>& megabytes)
{
    double largest = 0.0;
    for (const double value : megabytes) {
        if (isValidNumber(value))
            largest = std::max(largest, value);
    }
    if (largest >= FigureFormat::kMBPerTB)
        return ApproximationUnit::TB;
    if (largest >= FigureFormat::kMBPerGB)
        return ApproximationUnit::GB;
    return ApproximationUnit::None;
}

// "≈ ТБ": the header of a column of approximations.
QString approximationHeader(ApproximationUnit unit)
{
    // None would come out as the GB header, so callers test for None first and then add no column
    // at all.
    return QStringLiteral("≈ ") + (unit == ApproximationUnit::TB ? FigureFormat::unitTB() : FigureFormat::unitGB());
}

// A figure of MB in the column's unit by the one rule; empty below a GB,
// where the figure gets no approximation anywhere.
QString approximationCell(double megabytes, ApproximationUnit unit)
{
    // An empty string is still a cell: the row keeps its place for the column, so the cells behind
    // it stay under their own headers. In a TB column, a figure of half kMBPerTB gives 0.5 with
    // two decimals.
    if (unit == ApproximationUnit::None || !isValidNumber(megabytes) || megabytes < FigureFormat::kMBPerGB)
        return QString();
    const double perUnit = unit == ApproximationUnit::TB ? FigureFormat::kMBPerTB : FigureFormat::kMBPerGB;
    return FigureFormat::number(megabytes / perUnit, 2);
}

// The decimals a column of rates needs for its slowest figure, so that
// every figure of the column has as many.
int frequencyDecimalsOf(const std::vector<double>& rates)
{
    // Two decimals are the minimum. If one rate of the column needs five and the rest two, the
    // result is five for all of them. Invalid rates have no say, and an empty list gives two.
    int decimals = 2;
    for (const double rate : rates) {
        if (isValidNumber(rate))
            decimals = std::max(decimals, MemoryCalc::Utils::frequencyDecimals(rate, 2));
    }
    return decimals;
}

} // namespace

// ---------------------------------------------------------------------------
// Document frame

QString ReportDocument::createHTMLHeader()
{
    // Opens the html and body elements that createHTMLFooter closes, so the two are used as a
    // pair. The opening html tag is also what isDocument looks for. The pieces are joined by the
    // compiler without anything between them: where a CSS value runs over a line end, the space
    // before the closing quote is part of the value.
    return QStringLiteral(
        "<html><head><meta charset='UTF-8'><style>"
        "body { font-family: Arial, sans-serif; margin: 2px; font-size: 8pt; line-height: 1.3; }"
        "h1 { color: #002346; font-size: 14pt; margin: 2px 0; border-bottom: 2px solid #3498db; font-weight: bold; }"
        "h2 { color: #002346; font-size: 11pt; margin: 6px 0 6px 0; padding: 15px 0; border-bottom: 2px solid "
        "#99A7B5; font-weight: bold; display: block; }"
        "h3 { color: #002346; font-size: 10pt; margin: 6px 0 6px 0; padding: 6px 0; border-bottom: 1px solid "
        "#bdc3c7; font-weight: bold; }"
        "h4 { color: #002346; font-size: 9pt; margin: 6px 0 2px 0; padding: 1px 0; border-bottom: 2px solid "
        "#bdc3c7; font-weight: bold; }"
        "p { margin-top: 0px; font-size: 7pt; color: #666; padding: 10px 0; }"
        "table { border-collapse: collapse; width: 100%; margin: 4px 0; font-size: 8pt; }"
        "th, td { border: 1px solid #ccc; padding: 6px 10px; text-align: left; }"
        "th { background-color: #002346; color: white; font-weight: bold; font-size: 8pt; text-align: center;}"
        "tr:nth-child(even) { background-color: #f9f9f9; }"
        ".formula { font-family: 'Courier New', monospace; margin-left: 50px; font-size: 8pt; color: #242e38; "
        "font-weight: 300; }"
        ".formula-result { font-family: 'Courier New', monospace; font-size: 8pt; color: #242e38; font-weight: bold;}"
        ".result { font-weight: bold; font-size: 8pt; color: #002346; text-align: center; }"
        ".total-row { background-color: #99A7B5 !important; font-weight: bold; color: #002346; border-top: 2px "
        "solid #27ae60; font-size: 8pt;}"
        ".step-number { color: #99A7B5; font-weight: bold; font-size: 8pt; }"
        ".unit { color: #002346; font-size: 8pt; font-style: italic; }"
        ".description { font-size: 8pt; }"
        // Numbers stand right-aligned under each other; the contents' page numbers too.
        ".number { text-align: right; }"
        "</style></head><body>");
}

QString ReportDocument::createSectionDivider()
{
    return QStringLiteral("<hr style='border: none; border-top: 4px solid #333; margin: 1px 0;'>");
}

// Has to come last in the document. generateHTML refuses a document that lacks the closing html
// tag written here.
QString ReportDocument::createHTMLFooter()
{
    return QStringLiteral("<hr style='border: none; border-top: 2px solid #333; margin: 10px 0;'></body></html>");
}

// Returns markup, not text: the comparison signs are already entities, and createParametersTable
// puts the result into its cell unescaped. Class 3, for example, gives "< ~1" with the minute unit
// on the page. Any class outside 2 to 5 ends in the default branch.
QString ReportDocument::frequencyToString(int intervalClass)
{
    switch (intervalClass) {
    case 2:
        return QStringLiteral("&lt; ~250 ") + QCoreApplication::translate("ReportGenerator", "мс");
    case 3:
        return QStringLiteral("&lt; ~1 ") + QCoreApplication::translate("ReportGenerator", "мин");
    case 4:
        return QStringLiteral("&lt; ~4.5 ") + QCoreApplication::translate("ReportGenerator", "ч");
    case 5:
        return QStringLiteral("&gt; ~4.5 ") + QCoreApplication::translate("ReportGenerator", "ч");
    default:
        return QStringLiteral("Неизвестно");
    }
}

// ---------------------------------------------------------------------------
// Document

QString ReportDocument::reportTitle(const QString& version, const QString& projectName)
{
    // The version is filled in before the project name is appended, so a percent sign in the name
    // is not read as a placeholder. The result is plain text; whoever puts it into HTML escapes
    // it, as assembleDocument does.
    QString title = QCoreApplication::translate("ReportGenerator", "Расчет памяти для версии %1").arg(version);
    if (!projectName.isEmpty())
        title += QStringLiteral(" — ") + projectName;
    return title;
}

// Lets the overloads that take a bare report share the path of a full run. Only the report, the
// database settings and the overhead are known here; the inputs stay without sources, and
// createSummary reads that as a sign to leave out the record sizes.
CalculationRun ReportDocument::runOf(const CalculationReport& report, const DatabaseConfig& dbConfig,
                                     int serviceOverhead)
{
    CalculationRun run;
    run.report = report;
    run.database = dbConfig;
    run.serviceOverhead = serviceOverhead;
    // Drops whatever sources a newly made run may start with. Left in, they would pass for the
    // inputs of this report.
    run.inputs.sources.clear();
    // When the version is not recognised the format keeps its default. isFormatReport compares the
    // names again and so keeps the format's summary out of such a report.
    if (const auto format = storageFormatFromName(QString::fromStdString(report.version)))
        run.inputs.format = *format;
    return run;
}

QString ReportDocument::generateHTML(const CalculationReport& report, const DatabaseConfig& dbConfig,
                                     int serviceOverhead) const
{
    return generateHTML(runOf(report, dbConfig, serviceOverhead));
}

// An empty reason means success; both kinds of refusal fill it and share the failure path below.
// The report is validated before anything is built, and the finished document is checked once more
// before it is handed out.
QString ReportDocument::generateHTML(const CalculationRun& run) const
{
    QString reason;
    QString html;
    if (!validateReport(run.report)) {
        reason = QCoreApplication::translate("ReportGenerator", "Неверные данные отчета.");
    } else {
        html = assembleDocument(run);
        if (!HtmlText::isDocument(html))
            reason = QStringLiteral("Сгенерированный HTML-контент является недопустимым.");
    }
    if (reason.isEmpty())
        return html;

    // One failure object carries both audiences: logText with the reason goes to the log, while
    // title, text and detail are there for whoever handles onFailure_.
    ReportFailure failure;
    failure.logText = QStringLiteral("Не удалось создать HTML (ошибка в generateHTML()): ") + reason;
    // This failure has always been shown untranslated, but for its reason.
    failure.title = QStringLiteral("Критическая ошибка");
    failure.text = QStringLiteral("Ошибка при генерации PDF отчета.");
    failure.detail = QCoreApplication::translate("ReportGenerator", "документ отчета не удалось собрать");
    // Logged before the handler runs, so the entry exists whatever the handler does. noquote keeps
    // the stream from putting the message in quotation marks.
    qCCritical(lcReportDocument).noquote() << failure.logText;
    if (onFailure_)
        onFailure_(failure);
    // The empty string is the caller's sign of failure. It cannot be mistaken for a report,
    // because isDocument refuses an empty document.
    return QString();
}

// Stops at the first problem and logs it; the log entry for a bad result carries its index. The
// checks need nothing but the report, so no HTML is built for a report that fails them.
bool ReportDocument::validateReport(const CalculationReport& report)
{
    if (report.version.empty()) {
        qCDebug(lcReportDocument) << "Версия отчета пуста";
        return false;
    }
    if (report.results.empty()) {
        qCDebug(lcReportDocument) << "Результат пуст";
        return false;
    }
    // Tested before the loop, so an oversized report is refused without walking through it.
    // Exactly kMaxResults results still pass.
    if (report.results.size() > kMaxResults) {
        qCDebug(lcReportDocument) << "Слишком много результатов:" << report.results.size();
        return false;
    }
    for (std::size_t i = 0; i < report.results.size(); ++i) {
        const MemoryResult& result = report.results[i];
        // Comes before the sign test because NaN compares false with everything: "NaN < 0" is
        // false, and the sign test alone would let it through.
        if (!isValidNumber(result.value)) {
            qCDebug(lcReportDocument) << "Недопустимый размер в результате" << i;
            return false;
        }
        // Zero is allowed for a single result, while the total further down has to be above zero.
        // A report whose results are all 0 with a total of 0 is therefore refused there, not here.
        if (result.value < 0) {
            qCDebug(lcReportDocument) << "Отрицательный размер в результате" << i;
            return false;
        }
        if (result.name.empty()) {
            qCDebug(lcReportDocument) << "Пустое имя модуля в результате" << i;
            return false;
        }
    }
    // NaN and positive infinity both make this comparison false and are caught by the two tests
    // that follow; negative infinity already ends here.
    if (report.totalSize <= 0) {
        qCDebug(lcReportDocument) << "totalMemory должна не положительная";
        return false;
    }
    if (std::isnan(report.totalSize)) {
        qCDebug(lcReportDocument) << "totalMemory NaN";
        return false;
    }
    if (std::isinf(report.totalSize)) {
        qCDebug(lcReportDocument) << "totalMemory Infinity";
        return false;
    }
    return true;
}

QString ReportDocument::assembleDocument(const CalculationReport& report, const DatabaseConfig& dbConfig,
                                         int serviceOverhead) const
{
    return assembleDocument(runOf(report, dbConfig, serviceOverhead));
}

// Builds the page in two strings: html holds what comes first, rest holds everything behind the
// contents. The optional navigation is an output and is overwritten, so nothing the caller had in
// it survives. Its entries, contents anchor and left running head describe the same document that
// is returned.
QString ReportDocument::assembleDocument(const CalculationRun& run, ReportNavigation* navigation) const
{
    const CalculationReport& report = run.report;
    const QString version = QString::fromStdString(report.version);
    const bool formatReport = isFormatReport(run);
    const FormatSummary summary = summarizeRun(run);
    if (navigation) {
        *navigation = ReportNavigation();
        const QString project =
            projectName_.isEmpty() ? QCoreApplication::translate("ReportGenerator", "без проекта") : projectName_;
        // Stays plain text, unlike the heading below, which is escaped for the HTML. Without a
        // project a translated placeholder takes its place, so the head does not begin with the
        // dot.
        navigation->headLeft = project + QStringLiteral(" · ") + version;
    }

    QString html = createHTMLHeader();
    // The version is free text of the report; it must not become markup.
    html += QStringLiteral("<h1>") + HtmlText::escape(reportTitle(version)) + QStringLiteral("</h1>");
    html += createSectionDivider();
    if (!projectName_.isEmpty())
        html += QStringLiteral("<p><strong>") + QCoreApplication::translate("ReportGenerator", "Проект")
                + QStringLiteral(":</strong> ") + HtmlText::escape(projectName_) + QStringLiteral("</p>");
    // The local time of building, to the minute. Two documents made from the same run can
    // therefore differ in this line, which matters when outputs are compared.
    html += QStringLiteral("<p><strong>") + QCoreApplication::translate("ReportGenerator", "Создан")
            + QStringLiteral(":</strong> ")
            + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")) + QStringLiteral("</p>");
    if (!settingsNote_.isEmpty())
        html += QStringLiteral("<p><strong>") + QCoreApplication::translate("ReportGenerator", "Настройки")
                + QStringLiteral(":</strong> ") + HtmlText::escape(settingsNote_) + QStringLiteral("</p>");

    // The parts after the contents, built first: the contents list them.
    ReportNavigation body;
    QString rest;
    const QString sourcesTitle = QCoreApplication::translate("ReportGenerator", "Источники");
    // Only a format's own report gets this table, as it is filled from the format summary. The
    // same condition guards the server table and the first-page summary further down.
    if (formatReport) {
        rest += anchoredHeading(2, QStringLiteral("sources"), sourcesTitle);
        rest += createSourcesTable(summary);
        // Entered right after its heading and with the same anchor. The contents list the entries
        // in this order, so a part moved on the page needs its addEntry moved with it.
        addEntry(&body, QStringLiteral("sources"), sourcesTitle, 1, true);
    }
    const QString parametersTitle = QCoreApplication::translate("ReportGenerator", "Параметры");
    rest += anchoredHeading(2, QStringLiteral("parameters"), parametersTitle);
    rest += createParametersTable(version, report.sources, run.database, run.serviceOverhead);
    // This entry has to be added before generateSourcesContent appends those of the sources, which
    // in turn come before the totals.
    addEntry(&body, QStringLiteral("parameters"), parametersTitle, 1, true);
    // Sources follow each other: a page ends between steps or table rows,
    // never with a page left nearly empty.
    rest += generateSourcesContent(report, &body);
    const QString totalsTitle = QCoreApplication::translate("ReportGenerator", "Общий результат");
    rest += anchoredHeading(2, QStringLiteral("totals"), totalsTitle);
    rest += createGeneralResultsTable(report);
    addEntry(&body, QStringLiteral("totals"), totalsTitle, 1, true);
    if (formatReport) {
        // This heading has no anchor and no entry, so it appears neither in the navigation nor in
        // the contents; the totals heading above it is the nearest target.
        rest += QStringLiteral("<h3>") + QCoreApplication::translate("ReportGenerator", "Диск и ОЗУ сервера")
                + QStringLiteral("</h3>");
        rest += createServerTable(summary);
    }

    // The answer first: what the server needs, then the way to the working.
    ReportNavigation all;
    if (formatReport) {
        const QString summaryTitle = QCoreApplication::translate("ReportGenerator", "Сводка: что нужно серверу");
        // Goes in ahead of the body's entries because the summary is printed first. createSummary
        // writes the heading with the same anchor and title.
        addEntry(&all, QStringLiteral("summary"), summaryTitle, 1, true);
        html += createSummary(run, summary);
        const QString contentsTitle = QCoreApplication::translate("ReportGenerator", "Содержание");
        // Not listed, so the contents table does not name itself, but the entry is still there for
        // other users of the navigation.
        addEntry(&all, QStringLiteral("contents"), contentsTitle, 1, false);
        all.entries += body.entries;
        all.contentsAnchor = QStringLiteral("contents");
        html += anchoredHeading(2, all.contentsAnchor, contentsTitle);
        // Can only run once the entries of the body have been added: a table made earlier would
        // lack the sources and the totals. This is why rest is built before the summary and the
        // contents.
        html += createContentsTable(all);
    } else {
        // Any other report has no summary and no contents. Its navigation holds the body's entries
        // alone, and the contents anchor is not set.
        all.entries = body.entries;
    }
    html += rest;
    html += createHTMLFooter();
    // Only these two fields are copied. Assigning the whole of all would wipe the running head
    // that was set at the start.
    if (navigation) {
        navigation->entries = all.entries;
        navigation->contentsAnchor = all.contentsAnchor;
    }
    // Applied once, to the finished document, so the numbers of every part are covered and no
    // table has to care about line breaks inside them.
    return HtmlText::keepDigitGroups(html);
}

QString ReportDocument::createContentsTable(const ReportNavigation& navigation) const
{
    // Holds pointers into navigation.entries, not copies. They stay good because the navigation is
    // const here and outlives the loop.
    QVector<const ReportNavigation::Entry*> listed;
    for (const ReportNavigation::Entry& entry : navigation.entries) {
        if (entry.listed)
            listed.append(&entry);
    }
    // Down one column, then the next: a long list takes a third of the page, not all of it.
    const int columns = listed.size() > 24 ? 3 : listed.size() > 8 ? 2 : 1;
    // Division rounded up. With 25 listed entries there are 3 columns and (25 + 2) / 3 = 9 rows;
    // with 9 there are 2 columns and 5 rows. An empty list gives 0 rows and a table without any.
    const int rows = (listed.size() + columns - 1) / columns;
    // Each column is a pair of cells, title and page number, and the pairs share the width 80 to
    // 20. Whole-number division gives 26% and 6% for three columns, 96% together; two columns get
    // 40% and 10%.
    const QString titleWidth = QString::number(80 / columns) + QLatin1Char('%');
    const QString numberWidth = QString::number(20 / columns) + QLatin1Char('%');
    const QString cellStyle = QStringLiteral(" style='border: none; padding: 1px 6px;'");

    QString html = QStringLiteral("<table class='contents-table' width='100%'><tbody>");
    for (int row = 0; row < rows; ++row) {
        html += QStringLiteral("<tr>");
        for (int column = 0; column < columns; ++column) {
            // Entries run down a column, while HTML is written row by row. With 9 rows, row 0
            // takes the entries 0, 9 and 18.
            const int index = column * rows + row;
            if (index >= listed.size()) {
                // The last column may be short: with 25 entries in 27 places, 25 and 26 are blank.
                // The two empty cells keep the row as wide as the others. "%1" stands twice, so
                // one argument styles both.
                html += QStringLiteral("<td%1></td><td%1></td>").arg(cellStyle);
                continue;
            }
            const ReportNavigation::Entry& entry = *listed.at(index);
            html += QStringLiteral("<td width='%1'%2><a name='%3'></a>%4</td>")
                        .arg(titleWidth, cellStyle, ReportNavigation::linkAnchor(entry.anchor),
                             HtmlText::escape(entry.title));
            // No page number is known in this function, so the cell gets the placeholder. The
            // empty anchors in the two cells are made from the entry's own anchor, which lets the
            // title and the number be found separately for each entry.
            html += QStringLiteral("<td class='number' width='%1'%2><a name='%3'></a>%4</td>")
                        .arg(numberWidth, cellStyle, ReportNavigation::pageAnchor(entry.anchor),
                             ReportNavigation::pagePlaceholder());
        }
        html += QStringLiteral("</tr>");
    }
    html += QStringLiteral("</tbody></table>");
    return html;
}

// Prints the figures of the summary as they come and calculates none itself. The settings row, the
// capacity verdict and the notes below the table are the parts that depend on the run or on the
// plan.
QString ReportDocument::createSummary(const CalculationRun& run, const FormatSummary& summary) const
{
    const QStringList cellClasses{QStringLiteral("description"), QStringLiteral("result")};
    const QString blank = QStringLiteral(" ");
    const bool is4X = summary.format == StorageFormat::Format4X;

    // The settings that entered the run; the record sizes where the run
    // still has its inputs (a report alone has them only per source, with
    // the string part and time stamp added).
    QStringList settings;
    // The settings are gathered as plain text, joined with semicolons and escaped once, in the
    // last row of the table. Escaping a part here would escape it twice.
    settings << QCoreApplication::translate("ReportGenerator", "коэффициент UTF-8 для string — %1")
                    .arg(withBytes(tableCount(summary.coefString), summary.coefString));
    if (is4X)
        settings << QCoreApplication::translate("ReportGenerator", "размер секции ключей — %1")
                        .arg(tableCount(run.database.keySectionSize));
    else
        settings << QCoreApplication::translate("ReportGenerator", "средний размер идентификатора — %1")
                        .arg(withBytes(tableNumber(run.database.avgItemIdSize, 0), run.database.avgItemIdSize));
    // A run made by runOf has no sources and skips this, so the row then ends after the two
    // settings above.
    if (!run.inputs.sources.isEmpty()) {
        // One piece per data type, the label followed by the record size without decimals. The
        // unit stands once in the text around the list.
        QStringList sizes;
        for (const DataTypeConfig& config : run.inputs.dataTypes())
            sizes << typeLabel(config) + blank + tableNumber(config.recordSize, 0);
        settings << QCoreApplication::translate("ReportGenerator", "размеры записей, байт: %1")
                        .arg(sizes.join(QStringLiteral(", ")));
    }

    QList<QStringList> rows;
    // Every row has exactly two cells, to match the two classes above. Disk and RAM come first and
    // have their labels in bold too, as only the value column is bold by its class. The notes
    // below two of the figures say what they include and are chosen by format.
    rows << QStringList{strong(withMegabytes(QCoreApplication::translate("ReportGenerator", "Диск сервера"))),
                        strong(sizeCell(summary.disk))}
         << QStringList{strong(withMegabytes(QCoreApplication::translate("ReportGenerator", "ОЗУ сервера"))),
                        strong(sizeCell(summary.ram)) + cellNote(SizingSummaryText::ramIncludes(summary.format))}
         << QStringList{withMegabytes(QCoreApplication::translate("ReportGenerator", "«Общий объем» (как в окне)")),
                        sizeCell(summary.total) + cellNote(SizingSummaryText::totalIncludes(summary.format))}
         << QStringList{QCoreApplication::translate("ReportGenerator", "Источников"), tableCount(summary.sources.size())}
         << QStringList{QCoreApplication::translate("ReportGenerator", "Сигналов"), tableCount(summary.signalCount)}
         << QStringList{QCoreApplication::translate("ReportGenerator", "Записей в секунду"),
                        formatFrequency(summary.valuesPerSecond)}
         << QStringList{QCoreApplication::translate("ReportGenerator", "Глубина хранения (StorageDepth)"),
                        tableCount(summary.storageDepth) + blank + days()}
         << QStringList{QCoreApplication::translate("ReportGenerator", "Настройки расчёта"),
                        HtmlText::escape(settings.join(QStringLiteral("; ")))};

    // The anchor and the title have to equal those that assembleDocument enters for the summary;
    // otherwise the entry would lead nowhere or be named differently from its heading.
    QString html = anchoredHeading(2, QStringLiteral("summary"),
                                   QCoreApplication::translate("ReportGenerator", "Сводка: что нужно серверу"));
    html += HtmlTable::open(QStringLiteral("parameters-table"), QStringLiteral("80%"));
    html += HtmlTable::openHeader();
    html += HtmlTable::headerRow({QCoreApplication::translate("ReportGenerator", "Показатель"),
                                  QCoreApplication::translate("ReportGenerator", "Значение")},
                                 {QStringLiteral("35%"), QStringLiteral("65%")});
    html += HtmlTable::closeHeader();
    html += HtmlTable::openBody();
    // qAsConst keeps the loop from detaching the implicitly shared list, which would copy it for
    // nothing.
    for (const QStringList& row : qAsConst(rows))
        html += HtmlTable::row(row, QString(), cellClasses, QStringList());
    html += HtmlTable::closeBody();
    html += HtmlTable::close();

    // The plan view's verdict, once capacities are set.
    if (plan_.diskCapacityGB > 0.0 || plan_.ramCapacityGB > 0.0) {
        // One capacity above zero is enough to show the section, and then both lines are printed,
        // disk and RAM. The figures are given the plan settings, the run and the format before any
        // text is asked of them.
        PlanFigures figures;
        figures.setPlanSettings(plan_);
        figures.readRun(run);
        figures.setFormat(summary.format);
        html += QStringLiteral("<h3>") + QCoreApplication::translate("ReportGenerator", "Запас по ёмкости")
                + QStringLiteral("</h3>");
        html += QStringLiteral("<p class='verdict'>") + HtmlText::escape(figures.diskVerdictText(summary.format))
                + QStringLiteral("<br>") + HtmlText::escape(figures.ramVerdictText(summary.format))
                + QStringLiteral("</p>");
    }
    // These notes close every summary, with or without capacities. The last one tells the reader
    // why recalculating from the printed, rounded numbers can give a slightly different result.
    html += QStringLiteral("<p>") + HtmlText::escape(FigureFormat::binaryUnitsNote()) + blank
            + HtmlText::escape(FigureFormat::roundingNote()) + blank
            + HtmlText::escape(QCoreApplication::translate(
                "ReportGenerator", "Числа в строках формул округлены для чтения, а каждый результат посчитан по "
                                   "неокруглённым значениям, поэтому пересчёт по напечатанным числам может "
                                   "немного отличаться."))
            + QStringLiteral("</p>");
    return html;
}

// Settles the layout first: the units of the two approximation columns and the decimals of the
// rates are chosen from all figures, and only then are rows written. The header, the classes and
// the cells lambda follow the same two unit conditions and have to be changed together.
QString ReportDocument::createSourcesTable(const FormatSummary& summary) const
{
    // Each list starts with the total, so the total also has a say in the unit. Two sources of 600
    // GB each stay below a TB, but their 1200 GB total takes the disk column to TB.
    std::vector<double> disks{summary.disk};
    std::vector<double> rams{summary.ram};
    std::vector<double> rates{summary.valuesPerSecond};
    for (const SourceSummary& source : summary.sources) {
        disks.push_back(source.disk);
        rams.push_back(source.ram);
        rates.push_back(source.valuesPerSecond);
    }
    const ApproximationUnit diskUnit = approximationUnitOf(disks);
    const ApproximationUnit ramUnit = approximationUnitOf(rams);
    const int rateDecimals = frequencyDecimalsOf(rates);
    const QString number = QStringLiteral("result number");

    QStringList headers{QCoreApplication::translate("ReportGenerator", "Источник"),
                        QCoreApplication::translate("ReportGenerator", "Сигналов"),
                        QCoreApplication::translate("ReportGenerator", "Записей в секунду"),
                        withMegabytes(QCoreApplication::translate("ReportGenerator", "Диск"))};
    if (diskUnit != ApproximationUnit::None)
        headers << approximationHeader(diskUnit);
    headers << withMegabytes(QCoreApplication::translate("ReportGenerator", "ОЗУ"));
    if (ramUnit != ApproximationUnit::None)
        headers << approximationHeader(ramUnit);
    QStringList cellClasses{QStringLiteral("description")};
    // There are five fixed columns and up to two for approximations, so the table has 5 to 7.
    // Filling up to the header count spares a separate case for each combination; all but the
    // first are right-aligned numbers.
    while (cellClasses.size() < headers.size())
        cellClasses << number;

    // Makes the plain cells of one row for the sources and for the total alike, which keeps both
    // in step with the headers. The first cell is taken as finished markup; the other values are
    // raw and are formatted here.
    const auto cells = [&](const QString& first, qint64 signalCount, double rate, double disk, double ram) {
        QStringList row{first, tableCount(signalCount), tableNumber(rate, rateDecimals),
                        FigureFormat::megabytes(disk)};
        if (diskUnit != ApproximationUnit::None)
            row << approximationCell(disk, diskUnit);
        row << FigureFormat::megabytes(ram);
        if (ramUnit != ApproximationUnit::None)
            row << approximationCell(ram, ramUnit);
        return row;
    };

    QString html = HtmlTable::open(QStringLiteral("results-table"), QStringLiteral("90%"));
    html += HtmlTable::openHeader();
    // No widths are given, as the number of columns varies and fixed percentages would fit only
    // one of the layouts.
    html += HtmlTable::headerRow(headers, QStringList());
    html += HtmlTable::closeHeader();
    html += HtmlTable::openBody();
    for (const SourceSummary& source : summary.sources) {
        // The number, and the name the user gave the source after it.
        const QString shownNumber = source.name.isEmpty()
                                        ? QString::number(source.number)
                                        : QString::number(source.number) + QStringLiteral(" — ")
                                              + HtmlText::escape(source.name);
        html += HtmlTable::row(cells(shownNumber, source.signalCount, source.valuesPerSecond, source.disk, source.ram),
                               QString(), cellClasses, QStringList());
    }
    // The run's totals, not sums of the rounded rows; 4X RAM with its cache once.
    QStringList total = cells(strong(QCoreApplication::translate("ReportGenerator", "Итого")), summary.signalCount,
                              summary.valuesPerSecond, summary.disk, summary.ram);
    // Starts at 1 because the first cell was already made bold when it was passed in; from 0 it
    // would be wrapped twice.
    for (int i = 1; i < total.size(); ++i)
        total[i] = strong(total.at(i));
    html += HtmlTable::row(total, QStringLiteral("total-row"), cellClasses, QStringList());
    html += HtmlTable::closeBody();
    html += HtmlTable::close();
    // Explains why the RAM rows do not add up to the RAM total. By the rule in the note, two
    // sources with a Vmax of 100 MB and 50 MB and a max_size of 200 MB give 350 MB, not 150 and
    // not 550. Without a shared cache the note is left out.
    if (summary.sharedCache > 0.0)
        html += QStringLiteral("<p>")
                + HtmlText::escape(QCoreApplication::translate(
                    "ReportGenerator", "ОЗУ источника 4X — его Vmax. Кэш max_size база данных держит один раз, "
                                       "а не в каждом источнике, поэтому он входит только в итог ОЗУ."))
                + HtmlText::escape(QStringLiteral(" ")
                                   + QCoreApplication::translate("ReportGenerator", "Итог ОЗУ — с max_size (%1 %2) один раз.")
                                         .arg(tableNumber(summary.sharedCache, 0), megabytes()))
                + QStringLiteral("</p>");
    return html;
}

// Reads the same summary object as the first page, so the two places cannot disagree. The unit
// stands in the header of the value column.
QString ReportDocument::createServerTable(const FormatSummary& summary) const
{
    const QStringList cellClasses{QStringLiteral("description"), QStringLiteral("result")};
    QString html = HtmlTable::open(QStringLiteral("results-table"), QStringLiteral("60%"));
    html += HtmlTable::openHeader();
    html += HtmlTable::headerRow({QCoreApplication::translate("ReportGenerator", "Показатель"),
                                  withMegabytes(QCoreApplication::translate("ReportGenerator", "Значение"))},
                                 {QStringLiteral("50%"), QStringLiteral("50%")});
    html += HtmlTable::closeHeader();
    html += HtmlTable::openBody();
    html += HtmlTable::row({QCoreApplication::translate("ReportGenerator", "Диск сервера"), sizeCell(summary.disk)},
                           QString(), cellClasses, QStringList());
    html += HtmlTable::row({QCoreApplication::translate("ReportGenerator", "ОЗУ сервера"), sizeCell(summary.ram)},
                           QString(), cellClasses, QStringList());
    // The first page's three figures again, so the last page answers too.
    html += HtmlTable::row({QCoreApplication::translate("ReportGenerator", "Общий объем"), sizeCell(summary.total)},
                           QString(), cellClasses, QStringList());
    html += HtmlTable::closeBody();
    html += HtmlTable::close();
    return html;
}

// Picks the rows by the exact version name and then writes whichever were collected. The values
// are formatted here, each with its own unit, since the rows mix megabytes, days, seconds and
// plain counts.
QString ReportDocument::createParametersTable(const QString& version, const std::vector<SourceConfig>& sources,
                                              const DatabaseConfig& dbConfig, int serviceOverhead) const
{
    // The table has one line for this coefficient and takes it from the first source. A report
    // without sources shows 0, and front() is not called on the empty vector.
    const int coefString = sources.empty() ? 0 : sources.front().coefString;
    const QString blank = QStringLiteral(" ");
    // Six significant digits would print a Duration of 1234567 s as
    // "1.23457e+06"; fifteen keep every whole number the inputs allow.
    const auto wholeOrFraction = [](double value) { return FigureFormat::grouped(QString::number(value, 'g', 15)); };
    const QStringList cellClasses{QStringLiteral("description"), QStringLiteral("result")};

    QList<QStringList> rows;
    // Exact names only: a report of any other version gets an empty table.
    if (version == storageFormatName(StorageFormat::Format4X)) {
        // The interval cell is the one that arrives as ready markup from frequencyToString, so the
        // row must not be escaped as a whole.
        rows << QStringList{QCoreApplication::translate("ReportGenerator", "Размер блока данных (chunk_size)"),
                            tableNumber(dbConfig.chunkSize, 0) + blank + megabytes()}
             << QStringList{QCoreApplication::translate("ReportGenerator", "Глубина хранения (StorageDepth)"),
                            tableCount(dbConfig.storageDepth) + blank + days()}
             << QStringList{QCoreApplication::translate("ReportGenerator", "Примерный интервал между записями"),
                            frequencyToString(serviceOverhead)}
             << QStringList{QCoreApplication::translate("ReportGenerator", "Максимальный размер кэша (max_size)"),
                            tableNumber(dbConfig.maxSize, 0) + blank + megabytes()}
             << QStringList{QCoreApplication::translate("ReportGenerator",
                                                        "Коэффициент UTF-8 для сигналов типа string"),
                            withBytes(tableCount(coefString), coefString)}
             << QStringList{QCoreApplication::translate("ReportGenerator", "Размер секции ключей"),
                            tableCount(dbConfig.keySectionSize)};
    } else if (version == storageFormatName(StorageFormat::Format3X)) {
        // Duration and the average identifier size may have a fraction and go through
        // wholeOrFraction; the depths and the storage time are printed as counts.
        rows << QStringList{QCoreApplication::translate("ReportGenerator", "Глубина хранения (StorageDepth)"),
                            tableCount(dbConfig.storageDepth) + blank + days()}
             << QStringList{QCoreApplication::translate("ReportGenerator",
                                                        "Глубина активного хранения (ActiveStorageDepth)"),
                            tableCount(dbConfig.activeStorageDepth) + blank + days()}
             << QStringList{QCoreApplication::translate("ReportGenerator", "Коэффициент сжатия (CompressRatio)"),
                            tableNumber(dbConfig.compressRatio, 2)}
             << QStringList{QCoreApplication::translate("ReportGenerator", "Время хранения (T)"),
                            tableCount(dbConfig.storageTime) + blank + seconds()}
             << QStringList{QCoreApplication::translate("ReportGenerator", "Временной интервал (Duration)"),
                            wholeOrFraction(dbConfig.duration) + blank + seconds()}
             << QStringList{QCoreApplication::translate("ReportGenerator",
                                                        "Коэффициент UTF-8 для сигналов типа string"),
                            withBytes(tableCount(coefString), coefString)}
             << QStringList{QCoreApplication::translate("ReportGenerator",
                                                        "Средний размер идентификатора (AvgItemIdSize)"),
                            withBytes(wholeOrFraction(dbConfig.avgItemIdSize), dbConfig.avgItemIdSize)};
    }

    // The frame is written even when no row was collected. The parameters heading and its contents
    // entry exist in every report, so there is always something under them.
    QString html = HtmlTable::open(QStringLiteral("parameters-table"), QStringLiteral("60%"));
    html += HtmlTable::openHeader();
    html += HtmlTable::headerRow({QCoreApplication::translate("ReportGenerator", "Название"),
                                  QCoreApplication::translate("ReportGenerator", "Значение")},
                                 {QStringLiteral("50%"), QStringLiteral("50%")});
    html += HtmlTable::closeHeader();
    html += HtmlTable::openBody();
    for (const QStringList& row : qAsConst(rows))
        html += HtmlTable::row(row, QString(), cellClasses, QStringList());
    html += HtmlTable::closeBody();
    html += HtmlTable::close();
    return html;
}

// Sorts the flat lists of the report by source and then writes one section per source: parameters,
// data types, steps, results. The navigation gets an entry for each source, followed by those of
// its steps, so the entries come in the order of the page.
QString ReportDocument::generateSourcesContent(const CalculationReport& report, ReportNavigation* navigation) const
{
    // The maps put the sources in ascending order of their number, whatever order the report has
    // them in. Within a source, push_back keeps the report's order, which the step numbers and the
    // sums rely on.
    std::map<int, std::vector<CalculationStep>> stepsBySource;
    std::map<int, std::vector<MemoryResult>> resultsBySource;
    std::map<int, std::vector<DataTypeInfo>> dataTypesBySource;
    std::map<int, SourceConfig> sourcesByIndex;
    for (const CalculationStep& step : report.steps)
        stepsBySource[step.sourceIndex].push_back(step);
    for (const MemoryResult& result : report.results)
        resultsBySource[result.sourceIndex].push_back(result);
    for (const DataTypeInfo& dataType : report.dataTypes)
        dataTypesBySource[dataType.sourceIndex].push_back(dataType);
    // Assignment, not insertion: if two entries have the same index, the later one counts.
    for (const SourceConfig& source : report.sources)
        sourcesByIndex[source.sourceIndex] = source;

    const bool isThreeX = QString::fromStdString(report.version) == storageFormatName(StorageFormat::Format3X);

    QString html;
    // The steps decide which sources get a section. Data types or results of a source without
    // steps are not printed here.
    for (const auto& [sourceIndex, steps] : stepsBySource) {
        // find is used instead of the index operator, which would insert an empty configuration
        // for a source that has none and make it look present.
        const auto source = sourcesByIndex.find(sourceIndex);
        html += anchoredHeading(2, sourceAnchor(sourceIndex), sourceTitle(sourceIndex, report.sourceNames));
        // The same anchor as in the heading, but the plain title, because the contents table
        // escapes it later.
        addEntry(navigation, sourceAnchor(sourceIndex), plainSourceTitle(sourceIndex, report.sourceNames), 1, true);

        // A source without a stored configuration simply has no parameters part; its steps and
        // results are still printed.
        if (source != sourcesByIndex.end()) {
            const SourceConfig& config = source->second;
            // Alarms have to be switched on and have both a positive rate and a positive size. A
            // source with a rate of 5 but a size of 0 shows neither of the two rows.
            const bool showAlarms =
                config.alarmsEnabled && config.alarmFrequency > 0 && config.avgAlarmDataSize > 0;
            // The table has a redundancy row for 3X and alarm rows for either format. When neither
            // applies it would be empty, so the heading is left out along with it.
            if (isThreeX || showAlarms) {
                html += QStringLiteral("<h3>")
                        + QCoreApplication::translate("ReportGenerator", "Параметры источника")
                        + QStringLiteral("</h3>");
                html += createSourceParametersTable(config, isThreeX, showAlarms);
            }
        }

        const auto dataTypes = dataTypesBySource.find(sourceIndex);
        if (dataTypes != dataTypesBySource.end() && !dataTypes->second.empty()) {
            html += QStringLiteral("<h3>")
                    + QCoreApplication::translate("ReportGenerator", "Распределение сигналов по типам данных")
                    + QStringLiteral("</h3>");
            html += createDataTypesTable(dataTypes->second);
        }

        html += QStringLiteral("<h3>") + QCoreApplication::translate("ReportGenerator", "Пошаговые вычисления")
                + QStringLiteral("</h3>");
        // The navigation is passed on so that the steps are entered directly behind their source.
        html += createSteps(steps, navigation, sourceIndex);

        const auto results = resultsBySource.find(sourceIndex);
        if (results != resultsBySource.end() && !results->second.empty()) {
            // The source's own total, unrounded, as the last page gives it.
            const double sum = sumOf(results->second);
            html += QStringLiteral("<h3>")
                    + QCoreApplication::translate("ReportGenerator", "Результаты расчета по источнику")
                    + QStringLiteral("</h3>");
            html += createResultsTable(results->second, sum);
        }
    }
    return html;
}

// Its two flags choose the rows. With both false only the header would remain, which the caller
// avoids by not calling it then.
QString ReportDocument::createSourceParametersTable(const SourceConfig& source, bool showRedundancy,
                                                    bool showAlarms) const
{
    const QStringList cellClasses{QStringLiteral("description"), QStringLiteral("result")};

    QString html = HtmlTable::open(QStringLiteral("parameters-table"), QStringLiteral("60%"));
    html += HtmlTable::openHeader();
    html += HtmlTable::headerRow({QCoreApplication::translate("ReportGenerator", "Параметр"),
                                  QCoreApplication::translate("ReportGenerator", "Значение")},
                                 {QStringLiteral("51%"), QStringLiteral("49%")});
    html += HtmlTable::closeHeader();
    html += HtmlTable::openBody();
    if (showRedundancy) {
        html += HtmlTable::row({QCoreApplication::translate("ReportGenerator",
                                                            "Множитель резервирования (RedundancyScaleFactor)"),
                                tableCount(source.redundancyScaleFactor)},
                               QString(), cellClasses, QStringList());
    }
    // generateSourcesContent sets showAlarms only when rate and size are both positive, so there
    // the two alarm rows appear together. The tests here keep a zero row out for any other caller
    // as well.
    if (showAlarms && source.alarmFrequency > 0) {
        html += HtmlTable::row({QCoreApplication::translate("ReportGenerator", "Средняя частота алармов"),
                                formatFrequency(source.alarmFrequency) + QStringLiteral(" ")
                                    + QCoreApplication::translate("ReportGenerator", "записей/сек")},
                               QString(), cellClasses, QStringList());
    }
    // The word form is chosen from the value passed through FigureFormat::shown with 0 decimals,
    // the same number of decimals as the text. A raw 1.2 would never equal 1.0 in withBytes,
    // whatever is printed before the word.
    if (showAlarms && source.avgAlarmDataSize > 0) {
        // The last letter of the label is a Latin "a"; the catalogue uses the same text.
        html += HtmlTable::row({QCoreApplication::translate("ReportGenerator", "Средний размер алармa"),
                                withBytes(tableNumber(source.avgAlarmDataSize, 0),
                                          FigureFormat::shown(source.avgAlarmDataSize, 0))},
                               QString(), cellClasses, QStringList());
    }
    html += HtmlTable::closeBody();
    html += HtmlTable::close();
    return html;
}

// Goes over the types twice: first to find the decimals of the rate column, then to write the rows
// and add up the totals. Entries that are skipped in the second pass are left out of the printed
// totals too, so these match the rows above them.
QString ReportDocument::createDataTypesTable(const std::vector<DataTypeInfo>& dataTypes) const
{
    if (dataTypes.empty()) {
        qCDebug(lcReportDocument) << "Нет типов данных для отображения.";
        return QStringLiteral("<p>Нет типов данных для отображения</p>\n");
    }

    const QStringList cellClasses{QStringLiteral("description"), QStringLiteral("result number"),
                                  QStringLiteral("result number"), QStringLiteral("result number")};
    // One number of decimals for the whole rate column, its total's included.
    std::vector<double> rates;
    double allRates = 0.0;
    for (const DataTypeInfo& dataType : dataTypes) {
        rates.push_back(dataType.frequency);
        // The frequency is per signal, so the total weighs it by the count: 10 signals at 0.5 and
        // 4 at 2 records per second give 5 + 8 = 13.
        allRates += dataType.count * dataType.frequency;
    }
    rates.push_back(allRates);
    const int rateDecimals = frequencyDecimalsOf(rates);
    const QString quarter = QStringLiteral("25%");

    QString html = HtmlTable::open(QStringLiteral("data-types-table"), QStringLiteral("60%"));
    html += HtmlTable::openHeader();
    html += HtmlTable::headerRow({QCoreApplication::translate("ReportGenerator", "Тип данных"),
                                  QCoreApplication::translate("ReportGenerator", "Количество"),
                                  QCoreApplication::translate("ReportGenerator", "Частота, записей/сек"),
                                  QCoreApplication::translate("ReportGenerator", "Размер записи, байт")},
                                 {quarter, quarter, quarter, quarter});
    html += HtmlTable::closeHeader();
    html += HtmlTable::openBody();

    int totalCount = 0;
    double totalRate = 0.0;
    double weightedSize = 0.0;
    for (std::size_t i = 0; i < dataTypes.size(); ++i) {
        const DataTypeInfo& dataType = dataTypes[i];
        // Each of the four tests logs and skips one entry instead of giving up the table; the
        // first three name the index.
        if (dataType.name.empty()) {
            qCDebug(lcReportDocument).noquote() << QStringLiteral("Тип данных имеет пустое имя на индексе: %1.").arg(i);
            continue;
        }
        if (dataType.count < 0) {
            qCDebug(lcReportDocument).noquote()
                << QStringLiteral("Количество сигналов типа данных отрицательное на индексе: %1.").arg(i);
            continue;
        }
        // A NaN size is not below zero and passes this test; isValidNumber right after it is there
        // for such values.
        if (dataType.recordSize < 0) {
            qCDebug(lcReportDocument).noquote()
                << QStringLiteral("Количество байт на запись типа данных отрицательное на индексе: %1.").arg(i);
            continue;
        }
        if (!isValidNumber(dataType.recordSize)) {
            qCDebug(lcReportDocument) << "Пропуск типа данных с недопустимым размером";
            continue;
        }
        totalCount += dataType.count;
        totalRate += dataType.count * dataType.frequency;
        // Collects the bytes for the average: 10 signals of 8 bytes and 30 of 16 give 80 + 480 =
        // 560, and 560 / 40 signals = 14. When no signals were counted the average is set to 0,
        // which avoids dividing by zero.
        weightedSize += dataType.count * dataType.recordSize;

        // The exact name "string" is the one type that shows its length, as its record size
        // depends on it. The name is escaped when the row is made.
        const QString name =
            dataType.name == "string"
                ? QCoreApplication::translate("ReportGenerator", "string (длина %1)").arg(dataType.stringLength)
                : QString::fromStdString(dataType.name);
        html += HtmlTable::row({HtmlText::escape(name), tableCount(dataType.count),
                                tableNumber(dataType.frequency, rateDecimals), tableNumber(dataType.recordSize, 0)},
                               QString(), cellClasses, QStringList());
    }

    // Weighted by signal count, not by write rate.
    const double average = totalCount > 0 ? weightedSize / totalCount : 0.0;
    // The rates are summed, while the sizes get an average, marked with a tilde and a word in
    // brackets so it is not taken for a sum.
    html += HtmlTable::row({strong(QCoreApplication::translate("ReportGenerator", "Итого")),
                            strong(tableCount(totalCount)), strong(tableNumber(totalRate, rateDecimals)),
                            QStringLiteral("<strong>~") + tableNumber(average, 2) + QStringLiteral(" (")
                                + QCoreApplication::translate("ReportGenerator", "среднее")
                                + QStringLiteral(")</strong>")},
                           QStringLiteral("total-row"), cellClasses, QStringList());
    html += HtmlTable::closeBody();
    html += HtmlTable::close();
    return html;
}

// Each step gives a heading and, when its formula can be split, a line with symbols and a line
// with numbers and the result. A formula "A = B + C = 2 + 3" becomes "A = B + C" and then "A = 2 +
// 3 =" followed by the step's value. The value comes from the step itself and is not calculated
// from the text.
QString ReportDocument::createSteps(const std::vector<CalculationStep>& steps, ReportNavigation* navigation,
                                   int sourceNumber) const
{
    if (steps.empty()) {
        qCDebug(lcReportDocument) << "Нет шагов для отображения.";
        return QStringLiteral("<p>Нет шагов для отображения</p>\n");
    }

    // The spaces belong to the separator, so an equals sign written without them does not split a
    // formula.
    const QString separator = QStringLiteral(" = ");
    QString html;
    int number = 1;
    for (const CalculationStep& step : steps) {
        const QString title = QStringLiteral("%1. %2").arg(QString::number(number), displayText(step));
        // The list grows with every entry, so its size differs for each step and makes the anchor
        // unique, while the printed number may repeat. The heading and the entry use the same
        // anchor string.
        if (navigation) {
            // Steps without a formula keep their number, so their anchor takes their place in the list.
            const QString anchor = sourceAnchor(sourceNumber) + QStringLiteral("-step-%1").arg(navigation->entries.size());
            html += anchoredHeading(4, anchor, HtmlText::escape(title)) + QStringLiteral("\n");
            // Level 2 places the step under its source, and listed is false: the contents table
            // would otherwise hold every step of every source.
            addEntry(navigation, anchor, title, 2, false);
        } else {
            html += QStringLiteral("<h4>%1</h4>\n").arg(HtmlText::escape(title));
        }

        // Symbols are translated before the formula is split and escaped, so that all the lines
        // made from it use the same names.
        const QString formula = translateFormulaSymbols(QString::fromStdString(step.formula));
        const int position = formula.indexOf(separator);
        // No separator gives -1, and a separator at the very start gives 0, which leaves nothing
        // on the left. Either way only the heading is shown, and the number is not advanced.
        if (position <= 0)
            continue;

        const QString left = HtmlText::escape(formula.left(position));
        const QString rest = formula.mid(position + separator.size());
        const QStringList parts = rest.split(separator, Qt::KeepEmptyParts);
        // A formula with a single equals sign has no separate numeric part: for "A = B", both
        // lines show B. Any parts after the second are not printed.
        const QString symbolic = parts.size() >= 2 ? parts.at(0) : rest;
        const QString numeric = parts.size() >= 2 ? parts.at(1) : rest;

        html += QStringLiteral("<div style='margin-left: 120px;'><p class='formula'>%1 = %2</p></div>")
                    .arg(left, HtmlText::escape(symbolic));
        // The two templates differ only in the sign before the result, "≈" or "=". All values are
        // filled in by one arg call, so percent signs within a formula are not taken for
        // placeholders.
        const QString resultLine =
            step.isApproximate
                ? QStringLiteral("<div style='margin-left: 160px;'><p><span class='formula'> %1 = %2 ≈ </span>"
                                 "<span class='formula-result'>%3 %4</span></p></div>")
                : QStringLiteral("<div style='margin-left: 160px;'><p><span class='formula'> %1 = %2 = </span>"
                                 "<span class='formula-result'>%3 %4</span></p></div>");
        html += resultLine.arg(left, HtmlText::escape(numeric), formatNumber(step.value, 2), megabytes());
        // Added only to this figure, whose value counts the cache for the one source; readers who
        // add up the sources' values would otherwise count it repeatedly.
        if (step.id == FigureId::TotalRAM) {
            // Forty of these lines would add up to forty caches.
            html += QStringLiteral("<div style='margin-left: 160px;'><p>%1</p></div>")
                        .arg(HtmlText::escape(QCoreApplication::translate(
                            "ReportGenerator", "Это ОЗУ источника, будь он в базе данных один. Кэш max_size база "
                                               "данных держит один раз: ОЗУ сервера — сумма Vmax всех источников "
                                               "и max_size (см. сводку на первой странице).")));
        }
        ++number;
    }
    return html;
}

// Checks its input, turns each result into a pair of label and megabytes, and leaves layout and
// total to sizesTable. The total is given by the caller and printed as given, not added up again
// from the rows.
QString ReportDocument::createResultsTable(const std::vector<MemoryResult>& results, double totalSize) const
{
    if (results.empty()) {
        qCDebug(lcReportDocument) << "Нет результатов для отображения.";
        return QStringLiteral("<p>Нет результатов для отображения</p>\n");
    }
    // NaN is not below zero, so it passes this test and is stopped by the next one. Both return a
    // paragraph in place of the table.
    if (totalSize < 0) {
        qCDebug(lcReportDocument) << "Орицательный общий размер";
        return QStringLiteral("<p>Отрицательный общий размер\n</p>");
    }
    if (!isValidNumber(totalSize)) {
        qCDebug(lcReportDocument) << "Невалидное значение общего размера";
        return QStringLiteral("<p>Невалидное значение общего размера\n</p>");
    }

    QVector<QPair<QString, double>> rows;
    for (const MemoryResult& result : results) {
        if (!isValidNumber(result.value)) {
            qCDebug(lcReportDocument) << "Пропуск результата с недопустимым размером";
            continue;
        }
        // Escaped at this point because sizesTable writes the first cell as it is. The number
        // stays raw, so that the column's unit can be chosen from exact values.
        rows.append({HtmlText::escape(displayText(result)), result.value});
    }
    return sizesTable({QCoreApplication::translate("ReportGenerator", "Описание"),
                       QCoreApplication::translate("ReportGenerator", "Размер, МБ")},
                      rows, totalSize);
}

QString ReportDocument::createGeneralResultsTable(const CalculationReport& report) const
{
    // Each source's results added up unrounded; the total is the report's
    // own, never a sum of the rounded rows.
    std::map<int, double> totals;
    // The first access to a source creates its sum as 0.0. The map also puts the rows in ascending
    // order of the source number.
    for (const MemoryResult& result : report.results)
        totals[result.sourceIndex] += result.value;
    QVector<QPair<QString, double>> rows;
    // The rows come from the results, not from the steps, so a source that has only results is
    // listed here too. sourceTitle has already escaped the label.
    for (const auto& [sourceIndex, sum] : totals)
        rows.append({sourceTitle(sourceIndex, report.sourceNames), sum});
    return sizesTable({QCoreApplication::translate("ReportGenerator", "Источник"),
                       QCoreApplication::translate("ReportGenerator", "Общий размер, МБ")},
                      rows, report.totalSize);
}

// Shared by the table of one source and the one of all sources. It expects labels as markup and
// figures in unrounded megabytes, and adds the approximation column only when some figure is large
// enough for it.
QString ReportDocument::sizesTable(const QStringList& headers, const QVector<QPair<QString, double>>& rows,
                                   double total) const
{
    // The total is included, as it is often the only figure to reach the next unit; the rows then
    // use that unit as well.
    std::vector<double> sizes{total};
    for (const auto& row : rows)
        sizes.push_back(row.second);
    const ApproximationUnit unit = approximationUnitOf(sizes);
    const bool approximated = unit != ApproximationUnit::None;
    // There are always three classes. In a table of two columns the third goes unused, since
    // HtmlTable::row looks up a class only for a cell that exists.
    const QStringList cellClasses{QStringLiteral("description"), QStringLiteral("result number"),
                                  QStringLiteral("result number")};

    QStringList allHeaders = headers;
    // Both sets of widths add up to 100%: 50 and 50, or 50, 30 and 20 when the approximation
    // column takes its share from the sizes.
    QStringList widths{QStringLiteral("50%"), QStringLiteral("50%")};
    if (approximated) {
        allHeaders << approximationHeader(unit);
        widths = QStringList{QStringLiteral("50%"), QStringLiteral("30%"), QStringLiteral("20%")};
    }
    const auto cells = [&](const QString& first, double megabytes, bool bold) {
        QStringList row{first, FigureFormat::megabytes(megabytes)};
        if (approximated)
            row << approximationCell(megabytes, unit);
        // Works on the finished row through references, so every cell of the total is wrapped, the
        // label included. That is why the label is passed in without strong.
        if (bold) {
            for (QString& cell : row)
                cell = strong(cell);
        }
        return row;
    };

    QString html = HtmlTable::open(QStringLiteral("results-table"), QStringLiteral("60%"));
    html += HtmlTable::openHeader();
    html += HtmlTable::headerRow(allHeaders, widths);
    html += HtmlTable::closeHeader();
    html += HtmlTable::openBody();
    // The column headers name the units.
    for (const auto& row : rows)
        html += HtmlTable::row(cells(row.first, row.second, false), QString(), cellClasses, QStringList());
    html += HtmlTable::row(cells(QCoreApplication::translate("ReportGenerator", "Общий объем"), total, true),
                           QStringLiteral("total-row"), cellClasses, QStringList());
    html += HtmlTable::closeBody();
    html += HtmlTable::close();
    return html;
}

// Prefers the translated text of the table and falls back to the description stored with the step,
// which is shown untranslated. The result is plain text, and callers escape it.
QString ReportDocument::displayText(const CalculationStep& step)
{
    // kTranslationContext has to match the context in the QT_TRANSLATE_NOOP marks of the table;
    // with another one the lookup would find no entry and give the Russian text.
    const FigureDisplayText* texts = displayTextsOf(step.id);
    return texts ? QCoreApplication::translate(kTranslationContext, texts->step)
                 : QString::fromStdString(step.description);
}

QString ReportDocument::displayText(const MemoryResult& result)
{
    // Two tests are needed, as an entry may exist without a result text: PAR has one, while
    // DataSizeEstimation has null there and would show the result's own name.
    const FigureDisplayText* texts = displayTextsOf(result.id);
    return texts && texts->result ? QCoreApplication::translate(kTranslationContext, texts->result)
                                  : QString::fromStdString(result.name);
}
