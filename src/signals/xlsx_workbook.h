#pragma once

// An XLSX workbook read for its sheets' rows: the sheet list, shared and
// inline strings, numbers, and the number formats that mark times and dates.
// Parts are unpacked as a stream, never past the limits below, and XML with
// a document type declaration (where entities are declared) is refused.

#include "signals/list_row.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <memory>

struct UnpackLimits {
    qint64 maxPartBytes = qint64(1) << 30;  // one part, unpacked
    qint64 maxTotalBytes = qint64(4) << 30; // all entries, as the archive declares them
    qint64 maxEntries = 10000;
};

class XlsxWorkbook {
    Q_DECLARE_TR_FUNCTIONS(XlsxWorkbook)
public:
    explicit XlsxWorkbook(UnpackLimits limits = {});
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // What a number format code shows: a time of day or a duration (Time),
    // a date (Date), or a plain number. Quoted text, escapes and bracketed
    // parts other than elapsed [h], [m], [s] are no format letters.
    static ListCell::Kind numberFormatKind(const QString& code);

    // Whether a file's first bytes are those of a ZIP archive.
    static bool looksLikeArchive(const QByteArray& head);

    // Opens the archive and reads its sheet list, strings and styles.
    bool open(const QString& path);
    QString error() const { return error_; }

    QStringList sheetNames() const;
    // The rows of a sheet (the first when name is empty); nullptr with
    // error() set when it cannot be read. The workbook must outlive them.
    std::unique_ptr<ListRowSource> rows(const QString& name);

private:
    struct Parts;
    bool fail(const QString& reason);

    UnpackLimits limits_;
    std::unique_ptr<Parts> parts_;
    QString error_;
};
