#include "signals/xlsx_workbook.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QIODevice>
#include <QLoggingCategory>
#include <QVector>
#include <QXmlStreamReader>

#include <zip.h>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcWorkbook, "lumetra.signals.workbook")

constexpr int kMaxColumns = 16384; // the widest sheet spreadsheets make

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

// One entry of the archive as a stream that stops at a limit, whatever the
// entry declares.
class EntryDevice : public QIODevice {
public:
    EntryDevice(zip_t* archive, zip_uint64_t index, qint64 limit) : limit_(limit)
    {
        file_ = zip_fopen_index(archive, index, 0);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
            size_ = qint64(stat.size);
        if (file_)
            QIODevice::open(QIODevice::ReadOnly);
    }
    ~EntryDevice() override
    {
        if (file_)
            zip_fclose(file_);
    }

    bool opened() const { return file_ != nullptr; }
    bool overLimit() const { return overLimit_; }
    // Unpacked past what the archive declared: a damaged or forged entry.
    bool largerThanDeclared() const { return larger_; }
    bool isSequential() const override { return true; }
    qint64 unpacked() const { return unpacked_; }
    qint64 declaredSize() const { return size_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (!file_ || overLimit_)
            return -1;
        const zip_int64_t read = zip_fread(file_, data, zip_uint64_t(maxSize));
        if (read < 0) {
            setErrorString(QString::fromUtf8(zip_error_strerror(zip_file_get_error(file_))));
            return -1;
        }
        unpacked_ += read;
        if (unpacked_ > limit_ || unpacked_ > size_) {
            overLimit_ = true;
            larger_ = unpacked_ > size_;
            return -1;
        }
        return read;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* file_ = nullptr;
    qint64 limit_ = 0;
    qint64 unpacked_ = 0;
    qint64 size_ = 0;
    bool overLimit_ = false;
    bool larger_ = false;
};

// The next token, with a document type declaration refused.
bool nextToken(QXmlStreamReader& xml)
{
    if (xml.readNext() == QXmlStreamReader::DTD) {
        xml.raiseError(QStringLiteral("DTD"));
        return false;
    }
    return !xml.atEnd() && !xml.hasError();
}

bool isElement(const QXmlStreamReader& xml, const char* name)
{
    return xml.name() == QLatin1String(name);
}

// The relationship id attribute (r:id), whatever prefix its namespace has.
QString relationshipId(const QXmlStreamReader& xml)
{
    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
            return attribute.value().toString();
    }
    return QString();
}

// Text of the <t> elements inside the current element (a shared or inline
// string), without phonetic runs; leaves the reader at its end.
QString stringItemText(QXmlStreamReader& xml)
{
    QString text;
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && nextToken(xml)) {
        if (xml.isStartElement()) {
            ++depth;
            if (isElement(xml, "rPh")) {
                ++phonetic;
            } else if (isElement(xml, "t")) {
                const QString part = xml.readElementText();
                --depth;
                if (phonetic == 0)
                    text += part;
            }
        } else if (xml.isEndElement()) {
            --depth;
            if (isElement(xml, "rPh"))
                --phonetic;
        }
    }
    return text;
}

// "AB12" → 27 (0-based column); -1 when no column is there.
int columnOfReference(QStringView reference)
{
    int column = 0;
    int letters = 0;
    for (QChar c : reference) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            column = column * 26 + (u - u'A' + 1);
        else if (u >= u'a' && u <= u'z')
            column = column * 26 + (u - u'a' + 1);
        else
            break;
        if (++letters > 3)
            return -1;
    }
    return letters == 0 ? -1 : column - 1;
}

} // namespace

ListCell::Kind XlsxWorkbook::numberFormatKind(const QString& code)
{
    bool date = false;
    bool time = false;
    bool month = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (c == QLatin1Char('"')) {
            i = code.indexOf(QLatin1Char('"'), i + 1);
            if (i < 0)
                break;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (c == QLatin1Char('[')) {
            const int end = code.indexOf(QLatin1Char(']'), i);
            if (end < 0)
                break;
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            if (!inside.isEmpty()
                && (inside.count(QLatin1Char('h')) == inside.size() || inside.count(QLatin1Char('m')) == inside.size()
                    || inside.count(QLatin1Char('s')) == inside.size()))
                time = true;
            i = end;
        } else if (c == QLatin1Char('y') || c == QLatin1Char('d')) {
            date = true;
        } else if (c == QLatin1Char('h') || c == QLatin1Char('s')) {
            time = true;
        } else if (c == QLatin1Char('m')) {
            month = true;
        } else if (c == QLatin1Char(';')) {
            break; // the first section decides
        }
    }
    if (date || (month && !time))
        return ListCell::Kind::Date;
    return time ? ListCell::Kind::Time : ListCell::Kind::Number;
}

namespace {

// The built-in number formats that are dates or times (ids of the file format).
ListCell::Kind kindOfBuiltInFormat(int id)
{
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return ListCell::Kind::Time;
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return ListCell::Kind::Date;
    return ListCell::Kind::Number;
}

QString partFolder(const QString& part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

QString resolvePart(const QString& folder, const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(folder.isEmpty() ? target : folder + QLatin1Char('/') + target);
}

QString relationshipsOf(const QString& part)
{
    const QString folder = partFolder(part);
    const QString file = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") + file
        + QStringLiteral(".rels");
}

} // namespace

struct XlsxWorkbook::Parts {
    ZipHandle archive;
    QString workbook;
    QStringList sheetNames;
    QStringList sheetParts;
    // The shared strings one after another, and where each starts (one more
    // entry at the end), so a list of many distinct tags stays one block.
    QString strings;
    std::vector<int> stringStarts{0};
    QVector<ListCell::Kind> styleKinds; // by cell style index

    qint64 entryIndex(const QString& name) const
    {
        const QByteArray encoded = name.toUtf8();
        zip_int64_t index = zip_name_locate(archive.get(), encoded.constData(), 0);
        if (index < 0)
            index = zip_name_locate(archive.get(), encoded.constData(), ZIP_FL_NOCASE);
        return index;
    }
    int stringCount() const { return int(stringStarts.size()) - 1; }
};

namespace {

// Reads an XML part token by token; false with a reason on any failure.
class PartReader {
    Q_DECLARE_TR_FUNCTIONS(XlsxWorkbook)
public:
    PartReader(zip_t* archive, qint64 index, const QString& name, qint64 limit)
        : device_(archive, zip_uint64_t(index), limit), name_(name)
    {
        xml_.setDevice(&device_);
    }
    bool opened() const { return device_.opened(); }
    QXmlStreamReader& xml() { return xml_; }
    EntryDevice& device() { return device_; }
    const EntryDevice& device() const { return device_; }

    // The reason the part could not be read, or empty.
    QString failure()
    {
        if (!device_.opened())
            return tr("Часть книги %1 не открывается (файл повреждён или зашифрован).").arg(name_);
        if (device_.largerThanDeclared())
            return tr("Часть книги %1 больше, чем указано в архиве: файл повреждён.").arg(name_);
        if (device_.overLimit())
            return tr("Часть книги %1 распаковывается в слишком большой объём: файл отклонён.").arg(name_);
        if (xml_.hasError() && xml_.errorString() == QLatin1String("DTD"))
            return tr("Часть книги %1 содержит объявление типа документа (DTD): такие файлы не читаются.").arg(name_);
        if (xml_.hasError() && xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            return tr("Часть книги %1 повреждена: %2 (строка %3).")
                .arg(name_, xml_.errorString())
                .arg(xml_.lineNumber());
        if (xml_.hasError())
            return tr("Часть книги %1 обрывается раньше конца.").arg(name_);
        return QString();
    }

private:
    EntryDevice device_;
    QXmlStreamReader xml_;
    QString name_;
};

// The rows of a sheet's XML, from a reader of the whole part or of one
// piece of it.
class RowParser {
    Q_DECLARE_TR_FUNCTIONS(XlsxWorkbook)
public:
    // A piece cannot number rows that carry no number of their own: with
    // numbersRequired such a row fails the piece.
    RowParser(const QString* strings, const std::vector<int>* starts, const QVector<ListCell::Kind>* styles,
              bool numbersRequired)
        : strings_(strings), starts_(starts), styles_(styles), numbersRequired_(numbersRequired)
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
    SheetRows(zip_t* archive, qint64 index, const QString& part, qint64 limit, const QString* strings,
              const std::vector<int>* starts, const QVector<ListCell::Kind>* styles, qint64 skipThrough = 0)
        : reader_(archive, index, part, limit), parser_(strings, starts, styles, false), skipThrough_(skipThrough)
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
    SplitSheetRows(zip_t* archive, qint64 index, const QString& part, qint64 limit, const QString* strings,
                   const std::vector<int>* starts, const QVector<ListCell::Kind>* styles,
                   const SheetSplitting& splitting)
        : archive_(archive), index_(index), part_(part), limit_(limit), strings_(strings), starts_(starts),
          styles_(styles), splitting_(splitting), device_(archive, zip_uint64_t(index), limit)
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
    const QString* strings_;
    const std::vector<int>* starts_;
    const QVector<ListCell::Kind>* styles_;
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
        RowParser parser(strings_, starts_, styles_, true);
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
    fallback_ = std::make_unique<SheetRows>(archive_, index_, part_, limit_, strings_, starts_, styles_, lastLine_);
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

XlsxWorkbook::XlsxWorkbook(UnpackLimits limits, SheetSplitting splitting) : limits_(limits), splitting_(splitting) {}

XlsxWorkbook::~XlsxWorkbook() = default;

bool XlsxWorkbook::looksLikeArchive(const QByteArray& head)
{
    return head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06");
}

bool XlsxWorkbook::fail(const QString& reason)
{
    error_ = reason;
    qCInfo(lcWorkbook).noquote() << "workbook refused:" << reason;
    parts_.reset();
    return false;
}

bool XlsxWorkbook::open(const QString& path)
{
    parts_ = std::make_unique<Parts>();
    error_.clear();
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, code);
        const QString reason = QString::fromUtf8(zip_error_strerror(&zipError));
        zip_error_fini(&zipError);
        return fail(tr("Файл не читается как книга XLSX: %1.").arg(reason));
    }
    parts_->archive.reset(archive);

    // What the archive says it unpacks to, before anything is unpacked.
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    if (entries < 0 || entries > limits_.maxEntries)
        return fail(tr("В архиве слишком много частей (%1): файл отклонён.").arg(entries));
    qint64 total = 0;
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            return fail(tr("Книга XLSX повреждена: часть %1 не читается.").arg(i + 1));
        if (stat.size > zip_uint64_t(limits_.maxPartBytes) || stat.size > zip_uint64_t(limits_.maxTotalBytes - total))
            return fail(tr("Часть архива %1 распаковывается в слишком большой объём: файл отклонён.")
                            .arg(QString::fromUtf8(stat.name)));
        total += qint64(stat.size);
    }

    const auto readPart = [this](const QString& name, bool required, const auto& visit) -> bool {
        const qint64 index = parts_->entryIndex(name);
        if (index < 0) {
            if (required)
                return fail(tr("Книга XLSX неполна: нет части %1.").arg(name));
            return true;
        }
        PartReader reader(parts_->archive.get(), index, name, limits_.maxPartBytes);
        while (nextToken(reader.xml())) {
            if (reader.xml().isStartElement())
                visit(reader.xml());
        }
        const QString failure = reader.failure();
        return failure.isEmpty() ? true : fail(failure);
    };

    // The main part, as the package's relationships name it.
    parts_->workbook = QStringLiteral("xl/workbook.xml");
    if (!readPart(QStringLiteral("_rels/.rels"), false, [this](QXmlStreamReader& xml) {
            if (isElement(xml, "Relationship")
                && xml.attributes().value(QLatin1String("Type")).endsWith(QLatin1String("/officeDocument")))
                parts_->workbook = resolvePart(QString(), xml.attributes().value(QLatin1String("Target")).toString());
        }))
        return false;

    const QString folder = partFolder(parts_->workbook);
    QHash<QString, QString> targets;
    QString sharedStrings, styles;
    if (!readPart(relationshipsOf(parts_->workbook), false, [&](QXmlStreamReader& xml) {
            if (!isElement(xml, "Relationship"))
                return;
            const QString target = resolvePart(folder, xml.attributes().value(QLatin1String("Target")).toString());
            const QStringRef type = xml.attributes().value(QLatin1String("Type"));
            targets.insert(xml.attributes().value(QLatin1String("Id")).toString(), target);
            if (type.endsWith(QLatin1String("/sharedStrings")))
                sharedStrings = target;
            else if (type.endsWith(QLatin1String("/styles")))
                styles = target;
        }))
        return false;

    QStringList sheetIds;
    if (!readPart(parts_->workbook, true, [&](QXmlStreamReader& xml) {
            if (isElement(xml, "sheet")) {
                parts_->sheetNames.append(xml.attributes().value(QLatin1String("name")).toString());
                sheetIds.append(relationshipId(xml));
            }
        }))
        return false;
    if (parts_->sheetNames.isEmpty())
        return fail(tr("В книге XLSX нет ни одного листа."));
    for (int i = 0; i < sheetIds.size(); ++i) {
        QString part = targets.value(sheetIds[i]);
        if (part.isEmpty())
            part = folder + QStringLiteral("/worksheets/sheet%1.xml").arg(i + 1);
        parts_->sheetParts.append(part);
    }

    if (sharedStrings.isEmpty() && parts_->entryIndex(folder + QStringLiteral("/sharedStrings.xml")) >= 0)
        sharedStrings = folder + QStringLiteral("/sharedStrings.xml");
    if (!sharedStrings.isEmpty()) {
        const qint64 index = parts_->entryIndex(sharedStrings);
        if (index >= 0) {
            PartReader reader(parts_->archive.get(), index, sharedStrings, limits_.maxPartBytes);
            QXmlStreamReader& xml = reader.xml();
            while (nextToken(xml)) {
                if (xml.isStartElement() && isElement(xml, "si")) {
                    parts_->strings += stringItemText(xml);
                    parts_->stringStarts.push_back(parts_->strings.size());
                }
            }
            const QString failure = reader.failure();
            if (!failure.isEmpty())
                return fail(failure);
        }
    }

    if (!styles.isEmpty()) {
        QHash<int, QString> customFormats;
        bool inCellFormats = false;
        QVector<int> formatIds;
        const qint64 index = parts_->entryIndex(styles);
        if (index >= 0) {
            PartReader reader(parts_->archive.get(), index, styles, limits_.maxPartBytes);
            QXmlStreamReader& xml = reader.xml();
            while (nextToken(xml)) {
                if (xml.isStartElement()) {
                    if (isElement(xml, "numFmt"))
                        customFormats.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                                             xml.attributes().value(QLatin1String("formatCode")).toString());
                    else if (isElement(xml, "cellXfs"))
                        inCellFormats = true;
                    else if (inCellFormats && isElement(xml, "xf"))
                        formatIds.append(xml.attributes().value(QLatin1String("numFmtId")).toInt());
                } else if (xml.isEndElement() && isElement(xml, "cellXfs")) {
                    inCellFormats = false;
                }
            }
            const QString failure = reader.failure();
            if (!failure.isEmpty())
                return fail(failure);
        }
        for (int id : formatIds) {
            const auto custom = customFormats.constFind(id);
            parts_->styleKinds.append(custom != customFormats.cend() ? XlsxWorkbook::numberFormatKind(*custom)
                                                                     : kindOfBuiltInFormat(id));
        }
    }
    return true;
}

QStringList XlsxWorkbook::sheetNames() const
{
    return parts_ ? parts_->sheetNames : QStringList();
}

std::unique_ptr<ListRowSource> XlsxWorkbook::rows(const QString& name)
{
    if (!parts_) {
        if (error_.isEmpty())
            error_ = tr("Книга XLSX не открыта.");
        return nullptr;
    }
    int sheet = 0;
    if (!name.isEmpty()) {
        sheet = parts_->sheetNames.indexOf(name);
        if (sheet < 0) {
            error_ = tr("В книге нет листа «%1». Листы: %2.").arg(name, parts_->sheetNames.join(QStringLiteral(", ")));
            return nullptr;
        }
    }
    const QString part = parts_->sheetParts[sheet];
    const qint64 index = parts_->entryIndex(part);
    if (index < 0) {
        error_ = tr("Книга XLSX неполна: нет части %1.").arg(part);
        return nullptr;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_stat_index(parts_->archive.get(), zip_uint64_t(index), 0, &stat);
    if ((stat.valid & ZIP_STAT_SIZE) && qint64(stat.size) >= splitting_.fromBytes)
        return std::make_unique<SplitSheetRows>(parts_->archive.get(), index, part, limits_.maxPartBytes,
                                                &parts_->strings, &parts_->stringStarts, &parts_->styleKinds,
                                                splitting_);
    return std::make_unique<SheetRows>(parts_->archive.get(), index, part, limits_.maxPartBytes, &parts_->strings,
                                       &parts_->stringStarts, &parts_->styleKinds);
}
