// The example lists in examples/ make the 4X sources of the 40-source
// example project: the same numbers, counts, frequencies and string lengths,
// whether read from the CSV (controller names, periods with units) or from
// the workbook (controller numbers, rates).

#include "support/lumetra_test_core.h"
#include "core/project_file.h"
#include "signals/signal_list_import.h"
#include "signals/signal_list_reader.h"

namespace {

// The source directory macro has to expand to a string literal, since it is joined to the folder
// name at compile time.
QString examplePath(const QString& name)
{
    return QStringLiteral(LUMETRA_SOURCE_DIR "/examples/") + name;
}

} // namespace

// Each list goes through reader, plan and applied, and the result is checked field by field
// against the sources of the project file. The two lists and the project therefore have to change
// together.
class TestSignalListExamples : public QObject {
    Q_OBJECT

private slots:
    void powerStation_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("named");
        QTest::newRow("CSV") << "signal_list_power_station.csv" << true;
        QTest::newRow("XLSX") << "signal_list_power_station.xlsx" << false;
    }
    void powerStation()
    {
        QFETCH(QString, list);
        QFETCH(bool, named);
        const RunSettingsByFormat settings{RunSettings::defaults(StorageFormat::Format4X),
                                           RunSettings::defaults(StorageFormat::Format3X)};
        const ProjectFile::ReadResult project =
            ProjectFile::readFile(examplePath(QStringLiteral("power_station_40_sources.lumetra")), settings);
        QVERIFY(project.ok());
        const FormatInputs& expected = project.document->inputs(StorageFormat::Format4X);

        const SignalList read = SignalListReader().read(examplePath(list));
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.skippedCount, qint64(0));
        // Planned against and applied to the defaults, not the project's own inputs, so matching
        // figures can only come from the list.
        const SignalListImport plan =
            SignalListImport::plan(read, FormatInputs::defaults(StorageFormat::Format4X), ImportRequest());
        QVERIFY2(plan.ok(), qPrintable(plan.refusals().join('\n')));
        const FormatInputs imported = plan.applied(FormatInputs::defaults(StorageFormat::Format4X));

        // The loop below uses one index for three lists. A failed QCOMPARE leaves the function, so
        // a shorter import never reaches the indexing.
        QCOMPARE(imported.sources.size(), expected.sources.size());
        RateSum expectedRate;
        for (int i = 0; i < expected.sources.size(); ++i) {
            const SourceInputs& want = expected.sources[i];
            const SourceInputs& got = imported.sources[i];
            QCOMPARE(got.number, want.number);
            for (auto it = want.dataTypes.cbegin(); it != want.dataTypes.cend(); ++it) {
                const DataTypeInput input = got.dataTypes.value(it.key());
                QCOMPARE(input.count, it->count);
                // A type without signals has no rate in the list, so its frequency is compared
                // only when the project counts at least one signal.
                if (it->count > 0) {
                    QCOMPARE(input.frequency, it->frequency);
                    // Adds up the project's own load, each frequency weighted by its count, for
                    // the comparison with the plan's total after the loop.
                    expectedRate.add(ExactRate::approximately(it->frequency), it->count);
                }
                if (it.key() == QLatin1String("string") && it->count > 0)
                    QCOMPARE(input.stringLength, it->stringLength);
            }
            // The workbook gives whole numbers, which become source numbers and leave the name
            // empty; the CSV's texts become names.
            QCOMPARE(plan.sources()[i].name.isEmpty(), !named);
        }
        QCOMPARE(plan.signalCount(), qint64(122480));
        QCOMPARE(plan.recordsPerSecond().toDouble(), expectedRate.toDouble());
        if (named)
            QCOMPARE(plan.sources()[0].name, QStringLiteral("КП 1-01"));
    }
};

LUMETRA_CORE_TEST_MAIN(TestSignalListExamples)
#include "tst_signal_list_examples.moc"
