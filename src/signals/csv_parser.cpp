#include "signals/csv_parser.h"

namespace {

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

} // namespace

CsvParser::CsvParser(QChar delimiter) : delimiter_(delimiter) {}

QString& CsvParser::field(ListRow* row)
{
    return row->cells[cellCount_].text;
}

void CsvParser::endField()
{
    ++cellCount_;
}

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
    const QChar* data = text.constData();
    const int size = text.size();
    int i = *position;
    while (i < size) {
        const QChar c = data[i];
        if (state_ == State::FieldStart) {
            if (isLineBreak(c)) {
                ++i;
                const bool counted = lineBreak(c);
                if (!counted)
                    continue;
                if (!recordStarted_)
                    continue; // a blank line
                // The record ends with an empty last field.
                if (cellCount_ >= row->cells.size())
                    row->cells.append(ListCell());
                row->cells[cellCount_].text.resize(0);
                row->cells[cellCount_].kind = ListCell::Kind::Text;
                endField();
                endRecord(row);
                *position = i;
                return true;
            }
            afterCarriageReturn_ = false;
            if (!recordStarted_) {
                recordStarted_ = true;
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
                endField();
                ++i;
            } else {
                state_ = State::Unquoted;
            }
            continue;
        }
        if (state_ == State::Unquoted) {
            int end = i;
            while (end < size && data[end] != delimiter_ && !isLineBreak(data[end]))
                ++end;
            field(row).append(data + i, end - i);
            i = end;
            if (i == size)
                break;
            if (data[i] == delimiter_) {
                endField();
                state_ = State::FieldStart;
                ++i;
                continue;
            }
            lineBreak(data[i]);
            ++i;
            endField();
            endRecord(row);
            *position = i;
            return true;
        }
        if (state_ == State::Quoted) {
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
            i = end;
            if (i == size)
                break;
            if (data[i] == QLatin1Char('"')) {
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
            field(row).append(c);
            state_ = State::Quoted;
            ++i;
        } else if (c == delimiter_) {
            endField();
            state_ = State::FieldStart;
            ++i;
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

bool CsvParser::finish(ListRow* row)
{
    if (!recordStarted_)
        return false;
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

bool CsvRowSource::next(ListRow& row)
{
    if (!error_.isEmpty())
        return false;
    while (!ended_) {
        if (parser_.parse(piece_, &position_, &row))
            return true;
        position_ = 0;
        if (!text_->read(&piece_)) {
            ended_ = true;
            if (text_->failed()) {
                error_ = text_->error();
                return false;
            }
        }
    }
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
