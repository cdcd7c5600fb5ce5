// Reading signal lists: 100 000 and 1 000 000 rows, as CSV and as XLSX,
// generated here, each read and turned into sources (SignalListReader::read
// and SignalListImport::plan) in a process of its own, against the targets
// (under 1 s and under 10 s). Peak memory beside each, over the peak of a
// ten-row list: it grows with the distinct strings a list makes the reader
// keep (a workbook's shared strings: one a distinct tag), not with rows; a
// million-row workbook of 1000 distinct tags shows it.
//
//   bench_signal_list [runs]              (default 3; the median is shown)
//   bench_signal_list --read <path>       (one read: prints seconds, peak kB, signals)
//   bench_signal_list --write <folder>    (writes the lists there and stops, for a profiler)

#include "proc_status.h"

#include "signals/signal_list_import.h"
#include "signals/signal_list_reader.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Also the number of distinct controllers, since controller() repeats its names after this many
// rows. writeXlsx builds its shared string indexes on it.
constexpr int kSources = 40;
// Position 5, "STRING", is the one type that gets a string length; both writers test for that
// index, so the order matters.
const char* const kTypes[] = {"BOOL", "INT", "REAL", "DINT", "LREAL", "STRING", "BYTE", "WORD"};
const char* const kPeriods[] = {"100 мс", "250 мс", "500 мс", "1 с", "2 с", "5 с", "1 мин", "1 ч", "0,5"};
// The same entries as kPeriods, as samples per second: "250 мс" is 4.0 and "0,5", a period in
// seconds, is 2.0. Both arrays need the same nine entries in the same order for the CSV and the
// workbook to describe the same signals.
const double kRates[] = {10.0, 4.0, 2.0, 1.0, 0.5, 0.2, 1.0 / 60, 1.0 / 3600, 2.0};

// Ten controllers to a group, numbered from 1: row 17 gives "КП 2-08", row 39 gives "КП 4-10", and
// row 40 starts again at "КП 1-01".
QString controller(qint64 row)
{
    const int n = int(row % kSources);
    return QStringLiteral("КП %1-%2").arg(n / 10 + 1).arg(n % 10 + 1, 2, 10, QLatin1Char('0'));
}

// The zero-padded row number at the end makes each tag unique; row 41 gives "U1.C01.P0000041".
// Seven digits are enough for the million rows used here.
QString tag(qint64 row)
{
    return QStringLiteral("U%1.C%2.P%3").arg(row % 4).arg(row % kSources, 2, 10, QLatin1Char('0')).arg(row, 7, 10,
                                                                                                         QLatin1Char('0'));
}

// Writes a title, an empty line and the header before the data, so a reader has to find the header
// on the third line.
bool writeCsv(const QString& path, qint64 rows)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QTextStream out(&file);
    out.setCodec("UTF-8");
    // QTextStream takes a char* as Latin-1: the Cyrillic goes as QString.
    out << QStringLiteral("Список сигналов\r\n\r\nТег;Контроллер;Тип данных;Период;Длина строки\r\n");
    for (qint64 i = 0; i < rows; ++i) {
        const int type = int(i % 8);
        // The type changes with each row and the period after eight rows, so each type meets each
        // period; the pattern repeats after 8 * 9 = 72 rows.
        out << tag(i) << ';' << controller(i) << ';' << kTypes[type] << ';' << QString::fromUtf8(kPeriods[(i / 8) % 9]) << ';';
        // Other types leave the last field empty. Row 5 gets a length of 15, row 21 one of 11.
        if (type == 5)
            out << (10 + i % 20);
        out << "\r\n";
    }
    return out.status() == QTextStream::Ok;
}

// Replaces the characters that XML reserves, so a text cannot break the markup around it.
QByteArray escaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

// libzip reads the file when the archive is closed, not here, so it has to stay in place until
// zip_close has returned.
bool addFile(zip_t* archive, const char* name, const QString& path)
{
    zip_source_t* source = zip_source_file(archive, QFile::encodeName(path).constData(), 0, -1);
    return source && zip_file_add(archive, name, source, ZIP_FL_OVERWRITE) >= 0;
}

// The zip source points at the bytes without copying or owning them (last argument 0). The array
// is therefore stored in keep, which must live until the archive is closed.
bool addText(zip_t* archive, const char* name, const QByteArray& text, std::vector<QByteArray>* keep)
{
    keep->push_back(text);
    zip_source_t* source = zip_source_buffer(archive, keep->back().constData(), zip_uint64_t(keep->back().size()), 0);
    return source && zip_file_add(archive, name, source, ZIP_FL_OVERWRITE) >= 0;
}

// A workbook as spreadsheets write one: every text a shared string (so
// every tag is one), rates as numbers, a title row above the header.
bool writeXlsx(const QString& path, const QString& folder, qint64 rows, qint64 distinctTags)
{
    // The position in this list is the shared string index that the cells use: 0 is the title, 1
    // to 5 the header, 6 to 45 the controllers and 46 to 53 the types. The tags follow from
    // tagBase, 54. Inserting a text shifts the indexes written below.
    QStringList fixed = {QStringLiteral("Signal list"), QStringLiteral("Tag"), QStringLiteral("Controller"),
                         QStringLiteral("Data type"), QStringLiteral("Rate"), QStringLiteral("String length")};
    for (int s = 0; s < kSources; ++s)
        fixed.append(controller(s));
    for (const char* type : kTypes)
        fixed.append(QString::fromLatin1(type));
    const qint64 tagBase = fixed.size();

    const QString stringsPath = folder + QStringLiteral("/sharedStrings.xml");
    const QString sheetPath = folder + QStringLiteral("/sheet1.xml");
    {
        // The inner block closes the file at its end, which flushes it to disk before the archive
        // reads it; the sheet below is handled the same way.
        QFile strings(stringsPath);
        if (!strings.open(QIODevice::WriteOnly))
            return false;
        strings.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sst xmlns=\"http://schemas.openxmlformats.org/"
                      "spreadsheetml/2006/main\">");
        for (const QString& text : fixed)
            strings.write("<si><t>" + escaped(text) + "</t></si>");
        for (qint64 i = 0; i < distinctTags; ++i)
            strings.write("<si><t>" + escaped(tag(i)) + "</t></si>");
        strings.write("</sst>");
    }
    {
        QFile sheet(sheetPath);
        if (!sheet.open(QIODevice::WriteOnly))
            return false;
        sheet.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet xmlns=\"http://schemas.openxmlformats.org/"
                    "spreadsheetml/2006/main\"><sheetData>");
        sheet.write("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row><row r=\"2\">");
        for (int c = 0; c < 5; ++c)
            sheet.write(QStringLiteral("<c r=\"%1%2\" t=\"s\"><v>%3</v></c>").arg(QChar('A' + c)).arg(2).arg(c + 1).toUtf8());
        sheet.write("</row>");
        for (qint64 i = 0; i < rows; ++i) {
            // Sheet rows count from 1, and the title and header take the first two.
            const qint64 r = i + 3;
            const int type = int(i % 8);
            // Row i = 5 lands in sheet row 8 with tag string 59, controller string 11, type string
            // 51 and the rate 10. With 1000 distinct tags, row 1000 points at string 54 again, so
            // the sheet keeps its rows while the string table stays small. 17 digits let the rate
            // be read back as the same double.
            QByteArray row = "<row r=\"" + QByteArray::number(r) + "\"><c r=\"A" + QByteArray::number(r)
                + "\" t=\"s\"><v>" + QByteArray::number(tagBase + i % distinctTags) + "</v></c><c r=\"B" + QByteArray::number(r)
                + "\" t=\"s\"><v>" + QByteArray::number(6 + i % kSources) + "</v></c><c r=\"C" + QByteArray::number(r)
                + "\" t=\"s\"><v>" + QByteArray::number(6 + kSources + type) + "</v></c><c r=\"D"
                + QByteArray::number(r) + "\"><v>" + QByteArray::number(kRates[(i / 8) % 9], 'g', 17) + "</v></c>";
            if (type == 5)
                row += "<c r=\"E" + QByteArray::number(r) + "\"><v>" + QByteArray::number(10 + i % 20) + "</v></c>";
            sheet.write(row + "</row>");
        }
        sheet.write("</sheetData></worksheet>");
    }
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    // Holds the small parts' bytes until zip_close, which is when libzip writes them out.
    std::vector<QByteArray> keep;
    keep.reserve(8);
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const bool ok =
        addText(archive, "[Content_Types].xml",
                "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>",
                &keep)
        && addText(archive, "_rels/.rels",
                   "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                   "relationships\"><Relationship Id=\"rId1\" Type=\""
                       + rel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>",
                   &keep)
        && addText(archive, "xl/workbook.xml",
                   "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
                   " xmlns:r=\"" + rel + "\"><sheets><sheet name=\"Signals\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                   "</workbook>",
                   &keep)
        && addText(archive, "xl/_rels/workbook.xml.rels",
                   "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                   "relationships\"><Relationship Id=\"rId1\" Type=\"" + rel
                       + "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + rel
                       + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>",
                   &keep)
        && addFile(archive, "xl/sharedStrings.xml", stringsPath) && addFile(archive, "xl/worksheets/sheet1.xml", sheetPath);
    // A failed zip_close leaves the archive open, so both failures end in zip_discard, which frees
    // it without writing.
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    // Safe to remove after the close alone, as the archive has its own copy by then. The fixed
    // names can be used again by the next workbook, because main writes the lists one after
    // another.
    QFile::remove(stringsPath);
    QFile::remove(sheetPath);
    return true;
}

// The work of a --read child. It prints one line, seconds, peak kB and signals separated by
// spaces, which measure() splits by position; errors go to stderr with exit code 1.
int readOnce(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    const SignalList list = SignalListReader().read(path);
    const SignalListImport plan =
        SignalListImport::plan(list, FormatInputs::defaults(StorageFormat::Format4X), ImportRequest());
    // Taken before anything is printed, so the time covers reading and planning but not process
    // start or output.
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (!plan.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(plan.summary(list)));
        return 1;
    }
    std::printf("%.4f %ld %lld\n", seconds, LumetraBench::peakResidentKb(), static_cast<long long>(plan.signalCount()));
    return 0;
}

struct Figures {
    double seconds = 0.0;
    long peakKb = 0;
    long long signalCount = 0;
};

// Starts this program again for each run, so that one list's peak memory cannot carry over into
// the next. The runs value must be at least 1, which main ensures; otherwise there would be no
// median to pick.
Figures measure(const QString& path, int runs)
{
    std::vector<double> times;
    std::vector<long> peaks;
    Figures figures;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read"), path});
        // Allows ten minutes a read. A child that does not finish in time or exits with an error
        // ends the whole benchmark, since a median over fewer runs would mislead.
        if (!child.waitForFinished(600000) || child.exitCode() != 0) {
            std::fprintf(stderr, "reading %s failed: %s\n", qPrintable(path), child.readAllStandardError().constData());
            std::exit(3);
        }
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        // value() gives an empty field where output is missing, which turns into 0; a signal count
        // of 0 is then caught by main's comparison with the rows written.
        times.push_back(fields.value(0).toDouble());
        peaks.push_back(fields.value(1).toLong());
        figures.signalCount = fields.value(2).toLongLong();
    }
    // Times and peaks are sorted apart, so the two medians may come from different runs. With an
    // even number of runs the upper of the two middle values is taken: index 2 of 4.
    std::sort(times.begin(), times.end());
    std::sort(peaks.begin(), peaks.end());
    figures.seconds = times[times.size() / 2];
    figures.peakKb = peaks[peaks.size() / 2];
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // Checked first, so that a child started by measure() reads its one list and never generates
    // any.
    if (arguments.size() == 3 && arguments[1] == QLatin1String("--read"))
        return readOnce(arguments[2]);
    const bool writeOnly = arguments.size() == 3 && arguments[1] == QLatin1String("--write");
    // A number below 1, or a text that is not a number (toInt gives 0), becomes one run.
    const int runs = arguments.size() > 1 && !writeOnly ? std::max(1, arguments[1].toInt()) : 3;

    // Removed with its contents when main returns; lists written with --write go to the given
    // folder instead and stay there.
    QTemporaryDir temporary;
    const QDir folder(writeOnly ? arguments[2] : temporary.path());
    struct Case {
        const char* kind;
        qint64 rows;
        qint64 distinctTags;
        double targetSeconds; // 0: the floor
        QString path;
    };
    // The ten-row list must come first within its kind, because the rows after it are compared
    // with its peak. For CSV the distinct tags are just shown and used in the file name, as
    // writeCsv gives each row its own tag.
    std::vector<Case> cases = {
        {"CSV", 10, 10, 0.0, {}},         {"CSV", 100000, 100000, 1.0, {}},    {"CSV", 1000000, 1000000, 10.0, {}},
        {"XLSX", 10, 10, 0.0, {}},        {"XLSX", 100000, 100000, 1.0, {}},   {"XLSX", 1000000, 1000000, 10.0, {}},
        {"XLSX", 1000000, 1000, 10.0, {}},
    };
    std::printf("Generating the lists...\n");
    // Generating takes a while, and output to a pipe is buffered, so the message is pushed out
    // now.
    std::fflush(stdout);
    for (Case& c : cases) {
        const bool csv = QByteArray(c.kind) == "CSV";
        // Both counts are in the name, which keeps the two million-row workbooks apart:
        // list_1000000_1000000.xlsx and list_1000000_1000.xlsx.
        c.path = folder.filePath(QStringLiteral("list_%1_%2.%3").arg(c.rows).arg(c.distinctTags).arg(csv ? "csv" : "xlsx"));
        const bool written =
            csv ? writeCsv(c.path, c.rows) : writeXlsx(c.path, folder.path(), c.rows, c.distinctTags);
        if (!written) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(c.path));
            return 3;
        }
    }

    if (writeOnly)
        return 0;
    std::printf("Signal list import (read + sources), median of %d processes each\n\n", runs);
    std::printf("| List | Rows | Distinct tags | File | Time | Target | | Peak memory | Over the 10-row list |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    long floorKb = 0;
    for (const Case& c : cases) {
        const Figures figures = measure(c.path, runs);
        // Each written row must come back as a signal; a reader that skipped some would otherwise
        // be credited with a shorter time.
        if (figures.signalCount != c.rows) {
            std::fprintf(stderr, "%s: %lld signals read, %lld written\n", qPrintable(c.path), figures.signalCount,
                         static_cast<long long>(c.rows));
            return 3;
        }
        const double megabytes = double(QFileInfo(c.path).size()) / (1024.0 * 1024.0);
        if (c.targetSeconds == 0.0) {
            // Replaced when the XLSX cases begin, so each kind is measured against its own ten-row
            // list. That peak already holds what the process needs with hardly any data, and the
            // last column shows the growth beyond it.
            floorKb = figures.peakKb;
            std::printf("| %s | %lld | %lld | %.1f MB | %.3f s | | | %.1f MB | (floor) |\n", c.kind,
                        static_cast<long long>(c.rows), static_cast<long long>(c.distinctTags), megabytes,
                        figures.seconds, figures.peakKb / 1024.0);
            continue;
        }
        std::printf("| %s | %lld | %lld | %.1f MB | %.3f s | < %.0f s | %s | %.1f MB | +%.1f MB |\n", c.kind,
                    static_cast<long long>(c.rows), static_cast<long long>(c.distinctTags), megabytes,
                    figures.seconds, c.targetSeconds,
                    figures.seconds < c.targetSeconds ? "met" : "**missed**", figures.peakKb / 1024.0,
                    (figures.peakKb - floorKb) / 1024.0);
        std::fflush(stdout);
    }
    std::printf("\nA text list keeps none of its tags; a workbook keeps its shared strings, one per distinct tag.\n");
    return 0;
}
