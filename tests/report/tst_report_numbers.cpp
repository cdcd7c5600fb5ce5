// Numbers as the report prints them: rounded up at the last decimal, the
// values that are no number, and sizes with their gigabytes or terabytes.

#include "support/lumetra_test_core.h"

#include "report/report_numbers.h"

#include <limits>
#include <memory>

namespace {

// Checks the text that ReportNumbers makes from doubles and counts, one table row per case. QtTest
// runs each slot ending in _data first and then calls the slot of the same name once per row,
// where QFETCH reads the columns back by name and type. Number formatting and table cells are
// tested apart, since only the cells group digits and add an approximate larger unit. Rows that
// need English hold a catalogue for the length of one call; the others run without it.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

// Null means no catalogue, which gives the Russian units. The caller must keep the pointer in a
// variable, because a discarded result would destroy the catalogue before the comparisons run.
std::unique_ptr<LumetraTest::EnglishCatalogue> languageScope(bool english)
{
    return english ? std::make_unique<LumetraTest::EnglishCatalogue>() : nullptr;
}

} // namespace

class TestReportNumbers : public QObject {
    Q_OBJECT

private slots:
    void isValidNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("valid");

        QTest::newRow("zero") << 0.0 << true;
        QTest::newRow("negative") << -12.5 << true;
        QTest::newRow("largest") << std::numeric_limits<double>::max() << true;
        QTest::newRow("denormal") << std::numeric_limits<double>::denorm_min() << true;
        QTest::newRow("NaN") << kNaN << false;
        QTest::newRow("infinity") << kInfinity << false;
        QTest::newRow("minus infinity") << -kInfinity << false;
    }

    void isValidNumber()
    {
        QFETCH(double, value);
        QFETCH(bool, valid);
        QCOMPARE(ReportNumbers::isValidNumber(value), valid);
    }

    void formatNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QString>("expected");

        QTest::newRow("rounds up at last decimal") << 2.001 << 2 << QStringLiteral("2.01");
        QTest::newRow("half up, precision 0") << 1.5 << 0 << QStringLiteral("2");
        // Rounding goes up in value, not away from zero: -1.5 becomes -1, just as 1.5 becomes 2.
        QTest::newRow("negative half towards plus infinity") << -1.5 << 0 << QStringLiteral("-1");
        // In doubles this sum lies slightly above 0.3, so a bare ceiling would print 0.31. The
        // rounding has to forgive such noise.
        QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << 2 << QStringLiteral("0.30");
        QTest::newRow("tiny excess rounds up") << 2.000001 << 2 << QStringLiteral("2.01");
        // Together with the row above this brackets the tolerance: at two decimals an excess of
        // 0.000001 still counts, one of 0.0000000001 does not.
        QTest::newRow("excess below tolerance") << 2.0000000001 << 2 << QStringLiteral("2.00");
        QTest::newRow("whole number") << 128.0 << 0 << QStringLiteral("128");
        QTest::newRow("no grouping") << 1234567.891 << 1 << QStringLiteral("1234567.9");
        QTest::newRow("precision 10") << 0.5 << 10 << QStringLiteral("0.5000000000");
        QTest::newRow("negative value") << -2.456 << 2 << QStringLiteral("-2.45");
        // Rounding -0.1 hundredths up gives a negative zero, whose sign must not reach the text.
        QTest::newRow("tiny negative is zero, no minus") << -0.001 << 2 << QStringLiteral("0.00");
        QTest::newRow("NaN") << kNaN << 2 << QStringLiteral("N/A");
        QTest::newRow("infinity") << kInfinity << 2 << QStringLiteral("∞");
        QTest::newRow("minus infinity") << -kInfinity << 0 << QStringLiteral("-∞");
        // Scaling 1e300 by 10^10 would overflow a double to infinity, so the value must be printed
        // without that step.
        QTest::newRow("huge value keeps its digits") << 1e300 << 10 << QString::number(1e300, 'f', 10);
    }

    void formatNumber()
    {
        QFETCH(double, value);
        QFETCH(int, precision);
        QFETCH(QString, expected);
        QCOMPARE(ReportNumbers::formatNumber(value, precision), expected);
    }

    void formatNumberOutOfRangePrecision_data()
    {
        QTest::addColumn<int>("precision");
        QTest::newRow("-1") << -1;
        QTest::newRow("11") << 11;
    }

    void formatNumberOutOfRangePrecision()
    {
        QFETCH(int, precision);
        // The expectation has to be set before the call that logs, and the test fails if the
        // message never comes. The result 3.15 then shows both the fallback to two decimals and
        // the rounding up.
        QTest::ignoreMessage(QtDebugMsg,
                             qPrintable(QStringLiteral("Недопустимая точность: %1 использование значения по умолчанию 2")
                                            .arg(precision)));
        QCOMPARE(ReportNumbers::formatNumber(3.14159, precision), QStringLiteral("3.15"));
    }

    // The tables' cells: grouped, the unit in the header, the approximation
    // from the unrounded MB; the formula lines' numbers stay plain.
    void tableCells_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<double>("size");
        QTest::addColumn<QString>("expected");

        QTest::newRow("MB only") << false << 512.0 << QStringLiteral("512.00");
        QTest::newRow("GB part") << false << 2048.0 << QStringLiteral("2\u202F048.00 (~2.00 ГБ)");
        QTest::newRow("TB part, no GB part") << false << 3145728.0 << QStringLiteral("3\u202F145\u202F728.00 (~3.00 ТБ)");
        // Each part is rounded up from the raw size: 1536.123 gives 1536.13 MB, and 1536.123 /
        // 1024 = 1.50012 gives 1.51.
        QTest::newRow("both parts rounded up") << false << 1536.123 << QStringLiteral("1\u202F536.13 (~1.51 ГБ)");
        // The cell shows 1024.00 yet has no GB part, because 1023.999 itself is still below 1024.
        QTest::newRow("threshold uses unrounded value") << false << 1023.999 << QStringLiteral("1\u202F024.00");
        QTest::newRow("English TB") << true << 3145728.0 << QStringLiteral("3\u202F145\u202F728.00 (~3.00 TB)");
    }

    void tableCells()
    {
        QFETCH(bool, english);
        QFETCH(double, size);
        QFETCH(QString, expected);
        const auto scope = languageScope(english);
        if (scope)
            QVERIFY(scope->isLoaded());
        QCOMPARE(ReportNumbers::sizeCell(size), expected);
        // The narrow no-break space groups the digits and an ordinary space precedes the bracket,
        // so cutting at the first ordinary space leaves the number alone: "2048.00" once the
        // grouping is removed.
        QCOMPARE(ReportNumbers::formatNumber(size, 2), QString(expected.section(QLatin1Char(' '), 0, 0)).remove(QChar(0x202F)));
        QCOMPARE(ReportNumbers::tableNumber(size, 2), expected.section(QLatin1Char(' '), 0, 0));
        // These two inputs don't depend on the row, so they're compared with and without the
        // English catalogue and must group alike.
        QCOMPARE(ReportNumbers::tableCount(1234567), QStringLiteral("1\u202F234\u202F567"));
        QCOMPARE(ReportNumbers::formatFrequency(1234.5), QStringLiteral("1\u202F234.50"));
    }
};

LUMETRA_CORE_TEST_MAIN(TestReportNumbers)
#include "tst_report_numbers.moc"
