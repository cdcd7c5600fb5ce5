/*
 * Finds the header row of a list and tells which column holds which field. Headers are compared in
 * normalised form against the alias lists in kFields, where an alias's position is its rank,
 * unless the user has named a column for the field. find() tries the first rows one by one and
 * accepts the first with both a signal and a data type column. A row with all the tag export
 * headers also sets the list's kind, which changes how the period column is read.
 */
#include "signals/list_columns.h"

#include "signals/list_values.h"

namespace {

// The name is the key used in text such as "rate=Hz"; the headers have to be in the form
// normalisedHeader() gives, without blanks or signs.
struct FieldEntry {
    ListField field;
    const char* name;
    // Headers naming the field, normalised, the more specific first: a list
    // with "Type" (AI, DI, …) and "Data type" takes the data type.
    std::initializer_list<const char16_t*> headers;
};

// The order of the entries matters to fieldOfHeader(), which returns the first field that matches.
// The order inside an entry sets the ranks.
const FieldEntry kFields[] = {
    {ListField::Signal, "signal", {u"tagname", u"tag", u"signal", u"тег", u"сигнал", u"name", u"имя"}},
    {ListField::Source,
     "source",
     {u"source", u"controller", u"device", u"node", u"plc", u"station", u"источник", u"контроллер", u"устройство",
      u"узел"}},
    {ListField::DataType, "type", {u"datatype", u"типданных", u"type", u"тип"}},
    {ListField::Rate, "rate", {u"rate", u"frequency", u"hz", u"частота", u"ratehz", u"frequencyhz", u"частотагц"}},
    {ListField::Period, "period", {u"period", u"scan", u"interval", u"cycle", u"период", u"интервал", u"цикл"}},
    {ListField::StringLength, "length", {u"length", u"strlen", u"stringlength", u"длина", u"длинастроки"}},
};

const FieldEntry& entryOf(ListField field)
{
    for (const FieldEntry& entry : kFields) {
        if (entry.field == field)
            return entry;
    }
    return kFields[0];
}

// The headers of a server's tag export that tell it apart, normalised.
const char16_t* const kTagExportHeaders[] = {u"tagname", u"address", u"datatype", u"scanrate"};
// Handled apart from the period aliases because its values are in milliseconds.
const char16_t kTagExportPeriod[] = u"scanrate";

// Where a header names a field: its rank among the field's headers (lower
// is more specific), or -1. A period header may end in a unit.
int rankOfHeader(const FieldEntry& entry, const QString& header, ExactRate* periodUnit)
{
    // periodUnit may be null, and is left alone when the result is -1.
    int rank = 0;
    for (const char16_t* name : entry.headers) {
        const QStringView alias(name);
        if (header == alias) {
            // A bare header such as "Period" names no unit, so its values count as seconds.
            if (periodUnit)
                *periodUnit = ExactRate::whole(1);
            return rank;
        }
        // For "Period, ms" the normalised header is "periodms" and the rest after the alias is
        // "ms". A rest that unitSeconds() does not know is no match, and the next alias is tried.
        if (entry.field == ListField::Period && header.startsWith(alias)) {
            const std::optional<ExactRate> unit = ListValues::unitSeconds(QStringView(header).mid(alias.size()));
            if (unit) {
                if (periodUnit)
                    *periodUnit = *unit;
                return rank;
            }
        }
        ++rank;
    }
    return -1;
}

} // namespace

QString ListColumns::fieldName(ListField field)
{
    return QString::fromLatin1(entryOf(field).name);
}

std::optional<ListField> ListColumns::fieldFromName(const QString& name)
{
    const QString wanted = name.trimmed().toLower();
    for (const FieldEntry& entry : kFields) {
        if (wanted == QLatin1String(entry.name))
            return entry.field;
    }
    return std::nullopt;
}

// Splits at the first '=', so a header may itself hold one: "type=Data type" chooses "Data type".
// "rate=" stores an empty choice, by which find() leaves that field out. On false, choices is
// unchanged.
bool ListColumns::addChoice(const QString& fieldAndHeader, ColumnChoices* choices)
{
    const int equals = fieldAndHeader.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    const std::optional<ListField> field = fieldFromName(fieldAndHeader.left(equals));
    if (!field)
        return false;
    choices->insert(*field, fieldAndHeader.mid(equals + 1).trimmed());
    return true;
}

QString ListColumns::fieldTitle(ListField field)
{
    switch (field) {
    case ListField::Signal:
        return tr("имя сигнала");
    case ListField::Source:
        return tr("источник");
    case ListField::DataType:
        return tr("тип данных");
    case ListField::Rate:
        return tr("частота");
    case ListField::Period:
        return tr("период");
    case ListField::StringLength:
        return tr("длина строки");
    }
    return QString();
}

// Keeps letters and digits alone, so "Data type", "data_type" and "DataType" all become
// "datatype".
QString ListColumns::normalisedHeader(QStringView header)
{
    QString normalised;
    normalised.reserve(header.size());
    for (QChar c : header) {
        if (c.isLetterOrNumber())
            normalised.append(c.toLower());
    }
    return normalised;
}

// Ranks are not compared between fields here: any match in an earlier entry wins.
std::optional<ListField> ListColumns::fieldOfHeader(const QString& header, ExactRate* periodUnit)
{
    const QString normalised = normalisedHeader(header);
    for (const FieldEntry& entry : kFields) {
        if (rankOfHeader(entry, normalised, periodUnit) >= 0)
            return entry.field;
    }
    return std::nullopt;
}

ColumnLayout ListColumns::find(const QVector<ListRow>& rows, const ColumnChoices& choices, QString* error)
{
    // Titles and notes may stand above the headers, so several rows are tried, but not the whole
    // list.
    const int searched = std::min<int>(rows.size(), kHeaderSearchRows);
    for (int r = 0; r < searched; ++r) {
        const ListRow& row = rows[r];
        // One entry per cell, blank ones included, so an index in this list is the column's index.
        QStringList normalised;
        for (const ListCell& cell : row.cells)
            normalised.append(normalisedHeader(cell.text));

        ColumnLayout layout;
        bool tagExport = true;
        // All four headers have to be in this row; the test is made anew for each row.
        for (const char16_t* name : kTagExportHeaders)
            tagExport = tagExport && normalised.contains(QString::fromUtf16(name));
        if (tagExport)
            layout.kind = ListKind::ServerTagExport;

        // Gathered and not reported at once, since this row may turn out not to be the header row.
        QStringList missingChoices;
        for (const FieldEntry& entry : kFields) {
            int column = -1;
            ExactRate unit = ExactRate::whole(1);
            const auto choice = choices.constFind(entry.field);
            if (choice != choices.cend()) {
                // An empty choice switches the field off; the aliases are not tried in its place.
                if (choice->trimmed().isEmpty())
                    continue;
                const QString wanted = normalisedHeader(*choice);
                column = normalised.indexOf(wanted);
                if (column < 0) {
                    missingChoices.append(*choice);
                    continue;
                }
                // A chosen header still tells its unit. If it is no known period header,
                // rankOfHeader() leaves unit at one second.
                if (entry.field == ListField::Period) {
                    if (layout.kind == ListKind::ServerTagExport && wanted == QStringView(kTagExportPeriod))
                        unit = ExactRate::fraction(1, 1000);
                    else
                        rankOfHeader(entry, wanted, &unit);
                }
            } else if (entry.field == ListField::Period && layout.kind == ListKind::ServerTagExport) {
                // Sure to be found, as "scanrate" is one of the headers that made this a tag
                // export. The unit is 1/1000 second, so a value of 500 means half a second.
                column = normalised.indexOf(QString::fromUtf16(kTagExportPeriod));
                unit = ExactRate::fraction(1, 1000);
            } else {
                // The lowest rank wins and the leftmost column wins a tie. With "Type" (rank 2)
                // before "Data type" (rank 0), the second column is taken.
                int bestRank = -1;
                for (int c = 0; c < normalised.size(); ++c) {
                    // Held per column, so that a losing header does not overwrite the unit of the
                    // best one.
                    ExactRate headerUnit;
                    const int rank = rankOfHeader(entry, normalised[c], &headerUnit);
                    if (rank >= 0 && (bestRank < 0 || rank < bestRank)) {
                        bestRank = rank;
                        column = c;
                        unit = headerUnit;
                    }
                }
            }
            if (column >= 0) {
                layout.columns.insert(entry.field, column);
                if (entry.field == ListField::Period)
                    layout.periodUnit = unit;
            }
        }
        // Without both columns this is taken for a title or data row, and its missing choices are
        // dropped with it. A chosen signal or type header found in no row thus ends in the general
        // message below.
        if (!layout.has(ListField::Signal) || !layout.has(ListField::DataType))
            continue;

        layout.headerRow = r;
        layout.headerLine = row.line;
        for (const ListCell& cell : row.cells)
            layout.headers.append(cell.text.trimmed());
        // The header row is certain by now, so a chosen column it lacks is an error rather than a
        // reason to search on.
        if (!missingChoices.isEmpty()) {
            if (error)
                *error = tr("В строке заголовков (строка %1) нет столбца «%2».")
                             .arg(row.line)
                             .arg(missingChoices.join(QStringLiteral("», «")));
            // Marks the layout as unusable, while the headers and their line stay filled in for
            // the caller.
            layout.headerRow = -1;
            return layout;
        }
        return layout;
    }
    // Reached when no searched row qualified, which includes an empty list.
    if (error)
        *error = tr("Строка заголовков не найдена: ни в одной из первых %1 строк нет столбцов имени сигнала и "
                    "типа данных (например, «Tag» и «Type» или «Тег» и «Тип»).")
                     .arg(kHeaderSearchRows);
    return ColumnLayout();
}
