// The table of input ranges is what the window's fields accept: a project
// file or the command line can then hold no value the tabs could not show.

#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "core/input_ranges.h"
#include "support/lumetra_test.h"
#include "storage/settings_manager.h"

#include <QDoubleSpinBox>
#include <QSpinBox>

#include <memory>

// Checks that the number fields of the 4X and 3X tabs have the minimum, maximum and decimals the
// InputRanges table gives them. The data function makes one row for each pair of format and field,
// naming the field by the object name of its widget; the test then builds a fresh tab for that
// row, without a window, and looks the widget up by that name. The macro lets an InputRange be
// held in a QVariant, which a QTest data column needs.
Q_DECLARE_METATYPE(InputRange)

class TestInputRanges : public QObject {
    Q_OBJECT

private slots:
    void tabFieldsUseTheTable_data()
    {
        using namespace InputRanges;
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("field");
        QTest::addColumn<InputRange>("range");
        for (const char* format : {"4X", "3X"}) {
            const StorageFormat f = *storageFormatFromName(QLatin1String(format));
            // The names are built from the type table's keys, so a type added there is tested
            // without a new row here: key int8 gives count_int8 and frequency_int8.
            for (const DataTypeConfig& config : dataTypeTable(f)) {
                QTest::addRow("%s count_%s", format, qPrintable(config.key))
                    << format << "count_" + config.key << kSignalCount;
                QTest::addRow("%s frequency_%s", format, qPrintable(config.key))
                    << format << "frequency_" + config.key << kDataTypeFrequency;
            }
            QTest::addRow("%s length_string", format) << format << "length_string" << stringLength(f);
            QTest::addRow("%s alarmFrequency", format) << format << "alarmFrequency" << kAlarmFrequency;
            QTest::addRow("%s alarmSize", format) << format << "alarmSize" << kAlarmSize;
            QTest::addRow("%s redundancy", format) << format << "redundancy" << kRedundancy;
        }
        QTest::newRow("4X chunkSize") << "4X" << "chunkSize" << kChunkSize;
        QTest::newRow("4X storageDepth") << "4X" << "storageDepth" << kStorageDepth4X;
        QTest::newRow("4X maxCacheSize") << "4X" << "maxCacheSize" << kMaxCacheSize;
        QTest::newRow("3X storageDepth") << "3X" << "storageDepth" << kStorageDepth3X;
        QTest::newRow("3X activeStorageDepth") << "3X" << "activeStorageDepth" << kActiveStorageDepth;
        QTest::newRow("3X compressRatio") << "3X" << "compressRatio" << kCompressRatio;
        QTest::newRow("3X storageTime") << "3X" << "storageTime" << kStorageTime;
        QTest::newRow("3X duration") << "3X" << "duration" << kDuration;
    }

    void tabFieldsUseTheTable()
    {
        QFETCH(QString, format);
        QFETCH(QString, field);
        QFETCH(InputRange, range);
        auto settings = std::make_shared<SettingsManager>();
        std::unique_ptr<CalculationTabBase> tab;
        if (format == QLatin1String("4X"))
            tab = std::make_unique<CalculationTab4X>();
        else
            tab = std::make_unique<CalculationTab3X>();

        // Neither spin box class derives from the other, so a field is found by one of the two
        // lookups at most; a renamed field is found by neither and fails by name below.
        if (auto* box = tab->findChild<QDoubleSpinBox*>(field)) {
            QCOMPARE(box->minimum(), range.minimum);
            QCOMPARE(box->maximum(), range.maximum);
            QCOMPARE(box->decimals(), range.decimals);
        } else if (auto* box = tab->findChild<QSpinBox*>(field)) {
            QCOMPARE(double(box->minimum()), range.minimum);
            QCOMPARE(double(box->maximum()), range.maximum);
            // A QSpinBox holds whole numbers only, so a range with decimals could not be typed
            // into it in full.
            QCOMPARE(range.decimals, 0);
        } else {
            QFAIL(qPrintable("no field " + field));
        }
    }
};

LUMETRA_TEST_MAIN(TestInputRanges)
#include "tst_input_ranges.moc"
