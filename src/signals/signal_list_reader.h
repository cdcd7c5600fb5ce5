#pragma once

// Reads a signal list file, delimited text or an XLSX workbook, into a
// SignalList: the header row found, rows mapped to the program's data types
// and summed per source. Reentrant: a dialog runs read() on a worker thread
// with a ReadControl for its progress bar and cancel button.

#include "signals/data_type_mapping.h"
#include "signals/list_columns.h"
#include "signals/list_row.h"
#include "signals/list_text.h"
#include "signals/signal_list.h"
#include "signals/xlsx_workbook.h"

#include <QChar>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// What the user chose; everything left empty is detected.
struct ListReadOptions {
    ListEncoding encoding = ListEncoding::Automatic; // delimited text
    QChar delimiter;                                 // delimited text; null: detected
    QString sheet;                                   // workbook; empty: the first sheet
    ColumnChoices columns;
    TypeChoices types;
    UnpackLimits limits;
};

// Called on the reading thread: progress now and then, cancelled as often;
// a read that sees cancelled() return true ends with Status::Cancelled.
struct ReadControl {
    std::function<void(qint64 done, qint64 total)> progress;
    std::function<bool()> cancelled;
};

// The start of a list, as a dialog shows it before the whole is read.
struct ListPreview {
    bool ok = false;
    QString error; // translated, when !ok
    SignalList::FileKind fileKind = SignalList::FileKind::DelimitedText;
    ListEncoding encoding = ListEncoding::Utf8;
    QChar delimiter;
    QStringList sheets;
    QString sheet;
    QVector<ListRow> rows; // the first rows as they are, title rows included
    ColumnLayout columns;  // found() when the header row is among them
    QString columnsError;  // why it is not, translated
};

class SignalListReader {
    Q_DECLARE_TR_FUNCTIONS(SignalListReader)
public:
    static constexpr int kPreviewRows = 20;

    explicit SignalListReader(ListReadOptions options = {});

    ListPreview preview(const QString& path, int rows = kPreviewRows) const;
    SignalList read(const QString& path, const ReadControl& control = {}) const;

private:
    ListReadOptions options_;
};
