/*
 * Turns finished calculation runs into UTF-8 JSON, CSV or aligned plain text. All three walk the
 * runs in the order given and take the totals from summarizeRun; JSON and text then pick one
 * source's records at a time with ofSource. JSON and CSV carry unrounded values and FigureIds ids
 * for scripts, while the text takes its rounding and translated names from a ReportGenerator. The
 * text is built in two passes, first gathering TextLine entries and then padding them, because the
 * column widths depend on every valued line. Nothing is kept between calls.
 */
#include "cli_output.h"

#include "figure_ids.h"
#include "report_generator.h"
#include "sizing_summary.h"

#include <QLocale>

#include <algorithm>

namespace {

// Returns the text as a JSON string literal, outer quotes included. Only what JSON requires is
// escaped: the quote, the backslash and control characters below 0x20. Cyrillic passes through
// unchanged and becomes UTF-8 when the whole document is encoded.
QString jsonString(const QString& text)
{
    QString quoted;
    quoted.reserve(text.size() + 2);
    quoted += QLatin1Char('"');
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '"': quoted += QLatin1String("\\\""); break;
        case '\\': quoted += QLatin1String("\\\\"); break;
        case '\n': quoted += QLatin1String("\\n"); break;
        case '\r': quoted += QLatin1String("\\r"); break;
        case '\t': quoted += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20)
                quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                quoted += c;
        }
    }
    quoted += QLatin1Char('"');
    return quoted;
}

// Record texts are std::string; fromStdString reads their bytes as UTF-8 before the escaping.
QString jsonString(const std::string& text)
{
    return jsonString(QString::fromStdString(text));
}

// RFC 4180: a field with a comma, quote or line break is quoted, quotes doubled.
QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added, or the outer pair would be doubled
    // too: 5" becomes "5""".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The CRLF belongs to the returned row, the last one included, so callers simply append rows.
QString csvRow(const QStringList& fields)
{
    QStringList quoted;
    for (const QString& field : fields)
        quoted.append(csvField(field));
    return quoted.join(QLatin1Char(',')) + QLatin1String("\r\n");
}

// Returns pointers into records, in recorded order, so they hold only while that vector lives and
// is not changed. The source number is compared with sourceIndex as it is; both must count from
// the same base.
template <typename Record>
std::vector<const Record*> ofSource(const std::vector<Record>& records, int sourceNumber)
{
    std::vector<const Record*> found;
    for (const Record& record : records) {
        if (record.sourceIndex == sourceNumber)
            found.push_back(&record);
    }
    return found;
}

// Two decimals rounded as the report rounds them, so the text never shows less than the PDF.
QString megabytes(const ReportGenerator& report, double value)
{
    return report.formatNumber(value, 2) + QLatin1Char(' ') + CliOutput::tr("МБ");
}

// One "label ... value" line; values are right-aligned in one column.
struct TextLine {
    // In characters. It counts towards the label's width, so nested lines still share one value
    // column.
    int indent = 0;
    QString label;
    QString value; // empty: a heading
};

} // namespace

// Gives the fewest digits that read back as the same double, so 0.1 stays "0.1", with '.' as the
// decimal point in every locale. Very large or small values may take an exponent such as 1e+20,
// which JSON accepts.
QString CliOutput::number(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// The document is put together by hand, which keeps the order of keys fixed. Each bracket opened
// in a loop is closed at that loop's end, so a new field has to go before the matching close.
QByteArray CliOutput::json(const QString& projectName, const QVector<CalculationRun>& runs)
{
    QString out;
    // Null and empty differ here: a null name is written as null, an empty one as "".
    out += QLatin1String("{\"project\": ") + (projectName.isNull() ? QStringLiteral("null") : jsonString(projectName));
    out += QLatin1String(", \"formats\": [");
    for (int f = 0; f < runs.size(); ++f) {
        const CalculationRun& run = runs.at(f);
        const StorageFormat format = run.inputs.format;
        const FormatSummary summary = summarizeRun(run);
        if (f > 0)
            out += QLatin1String(", ");
        out += QLatin1String("\n  {\"format\": ") + jsonString(storageFormatName(format));
        out += QLatin1String(", \"total\": ") + number(summary.total);
        out += QLatin1String(", \"disk\": ") + number(summary.disk);
        out += QLatin1String(", \"ram\": ") + number(summary.ram);
        out += QLatin1String(", \"sources\": [");
        for (int s = 0; s < summary.sources.size(); ++s) {
            const SourceSummary& source = summary.sources.at(s);
            if (s > 0)
                out += QLatin1Char(',');
            out += QLatin1String("\n    {\"source\": ") + QString::number(source.number);
            out += QLatin1String(", \"total\": ") + number(source.total);
            out += QLatin1String(", \"disk\": ") + number(source.disk);
            out += QLatin1String(", \"ram\": ") + number(source.ram);
            out += QLatin1String(",\n     \"results\": [");
            // The index cannot tell the first element while walking a filtered list, so a flag
            // decides whether a comma goes before the item.
            bool first = true;
            for (const MemoryResult* result : ofSource(run.report.results, source.number)) {
                out += first ? QLatin1String("\n      ") : QLatin1String(",\n      ");
                first = false;
                out += QLatin1String("{\"id\": ") + jsonString(FigureIds::idOf(format, *result));
                out += QLatin1String(", \"name\": ") + jsonString(result->name);
                out += QLatin1String(", \"value\": ") + number(result->value) + QLatin1Char('}');
            }
            out += QLatin1String("],\n     \"steps\": [");
            // Set again for the second array; left false by the results, it would put a comma
            // before the first step.
            first = true;
            for (const CalculationStep* step : ofSource(run.report.steps, source.number)) {
                out += first ? QLatin1String("\n      ") : QLatin1String(",\n      ");
                first = false;
                out += QLatin1String("{\"id\": ") + jsonString(FigureIds::idOf(format, *step));
                out += QLatin1String(", \"description\": ") + jsonString(step->description);
                out += QLatin1String(", \"formula\": ") + jsonString(step->formula);
                out += QLatin1String(", \"value\": ") + number(step->value);
                out += QLatin1String(", \"unit\": ") + jsonString(step->unit);
                out += QLatin1String(", \"approximate\": ")
                    + (step->isApproximate ? QLatin1String("true") : QLatin1String("false")) + QLatin1Char('}');
            }
            out += QLatin1String("]}");
        }
        out += QLatin1String("]}");
    }
    out += QLatin1String("]}\n");
    return out.toUtf8();
}

// Writes the header, then for each run its results, three summary rows per source and three for
// the whole format. Calculation steps are not part of the CSV.
QByteArray CliOutput::csv(const QVector<CalculationRun>& runs)
{
    QString out = csvRow({QStringLiteral("format"), QStringLiteral("source"), QStringLiteral("id"),
                          QStringLiteral("name"), QStringLiteral("value")});
    // The ids "total", "disk" and "ram" are fixed while the names beside them are translated, so a
    // script should match on the id column.
    const auto summaryRows = [&out](const QString& format, const QString& source, double total, double disk,
                                    double ram) {
        out += csvRow({format, source, QStringLiteral("total"), tr("Итого"), number(total)});
        out += csvRow({format, source, QStringLiteral("disk"), tr("Диск"), number(disk)});
        out += csvRow({format, source, QStringLiteral("ram"), tr("ОЗУ"), number(ram)});
    };
    for (const CalculationRun& run : runs) {
        const StorageFormat format = run.inputs.format;
        const QString formatName = storageFormatName(format);
        const FormatSummary summary = summarizeRun(run);
        // Results are not filtered through the summary's sources here: each recorded result gets a
        // row, in recorded order.
        for (const MemoryResult& result : run.report.results)
            out += csvRow({formatName, QString::number(result.sourceIndex), FigureIds::idOf(format, result),
                           QString::fromStdString(result.name), number(result.value)});
        for (const SourceSummary& source : summary.sources)
            summaryRows(formatName, QString::number(source.number), source.total, source.disk, source.ram);
        // An empty source cell marks the whole format's figures; a reader adding up rows by source
        // has to tell them apart.
        summaryRows(formatName, QString(), summary.total, summary.disk, summary.ram);
    }
    return out.toUtf8();
}

// With steps set, each source lists its steps before its results, two lines per step: the
// description, then the formula with its value.
QByteArray CliOutput::text(const QString& projectName, const QVector<CalculationRun>& runs, bool steps)
{
    // The report's translation of the engine's texts and its rounding.
    const ReportGenerator names;
    QVector<TextLine> lines;
    // An empty name, null or not, simply leaves the heading out.
    if (!projectName.isEmpty())
        lines.append({0, tr("Проект: %1").arg(projectName), QString()});
    for (const CalculationRun& run : runs) {
        const FormatSummary summary = summarizeRun(run);
        lines.append({0, tr("Формат %1").arg(storageFormatName(run.inputs.format)), QString()});
        for (const SourceSummary& source : summary.sources) {
            lines.append({2, tr("Источник %1").arg(source.number), QString()});
            if (steps) {
                for (const CalculationStep* step : ofSource(run.report.steps, source.number)) {
                    lines.append({4, names.translateStepDescription(step->description), QString()});
                    // Formulas are long: they keep their value on their own line, out of the columns.
                    const QString unit = step->unit == "МБ" ? tr("МБ") : QString::fromStdString(step->unit);
                    // The whole formula goes into the label and the value stays empty, so the line
                    // is printed like a heading and its length does not widen the label column.
                    lines.append({6,
                                  QString::fromStdString(step->formula)
                                      + (step->isApproximate ? QLatin1String(" ≈ ") : QLatin1String(" = "))
                                      + names.formatNumber(step->value, 2) + QLatin1Char(' ') + unit,
                                  QString()});
                }
            }
            for (const MemoryResult* result : ofSource(run.report.results, source.number))
                lines.append({4, names.translateStepDescription(result->name), megabytes(names, result->value)});
            lines.append({4, tr("Итого по источнику"), megabytes(names, source.total)});
            lines.append({4, tr("Диск"), megabytes(names, source.disk)});
            lines.append({4, tr("ОЗУ"), megabytes(names, source.ram)});
        }
        lines.append({2, tr("Итого %1").arg(storageFormatName(run.inputs.format)), megabytes(names, summary.total)});
        lines.append({2, tr("Диск"), megabytes(names, summary.disk)});
        lines.append({2, tr("ОЗУ"), megabytes(names, summary.ram)});
    }

    // Only lines with a value are measured. A heading or a long formula would otherwise push the
    // values far to the right.
    int labelWidth = 0;
    int valueWidth = 0;
    for (const TextLine& line : lines) {
        if (line.value.isEmpty())
            continue;
        labelWidth = std::max(labelWidth, line.indent + line.label.size());
        valueWidth = std::max(valueWidth, line.value.size());
    }
    QString out;
    // Labels are padded to the widest plus two spaces, values to the widest value. With widths 20
    // and 9, "    Диск" (8 characters) is filled to 22 and "12.50 МБ" (8 characters) gets one
    // space in front, so the line is 31 long.
    for (const TextLine& line : lines) {
        const QString label = QString(line.indent, QLatin1Char(' ')) + line.label;
        if (line.value.isEmpty())
            out += label + QLatin1Char('\n');
        else
            out += label.leftJustified(labelWidth + 2) + line.value.rightJustified(valueWidth) + QLatin1Char('\n');
    }
    return out.toUtf8();
}
