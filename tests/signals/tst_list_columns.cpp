// Finding the header row and the fields' columns: title rows above it, the
// more specific of two matching headers, units in period headers, an OPC
// server's tag export, the user's choices; and the data type names mapped to
// the program's six rows, with the ambiguous and unknown ones left out.

#include "support/lumetra_test_core.h"
#include "signals/data_type_mapping.h"
#include "signals/list_columns.h"

// Writes small lists as single strings, runs them through ListColumns::find and flattens the
// layout or the error back into one line, so that one text comparison covers the header line, the
// columns, the period unit and the kind of list. The data type tests go straight to
// DataTypeMapping, once with the plain names and once with those of a tag export, and then with
// choices that override the table. The metatype declarations let ColumnChoices and ListKind travel
// as test data columns, so they stand at global scope ahead of the first addColumn and QFETCH that
// use them.
Q_DECLARE_METATYPE(ColumnChoices)
Q_DECLARE_METATYPE(ListKind)

namespace {

// Rows written "a;b;c / d;e", numbered from line 1.
QVector<ListRow> rowsOf(const QString& text)
{
    QVector<ListRow> rows;
    qint64 line = 0;
    for (const QString& rowText : text.split(QStringLiteral(" / "))) {
        ListRow row;
        row.line = ++line;
        for (const QString& cell : rowText.split(QLatin1Char(';')))
            row.cells.append({cell, ListCell::Kind::Text});
        rows.append(row);
    }
    return rows;
}

// "line 3: signal=0 type=2 period=3 (1/1000 s)" or the error.
QString layoutText(const ColumnLayout& layout, const QString& error)
{
    // A layout that was not found is shown by its error alone, so one expected column serves both
    // outcomes.
    if (!layout.found())
        return QStringLiteral("error: ") + error;
    QStringList parts;
    // Fields come out in the order of kListFields, not in the order of their columns: a source in
    // column 3 is still written before a type in column 1.
    for (ListField field : kListFields) {
        if (layout.has(field))
            parts.append(ListColumns::fieldName(field) + QLatin1Char('=') + QString::number(layout.column(field)));
    }
    QString text = QStringLiteral("line %1: ").arg(layout.headerLine) + parts.join(QLatin1Char(' '));
    // The unit is shown only beside a period column, as the seconds one bare number stands for:
    // 1/1000 for milliseconds, 60 for minutes.
    if (layout.has(ListField::Period))
        text += QStringLiteral(" (%1 s)").arg(layout.periodUnit.text());
    if (layout.kind == ListKind::ServerTagExport)
        text += QStringLiteral(" tag export");
    return text;
}

} // namespace

class TestListColumns : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this function first and then headers() once per row, so the column names and
    // types here must match the QFETCH lines there.
    void headers_data()
    {
        QTest::addColumn<QString>("rows");
        QTest::addColumn<ColumnChoices>("choices");
        QTest::addColumn<QString>("expected");
        const ColumnChoices none;
        QTest::newRow("English headers")
            << "Tag;Controller;Data Type;Period;Length" << none
            << "line 1: signal=0 source=1 type=2 period=3 length=4 (1 s)";
        QTest::newRow("Russian headers, case and punctuation ignored")
            << "  ТЕГ ;Узел;Тип данных;Частота;Длина строки." << none
            << "line 1: signal=0 source=1 type=2 rate=3 length=4";
        QTest::newRow("title rows above the header")
            << "Список сигналов ТЭЦ / Выгружено 01.02.2024 /  / Name;PLC;Type;Scan" << none
            << "line 4: signal=0 source=1 type=2 period=3 (1 s)";
        // Columns 0 and 1 would do for signal and type, but the more specific headers in columns 2
        // and 3 must win although they come later.
        QTest::newRow("data type wins over type, tag over name")
            << "Name;Type;Tag;Data type;Rate" << none << "line 1: signal=2 type=3 rate=4";
        QTest::newRow("period header with its unit")
            << "Signal;Type;Period, ms" << none << "line 1: signal=0 type=1 period=2 (1/1000 s)";
        QTest::newRow("period header in minutes, Russian")
            << "Сигнал;Тип;Цикл (мин)" << none << "line 1: signal=0 type=1 period=2 (60 s)";
        // Neither column displaces the other: the layout reports both.
        QTest::newRow("rate and period both found")
            << "Tag;Type;Rate;Interval" << none << "line 1: signal=0 type=1 rate=2 period=3 (1 s)";
        QTest::newRow("other columns ignored")
            << "Tag;Description;Type;Engineering units" << none << "line 1: signal=0 type=2";
        // In a tag export the scan rate is read as a period, in milliseconds although its header
        // names no unit. "Respect Data Type" must not be mistaken for the type column.
        QTest::newRow("a server's tag export")
            << "Tag Name;Address;Data Type;Respect Data Type;Client Access;Scan Rate;Scaling;Description" << none
            << "line 1: signal=0 type=2 period=5 (1/1000 s) tag export";
        // A signal column alone does not make a header row; the type column is needed too.
        QTest::newRow("no type column: no header")
            << "Tag;Controller;Period" << none << "error: Строка заголовков не найдена";
        // Twenty title rows put the real header on row 21, the first one the search no longer
        // reaches.
        QTest::newRow("header past the first 20 rows")
            << QString(QStringLiteral("title / ")).repeated(20) + QStringLiteral("Tag;Type") << none
            << "error: Строка заголовков не найдена";
        // The choice is written "bus" and the header "Bus": case does not matter when a chosen
        // header is looked up.
        QTest::newRow("a chosen header")
            << "Tag;Type;Node;Bus" << ColumnChoices{{ListField::Source, QStringLiteral("bus")}}
            << "line 1: signal=0 source=3 type=1";
        // Both needed fields are chosen here, so the row counts as the header although it holds no
        // name the rules would find.
        QTest::newRow("a chosen signal column the rules do not know")
            << "Point;Kind / P1;BOOL" << ColumnChoices{{ListField::Signal, QStringLiteral("Point")},
                                                     {ListField::DataType, QStringLiteral("KIND")}}
            << "line 1: signal=0 type=1";
        // An empty header text means the field is to stay without a column. Without the choice,
        // Controller would be taken as the source, as in the first row.
        QTest::newRow("a field chosen away")
            << "Tag;Type;Controller" << ColumnChoices{{ListField::Source, QString()}} << "line 1: signal=0 type=1";
        QTest::newRow("a chosen period header keeps its unit")
            << "Tag;Type;Period;Poll, ms" << ColumnChoices{{ListField::Period, QStringLiteral("Poll, ms")}}
            << "line 1: signal=0 type=1 period=3 (1 s)";
        // A choice that cannot be met fails the whole search instead of falling back to a column
        // the rules would pick. The message names the header's line and the missing text.
        QTest::newRow("a chosen header that is missing")
            << "Tag;Type;Node" << ColumnChoices{{ListField::Source, QStringLiteral("Bus")}}
            << "error: В строке заголовков (строка 1) нет столбца «Bus».";
    }
    void headers()
    {
        QFETCH(QString, rows);
        QFETCH(ColumnChoices, choices);
        QFETCH(QString, expected);
        QString error;
        const ColumnLayout layout = ListColumns::find(rowsOf(rows), choices, &error);
        const QString text = layoutText(layout, error);
        // Only the beginning is compared, so an expected error may stop before the end of the
        // message. The full text is printed when a row fails.
        QVERIFY2(text.startsWith(expected), qPrintable(text));
    }

    void fieldNames()
    {
        for (ListField field : kListFields) {
            // Each field's name must lead back to the same field. Both sides are written as
            // optionals because QCOMPARE wants operands of one type.
            QCOMPARE(ListColumns::fieldFromName(ListColumns::fieldName(field)), std::optional<ListField>(field));
            QVERIFY(!ListColumns::fieldTitle(field).isEmpty());
        }
        QCOMPARE(ListColumns::fieldFromName(QStringLiteral("TYPE")), std::optional<ListField>(ListField::DataType));
        QCOMPARE(ListColumns::fieldFromName(QStringLiteral("colour")), std::optional<ListField>());

        ColumnChoices choices;
        // Only the first equals sign separates the field from the header, so the header itself may
        // hold one: this stores "Station = A".
        QVERIFY(ListColumns::addChoice(QStringLiteral("source=Station = A"), &choices));
        QVERIFY(ListColumns::addChoice(QStringLiteral("PERIOD= Poll, ms "), &choices));
        // Nothing after the sign is a valid choice: it stores an empty text, which leaves the
        // field out.
        QVERIFY(ListColumns::addChoice(QStringLiteral("rate="), &choices));
        // An unknown field and a text without an equals sign are both refused.
        QVERIFY(!ListColumns::addChoice(QStringLiteral("colour=Red"), &choices));
        QVERIFY(!ListColumns::addChoice(QStringLiteral("source"), &choices));
        // Exactly three entries also proves that the refused calls added nothing. The extra
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(choices, (ColumnChoices{{ListField::Source, QStringLiteral("Station = A")},
                                         {ListField::Period, QStringLiteral("Poll, ms")},
                                         {ListField::Rate, QString()}}));
    }

    void dataTypes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<ListKind>("kind");
        QTest::addColumn<QString>("expected"); // a key, "unknown" or "ambiguous"
        const ListKind plain = ListKind::Plain;
        const ListKind tagExport = ListKind::ServerTagExport;
        // Each entry pairs an expected key with the names that must lead to it. Spellings that
        // differ only in case, such as BYTE and Byte, are separate rows on purpose.
        const struct {
            const char* key;
            QStringList names;
        } plainNames[] = {
            {"bool", {"BOOL", "Boolean", "bit", "digital"}},
            {"int1", {"SINT", "USINT", "BYTE", "SByte", "Byte", "int8_t", "uint8_t", "int1", "int1/uint1"}},
            {"int2", {"INT", "UINT", "WORD", "Int16", "UInt16", "short", "int2/uint2"}},
            {"int4", {"DINT", "UDINT", "DWORD", "REAL", "Int32", "UInt32", "float", "float32", "single", "uint4",
                      "int4/uint4/float"}},
            {"int8", {"LINT", "ULINT", "LWORD", "LREAL", "Int64", "UInt64", "double", "float64",
                      "int8/uint8/double"}},
            {"string", {"STRING", "WSTRING", "string", "text", "строка", "Строка"}},
        };
        for (const auto& entry : plainNames) {
            for (const QString& name : entry.names)
                QTest::newRow(qPrintable(name)) << name << plain << QString::fromLatin1(entry.key);
        }
        // The same word can depend on the kind of list: Long is int4 here but unknown in a plain
        // list.
        const struct {
            const char* key;
            QStringList names;
        } exportNames[] = {
            {"bool", {"Boolean"}},
            {"int1", {"Char", "Byte"}},
            {"int2", {"Short", "Word", "BCD"}},
            {"int4", {"Long", "DWord", "Float", "LBCD"}},
            {"int8", {"LLong", "QWord", "Double", "Date"}},
            {"string", {"String"}},
        };
        for (const auto& entry : exportNames) {
            // The prefix keeps row names distinct, since Boolean and Byte stand in both tables.
            for (const QString& name : entry.names)
                QTest::newRow(qPrintable(QStringLiteral("export ") + name))
                    << name << tagExport << QString::fromLatin1(entry.key);
        }
        QTest::newRow("upper case, blanks") << "  lreal " << plain << "int8";
        // Bare int8 can mean 8 bits, like int8_t, which maps to int1, or 8 bytes, like the key
        // int8 that LINT maps to. It is reported as ambiguous rather than guessed.
        QTest::newRow("bare int8") << "int8" << plain << "ambiguous";
        QTest::newRow("bare UINT8") << "UINT8" << plain << "ambiguous";
        QTest::newRow("a structure") << "UDT_Motor" << plain << "unknown";
        QTest::newRow("Long outside a tag export") << "Long" << plain << "unknown";
        QTest::newRow("Char outside a tag export") << "Char" << plain << "unknown";
    }
    void dataTypes()
    {
        QFETCH(QString, name);
        QFETCH(ListKind, kind);
        QFETCH(QString, expected);
        const DataTypeMapping::Match match = DataTypeMapping(kind).match(name);
        // Every status other than Mapped and Ambiguous is shown as "unknown".
        const QString shown = match.status == DataTypeMapping::Status::Mapped  ? match.key
            : match.status == DataTypeMapping::Status::Ambiguous                ? QStringLiteral("ambiguous")
                                                                                : QStringLiteral("unknown");
        QCOMPARE(shown, expected);
        // No choices were passed to this mapping, so no match may claim to come from one.
        QVERIFY(!match.chosen);
    }

    void typeChoices()
    {
        // The names are written in a different case from the lookups below, so the choices must be
        // matched without regard to case. An empty key means the type is to be left out.
        const DataTypeMapping mapping(ListKind::Plain, TypeChoices{{QStringLiteral("INT8"), QStringLiteral("int1")},
                                                                   {QStringLiteral("udt_motor"), QString()},
                                                                   {QStringLiteral("Real"), QStringLiteral("int8")}});
        // A choice settles a name that is ambiguous without one.
        QCOMPARE(mapping.match(u"int8").key, QStringLiteral("int1"));
        QVERIFY(mapping.match(u"int8").chosen);
        QCOMPARE(mapping.match(u"UDT_Motor").status, DataTypeMapping::Status::LeftOut);
        QCOMPARE(mapping.match(u"REAL").key, QStringLiteral("int8")); // the choice beats the table
        // The choice for INT8 covers that name only and does not spread to its unsigned relative.
        QCOMPARE(mapping.match(u"uint8").status, DataTypeMapping::Status::Ambiguous);
        QVERIFY(DataTypeMapping::reason(mapping.match(u"uint8"), QStringLiteral("uint8")).contains("uint8"));
        // The six keys are bool, int1, int2, int4, int8 and string; a new one needs its names in
        // the tables above as well.
        QCOMPARE(DataTypeMapping::keys().size(), 6);
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it.
LUMETRA_CORE_TEST_MAIN(TestListColumns)
#include "tst_list_columns.moc"
