#include "report/report_generator.h"

#include "core/storage_format.h"

// The document half of the report: frame, tables, formatting and step texts.
// It opens no file and no box; report_output.cpp checks, prints and reports.

#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>

#include <cmath>
#include <map>

namespace {

Q_LOGGING_CATEGORY(lcReportDocument, "lumetra.report.document")

const char kTranslationContext[] = "ReportGenerator";
const QString kPageBreak = QStringLiteral("<p style='page-break-before: always;'></p>");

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
    const int form = value == 1.0 ? 1 : 2;
    return number + QStringLiteral(" ") + QCoreApplication::translate("ReportGenerator", "байт", "after a number", form);
}

QString seconds()
{
    return QCoreApplication::translate("ReportGenerator", "сек");
}

QString strong(const QString& text)
{
    return QStringLiteral("<strong>") + text + QStringLiteral("</strong>");
}

// The value formatNumber shows: rounded up to the last decimal, unless it is
// on that decimal already but for the noise of binary fractions.
double roundUpShown(double value, int precision)
{
    const double factor = std::pow(10.0, precision);
    const double scaled = value * factor;
    if (!std::isfinite(scaled)) {
        // Far beyond any fraction of the last decimal: nothing to round.
        return value;
    }
    const double nearest = std::round(scaled);
    const double taken = std::fabs(scaled - nearest) < 0.00001 ? nearest : std::ceil(scaled);
    // Adding zero turns a negative zero (from rounding up a tiny negative
    // value) into a plain zero, so no "-0.00" appears.
    return taken / factor + 0.0;
}

// The total of sizes as their rows show them (each rounded up to hundredths),
// so that the printed rows add up to the printed total. Whole hundredths add
// up exactly in a double below 2^53.
double sumAsShown(const std::vector<double>& values)
{
    double hundredths = 0.0;
    double sum = 0.0;
    for (const double value : values) {
        const double shown = roundUpShown(value, 2);
        sum += shown;
        hundredths += std::round(shown * 100.0);
    }
    return std::fabs(hundredths) < 9.0e15 ? hundredths / 100.0 : sum;
}

// The 3X formulas name their terms in Russian; the English report uses the
// symbols its headings give them. Longer symbols that contain a shorter one come first.
const char* const kFormulaSymbols[] = {
    QT_TRANSLATE_NOOP("ReportGenerator", "РХДАР"), QT_TRANSLATE_NOOP("ReportGenerator", "РСДАО"),
    QT_TRANSLATE_NOOP("ReportGenerator", "РФОИ"),  QT_TRANSLATE_NOOP("ReportGenerator", "ОРБД"),
    QT_TRANSLATE_NOOP("ReportGenerator", "РАР"),   QT_TRANSLATE_NOOP("ReportGenerator", "РХД"),
    QT_TRANSLATE_NOOP("ReportGenerator", "РСД"),
};

QString translateFormulaSymbols(QString formula)
{
    for (const char* symbol : kFormulaSymbols) {
        const QString local = QString::fromUtf8(symbol);
        const QString shown = QCoreApplication::translate("ReportGenerator", symbol);
        if (shown != local)
            formula.replace(local, shown);
    }
    return formula;
}

// Key contained in a step description or result name, and the display text
// it selects. Longer keys that contain a shorter one come first.
struct DescriptionMapping {
    const char* key;
    const char* displayText;
};

const DescriptionMapping kDescriptionMappings[] = {
    {"Среднесуточный объём данных",
     QT_TRANSLATE_NOOP("ReportGenerator", "Среднесуточный объём данных (PerDayVolumeSizeEstimation)")},
    {"Оценка объёма хранимых данных",
     QT_TRANSLATE_NOOP("ReportGenerator", "Оценка объёма хранимых данных (DataSizeEstimation)")},
    {"Верхняя граница оперативной памяти",
     QT_TRANSLATE_NOOP("ReportGenerator", "Верхняя граница оперативной памяти (Vmax)")},
    {"Оперативная память - верхняя граница",
     QT_TRANSLATE_NOOP("ReportGenerator", "Оперативная память - верхняя граница (Vmax)")},
    {"Общий объем оперативной памяти", QT_TRANSLATE_NOOP("ReportGenerator", "Общий объем оперативной памяти")},
    {"Верхний предел потребляемого объема памяти",
     QT_TRANSLATE_NOOP("ReportGenerator", "Верхний предел потребляемого объема памяти блоком кластеризации")},
    {"Размер файла реестра объектов", QT_TRANSLATE_NOOP("ReportGenerator", "Размер файла реестра объектов 'objects'")},
    {"Оценка размера журнала транзакций",
     QT_TRANSLATE_NOOP("ReportGenerator", "Оценка размера журнала транзакций 'tx' (TxLogUsedSpaceSizeEstimation)")},
    {"Оценка объёма служебных файлов",
     QT_TRANSLATE_NOOP("ReportGenerator", "Оценка объёма служебных файлов (ServiceSizeEstimation)")},
    {"Размер служебных файлов", QT_TRANSLATE_NOOP("ReportGenerator", "Размер служебных файлов (ServiceSizeEstimation)")},
    {"Общий объём базы данных",
     QT_TRANSLATE_NOOP("ReportGenerator", "Общий объём базы данных (DatabaseSizeEstimation)")},
    {"Общий объем базы данных",
     QT_TRANSLATE_NOOP("ReportGenerator", "Общий объём базы данных (DatabaseSizeEstimation)")},
    {"Общий размер базы данных (ОРБД)", QT_TRANSLATE_NOOP("ReportGenerator", "Общий размер базы данных (ОРБД)")},
    {"Общий размер базы данных",
     QT_TRANSLATE_NOOP("ReportGenerator", "Общий размер базы данных (DatabaseSizeEstimation)")},
    {"Суточный объем истории значений", QT_TRANSLATE_NOOP("ReportGenerator", "Суточный объем истории значений")},
    {"Суточный объем истории алармов", QT_TRANSLATE_NOOP("ReportGenerator", "Суточный объем истории алармов")},
    {"Общий суточный объем данных", QT_TRANSLATE_NOOP("ReportGenerator", "Общий суточный объем данных")},
    {"Размер архивного раздела", QT_TRANSLATE_NOOP("ReportGenerator", "Размер архивного раздела (РАР)")},
    {"Архивный раздел", QT_TRANSLATE_NOOP("ReportGenerator", "Архивный раздел (РАР)")},
    {"Размер активного раздела", QT_TRANSLATE_NOOP("ReportGenerator", "Размер активного раздела (РХДАР)")},
    {"Активный раздел", QT_TRANSLATE_NOOP("ReportGenerator", "Активный раздел (РХДАР)")},
    {"Размер файла основного индекса", QT_TRANSLATE_NOOP("ReportGenerator", "Размер файла основного индекса (РФОИ)")},
    {"Файл основного индекса", QT_TRANSLATE_NOOP("ReportGenerator", "Файл основного индекса (РФОИ)")},
    {"Служебные данные активных областей",
     QT_TRANSLATE_NOOP("ReportGenerator", "Служебные данные активных областей (РСДАО)")},
    {"Общий размер хранимых данных", QT_TRANSLATE_NOOP("ReportGenerator", "Общий размер хранимых данных (РХД)")},
    {"Общий размер служебных данных", QT_TRANSLATE_NOOP("ReportGenerator", "Общий размер служебных данных (РСД)")},
    {"Объем дискового пространства", QT_TRANSLATE_NOOP("ReportGenerator", "Объем дискового пространства без сжатия")},
    {"Предельный размер кэша",
     QT_TRANSLATE_NOOP("ReportGenerator", "Предельный размер кэша рабочего множества активных разделов")},
    {"Оценки объема временного хранилища",
     QT_TRANSLATE_NOOP("ReportGenerator", "Оценки объема временного хранилища очереди данных")},
};

} // namespace

// ---------------------------------------------------------------------------
// Document frame and table pieces

QString ReportGenerator::createHTMLHeader() const
{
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
        "</style></head><body>");
}

QString ReportGenerator::createSectionDivider() const
{
    return QStringLiteral("<hr style='border: none; border-top: 4px solid #333; margin: 1px 0;'>");
}

QString ReportGenerator::createHTMLFooter() const
{
    return QStringLiteral("<hr style='border: none; border-top: 2px solid #333; margin: 10px 0;'></body></html>");
}

QString ReportGenerator::openTable(const QString& cssClass, const QString& width) const
{
    QString html = QStringLiteral("<table");
    if (!cssClass.isEmpty())
        html += QStringLiteral(" class='") + cssClass + QLatin1Char('\'');
    if (!width.isEmpty())
        html += QStringLiteral(" width='") + width + QLatin1Char('\'');
    return html + QLatin1Char('>');
}

QString ReportGenerator::closeTable() const
{
    return QStringLiteral("</table>");
}

QString ReportGenerator::openTableHeader() const
{
    return QStringLiteral("<thead>");
}

QString ReportGenerator::closeTableHeader() const
{
    return QStringLiteral("</thead>");
}

QString ReportGenerator::openTableBody() const
{
    return QStringLiteral("<tbody>");
}

QString ReportGenerator::closeTableBody() const
{
    return QStringLiteral("</tbody>");
}

QString ReportGenerator::createTableHeaderRow(const QStringList& headers, const QStringList& widths) const
{
    QString html = QStringLiteral("<tr>");
    for (int i = 0; i < headers.size(); ++i) {
        html += QStringLiteral("<th");
        if (i < widths.size() && !widths.at(i).isEmpty())
            html += QStringLiteral(" width='") + widths.at(i) + QLatin1Char('\'');
        html += QLatin1Char('>') + headers.at(i) + QStringLiteral("</th>");
    }
    return html + QStringLiteral("</tr>");
}

QString ReportGenerator::createTableRow(const QStringList& cells, const QString& rowClass,
                                        const QStringList& cellClasses, const QStringList& widths) const
{
    QString html = QStringLiteral("<tr");
    if (!rowClass.isEmpty())
        html += QStringLiteral(" class='") + rowClass + QLatin1Char('\'');
    html += QLatin1Char('>');
    for (int i = 0; i < cells.size(); ++i) {
        html += QStringLiteral("<td");
        if (i < cellClasses.size() && !cellClasses.at(i).isEmpty())
            html += QStringLiteral(" class='") + cellClasses.at(i) + QLatin1Char('\'');
        if (i < widths.size() && !widths.at(i).isEmpty())
            html += QStringLiteral(" width='") + widths.at(i) + QLatin1Char('\'');
        html += QLatin1Char('>') + cells.at(i) + QStringLiteral("</td>");
    }
    return html + QStringLiteral("</tr>");
}

// ---------------------------------------------------------------------------
// Text and numbers

QString ReportGenerator::escapeHtml(const QString& text)
{
    QString escaped = text;
    // The ampersand first, so the entities written below stay intact.
    escaped.replace(QLatin1Char('&'), QStringLiteral("&amp;"));
    escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    escaped.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("&quot;"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("&#39;"));
    return escaped;
}

bool ReportGenerator::isValidNumber(double value)
{
    return !std::isnan(value) && !std::isinf(value);
}

QString ReportGenerator::formatFrequency(double value) const
{
    return formatNumber(value, MemoryCalc::Utils::frequencyDecimals(value, 2));
}

QString ReportGenerator::formatNumber(double value, int precision) const
{
    if (precision < 0 || precision > 10) {
        qCDebug(lcReportDocument) << "Недопустимая точность:" << precision << "использование значения по умолчанию 2";
        precision = 2;
    }
    if (std::isnan(value))
        return QStringLiteral("N/A");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("∞") : QStringLiteral("-∞");

    return QString::number(roundUpShown(value, precision), 'f', precision);
}

QString ReportGenerator::formatMemorySize(double sizeMb, const QString& unit) const
{
    QString text = formatNumber(sizeMb, 2) + unit;
    if (sizeMb >= 1048576.0) {
        text += QStringLiteral(" (~%1 ").arg(formatNumber(sizeMb / 1048576.0, 2))
                + QCoreApplication::translate("ReportGenerator", "ТБ") + QLatin1Char(')');
    } else if (sizeMb >= 1024.0) {
        text += QStringLiteral(" (~%1 ").arg(formatNumber(sizeMb / 1024.0, 2))
                + QCoreApplication::translate("ReportGenerator", "ГБ") + QLatin1Char(')');
    }
    return text;
}

QString ReportGenerator::frequencyToString(int intervalClass) const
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

// ---------------------------------------------------------------------------
// Document

QString ReportGenerator::reportTitle(const QString& version, const QString& projectName) const
{
    QString title = QCoreApplication::translate("ReportGenerator", "Расчет памяти для версии %1").arg(version);
    if (!projectName.isEmpty())
        title += QStringLiteral(" — ") + projectName;
    return title;
}

QString ReportGenerator::assembleDocument(const CalculationReport& report, const DatabaseConfig& dbConfig,
                                          int serviceOverhead) const
{
    const QString version = QString::fromStdString(report.version);

    QString html = createHTMLHeader();
    // The version is free text of the report; it must not become markup.
    html += QStringLiteral("<h1>") + escapeHtml(reportTitle(version)) + QStringLiteral("</h1>");
    html += createSectionDivider();
    if (!projectName.isEmpty())
        html += QStringLiteral("<p><strong>") + QCoreApplication::translate("ReportGenerator", "Проект")
                + QStringLiteral(":</strong> ") + escapeHtml(projectName) + QStringLiteral("</p>");
    html += QStringLiteral("<p><strong>") + QCoreApplication::translate("ReportGenerator", "Создан")
            + QStringLiteral(":</strong> ")
            + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")) + QStringLiteral("</p>");
    html += QStringLiteral("<h2>") + QCoreApplication::translate("ReportGenerator", "Параметры")
            + QStringLiteral("</h2>");
    html += createParametersTable(version, report.sources, dbConfig, serviceOverhead);
    html += kPageBreak;
    html += generateSourcesContent(report);
    html += kPageBreak;
    html += QStringLiteral("<h2>") + QCoreApplication::translate("ReportGenerator", "Общий результат")
            + QStringLiteral("</h2>");
    html += createGeneralResultsTable(report);
    html += createHTMLFooter();
    return html;
}


QString ReportGenerator::createParametersTable(const QString& version, const std::vector<SourceConfig>& sources,
                                               const DatabaseConfig& dbConfig, int serviceOverhead) const
{
    const int coefString = sources.empty() ? 0 : sources.front().coefString;
    const QString blank = QStringLiteral(" ");
    // Six significant digits would print a Duration of 1234567 s as
    // "1.23457e+06"; fifteen keep every whole number the inputs allow.
    const auto wholeOrFraction = [](double value) { return QString::number(value, 'g', 15); };
    const QStringList cellClasses{QStringLiteral("description"), QStringLiteral("result")};

    QList<QStringList> rows;
    // Exact names only: a report of any other version gets an empty table.
    if (version == storageFormatName(StorageFormat::Format4X)) {
        rows << QStringList{QCoreApplication::translate("ReportGenerator", "Размер блока данных (chunk_size)"),
                            formatNumber(dbConfig.chunkSize, 0) + blank + megabytes()}
             << QStringList{QCoreApplication::translate("ReportGenerator", "Глубина хранения (StorageDepth)"),
                            QString::number(dbConfig.storageDepth) + blank + days()}
             << QStringList{QCoreApplication::translate("ReportGenerator", "Примерный интервал между записями"),
                            frequencyToString(serviceOverhead)}
             << QStringList{QCoreApplication::translate("ReportGenerator", "Максимальный размер кэша (max_size)"),
                            formatNumber(dbConfig.maxSize, 0) + blank + megabytes()}
             << QStringList{QCoreApplication::translate("ReportGenerator",
                                                        "Коэффициент UTF-8 для сигналов типа string"),
                            withBytes(QString::number(coefString), coefString)}
             << QStringList{QCoreApplication::translate("ReportGenerator", "Размер секции ключей"),
                            QString::number(dbConfig.keySectionSize)};
    } else if (version == storageFormatName(StorageFormat::Format3X)) {
        rows << QStringList{QCoreApplication::translate("ReportGenerator", "Глубина хранения (StorageDepth)"),
                            QString::number(dbConfig.storageDepth) + blank + days()}
             << QStringList{QCoreApplication::translate("ReportGenerator",
                                                        "Глубина активного хранения (ActiveStorageDepth)"),
                            QString::number(dbConfig.activeStorageDepth) + blank + days()}
             << QStringList{QCoreApplication::translate("ReportGenerator", "Коэффициент сжатия (CompressRatio)"),
                            formatNumber(dbConfig.compressRatio, 2)}
             << QStringList{QCoreApplication::translate("ReportGenerator", "Время хранения (T)"),
                            QString::number(dbConfig.storageTime) + blank + seconds()}
             << QStringList{QCoreApplication::translate("ReportGenerator", "Временной интервал (Duration)"),
                            wholeOrFraction(dbConfig.duration) + blank + seconds()}
             << QStringList{QCoreApplication::translate("ReportGenerator",
                                                        "Коэффициент UTF-8 для сигналов типа string"),
                            withBytes(QString::number(coefString), coefString)}
             << QStringList{QCoreApplication::translate("ReportGenerator",
                                                        "Средний размер идентификатора (AvgItemIdSize)"),
                            withBytes(wholeOrFraction(dbConfig.avgItemIdSize), dbConfig.avgItemIdSize)};
    }

    QString html = openTable(QStringLiteral("parameters-table"), QStringLiteral("60%"));
    html += openTableHeader();
    html += createTableHeaderRow({QCoreApplication::translate("ReportGenerator", "Название"),
                                  QCoreApplication::translate("ReportGenerator", "Значение")},
                                 {QStringLiteral("50%"), QStringLiteral("50%")});
    html += closeTableHeader();
    html += openTableBody();
    for (const QStringList& row : qAsConst(rows))
        html += createTableRow(row, QString(), cellClasses, QStringList());
    html += closeTableBody();
    html += closeTable();
    return html;
}

QString ReportGenerator::generateSourcesContent(const CalculationReport& report) const
{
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
    for (const SourceConfig& source : report.sources)
        sourcesByIndex[source.sourceIndex] = source;

    const bool isThreeX = QString::fromStdString(report.version) == storageFormatName(StorageFormat::Format3X);

    QString html;
    std::size_t visited = 0;
    for (const auto& [sourceIndex, steps] : stepsBySource) {
        ++visited;
        html += QStringLiteral("<h2>")
                + QCoreApplication::translate("ReportGenerator", "Источник %1").arg(sourceIndex)
                + QStringLiteral("</h2>");

        const auto source = sourcesByIndex.find(sourceIndex);
        if (source != sourcesByIndex.end()) {
            const SourceConfig& config = source->second;
            const bool showAlarms =
                config.alarmsEnabled && config.alarmFrequency > 0 && config.avgAlarmDataSize > 0;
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
        html += createSteps(steps);

        const auto results = resultsBySource.find(sourceIndex);
        if (results != resultsBySource.end() && !results->second.empty()) {
            std::vector<double> values;
            for (const MemoryResult& result : results->second)
                values.push_back(result.value);
            const double sum = sumAsShown(values);
            html += QStringLiteral("<h3>")
                    + QCoreApplication::translate("ReportGenerator", "Результаты расчета по источнику")
                    + QStringLiteral("</h3>");
            html += createResultsTable(results->second, sum);
        }

        if (visited < stepsBySource.size())
            html += kPageBreak;
    }
    return html;
}

QString ReportGenerator::createSourceParametersTable(const SourceConfig& source, bool showRedundancy,
                                                     bool showAlarms) const
{
    const QStringList cellClasses{QStringLiteral("description"), QStringLiteral("result")};

    QString html = openTable(QStringLiteral("parameters-table"), QStringLiteral("60%"));
    html += openTableHeader();
    html += createTableHeaderRow({QCoreApplication::translate("ReportGenerator", "Параметр"),
                                  QCoreApplication::translate("ReportGenerator", "Значение")},
                                 {QStringLiteral("51%"), QStringLiteral("49%")});
    html += closeTableHeader();
    html += openTableBody();
    if (showRedundancy) {
        html += createTableRow({QCoreApplication::translate("ReportGenerator",
                                                            "Множитель резервирования (RedundancyScaleFactor)"),
                                QString::number(source.redundancyScaleFactor)},
                               QString(), cellClasses, QStringList());
    }
    if (showAlarms && source.alarmFrequency > 0) {
        html += createTableRow({QCoreApplication::translate("ReportGenerator", "Средняя частота алармов"),
                                formatFrequency(source.alarmFrequency) + QStringLiteral(" ")
                                    + QCoreApplication::translate("ReportGenerator", "записей/сек")},
                               QString(), cellClasses, QStringList());
    }
    if (showAlarms && source.avgAlarmDataSize > 0) {
        // The last letter of the label is a Latin "a"; the catalogue uses the same text.
        html += createTableRow({QCoreApplication::translate("ReportGenerator", "Средний размер алармa"),
                                withBytes(formatNumber(source.avgAlarmDataSize, 0), roundUpShown(source.avgAlarmDataSize, 0))},
                               QString(), cellClasses, QStringList());
    }
    html += closeTableBody();
    html += closeTable();
    return html;
}

QString ReportGenerator::createDataTypesTable(const std::vector<DataTypeInfo>& dataTypes) const
{
    if (dataTypes.empty()) {
        qCDebug(lcReportDocument) << "Нет типов данных для отображения.";
        return QStringLiteral("<p>Нет типов данных для отображения</p>\n");
    }

    const QStringList cellClasses{QStringLiteral("description"), QStringLiteral("result"), QStringLiteral("result"),
                                  QStringLiteral("result")};
    const QString quarter = QStringLiteral("25%");

    QString html = openTable(QStringLiteral("data-types-table"), QStringLiteral("60%"));
    html += openTableHeader();
    html += createTableHeaderRow({QCoreApplication::translate("ReportGenerator", "Тип данных"),
                                  QCoreApplication::translate("ReportGenerator", "Количество"),
                                  QCoreApplication::translate("ReportGenerator", "Частота, записей/сек"),
                                  QCoreApplication::translate("ReportGenerator", "Размер записи, байт")},
                                 {quarter, quarter, quarter, quarter});
    html += closeTableHeader();
    html += openTableBody();

    int totalCount = 0;
    double totalRate = 0.0;
    double weightedSize = 0.0;
    for (std::size_t i = 0; i < dataTypes.size(); ++i) {
        const DataTypeInfo& dataType = dataTypes[i];
        if (dataType.name.empty()) {
            qCDebug(lcReportDocument).noquote() << QStringLiteral("Тип данных имеет пустое имя на индексе: %1.").arg(i);
            continue;
        }
        if (dataType.count < 0) {
            qCDebug(lcReportDocument).noquote()
                << QStringLiteral("Количество сигналов типа данных отрицательное на индексе: %1.").arg(i);
            continue;
        }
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
        weightedSize += dataType.count * dataType.recordSize;

        const QString name =
            dataType.name == "string"
                ? QCoreApplication::translate("ReportGenerator", "string (длина %1)").arg(dataType.stringLength)
                : QString::fromStdString(dataType.name);
        html += createTableRow({escapeHtml(name), QString::number(dataType.count),
                                formatFrequency(dataType.frequency), formatNumber(dataType.recordSize, 0)},
                               QString(), cellClasses, QStringList());
    }

    // Weighted by signal count, not by write rate.
    const double average = totalCount > 0 ? weightedSize / totalCount : 0.0;
    html += createTableRow({strong(QCoreApplication::translate("ReportGenerator", "Итого")),
                            strong(QString::number(totalCount)), strong(formatFrequency(totalRate)),
                            QStringLiteral("<strong>~") + formatNumber(average, 2) + QStringLiteral(" (")
                                + QCoreApplication::translate("ReportGenerator", "среднее")
                                + QStringLiteral(")</strong>")},
                           QStringLiteral("total-row"), cellClasses, QStringList());
    html += closeTableBody();
    html += closeTable();
    return html;
}

QString ReportGenerator::createSteps(const std::vector<CalculationStep>& steps) const
{
    if (steps.empty()) {
        qCDebug(lcReportDocument) << "Нет шагов для отображения.";
        return QStringLiteral("<p>Нет шагов для отображения</p>\n");
    }

    const QString separator = QStringLiteral(" = ");
    QString html;
    int number = 1;
    for (const CalculationStep& step : steps) {
        html += QStringLiteral("<h4>%1. %2</h4>\n")
                    .arg(QString::number(number), escapeHtml(translateStepDescription(step.description)));

        const QString formula = translateFormulaSymbols(QString::fromStdString(step.formula));
        const int position = formula.indexOf(separator);
        if (position <= 0)
            continue;

        const QString left = escapeHtml(formula.left(position));
        const QString rest = formula.mid(position + separator.size());
        const QStringList parts = rest.split(separator, Qt::KeepEmptyParts);
        const QString symbolic = parts.size() >= 2 ? parts.at(0) : rest;
        const QString numeric = parts.size() >= 2 ? parts.at(1) : rest;

        html += QStringLiteral("<div style='margin-left: 120px;'><p class='formula'>%1 = %2</p></div>")
                    .arg(left, escapeHtml(symbolic));
        const QString resultLine =
            step.isApproximate
                ? QStringLiteral("<div style='margin-left: 160px;'><p><span class='formula'> %1 = %2 ≈ </span>"
                                 "<span class='formula-result'>%3 %4</span></p></div>")
                : QStringLiteral("<div style='margin-left: 160px;'><p><span class='formula'> %1 = %2 = </span>"
                                 "<span class='formula-result'>%3 %4</span></p></div>");
        html += resultLine.arg(left, escapeHtml(numeric), formatNumber(step.value, 2), megabytes());
        ++number;
    }
    return html;
}

QString ReportGenerator::createResultsTable(const std::vector<MemoryResult>& results, double totalSize) const
{
    if (results.empty()) {
        qCDebug(lcReportDocument) << "Нет результатов для отображения.";
        return QStringLiteral("<p>Нет результатов для отображения</p>\n");
    }
    if (totalSize < 0) {
        qCDebug(lcReportDocument) << "Орицательный общий размер";
        return QStringLiteral("<p>Отрицательный общий размер\n</p>");
    }
    if (!isValidNumber(totalSize)) {
        qCDebug(lcReportDocument) << "Невалидное значение общего размера";
        return QStringLiteral("<p>Невалидное значение общего размера\n</p>");
    }

    const QStringList cellClasses{QStringLiteral("description"), QStringLiteral("result")};

    QString html = openTable(QStringLiteral("results-table"), QStringLiteral("60%"));
    html += openTableHeader();
    html += createTableHeaderRow({QCoreApplication::translate("ReportGenerator", "Описание"),
                                  QCoreApplication::translate("ReportGenerator", "Размер, МБ")},
                                 {QStringLiteral("50%"), QStringLiteral("50%")});
    html += closeTableHeader();
    html += openTableBody();
    for (const MemoryResult& result : results) {
        if (!isValidNumber(result.value)) {
            qCDebug(lcReportDocument) << "Пропуск результата с недопустимым размером";
            continue;
        }
        // The column header names the unit.
        html += createTableRow({escapeHtml(translateStepDescription(result.name)),
                                formatMemorySize(result.value, QString())},
                               QString(), cellClasses, QStringList());
    }
    html += createTableRow({strong(QCoreApplication::translate("ReportGenerator", "Общий объем")),
                            strong(formatMemorySize(totalSize, QStringLiteral(" ") + megabytes()))},
                           QStringLiteral("total-row"), cellClasses, QStringList());
    html += closeTableBody();
    html += closeTable();
    return html;
}

QString ReportGenerator::createGeneralResultsTable(const CalculationReport& report) const
{
    // Every figure as printed: a source's line is its results table's total,
    // the grand total adds up those lines.
    std::map<int, std::vector<double>> valuesBySource;
    for (const MemoryResult& result : report.results)
        valuesBySource[result.sourceIndex].push_back(result.value);
    std::map<int, double> totals;
    std::vector<double> sourceTotals;
    for (const auto& [sourceIndex, values] : valuesBySource) {
        totals[sourceIndex] = sumAsShown(values);
        sourceTotals.push_back(totals[sourceIndex]);
    }

    const QString unit = QStringLiteral(" ") + megabytes();
    const QStringList cellClasses{QStringLiteral("description"), QStringLiteral("result")};

    QString html = openTable(QStringLiteral("results-table"), QStringLiteral("60%"));
    html += openTableHeader();
    html += createTableHeaderRow({QCoreApplication::translate("ReportGenerator", "Источник"),
                                  QCoreApplication::translate("ReportGenerator", "Общий размер, МБ")},
                                 {QStringLiteral("50%"), QStringLiteral("50%")});
    html += closeTableHeader();
    html += openTableBody();
    for (const auto& [sourceIndex, sum] : totals) {
        html += createTableRow({QCoreApplication::translate("ReportGenerator", "Источник %1").arg(sourceIndex),
                                formatMemorySize(sum, unit)},
                               QString(), cellClasses, QStringList());
    }
    html += createTableRow({strong(QCoreApplication::translate("ReportGenerator", "Общий объем")),
                            strong(formatMemorySize(sumAsShown(sourceTotals), unit))},
                           QStringLiteral("total-row"), cellClasses, QStringList());
    html += closeTableBody();
    html += closeTable();
    return html;
}

QString ReportGenerator::translateStepDescription(const std::string& description) const
{
    for (const DescriptionMapping& mapping : kDescriptionMappings) {
        if (description.find(mapping.key) != std::string::npos)
            return QCoreApplication::translate(kTranslationContext, mapping.displayText);
    }
    return QString::fromStdString(description);
}
