#pragma once

// Records per second as a fraction, so that a list's rates add up without
// rounding: 1000 signals written once an hour make 1000/3600 records per
// second, and their frequency is exactly 1/3600. A value whose terms no
// longer fit 64 bits is held as a double instead.

#include <QString>
#include <QtGlobal>

class ExactRate {
public:
    ExactRate() = default; // zero

    // numerator / denominator, reduced; the denominator must be positive.
    static ExactRate fraction(qint64 numerator, qint64 denominator);
    static ExactRate whole(qint64 value) { return fraction(value, 1); }
    static ExactRate approximately(double value);

    bool isExact() const { return exact_; }
    // The reduced terms; meaningful while isExact().
    qint64 numerator() const { return numerator_; }
    qint64 denominator() const { return denominator_; }
    double toDouble() const;
    bool isPositive() const { return exact_ ? numerator_ > 0 : approximate_ > 0.0; }

    ExactRate operator+(const ExactRate& other) const;
    ExactRate operator*(const ExactRate& other) const;
    ExactRate times(qint64 factor) const { return *this * whole(factor); }
    ExactRate dividedBy(qint64 divisor) const { return *this * fraction(1, divisor); }
    // 1 / value, of a positive value: a period's rate.
    ExactRate inverse() const;

    // Equal as fractions when both are exact, else as doubles.
    bool operator==(const ExactRate& other) const;
    bool operator!=(const ExactRate& other) const { return !(*this == other); }

    // "2", "1/3600", or the double's shortest text when not exact.
    QString text() const;

private:
    qint64 numerator_ = 0;
    qint64 denominator_ = 1;
    double approximate_ = 0.0; // the value while !exact_
    bool exact_ = true;
};

// The sum of many rows' rates: exact while the fraction fits, and a
// compensated double sum beside it for the lists where it stops fitting.
class RateSum {
public:
    void add(const ExactRate& rate, qint64 times = 1);
    void add(const RateSum& other);

    ExactRate total() const;
    double toDouble() const { return total().toDouble(); }
    // total / count: the frequency of each of count signals.
    ExactRate mean(qint64 count) const;

private:
    ExactRate exact_;
    bool exactFits_ = true;
    double sum_ = 0.0;
    double compensation_ = 0.0;
};
