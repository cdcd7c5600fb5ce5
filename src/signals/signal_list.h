#pragma once

// A signal list as read: its sources in order of first appearance and, per
// source and data type, how many signals, the sum of their rates and their
// string lengths; the rows left out with their lines and reasons; the rows
// that gave no rate. Holds figures, not rows: its size grows with the
// distinct names of a list, never with its length.

#include "signals/data_type_mapping.h"
#include "signals/exact_rate.h"
#include "signals/list_columns.h"
#include "signals/list_text.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

// One data type of one source.
struct ListTypeFigures {
    qint64 count = 0;           // signals (rows) of the type
    qint64 countWithoutRate = 0; // of them, rows with neither rate nor period
    RateSum rates;              // the sum of the other rows' rates
    qint64 lengthSum = 0;       // string rows that give a length: the sum
    qint64 lengthCount = 0;     // and how many they are

    // Records per second of the rows with a rate, plus defaultRate for each
    // row without one.
    ExactRate recordsPerSecond(const ExactRate& defaultRate = ExactRate()) const;
    // That divided by count: the frequency of each signal.
    ExactRate frequency(const ExactRate& defaultRate = ExactRate()) const;
    // The mean length rounded half up; 0 when no row gave one.
    int meanLength() const;
};

struct ListSource {
    // The source column's text at the source's first row, trimmed; empty
    // when the list has no source column.
    QString value;
    qint64 firstLine = 0;
    QMap<QString, ListTypeFigures> types; // by data-type key; only types with rows

    qint64 signalCount() const;
    // Whether value is a whole number (the source's number when kept).
    bool hasNumber() const;
};

struct SkippedRow {
    qint64 line = 0;
    QString reason; // translated
};

// A data type name as the list spells it, with its rows and how it maps.
struct ListTypeName {
    QString name; // as first seen, trimmed
    qint64 rows = 0;
    DataTypeMapping::Match match;
};

struct SignalList {
    Q_DECLARE_TR_FUNCTIONS(SignalList)
public:
    enum class Status { Read, Failed, Cancelled };
    enum class FileKind { DelimitedText, Workbook };

    // Sources kept with their figures; a list with more is refused anyway,
    // and only their number is counted.
    static constexpr int kMaxKeptSources = 1000;
    // Rows listed one by one (skipped, or without a rate); all are counted.
    static constexpr int kMaxListedRows = 1000;

    Status status = Status::Failed;
    QString error; // translated, when Failed

    QString fileName; // the file's name without its folder
    FileKind fileKind = FileKind::DelimitedText;
    ListEncoding encoding = ListEncoding::Utf8;
    QChar delimiter;
    QStringList sheets; // a workbook's sheets
    QString sheet;      // the sheet read
    ColumnLayout columns;

    QVector<ListSource> sources;
    qint64 sourceCount = 0; // distinct sources, also those past kMaxKeptSources
    qint64 rowCount = 0;    // rows below the header that are not blank
    qint64 signalCount = 0; // rows counted as signals

    QVector<SkippedRow> skippedRows; // the first kMaxListedRows, in line order
    qint64 skippedCount = 0;
    QVector<qint64> linesWithoutRate; // the first kMaxListedRows
    qint64 rowsWithoutRate = 0;
    QVector<ListTypeName> typeNames; // in order of first appearance

    bool ok() const { return status == Status::Read; }
    // "12, 14, 20 и ещё 3": lines for a summary.
    static QString lineList(const QVector<qint64>& lines, qint64 total);
};

// Adds rows to a list's figures, one at a time.
class SignalListBuilder {
    Q_DECLARE_TR_FUNCTIONS(SignalListBuilder)
public:
    SignalListBuilder(const ColumnLayout& columns, const DataTypeMapping& mapping);

    // A row below the header. False when the row shows that a column cannot
    // be read at all (a date where a period belongs); error() then says why.
    bool add(const ListRow& row);
    QString error() const { return error_; }

    // Moves the figures into list (its status and file facts stay as set).
    void finish(SignalList* list);

private:
    struct Source {
        QString value;
        qint64 firstLine = 0;
        std::array<ListTypeFigures, 6> types;
    };
    enum class Outcome { Taken, Skipped, Refused };
    void skip(qint64 line, const QString& reason);
    int typeIndex(const QString& text);
    Outcome rateOf(const ListRow& row, std::optional<ExactRate>* rate, QString* reason);
    int sourceIndex(const QString& value, qint64 line);

    ColumnLayout columns_;
    DataTypeMapping mapping_;
    QStringList keys_;
    SignalList list_;
    QVector<Source> sources_;
    QHash<QString, int> sourceIndexes_; // by normalised value; -1 past the kept ones
    QHash<QString, int> sourceTexts_;   // the same by the value as written
    QHash<QString, int> typeIndexes_;   // by the name as written: into list_.typeNames
    QHash<QString, int> normalisedTypeIndexes_;
    // A text cell's rate or period by its text: lists repeat a few values.
    QHash<QString, std::optional<ExactRate>> rateTexts_;
    QHash<QString, std::optional<ExactRate>> periodTexts_;
    QString error_;
};
