/*
 * Splits delimited text into rows with a state machine that looks at each character once or hands
 * it on to another state. All progress (state, cell count, line counters) lives in the parser and
 * the unfinished record in the caller's row, so a field, a doubled quote or a CR LF may be cut
 * between two pieces of text. parse() therefore needs the same row until it returns true, and
 * finish() is called once no more text will come. CsvRowSource drives this over a reader and turns
 * parser failures into messages, while sample() drives it over one string.
 */
#include "signals/csv_parser.h"

namespace {

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

} // namespace

CsvParser::CsvParser(QChar delimiter) : delimiter_(delimiter) {}

// cellCount_ counts the finished cells, so it is also the index of the one being filled. The cell
// must already exist: the FieldStart branch of parse() appends it before any text goes in.
QString& CsvParser::field(ListRow* row)
{
    return row->cells[cellCount_].text;
}

// Called after a run of text is appended, so the limit covers a field gathered from several
// pieces. A field of exactly kMaxFieldLength characters passes.
bool CsvParser::checkField(ListRow* row)
{
    if (field(row).size() <= kMaxFieldLength)
        return true;
    failure_ = Failure::FieldTooLong;
    return false;
}

// Finishes the current cell. The count is raised first, so the 16384th cell still passes and the
// 16385th sets the failure.
bool CsvParser::endField()
{
    if (++cellCount_ <= kMaxCells)
        return true;
    failure_ = Failure::TooManyCells;
    return false;
}

// The row is reused from record to record, so resize() drops cells left over from a longer one
// before it. line_ and afterCarriageReturn_ are kept, as they describe the text and not the
// record.
void CsvParser::endRecord(ListRow* row)
{
    row->cells.resize(cellCount_);
    row->line = recordLine_;
    cellCount_ = 0;
    recordStarted_ = false;
    state_ = State::FieldStart;
}

bool CsvParser::lineBreak(QChar c)
{
    // A CR is counted at once and the LF after it is swallowed, so CR LF counts one line and LF LF
    // two. The flag is a member because the CR may be the last character of one piece and the LF
    // the first of the next.
    if (c == QLatin1Char('\n') && afterCarriageReturn_) {
        afterCarriageReturn_ = false;
        return false;
    }
    afterCarriageReturn_ = c == QLatin1Char('\r');
    ++line_;
    return true;
}

bool CsvParser::parse(const QString& text, int* position, ListRow* row)
{
    // A failure is final: the position stays where it was and no later piece is looked at.
    if (failure_ != Failure::None)
        return false;
    const QChar* data = text.constData();
    const int size = text.size();
    int i = *position;
    while (i < size) {
        const QChar c = data[i];
        if (state_ == State::FieldStart) {
            if (isLineBreak(c)) {
                ++i;
                const bool counted = lineBreak(c);
                // The LF belongs to a CR that already ended the previous record; taking it further
                // would see a second line break.
                if (!counted)
                    continue;
                if (!recordStarted_)
                    continue; // a blank line
                // The record ends with an empty last field.
                if (cellCount_ >= row->cells.size())
                    row->cells.append(ListCell());
                // The cell may still hold the previous record's text. With ',' as the delimiter,
                // "a,b," and a line break give three cells, the last one empty.
                row->cells[cellCount_].text.resize(0);
                row->cells[cellCount_].kind = ListCell::Kind::Text;
                endField();
                endRecord(row);
                *position = i;
                return true;
            }
            // Without this, the LF ending a later line would pass for the second half of an old CR
            // LF.
            afterCarriageReturn_ = false;
            if (!recordStarted_) {
                recordStarted_ = true;
                // Kept apart from line_, which moves on when a quoted field holds line breaks.
                recordLine_ = line_;
            }
            if (cellCount_ >= row->cells.size())
                row->cells.append(ListCell());
            row->cells[cellCount_].text.resize(0);
            row->cells[cellCount_].kind = ListCell::Kind::Text;
            if (c == QLatin1Char('"')) {
                state_ = State::Quoted;
                quoteLine_ = line_;
                ++i;
            } else if (c == delimiter_) {
                ++i;
                if (!endField())
                    return false;
            } else {
                // i stays put: the Unquoted branch reads this character again as the field's
                // first.
                state_ = State::Unquoted;
            }
            continue;
        }
        if (state_ == State::Unquoted) {
            // Takes the whole run up to a delimiter or line break in one append. The run is empty
            // when a new piece begins right at the delimiter.
            int end = i;
            while (end < size && data[end] != delimiter_ && !isLineBreak(data[end]))
                ++end;
            field(row).append(data + i, end - i);
            if (!checkField(row))
                return false;
            i = end;
            // The piece ended inside the field. The state stays Unquoted, so the next piece adds
            // to the same cell.
            if (i == size)
                break;
            if (data[i] == delimiter_) {
                state_ = State::FieldStart;
                ++i;
                if (!endField())
                    return false;
                continue;
            }
            // The result can be ignored: afterCarriageReturn_ was cleared on the way into this
            // state, so this break is counted.
            lineBreak(data[i]);
            ++i;
            endField();
            endRecord(row);
            *position = i;
            return true;
        }
        if (state_ == State::Quoted) {
            // The CR was already stored as '\n', so its LF adds nothing. CR, LF and CR LF in a
            // quoted field all become a single '\n'.
            if (afterCarriageReturn_ && c == QLatin1Char('\n')) {
                afterCarriageReturn_ = false;
                ++i;
                continue;
            }
            afterCarriageReturn_ = false;
            int end = i;
            while (end < size && data[end] != QLatin1Char('"') && !isLineBreak(data[end]))
                ++end;
            field(row).append(data + i, end - i);
            if (!checkField(row))
                return false;
            i = end;
            if (i == size)
                break;
            if (data[i] == QLatin1Char('"')) {
                // Not stored yet: the next character, perhaps in the next piece, tells whether
                // this quote closes the field or is half of a doubled one.
                state_ = State::QuoteInQuoted;
            } else {
                lineBreak(data[i]);
                field(row).append(QLatin1Char('\n'));
            }
            ++i;
            continue;
        }
        // QuoteInQuoted: a quote, then a second one or the field's end.
        if (c == QLatin1Char('"')) {
            // The second quote of a pair is the one stored, so "a""b" gives a"b.
            field(row).append(c);
            state_ = State::Quoted;
            ++i;
        } else if (c == delimiter_) {
            state_ = State::FieldStart;
            ++i;
            if (!endField())
                return false;
        } else if (isLineBreak(c)) {
            lineBreak(c);
            ++i;
            endField();
            endRecord(row);
            *position = i;
            return true;
        } else {
            // Text after the closing quote: kept, as spreadsheets keep it.
            state_ = State::Unquoted;
        }
    }
    *position = size;
    return false;
}

// Completes a last line that has no line break. Once a record is complete recordStarted_ is false,
// so a second call returns false.
bool CsvParser::finish(ListRow* row)
{
    if (!recordStarted_ || failure_ != Failure::None)
        return false;
    // The text ended right after a delimiter, so the empty last field has no cell yet; in the
    // other states the cell exists.
    if (state_ == State::FieldStart) {
        if (cellCount_ >= row->cells.size())
            row->cells.append(ListCell());
        row->cells[cellCount_].text.resize(0);
        row->cells[cellCount_].kind = ListCell::Kind::Text;
    }
    endField();
    endRecord(row);
    return true;
}

QVector<ListRow> CsvParser::sample(const QString& text, QChar delimiter, int maxRecords)
{
    QVector<ListRow> rows;
    CsvParser parser(delimiter);
    int position = 0;
    ListRow row;
    while (rows.size() < maxRecords) {
        if (parser.parse(text, &position, &row)) {
            rows.append(row);
            continue;
        }
        // Also takes a last record cut short by the end of the sample; after a failure it gives
        // nothing, and the rows read so far are returned.
        if (parser.finish(&row))
            rows.append(row);
        break;
    }
    return rows;
}

CsvRowSource::CsvRowSource(ListTextReader* text, QString start, QChar delimiter)
    : text_(text), piece_(std::move(start)), parser_(delimiter)
{
}

// Parses the current piece and reads another when it runs out, leaving row alone in between
// because it holds the started record. An error is kept, so later calls return false too.
bool CsvRowSource::next(ListRow& row)
{
    if (!error_.isEmpty())
        return false;
    while (!ended_) {
        if (parser_.parse(piece_, &position_, &row))
            return true;
        // parse() returns false both for a failure and for used-up text, so the failures are ruled
        // out before the next piece is read.
        if (parser_.failure() == CsvParser::Failure::TooManyCells) {
            error_ = tr("Строка %1 шире %2 столбцов: это не список сигналов или выбран не тот разделитель.")
                         .arg(parser_.recordLine())
                         .arg(CsvParser::kMaxCells);
            return false;
        }
        if (parser_.failure() == CsvParser::Failure::FieldTooLong) {
            // An open quote swallows the lines after it, so the message names the line of the
            // quote rather than the length alone.
            error_ = parser_.quoteOpen()
                ? tr("Кавычка, открытая в строке %1, не закрыта: поле длиннее %2 символов.")
                      .arg(parser_.quoteLine())
                      .arg(CsvParser::kMaxFieldLength)
                : tr("Поле в строке %1 длиннее %2 символов: это не список сигналов.")
                      .arg(parser_.recordLine())
                      .arg(CsvParser::kMaxFieldLength);
            return false;
        }
        position_ = 0;
        if (!text_->read(&piece_)) {
            ended_ = true;
            if (text_->failed()) {
                error_ = text_->error();
                return false;
            }
        }
    }
    // Unlike sample(), a full read takes an unclosed quote at the end as an error, so finish() is
    // not called for it.
    if (parser_.quoteOpen()) {
        error_ = tr("Кавычка, открытая в строке %1, не закрыта до конца файла.").arg(parser_.quoteLine());
        return false;
    }
    return parser_.finish(&row);
}

qint64 CsvRowSource::done() const
{
    return text_->bytesRead();
}

qint64 CsvRowSource::total() const
{
    return text_->bytesTotal();
}
