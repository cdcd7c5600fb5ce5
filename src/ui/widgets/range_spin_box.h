#pragma once

// Fields that never change what the user typed. Both decimal marks mean the
// decimal point, no group separator is taken, and the point is shown in every
// locale. Text outside the field's range, with too many digits or no number
// at all stays as typed: the field is marked invalid (a red frame, the range
// in the notice beside it) and keeps holding its last valid value.

#include "core/input_ranges.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocale>
#include <QSpinBox>
#include <QValidator>

// The range as the user reads it: "Допустимо: 0 … 10 000 000", decimals
// with the field's own decimal point.
QString rangeNoticeText(const InputRange& range, QChar decimalPoint = QLatin1Char('.'));

// How a field reads typed text.
namespace TypedNumber {

enum class Verdict { Number, Empty, NotANumber, TooManyDecimals, OutOfRange };

struct Reading {
    Verdict verdict = Verdict::Empty;
    double value = 0.0;
    bool period = false; // typed as a period with its unit ("1 ч", "500 ms")
};

// "0,5" and "0.5" alike; with periods, "1 ч", "1 h", "500 мс", "1 d" as
// their rate (records per second), exactly 1/period.
Reading read(const QString& text, const InputRange& range, bool acceptsPeriod);
// The period of a rate below one record a second as a whole number of one
// unit ("1 ч", "15 мин"; English units in English), or empty.
QString periodText(double frequency);
// The point, no groups: what every field shows whatever the system locale.
QLocale fieldLocale();

} // namespace TypedNumber

// What a field did with the typed text; shared by both kinds of box.
class TypingWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // The text in the field is no value it can take.
    void refused();
    // The text in the field is a value it holds.
    void accepted();
};

class RangeSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit RangeSpinBox(const InputRange& range, QWidget* parent = nullptr);
    const InputRange& inputRange() const { return range_; }
    TypingWatch* typingWatch() const { return watch_; }

    // Whether the text in the field is the value it holds.
    bool hasValidInput() const { return valid_; }
    QString typedText() const;
    // Shows text as if typed (a source paged back to keeps its invalid text).
    void showTypedText(const QString& text);
    // Shows a value of the program's, replacing any invalid text.
    void showValue(int value);

signals:
    void validityChanged(bool valid);

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& input) const override;
    int valueFromText(const QString& text) const override;
    QString textFromValue(int value) const override;
    // Invalid text survives leaving the field, Enter and showing it again.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refreshValidity();

    InputRange range_;
    TypingWatch* watch_;
    bool valid_ = true;
    // The value before the user's current edit: text that ends invalid
    // leaves this held, not the prefix typed on the way ("2000000" of "20000000").
    int committed_ = 0;
    bool restoring_ = false;
    bool typing_ = false; // inside a key press of the user's
};

class RangeDoubleSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit RangeDoubleSpinBox(const InputRange& range, QWidget* parent = nullptr);
    const InputRange& inputRange() const { return range_; }
    TypingWatch* typingWatch() const { return watch_; }

    // A field whose unit can change (GB, TB) takes a new largest value.
    void setInputMaximum(double maximum);
    // A rate field also takes a period with its unit and shows it beside the rate.
    void setAcceptsPeriod(bool accepts);
    bool acceptsPeriod() const { return acceptsPeriod_; }
    // The period shown beside the rate ("= 1 ч"), empty when none is shown.
    QString periodNote() const;

    bool hasValidInput() const { return valid_; }
    QString typedText() const;
    void showTypedText(const QString& text);
    void showValue(double value);

signals:
    void validityChanged(bool valid);

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& input) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshValidity();
    void updatePeriodNote();
    void placePeriodNote();

    InputRange range_;
    TypingWatch* watch_;
    bool valid_ = true;
    bool acceptsPeriod_ = false;
    QLabel* periodLabel_ = nullptr;
    double committed_ = 0.0;
    bool restoring_ = false;
    bool typing_ = false;
};

// The notice beside one or more fields: shows the range of an invalid field
// among them, until every one of them holds what it shows.
class RangeNotice : public QLabel {
    Q_OBJECT
public:
    explicit RangeNotice(QWidget* parent = nullptr);
    // Watches a field; its tooltip names its range as well.
    void watch(RangeSpinBox* box);
    void watch(RangeDoubleSpinBox* box);
    // The notice and its fields' tooltips in the current language.
    void retranslate();
    // A notice under a row of fields starts under the field it speaks of.
    void setAlignedUnderField(bool aligned) { alignedUnderField_ = aligned; }

protected:
    // A language switch renews the notice and its fields' tooltips (retranslate).
    void changeEvent(QEvent* event) override;

private:
    void watchTyping(QAbstractSpinBox* box, TypingWatch* typing, const InputRange& range);
    void showRange(const QAbstractSpinBox* box, const InputRange& range);
    void showFirstInvalid();

    InputRange shown_;
    bool alignedUnderField_ = false;
    QVector<std::pair<QAbstractSpinBox*, InputRange>> fields_;
};
