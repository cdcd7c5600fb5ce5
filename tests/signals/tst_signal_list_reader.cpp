// Small signal lists read and turned into sources, compared with counts and
// frequencies worked out by hand: every delimiter, quoting with delimiters
// and line breaks, byte-order marks, UTF-16, Windows-1251 with Cyrillic
// headers and source names, XLSX with shared strings and time-formatted
// periods, periods with every unit, rates, missing rates, unknown and
// ambiguous types, 41 sources, a broken quote; and what the reader refuses.

#include "support/lumetra_test_core.h"
#include "signals/signal_list_import.h"
#include "signals/list_values.h"
#include "signals/signal_list_reader.h"

#include <QTemporaryDir>

#include <sys/stat.h>

// QTest keeps data columns as variants, so both types must be known to the meta-type system. The
// macro has to stand at global scope, before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(ListReadOptions)
Q_DECLARE_METATYPE(ImportMode)

namespace {

QString fixture(const QString& name)
{
    return QStringLiteral(LUMETRA_SOURCE_DIR "/tests/signals/data/") + name;
}

// Writes the byte-order mark and then each UTF-16 unit byte by byte, so the result does not depend
// on the machine's own order. U+0422 becomes 22 04 in little endian and 04 22 in big endian.
QByteArray utf16(const QString& text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (QChar c : text) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    return bytes;
}

// "1 «name»: string 2×1/2 len 12, int4 1×2; 2: …" in the table's row order,
// or "refused: <reasons>".
QString described(const SignalListImport& plan)
{
    // A refused plan is described by its reasons alone, so one expected column serves both
    // outcomes.
    if (!plan.ok())
        return QStringLiteral("refused: ") + plan.refusals().join(QStringLiteral(" | "));
    QStringList sources;
    for (const ImportedSource& source : plan.sources()) {
        QStringList types;
        // Walks the fixed key order instead of the source's own container, so the text does not
        // depend on how the types are stored.
        for (const QString& key : DataTypeMapping::keys()) {
            // A type the source lacks comes back as a default value with a count of 0 and is left
            // out.
            const ImportedDataType type = source.dataTypes.value(key);
            if (type.count == 0)
                continue;
            // The frequency is written as an exact fraction, so an expected 3/4 cannot be met by a
            // rounded value.
            QString text = QStringLiteral("%1 %2×%3").arg(key).arg(type.count).arg(type.frequency.text());
            if (key == QLatin1String("string"))
                text += QStringLiteral(" len %1").arg(type.stringLength);
            types.append(text);
        }
        const QString name = source.name.isEmpty() ? QString() : QStringLiteral(" «%1»").arg(source.name);
        sources.append(QStringLiteral("%1%2: ").arg(source.number).arg(name) + types.join(QStringLiteral(", ")));
    }
    return sources.join(QStringLiteral("; "));
}

// These are line numbers of the file, not indexes of rows, so a line break inside quotes moves the
// numbers after it.
QString skippedLines(const SignalList& list)
{
    QStringList lines;
    for (const SkippedRow& row : list.skippedRows)
        lines.append(QString::number(row.line));
    return lines.join(QLatin1Char(','));
}

// This and the three helpers after it set one option and leave the rest at their defaults, so a
// row shows what that option alone does.
ListReadOptions withDelimiter(QChar delimiter)
{
    ListReadOptions options;
    options.delimiter = delimiter;
    return options;
}

ListReadOptions withEncoding(ListEncoding encoding)
{
    ListReadOptions options;
    options.encoding = encoding;
    return options;
}

ListReadOptions withSheet(const QString& sheet)
{
    ListReadOptions options;
    options.sheet = sheet;
    return options;
}

ListReadOptions withTypes(const TypeChoices& types)
{
    ListReadOptions options;
    options.types = types;
    return options;
}

} // namespace

// Most tests write a small file to a temporary folder or take a fixture, read it, and often plan
// an import from the result, so reader and planner are checked together. lists carries the bulk of
// the cases as table rows; the others look at detection, preview, translation, special files,
// progress and cancelling.
class TestSignalListReader : public QObject {
    Q_OBJECT

private slots:
    // The expected text is compared as a beginning, so long refusals are cut short here. The
    // skipped lines have to match exactly, but only when the list was read.
    void lists_data()
    {
        QTest::addColumn<QString>("fileName");   // a fixture when bytes are empty
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<ListReadOptions>("options");
        QTest::addColumn<QString>("defaultRate");
        QTest::addColumn<ImportMode>("mode");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("skipped");

        // Default options: the delimiter and the encoding are left for the reader to find out.
        const ListReadOptions detect;
        const ImportMode replace = ImportMode::Replace;
        const ImportMode join = ImportMode::Join;

        // PLC1: BOOL at 1 s and 2 s → (1 + 1/2) / 2 = 3/4; REAL at 0.5 s → 2. PLC2: INT at 10 s.
        const QByteArray comma = "Tag,Source,Type,Period\nA1,PLC1,BOOL,1\nA2,PLC1,BOOL,2\nA3,PLC1,REAL,0.5\n"
                                 "A4,PLC2,INT,10\n";
        QTest::newRow("comma") << "list.csv" << comma << detect << "" << replace
                               << "1 «PLC1»: bool 2×3/4, int4 1×2; 2 «PLC2»: int2 1×1/10" << "";
        // 0,5 s, 0,25 s and 1,5 s: (2 + 4 + 2/3) / 3 = 20/9.
        QTest::newRow("semicolon, decimal commas")
            << "list.csv" << QByteArray("Тег;Контроллер;Тип;Период\nA1;КП-1;REAL;0,5\nA2;КП-1;REAL;0,25\n"
                                        "A3;КП-1;DINT;1,5\n")
            << detect << "" << replace << "1 «КП-1»: int4 3×20/9" << "";
        // LREAL and double both fall under int8, and the rates are taken as they stand, not
        // inverted as periods are: (5 + 3) / 2 = 4.
        QTest::newRow("tab, rates") << "list.txt" << QByteArray("Tag\tNode\tType\tRate\nA1\tN1\tLREAL\t5\nA2\tN1\tdouble\t3\n")
                                    << detect << "" << replace << "1 «N1»: int8 2×4" << "";
        // (1 + 1 + 1/2) / 3 = 5/6; lengths 20 and 31 → 25.5 → 26 (the row without one does not count).
        QTest::newRow("pipe, string lengths")
            << "list.csv" << QByteArray("Tag|Device|Type|Interval|Length\nS1|D1|STRING|1 s|20\nS2|D1|WSTRING|1 s|\n"
                                        "S3|D1|text|2 s|31\n")
            << detect << "" << replace << "1 «D1»: string 3×5/6 len 26" << "";
        // Quoted delimiters, doubled quotes and a line break: A3 (unknown type) is on line 5.
        QTest::newRow("quoting")
            << "list.csv"
            << QByteArray("Tag,Controller,Type,Period,Description\n\"A,1\",PLC1,BOOL,1,\"pump \"\"main\"\"\"\n"
                          "A2,PLC1,BOOL,1,\"two\nlines, with comma\"\nA3,PLC1,UDT,1,x\n"
                          "\"A4\",\"PLC,2\",\"REAL\",\"0,5\",y\n")
            << detect << "" << replace << "1 «PLC1»: bool 2×1; 2 «PLC,2»: int4 1×2" << "5";
        // One text for three encodings, with CRLF line ends and rates of 1 and 3, whose mean is 2.
        // The same result each time shows that only the bytes differ.
        const QString cyrillic = QStringLiteral("Тег;Узел;Тип;Частота\r\nT1;Узел А;BOOL;1\r\nT2;Узел А;BOOL;3\r\n");
        QTest::newRow("UTF-8 with BOM") << "list.csv" << QByteArray("\xEF\xBB\xBF") + cyrillic.toUtf8() << detect
                                        << "" << replace << "1 «Узел А»: bool 2×2" << "";
        QTest::newRow("UTF-16 little endian") << "list.csv" << utf16(cyrillic, false) << detect << "" << replace
                                              << "1 «Узел А»: bool 2×2" << "";
        QTest::newRow("UTF-16 big endian") << "list.csv" << utf16(cyrillic, true) << detect << "" << replace
                                           << "1 «Узел А»: bool 2×2" << "";
        // "Тег;Контроллер;Тип;Период / T1;КП-1;BOOL;1 с / T2;КП-1;BOOL;1 мин" in Windows-1251:
        // (1 + 1/60) / 2 = 61/120.
        const QByteArray cp1251("\xd2\xe5\xe3;\xca\xee\xed\xf2\xf0\xee\xeb\xeb\xe5\xf0;\xd2\xe8\xef;\xcf\xe5\xf0\xe8"
                                "\xee\xe4\nT1;\xca\xcf-1;BOOL;1 \xf1\nT2;\xca\xcf-1;BOOL;1 \xec\xe8\xed\n");
        // There is no byte-order mark here, so the encoding has to be worked out from the bytes
        // themselves.
        QTest::newRow("Windows-1251") << "list.csv" << cp1251 << detect << "" << replace << "1 «КП-1»: bool 2×61/120"
                                      << "";
        QTest::newRow("Windows-1251 chosen") << "list.csv" << cp1251 << withEncoding(ListEncoding::Windows1251) << ""
                                             << replace << "1 «КП-1»: bool 2×61/120" << "";
        // A chosen encoding is kept even when it makes the headers unreadable; the reader does not
        // go back to detection.
        QTest::newRow("Windows-1251 read as UTF-8") << "list.csv" << cp1251 << withEncoding(ListEncoding::Utf8) << ""
                                                    << replace << "refused: Строка заголовков не найдена" << "";
        // A chosen delimiter is kept in the same way: without a semicolon in the file each line is
        // a single cell, and no header can be found.
        QTest::newRow("delimiter chosen") << "list.csv" << comma << withDelimiter(QLatin1Char(';')) << "" << replace
                                          << "refused: Строка заголовков не найдена" << "";

        // See tools/signal_lists/make_test_workbooks.py for the hand-worked figures.
        QTest::newRow("XLSX, shared strings")
            << "shared_strings.xlsx" << QByteArray() << detect << "" << replace
            << "1 «КП-1»: bool 2×3/2; 2 «КП-2»: string 2×1/2 len 12, int4 1×2; 3 «3»: int4 1×1/4" << "10";
        QTest::newRow("XLSX, a chosen sheet") << "shared_strings.xlsx" << QByteArray() << withSheet("Резерв") << ""
                                              << replace << "1: int4 1×5, int8 1×1/4" << "";
        // A missing sheet is refused by name; reading another sheet instead would import the wrong
        // signals unnoticed.
        QTest::newRow("XLSX, a sheet that is not there") << "shared_strings.xlsx" << QByteArray()
                                                         << withSheet("Лист3") << "" << replace
                                                         << "refused: В книге нет листа «Лист3»" << "";
        // The four signals add up to 12601/3600 records per second, that is 3 1/2 + 1/3600;
        // divided by 4 this is 12601/14400.
        QTest::newRow("XLSX, times and durations") << "time_periods.xlsx" << QByteArray() << detect << "" << replace
                                                   << "1 «PLC-A»: int4 4×12601/14400" << "";
        // A date is a point in time and gives no length of a period, so the column is refused with
        // its header named.
        QTest::newRow("XLSX, a date for a period") << "date_periods.xlsx" << QByteArray() << detect << "" << replace
                                                   << "refused: Столбец «Period» (период) отформатирован как дата"
                                                   << "";
        // A document type declaration in a sheet refuses the whole workbook, not just the cells
        // that use it.
        QTest::newRow("XLSX with entity declarations") << "doctype.xlsx" << QByteArray() << detect << "" << replace
                                                       << "refused: Часть книги xl/worksheets/sheet1.xml содержит "
                                                          "объявление типа документа" << "";

        // 10 + 10 + 3 × 1/2 + 2 × 1/60 + 2 × 1/3600 + 2 × 1/86400 + 2 = 203333/8640; ÷ 12.
        QTest::newRow("periods with every unit")
            << "list.csv"
            << QByteArray("Tag;Type;Period\na;BOOL;100 ms\nb;BOOL;100мс\nc;BOOL;2 s\nd;BOOL;2 с\ne;BOOL;2 сек\n"
                          "f;BOOL;1 min\ng;BOOL;1 мин\nh;BOOL;1 h\ni;BOOL;1 ч\nj;BOOL;1 d\nk;BOOL;1 сут\nl;BOOL;0,5\n")
            << detect << "" << replace << "1: bool 12×203333/103680" << "";
        // A rate beats the period of its row: 4 + 4 + 1/2 + 2 = 21/2, ÷ 4.
        QTest::newRow("rates")
            << "list.csv" << QByteArray("Tag,Type,Rate,Period\na,INT,4,10 s\nb,INT,,250 ms\nc,INT,0.5,\nd,INT,2 Hz,\n")
            << detect << "" << replace << "1: int2 4×21/8" << "";
        const QByteArray missing = "Tag,Type,Period\na,BOOL,1\nb,BOOL,\nc,REAL,\n";
        QTest::newRow("missing rates") << "list.csv" << missing << detect << "" << replace
                                       << "refused: Строк без частоты и периода: 2 (строки 3, 4)" << "";
        // The default of 500 ms: bool (1 + 2) / 2, int4 2.
        QTest::newRow("missing rates, a default given") << "list.csv" << missing << detect << "500 ms" << replace
                                                        << "1: bool 2×3/2, int4 1×2" << "";
        const QByteArray types = "Tag;Type;Period\na;BOOL;1\nb;UDT_Valve;1\nc;int8;1\nd;uint8;1\ne;;1\n;BOOL;1\n";
        QTest::newRow("unknown and ambiguous types") << "list.csv" << types << detect << "" << replace
                                                     << "1: bool 1×1" << "3,4,5,6,7";
        QTest::newRow("ambiguous types chosen")
            << "list.csv" << types
            << withTypes({{"int8", "int8"}, {"uint8", "int1"}, {"udt_valve", ""}}) << "" << replace
            << "1: bool 1×1, int1 1×1, int8 1×1" << "3,6,7";

        // One source over the limit of 40, each with one signal, so the number of sources is the
        // only reason to refuse.
        QByteArray many = "Tag,Source,Type,Period\n";
        for (int i = 1; i <= 41; ++i)
            many += "T" + QByteArray::number(i) + ",S" + QByteArray::number(i) + ",BOOL,1\n";
        QTest::newRow("41 sources") << "list.csv" << many << detect << "" << replace
                                    << "refused: Источников в списке: 41, а допустимо не больше 40." << "";
        // Whole numbers keep their numbers (in order) when replacing; joining numbers them
        // after the tab's highest (5) and names them.
        const QByteArray numbered = "Tag,Source,Type,Period\na,7,BOOL,1\nb,3,BOOL,2\nc,007,REAL,1\n";
        // 007 is the same number as 7, so a and c share source 7, and the sources are sorted
        // although 7 comes first in the file.
        QTest::newRow("whole numbers kept") << "list.csv" << numbered << detect << "" << replace
                                            << "3: bool 1×1/2; 7: bool 1×1, int4 1×1" << "";
        // Here the order is that of first appearance: 7 becomes source 6 and 3 becomes source 7.
        QTest::newRow("whole numbers joined") << "list.csv" << numbered << detect << "" << join
                                              << "6 «7»: bool 1×1, int4 1×1; 7 «3»: bool 1×1/2" << "";
        // A single text value turns the 7 into a name as well, and numbering starts at 1.
        QTest::newRow("mixed values named") << "list.csv" << QByteArray("Tag,Source,Type,Period\na,7,BOOL,1\nb,КП,BOOL,1\n")
                                            << detect << "" << replace << "1 «7»: bool 1×1; 2 «КП»: bool 1×1" << "";
        // An unclosed quote would take the rest of the file into one cell and lose its signals, so
        // the read fails and names the line where the quote opened.
        QTest::newRow("a broken quote")
            << "list.csv" << QByteArray("Tag,Type,Period\nA,BOOL,1\n\"B,BOOL,1\nC,BOOL,1\n") << detect << "" << replace
            << "refused: Кавычка, открытая в строке 3, не закрыта" << "";
        QTest::newRow("title rows, no header")
            << "list.csv" << QByteArray("Выгрузка\nName;Value\nA;1\n") << detect << "" << replace
            << "refused: Строка заголовков не найдена" << "";
        // The list has no source column, so the refusal gives the number 1 without a name.
        QTest::newRow("a rate beyond the field")
            << "list.csv" << QByteArray("Tag,Type,Rate\na,BOOL,5000\n") << detect << "" << replace
            << "refused: источник 1, bool: частота 5000 записей/сек вне допустимого диапазона" << "";
        // The tag export of an OPC server: Scan Rate in ms, its type names,
        // one source named after the file.
        QTest::newRow("a server's tag export")
            << "Line 3 pumps.csv"
            << QByteArray("\"Tag Name\",\"Address\",\"Data Type\",\"Respect Data Type\",\"Client Access\",\"Scan Rate\","
                          "\"Scaling\",\"Description\"\n"
                          "\"Pump1.Run\",\"K0001\",\"Boolean\",\"1\",\"R/W\",\"100\",\"\",\"\"\n"
                          "\"Pump1.Speed\",\"D0002\",\"Float\",\"1\",\"R/W\",\"1000\",\"\",\"speed\"\n"
                          "\"Pump1.Hours\",\"D0004\",\"Long\",\"1\",\"RO\",\"1000\",\"\",\"\"\n"
                          "\"Pump1.Name\",\"D0010\",\"String\",\"1\",\"RO\",\"500\",\"\",\"\"\n"
                          "\"Pump1.Code\",\"D0020\",\"BCD\",\"1\",\"RO\",\"250\",\"\",\"\"\n"
                          "\"Pump1.Total\",\"D0030\",\"Double\",\"1\",\"RO\",\"2000\",\"\",\"\"\n"
                          "\"Pump1.Flags\",\"D0040\",\"Char\",\"1\",\"RO\",\"1000\",\"\",\"\"\n")
            << detect << "" << replace
            << "1 «Line 3 pumps»: string 1×2 len 10, bool 1×10, int1 1×1, int2 1×4, int4 2×1, int8 1×1/2" << "";
    }
    void lists()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(ListReadOptions, options);
        QFETCH(QString, defaultRate);
        QFETCH(ImportMode, mode);
        QFETCH(QString, expected);
        QFETCH(QString, skipped);

        // The folder is removed with this object, so it has to outlive the read.
        QTemporaryDir dir;
        QString path = fixture(fileName);
        // Rows without bytes name a fixture; for the others the file is written under the row's
        // own name, which can become the name of the source.
        if (!bytes.isEmpty()) {
            path = dir.filePath(fileName);
            QVERIFY(LumetraTest::writeFile(path, bytes));
        }
        const SignalList list = SignalListReader(options).read(path);

        // The defaults hold one source and number 5 is added, so the tab has two. This is the 2 in
        // the size check at the end, and the reason joined sources start at 6.
        FormatInputs current = FormatInputs::defaults(StorageFormat::Format4X);
        current.sources.append(SourceInputs::withDefaults(StorageFormat::Format4X, 5));
        ImportRequest request;
        request.mode = mode;
        // Left unset when the column is empty, so that rows without a rate are refused. Otherwise
        // the text is parsed as a rate or a period: 500 ms becomes 2 per second.
        if (!defaultRate.isEmpty())
            request.defaultRate = ListValues::parseRateOrPeriod(defaultRate);
        const SignalListImport plan = SignalListImport::plan(list, current, request);

        const QString text = described(plan);
        QVERIFY2(text.startsWith(expected), qPrintable(QStringLiteral("%1\nexpected %2").arg(text, expected)));
        // A list that could not be read is judged by its refusal alone.
        if (list.ok())
            QCOMPARE(skippedLines(list), skipped);
        // count × frequency is the list's records per second, type by type.
        for (const ImportedSource& source : plan.sources()) {
            // The frequency is the exact mean, so multiplying it back must give the sum with no
            // rounding: 2 × 3/4 = 3/2 for the first row of the table.
            for (const ImportedDataType& type : source.dataTypes) {
                if (type.count > 0)
                    QCOMPARE(type.frequency.times(type.count), type.recordsPerSecond);
            }
        }
        const FormatInputs applied = plan.applied(current);
        // A refused plan leaves the tab equal to what it was; an accepted one holds the planned
        // sources, plus the tab's own two when joining.
        if (!plan.ok())
            QCOMPARE(applied, current);
        else
            QCOMPARE(applied.sources.size(), plan.sources().size() + (mode == ImportMode::Join ? 2 : 0));
    }

    void detectedFacts()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.csv"));
        QVERIFY(LumetraTest::writeFile(path, "Tag|Type|Rate\r\nA|BOOL|1\r\n"));
        const SignalList list = SignalListReader().read(path);
        QVERIFY(list.ok());
        QCOMPARE(list.delimiter, QChar(QLatin1Char('|')));
        // Plain ASCII without a byte-order mark is reported as UTF-8.
        QCOMPARE(list.encoding, ListEncoding::Utf8);
        QCOMPARE(list.fileKind, SignalList::FileKind::DelimitedText);
        QCOMPARE(list.columns.headerLine, qint64(1));
        // The name only, without the temporary folder, since the summary shows it to the user.
        QCOMPARE(list.fileName, QStringLiteral("list.csv"));

        const SignalList workbook = SignalListReader().read(fixture(QStringLiteral("shared_strings.xlsx")));
        QCOMPARE(workbook.fileKind, SignalList::FileKind::Workbook);
        QCOMPARE(workbook.sheets, (QStringList{QStringLiteral("Сигналы"), QStringLiteral("Резерв")}));
        QCOMPARE(workbook.sheet, QStringLiteral("Сигналы"));
        // Counted as lines of the sheet from 1, unlike headerRow in the preview test.
        QCOMPARE(workbook.columns.headerLine, qint64(3));
        QCOMPARE(workbook.typeNames.size(), 4); // BOOL, REAL, STRING, DINT
    }

    void preview()
    {
        const ListPreview preview = SignalListReader().preview(fixture(QStringLiteral("shared_strings.xlsx")), 5);
        QVERIFY(preview.ok);
        // The second argument limits the rows, so the preview stops at 5 of them.
        QCOMPARE(preview.rows.size(), 5);
        QCOMPARE(preview.rows[0].text(0), QStringLiteral("Список сигналов ТЭЦ-2"));
        QVERIFY(preview.columns.found());
        QCOMPARE(preview.columns.headerRow, 1);
        QCOMPARE(preview.columns.column(ListField::Period), 3);

        // A preview reports failure through ok and error and has no rows to show; the caller gets
        // no exception to catch.
        const ListPreview missing = SignalListReader().preview(QStringLiteral("/nonexistent/list.csv"));
        QVERIFY(!missing.ok);
        QVERIFY(!missing.error.isEmpty());
    }

    // Reasons and the summary follow the language of the window.
    void englishTexts()
    {
        // Has to be in place before the read: the reason for a skipped row is stored in the list
        // as finished text, so a later change of language would not reach it.
        LumetraTest::EnglishCatalogue english;
        QVERIFY(english.isLoaded());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.csv"));
        QVERIFY(LumetraTest::writeFile(path, "Tag;Type;Period\na;UDT;1\nb;BOOL;\n"));
        const SignalList list = SignalListReader().read(path);
        const SignalListImport plan = SignalListImport::plan(list, FormatInputs::defaults(StorageFormat::Format4X), {});
        // The whole text is compared to fix its order: file, skipped rows, refusal. A refused plan
        // shows no totals of sources or signals.
        QCOMPARE(plan.summary(list),
                 QStringLiteral("File list.csv.\nRows skipped: 1.\n  line 2: unknown data type “UDT”\n"
                                "The import is refused, nothing was changed:\n"
                                "  Rows with neither rate nor period: 1 (lines 3). Give a rate for them."));
    }

    // A FIFO or a folder is refused before anything reads from it: a read
    // of a FIFO would wait for a writer for ever.
    void notRegularFiles()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath(QStringLiteral("list.csv"));
        // The mode lets the owner read and write, so the refusal cannot come from missing
        // permissions. The path is encoded the way the file system expects it.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The FIFO has the name of an ordinary list, so its extension cannot be what gives it
        // away.
        for (const QString& path : {fifo, dir.path()}) {
            const SignalList list = SignalListReader().read(path);
            QCOMPARE(list.status, SignalList::Status::Failed);
            QVERIFY2(list.error.contains(QStringLiteral("не обычный файл")), qPrintable(list.error));
        }
    }

    // Progress reaches the end; a cancelled read returns Cancelled and
    // makes no sources.
    void progressAndCancel()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.csv"));
        // Long enough for more than one progress report, which the check of reports below relies
        // on.
        QByteArray bytes = "Tag;Type;Period\n";
        for (int i = 0; i < 20000; ++i)
            bytes += "T" + QByteArray::number(i) + ";REAL;1\n";
        QVERIFY(LumetraTest::writeFile(path, bytes));

        // Starts below zero so that a first report of 0 bytes passes the check for rising values.
        qint64 lastDone = -1, lastTotal = 0;
        int reports = 0;
        ReadControl control;
        // The callback writes to the locals above by reference, so it may run only while they
        // live. A failed QVERIFY leaves just the callback, but still marks the test as failed.
        control.progress = [&](qint64 done, qint64 total) {
            QVERIFY(done >= lastDone);
            lastDone = done;
            lastTotal = total;
            ++reports;
        };
        const SignalList list = SignalListReader().read(path, control);
        QVERIFY(list.ok());
        QCOMPARE(list.signalCount, qint64(20000));
        QVERIFY(reports >= 2);
        // The last report has to reach the total, or a progress bar would stop short of its end.
        QCOMPARE(lastDone, lastTotal);
        // Progress is measured in bytes of the file, not in rows.
        QCOMPARE(lastTotal, qint64(bytes.size()));

        ReadControl cancelling;
        // Answers yes from the first question on, so the read has to stop wherever it first asks.
        cancelling.cancelled = [] { return true; };
        const SignalList cancelled = SignalListReader().read(path, cancelling);
        QCOMPARE(cancelled.status, SignalList::Status::Cancelled);
        // A cancelled list must be refused by the plan too; taken for an empty one, it could
        // replace the tab's sources with nothing.
        QVERIFY(!SignalListImport::plan(cancelled, FormatInputs::defaults(StorageFormat::Format4X), {}).ok());
    }
};

LUMETRA_CORE_TEST_MAIN(TestSignalListReader)
#include "tst_signal_list_reader.moc"
