// From a read list to the format's sources: numbers kept or given, names
// from the list's values, the checks that refuse an import with nothing
// changed (more than 40 sources, counts, frequencies and lengths the fields
// cannot hold), the defaults of types the list lacks, and the summary.

#include "support/lumetra_test_core.h"
#include "core/data_type_table.h"
#include "core/input_ranges.h"
#include "signals/signal_list_import.h"

namespace {

// The rate is added once with the count as its weight, so 3 signals at 1/3600 give a sum of
// 3/3600. The length average is lengthSum over lengthCount; with both left at 0 there is no
// average.
ListTypeFigures figures(qint64 count, const ExactRate& rate, qint64 lengthSum = 0, qint64 lengthCount = 0)
{
    ListTypeFigures figures;
    figures.count = count;
    figures.rates.add(rate, count);
    figures.lengthSum = lengthSum;
    figures.lengthCount = lengthCount;
    return figures;
}

// A read list of sources named by values, each with one bool signal at 1/s.
SignalList listOf(const QStringList& values, bool sourceColumn = true)
{
    SignalList list;
    // No reader runs here, so the status, signalCount and sourceCount that it would fill in are
    // set by hand. A test that changes the sources afterwards has to keep them in step itself.
    list.status = SignalList::Status::Read;
    list.fileName = QStringLiteral("list.csv");
    if (sourceColumn)
        list.columns.columns.insert(ListField::Source, 1);
    // Values are not merged: a value given twice would make two sources.
    for (const QString& value : values) {
        ListSource source;
        source.value = value;
        source.types.insert(QStringLiteral("bool"), figures(1, ExactRate::whole(1)));
        list.sources.append(source);
        ++list.signalCount;
    }
    // Held apart from the size of sources, because a list may count more sources than it keeps;
    // sourceLimit raises this number alone.
    list.sourceCount = list.sources.size();
    return list;
}

// The sources that come with the defaults are cleared first, so the tab has exactly the given
// numbers in the given order, sorted or not.
FormatInputs tabWith(StorageFormat format, const QList<int>& numbers)
{
    FormatInputs inputs = FormatInputs::defaults(format);
    inputs.sources.clear();
    for (int number : numbers)
        inputs.sources.append(SourceInputs::withDefaults(format, number));
    return inputs;
}

// Shows a source as its number alone, or as number=name when it has a name. Kept numbers read "3 7
// 12", while given ones read "10=12 11=3".
QString numbersAndNames(const SignalListImport& plan)
{
    QStringList shown;
    for (const ImportedSource& source : plan.sources())
        shown.append(source.name.isEmpty() ? QString::number(source.number)
                                           : QStringLiteral("%1=%2").arg(source.number).arg(source.name));
    return shown.join(QLatin1Char(' '));
}

} // namespace

// The lists are built by hand, so these tests cover planning without any file or reader. Each
// makes a plan from a list, a tab and a request, then looks at its refusals, its sources, its
// summary or the inputs it yields.
class TestSignalListImport : public QObject {
    Q_OBJECT

private slots:
    void numbering_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("join");
        QTest::addColumn<QString>("expected");
        // Sorted as numbers, not as text, where 12 would come before 3. The names stay empty
        // because the value is already the number.
        QTest::newRow("whole numbers kept, in order") << QStringList{"12", "3", "7"} << false << "3 7 12";
        // The tab's highest number is 9, so the list's sources get 10 and 11 in list order, and
        // their own numbers survive as names.
        QTest::newRow("whole numbers joined") << QStringList{"12", "3"} << true << "10=12 11=3";
        QTest::newRow("text named in order") << QStringList{"КП-2", "КП-1"} << false << "1=КП-2 2=КП-1";
        // One value that is not a whole number is enough for the whole list to be named: "1" is
        // then a name that happens to match its given number.
        QTest::newRow("mixed kinds named") << QStringList{"1", "КП"} << false << "1=1 2=КП";
        // Zero turns the whole list to names as text does, so "1" ends up as the name of source 2.
        QTest::newRow("zero is no source number") << QStringList{"0", "1"} << false << "1=0 2=1";
        QTest::newRow("text joined after the highest") << QStringList{"A"} << true << "10=A";
    }
    void numbering()
    {
        QFETCH(QStringList, values);
        QFETCH(bool, join);
        QFETCH(QString, expected);
        // The highest number is in the middle on purpose: counting on from the last source would
        // give 5, and from the number of sources 4, instead of 10.
        const FormatInputs tab = tabWith(StorageFormat::Format4X, {1, 9, 4});
        ImportRequest request;
        request.mode = join ? ImportMode::Join : ImportMode::Replace;
        const SignalListImport plan = SignalListImport::plan(listOf(values), tab, request);
        QVERIFY2(plan.ok(), qPrintable(plan.refusals().join('\n')));
        QCOMPARE(numbersAndNames(plan), expected);
        const FormatInputs applied = plan.applied(tab);
        // Join keeps the tab's three sources and adds the list's; Replace leaves only the list's.
        QCOMPARE(applied.sources.size(), values.size() + (join ? 3 : 0));
        // Holds for both modes, because joined sources go after those of the tab.
        QCOMPARE(applied.sources.constLast().number, plan.sources().constLast().number);
    }

    void sourceLimit()
    {
        QStringList forty;
        for (int i = 1; i <= InputRanges::kMaxSources; ++i)
            forty.append(QStringLiteral("S%1").arg(i));
        const FormatInputs tab = tabWith(StorageFormat::Format4X, {1});
        // An empty request replaces, so the tab's one source does not count and exactly 40 still
        // fits.
        QVERIFY(SignalListImport::plan(listOf(forty), tab, {}).ok());

        ImportRequest join;
        join.mode = ImportMode::Join;
        // The same list joined makes 1 + 40 = 41 sources, one over the limit, and the refusal has
        // to name both parts of the sum.
        const SignalListImport joined = SignalListImport::plan(listOf(forty), tab, join);
        QVERIFY(!joined.ok());
        QVERIFY2(joined.refusals().join(' ').contains("на вкладке: 1, в списке: 40"), qPrintable(joined.refusals()[0]));
        // Applying a refused plan hands back the tab as it was, so a caller that applies without
        // asking ok() changes nothing.
        QCOMPARE(joined.applied(tab), tab);

        // Sources past those the list keeps are still counted.
        SignalList huge = listOf(forty);
        // Only 40 entries are in sources, so a check of their number would accept the list; the
        // limit has to be checked against sourceCount.
        huge.sourceCount = 250000;
        const SignalListImport refused = SignalListImport::plan(huge, tab, {});
        QCOMPARE(refused.refusals(), QStringList{"Источников в списке: 250000, а допустимо не больше 40."});
    }

    void fieldRanges_data()
    {
        // 0 stands for 4X and any other value for 3X, as fieldRanges turns it back.
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        // The limits come from the same constants as the field's, so these rows follow a change of
        // range. Both ends are accepted; half the lowest and twice the highest are refused.
        const double lowest = InputRanges::kDataTypeFrequency.minimum;
        const double highest = InputRanges::kDataTypeFrequency.maximum;
        QTest::newRow("most signals") << 0 << "int4" << qint64(10000000) << 1.0 << 0 << "";
        QTest::newRow("one signal too many") << 0 << "int4" << qint64(10000001) << 1.0 << 0 << "сигналов 10000001";
        QTest::newRow("slowest") << 0 << "bool" << qint64(1) << lowest << 0 << "";
        QTest::newRow("too slow") << 0 << "bool" << qint64(1) << lowest / 2 << 0 << "вне допустимого диапазона";
        QTest::newRow("fastest") << 0 << "bool" << qint64(1) << highest << 0 << "";
        QTest::newRow("too fast") << 0 << "bool" << qint64(1) << highest * 2 << 0 << "вне допустимого диапазона";
        // The length range depends on the format: an average of 5000 passes in 4X and is refused
        // in 3X.
        QTest::newRow("long strings, 4X") << 0 << "string" << qint64(1) << 1.0 << 5000 << "";
        QTest::newRow("long strings, 3X") << 1 << "string" << qint64(1) << 1.0 << 5000
                                          << "средняя длина строки 5000 вне допустимого диапазона";
        // One string of length 0 has a known average of 0, which is refused. That differs from a
        // list with no lengths at all, which takes the default.
        QTest::newRow("empty strings") << 0 << "string" << qint64(1) << 1.0 << 0 << "средняя длина строки 0";
    }
    void fieldRanges()
    {
        QFETCH(int, format);
        QFETCH(QString, key);
        QFETCH(qint64, count);
        QFETCH(double, frequency);
        QFETCH(int, length);
        QFETCH(QString, refusal);
        SignalList list = listOf({QStringLiteral("КП")});
        ListTypeFigures typeFigures;
        typeFigures.count = count;
        // The limits pass through this conversion from a double, so it must not push an accepted
        // end value out of the range.
        typeFigures.rates.add(ExactRate::approximately(frequency), count);
        // With a lengthCount of 1 the average is the length itself.
        if (key == QLatin1String("string")) {
            typeFigures.lengthSum = length;
            typeFigures.lengthCount = 1;
        }
        // For "bool" this replaces the signal that listOf put in; for other keys it adds a second
        // type beside it, whose figures are within the ranges.
        list.sources[0].types.insert(key, typeFigures);
        ImportRequest request;
        request.format = format == 0 ? StorageFormat::Format4X : StorageFormat::Format3X;
        const SignalListImport plan = SignalListImport::plan(list, FormatInputs::defaults(request.format), request);
        if (refusal.isEmpty()) {
            QVERIFY2(plan.ok(), qPrintable(plan.refusals().join('\n')));
        } else {
            QVERIFY(!plan.ok());
            QVERIFY2(plan.refusals().join(' ').contains(refusal), qPrintable(plan.refusals().join('\n')));
            // The refusal names the source by the number it was given and by its value, so the
            // user can find it in the list.
            QVERIFY(plan.refusals().join(' ').contains(QStringLiteral("источник 1 «КП»")));
        }
    }

    // Types the list lacks are empty rows with the field's defaults; the
    // list's types carry their exact frequency as the field's double.
    void sourceInputs()
    {
        for (StorageFormat format : kStorageFormats) {
            SignalList list = listOf({QStringLiteral("КП")});
            // The rate stays a fraction until it becomes the field's double, so it can be compared
            // below with 1.0 / 3600.0 computed directly.
            list.sources[0].types.insert(QStringLiteral("int4"), figures(3, ExactRate::fraction(1, 3600)));
            list.sources[0].types.insert(QStringLiteral("string"), figures(2, ExactRate::whole(1), 21, 2));
            ImportRequest request;
            request.format = format;
            const SignalListImport plan = SignalListImport::plan(list, FormatInputs::defaults(format), request);
            QVERIFY(plan.ok());
            const SourceInputs inputs = plan.sources()[0].inputs(format);
            QCOMPARE(inputs.number, 1);
            // The list says nothing of alarms or redundancy, so an imported source starts with
            // alarms off and a redundancy of 1.
            QVERIFY(!inputs.alarmsEnabled);
            QCOMPARE(inputs.redundancy, 1);
            for (const DataTypeConfig& config : dataTypeTable(format)) {
                const DataTypeInput input = inputs.dataTypes.value(config.key);
                if (config.key == QLatin1String("int4")) {
                    QCOMPARE(input.count, 3);
                    QCOMPARE(input.frequency, 1.0 / 3600.0);
                } else if (config.key == QLatin1String("string")) {
                    QCOMPARE(input.count, 2);
                    QCOMPARE(input.stringLength, 11); // 10.5 rounded half up
                } else if (config.key == QLatin1String("bool")) {
                    // The bool signal that listOf gives every source.
                    QCOMPARE(input.count, 1);
                } else {
                    QCOMPARE(input.count, 0);
                    QCOMPARE(input.frequency, config.defaultFrequency);
                }
            }
            // A list without string lengths takes the field's default.
            SignalList noLengths = listOf({QStringLiteral("КП")});
            // No lengths are passed, so lengthSum and lengthCount are both 0 and there is nothing
            // to average.
            noLengths.sources[0].types.insert(QStringLiteral("string"), figures(1, ExactRate::whole(1)));
            const SignalListImport defaulted =
                SignalListImport::plan(noLengths, FormatInputs::defaults(format), request);
            // Relies on the string type being the first row of the table in both formats.
            const int defaultLength = dataTypeTable(format)[0].defaultLength;
            QCOMPARE(defaulted.sources()[0].inputs(format).dataTypes.value("string").stringLength, defaultLength);
        }
    }

    // Everything but the sources stays as the tab has it.
    void appliedKeepsTheRest()
    {
        FormatInputs tab = tabWith(StorageFormat::Format3X, {2, 8});
        // Set after the defaults, so an applied that started again from the defaults would not
        // carry them over.
        tab.database3X.storageDepth = 77;
        tab.settings.coefString = 3;
        ImportRequest request;
        request.format = StorageFormat::Format3X;
        const SignalListImport plan = SignalListImport::plan(listOf({"A", "B"}), tab, request);
        const FormatInputs applied = plan.applied(tab);
        QCOMPARE(applied.database3X, tab.database3X);
        QCOMPARE(applied.settings, tab.settings);
        QCOMPARE(applied.sources.size(), 2);
        // The tab's numbers 2 and 8 are gone: Replace numbers text values from 1 whatever the tab
        // had.
        QCOMPARE(applied.sources[0].number, 1);
        QCOMPARE(applied.sources[1].dataTypes.value("bool").count, 1);
    }

    void names()
    {
        // The emoji takes two UTF-16 units, the 100th and 101st. A cut between them would leave
        // half a character, so the name has to end after the 99 letters.
        const QString longName = QString(99, QLatin1Char('x')) + QString::fromUtf8("😀") + QStringLiteral("tail");
        QCOMPARE(importedSourceName(longName), QString(99, QLatin1Char('x')));
        QCOMPARE(importedSourceName(QString(150, QLatin1Char('y'))).size(), ImportedSource::kMaxNameLength);
        // Line breaks count as spaces, runs of spaces become one, and the ends are trimmed, so a
        // name fits on one line.
        QCOMPARE(importedSourceName(QStringLiteral("  КП-3\n Насосная ")), QStringLiteral("КП-3 Насосная"));

        // A list with no source column: one unnamed source.
        const SignalListImport single = SignalListImport::plan(listOf({QString()}, false),
                                                               FormatInputs::defaults(StorageFormat::Format4X), {});
        QCOMPARE(numbersAndNames(single), QStringLiteral("1"));
    }

    void defaultRates()
    {
        SignalList list = listOf({"A"});
        // count includes the signals without a rate: of these 4, one has 2/s and 3 wait for a
        // default.
        ListTypeFigures withoutRate;
        withoutRate.count = 4;
        withoutRate.countWithoutRate = 3;
        withoutRate.rates.add(ExactRate::whole(2));
        list.sources[0].types.insert(QStringLiteral("int2"), withoutRate);
        // The list's own tally of such rows, which the refusal and the summary quote. It is kept
        // apart from the type's countWithoutRate, so both are set here.
        list.rowsWithoutRate = 3;
        list.linesWithoutRate = {5, 6, 9};
        const FormatInputs tab = FormatInputs::defaults(StorageFormat::Format4X);

        // Without a default rate in the request the rows are refused and their lines listed, not
        // counted at a rate nobody gave.
        const SignalListImport refused = SignalListImport::plan(list, tab, {});
        QCOMPARE(refused.refusals(), QStringList{"Строк без частоты и периода: 3 (строки 5, 6, 9). Укажите частоту для них."});

        ImportRequest request;
        request.defaultRate = ExactRate::fraction(1, 60);
        const SignalListImport plan = SignalListImport::plan(list, tab, request);
        QVERIFY(plan.ok());
        // (2 + 3/60) / 4 = 41/80.
        QCOMPARE(plan.sources()[0].dataTypes.value("int2").frequency.text(), QStringLiteral("41/80"));
        // The summary shows the default as a decimal, 1/60 rounded to six places, although the
        // calculation above used the exact fraction.
        QVERIFY(plan.summary(list).contains(QStringLiteral("(строки 5, 6, 9), для них взята частота 0.016667")));

        // An ExactRate made without a value does not serve as a default, so the plan is refused
        // again.
        request.defaultRate = ExactRate();
        QVERIFY(!SignalListImport::plan(list, tab, request).ok());
    }

    void summary()
    {
        SignalList list = listOf({"КП-1", "КП-2"});
        list.sheet = QStringLiteral("Лист1");
        list.fileName = QStringLiteral("list.xlsx");
        for (int i = 0; i < SignalList::kMaxListedRows; ++i)
            list.skippedRows.append({qint64(i + 10), QStringLiteral("неизвестный тип данных «UDT»")});
        // Five more are counted than are kept: 1000 + 5 gives the 1005 of the summary, and the
        // difference makes its last line.
        list.skippedCount = SignalList::kMaxListedRows + 5;
        const SignalListImport plan = SignalListImport::plan(list, FormatInputs::defaults(StorageFormat::Format4X), {});
        const QStringList lines = plan.summary(list).split('\n');
        QCOMPARE(lines[0], QStringLiteral("Файл list.xlsx, лист «Лист1»."));
        QCOMPARE(lines[1], QStringLiteral("Источников: 2, сигналов: 2, записей/сек: 2."));
        QCOMPARE(lines[2], QStringLiteral("  Источник 1 «КП-1»: сигналов 1, записей/сек 1."));
        QCOMPARE(lines[4], QStringLiteral("Пропущено строк: 1005."));
        QCOMPARE(lines[5], QStringLiteral("  строка 10: неизвестный тип данных «UDT»"));
        QCOMPARE(lines.constLast(), QStringLiteral("  … и ещё 5."));

        // A list that failed to read still yields a plan, whose refusal is the reader's own error.
        SignalList failed;
        failed.error = QStringLiteral("Файл не найден.");
        const SignalListImport refused = SignalListImport::plan(failed, FormatInputs::defaults(StorageFormat::Format4X), {});
        QVERIFY(refused.summary(failed).endsWith(QStringLiteral("ничего не изменено:\n  Файл не найден.")));
    }
};

LUMETRA_CORE_TEST_MAIN(TestSignalListImport)
#include "tst_signal_list_import.moc"
