#pragma once

// The columns of a signal list, found by their headers: the first of the
// first rows in which a signal name and a data type column are recognised
// is the header row (exports often begin with title rows). Case, spaces and
// punctuation of headers are ignored; columns no field names are ignored.

#include "signals/exact_rate.h"
#include "signals/list_row.h"

#include <QCoreApplication>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

enum class ListField { Signal, Source, DataType, Rate, Period, StringLength };

constexpr std::array<ListField, 6> kListFields = {ListField::Signal,   ListField::Source, ListField::DataType,
                                                  ListField::Rate,     ListField::Period, ListField::StringLength};

// A plain list, or the tag export of an OPC server (its header row starts
// "Tag Name, Address, Data Type, …"): there the scan rate is a period in
// milliseconds, the types have that server's names, and a file is one source.
enum class ListKind { Plain, ServerTagExport };

// Columns chosen by the user (the dialog, or --map FIELD=HEADER): a header
// text per field, compared as headers are, or an empty text for "the list
// has no such column". Fields not named here are found by their headers.
using ColumnChoices = QMap<ListField, QString>;

struct ColumnLayout {
    int headerRow = -1;    // index among the rows looked at; -1: not found
    qint64 headerLine = 0; // its line in the file
    QStringList headers;   // the header row's cells
    QMap<ListField, int> columns; // 0-based; a field without a column is absent
    ListKind kind = ListKind::Plain;
    // Seconds a period without a unit counts in: 1, or what its header says
    // ("Period, ms"), or 1/1000 for a server's tag export.
    ExactRate periodUnit = ExactRate::whole(1);

    bool found() const { return headerRow >= 0; }
    bool has(ListField field) const { return columns.contains(field); }
    int column(ListField field) const { return columns.value(field, -1); }
};

class ListColumns {
    Q_DECLARE_TR_FUNCTIONS(ListColumns)
public:
    static constexpr int kHeaderSearchRows = 20;

    // "signal", "source", "type", "rate", "period", "length": the command line's names.
    static QString fieldName(ListField field);
    static std::optional<ListField> fieldFromName(const QString& name);
    // Adds "FIELD=HEADER" (--map on the command line) to choices; an empty
    // header chooses no column. False, choices unchanged, for another form
    // or an unknown field.
    static bool addChoice(const QString& fieldAndHeader, ColumnChoices* choices);
    // The field as the summary names it (translated).
    static QString fieldTitle(ListField field);

    // Lower case, letters and digits only: "Data type" → "datatype".
    static QString normalisedHeader(QStringView header);
    // The field a header names (and, for a period, the unit its header
    // gives); nothing when it names none.
    static std::optional<ListField> fieldOfHeader(const QString& header, ExactRate* periodUnit = nullptr);

    // The header row among the first rows and the fields' columns. When
    // none is found, or a chosen header is missing from it, the layout is not
    // found() and error says why.
    static ColumnLayout find(const QVector<ListRow>& rows, const ColumnChoices& choices, QString* error);
};
