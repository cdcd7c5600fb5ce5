// The one rule every figure a person reads is written by: rounded up at the
// last decimal unless within 0.00001 of it, the GB/TB approximation from the
// unrounded MB, digits grouped by U+202F, '.' as the point in every language.

#include "core/figure_format.h"
#include "support/lumetra_test_core.h"

#include <QLocale>

#include <limits>

namespace {
// Tests write the narrow no-break space as '_' for legibility.
QString plain(const QString& withUnderscores)
{
    // replace() edits in place, so it works on a copy. Text without an underscore, such as N/A,
    // comes back unchanged.
    QString text = withUnderscores;
    return text.replace(QLatin1Char('_'), FigureFormat::kGroupSeparator);
}
} // namespace

// The tables give the expected text for single values, and megabytes() also checks that sizeCell,
// size, megabytes and shown agree with each other on every row.
class TestFigureFormat : public QObject {
    Q_OBJECT
private slots:
    void megabytes_data()
    {
        QTest::addColumn<double>("mb");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("ungrouped");

        QTest::newRow("whole hundredths stay") << 12.34 << "12.34" << "12.34";
        // The sum is 0.30000000000000004, so rounding up without a tolerance would show 0.31.
        QTest::newRow("binary noise below a hundredth stays") << 0.1 + 0.2 << "0.30" << "0.30";
        QTest::newRow("within the tolerance above") << 2.0000000001 << "2.00" << "2.00";
        // The tolerance is measured in units of the last decimal, not in MB. This value is
        // 200.0001 hundredths, 0.0001 over and so past 0.00001, and becomes 201; the row above is
        // only 0.00000001 over.
        QTest::newRow("just above a hundredth rounds up") << 2.000001 << "2.01" << "2.01";
        QTest::newRow("just below a hundredth rounds up") << 12.349999 << "12.35" << "12.35";
        QTest::newRow("half a hundredth up, not to nearest") << 12.341 << "12.35" << "12.35";
        QTest::newRow("zero") << 0.0 << "0.00" << "0.00";
        // Rounding -0.1 hundredths up gives negative zero, whose sign must not be printed.
        QTest::newRow("tiny negative is no -0.00") << -0.001 << "0.00" << "0.00";
        // Up means towards plus infinity: -123.4 hundredths become -123, not -124.
        QTest::newRow("negative towards plus infinity") << -1.234 << "-1.23" << "-1.23";
        // 245931.25 hundredths go up to 245932, and 2459.3125 / 1024 = 2.4017 goes up to 2.41.
        QTest::newRow("thousands grouped") << 2459.3125 << "2_459.32 (~2.41 ГБ)" << "2459.32 (~2.41 ГБ)";
        // The unrounded value decides whether an approximation is shown: 1023.999 is below 1024
        // although it is displayed as 1024.00.
        QTest::newRow("below a GB: no approximation, unrounded") << 1023.999 << "1_024.00" << "1024.00";
        QTest::newRow("exactly one GB") << 1024.0 << "1_024.00 (~1.00 ГБ)" << "1024.00 (~1.00 ГБ)";
        // 1048575 / 1024 = 1023.999, shown as 1024.00. The unit is chosen before rounding, so it
        // does not move on to TB.
        QTest::newRow("just below a TB stays in GB") << 1048575.0 << "1_048_575.00 (~1_024.00 ГБ)"
                                                     << "1048575.00 (~1024.00 ГБ)";
        QTest::newRow("exactly one TB") << 1048576.0 << "1_048_576.00 (~1.00 ТБ)" << "1048576.00 (~1.00 ТБ)";
        // The approximation from the unrounded MB: 163350025.9855 / 1048576 = 155.7827…
        QTest::newRow("3X of the forty sources") << 163350025.985526 << "163_350_025.99 (~155.79 ТБ)"
                                                 << "163350025.99 (~155.79 ТБ)";
        QTest::newRow("4X total of the forty sources") << 368804563.4619942 << "368_804_563.47 (~351.72 ТБ)"
                                                       << "368804563.47 (~351.72 ТБ)";
        // TB is the last step: 3337.87 is grouped like any other figure instead of taking a larger
        // unit.
        QTest::newRow("thousands of TB") << 3.5e9 << "3_500_000_000.00 (~3_337.87 ТБ)"
                                         << "3500000000.00 (~3337.87 ТБ)";
    }

    void megabytes()
    {
        QFETCH(double, mb);
        QFETCH(QString, cell);
        QFETCH(QString, ungrouped);
        QCOMPARE(FigureFormat::sizeCell(mb), plain(cell));
        QCOMPARE(FigureFormat::sizeCell(mb, FigureFormat::Grouping::None), ungrouped);
        // Running text puts the unit after the MB figure, before the approximation.
        const QString figure = plain(cell).section(QLatin1Char(' '), 0, 0);
        // The figure is cut at the first ordinary space. The group separator is a different
        // character, so a grouped number stays whole.
        QVERIFY(FigureFormat::size(mb).startsWith(figure + QStringLiteral(" МБ")));
        // The 3 skips the space and the two letters of the unit. What remains must equal the rest
        // of the cell, which is empty below 1024 MB.
        QCOMPARE(FigureFormat::size(mb).mid(figure.size() + 3), plain(cell).mid(figure.size()));
        // The shown value is the figure the text reads.
        QCOMPARE(FigureFormat::megabytes(FigureFormat::shown(mb, 2)), FigureFormat::megabytes(mb));
    }

    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("expected");
        QTest::newRow("precision 0 rounds up") << 1.5 << 0 << "2";
        QTest::newRow("precision 0 negative") << -1.5 << 0 << "-1";
        QTest::newRow("four decimals") << 0.00031 << 4 << "0.0004";
        QTest::newRow("big whole") << 1234567.0 << 0 << "1_234_567";
        // A precision of 11 falls back to two decimals: 100.1 hundredths go up to 101.
        QTest::newRow("out-of-range precision gives 2") << 1.001 << 11 << "1.01";
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 2 << "N/A";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 2 << "∞";
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << 2 << "-∞";
        // Past 9e15 units there is no fraction left to round.
        QTest::newRow("beyond exact units") << 1.0e17 << 2 << "100_000_000_000_000_000.00";
    }

    void numbers()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, expected);
        QCOMPARE(FigureFormat::number(value, decimals), plain(expected));
    }

    void countsAndGrouping()
    {
        QCOMPARE(FigureFormat::count(0), QStringLiteral("0"));
        QCOMPARE(FigureFormat::count(999), QStringLiteral("999"));
        QCOMPARE(FigureFormat::count(1000), plain("1_000"));
        // The minus sign is not counted as a digit, so no separator follows it.
        QCOMPARE(FigureFormat::count(-122480), plain("-122_480"));
        QCOMPARE(FigureFormat::count(122480, FigureFormat::Grouping::None), QStringLiteral("122480"));
        QCOMPARE(FigureFormat::grouped(QStringLiteral("1234567.891")), plain("1_234_567.891"));
        QCOMPARE(FigureFormat::grouped(QStringLiteral("N/A")), QStringLiteral("N/A"));
        // The unit depends on the magnitude; compared with its sign, -2048 would fall below 1024
        // and get no approximation.
        QCOMPARE(FigureFormat::approximation(-2048.0), QStringLiteral("~-2.00 ГБ"));
        QVERIFY(FigureFormat::approximation(std::numeric_limits<double>::quiet_NaN()).isEmpty());
    }

    // Whatever the locale, the point is '.'; in English the units are.
    void languageAndLocale()
    {
        const QLocale previous;
        // German writes a comma as the decimal point and a dot between groups, so any use of the
        // default locale would show in the next check. The default is process-wide, hence the
        // saved copy.
        QLocale::setDefault(QLocale(QLocale::German));
        QCOMPARE(FigureFormat::sizeCell(1536.125), plain("1_536.13 (~1.51 ГБ)"));
        QLocale::setDefault(previous);

        // Has to be in place before the English texts are requested; the checks above expect the
        // Cyrillic units.
        LumetraTest::EnglishCatalogue english;
        QVERIFY(english.isLoaded());
        QCOMPARE(FigureFormat::size(3145728.0), plain("3_145_728.00 MB (~3.00 TB)"));
        QCOMPARE(FigureFormat::size(2048.0), plain("2_048.00 MB (~2.00 GB)"));
        QVERIFY(FigureFormat::binaryUnitsNote().contains(plain("1 MB = 1_048_576 bytes")));
        QVERIFY(!FigureFormat::roundingNote().isEmpty());
    }
};

LUMETRA_CORE_TEST_MAIN(TestFigureFormat)
#include "tst_figure_format.moc"
