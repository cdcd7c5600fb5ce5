/*
 * Pins down how numbers and formulas are turned into text: formatNumber rounds up at the last
 * decimal asked for, and FormulaBuilder gathers values, operators and plain text into one string.
 * The _data functions supply rows to the tests of the same name, which compare the finished text
 * exactly. Builder calls can be chained, and str() gives what has been gathered so far. The locale
 * test changes a setting of the whole process and restores it before checking its result.
 */
#include "support/lumetra_test_core.h"
#include "core/memory_calculator.h"

#include <QtTest/QtTest>

#include <locale>
#include <string>

using MemoryCalc::Utils::FormulaBuilder;
using MemoryCalc::Utils::formatNumber;

class TestFormulaBuilder : public QObject {
    Q_OBJECT

private slots:

    void formatNumberRoundsUpAtLastDecimal_data();
    void formatNumberRoundsUpAtLastDecimal();
    void formatNumberIgnoresGlobalLocale();
    void frequencyKeepsItsDigits_data();
    void frequencyKeepsItsDigits();
    void builderAppendsOperatorsAndValues();
    void builderMultiplySignIsFourUtf8Bytes();
};

void TestFormulaBuilder::formatNumberRoundsUpAtLastDecimal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole, two decimals") << 1157.0 << 2 << "1157.00";
    QTest::newRow("whole, no decimals") << 86400.0 << 0 << "86400";
    QTest::newRow("three, no decimals") << 3.0 << 0 << "3";
    QTest::newRow("zero") << 0.0 << 2 << "0.00";
    QTest::newRow("negative zero prints as zero") << -0.0 << 2 << "0.00";
    // Scaled by 100 this is -0.4, whose ceiling is negative zero, so the sign has to be dropped
    // after rounding as well as for a negative zero passed in.
    QTest::newRow("small negative rounds up to zero") << -0.004 << 2 << "0.00";
    QTest::newRow("exact two decimals kept") << 12.34 << 2 << "12.34";
    // 12.341 scales to 1234.1, goes up to 1235 and prints as 12.35, where rounding to nearest
    // would give 12.34.
    QTest::newRow("third decimal rounds up") << 12.341 << 2 << "12.35";
    QTest::newRow("fraction rounds up to one") << 0.4 << 0 << "1";
    QTest::newRow("tiny fraction rounds up") << 0.001 << 2 << "0.01";
    // Up means toward plus infinity, not away from zero: -123.4 becomes -123.
    QTest::newRow("negative rounds toward plus infinity") << -1.234 << 2 << "-1.23";
    QTest::newRow("negative half rounds toward plus infinity") << -2.675 << 2 << "-2.67";
    QTest::newRow("above tolerance rounds up") << 5.0000000001 << 2 << "5.01";
    // Rounding up ignores the tiny excess left by binary arithmetic. Here the scaled value is
    // 100.000000002, and the excess of 2e-9 still counts; in the next row it is about 1e-11 and is
    // dropped.
    QTest::newRow("just above tolerance rounds up") << 1.00000000002 << 2 << "1.01";
    QTest::newRow("below tolerance kept") << 1.0000000000001 << 2 << "1.00";
    QTest::newRow("below tolerance from underneath kept") << 1.9999999999999 << 2 << "2.00";
    QTest::newRow("2.675 rounds up") << 2.675 << 2 << "2.68";
    QTest::newRow("2.6749999999999 rounds up") << 2.6749999999999 << 2 << "2.68";
    QTest::newRow("one decimal rounds up") << 1157.25 << 1 << "1157.3";
    QTest::newRow("one decimal exact") << 25.0 << 1 << "25.0";
    // From 2^52 on a double has no fractional bits, so there is nothing to round and the digits
    // must come out untouched. In the next row only the value scaled by 100 passes that limit.
    QTest::newRow("2^52 + 1 unchanged") << 4503599627370497.0 << 0 << "4503599627370497";
    QTest::newRow("scaled beyond 2^52 unchanged") << 45035996273704.97 << 2 << "45035996273704.97";
    QTest::newRow("huge") << 1e20 << 0 << "100000000000000000000";
    QTest::newRow("huge negative") << -1e18 << 2 << "-1000000000000000000.00";
    QTest::newRow("no digit grouping") << 1234567.891 << 2 << "1234567.90";
}

void TestFormulaBuilder::formatNumberRoundsUpAtLastDecimal()
{
    QFETCH(double, value);
    QFETCH(int, precision);
    QFETCH(QString, expected);

    QCOMPARE(QString::fromStdString(formatNumber(value, precision)), expected);
}

namespace {
// Decimal comma and grouping, as many desktop locales have.
class CommaNumpunct : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Each character is a group size as a number, so "\3" means groups of three. With this facet a
    // stream would print 1234567.90 as 1.234.567,90.
    std::string do_grouping() const override { return "\3"; }
};
} // namespace

void TestFormulaBuilder::formatNumberIgnoresGlobalLocale()
{
    // The new locale owns the facet and deletes it, so there is no delete here. The old locale is
    // restored before the comparison, which returns from the test on failure.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
    const std::string text = formatNumber(1234567.891, 2);
    std::locale::global(previous);
    QCOMPARE(QString::fromStdString(text), QString("1234567.90"));
}

// Slow signals print with the decimals they need; what the usual decimals
// show exactly, or with two significant digits, prints as before.
void TestFormulaBuilder::frequencyKeepsItsDigits_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("precision");
    QTest::addColumn<QString>("expected");

    // One decimal would round this up to 0.1, far from the real value, so more decimals are used
    // than asked for.
    QTest::newRow("one record an hour") << 0.0003 << 1 << "0.0003";
    QTest::newRow("smallest frequency") << 0.0001 << 2 << "0.0001";
    QTest::newRow("two signals every 800 s") << 0.0025 << 2 << "0.0025";
    QTest::newRow("a tenth, exact at one decimal") << 0.1 << 1 << "0.1";
    QTest::newRow("whole number keeps its decimals") << 1157.0 << 2 << "1157.00";
    QTest::newRow("large value rounds up as before") << 1157.25 << 1 << "1157.3";
    // 0.34 already has two significant digits, so the value is not extended to 0.333.
    QTest::newRow("two significant digits round up as before") << 0.333 << 2 << "0.34";
    // Four decimals are the limit: 0.00001 scales to 0.1, goes up to 1 and prints as 0.0001, not
    // as zero.
    QTest::newRow("beyond four decimals rounds up") << 0.00001 << 2 << "0.0001";
    QTest::newRow("zero") << 0.0 << 1 << "0.0";
}

void TestFormulaBuilder::frequencyKeepsItsDigits()
{
    QFETCH(double, value);
    QFETCH(int, precision);
    QFETCH(QString, expected);

    FormulaBuilder formula;
    formula.addFrequency(value, precision);
    QCOMPARE(QString::fromStdString(formula.str()), expected);
}

void TestFormulaBuilder::builderAppendsOperatorsAndValues()
{
    FormulaBuilder empty;
    QVERIFY(empty.str().empty());

    FormulaBuilder simple;
    simple.append("A").addEquals().append("B").addMultiply().addValue(86400, 0);
    QCOMPARE(QString::fromStdString(simple.str()), QString("A = B × 86400"));

    FormulaBuilder mixed;
    const std::string name = "x";
    mixed << name;
    mixed.addEquals() << "(a";
    mixed.addPlus().addValue(1.5, 2) << ")";
    // Values inside a formula follow the same rounding, so 2.341 appears as 2.35. The calls return
    // the builder itself, which lets << follow them and still add to mixed.
    mixed.addDivide().addValue(2.341, 2).addEquals() << std::string("y");
    QCOMPARE(QString::fromStdString(mixed.str()), QString("x = (a + 1.50) / 2.35 = y"));
}

void TestFormulaBuilder::builderMultiplySignIsFourUtf8Bytes()
{
    FormulaBuilder builder;
    builder.addMultiply();
    // Compared byte by byte: a space, the two UTF-8 bytes of the multiplication sign, and a space.
    // That makes four bytes but three characters.
    QCOMPARE(builder.str(), std::string("\x20\xC3\x97\x20"));
}

LUMETRA_CORE_TEST_MAIN(TestFormulaBuilder)
#include "tst_formula_builder.moc"
