#pragma once

// Reads CSV the way a spreadsheet does: an optional UTF-8 byte-order mark,
// fields split at the separator, quoted fields with doubled quotes inside,
// line breaks inside quotes kept, records ended by CRLF or LF. Written here,
// apart from the program's writer, so that a test sees what a reader sees.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <QVector>

namespace LumetraTest {

struct CsvRead {
    QVector<QStringList> rows;
    bool hadByteOrderMark = false;
    bool endedEveryLineWithCrLf = true;
    QString error; // empty when the text is well-formed
};

inline CsvRead readCsv(const QByteArray& bytes, QChar separator)
{
    CsvRead read;
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF")) {
        read.hadByteOrderMark = true;
        body = body.mid(3);
    }
    const QString text = QString::fromUtf8(body);
    QStringList row;
    QString field;
    bool quoted = false;
    bool fieldWasQuoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field.append(c);
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field.append(c);
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            if (!field.isEmpty() || fieldWasQuoted) {
                read.error = QStringLiteral("a quote inside an unquoted field at %1").arg(i);
                return read;
            }
            quoted = true;
            fieldWasQuoted = true;
        } else if (c == separator) {
            row.append(field);
            field.clear();
            fieldWasQuoted = false;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            else
                read.endedEveryLineWithCrLf = false;
            row.append(field);
            read.rows.append(row);
            row.clear();
            field.clear();
            fieldWasQuoted = false;
        } else {
            field.append(c);
        }
    }
    if (quoted)
        read.error = QStringLiteral("a quoted field never closed");
    if (!field.isEmpty() || !row.isEmpty()) {
        row.append(field);
        read.rows.append(row);
        read.endedEveryLineWithCrLf = false;
    }
    return read;
}

} // namespace LumetraTest
