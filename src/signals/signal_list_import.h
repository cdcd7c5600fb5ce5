#pragma once

// What a read signal list makes of a format's sources: numbered and named
// sources with their counts, exact frequencies and mean string lengths, the
// checks that refuse an import with nothing changed, and the format's inputs
// with the sources in place. The dialog previews it; the window and the
// command line apply it.

#include "core/sizing_inputs.h"
#include "core/storage_format.h"
#include "signals/exact_rate.h"
#include "signals/signal_list.h"

#include <QCoreApplication>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// Whether the list's sources take the place of the tab's or come after them.
enum class ImportMode { Replace, Join };

struct ImportRequest {
    StorageFormat format = StorageFormat::Format4X;
    ImportMode mode = ImportMode::Replace;
    // The rate of rows with neither rate nor period; without one such rows
    // refuse the import.
    std::optional<ExactRate> defaultRate;
};

// One data type of an imported source.
struct ImportedDataType {
    qint64 count = 0;
    qint64 countWithoutRate = 0; // rows that gave no rate (the request's default counted for them)
    ExactRate recordsPerSecond; // exactly the list's: count × frequency
    ExactRate frequency;        // of each signal
    int stringLength = 0;       // "string" only: the mean, or the field's default
};

struct ImportedSource {
    static constexpr int kMaxNameLength = 100;

    int number = 1;
    QString name;      // the list's value when it is no kept number; cut to kMaxNameLength
    QString listValue; // the source column's text, whole
    qint64 firstLine = 0;
    QMap<QString, ImportedDataType> dataTypes; // all six keys; count 0 where the list has none

    qint64 signalCount() const;
    ExactRate recordsPerSecond() const;
    // The source as the model holds it: counts, frequencies (as doubles) and
    // lengths from the list, everything else a new source's defaults.
    SourceInputs inputs(StorageFormat format) const;
};

class SignalListImport {
    Q_DECLARE_TR_FUNCTIONS(SignalListImport)
public:
    // The sources a list makes for a format whose inputs are current.
    static SignalListImport plan(const SignalList& list, const FormatInputs& current, const ImportRequest& request);

    // False when the import is refused: nothing is to change.
    bool ok() const { return refusals_.isEmpty(); }
    // Why (translated), one reason a line.
    const QStringList& refusals() const { return refusals_; }

    const QVector<ImportedSource>& sources() const { return sources_; }
    bool numbersKept() const { return numbersKept_; }
    qint64 signalCount() const;
    ExactRate recordsPerSecond() const;

    // current with the sources replaced or joined; current itself when refused.
    FormatInputs applied(const FormatInputs& current) const;

    // The summary a user reads after the import (translated, plain text):
    // sources, signals, records per second, the skipped rows with their
    // lines and reasons, and the refusals if any.
    QString summary(const SignalList& list) const;

private:
    void refuse(const QString& reason) { refusals_.append(reason); }
    void check(const ImportedSource& source);
    QString sourceTitle(const ImportedSource& source) const;

    ImportRequest request_;
    QVector<ImportedSource> sources_;
    QStringList refusals_;
    bool numbersKept_ = false;
};

// A name as a source may carry it: at most kMaxNameLength characters, never
// cutting a character in two.
QString importedSourceName(const QString& value);
