#pragma once

// The rows of one sheet of an XLSX workbook: read front to back on the
// calling thread, or, for a long sheet, cut into pieces that two threads
// parse at once. Private to the workbook's reader.

#include "signals/list_row.h"
#include "signals/xlsx_workbook.h"

#include <QString>
#include <QVector>

#include <zip.h>

#include <memory>
#include <vector>

namespace XlsxParts {

// What a sheet's cells refer to: the shared strings one after another with
// where each starts (one more entry at the end), and the kind of each cell style.
struct SheetLookups {
    const QString* strings = nullptr;
    const std::vector<int>* stringStarts = nullptr;
    const QVector<ListCell::Kind>* styleKinds = nullptr;
};

// The rows of the sheet in the archive's entry index (named part); on two
// threads when its XML is at least splitting.fromBytes long. The archive and
// the lookups must outlive the rows; nothing else may use the archive meanwhile.
std::unique_ptr<ListRowSource> sheetRows(zip_t* archive, qint64 index, const QString& part, qint64 limit,
                                         const SheetLookups& lookups, const SheetSplitting& splitting);

} // namespace XlsxParts
