#pragma once

// One row of a signal list as the readers hand it on: its cells and the line
// (or sheet row) it starts on, counted from 1.

#include <QString>
#include <QVector>
#include <QtGlobal>

struct ListCell {
    // What a workbook's number format says the cell holds; text files only
    // hold Text.
    enum class Kind { Text, Number, Time, Date };

    QString text; // a number's own digits for Number, Time and Date cells
    Kind kind = Kind::Text;
};

struct ListRow {
    qint64 line = 0;
    QVector<ListCell> cells;

    bool isEmpty() const;
    // The cell's text, trimmed; empty past the last cell.
    QString text(int column) const;
    ListCell::Kind kind(int column) const;
};

// A reader of rows, front to back.
class ListRowSource {
public:
    virtual ~ListRowSource() = default;
    // The next row; false at the end or on a failure (then error() says why).
    virtual bool next(ListRow& row) = 0;
    virtual QString error() const = 0;
    // How far the reading is, in units of the source's choosing.
    virtual qint64 done() const = 0;
    virtual qint64 total() const = 0;
};
