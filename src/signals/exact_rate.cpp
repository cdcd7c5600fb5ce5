/*
 * Does arithmetic on rates as reduced 64-bit fractions and goes over to doubles when a step
 * overflows. Results pass through fraction(), which keeps the terms reduced and the denominator
 * positive; the other operators rely on both. An approximate operand makes the result approximate
 * too. RateSum keeps a fraction and a double sum side by side, so that it can change over in the
 * middle of a list without adding the rows again.
 */
#include "signals/exact_rate.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The builtin returns true on overflow, hence the negation. After false, *result holds a wrapped
// value and must not be used.
bool multiply(qint64 a, qint64 b, qint64* result)
{
    return !__builtin_mul_overflow(a, b, result);
}

bool add(qint64 a, qint64 b, qint64* result)
{
    return !__builtin_add_overflow(a, b, result);
}

} // namespace

// 1000/3600 has the divisor 200 and becomes 5/18. Zero becomes 0/1 whatever its denominator, so
// equal values have equal terms.
ExactRate ExactRate::fraction(qint64 numerator, qint64 denominator)
{
    ExactRate rate;
    // Such a denominator never becomes part of an exact value: zero gives NaN and a negative one
    // the double quotient.
    if (denominator <= 0)
        return approximately(denominator == 0 ? qQNaN() : double(numerator) / double(denominator));
    const qint64 divisor = std::gcd(numerator, denominator);
    rate.numerator_ = divisor > 1 ? numerator / divisor : numerator;
    rate.denominator_ = divisor > 1 ? denominator / divisor : denominator;
    return rate;
}

ExactRate ExactRate::approximately(double value)
{
    ExactRate rate;
    rate.exact_ = false;
    rate.approximate_ = value;
    return rate;
}

double ExactRate::toDouble() const
{
    return exact_ ? double(numerator_) / double(denominator_) : approximate_;
}

ExactRate ExactRate::operator+(const ExactRate& other) const
{
    if (exact_ && other.exact_) {
        // Uses the least common denominator to keep the terms small. For 1/3600 + 1/60 the divisor
        // is 60, the sum 1 + 60 = 61 and the denominator 60 * 60 = 3600.
        const qint64 divisor = std::gcd(denominator_, other.denominator_);
        const qint64 left = denominator_ / divisor;
        qint64 a = 0, b = 0, sum = 0, denominator = 0;
        if (multiply(numerator_, other.denominator_ / divisor, &a) && multiply(other.numerator_, left, &b)
            && add(a, b, &sum) && multiply(left, other.denominator_, &denominator))
            return fraction(sum, denominator);
    }
    return approximately(toDouble() + other.toDouble());
}

ExactRate ExactRate::operator*(const ExactRate& other) const
{
    if (exact_ && other.exact_) {
        // Cross-reduced first, so that terms which fit stay fitting.
        const qint64 g1 = std::max<qint64>(1, std::gcd(numerator_, other.denominator_));
        // For 1/3600 * 3600, g2 is 3600 and both terms shrink to 1 before anything is multiplied.
        const qint64 g2 = std::max<qint64>(1, std::gcd(other.numerator_, denominator_));
        qint64 numerator = 0, denominator = 0;
        if (multiply(numerator_ / g1, other.numerator_ / g2, &numerator)
            && multiply(denominator_ / g2, other.denominator_ / g1, &denominator))
            return fraction(numerator, denominator);
    }
    return approximately(toDouble() * other.toDouble());
}

ExactRate ExactRate::inverse() const
{
    // Swapping the terms of a negative value would give a negative denominator. Zero goes to the
    // double branch and gives infinity.
    if (exact_ && numerator_ > 0)
        return fraction(denominator_, numerator_);
    return approximately(1.0 / toDouble());
}

bool ExactRate::operator==(const ExactRate& other) const
{
    // Reduced terms are unique, so no cross-multiplication, which could overflow, is needed.
    if (exact_ && other.exact_)
        return numerator_ == other.numerator_ && denominator_ == other.denominator_;
    return toDouble() == other.toDouble();
}

QString ExactRate::text() const
{
    // 17 significant digits are enough to read the same double back.
    if (!exact_)
        return QString::number(approximate_, 'g', 17);
    if (denominator_ == 1)
        return QString::number(numerator_);
    return QStringLiteral("%1/%2").arg(numerator_).arg(denominator_);
}

void RateSum::add(const ExactRate& rate, qint64 times)
{
    if (times <= 0)
        return;
    // Once the fraction stops fitting, or an approximate rate comes in, exact_ is not used again.
    // The double sum below is updated in either case and so already holds the earlier rows.
    if (exactFits_) {
        const ExactRate sum = exact_ + rate.times(times);
        exactFits_ = sum.isExact();
        exact_ = sum;
    }
    // Neumaier's summation: the low bits each addition drops are kept apart.
    const double term = rate.toDouble() * double(times);
    // With sum_ at 1e16 and a term of 1, the sum stays 1e16 and compensation_ receives the lost 1.
    // The larger operand is subtracted first, as that shows what was dropped.
    const double sum = sum_ + term;
    if (std::fabs(sum_) >= std::fabs(term))
        compensation_ += (sum_ - sum) + term;
    else
        compensation_ += (term - sum) + sum_;
    sum_ = sum;
}

void RateSum::add(const RateSum& other)
{
    if (exactFits_ && other.exactFits_) {
        const ExactRate sum = exact_ + other.exact_;
        exactFits_ = sum.isExact();
        exact_ = sum;
    } else {
        exactFits_ = false;
    }
    const double sum = sum_ + other.sum_;
    if (std::fabs(sum_) >= std::fabs(other.sum_))
        compensation_ += (sum_ - sum) + other.sum_;
    else
        compensation_ += (other.sum_ - sum) + sum_;
    // The other sum's dropped bits are carried over as well, or merging would lose them.
    compensation_ += other.compensation_;
    sum_ = sum;
}

ExactRate RateSum::total() const
{
    return exactFits_ ? exact_ : ExactRate::approximately(sum_ + compensation_);
}

// Hourly rates of 1000 signals total 5/18, and divided by 1000 that is exactly 1/3600. A count of
// zero or less gives zero.
ExactRate RateSum::mean(qint64 count) const
{
    if (count <= 0)
        return ExactRate();
    if (exactFits_) {
        // The division can overflow even when the total fits; the double sum then answers for this
        // call alone.
        const ExactRate mean = exact_.dividedBy(count);
        if (mean.isExact())
            return mean;
    }
    return ExactRate::approximately((sum_ + compensation_) / double(count));
}
