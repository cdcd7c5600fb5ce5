#include "cli/cli_output.h"

#include "core/figure_ids.h"
#include "report/report_document.h"
#include "report/report_numbers.h"
#include "core/sizing_summary.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Escapes on the UTF-8 bytes: only ASCII is ever escaped, so every other
// character passes through unchanged.
struct EscapeTable {
    bool escaped[256] = {};
    constexpr EscapeTable()
    {
        for (int c = 0; c < 0x20; ++c)
            escaped[c] = true;
        escaped[static_cast<unsigned char>('"')] = true;
        escaped[static_cast<unsigned char>('\\')] = true;
    }
};
constexpr EscapeTable kEscape;

// Whether any of the eight bytes at p is a control character, '"' or '\\'
// (the usual test for a zero byte, on the word and on its xor with each).
bool wordNeedsEscape(const char* p)
{
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const auto hasZeroByte = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    // Bytes below 0x20: subtracting 0x20 borrows into the high bit of a byte without it set.
    const std::uint64_t below20 = (word - 0x20 * kOnes) & ~word & kHighs;
    return below20 | hasZeroByte(word ^ ('"' * kOnes)) | hasZeroByte(word ^ ('\\' * kOnes));
}

void appendJsonString(QByteArray& out, std::string_view text)
{
    out += '"';
    const char* plain = text.data(); // start of the run not yet copied
    const char* const end = text.data() + text.size();
    for (const char* next = plain;; ++next) {
        // Eight bytes at a time while none of them needs an escape.
        while (end - next >= 8 && !wordNeedsEscape(next))
            next += 8;
        while (next != end && !kEscape.escaped[static_cast<unsigned char>(*next)])
            ++next;
        out.append(plain, static_cast<int>(next - plain));
        if (next == end)
            break;
        plain = next + 1;
        switch (*next) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(*next));
            out += escaped;
        }
        }
    }
    out += '"';
}

void appendJsonString(QByteArray& out, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    appendJsonString(out, std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

void appendNumber(QByteArray& out, double value)
{
    char buffer[64];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<int>(written.ptr - buffer));
}

// RFC 4180: a field with a comma, quote or line break is quoted, quotes doubled.
QString csvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString csvRow(const QStringList& fields)
{
    QStringList quoted;
    for (const QString& field : fields)
        quoted.append(csvField(field));
    return quoted.join(QLatin1Char(',')) + QLatin1String("\r\n");
}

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
QString megabytes(double value)
{
    return ReportNumbers::formatNumber(value, 2) + QLatin1Char(' ') + CliOutput::tr("МБ");
}

// One "label ... value" line; values are right-aligned in one column.
struct TextLine {
    int indent = 0;
    QString label;
    QString value; // empty: a heading
};

} // namespace

QString CliOutput::number(double value)
{
    QByteArray text;
    appendNumber(text, value);
    return QString::fromLatin1(text);
}

QByteArray CliOutput::json(const QString& projectName, const QVector<CalculationRun>& runs)
{
    QByteArray out;
    out.reserve(4096 + 4096 * runs.size() * 40);
    const auto field = [&out](const char* name, double value) {
        out += ", \"";
        out += name;
        out += "\": ";
        appendNumber(out, value);
    };
    out += "{\"project\": ";
    if (projectName.isNull())
        out += "null";
    else
        appendJsonString(out, projectName);
    out += ", \"formats\": [";
    for (int f = 0; f < runs.size(); ++f) {
        const CalculationRun& run = runs.at(f);
        const StorageFormat format = run.inputs.format;
        const FormatSummary summary = summarizeRun(run);
        out += f > 0 ? ",\n  {\"format\": " : "\n  {\"format\": ";
        appendJsonString(out, storageFormatName(format));
        field("total", summary.total);
        field("disk", summary.disk);
        field("ram", summary.ram);
        out += ", \"sources\": [";
        for (int s = 0; s < summary.sources.size(); ++s) {
            const SourceSummary& source = summary.sources.at(s);
            out += s > 0 ? ",\n    {\"source\": " : "\n    {\"source\": ";
            out += QByteArray::number(source.number);
            field("total", source.total);
            field("disk", source.disk);
            field("ram", source.ram);
            out += ",\n     \"results\": [";
            bool first = true;
            for (const MemoryResult* result : ofSource(run.report.results, source.number)) {
                out += first ? "\n      {\"id\": " : ",\n      {\"id\": ";
                first = false;
                appendJsonString(out, std::string_view(FigureIds::name(result->id)));
                out += ", \"name\": ";
                appendJsonString(out, result->name);
                field("value", result->value);
                out += '}';
            }
            out += "],\n     \"steps\": [";
            first = true;
            for (const CalculationStep* step : ofSource(run.report.steps, source.number)) {
                out += first ? "\n      {\"id\": " : ",\n      {\"id\": ";
                first = false;
                appendJsonString(out, std::string_view(FigureIds::name(step->id)));
                out += ", \"description\": ";
                appendJsonString(out, step->description);
                out += ", \"formula\": ";
                appendJsonString(out, step->formula);
                field("value", step->value);
                out += ", \"unit\": ";
                appendJsonString(out, step->unit);
                out += step->isApproximate ? ", \"approximate\": true}" : ", \"approximate\": false}";
            }
            out += "]}";
        }
        out += "]}";
    }
    out += "]}\n";
    return out;
}

QByteArray CliOutput::csv(const QVector<CalculationRun>& runs)
{
    QString out = csvRow({QStringLiteral("format"), QStringLiteral("source"), QStringLiteral("id"),
                          QStringLiteral("name"), QStringLiteral("value")});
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
        for (const MemoryResult& result : run.report.results)
            out += csvRow({formatName, QString::number(result.sourceIndex), FigureIds::toString(result.id),
                           QString::fromStdString(result.name), number(result.value)});
        for (const SourceSummary& source : summary.sources)
            summaryRows(formatName, QString::number(source.number), source.total, source.disk, source.ram);
        summaryRows(formatName, QString(), summary.total, summary.disk, summary.ram);
    }
    return out.toUtf8();
}

QString CliOutput::visible(const QString& text)
{
    QString out;
    for (const uint code : text.toUcs4()) {
        const QChar::Category category = QChar::category(code);
        const bool hidden = category == QChar::Other_Control || category == QChar::Other_Format || code == 0x2028
            || code == 0x2029;
        if (hidden)
            out += QStringLiteral("\\u{") + QString::number(code, 16).toUpper() + QLatin1Char('}');
        else
            out += QString::fromUcs4(&code, 1);
    }
    return out;
}

QByteArray CliOutput::text(const QString& projectName, const QVector<CalculationRun>& runs, bool steps)
{
    // The report's translation of the engine's texts and its rounding.
    const ReportDocument names;
    QVector<TextLine> lines;
    if (!projectName.isEmpty())
        lines.append({0, tr("Проект: %1").arg(visible(projectName)), QString()});
    for (const CalculationRun& run : runs) {
        const FormatSummary summary = summarizeRun(run);
        lines.append({0, tr("Формат %1").arg(storageFormatName(run.inputs.format)), QString()});
        for (const SourceSummary& source : summary.sources) {
            lines.append({2, tr("Источник %1").arg(source.number), QString()});
            if (steps) {
                for (const CalculationStep* step : ofSource(run.report.steps, source.number)) {
                    lines.append({4, names.displayText(*step), QString()});
                    // Formulas are long: they keep their value on their own line, out of the columns.
                    const QString unit = step->unit == "МБ" ? tr("МБ") : QString::fromStdString(step->unit);
                    lines.append({6,
                                  QString::fromStdString(step->formula)
                                      + (step->isApproximate ? QLatin1String(" ≈ ") : QLatin1String(" = "))
                                      + ReportNumbers::formatNumber(step->value, 2) + QLatin1Char(' ') + unit,
                                  QString()});
                }
            }
            for (const MemoryResult* result : ofSource(run.report.results, source.number))
                lines.append({4, names.displayText(*result), megabytes(result->value)});
            lines.append({4, tr("Итого по источнику"), megabytes(source.total)});
            lines.append({4, tr("Диск"), megabytes(source.disk)});
            lines.append({4, tr("ОЗУ"), megabytes(source.ram)});
        }
        lines.append({2, tr("Итого %1").arg(storageFormatName(run.inputs.format)), megabytes(summary.total)});
        lines.append({2, tr("Диск"), megabytes(summary.disk)});
        lines.append({2, tr("ОЗУ"), megabytes(summary.ram)});
    }

    int labelWidth = 0;
    int valueWidth = 0;
    for (const TextLine& line : lines) {
        if (line.value.isEmpty())
            continue;
        labelWidth = std::max(labelWidth, line.indent + line.label.size());
        valueWidth = std::max(valueWidth, line.value.size());
    }
    QString out;
    for (const TextLine& line : lines) {
        const QString label = QString(line.indent, QLatin1Char(' ')) + line.label;
        if (line.value.isEmpty())
            out += label + QLatin1Char('\n');
        else
            out += label.leftJustified(labelWidth + 2) + line.value.rightJustified(valueWidth) + QLatin1Char('\n');
    }
    return out.toUtf8();
}
