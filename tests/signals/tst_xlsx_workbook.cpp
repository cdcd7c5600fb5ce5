// XLSX workbooks: sheets by name, shared, rich and inline strings, sparse
// cells and rows, number formats that mark times and dates; and the refusals
// that keep a hostile file harmless: unpacking past a limit, XML with a
// document type declaration, a damaged archive or string table.
// The fixtures are written by tools/signal_lists/make_test_workbooks.py.

#include "support/lumetra_test_core.h"
#include "signals/xlsx_workbook.h"

#include <QTemporaryDir>

#include <limits>

// Lets ListCell::Kind travel in a QVariant, which QTest::addColumn and QFETCH need in
// numberFormats.
Q_DECLARE_METATYPE(ListCell::Kind)

namespace {

// The name goes through fromLatin1, so fixture names must stay within Latin-1.
QString fixture(const char* name)
{
    return QStringLiteral(LUMETRA_SOURCE_DIR "/tests/signals/data/") + QString::fromLatin1(name);
}

// "line:cell|cell" of every row of a sheet; numbers marked # (number),
// @ (time) or ! (date).
QString sheetText(XlsxWorkbook& workbook, const QString& sheet)
{
    // A null source means the sheet could not be opened at all; the reason is then in the
    // workbook, not in a row source.
    std::unique_ptr<ListRowSource> rows = workbook.rows(sheet);
    if (!rows)
        return QStringLiteral("error: ") + workbook.error();
    QStringList lines;
    ListRow row;
    while (rows->next(row)) {
        QStringList cells;
        for (const ListCell& cell : row.cells) {
            // Text gets no mark, so a text 2 prints as "2" and a numeric one as "#2". The rows T4
            // and T5 in sheetsAndStrings differ in just this way.
            const char* mark = cell.kind == ListCell::Kind::Number ? "#"
                : cell.kind == ListCell::Kind::Time                ? "@"
                : cell.kind == ListCell::Kind::Date                ? "!"
                                                                   : "";
            cells.append(QString::fromLatin1(mark) + cell.text);
        }
        lines.append(QString::number(row.line) + QLatin1Char(':') + cells.join(QLatin1Char('|')));
    }
    // A fault part-way leaves the rows already read in place and adds the reason as a last entry,
    // so a comparison of two such texts covers both the rows and the fault.
    if (!rows->error().isEmpty())
        lines.append(QStringLiteral("error: ") + rows->error());
    return lines.join(QStringLiteral(" / "));
}

} // namespace

// Each function ending in _data fills the table for the test of the same name, which Qt Test then
// runs once per row. Most tests flatten a sheet to one string with sheetText and compare that, so
// a failure prints the whole content.
class TestXlsxWorkbook : public QObject {
    Q_OBJECT

private slots:
    void sheetsAndStrings()
    {
        XlsxWorkbook workbook;
        QVERIFY2(workbook.open(fixture("shared_strings.xlsx")), qPrintable(workbook.error()));
        QCOMPARE(workbook.sheetNames(), (QStringList{QStringLiteral("Сигналы"), QStringLiteral("Резерв")}));
        // Row 2 is absent (no element), cells left out stay empty, the rich
        // string's runs are joined without its phonetic run.
        QCOMPARE(sheetText(workbook, QString()),
                 QStringLiteral("1:Список сигналов ТЭЦ-2"
                                " / 3:Тег|Контроллер|Тип данных|Период|Длина строки|Описание"
                                " / 4:T1|КП-1|BOOL|#1||насос 1"
                                " / 5:T2|КП-1|BOOL|#0.5"
                                " / 6:T3|КП-2|REAL|500 мс"
                                " / 7:T4|КП-2|STRING|#2|#10"
                                " / 8:T5|КП-2|STRING|2|#13"
                                " / 9:T6|#3|DINT|4 с"
                                " / 10:T7||BOOL|#1"));
        // The second sheet is read from the same open workbook, after the first was read to its
        // end.
        QCOMPARE(sheetText(workbook, QStringLiteral("Резерв")),
                 QStringLiteral("1:Tag|Type|Rate / 2:X1|DINT|#5 / 3:X2|LREAL|#0.25"));
        // An unknown name yields no rows, and the message must list the sheets the book does have.
        QVERIFY(sheetText(workbook, QStringLiteral("Лист9")).contains(QStringLiteral("Сигналы, Резерв")));
    }

    void timeFormats()
    {
        XlsxWorkbook workbook;
        QVERIFY2(workbook.open(fixture("time_periods.xlsx")), qPrintable(workbook.error()));
        const QString text = sheetText(workbook, QString());
        // The header is rows[0], so the data starts at rows[1]. A fault would appear as an entry
        // of its own and change the count checked below.
        const QStringList rows = text.split(QStringLiteral(" / "));
        QCOMPARE(rows.size(), 5);
        // Times are stored as fractions of a day: one second is 1/86400, about 1.1574e-05. The
        // text must keep all the digits, not a rounded form.
        QVERIFY2(rows[1].endsWith(QLatin1String("|@1.1574074074074073e-05")), qPrintable(rows[1]));
        // Only the kind is checked here, not the value.
        QVERIFY2(rows[2].contains(QLatin1String("|@")), qPrintable(rows[2]));
        // One hour is 1/24 of a day, 0.041666666666666664.
        QVERIFY2(rows[3].endsWith(QLatin1String("|@0.041666666666666664")), qPrintable(rows[3]));
        // A number without a time format in the same sheet must stay a plain number.
        QVERIFY2(rows[4].endsWith(QLatin1String("|#2")), qPrintable(rows[4]));

        XlsxWorkbook dates;
        QVERIFY(dates.open(fixture("date_periods.xlsx")));
        // A date cell keeps its day count as text; it is marked as a date but not turned into a
        // calendar form.
        QVERIFY(sheetText(dates, QString()).endsWith(QLatin1String("|!45000")));
    }

    void numberFormats_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<ListCell::Kind>("kind");
        QTest::newRow("General") << "General" << ListCell::Kind::Number;
        QTest::newRow("0.00") << "0.00" << ListCell::Kind::Number;
        QTest::newRow("scientific") << "0.00E+00" << ListCell::Kind::Number;
        // The d in [Red] must not count as a day: a colour in brackets is not part of the date
        // pattern.
        QTest::newRow("colour") << "[Red]0.0" << ListCell::Kind::Number;
        // Letters inside quotes are literal text, so this m and s do not make a time.
        QTest::newRow("quoted unit") << "0 \"ms\"" << ListCell::Kind::Number;
        // The code under test is 0\h; the backslash makes the h literal.
        QTest::newRow("escaped letter") << "0\\h" << ListCell::Kind::Number;
        QTest::newRow("h:mm:ss") << "h:mm:ss" << ListCell::Kind::Time;
        // Beside seconds, m means minutes. The row "month alone" has m without h or s, and there
        // it means a month.
        QTest::newRow("mm:ss") << "mm:ss" << ListCell::Kind::Time;
        // Brackets cannot simply be dropped as they can for a colour: [h] and [ss] hold the time
        // letters themselves.
        QTest::newRow("elapsed hours") << "[h]:mm" << ListCell::Kind::Time;
        QTest::newRow("elapsed seconds") << "[ss].000" << ListCell::Kind::Time;
        QTest::newRow("locale prefix") << "[$-419]h:mm" << ListCell::Kind::Time;
        QTest::newRow("date") << "dd.mm.yyyy" << ListCell::Kind::Date;
        // When a code has both date and time parts, the date wins.
        QTest::newRow("date and time") << "m/d/yy h:mm" << ListCell::Kind::Date;
        QTest::newRow("month alone") << "mmm" << ListCell::Kind::Date;
    }
    void numberFormats()
    {
        QFETCH(QString, code);
        QFETCH(ListCell::Kind, kind);
        QCOMPARE(XlsxWorkbook::numberFormatKind(code), kind);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("path");
        // A value of 1 stands for "keep the default limit", as 0 does in maxEntries; see the
        // conditions in refusals.
        QTest::addColumn<qint64>("maxPartBytes");
        QTest::addColumn<qint64>("maxEntries");
        QTest::addColumn<QString>("reason");
        QTest::newRow("entity declarations") << fixture("doctype.xlsx") << qint64(1) << qint64(0) << "DTD";
        // Uses the sound fixture from sheetsAndStrings, so it is the 300-byte limit alone that
        // causes the refusal.
        QTest::newRow("a part past the limit") << fixture("shared_strings.xlsx") << qint64(300) << qint64(0)
                                               << "слишком большой объём";
        QTest::newRow("too many entries") << fixture("shared_strings.xlsx") << qint64(1) << qint64(3)
                                          << "слишком много частей";
        QTest::newRow("an entry larger than it declares") << fixture("lying_size.xlsx") << qint64(1) << qint64(0)
                                                          << "больше, чем указано в архиве";
        QTest::newRow("string index past the table") << fixture("bad_string_index.xlsx") << qint64(1) << qint64(0)
                                                     << "которой в книге нет";
    }
    void refusals()
    {
        QFETCH(QString, path);
        QFETCH(qint64, maxPartBytes);
        QFETCH(qint64, maxEntries);
        QFETCH(QString, reason);
        UnpackLimits limits;
        // Only a value above 1 replaces the default, so each row tightens at most one limit and
        // the others stay as the program sets them.
        if (maxPartBytes > 1)
            limits.maxPartBytes = maxPartBytes;
        if (maxEntries > 0)
            limits.maxEntries = maxEntries;
        XlsxWorkbook workbook(limits);
        const bool opened = workbook.open(path);
        // Some faults stop open and others show only once rows are read, so the reason is taken
        // from whichever step failed.
        const QString text = opened ? sheetText(workbook, QString()) : workbook.error();
        QVERIFY2(text.contains(reason), qPrintable(text));
        // If the book opened, the text must also hold an error entry; otherwise the reason could
        // be matched by the content of a cell.
        QVERIFY(!opened || text.contains(QLatin1String("error: ")));
    }

    // A long sheet is cut into pieces read on two threads: whatever the
    // pieces' size, the rows (and a fault's reason) are those of a reading
    // on one thread, also where the markup makes a cut fail and the reading
    // falls back to one thread half-way.
    void splitReading_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QList<qint64>>("pieceSizes");
        // The smallest size, 64 bytes, puts cuts inside rows and cells; the largest is 65536
        // bytes.
        const QList<qint64> small{64, 1000, 64 * 1024};
        // The faulty fixtures are included on purpose, so that the reason for a fault is compared
        // as well as the rows.
        for (const char* name : {"shared_strings.xlsx", "time_periods.xlsx", "date_periods.xlsx", "prefixed.xlsx",
                                 "unusual_markup.xlsx", "doctype.xlsx", "bad_string_index.xlsx", "lying_size.xlsx"})
            QTest::newRow(name) << fixture(name) << small;
        QTest::newRow("example") << QStringLiteral(LUMETRA_SOURCE_DIR "/examples/signal_list_power_station.xlsx")
                                 << QList<qint64>{4096, 1024 * 1024};
    }
    void splitReading()
    {
        QFETCH(QString, path);
        QFETCH(QList<qint64>, pieceSizes);
        // The reference reading, done whole on one thread; the pieces below are compared with it.
        XlsxWorkbook whole({}, SheetSplitting{std::numeric_limits<qint64>::max(), 0});
        // Even the faulty fixtures must open here, because their faults are expected only when
        // rows are read.
        QVERIFY(whole.open(path));
        const QString expected = sheetText(whole, QString());
        // A failed reading gives an "error: " text, so an empty string would mean no rows and no
        // fault, and the comparisons would prove nothing.
        QVERIFY(!expected.isEmpty());
        for (qint64 pieceBytes : pieceSizes) {
            // A new workbook for each size, so nothing read with one piece size can serve the
            // next.
            XlsxWorkbook split({}, SheetSplitting{0, pieceBytes});
            QVERIFY(split.open(path));
            QCOMPARE(sheetText(split, QString()), expected);
        }
    }

    void prefixedAndUnusualMarkup()
    {
        XlsxWorkbook prefixed;
        QVERIFY(prefixed.open(fixture("prefixed.xlsx")));
        // The closing separator proves that T2 ends at its third cell and that another row
        // follows.
        QVERIFY(sheetText(prefixed, QString()).startsWith(QStringLiteral("1:Tag|Type|Period / 2:T2|REAL|#3 / ")));
        XlsxWorkbook unusual;
        QVERIFY(unusual.open(fixture("unusual_markup.xlsx")));
        const QStringList rows = sheetText(unusual, QString()).split(QStringLiteral(" / "));
        QCOMPARE(rows.size(), 79);
        QCOMPARE(rows.constLast(), QStringLiteral("79:T79|BOOL")); // numbered on from the last number
    }

    // Giving the rows up half-way stops the reading threads (the test ends,
    // under the sanitizers too, without a thread left behind).
    void abandonedSplitReading()
    {
        XlsxWorkbook workbook({}, SheetSplitting{0, 4096});
        QVERIFY(workbook.open(QStringLiteral(LUMETRA_SOURCE_DIR "/examples/signal_list_power_station.xlsx")));
        std::unique_ptr<ListRowSource> rows = workbook.rows(QString());
        ListRow row;
        // Stops at 100 rows with the sheet unfinished; the example must hold at least that many.
        for (int i = 0; i < 100; ++i)
            QVERIFY(rows->next(row));
        QVERIFY(rows->done() > 0);
        // Destroys the row source while the workbook it came from is still alive.
        rows.reset();
    }

    void damagedArchives()
    {
        QTemporaryDir dir;
        const QByteArray whole = LumetraTest::readFile(fixture("shared_strings.xlsx"));
        // The intact bytes must pass as an archive, so the failure below comes from the cut and
        // not from the fixture.
        QVERIFY(XlsxWorkbook::looksLikeArchive(whole));
        const QString cut = dir.filePath(QStringLiteral("cut.xlsx"));
        // A ZIP archive keeps its directory of entries at the end, so the first half still begins
        // like an archive but has lost that directory.
        QVERIFY(LumetraTest::writeFile(cut, whole.left(whole.size() / 2)));
        XlsxWorkbook workbook;
        QVERIFY(!workbook.open(cut));
        QVERIFY(!workbook.error().isEmpty());
        // After a failed open the workbook must still answer calls: no sheet names, and a null row
        // source.
        QVERIFY(workbook.sheetNames().isEmpty());
        QVERIFY(!workbook.rows(QString()));

        const QString notZip = dir.filePath(QStringLiteral("plain.xlsx"));
        // The name ends in .xlsx but the content is plain CSV, so the refusal has to come from the
        // bytes.
        QVERIFY(LumetraTest::writeFile(notZip, "Tag,Type\n"));
        XlsxWorkbook plain;
        QVERIFY(!plain.open(notZip));
        QVERIFY(!plain.error().isEmpty());
    }
};

LUMETRA_CORE_TEST_MAIN(TestXlsxWorkbook)
#include "tst_xlsx_workbook.moc"
