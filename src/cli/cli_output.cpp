/*
 * Turns the outcomes of calculated projects into the bytes the command line prints: JSON, CSV or
 * aligned text, and a comparison of two projects in the same three forms. Totals come from
 * summarizeRun(), while results and steps are read from the run's report and matched to a source
 * by its number. Machine output writes numbers through appendNumber() in full precision, whereas
 * text rounds them through FigureFormat and lays them out with TextColumns. A project that failed
 * stays in the JSON with its error, but the CSV and text listings pass over it. Each call builds
 * its own buffer, so calls share no state.
 */
#include "cli/cli_output.h"

#include "core/csv_field.h"
#include "core/data_type_table.h"
#include "core/figure_format.h"
#include "core/figure_ids.h"
#include "core/project_file.h"
#include "core/sizing_summary.h"
#include "report/report_document.h"
#include "report/report_numbers.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

// Escapes on the UTF-8 bytes: only ASCII is ever escaped, so every other
// character passes through unchanged.
struct EscapeTable {
    // Starts all false, so the bytes 0x80 to 0xFF that make up multi-byte UTF-8 characters stay
    // unmarked. The marked set must equal the one wordNeedsEscape() tests: a character added only
    // here would be stepped over by the eight-byte scan.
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
    // Copied with memcpy because p may have any alignment. Eight bytes must be readable from p;
    // appendJsonString() checks that before the call.
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    // Subtracting 1 from a zero byte borrows and sets its high bit, while ~x drops bytes whose
    // high bit was set already. The xor below makes the sought character zero: a quote, 0x22, xor
    // 0x22 gives 0x00, and 0x00 - 0x01 gives 0xFF, whose high bit survives the mask.
    const auto hasZeroByte = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    // Bytes below 0x20: subtracting 0x20 borrows into the high bit of a byte without it set.
    const std::uint64_t below20 = (word - 0x20 * kOnes) & ~word & kHighs;
    // A borrow can also mark the byte above a true match, so the bits don't tell reliably which
    // byte matched. Whether the result is zero is still exact, and that is all the caller uses.
    return below20 | hasZeroByte(word ^ ('"' * kOnes)) | hasZeroByte(word ^ ('\\' * kOnes));
}

// Copies runs of plain characters in one piece and stops only at a character to escape. For a"b
// the run "a" is appended, then the escaped quote, then the run "b" when the end is reached. The
// text must be UTF-8 already, as its bytes are not checked; it may contain zero bytes, since the
// length comes from the view.
void appendJsonString(QByteArray& out, std::string_view text)
{
    out += '"';
    const char* plain = text.data(); // start of the run not yet copied
    const char* const end = text.data() + text.size();
    for (const char* next = plain;; ++next) {
        // Eight bytes at a time while none of them needs an escape.
        while (end - next >= 8 && !wordNeedsEscape(next))
            next += 8;
        // Finishes what the word scan left: the last seven bytes or fewer, or the word that holds
        // a character to escape. The cast to unsigned char keeps a byte such as 0xD0 from becoming
        // a negative index where char is signed.
        while (next != end && !kEscape.escaped[static_cast<unsigned char>(*next)])
            ++next;
        // Has to come before the test for the end, or the last run would be lost. The run may be
        // empty, as between two adjacent escapes.
        out.append(plain, static_cast<int>(next - plain));
        if (next == end)
            break;
        // The next run begins after the escaped character; the loop's ++next then brings next to
        // the same place.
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

// std::to_chars without a precision writes the shortest text that reads back as the same double,
// with a point whatever the locale. It takes the exponent form when that is shorter: 163840 stays
// "163840", but 100000 becomes "1e+05". The longest double needs far fewer than 64 characters, so
// the error code is not looked at.
void appendNumber(QByteArray& out, double value)
{
    char buffer[64];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<int>(written.ptr - buffer));
}

// A name a user typed, as a CSV text cell. A lone "-" (the project read
// from standard input) is no formula and stays.
QString csvText(const QString& text)
{
    return text == QLatin1String("-") ? text : CsvField::guarded(text);
}

// Quoting happens here, once for each field, so callers pass plain text. Guarding a name against
// being read as a formula is a separate step, csvText(), which has to come first. The row ends in
// CR LF on every platform, as is usual for CSV.
QString csvRow(const QStringList& fields)
{
    QStringList quoted;
    for (const QString& field : fields)
        quoted.append(CsvField::quoted(field, QLatin1Char(',')));
    return quoted.join(QLatin1Char(',')) + QLatin1String("\r\n");
}

// Keeps the order of the records and returns pointers into the vector, so the vector must outlive
// the result and stay unchanged meanwhile. A number that no record carries gives an empty list.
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

// The ASCII name of the program's size unit (1,048,576 bytes) in machine output.
constexpr char kMachineUnit[] = "MiB";

// A step's unit as machine output writes it: every size is in the program's MB.
std::string_view machineUnit(const std::string& unit)
{
    // Compares UTF-8 bytes with the Cyrillic unit name. The view returned for another unit points
    // into the argument, so it must be used while that string lives.
    if (unit == "МБ")
        return kMachineUnit;
    return unit;
}

// By the program's one rule, as the window, the plan and the report write it:
// "163 350 025.99 МБ (~155.79 ТБ)".
QString megabytes(double value)
{
    return FigureFormat::size(value);
}

// A size's MB figure, to be aligned in a column, and its GB or TB
// approximation, to follow it: together they read as megabytes() does.
QString sizeColumn(double value)
{
    return FigureFormat::megabytes(value) + QLatin1Char(' ') + FigureFormat::unitMB();
}

// The brackets are added only around an approximation that exists; otherwise the empty string
// makes TextColumns leave out the blank before the tail as well.
QString sizeTail(double value)
{
    const QString approximate = FigureFormat::approximation(value);
    return approximate.isEmpty() ? QString() : QLatin1Char('(') + approximate + QLatin1Char(')');
}

// The sign is written apart from the magnitude so that a minus is the typographic U+2212 and a
// gain shows its plus. Zero gets no sign.
QString signedMegabytes(double value)
{
    const QString sign = value > 0.0 ? QStringLiteral("+") : value < 0.0 ? QStringLiteral("−") : QString();
    return sign + megabytes(std::fabs(value));
}

// A missing percentage becomes a dash, which keeps the column filled. The sign is taken before
// rounding: -12.345 loses its own minus through fabs() and gets U+2212 in front, and 0.004 reads
// "+0.00 %".
QString percentText(const std::optional<double>& percent)
{
    if (!percent)
        return QStringLiteral("—");
    const QString sign = *percent > 0.0 ? QStringLiteral("+") : *percent < 0.0 ? QStringLiteral("−") : QString();
    return sign + QString::number(std::fabs(*percent), 'f', 2) + QStringLiteral(" %");
}

// Lines of a label and values in right-aligned columns; a line without
// values is a heading and keeps to itself.
class TextColumns {
public:
    void heading(int indent, const QString& text) { lines_.append({indent, text, {}, QString()}); }
    // tail follows the last column after one blank, unaligned (a size's GB or TB approximation).
    void row(int indent, const QString& label, const QStringList& values, const QString& tail = QString())
    {
        lines_.append({indent, label, values, tail});
    }

    // Works in two passes, since no row can be padded until the widest one is known. The first
    // pass measures the labels with their indent and each column; the second writes. A label of
    // four characters at indent 4 and one of six at indent 2 both take 8, so their values start at
    // the same place.
    QString text() const
    {
        int labelWidth = 0;
        QVector<int> widths;
        for (const Line& line : lines_) {
            // Headings don't count towards the label width, or one long formula or settings line
            // would push the figures far to the right.
            if (line.values.isEmpty())
                continue;
            labelWidth = std::max(labelWidth, line.indent + line.label.size());
            // Rows may differ in their number of values: the list grows to the longest row, and
            // new columns start at width 0.
            if (widths.size() < line.values.size())
                widths.resize(line.values.size());
            for (int i = 0; i < line.values.size(); ++i)
                widths[i] = std::max(widths[i], line.values.at(i).size());
        }
        QString out;
        for (const Line& line : lines_) {
            const QString label = QString(line.indent, QLatin1Char(' ')) + line.label;
            if (line.values.isEmpty()) {
                out += label + QLatin1Char('\n');
                continue;
            }
            out += label.leftJustified(labelWidth);
            for (int i = 0; i < line.values.size(); ++i)
                out += QStringLiteral("  ") + line.values.at(i).rightJustified(widths.at(i));
            if (!line.tail.isEmpty())
                out += QLatin1Char(' ') + line.tail;
            out += QLatin1Char('\n');
        }
        return out;
    }

private:
    // An empty list of values is what marks a heading, so a row() called without values is printed
    // as one and its tail is dropped.
    struct Line {
        int indent = 0;
        QString label;
        QStringList values;
        QString tail;
    };
    QVector<Line> lines_;
};

// The settings of a run as the project file writes them: {"coefString": …, "recordSizes": {…}, …}.
QJsonObject settingsValues(const FormatInputs& inputs)
{
    // Goes through the project file's own writer, so the names and layout of the settings can't
    // drift from it. Only this format is filled in, and its object is then taken out of the
    // result; if a level on the way were absent, the answer would be an empty object.
    ProjectDocument document;
    document.format(inputs.format).hasSettings = true;
    document.inputs(inputs.format).settings = inputs.settings;
    return ProjectFile::toJson(document)
        .object()
        .value(QStringLiteral("settings"))
        .toObject()
        .value(storageFormatName(inputs.format))
        .toObject();
}

// These strings are values in the JSON, so changing one changes what its readers have to match.
const char* verdictStatusName(HeadroomVerdict::Status status)
{
    switch (status) {
    case HeadroomVerdict::Status::NotGiven: return "notGiven";
    case HeadroomVerdict::Status::Fits: return "fits";
    case HeadroomVerdict::Status::Exceeds: return "exceeds";
    }
    return "";
}

// The room below a verdict's limit (negative when the need passes it); empty without a capacity.
QString headroomValue(const HeadroomVerdict& verdict)
{
    if (verdict.status == HeadroomVerdict::Status::NotGiven)
        return QString();
    return CliOutput::number(verdict.limitMB - verdict.requiredMB);
}

// The names and paths of the user's, shown so that none of them can steer the terminal.
QString projectHeading(const ProjectOutcome& project, bool several)
{
    const QString name = CliOutput::visible(project.name);
    const QString file = CliOutput::visible(project.file);
    // With one project the name alone is enough, and an unnamed one gets no heading. With several,
    // the file is what tells them apart.
    if (!several)
        return project.name.isEmpty() ? QString() : CliOutput::tr("Проект: %1").arg(name);
    // A name equal to the file's base name would only repeat it: for "site.v2.json" the base name
    // is "site.v2". The raw strings are compared here, and the escaped ones are only printed.
    if (project.name.isEmpty() || project.name == QFileInfo(project.file).completeBaseName())
        return CliOutput::tr("Проект: %1").arg(file);
    return CliOutput::tr("Проект: %1 (%2)").arg(name, file);
}

// Writes the JSON by appending to one buffer, from document() down through project(), format() and
// the smaller parts. A writer serves one document, since the buffer is not cleared, and it keeps a
// reference to the context, which must outlive it. Commas are placed by hand: field() writes one
// before its name, while settings(), verdict(), difference() and sizes() leave it to the caller.
class JsonWriter {
public:
    explicit JsonWriter(const OutputContext& context)
        : context_(context)
    {
    }

    QByteArray document(const QVector<ProjectOutcome>& projects, const QVector<FormatComparison>* comparison)
    {
        // Room for 4,096 bytes and 163,840 more for each project, 331,776 for two, to spare
        // repeated growth. It is an estimate, not a limit.
        out_.reserve(4096 + 4096 * 40 * projects.size());
        out_ += "{\"schemaVersion\": ";
        out_ += QByteArray::number(CliOutput::kSchemaVersion);
        out_ += ", \"unit\": \"";
        out_ += kMachineUnit;
        out_ += "\", \"projects\": [";
        for (int p = 0; p < projects.size(); ++p) {
            out_ += p > 0 ? ",\n " : "\n ";
            project(projects.at(p));
        }
        out_ += ']';
        // A null pointer means no comparison was asked for, and the key is left out. If one was
        // asked for but there aren't exactly two calculated projects, the key is present with
        // null, so a reader can tell the two cases apart.
        if (comparison) {
            out_ += ",\n \"comparison\": ";
            if (projects.size() == 2 && projects.at(0).calculated() && projects.at(1).calculated())
                this->comparison(projects.at(0), projects.at(1), *comparison);
            else
                out_ += "null";
        }
        out_ += "}\n";
        return out_;
    }

private:
    // Begins with a comma, so it can't write the first member of an object; capacity() and
    // difference() call appendNumber() directly for theirs.
    void field(const char* name, double value)
    {
        out_ += ", \"";
        out_ += name;
        out_ += "\": ";
        appendNumber(out_, value);
    }

    void project(const ProjectOutcome& project)
    {
        out_ += "{\"file\": ";
        appendJsonString(out_, project.file);
        out_ += ", \"project\": ";
        // Only a null name becomes null; an empty one that isn't null is written as "". For the
        // error key below, empty and null both give null.
        if (project.name.isNull())
            out_ += "null";
        else
            appendJsonString(out_, project.name);
        out_ += ", \"status\": ";
        out_ += QByteArray::number(project.status);
        // A project has either "error" or "formats", never both, and "status" is written in both
        // cases.
        if (!project.calculated()) {
            out_ += ", \"error\": {\"message\": ";
            appendJsonString(out_, project.error);
            out_ += ", \"key\": ";
            if (project.errorKey.isEmpty())
                out_ += "null";
            else
                appendJsonString(out_, project.errorKey);
            out_ += "}}";
            return;
        }
        out_ += ", \"formats\": [";
        for (int f = 0; f < project.formats.size(); ++f) {
            out_ += f > 0 ? ",\n  " : "\n  ";
            format(project.formats.at(f));
        }
        out_ += "]}";
    }

    void settings(const FormatOutcome& outcome)
    {
        out_ += "\"settings\": {\"source\": \"";
        out_ += settingsSourceName(outcome.settingsSource);
        out_ += '"';
        // Mixed means that the project gave only part of the values, so "rest" names the source
        // chosen for the others.
        if (outcome.settingsSource == SettingsSource::Mixed) {
            out_ += ", \"rest\": \"";
            out_ += settingsSourceName(context_.settings.source);
            out_ += '"';
        }
        out_ += ", \"values\": ";
        out_ += QJsonDocument(settingsValues(outcome.run.inputs)).toJson(QJsonDocument::Compact);
        out_ += '}';
    }

    void verdict(const char* name, const HeadroomVerdict& verdict, const QString& text, bool disk)
    {
        out_ += '"';
        out_ += name;
        out_ += "\": {\"status\": \"";
        out_ += verdictStatusName(verdict.status);
        out_ += '"';
        field("capacity", verdict.capacityMB);
        field("limit", verdict.limitMB);
        field("required", verdict.requiredMB);
        field("free", verdict.freeMB);
        field("freePercent", verdict.freePercent);
        // Only the disk verdict has a limit day and date; the RAM object lacks both keys rather
        // than holding nulls.
        if (disk) {
            out_ += ", \"limitDay\": ";
            // A negative day stands for none and becomes null, while day 0 is a real day. Both
            // branches are made a QByteArray because the conditional needs one type.
            out_ += verdict.limitDay >= 0 ? QByteArray::number(verdict.limitDay) : QByteArray("null");
            out_ += ", \"limitDate\": ";
            if (verdict.limitDate.isValid())
                appendJsonString(out_, verdict.limitDate.toString(Qt::ISODate));
            else
                out_ += "null";
        }
        out_ += ", \"verdict\": ";
        appendJsonString(out_, text);
        out_ += '}';
    }

    void capacity(const CapacityCheck& check)
    {
        out_ += ",\n   \"capacity\": {\"diskCapacityGB\": ";
        appendNumber(out_, check.plan.diskCapacityGB);
        field("ramCapacityGB", check.plan.ramCapacityGB);
        field("keepFreePercent", check.plan.keepFreePercent);
        out_ += ", ";
        verdict("disk", check.disk, check.diskText, true);
        out_ += ", ";
        verdict("ram", check.ram, check.ramText, false);
        out_ += '}';
    }

    void format(const FormatOutcome& outcome)
    {
        const CalculationRun& run = outcome.run;
        out_ += "{\"format\": ";
        appendJsonString(out_, storageFormatName(run.inputs.format));
        // A check reports the settings alone and returns before the run is summarized, so none of
        // the figures appear.
        if (context_.check) {
            out_ += ", ";
            settings(outcome);
            out_ += '}';
            return;
        }
        const FormatSummary summary = summarizeRun(run);
        field("total", summary.total);
        field("disk", summary.disk);
        field("ram", summary.ram);
        out_ += ",\n   ";
        settings(outcome);
        if (outcome.capacity)
            capacity(*outcome.capacity);
        out_ += ",\n   \"sources\": [";
        for (int s = 0; s < summary.sources.size(); ++s) {
            const SourceSummary& source = summary.sources.at(s);
            out_ += s > 0 ? ",\n    {\"source\": " : "\n    {\"source\": ";
            out_ += QByteArray::number(source.number);
            out_ += ", \"name\": ";
            appendJsonString(out_, source.name);
            field("total", source.total);
            field("disk", source.disk);
            field("ram", source.ram);
            out_ += ",\n     \"results\": [";
            bool first = true;
            // Results and steps are picked by the source's number, not by its place in the list.
            // The sources in the summary drive the loop, so a record with another number would not
            // be written.
            for (const MemoryResult* result : ofSource(run.report.results, source.number)) {
                out_ += first ? "\n      {\"id\": " : ",\n      {\"id\": ";
                first = false;
                appendJsonString(out_, std::string_view(FigureIds::name(result->id)));
                out_ += ", \"name\": ";
                appendJsonString(out_, result->name);
                field("value", result->value);
                out_ += '}';
            }
            out_ += "],\n     \"steps\": [";
            // Reset for the second array; otherwise its first element would begin with a comma.
            first = true;
            for (const CalculationStep* step : ofSource(run.report.steps, source.number)) {
                out_ += first ? "\n      {\"id\": " : ",\n      {\"id\": ";
                first = false;
                appendJsonString(out_, std::string_view(FigureIds::name(step->id)));
                out_ += ", \"description\": ";
                appendJsonString(out_, step->description);
                out_ += ", \"formula\": ";
                appendJsonString(out_, step->formula);
                field("value", step->value);
                out_ += ", \"unit\": ";
                appendJsonString(out_, machineUnit(step->unit));
                out_ += step->isApproximate ? ", \"approximate\": true}" : ", \"approximate\": false}";
            }
            out_ += "]}";
        }
        out_ += "]}";
    }

    void difference(const char* name, const FigureDifference& figure)
    {
        out_ += '"';
        out_ += name;
        out_ += "\": {\"a\": ";
        appendNumber(out_, figure.a);
        field("b", figure.b);
        field("difference", figure.difference());
        out_ += ", \"percent\": ";
        // Null is written when there is no percentage, so that it can't be mistaken for a change
        // of 0.
        if (const std::optional<double> percent = figure.percent())
            appendNumber(out_, *percent);
        else
            out_ += "null";
        out_ += '}';
    }

    void sizes(const SizeComparison& sizes)
    {
        difference("disk", sizes.disk);
        out_ += ", ";
        difference("ram", sizes.ram);
        out_ += ", ";
        difference("total", sizes.total);
    }

    void comparison(const ProjectOutcome& a, const ProjectOutcome& b, const QVector<FormatComparison>& formats)
    {
        out_ += "{\"a\": ";
        appendJsonString(out_, a.file);
        out_ += ", \"b\": ";
        appendJsonString(out_, b.file);
        out_ += ", \"formats\": [";
        for (int f = 0; f < formats.size(); ++f) {
            const FormatComparison& format = formats.at(f);
            out_ += f > 0 ? ",\n  {\"format\": " : "\n  {\"format\": ";
            appendJsonString(out_, storageFormatName(format.format));
            out_ += ", ";
            sizes(format.sizes);
            out_ += ",\n   \"sources\": [";
            for (int s = 0; s < format.sources.size(); ++s) {
                out_ += s > 0 ? ",\n    {\"source\": " : "\n    {\"source\": ";
                out_ += QByteArray::number(format.sources.at(s).number);
                out_ += ", ";
                sizes(format.sources.at(s).sizes);
                out_ += '}';
            }
            out_ += "]}";
        }
        out_ += "]}";
    }

    const OutputContext& context_;
    QByteArray out_;
};

} // namespace

QString CliOutput::number(double value)
{
    // Shares appendNumber() with the JSON, so a figure has the same digits in CSV and JSON. The
    // text is ASCII, which makes the Latin-1 conversion exact.
    QByteArray text;
    appendNumber(text, value);
    return QString::fromLatin1(text);
}

QString CliOutput::visible(const QString& text)
{
    QString out;
    // Goes by whole code points, so a character outside the basic plane is judged once and not as
    // two surrogates.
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

QString CliOutput::settingsSourceText(SettingsSource source, const ChosenSettings& chosen)
{
    switch (source) {
    case SettingsSource::Project: return tr("из проекта");
    case SettingsSource::Stored: return tr("сохранённые настройки программы");
    case SettingsSource::Defaults: return tr("встроенные значения программы");
    case SettingsSource::File: return tr("из файла %1").arg(chosen.file);
    case SettingsSource::Mixed:
        // Calls itself once for the source of the missing values, so chosen.source must not be
        // Mixed itself, or the recursion would not end. A file name is inserted as it is; text()
        // passes the finished line through visible().
        return tr("из проекта, недостающие — %1").arg(settingsSourceText(chosen.source, chosen));
    }
    return QString();
}

QString CliOutput::settingsValuesText(const FormatInputs& inputs)
{
    const QJsonObject values = settingsValues(inputs);
    QStringList parts;
    // QJsonObject iterates in the order of its keys, which is why the nested sizes are looked up
    // through the table instead. A key the object lacks would read as 0.
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (!it.value().isObject()) {
            parts.append(it.key() + QLatin1Char(' ') + number(it.value().toDouble()));
            continue;
        }
        // The record sizes in the order of the format's table.
        const QJsonObject sizes = it.value().toObject();
        QStringList typeSizes;
        for (const DataTypeConfig& config : dataTypeTable(inputs.format))
            typeSizes.append(config.key + QLatin1Char(' ') + number(sizes.value(config.key).toDouble()));
        parts.append(it.key() + QStringLiteral(": ") + typeSizes.join(QStringLiteral(", ")));
    }
    return parts.join(QStringLiteral(", "));
}

QByteArray CliOutput::json(const QVector<ProjectOutcome>& projects, const OutputContext& context,
                           const QVector<FormatComparison>* comparison)
{
    return JsonWriter(context).document(projects, comparison);
}

// Writes a header and then, for each format of each calculated project, the results, three totals
// per source, three totals for the format and up to two headroom rows. If no project was
// calculated, the header alone remains. A change to the columns must be made in the header and in
// each csvRow() call below.
QByteArray CliOutput::csv(const QVector<ProjectOutcome>& projects, const OutputContext& context)
{
    Q_UNUSED(context)
    QString out = csvRow({tr("проект"), tr("формат"), tr("источник"), tr("код"), tr("название"), tr("значение"),
                          tr("имя источника")});
    for (const ProjectOutcome& project : projects) {
        if (!project.calculated())
            continue;
        const QString file = csvText(project.file);
        const auto summaryRows = [&](const QString& format, const QString& source, double total, double disk,
                                     double ram, const QString& sourceName) {
            out += csvRow({file, format, source, QStringLiteral("total"), tr("Итого"), number(total), csvText(sourceName)});
            out += csvRow({file, format, source, QStringLiteral("disk"), tr("Диск"), number(disk), csvText(sourceName)});
            out += csvRow({file, format, source, QStringLiteral("ram"), tr("ОЗУ"), number(ram), csvText(sourceName)});
        };
        for (const FormatOutcome& outcome : project.formats) {
            const CalculationRun& run = outcome.run;
            const QString formatName = storageFormatName(run.inputs.format);
            const FormatSummary summary = summarizeRun(run);
            for (const MemoryResult& result : run.report.results)
                out += csvRow({file, formatName, QString::number(result.sourceIndex), FigureIds::toString(result.id),
                               ReportDocument::displayText(result), number(result.value),
                               csvText(sourceName(run.inputs, result.sourceIndex))});
            for (const SourceSummary& source : summary.sources)
                summaryRows(formatName, QString::number(source.number), source.total, source.disk, source.ram,
                            source.name);
            // An empty source cell marks the figures of the whole format and sets them apart from
            // those of a source.
            summaryRows(formatName, QString(), summary.total, summary.disk, summary.ram, QString());
            // Here the verdict's sentence fills the name column and the room left is the value: a
            // limit of 900 and a need of 1000 give -100.
            if (outcome.capacity) {
                out += csvRow({file, formatName, QString(), QStringLiteral("diskHeadroom"), outcome.capacity->diskText,
                               headroomValue(outcome.capacity->disk), QString()});
                out += csvRow({file, formatName, QString(), QStringLiteral("ramHeadroom"), outcome.capacity->ramText,
                               headroomValue(outcome.capacity->ram), QString()});
            }
        }
    }
    return out.toUtf8();
}

// Each source gives three rows, and the format's own three follow with an empty source cell. The
// codes disk, ram and total are the same as in the other table and aren't translated. An absent
// percentage leaves its cell empty.
QByteArray CliOutput::csv(const QVector<FormatComparison>& comparison)
{
    QString out = csvRow({tr("формат"), tr("источник"), tr("код"), QStringLiteral("A"), QStringLiteral("B"),
                          tr("разница"), tr("разница %")});
    const auto rows = [&out](const QString& format, const QString& source, const SizeComparison& sizes) {
        const std::pair<const char*, const FigureDifference*> figures[] = {
            {"disk", &sizes.disk}, {"ram", &sizes.ram}, {"total", &sizes.total}};
        for (const auto& [id, figure] : figures) {
            const std::optional<double> percent = figure->percent();
            out += csvRow({format, source, QLatin1String(id), number(figure->a), number(figure->b),
                           number(figure->difference()), percent ? number(*percent) : QString()});
        }
    };
    for (const FormatComparison& format : comparison) {
        const QString name = storageFormatName(format.format);
        for (const SourceComparison& source : format.sources)
            rows(name, QString::number(source.number), source.sizes);
        rows(name, QString(), format.sizes);
    }
    return out.toUtf8();
}

QByteArray CliOutput::text(const QVector<ProjectOutcome>& projects, const OutputContext& context)
{
    // Counts failed projects too: if one of two fails, the other is still headed by its file.
    const bool several = projects.size() > 1;

    if (context.check) {
        QString out;
        for (const ProjectOutcome& project : projects) {
            if (!project.calculated())
                continue;
            QStringList formats;
            for (const FormatOutcome& outcome : project.formats)
                formats.append(storageFormatName(outcome.run.inputs.format));
            const QString shown = project.file == QLatin1String("-") ? tr("стандартный ввод") : visible(project.file);
            out += formats.isEmpty() ? tr("%1: проект в порядке; форматов в нём нет").arg(shown)
                                     : tr("%1: проект в порядке (%2)").arg(shown, formats.join(QStringLiteral(", ")));
            out += QLatin1Char('\n');
        }
        return out.toUtf8();
    }

    // Figures are named and rounded as the report names and rounds them.
    QString out;
    // Counts the projects printed, not those visited, so the blank line falls only between two
    // blocks even when the first project failed.
    int printed = 0;
    for (const ProjectOutcome& project : projects) {
        if (!project.calculated())
            continue;
        // A fresh set of columns for each project, so widths are matched within a project and not
        // across them.
        TextColumns lines;
        const QString heading = projectHeading(project, several);
        if (!heading.isEmpty())
            lines.heading(0, heading);
        for (const FormatOutcome& outcome : project.formats) {
            const CalculationRun& run = outcome.run;
            const FormatSummary summary = summarizeRun(run);
            lines.heading(0, tr("Формат %1").arg(storageFormatName(run.inputs.format)));
            // Both parts go in through one arg() call, which fills the places in a single pass: a
            // "%2" inside a file name is not taken for a place. Escaping comes last and covers
            // that name too.
            lines.heading(2, visible(tr("Настройки (%1): %2")
                                         .arg(settingsSourceText(outcome.settingsSource, context.settings),
                                              settingsValuesText(run.inputs))));
            for (const SourceSummary& source : summary.sources) {
                const QString heading = tr("Источник %1").arg(source.number);
                lines.heading(2, visible(source.name.isEmpty() ? heading : heading + QStringLiteral(" — ") + source.name));
                if (context.steps) {
                    for (const CalculationStep* step : ofSource(run.report.steps, source.number)) {
                        lines.heading(4, ReportDocument::displayText(*step));
                        // Formulas are long: they keep their value on their own line, out of the columns.
                        const QString unit =
                            step->unit == "МБ" ? tr("МБ") : QString::fromUtf8(step->unit.data(), int(step->unit.size()));
                        lines.heading(6, QString::fromStdString(step->formula)
                                             + (step->isApproximate ? QStringLiteral(" ≈ ") : QStringLiteral(" = "))
                                             + ReportNumbers::formatNumber(step->value, 2) + QLatin1Char(' ') + unit);
                    }
                }
                for (const MemoryResult* result : ofSource(run.report.results, source.number))
                    lines.row(4, ReportDocument::displayText(*result), {sizeColumn(result->value)},
                              sizeTail(result->value));
                lines.row(4, tr("Итого по источнику"), {sizeColumn(source.total)}, sizeTail(source.total));
                lines.row(4, tr("Диск"), {sizeColumn(source.disk)}, sizeTail(source.disk));
                lines.row(4, tr("ОЗУ"), {sizeColumn(source.ram)}, sizeTail(source.ram));
            }
            lines.row(2, tr("Итого %1").arg(storageFormatName(run.inputs.format)), {sizeColumn(summary.total)},
                      sizeTail(summary.total));
            lines.row(2, tr("Диск"), {sizeColumn(summary.disk)}, sizeTail(summary.disk));
            lines.row(2, tr("ОЗУ"), {sizeColumn(summary.ram)}, sizeTail(summary.ram));
            if (outcome.capacity) {
                lines.heading(2, outcome.capacity->diskText);
                lines.heading(2, outcome.capacity->ramText);
            }
        }
        if (printed++ > 0)
            out += QLatin1Char('\n');
        out += lines.text();
    }
    return out.toUtf8();
}

// Puts both projects in one set of columns, so the figures line up across formats and sources. The
// whole format comes before its sources, the reverse of the CSV.
QByteArray CliOutput::text(const ProjectOutcome& a, const ProjectOutcome& b,
                           const QVector<FormatComparison>& comparison)
{
    // The name is shown with the file only when it adds something to the file's base name, by the
    // same rule as projectHeading().
    const auto named = [](const ProjectOutcome& project) {
        const QString file = project.file == QLatin1String("-") ? tr("стандартный ввод") : visible(project.file);
        return project.name.isEmpty() || project.name == QFileInfo(project.file).completeBaseName()
            ? file
            : QStringLiteral("%1 (%2)").arg(visible(project.name), file);
    };
    TextColumns lines;
    lines.heading(0, tr("A: %1").arg(named(a)));
    lines.heading(0, tr("B: %1").arg(named(b)));
    const auto rows = [&lines](int indent, const SizeComparison& sizes) {
        const std::pair<QString, const FigureDifference*> figures[] = {
            {tr("Диск"), &sizes.disk}, {tr("ОЗУ"), &sizes.ram}, {tr("Итого"), &sizes.total}};
        for (const auto& [label, figure] : figures)
            lines.row(indent, label,
                      {megabytes(figure->a), megabytes(figure->b), signedMegabytes(figure->difference()),
                       percentText(figure->percent())});
    };
    for (const FormatComparison& format : comparison) {
        // A row and not a heading, so that A, B and the two difference titles are right-aligned
        // over their figures.
        lines.row(0, tr("Формат %1").arg(storageFormatName(format.format)),
                  {QStringLiteral("A"), QStringLiteral("B"), tr("B − A"), tr("B − A, %")});
        rows(2, format.sizes);
        for (const SourceComparison& source : format.sources) {
            lines.heading(2, tr("Источник %1").arg(source.number));
            rows(4, source.sizes);
        }
    }
    // Without this line the output would be the two project names and nothing else.
    if (comparison.isEmpty())
        lines.heading(0, tr("Общих форматов у проектов нет: сравнивать нечего."));
    return lines.text().toUtf8();
}
