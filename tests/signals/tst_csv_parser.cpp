// Delimited text record by record: quoting with delimiters, quotes and line
// breaks inside fields, every kind of line end, and the same records however
// the text is cut into pieces (a long list is decoded chunk by chunk).

#include "support/lumetra_test_core.h"
#include "signals/csv_parser.h"
#include "signals/list_text.h"

#include <QBuffer>

namespace {

// "line:cell|cell" per record, records joined by " / ".
QString shown(const QVector<ListRow>& rows)
{
    QStringList records;
    for (const ListRow& row : rows) {
        QStringList cells;
        for (const ListCell& cell : row.cells)
            cells.append(cell.text);
        records.append(QString::number(row.line) + QLatin1Char(':') + cells.join(QLatin1Char('|')));
    }
    return records.join(QStringLiteral(" / "));
}

// The records of text fed in pieces of the given size.
QVector<ListRow> inPieces(const QString& text, QChar delimiter, int pieceSize)
{
    CsvParser parser(delimiter);
    QVector<ListRow> rows;
    ListRow row;
    for (int start = 0; start < text.size(); start += pieceSize) {
        const QString piece = text.mid(start, pieceSize);
        int position = 0;
        while (parser.parse(piece, &position, &row))
            rows.append(row);
    }
    if (parser.finish(&row))
        rows.append(row);
    return rows;
}

} // namespace

class TestCsvParser : public QObject {
    Q_OBJECT

private slots:
    void records_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "a,b,c\nd,e,f\n" << "," << "1:a|b|c / 2:d|e|f";
        QTest::newRow("no final line end") << "a,b\nc,d" << "," << "1:a|b / 2:c|d";
        QTest::newRow("delimiter in quotes") << "\"a,1\",b\n" << "," << "1:a,1|b";
        QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\",b\n" << "," << "1:say \"hi\"|b";
        QTest::newRow("line break in quotes")
            << "t1,\"two\nlines\",x\nt2,y,z\n" << "," << "1:t1|two\nlines|x / 3:t2|y|z";
        QTest::newRow("CR LF in quotes kept as one break")
            << "t1;\"a\r\nb\";x\r\nt2;y;z\r\n" << ";" << "1:t1|a\nb|x / 3:t2|y|z";
        QTest::newRow("CR LF") << "a;b\r\nc;d\r\n" << ";" << "1:a|b / 2:c|d";
        QTest::newRow("lone CR") << "a|b\rc|d\r" << "|" << "1:a|b / 2:c|d";
        QTest::newRow("blank lines make no record") << "a\tb\n\n\r\nc\td\n" << "\t" << "1:a|b / 4:c|d";
        QTest::newRow("empty last field") << "a,b,\nc,,\n" << "," << "1:a|b| / 2:c||";
        QTest::newRow("empty quoted field") << "\"\",b\n" << "," << "1:|b";
        QTest::newRow("text after the closing quote") << "\"ab\"c,d\n" << "," << "1:abc|d";
        QTest::newRow("quote inside a plain field") << "5\" pipe,d\n" << "," << "1:5\" pipe|d";
        QTest::newRow("other delimiters are text") << "a;b,c\n" << "," << "1:a;b|c";
    }
    void records()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QFETCH(QString, expected);
        QCOMPARE(shown(CsvParser::sample(text, delimiter.at(0), 100)), expected);
        // The same records in pieces of 1, 2 and 3 characters: every state
        // of the parser meets the end of a piece.
        for (int size : {1, 2, 3})
            QCOMPARE(shown(inPieces(text, delimiter.at(0), size)), expected);
    }

    // A quote that never closes swallows the rest of the file: refused with
    // the line it opened on, never taken as one long field.
    void brokenQuote()
    {
        QByteArray bytes("Tag,Type\nA,BOOL\nB,\"BOOL\nC,BOOL\n");
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        ListTextReader text(&buffer, ListEncoding::Automatic);
        QString start;
        QVERIFY(text.read(&start));
        CsvRowSource source(&text, start, QLatin1Char(','));
        ListRow row;
        QVERIFY(source.next(row));
        QVERIFY(source.next(row));
        QCOMPARE(row.text(0), QStringLiteral("A"));
        QVERIFY(!source.next(row));
        QVERIFY2(source.error().contains(QLatin1String("3")), qPrintable(source.error()));
    }

    // Rows no list has are refused before they fill the memory: one wider
    // than a spreadsheet's widest sheet, a field past a megacharacter (what
    // an unclosed quote makes of the rest of a long file).
    void oversizedRows_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("too many cells") << QByteArray("Tag,Type\nA,BOOL\n") + QByteArray(20000, ',') + "\n"
                                        << "Строка 3 шире 16384 столбцов";
        QTest::newRow("an unclosed quote")
            << QByteArray("Tag,Type\nA,\"BOOL\n") + QByteArray(3 << 20, 'x') << "Кавычка, открытая в строке 2, не закрыта";
        QTest::newRow("a field too long") << QByteArray("Tag,Type\n") + QByteArray(2 << 20, 'x') + ",BOOL\n"
                                          << "Поле в строке 2 длиннее";
    }
    void oversizedRows()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        ListTextReader text(&buffer, ListEncoding::Utf8);
        CsvRowSource source(&text, QString(), QLatin1Char(','));
        ListRow row;
        int rows = 0;
        while (source.next(row)) {
            QVERIFY(row.cells.size() <= CsvParser::kMaxCells + 1);
            ++rows;
        }
        QVERIFY(rows <= 2);
        QVERIFY2(source.error().startsWith(reason), qPrintable(source.error()));
    }

    // Records that cross the text reader's chunks come out whole, with their
    // lines counted across chunks.
    void acrossChunks()
    {
        QByteArray bytes("Tag;Type\n");
        const int rows = int(ListTextReader::kChunkBytes / 16) * 3;
        for (int i = 0; i < rows; ++i)
            bytes += "T" + QByteArray::number(i) + ";\"BO\nOL\"\n";
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        ListTextReader text(&buffer, ListEncoding::Utf8);
        CsvRowSource source(&text, QString(), QLatin1Char(';'));
        ListRow row;
        QVERIFY(source.next(row));
        int read = 0;
        while (source.next(row)) {
            QCOMPARE(row.text(1), QStringLiteral("BO\nOL"));
            QCOMPARE(row.text(0), QStringLiteral("T%1").arg(read));
            QCOMPARE(row.line, qint64(2 + 2 * read));
            ++read;
        }
        QCOMPARE(read, rows);
        QVERIFY(source.error().isEmpty());
    }
};

LUMETRA_CORE_TEST_MAIN(TestCsvParser)
#include "tst_csv_parser.moc"
