#include "report/report_document.h"

#include "core/storage_format.h"
#include "report/html_table.h"
#include "report/html_text.h"
#include "report/report_numbers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLoggingCategory>

#include <cmath>
#include <map>

// The report's own number formats, used throughout.
using ReportNumbers::formatFrequency;
using ReportNumbers::formatMemorySize;
using ReportNumbers::formatNumber;
using ReportNumbers::isValidNumber;
using ReportNumbers::roundUpShown;
using ReportNumbers::sumAsShown;

namespace {

Q_LOGGING_CATEGORY(lcReportDocument, "lumetra.report.document")

constexpr std::size_t kMaxResults = 10000;

// Every text of the report keeps the catalogue context of the class that once
// held them all, so the English catalogue stays as it is.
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

// The report's names of the figures, found by id: the step's heading and,
// for a figure that is also a result, the result's row.
struct FigureDisplayText {
    FigureId id;
    const char* step;
    const char* result; // null when the figure gives no result
};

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

const FigureDisplayText* displayTextsOf(FigureId id)
{
    for (const FigureDisplayText& entry : kFigureDisplayTexts) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// Document frame

QString ReportDocument::createHTMLHeader()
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

QString ReportDocument::createSectionDivider()
{
    return QStringLiteral("<hr style='border: none; border-top: 4px solid #333; margin: 1px 0;'>");
}

QString ReportDocument::createHTMLFooter()
{
    return QStringLiteral("<hr style='border: none; border-top: 2px solid #333; margin: 10px 0;'></body></html>");
}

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
    QString title = QCoreApplication::translate("ReportGenerator", "Расчет памяти для версии %1").arg(version);
    if (!projectName.isEmpty())
        title += QStringLiteral(" — ") + projectName;
    return title;
}

QString ReportDocument::generateHTML(const CalculationRun& run) const
{
    return generateHTML(run.report, run.database, run.serviceOverhead);
}

QString ReportDocument::generateHTML(const CalculationReport& report, const DatabaseConfig& dbConfig,
                                     int serviceOverhead) const
{
    QString reason;
    QString html;
    if (!validateReport(report)) {
        reason = QCoreApplication::translate("ReportGenerator", "Неверные данные отчета.");
    } else {
        html = assembleDocument(report, dbConfig, serviceOverhead);
        if (!HtmlText::isDocument(html))
            reason = QStringLiteral("Сгенерированный HTML-контент является недопустимым.");
    }
    if (reason.isEmpty())
        return html;

    ReportFailure failure;
    failure.logText = QStringLiteral("Не удалось создать HTML (ошибка в generateHTML()): ") + reason;
    // This failure has always been shown untranslated, but for its reason.
    failure.title = QStringLiteral("Критическая ошибка");
    failure.text = QStringLiteral("Ошибка при генерации PDF отчета.");
    failure.detail = QCoreApplication::translate("ReportGenerator", "документ отчета не удалось собрать");
    qCCritical(lcReportDocument).noquote() << failure.logText;
    if (onFailure_)
        onFailure_(failure);
    return QString();
}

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
    if (report.results.size() > kMaxResults) {
        qCDebug(lcReportDocument) << "Слишком много результатов:" << report.results.size();
        return false;
    }
    for (std::size_t i = 0; i < report.results.size(); ++i) {
        const MemoryResult& result = report.results[i];
        if (!isValidNumber(result.value)) {
            qCDebug(lcReportDocument) << "Недопустимый размер в результате" << i;
            return false;
        }
        if (result.value < 0) {
            qCDebug(lcReportDocument) << "Отрицательный размер в результате" << i;
            return false;
        }
        if (result.name.empty()) {
            qCDebug(lcReportDocument) << "Пустое имя модуля в результате" << i;
            return false;
        }
    }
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
    const QString version = QString::fromStdString(report.version);

    QString html = createHTMLHeader();
    // The version is free text of the report; it must not become markup.
    html += QStringLiteral("<h1>") + HtmlText::escape(reportTitle(version)) + QStringLiteral("</h1>");
    html += createSectionDivider();
    if (!projectName_.isEmpty())
        html += QStringLiteral("<p><strong>") + QCoreApplication::translate("ReportGenerator", "Проект")
                + QStringLiteral(":</strong> ") + HtmlText::escape(projectName_) + QStringLiteral("</p>");
    html += QStringLiteral("<p><strong>") + QCoreApplication::translate("ReportGenerator", "Создан")
            + QStringLiteral(":</strong> ")
            + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")) + QStringLiteral("</p>");
    if (!settingsNote_.isEmpty())
        html += QStringLiteral("<p><strong>") + QCoreApplication::translate("ReportGenerator", "Настройки")
                + QStringLiteral(":</strong> ") + HtmlText::escape(settingsNote_) + QStringLiteral("</p>");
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


QString ReportDocument::createParametersTable(const QString& version, const std::vector<SourceConfig>& sources,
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

QString ReportDocument::generateSourcesContent(const CalculationReport& report) const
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
                                QString::number(source.redundancyScaleFactor)},
                               QString(), cellClasses, QStringList());
    }
    if (showAlarms && source.alarmFrequency > 0) {
        html += HtmlTable::row({QCoreApplication::translate("ReportGenerator", "Средняя частота алармов"),
                                formatFrequency(source.alarmFrequency) + QStringLiteral(" ")
                                    + QCoreApplication::translate("ReportGenerator", "записей/сек")},
                               QString(), cellClasses, QStringList());
    }
    if (showAlarms && source.avgAlarmDataSize > 0) {
        // The last letter of the label is a Latin "a"; the catalogue uses the same text.
        html += HtmlTable::row({QCoreApplication::translate("ReportGenerator", "Средний размер алармa"),
                                withBytes(formatNumber(source.avgAlarmDataSize, 0), roundUpShown(source.avgAlarmDataSize, 0))},
                               QString(), cellClasses, QStringList());
    }
    html += HtmlTable::closeBody();
    html += HtmlTable::close();
    return html;
}

QString ReportDocument::createDataTypesTable(const std::vector<DataTypeInfo>& dataTypes) const
{
    if (dataTypes.empty()) {
        qCDebug(lcReportDocument) << "Нет типов данных для отображения.";
        return QStringLiteral("<p>Нет типов данных для отображения</p>\n");
    }

    const QStringList cellClasses{QStringLiteral("description"), QStringLiteral("result"), QStringLiteral("result"),
                                  QStringLiteral("result")};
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
        html += HtmlTable::row({HtmlText::escape(name), QString::number(dataType.count),
                                formatFrequency(dataType.frequency), formatNumber(dataType.recordSize, 0)},
                               QString(), cellClasses, QStringList());
    }

    // Weighted by signal count, not by write rate.
    const double average = totalCount > 0 ? weightedSize / totalCount : 0.0;
    html += HtmlTable::row({strong(QCoreApplication::translate("ReportGenerator", "Итого")),
                            strong(QString::number(totalCount)), strong(formatFrequency(totalRate)),
                            QStringLiteral("<strong>~") + formatNumber(average, 2) + QStringLiteral(" (")
                                + QCoreApplication::translate("ReportGenerator", "среднее")
                                + QStringLiteral(")</strong>")},
                           QStringLiteral("total-row"), cellClasses, QStringList());
    html += HtmlTable::closeBody();
    html += HtmlTable::close();
    return html;
}

QString ReportDocument::createSteps(const std::vector<CalculationStep>& steps) const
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
                    .arg(QString::number(number), HtmlText::escape(displayText(step)));

        const QString formula = translateFormulaSymbols(QString::fromStdString(step.formula));
        const int position = formula.indexOf(separator);
        if (position <= 0)
            continue;

        const QString left = HtmlText::escape(formula.left(position));
        const QString rest = formula.mid(position + separator.size());
        const QStringList parts = rest.split(separator, Qt::KeepEmptyParts);
        const QString symbolic = parts.size() >= 2 ? parts.at(0) : rest;
        const QString numeric = parts.size() >= 2 ? parts.at(1) : rest;

        html += QStringLiteral("<div style='margin-left: 120px;'><p class='formula'>%1 = %2</p></div>")
                    .arg(left, HtmlText::escape(symbolic));
        const QString resultLine =
            step.isApproximate
                ? QStringLiteral("<div style='margin-left: 160px;'><p><span class='formula'> %1 = %2 ≈ </span>"
                                 "<span class='formula-result'>%3 %4</span></p></div>")
                : QStringLiteral("<div style='margin-left: 160px;'><p><span class='formula'> %1 = %2 = </span>"
                                 "<span class='formula-result'>%3 %4</span></p></div>");
        html += resultLine.arg(left, HtmlText::escape(numeric), formatNumber(step.value, 2), megabytes());
        ++number;
    }
    return html;
}

QString ReportDocument::createResultsTable(const std::vector<MemoryResult>& results, double totalSize) const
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

    QString html = HtmlTable::open(QStringLiteral("results-table"), QStringLiteral("60%"));
    html += HtmlTable::openHeader();
    html += HtmlTable::headerRow({QCoreApplication::translate("ReportGenerator", "Описание"),
                                  QCoreApplication::translate("ReportGenerator", "Размер, МБ")},
                                 {QStringLiteral("50%"), QStringLiteral("50%")});
    html += HtmlTable::closeHeader();
    html += HtmlTable::openBody();
    for (const MemoryResult& result : results) {
        if (!isValidNumber(result.value)) {
            qCDebug(lcReportDocument) << "Пропуск результата с недопустимым размером";
            continue;
        }
        // The column header names the unit.
        html += HtmlTable::row({HtmlText::escape(displayText(result)),
                                formatMemorySize(result.value, QString())},
                               QString(), cellClasses, QStringList());
    }
    html += HtmlTable::row({strong(QCoreApplication::translate("ReportGenerator", "Общий объем")),
                            strong(formatMemorySize(totalSize, QStringLiteral(" ") + megabytes()))},
                           QStringLiteral("total-row"), cellClasses, QStringList());
    html += HtmlTable::closeBody();
    html += HtmlTable::close();
    return html;
}

QString ReportDocument::createGeneralResultsTable(const CalculationReport& report) const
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

    QString html = HtmlTable::open(QStringLiteral("results-table"), QStringLiteral("60%"));
    html += HtmlTable::openHeader();
    html += HtmlTable::headerRow({QCoreApplication::translate("ReportGenerator", "Источник"),
                                  QCoreApplication::translate("ReportGenerator", "Общий размер, МБ")},
                                 {QStringLiteral("50%"), QStringLiteral("50%")});
    html += HtmlTable::closeHeader();
    html += HtmlTable::openBody();
    for (const auto& [sourceIndex, sum] : totals) {
        html += HtmlTable::row({QCoreApplication::translate("ReportGenerator", "Источник %1").arg(sourceIndex),
                                formatMemorySize(sum, unit)},
                               QString(), cellClasses, QStringList());
    }
    html += HtmlTable::row({strong(QCoreApplication::translate("ReportGenerator", "Общий объем")),
                            strong(formatMemorySize(sumAsShown(sourceTotals), unit))},
                           QStringLiteral("total-row"), cellClasses, QStringList());
    html += HtmlTable::closeBody();
    html += HtmlTable::close();
    return html;
}

QString ReportDocument::displayText(const CalculationStep& step)
{
    const FigureDisplayText* texts = displayTextsOf(step.id);
    return texts ? QCoreApplication::translate(kTranslationContext, texts->step)
                 : QString::fromStdString(step.description);
}

QString ReportDocument::displayText(const MemoryResult& result)
{
    const FigureDisplayText* texts = displayTextsOf(result.id);
    return texts && texts->result ? QCoreApplication::translate(kTranslationContext, texts->result)
                                  : QString::fromStdString(result.name);
}
