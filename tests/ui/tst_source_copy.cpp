// Copying the sources of one format into the other: rows and alarms carried
// over, values brought into the target's ranges and listed.

#include "support/lumetra_test.h"
#include "core/sizing_model.h"
#include "core/source_copy.h"
#include "ui/tabs/source_copy_action.h"

// The first three tests call SourceCopying::copySources directly and check both halves of its
// result, the inputs made for the target format and the list of clamped values. The last one goes
// through the model and the message boxes, so it depends on the answerer being emptied by init().
class TestSourceCopy : public QObject {
    Q_OBJECT
private slots:
    void init() { LumetraTest::ModalAnswerer::instance().reset(); }

    void fourXIntoThreeX()
    {
        FormatInputs origin = FormatInputs::defaults(StorageFormat::Format4X);
        origin.sources.clear();
        SourceInputs first = SourceInputs::withDefaults(StorageFormat::Format4X, 1);
        first.dataTypes["string"] = {50, 2.0, 5000}; // 3X allows 1000 at most
        first.dataTypes["bool"] = {7, 3.5, 0};
        first.alarmsEnabled = true;
        first.alarmFrequency = 12.0;
        // Number 3 straight after number 1 leaves a gap, so the check of b.number shows that
        // numbers are carried over and not reassigned by position.
        SourceInputs third = SourceInputs::withDefaults(StorageFormat::Format4X, 3);
        third.dataTypes["int8"] = {10, 1000.0, 0};
        third.alarmFrequency = 42.0; // kept while alarms are off
        origin.sources = {first, third};

        FormatInputs target = FormatInputs::defaults(StorageFormat::Format3X);
        // Two marks on the target: the depth of 77 lies outside the sources and must survive,
        // while the redundancy of 4 sits in a source that is replaced and must not leak into the
        // copy, which comes out with 1.
        target.database3X.storageDepth = 77;
        target.sources.first().redundancy = 4;
        const SourceCopy copy = SourceCopying::copySources(origin, target);

        QCOMPARE(copy.inputs.format, StorageFormat::Format3X);
        QCOMPARE(copy.inputs.database3X.storageDepth, 77);
        QCOMPARE(copy.inputs.sources.size(), 2);
        const SourceInputs& a = copy.inputs.sources.at(0);
        QCOMPARE(a.number, 1);
        QCOMPARE(a.redundancy, 1);
        QCOMPARE(a.dataTypes.value("string"), (DataTypeInput{50, 2.0, 1000}));
        QCOMPARE(a.dataTypes.value("bool"), (DataTypeInput{7, 3.5, 0}));
        QVERIFY(a.alarmsEnabled);
        QCOMPARE(a.alarmFrequency, 12.0);
        const SourceInputs& b = copy.inputs.sources.at(1);
        QCOMPARE(b.number, 3);
        QCOMPARE(b.dataTypes.value("int8"), (DataTypeInput{10, 1000.0, 0}));
        QVERIFY(!b.alarmsEnabled);
        QCOMPARE(b.alarmFrequency, 42.0);
        QCOMPARE(b.dataTypes.keys(), a.dataTypes.keys());

        // The string length is the one value out of range, 5000 brought down to 1000, so there is
        // one entry. It holds the source number, the row, the field and the values before and
        // after. 3.5, 1000.0 and 12.0 pass unlisted.
        QCOMPARE(copy.clamped.size(), 1);
        const ClampedValue expected{1, QStringLiteral("string"), ClampedValue::Field::StringLength, 5000.0, 1000.0};
        QCOMPARE(copy.clamped.first(), expected);
        // The copy runs.
        QVERIFY(SizingCalculation::calculate(copy.inputs).report.totalSize > 0.0);
    }

    void threeXIntoFourX()
    {
        FormatInputs origin = FormatInputs::defaults(StorageFormat::Format3X);
        // The redundancy of 3 comes out as 1 in the 4X copy, yet the three clamped entries below
        // do not mention it: dropping it does not count as clamping.
        origin.sources.first().redundancy = 3;
        origin.sources.first().dataTypes["string"] = {9, 1.0, 1000};
        // Values no tab would let through are brought into range as well.
        origin.sources.first().dataTypes["int2"] = {20000000, 0.00001, 0};
        origin.sources.first().alarmSize = 20000.0;

        const SourceCopy copy = SourceCopying::copySources(origin, FormatInputs::defaults(StorageFormat::Format4X));
        const SourceInputs& source = copy.inputs.sources.first();
        QCOMPARE(source.redundancy, 1);
        QCOMPARE(source.dataTypes.value("string"), (DataTypeInput{9, 1.0, 1000}));
        QCOMPARE(source.dataTypes.value("int2"), (DataTypeInput{10000000, 0.0001, 0}));
        QCOMPARE(source.alarmSize, 10000.0);
        // The int2 row gives two entries, 20000000 → 10000000 for the count and 0.00001 → 0.0001
        // for the frequency, and the alarm size gives the third, 20000 → 10000. The order is fixed
        // too: the row's fields first, then the source's own value.
        QCOMPARE(copy.clamped.size(), 3);
        QCOMPARE(copy.clamped.at(0).field, ClampedValue::Field::Count);
        QCOMPARE(copy.clamped.at(1).field, ClampedValue::Field::Frequency);
        QCOMPARE(copy.clamped.at(2).field, ClampedValue::Field::AlarmSize);
        // An alarm size belongs to the source and not to a row, so its entry names no data type.
        QVERIFY(copy.clamped.at(2).dataType.isEmpty());
    }

    // Copying there and back keeps what both ranges allow.
    void roundTrip()
    {
        FormatInputs origin = FormatInputs::defaults(StorageFormat::Format4X);
        origin.sources.append(SourceInputs::withDefaults(StorageFormat::Format4X, 5));
        origin.sources.last().dataTypes["string"] = {3, 4.0, 999};
        origin.sources.last().name = QStringLiteral("ПЛК «Север»");
        const SourceCopy there = SourceCopying::copySources(origin, FormatInputs::defaults(StorageFormat::Format3X));
        // The origin is also the target here, so its database settings are in place already and
        // comparing the whole inputs turns on the sources alone: the number 5, the name and the
        // length of 999, just inside the 3X limit.
        const SourceCopy back = SourceCopying::copySources(there.inputs, origin);
        QVERIFY(there.clamped.isEmpty());
        QVERIFY(back.clamped.isEmpty());
        QCOMPARE(back.inputs, origin);
    }

    // The tab's action: asks, replaces through the model, names what changed.
    void actionAsksFirstAndListsClampedValues()
    {
        auto& answerer = LumetraTest::ModalAnswerer::instance();
        SizingModel model;
        FormatInputs origin = model.inputs(StorageFormat::Format4X);
        origin.sources.first().dataTypes["string"] = {5, 1.0, 4000};
        origin.sources.append(SourceInputs::withDefaults(StorageFormat::Format4X, 2));
        model.setInputs(origin);
        const FormatInputs before = model.inputs(StorageFormat::Format3X);

        // Refusing must make run() return false and leave the 3X inputs as they were. That also
        // keeps `before` valid as the target for the list rebuilt at the end.
        answerer.expectMessageBox(QStringLiteral("Нет"));
        QVERIFY(!SourceCopyAction::run(nullptr, model, StorageFormat::Format3X));
        QCOMPARE(model.inputs(StorageFormat::Format3X), before);
        QVERIFY(answerer.records().first().text.contains(QStringLiteral("Заменить источники вкладки 3X")));

        // Accepting leads to two boxes, the question and then the notice about the length cut from
        // 4000 to 1000. Both answers are queued in that order before run(), which meets the boxes
        // while it is working.
        answerer.expectMessageBox(QStringLiteral("Да"));
        answerer.expectMessageBox(QStringLiteral("Ок"));
        QVERIFY(SourceCopyAction::run(nullptr, model, StorageFormat::Format3X));
        QCOMPARE(answerer.pendingCount(), 0);
        QCOMPARE(model.inputs(StorageFormat::Format3X).sources.size(), 2);
        QCOMPARE(model.inputs(StorageFormat::Format3X).sources.first().dataTypes.value("string").stringLength, 1000);
        const LumetraTest::MessageBoxRecord& notice = answerer.records().last();
        QCOMPARE(notice.icon, QMessageBox::Warning);
        QCOMPARE(SourceCopyAction::clampedList(SourceCopying::copySources(origin, before).clamped),
                 QStringLiteral("Источник 1, длина строки string: 4000 → 1000"));
    }
};

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included after it.
LUMETRA_TEST_MAIN(TestSourceCopy)
#include "tst_source_copy.moc"
