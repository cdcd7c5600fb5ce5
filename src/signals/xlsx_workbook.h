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

// How a long sheet is read on two cores: its XML cut after row ends into
// pieces that two threads parse at once (the reader's tokenising is most of
// the time a workbook takes). Shorter sheets are read on the calling thread.
struct SheetSplitting {
    qint64 fromBytes = qint64(8) << 20; // sheets whose XML is at least this long
    qint64 pieceBytes = qint64(256) << 10;
};

class XlsxWorkbook {
    Q_DECLARE_TR_FUNCTIONS(XlsxWorkbook)
public:
    explicit XlsxWorkbook(UnpackLimits limits = {}, SheetSplitting splitting = {});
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
    // error() set when it cannot be read. The workbook must outlive them;
    // a long sheet's rows are parsed on threads of their own meanwhile.
    std::unique_ptr<ListRowSource> rows(const QString& name);

private:
    struct Parts;
    bool fail(const QString& reason);

    UnpackLimits limits_;
    SheetSplitting splitting_;
    std::unique_ptr<Parts> parts_;
    QString error_;
};
