// The plan's files as a spreadsheet and a file manager see them: CSV cells
// by kind in both styles, and names made from a project's name.

#include "storage/plan_export.h"
#include "support/csv_reader.h"
#include "support/lumetra_test_core.h"

#include <QDate>
#include <QDateTime>
#include <QTest>
#include <QVariant>

// Holds the CSV writer and the file name rules of PlanExport to exact results. Single cells go
// through csv() and are compared byte for byte, while a small table goes through csv() and back
// through LumetraTest::readCsv to be compared by value. Project names go through fileNamePart()
// alone and then inside summaryFileName(). A _data method fills the columns that the test of the
// same name fetches, so column names and types must agree in both. The style is declared a
// metatype because the test table stores it in a QVariant.
Q_DECLARE_METATYPE(PlanExport::CsvStyle)

class TestPlanExport : public QObject {
    Q_OBJECT
private slots:
    // One cell, written in one style.
    void cellsByKind_data()
    {
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<PlanExport::CsvStyle>("style");
        // The expected text between the byte order mark and the line end, with any apostrophe and
        // quotes included.
        QTest::addColumn<QString>("field");
        const auto comma = PlanExport::CsvStyle::Comma;
        const auto semicolon = PlanExport::CsvStyle::Semicolon;
        QTest::newRow("double, point") << QVariant(5398809.2) << comma << "5398809.2";
        QTest::newRow("double, comma") << QVariant(5398809.2) << semicolon << "5398809,2";
        // Sixteen significant digits: a writer that stops at six digits or at two decimals fails
        // here.
        QTest::newRow("every digit kept") << QVariant(368804563.4620123) << comma << "368804563.4620123";
        // General number formatting would give 5e+09 here and 1e-07 in the next row; the cell must
        // spell the digits out.
        QTest::newRow("no exponent for large") << QVariant(5e9) << semicolon << "5000000000";
        QTest::newRow("no exponent for small") << QVariant(1e-7) << comma << "0.0000001";
        // A leading minus gets an apostrophe in text, as "-2+3" below, but a number must stay a
        // number. Its comma needs no quotes, because this style separates cells with semicolons.
        QTest::newRow("negative number is no formula") << QVariant(-0.25) << semicolon << "-0,25";
        QTest::newRow("count") << QVariant::fromValue<qint64>(122480) << semicolon << "122480";
        QTest::newRow("day") << QVariant(31) << comma << "31";
        QTest::newRow("date, ISO, point") << QVariant(QDate(2027, 1, 31)) << comma << "2027-01-31";
        QTest::newRow("date, ISO, comma") << QVariant(QDate(2027, 1, 31)) << semicolon << "2027-01-31";
        QTest::newRow("plain text") << QVariant(QStringLiteral("Источник 7 — КП-3 Насосная")) << comma
                                    << "Источник 7 — КП-3 Насосная";
        QTest::newRow("separator, point") << QVariant(QStringLiteral("Диск, МБ")) << comma << "\"Диск, МБ\"";
        // The same text as the row above: only the separator of the style in use calls for quotes.
        QTest::newRow("comma in ; style unquoted") << QVariant(QStringLiteral("Диск, МБ")) << semicolon
                                                   << "Диск, МБ";
        QTest::newRow("separator, comma") << QVariant(QStringLiteral("a;b")) << semicolon << "\"a;b\"";
        // Each inner quote is written twice and the whole cell is wrapped in one more pair, so the
        // field ends in three quotes. The angle quotes are ordinary characters.
        QTest::newRow("quotes doubled") << QVariant(QStringLiteral("КП «3» \"Юг\"")) << comma
                                        << "\"КП «3» \"\"Юг\"\"\"";
        QTest::newRow("line break") << QVariant(QStringLiteral("two\nlines")) << semicolon << "\"two\nlines\"";
        // A spreadsheet would run text that starts like a formula, so an apostrophe goes in front.
        // This row and the next four take the starting characters one by one.
        QTest::newRow("formula =") << QVariant(QStringLiteral("=1+1")) << comma << "'=1+1";
        QTest::newRow("formula +") << QVariant(QStringLiteral("+7 495 000")) << semicolon << "'+7 495 000";
        QTest::newRow("formula -") << QVariant(QStringLiteral("-2+3")) << comma << "'-2+3";
        QTest::newRow("formula @") << QVariant(QStringLiteral("@SUM(A1:A2)")) << comma << "'@SUM(A1:A2)";
        QTest::newRow("formula tab") << QVariant(QStringLiteral("\t=1")) << comma << "'\t=1";
        // The apostrophe is added first and the quotes go around it, because a carriage return
        // also needs quoting.
        QTest::newRow("formula CR, quoted") << QVariant(QStringLiteral("\r=1")) << comma << "\"'\r=1\"";
        // Three rules meet: apostrophe in front, inner quotes doubled, and the cell wrapped
        // because of its semicolon.
        QTest::newRow("formula and separator") << QVariant(QStringLiteral("=HYPERLINK(\"x\";\"y\")")) << semicolon
                                               << "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\"";
        QTest::newRow("a formula sign inside is text") << QVariant(QStringLiteral("a=b")) << comma << "a=b";
    }

    void cellsByKind()
    {
        QFETCH(QVariant, cell);
        QFETCH(PlanExport::CsvStyle, style);
        QFETCH(QString, field);
        // One row with one cell, so the file is nothing but the mark, the field and the line end.
        const QByteArray bytes = PlanExport::csv({{cell}}, style);
        // The mark is UTF-8's EF BB BF, and even the last row ends with CR LF.
        QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF") + field.toUtf8() + "\r\n");
    }

    // A whole file reads back, in both styles, into the cells it was made of.
    void fileReadsBack_data()
    {
        QTest::addColumn<PlanExport::CsvStyle>("style");
        // The reader is told the separator rather than guessing it, so a file written with the
        // wrong one fails.
        QTest::addColumn<QChar>("separator");
        QTest::newRow(", and decimal point") << PlanExport::CsvStyle::Comma << QChar(',');
        QTest::newRow("; and decimal comma") << PlanExport::CsvStyle::Semicolon << QChar(';');
    }

    void fileReadsBack()
    {
        QFETCH(PlanExport::CsvStyle, style);
        QFETCH(QChar, separator);
        // The first source has its formula sign inside the text, so it must come back without an
        // apostrophe. The second puts both separators, quotes and a line break in one cell, next
        // to a zero count and a sum that is 0.30000000000000004 as a double.
        const QVector<QVariantList> rows = {
            {QStringLiteral("Источник"), QStringLiteral("Сигналов"), QStringLiteral("Диск, МБ"), QStringLiteral("Дата")},
            {QStringLiteral("Источник 1 — =cmd|' /C calc'!A0"), QVariant::fromValue<qint64>(3764), 14571346.43,
             QDate(2026, 12, 21)},
            {QStringLiteral("Источник 2 — a;b, \"c\"\nd"), QVariant::fromValue<qint64>(0), 0.1 + 0.2,
             QDate(2027, 2, 28)},
        };
        const LumetraTest::CsvRead read = LumetraTest::readCsv(PlanExport::csv(rows, style), separator);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        QVERIFY(read.hadByteOrderMark);
        QVERIFY(read.endedEveryLineWithCrLf);
        // The line break inside the quoted name must not start a row: three rows are expected. The
        // check also guards the indexing below.
        QCOMPARE(read.rows.size(), rows.size());
        const QChar decimal = style == PlanExport::CsvStyle::Semicolon ? QLatin1Char(',') : QLatin1Char('.');
        for (int r = 0; r < rows.size(); ++r) {
            QCOMPARE(read.rows.at(r).size(), rows.at(r).size());
            if (r == 0) {
                for (int c = 0; c < rows.at(r).size(); ++c)
                    QCOMPARE(read.rows.at(r).at(c), rows.at(r).at(c).toString());
                continue;
            }
            QCOMPARE(read.rows.at(r).at(0), rows.at(r).at(0).toString());
            QCOMPARE(read.rows.at(r).at(1).toLongLong(), rows.at(r).at(1).toLongLong());
            QString disk = read.rows.at(r).at(2);
            // The other style's mark may not appear, not even as grouping: 14571346.43 is written
            // 14571346,43 in the semicolon style, with no point.
            QVERIFY2(!disk.contains(decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',')), qPrintable(disk));
            bool number = false;
            QCOMPARE(disk.replace(decimal, QLatin1Char('.')).toDouble(&number), rows.at(r).at(2).toDouble());
            QVERIFY(number);
            QCOMPARE(QDate::fromString(read.rows.at(r).at(3), Qt::ISODate), rows.at(r).at(3).toDate());
        }
    }

    void nameParts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("part");
        QTest::newRow("readable stays") << "ГРЭС-3 энергоблоки 1–4, 40 контроллеров"
                                        << "ГРЭС-3 энергоблоки 1–4, 40 контроллеров";
        // The colon and the space after it leave one space, not two.
        QTest::newRow("colon") << "ГРЭС-3: блок 1" << "ГРЭС-3 блок 1";
        QTest::newRow("slash") << "Север/Юг" << "Север Юг";
        QTest::newRow("climbing out") << "../../etc/passwd" << "etc passwd";
        // An empty part is a valid answer; summaryFileName() then leaves the project out.
        QTest::newRow("dots only") << ".." << "";
        QTest::newRow("hidden file") << ".secret" << "secret";
        QTest::newRow("trailing dot") << "Проект." << "Проект";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("blanks") << "   " << "";
        QTest::newRow("control characters") << QStringLiteral("a\tb\nc\rd") + QChar(0x01) + QStringLiteral("e")
                                            << "a b c d e";
        // The NUL turns into a space and does not end the name: the "b" after it survives.
        QTest::newRow("nul") << QStringLiteral("a") + QChar(0) + QStringLiteral("b") << "a b";
        // U+202E makes the text after it display reversed, which can disguise a file's extension.
        // It becomes a space, and the trailing dot goes.
        QTest::newRow("right-to-left override") << QStringLiteral("fdp") + QChar(0x202E) + QStringLiteral("exe.")
                                                << "fdp exe";
        QTest::newRow("what other systems refuse") << "a\\b:c*d?e\"f<g>h|i" << "a b c d e f g h i";
        // The limit counts UTF-16 units, not bytes: this letter is one unit but two bytes in
        // UTF-8.
        QTest::newRow("long") << QString(200, QChar(0x0416)) << QString(PlanExport::kMaxNamePart, QChar(0x0416));
        // A character outside the basic plane at the cut is left out whole.
        QTest::newRow("never half a character")
            << QString(PlanExport::kMaxNamePart - 1, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F30A") + "b"
            << QString(PlanExport::kMaxNamePart - 1, QLatin1Char('a'));
    }

    void nameParts()
    {
        QFETCH(QString, name);
        QFETCH(QString, part);
        QCOMPARE(PlanExport::fileNamePart(name), part);
    }

    void summaryNames()
    {
        // Month, day, hour and minute are single digits, so the names below also prove the padding
        // with zeros.
        const QDateTime when(QDate(2026, 3, 4), QTime(5, 6));
        QCOMPARE(PlanExport::summaryFileName(when), QStringLiteral("LumetraCalcSummary_2026_03_04_05_06.pdf"));
        QCOMPARE(PlanExport::summaryFileName(when, QStringLiteral("ГРЭС-3: блок 1/2")),
                 QStringLiteral("LumetraCalcSummary_ГРЭС-3 блок 1 2_2026_03_04_05_06.pdf"));
        // Nothing readable left: the name without a project.
        QCOMPARE(PlanExport::summaryFileName(when, QStringLiteral("..")),
                 QStringLiteral("LumetraCalcSummary_2026_03_04_05_06.pdf"));
        // Within what a file system takes for one name.
        QVERIFY(PlanExport::summaryFileName(when, QString(500, QChar(0x0416))).toUtf8().size() < 255);
    }
};

LUMETRA_CORE_TEST_MAIN(TestPlanExport)
#include "tst_plan_export.moc"
