/*
 * Opens a signal list, works out whether it is a workbook or delimited text, and feeds its rows to
 * a builder that sums them. Both kinds end up behind one row source, so the code after opening
 * does not tell them apart. The first rows are buffered to look for the header; preview() stops
 * there, while read() replays the buffered rows below the header and then goes on with the source.
 * Figures reach the result only after the last row was read without error, so a failed or
 * cancelled read carries none.
 */
#include "signals/signal_list_reader.h"

#include "signals/csv_parser.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <QHash>

#include <memory>
#include <tuple>

namespace {

Q_LOGGING_CATEGORY(lcSignalList, "lumetra.signals.list")

// Rows read between two looks at progress and cancellation.
constexpr int kRowsPerReport = 4096;

// A list opened for reading, its first rows already read.
struct OpenList {
    // Puts tr() in the reader's translation context, so messages from this helper are looked up
    // with those of SignalListReader. The macro ends in a private section, hence the public: after
    // it.
    Q_DECLARE_TR_FUNCTIONS(SignalListReader)
public:
    // Order matters: rows draws on text, which draws on file. Members are destroyed last to first,
    // so each goes before what it points to.
    std::unique_ptr<QFile> file;
    std::unique_ptr<ListTextReader> text;
    std::unique_ptr<XlsxWorkbook> workbook;
    std::unique_ptr<ListRowSource> rows;
    QVector<ListRow> head;
    // Set when the source ran out while head was being filled, which tells read() not to ask it
    // for more.
    bool headEnded = false;
    SignalList::FileKind fileKind = SignalList::FileKind::DelimitedText;
    ListEncoding encoding = ListEncoding::Utf8;
    QChar delimiter;
    QStringList sheets;
    QString sheet;
    QString error;

    bool open(const QString& path, const ListReadOptions& options, int headRows);

private:
    bool fail(const QString& reason)
    {
        error = reason;
        return false;
    }
    QChar detectDelimiter(const QString& sample, const ColumnChoices& choices) const;
    bool readHead(int headRows);
};

QChar OpenList::detectDelimiter(const QString& sample, const ColumnChoices& choices) const
{
    // The delimiter under which the header row is found wins; among those
    // (or if none), the one that splits most rows alike.
    QChar best = QChar(kListDelimiters[0]);
    int bestFound = -1, bestAlike = -1, bestColumns = -1;
    for (char16_t candidate : kListDelimiters) {
        const QVector<ListRow> rows = CsvParser::sample(sample, QChar(candidate), ListColumns::kHeaderSearchRows);
        const ColumnLayout layout = ListColumns::find(rows, choices, nullptr);
        const int found = layout.found() ? 1 : 0;
        int columns = 0;
        if (layout.found()) {
            columns = rows[layout.headerRow].cells.size();
        } else {
            // With no header found, the width shared by most rows stands in, leaving out rows of a
            // single cell: two rows of 1 cell, five of 3 and one of 4 give 3.
            QHash<int, int> widths;
            for (const ListRow& row : rows)
                ++widths[row.cells.size()];
            for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
                if (it.key() > 1 && (it.value() > widths.value(columns) || columns == 0))
                    columns = it.key();
            }
        }
        // A candidate that splits nothing scores 0 here, however uniform its one-cell rows are.
        int alike = 0;
        for (const ListRow& row : rows)
            alike += columns > 1 && row.cells.size() == columns ? 1 : 0;
        // Compared left to right: a found header beats any number of matching rows. Without one,
        // ten rows of 3 cells (0, 10, 3) beat four rows of 2 (0, 4, 2). On a full tie the earlier
        // entry of kListDelimiters stays.
        if (std::make_tuple(found, alike, columns) > std::make_tuple(bestFound, bestAlike, bestColumns)) {
            best = QChar(candidate);
            bestFound = found;
            bestAlike = alike;
            bestColumns = columns;
        }
    }
    return best;
}

bool OpenList::readHead(int headRows)
{
    ListRow row;
    while (head.size() < headRows) {
        if (!rows->next(row)) {
            // A source shorter than headRows is fine; only an error makes opening fail.
            headEnded = true;
            if (!rows->error().isEmpty())
                return fail(rows->error());
            break;
        }
        head.append(row);
    }
    return true;
}

bool OpenList::open(const QString& path, const ListReadOptions& options, int headRows)
{
    const QFileInfo info(path);
    if (!info.exists())
        return fail(tr("Файл не найден."));
    if (!info.isFile())
        return fail(tr("Это не обычный файл (папка, канал или устройство)."));
    file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return fail(tr("Файл не открывается: %1.").arg(file->errorString()));
    // peek() leaves the position at the start, so the text reader still gets these bytes.
    const QByteArray start = file->peek(8);

    if (XlsxWorkbook::looksLikeArchive(start)) {
        // The workbook opens the path itself, so this handle is no longer needed.
        file.reset();
        fileKind = SignalList::FileKind::Workbook;
        workbook = std::make_unique<XlsxWorkbook>(options.limits);
        if (!workbook->open(path))
            return fail(workbook->error());
        // Taken before the sheet is looked up, so a preview can offer the names even when the
        // requested sheet fails.
        sheets = workbook->sheetNames();
        rows = workbook->rows(options.sheet);
        if (!rows)
            return fail(workbook->error());
        sheet = options.sheet.isEmpty() ? sheets.value(0) : options.sheet;
        return readHead(headRows);
    }
    if (start.startsWith("\xD0\xCF\x11\xE0"))
        return fail(tr("Это книга старого формата XLS: сохраните её как XLSX или CSV."));

    text = std::make_unique<ListTextReader>(file.get(), options.encoding);
    if (text->failed())
        return fail(text->error());
    encoding = text->encoding();
    QString sample, piece;
    // The sample is taken out of the text reader and cannot be read from it again, so it is passed
    // to the row source below, which starts with it. The last piece may take it past the limit.
    while (sample.size() < 64 * 1024 && text->read(&piece))
        sample += piece;
    if (text->failed())
        return fail(text->error());
    delimiter = options.delimiter.isNull() ? detectDelimiter(sample, options.columns) : options.delimiter;
    rows = std::make_unique<CsvRowSource>(text.get(), sample, delimiter);
    return readHead(headRows);
}

} // namespace

SignalListReader::SignalListReader(ListReadOptions options) : options_(std::move(options)) {}

ListPreview SignalListReader::preview(const QString& path, int rows) const
{
    ListPreview preview;
    OpenList list;
    // Enough rows are read to search for the header even when the caller wants fewer; the surplus
    // is cut off below.
    const bool opened = list.open(path, options_, std::max(rows, int(ListColumns::kHeaderSearchRows)));
    preview.fileKind = list.fileKind;
    preview.encoding = list.encoding;
    preview.delimiter = list.delimiter;
    preview.sheets = list.sheets;
    preview.sheet = list.sheet;
    if (!opened) {
        preview.error = list.error;
        return preview;
    }
    // ok means the file could be opened and its first rows read; a header that was not found is
    // reported through columnsError alone.
    preview.ok = true;
    preview.columns = ListColumns::find(list.head, options_.columns, &preview.columnsError);
    preview.rows = list.head.mid(0, rows);
    return preview;
}

SignalList SignalListReader::read(const QString& path, const ReadControl& control) const
{
    SignalList result;
    result.fileName = QFileInfo(path).fileName();
    OpenList list;
    const bool opened = list.open(path, options_, ListColumns::kHeaderSearchRows);
    result.fileKind = list.fileKind;
    result.encoding = list.encoding;
    result.delimiter = list.delimiter;
    result.sheets = list.sheets;
    result.sheet = list.sheet;
    if (!opened) {
        result.error = list.error;
        qCInfo(lcSignalList).noquote() << "list not read:" << path << result.error;
        return result;
    }
    QString columnsError;
    const ColumnLayout columns = ListColumns::find(list.head, options_.columns, &columnsError);
    result.columns = columns;
    if (!columns.found()) {
        result.error = columnsError;
        return result;
    }

    SignalListBuilder builder(columns, DataTypeMapping(columns.kind, options_.types));
    bool refused = false;
    // Starts below the header, so title rows above it are never counted.
    for (int i = columns.headerRow + 1; i < list.head.size() && !refused; ++i)
        refused = !builder.add(list.head[i]);
    ListRow row;
    qint64 sinceReport = 0;
    // The order of the tests keeps a refused row or an ended source from causing another read.
    while (!refused && !list.headEnded && list.rows->next(row)) {
        refused = !builder.add(row);
        // Counts rows past the head only: 10,000 of them give two reports, after 4096 and 8192,
        // and cancellation is looked at just as often.
        if (++sinceReport == kRowsPerReport) {
            sinceReport = 0;
            if (control.progress)
                control.progress(list.rows->done(), list.rows->total());
            if (control.cancelled && control.cancelled()) {
                result.status = SignalList::Status::Cancelled;
                return result;
            }
        }
    }
    if (refused) {
        result.error = builder.error();
        return result;
    }
    // next() returns false at the end and on an error alike, so the error has to be asked for
    // before the figures are accepted.
    if (!list.rows->error().isEmpty()) {
        result.error = list.rows->error();
        return result;
    }
    // The loop reports only full batches, so this brings the progress to its end.
    if (control.progress)
        control.progress(list.rows->total(), list.rows->total());
    builder.finish(&result);
    result.status = SignalList::Status::Read;
    qCInfo(lcSignalList).noquote() << "list read:" << path << result.signalCount << "signals," << result.sourceCount
                                   << "sources," << result.skippedCount << "rows skipped";
    return result;
}
