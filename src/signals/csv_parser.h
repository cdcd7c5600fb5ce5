#pragma once

// Delimited text record by record: fields split at the delimiter, quoted
// fields holding delimiters, doubled quotes and line breaks, lines ending in
// LF, CR LF or CR. Fed piece by piece; a record may span pieces.

#include "signals/list_row.h"
#include "signals/list_text.h"

#include <QChar>
#include <QCoreApplication>
#include <QString>
#include <QVector>

#include <array>

class CsvParser {
public:
    // Beyond these a row is no list's row: a spreadsheet's widest sheet,
    // and a field that a quote left open would make of the whole rest of a file.
    static constexpr int kMaxCells = 16384;
    static constexpr int kMaxFieldLength = 1 << 20;

    enum class Failure { None, TooManyCells, FieldTooLong };

    explicit CsvParser(QChar delimiter);

    // Parses on from text[*position]. True when a record is complete (in
    // row, with the line it starts on); false when the text ran out first:
    // call again with the next piece and the same row. Blank lines make no
    // record.
    bool parse(const QString& text, int* position, ListRow* row);
    // The input ended: completes the record in progress, if any.
    bool finish(ListRow* row);

    // A quoted field still open: the line its quote opened on.
    bool quoteOpen() const { return state_ == State::Quoted; }
    qint64 quoteLine() const { return quoteLine_; }
    // Parsing stopped for good (parse() and finish() then return false).
    Failure failure() const { return failure_; }
    qint64 recordLine() const { return recordLine_; }

    // The first records of a sample text (an unclosed quote at its end is
    // taken as it stands).
    static QVector<ListRow> sample(const QString& text, QChar delimiter, int maxRecords);

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };

    QString& field(ListRow* row);
    bool checkField(ListRow* row);
    bool endField();
    void endRecord(ListRow* row);
    bool lineBreak(QChar c); // counts a line; false for the LF of a CR LF

    QChar delimiter_;
    State state_ = State::FieldStart;
    int cellCount_ = 0;
    bool recordStarted_ = false;
    bool afterCarriageReturn_ = false;
    qint64 line_ = 1;
    qint64 recordLine_ = 1;
    qint64 quoteLine_ = 0;
    Failure failure_ = Failure::None;
};

// The delimiters a list may use, in the order detection prefers them.
constexpr std::array<char16_t, 4> kListDelimiters = {u',', u';', u'\t', u'|'};

// Rows of a delimited list from its text reader.
class CsvRowSource : public ListRowSource {
    Q_DECLARE_TR_FUNCTIONS(CsvRowSource)
public:
    // text must outlive the source; start is the text already read from it.
    CsvRowSource(ListTextReader* text, QString start, QChar delimiter);

    bool next(ListRow& row) override;
    QString error() const override { return error_; }
    qint64 done() const override;
    qint64 total() const override;

private:
    ListTextReader* text_;
    QString piece_;
    int position_ = 0;
    bool ended_ = false;
    CsvParser parser_;
    QString error_;
};
