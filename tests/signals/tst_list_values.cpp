// The values of a list's cells: numbers with either decimal mark, periods
// with every unit, rates, spreadsheet times; and the exact sums that make
// count × frequency equal to the list's records per second.

#include "support/lumetra_test_core.h"
#include "signals/exact_rate.h"
#include "signals/list_values.h"

#include <cmath>
#include <optional>

namespace {

// "none", the fraction's text, or "≈<double>" for a value held as a double.
QString shown(const std::optional<ExactRate>& value)
{
    if (!value)
        return QStringLiteral("none");
    // Seventeen significant digits are enough to tell any two doubles apart, and the sign in front
    // keeps a rounded value from passing for an exact one.
    if (!value->isExact())
        return QStringLiteral("≈") + QString::number(value->toDouble(), 'g', 17);
    return value->text();
}

} // namespace

// Expected values are written as reduced fractions and compared as text, so a result that is
// merely close fails. Tolerances appear only where the sum has had to leave fractions for doubles.
class TestListValues : public QObject {
    Q_OBJECT

private slots:
    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << "12" << "12";
        QTest::newRow("decimal comma") << "0,5" << "1/2";
        QTest::newRow("decimal point") << "0.5" << "1/2";
        QTest::newRow("no leading digit") << ".25" << "1/4";
        // 1.5e-3 is 15/10000, reduced to 3/2000; the exponent is applied to the fraction without
        // passing through a double.
        QTest::newRow("exponent") << "1.5e-3" << "3/2000";
        QTest::newRow("positive exponent") << "1E+2" << "100";
        QTest::newRow("plus sign") << "+3" << "3";
        QTest::newRow("blanks around") << "  7 " << "7";
        // The 17 digits stand over 10^17, and both numbers still fit in 64 bits.
        QTest::newRow("17 digits still exact") << "0.10000000000000001" << "10000000000000001/100000000000000000";
        // About 1.2e19 is past the signed 64-bit limit of some 9.2e18, so the value is kept as a
        // double instead of being refused.
        QTest::newRow("too many digits: a double") << "12345678901234567890" << "≈1.2345678901234567e+19";
        QTest::newRow("negative") << "-1" << "none";
        // Blanks are accepted around a number but not inside it, and a comma is a decimal mark,
        // never a group separator. A grouped number is refused rather than misread.
        QTest::newRow("digit groups") << "1 000" << "none";
        QTest::newRow("two marks") << "1,5,0" << "none";
        QTest::newRow("text") << "abc" << "none";
        QTest::newRow("empty") << "" << "none";
        // The largest double is about 1.8e308, so there is no fallback left and the text is
        // refused.
        QTest::newRow("beyond a double") << "1e400" << "none";
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(shown(ListValues::parseNumber(text)), expected);
    }

    void periods_data()
    {
        QTest::addColumn<QString>("text");
        // The seconds that a number without a unit of its own is worth, as a period header would
        // give them.
        QTest::addColumn<QString>("bareUnit");
        QTest::addColumn<QString>("seconds");
        QTest::newRow("500 ms") << "500 ms" << "1" << "1/2";
        QTest::newRow("500мс") << "500мс" << "1" << "1/2";
        QTest::newRow("MS upper case") << "1 MS" << "1" << "1/1000";
        QTest::newRow("30 s") << "30 s" << "1" << "30";
        QTest::newRow("30 с") << "30 с" << "1" << "30";
        QTest::newRow("2 sec") << "2 sec" << "1" << "2";
        QTest::newRow("2 сек.") << "2 сек." << "1" << "2";
        QTest::newRow("15 min") << "15 min" << "1" << "900";
        QTest::newRow("15 мин") << "15 мин" << "1" << "900";
        QTest::newRow("1 h") << "1 h" << "1" << "3600";
        QTest::newRow("1ч") << "1ч" << "1" << "3600";
        QTest::newRow("1 час") << "1 час" << "1" << "3600";
        QTest::newRow("1 d") << "1 d" << "1" << "86400";
        QTest::newRow("1 сут") << "1 сут" << "1" << "86400";
        QTest::newRow("bare decimal comma") << "0,5" << "1" << "1/2";
        // 250 × 1/1000 s is 1/4 s.
        QTest::newRow("bare number in ms") << "250" << "1/1000" << "1/4";
        QTest::newRow("a unit beats the header's") << "2 s" << "1/1000" << "2";
        // Zero is refused like a negative period: it has no inverse, so no rate could follow from
        // it.
        QTest::newRow("zero") << "0 s" << "1" << "none";
        QTest::newRow("negative") << "-1 s" << "1" << "none";
        QTest::newRow("unknown unit") << "5 parsecs" << "1" << "none";
        QTest::newRow("unit alone") << "ms" << "1" << "none";
    }
    void periods()
    {
        QFETCH(QString, text);
        QFETCH(QString, bareUnit);
        QFETCH(QString, seconds);
        // The data uses only "1" and "1/1000"; any other text in that column would silently be
        // taken as milliseconds.
        const ExactRate unit = bareUnit == QLatin1String("1") ? ExactRate::whole(1) : ExactRate::fraction(1, 1000);
        QCOMPARE(shown(ListValues::parsePeriod(text, unit)), seconds);
    }

    void rates_data()
    {
        // Each text goes through both parsers. parseRate refuses a period, while parseRateOrPeriod
        // inverts it: 500 ms is 1/2 s and gives 2 per second.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("rateOrPeriod");
        QTest::newRow("whole") << "10" << "10" << "10";
        QTest::newRow("decimal comma") << "2,5" << "5/2" << "5/2";
        QTest::newRow("Hz") << "10 Hz" << "10" << "10";
        QTest::newRow("Гц") << "10 Гц" << "10" << "10";
        QTest::newRow("a period") << "500 ms" << "none" << "2";
        QTest::newRow("an hour") << "1 ч" << "none" << "1/3600";
        // A lone h is an hour and must not be read as the start of Hz.
        QTest::newRow("an hour, Latin") << "1 h" << "none" << "1/3600";
        QTest::newRow("a day") << "1 d" << "none" << "1/86400";
        QTest::newRow("zero") << "0" << "none" << "none";
        QTest::newRow("text") << "often" << "none" << "none";
    }
    void rates()
    {
        QFETCH(QString, text);
        QFETCH(QString, rate);
        QFETCH(QString, rateOrPeriod);
        QCOMPARE(shown(ListValues::parseRate(text)), rate);
        QCOMPARE(shown(ListValues::parseRateOrPeriod(text)), rateOrPeriod);
    }

    void spreadsheetTimes_data()
    {
        // A spreadsheet holds a time as a fraction of a day, so one second is 1/86400 and one hour
        // 1/24.
        QTest::addColumn<double>("days");
        QTest::addColumn<QString>("seconds");
        QTest::newRow("0:00:01") << 1.0 / 86400 << "1";
        QTest::newRow("half a second") << 0.5 / 86400 << "1/2";
        QTest::newRow("1:00:00") << 1.0 / 24 << "3600";
        // 1/86400 has no exact double, yet the result must be exactly 1. The conversion therefore
        // has to settle on the plain fraction nearby, not on the double's own binary value.
        QTest::newRow("as a file stores 1 s") << 1.1574074074074073e-05 << "1";
        QTest::newRow("zero") << 0.0 << "none";
        QTest::newRow("negative") << -1.0 << "none";
    }
    void spreadsheetTimes()
    {
        QFETCH(double, days);
        QFETCH(QString, seconds);
        QCOMPARE(shown(ListValues::periodFromDays(days)), seconds);
    }

    void wholeNumbers()
    {
        QCOMPARE(ListValues::parseWholeNumber(u"16"), std::optional<qint64>(16));
        // What counts is the value, not the spelling: 16.0 is whole, while 16,5 is refused instead
        // of rounded.
        QCOMPARE(ListValues::parseWholeNumber(u"16.0"), std::optional<qint64>(16));
        QCOMPARE(ListValues::parseWholeNumber(u"16,5"), std::optional<qint64>());
        QCOMPARE(ListValues::parseWholeNumber(u"x"), std::optional<qint64>());
    }

    // 1000 hourly signals make exactly 1000/3600 records per second, and each
    // of them exactly the double nearest 1/3600, not a sum's rounding.
    void sumsStayExact()
    {
        RateSum sum;
        const ExactRate hourly = ExactRate::fraction(1, 3600);
        for (int i = 0; i < 1000; ++i)
            sum.add(hourly);
        // 1000/3600 reduces to 5/18, and dividing that by 1000 signals gives back 1/3600.
        QCOMPARE(sum.total().text(), QStringLiteral("5/18"));
        QCOMPARE(sum.mean(1000).text(), QStringLiteral("1/3600"));
        QCOMPARE(sum.mean(1000).toDouble(), 1.0 / 3600.0);

        RateSum mixed; // 3 s and 7 s periods: 100/3 + 100/7 = 1000/21
        // The second argument is how many signals share the rate, so 100 of them need one call.
        mixed.add(ExactRate::fraction(1, 3), 100);
        mixed.add(ExactRate::fraction(1, 7), 100);
        QCOMPARE(mixed.total().text(), QStringLiteral("1000/21"));
        // 1000/21 over 200 signals is 5/21.
        QCOMPARE(mixed.mean(200).text(), QStringLiteral("5/21"));
    }

    // Periods of many primes no longer fit a fraction: the double sum then
    // carries on, compensated, and count × frequency still gives the total.
    void sumsBeyondFractions()
    {
        // The common denominator of these sixteen primes is their product, around 10^34, far
        // beyond 64 bits.
        const int primes[] = {101, 103, 107, 109, 113, 127, 131, 137, 139, 149, 151, 157, 163, 167, 173, 179};
        RateSum sum;
        long double reference = 0.0L;
        for (int round = 0; round < 500; ++round) {
            for (int p : primes) {
                sum.add(ExactRate::fraction(1, p));
                reference += 1.0L / p;
            }
        }
        // Makes sure the sum really left fractions; otherwise the checks below would not test the
        // double path.
        QVERIFY(!sum.total().isExact());
        const qint64 count = 500 * qint64(std::size(primes));
        QVERIFY(std::fabs(double(sum.total().toDouble() - reference)) < 1e-12);
        // The count is 8000. Dividing by it and multiplying back rounds again, hence a tolerance
        // ten times wider than for the total.
        QVERIFY(std::fabs(sum.mean(count).toDouble() * double(count) - double(reference)) < 1e-11);
    }

    void fractionArithmetic()
    {
        QCOMPARE((ExactRate::fraction(1, 2) + ExactRate::fraction(1, 3)).text(), QStringLiteral("5/6"));
        QCOMPARE(ExactRate::fraction(6, 4).text(), QStringLiteral("3/2"));
        QCOMPARE(ExactRate::fraction(1, 3600).inverse().text(), QStringLiteral("3600"));
        QCOMPARE(ExactRate::fraction(2, 3).times(3).text(), QStringLiteral("2"));
        QCOMPARE(ExactRate::fraction(2, 3).dividedBy(4).text(), QStringLiteral("1/6"));
        // Overflow falls back to a double, not a wrapped integer.
        const ExactRate huge = ExactRate::whole(Q_INT64_C(4000000000000000000));
        // Two of them make 8e18, which still fits in 64 bits; the third brings 1.2e19 and the
        // overflow.
        QVERIFY(!(huge + huge + huge).isExact());
        // 1.2e19 is exactly representable as a double, so it can be compared without a tolerance.
        QCOMPARE((huge + huge + huge).toDouble(), 1.2e19);
    }
};

LUMETRA_CORE_TEST_MAIN(TestListValues)
#include "tst_list_values.moc"
