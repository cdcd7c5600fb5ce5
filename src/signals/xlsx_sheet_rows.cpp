#include "signals/xlsx_sheet_rows.h"

#include "signals/xlsx_parts.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QXmlStreamReader>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace XlsxParts {

namespace {

// The rows of a sheet's XML, from a reader of the whole part or of one
// piece of it.
class RowParser {
    Q_DECLARE_TR_FUNCTIONS(XlsxWorkbook)
public:
    // A piece cannot number rows that carry no number of their own: with
    // numbersRequired such a row fails the piece.
    RowParser(const SheetLookups& lookups, bool numbersRequired)
        : strings_(lookups.strings), starts_(lookups.stringStarts), styles_(lookups.styleKinds),
          numbersRequired_(numbersRequired)
    {
    }

    // True with a row; false at the end of the rows or on a failure.
    bool next(QXmlStreamReader& xml, ListRow& row);
    bool failed() const { return failed_ || xmlFailed_; }
    // Why, when the sheet's content is at fault; empty for the XML itself
    // (its reader says why).
    const QString& error() const { return error_; }

private:
    bool readCell(QXmlStreamReader& xml, ListRow& row, int* filled);
    bool fail(const QString& reason)
    {
        failed_ = true;
        error_ = reason;
        return false;
    }

    const QString* strings_;
    const std::vector<int>* starts_;
    const QVector<ListCell::Kind>* styles_;
    bool numbersRequired_;
    qint64 lastLine_ = 0;
    bool ended_ = false;
    bool failed_ = false;
    bool xmlFailed_ = false;
    QString value_; // the cell being read, kept for its buffer
    QString error_;
};

bool RowParser::next(QXmlStreamReader& xml, ListRow& row)
{
    if (ended_ || failed())
        return false;
    int filled = -1; // cells of the row so far; -1 outside a row
    while (nextToken(xml)) {
        if (xml.isStartElement()) {
            if (isElement(xml, "row")) {
                bool ok = false;
                const qint64 line = xml.attributes().value(QLatin1String("r")).toLongLong(&ok);
                if (numbersRequired_ && (!ok || line <= lastLine_))
                    return fail(QString());
                row.line = ok && line > lastLine_ ? line : lastLine_ + 1;
                lastLine_ = row.line;
                filled = 0;
            } else if (isElement(xml, "c") && filled >= 0) {
                if (!readCell(xml, row, &filled))
                    return false;
            }
        } else if (xml.isEndElement()) {
            if (isElement(xml, "row") && filled >= 0) {
                row.cells.resize(filled);
                return true;
            }
            if (isElement(xml, "sheetData")) {
                ended_ = true;
                return false;
            }
        }
    }
    ended_ = true;
    xmlFailed_ = xml.hasError();
    return false;
}

// A sheet read front to back on the calling thread. After a failed attempt
// on two threads it starts again and passes over the rows already handed on.
class SheetRows : public ListRowSource {
public:
    SheetRows(zip_t* archive, qint64 index, const QString& part, qint64 limit, const SheetLookups& lookups,
              qint64 skipThrough = 0)
        : reader_(archive, index, part, limit), parser_(lookups, false), skipThrough_(skipThrough)
    {
    }

    bool next(ListRow& row) override
    {
        if (!error_.isEmpty())
            return false;
        while (parser_.next(reader_.xml(), row)) {
            if (row.line > skipThrough_)
                return true;
        }
        error_ = parser_.error().isEmpty() ? reader_.failure() : parser_.error();
        return false;
    }
    QString error() const override { return error_; }
    qint64 done() const override { return reader_.device().unpacked(); }
    qint64 total() const override { return reader_.device().declaredSize(); }

private:
    PartReader reader_;
    RowParser parser_;
    qint64 skipThrough_ = 0;
    QString error_;
};

// A long sheet read on two cores: a feeding thread unpacks its XML and cuts
// it after row ends into pieces, each made a document of its own with the
// sheet's opening tags; two threads parse the pieces; next() hands on their
// rows in order. A piece that fails (a damaged sheet, or a cut that fell
// where the markup is unusual) ends this and the sheet is read again on
// one thread from the row after the last one handed on, so that a real
// fault is reported as a one-thread reading reports it.
class SplitSheetRows : public ListRowSource {
public:
    SplitSheetRows(zip_t* archive, qint64 index, const QString& part, qint64 limit, const SheetLookups& lookups,
                   const SheetSplitting& splitting)
        : archive_(archive), index_(index), part_(part), limit_(limit), lookups_(lookups), splitting_(splitting),
          device_(archive, zip_uint64_t(index), limit)
    {
        total_ = device_.declaredSize();
        threads_.emplace_back([this] { feed(); });
        for (int i = 0; i < kParsers; ++i)
            threads_.emplace_back([this] { parse(); });
    }
    ~SplitSheetRows() override { stop(); }

    bool next(ListRow& row) override;
    QString error() const override { return fallback_ ? fallback_->error() : QString(); }
    qint64 done() const override { return fallback_ ? fallback_->done() : unpacked_.load(); }
    qint64 total() const override { return total_; }

private:
    static constexpr int kParsers = 2;
    static constexpr int kMaxInFlight = 2 * kParsers; // pieces queued or parsed, not yet handed on

    // A piece's rows packed into a few blocks: rows of cells allocated one
    // by one on one thread and freed on another cost a third more than the
    // parsing they carry.
    struct Parsed {
        struct Cell {
            int start = 0;
            int length = 0;
            ListCell::Kind kind = ListCell::Kind::Text;
        };
        struct Row {
            qint64 line = 0;
            int firstCell = 0;
            int cellCount = 0;
        };
        QString text; // every cell's text, one after another
        std::vector<Cell> cells;
        std::vector<Row> rows;
        bool failed = false;

        void add(const ListRow& row)
        {
            rows.push_back({row.line, int(cells.size()), row.cells.size()});
            for (const ListCell& cell : row.cells) {
                cells.push_back({text.size(), cell.text.size(), cell.kind});
                text.append(cell.text);
            }
        }
        // Into the caller's row, whose buffers are used again.
        void copy(std::size_t index, ListRow* row) const
        {
            const Row& packed = rows[index];
            row->line = packed.line;
            row->cells.resize(packed.cellCount);
            for (int i = 0; i < packed.cellCount; ++i) {
                const Cell& cell = cells[std::size_t(packed.firstCell + i)];
                ListCell& target = row->cells[i];
                target.text.resize(0);
                target.text.append(text.constData() + cell.start, cell.length);
                target.kind = cell.kind;
            }
        }
    };

    void stop();
    void feed();
    void parse();
    // Queues a piece (false when stopping).
    bool post(QByteArray xml);
    bool cutHead(const QByteArray& head, int* headEnd);
    void failFeeding();

    zip_t* archive_;
    qint64 index_;
    QString part_;
    qint64 limit_;
    SheetLookups lookups_;
    SheetSplitting splitting_;
    EntryDevice device_; // the feeding thread's alone while it runs
    qint64 total_ = 0;
    std::atomic<qint64> unpacked_{0};

    // Shared between the threads, under mutex_.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<qint64, QByteArray>> pieces_; // sequence, XML
    std::map<qint64, Parsed> parsed_;
    qint64 posted_ = 0;     // pieces posted so far
    bool fed_ = false;      // no more pieces will come
    bool stopping_ = false;

    // The feeding thread's.
    QByteArray opening_;    // the root and sheetData start tags
    QByteArray closing_;    // their end tags
    QByteArray rowEnd_;     // "</row>" with the sheet's prefix

    // The consumer's.
    std::vector<std::thread> threads_;
    qint64 handedOn_ = 0;   // pieces whose rows were handed on
    Parsed current_;
    std::size_t currentRow_ = 0;
    qint64 lastLine_ = 0;
    std::unique_ptr<SheetRows> fallback_;
};

void SplitSheetRows::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) {
        if (thread.joinable())
            thread.join();
    }
    threads_.clear();
}

bool SplitSheetRows::post(QByteArray xml)
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] {
        return stopping_ || qint64(pieces_.size() + parsed_.size()) < kMaxInFlight;
    });
    if (stopping_)
        return false;
    pieces_.emplace_back(posted_++, std::move(xml));
    lock.unlock();
    changed_.notify_all();
    return true;
}

void SplitSheetRows::failFeeding()
{
    // A failed piece of its own: the consumer then reads on one thread,
    // which reports the device's failure as it should.
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Parsed failed;
        failed.failed = true;
        parsed_[posted_++] = failed;
        fed_ = true;
    }
    changed_.notify_all();
}

// Finds the sheet's opening tags in the head of its XML: the root start tag
// and the sheetData start tag, with the names (and prefix) as written.
bool SplitSheetRows::cutHead(const QByteArray& head, int* headEnd)
{
    if (head.startsWith("\xFE\xFF") || head.startsWith("\xFF\xFE"))
        return false; // not UTF-8: pieces would lose their encoding
    const int declarationEnd = head.startsWith("<?xml") ? head.indexOf("?>") : -1;
    if (declarationEnd > 0) {
        const QByteArray declaration = head.left(declarationEnd).toLower();
        const int encoding = declaration.indexOf("encoding");
        if (encoding >= 0 && !declaration.mid(encoding).contains("utf-8"))
            return false;
    }
    // The root start tag: the first element (after the declaration and any
    // comments); its attributes may hold '>' inside quotes.
    int at = declarationEnd > 0 ? declarationEnd + 2 : 0;
    for (;;) {
        at = head.indexOf('<', at);
        if (at < 0 || at + 1 >= head.size())
            return false;
        if (head[at + 1] != '?' && head[at + 1] != '!')
            break;
        if (head.mid(at, 4) == "<!--") {
            at = head.indexOf("-->", at);
            if (at < 0)
                return false;
        }
        ++at;
    }
    const auto tagEnd = [&head](int from) {
        char quote = 0;
        for (int i = from; i < head.size(); ++i) {
            const char c = head[i];
            if (quote) {
                if (c == quote)
                    quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return i;
            }
        }
        return -1;
    };
    const auto nameAt = [&head](int from) {
        int end = from;
        while (end < head.size() && !std::isspace(static_cast<unsigned char>(head[end])) && head[end] != '>'
               && head[end] != '/')
            ++end;
        return head.mid(from, end - from);
    };
    const int rootEnd = tagEnd(at);
    if (rootEnd < 0 || head[rootEnd - 1] == '/')
        return false;
    const QByteArray rootName = nameAt(at + 1);
    const QByteArray rootTag = head.mid(at, rootEnd - at + 1);

    int data = rootEnd;
    QByteArray dataName;
    for (;;) {
        data = head.indexOf("sheetData", data + 1);
        if (data < 0)
            return false;
        int open = data;
        while (open > 0 && head[open - 1] != '<' && head[open - 1] != '/' && head[open - 1] != '>'
               && !std::isspace(static_cast<unsigned char>(head[open - 1])))
            --open;
        if (open > 0 && head[open - 1] == '<') {
            dataName = nameAt(open);
            if (dataName.endsWith("sheetData"))
                break;
        }
    }
    const int dataEnd = tagEnd(data);
    if (dataEnd < 0 || head[dataEnd - 1] == '/')
        return false; // no rows at all, or no start tag yet
    const QByteArray prefix = dataName.left(dataName.size() - int(qstrlen("sheetData")));
    opening_ = rootTag + "<" + dataName + ">";
    closing_ = "</" + dataName + "></" + rootName + ">";
    rowEnd_ = "</" + prefix + "row>";
    *headEnd = dataEnd + 1;
    return true;
}

void SplitSheetRows::feed()
{
    QByteArray pending;
    QByteArray block(int(std::min<qint64>(splitting_.pieceBytes, 1 << 20)) + 1, Qt::Uninitialized);
    bool headCut = false;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_)
                return;
        }
        const qint64 read = device_.read(block.data(), block.size());
        if (read < 0 || (read == 0 && device_.overLimit()))
            return failFeeding();
        unpacked_ = device_.unpacked();
        if (read == 0)
            break;
        pending.append(block.constData(), int(read));
        if (!headCut) {
            int headEnd = 0;
            if (!cutHead(pending, &headEnd)) {
                if (pending.size() < (1 << 20))
                    continue; // the opening tags may still come
                return failFeeding();
            }
            headCut = true;
        }
        if (pending.size() < splitting_.pieceBytes)
            continue;
        const int cut = pending.lastIndexOf(rowEnd_);
        if (cut < 0) {
            if (pending.size() > 64 * splitting_.pieceBytes)
                return failFeeding(); // no row ends where rows should be: read it on one thread
            continue;
        }
        const int end = cut + rowEnd_.size();
        // The first piece keeps the file's own head; later ones get the opening tags.
        QByteArray piece = posted_ == 0 ? pending.left(end) : opening_ + pending.left(end);
        piece += closing_;
        pending.remove(0, end);
        if (!post(std::move(piece)))
            return;
    }
    if (!headCut)
        return failFeeding();
    if (!post(posted_ == 0 ? pending : opening_ + pending))
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        fed_ = true;
    }
    changed_.notify_all();
}

void SplitSheetRows::parse()
{
    for (;;) {
        std::pair<qint64, QByteArray> piece;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !pieces_.empty() || fed_; });
            if (stopping_ || (pieces_.empty() && fed_))
                return;
            piece = std::move(pieces_.front());
            pieces_.pop_front();
        }
        Parsed parsed;
        parsed.text.reserve(piece.second.size() / 2);
        QXmlStreamReader xml(piece.second);
        RowParser parser(lookups_, true);
        ListRow row;
        while (parser.next(xml, row))
            parsed.add(row);
        parsed.failed = parser.failed();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            parsed_[piece.first] = std::move(parsed);
        }
        changed_.notify_all();
    }
}

bool SplitSheetRows::next(ListRow& row)
{
    if (fallback_)
        return fallback_->next(row);
    for (;;) {
        if (currentRow_ < current_.rows.size()) {
            const qint64 line = current_.rows[currentRow_].line;
            if (line > lastLine_) {
                current_.copy(currentRow_++, &row);
                lastLine_ = line;
                return true;
            }
            current_.failed = true; // rows out of order across pieces
            currentRow_ = current_.rows.size();
        }
        if (current_.failed)
            break;
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return parsed_.count(handedOn_) > 0 || (fed_ && handedOn_ >= posted_); });
        const auto found = parsed_.find(handedOn_);
        if (found == parsed_.end())
            return false; // every piece handed on
        current_ = std::move(found->second);
        currentRow_ = 0;
        parsed_.erase(found);
        ++handedOn_;
        lock.unlock();
        changed_.notify_all();
    }
    stop();
    qCInfo(lcWorkbook) << "the sheet is read again on one thread from row" << lastLine_ + 1;
    fallback_ = std::make_unique<SheetRows>(archive_, index_, part_, limit_, lookups_, lastLine_);
    return fallback_->next(row);
}

bool RowParser::readCell(QXmlStreamReader& xml, ListRow& row, int* filled)
{
    // A sheet of a million rows has millions of cells: read them with as
    // few copies as the reader allows.
    QStringRef reference, type, style;
    const QXmlStreamAttributes attributes = xml.attributes();
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QStringRef name = attribute.name();
        if (name == QLatin1String("r"))
            reference = attribute.value();
        else if (name == QLatin1String("t"))
            type = attribute.value();
        else if (name == QLatin1String("s"))
            style = attribute.value();
    }
    int column = *filled;
    if (!reference.isEmpty()) {
        column = columnOfReference(reference);
        if (column < 0 || column < *filled)
            return fail(tr("Ячейка %1 в строке %2 листа повреждена.").arg(reference.toString()).arg(row.line));
    }
    if (column >= kMaxColumns)
        return fail(tr("Строка %1 листа шире %2 столбцов.").arg(row.line).arg(kMaxColumns));
    const bool shared = type == QLatin1String("s");
    const bool text = shared || type == QLatin1String("inlineStr") || type == QLatin1String("str")
        || type == QLatin1String("e") || type == QLatin1String("d") || type == QLatin1String("b");
    ListCell::Kind kind = ListCell::Kind::Number;
    bool ok = false;
    const int styleIndex = style.toInt(&ok);
    if (ok && styleIndex >= 0 && styleIndex < styles_->size())
        kind = styles_->at(styleIndex);

    value_.resize(0);
    bool hasValue = false;
    int depth = 1;
    while (depth > 0 && nextToken(xml)) {
        if (xml.isStartElement()) {
            if (isElement(xml, "v")) {
                hasValue = true;
                while (nextToken(xml) && !xml.isEndElement()) {
                    if (xml.isCharacters())
                        value_.append(xml.text());
                }
            } else if (isElement(xml, "is")) {
                value_ = stringItemText(xml);
                hasValue = true;
            } else {
                xml.skipCurrentElement();
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    if (xml.hasError()) {
        xmlFailed_ = true;
        return false;
    }

    if (row.cells.size() <= column)
        row.cells.resize(column + 1);
    for (int i = *filled; i < column; ++i) {
        row.cells[i].text.resize(0);
        row.cells[i].kind = ListCell::Kind::Text;
    }
    ListCell& cell = row.cells[column];
    cell.text.resize(0);
    if (shared && hasValue) {
        const int index = value_.toInt(&ok);
        if (!ok || index < 0 || index >= int(starts_->size()) - 1)
            return fail(tr("Ячейка в строке %1 листа ссылается на строку %2, которой в книге нет.")
                            .arg(row.line)
                            .arg(value_));
        const int start = (*starts_)[index];
        cell.text.append(strings_->constData() + start, (*starts_)[index + 1] - start);
    } else {
        cell.text.append(value_);
    }
    cell.kind = text || !hasValue ? ListCell::Kind::Text : kind;
    *filled = column + 1;
    return true;
}

} // namespace

std::unique_ptr<ListRowSource> sheetRows(zip_t* archive, qint64 index, const QString& part, qint64 limit,
                                         const SheetLookups& lookups, const SheetSplitting& splitting)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_stat_index(archive, zip_uint64_t(index), 0, &stat);
    if ((stat.valid & ZIP_STAT_SIZE) && qint64(stat.size) >= splitting.fromBytes)
        return std::make_unique<SplitSheetRows>(archive, index, part, limit, lookups, splitting);
    return std::make_unique<SheetRows>(archive, index, part, limit, lookups);
}

} // namespace XlsxParts
