#pragma once

// Spin boxes that never change what the user typed without saying so: a
// keystroke the field refuses, a value outside its range and a correction on
// focus-out all show the field's range at once, in a notice beside it.

#include "core/input_ranges.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSpinBox>
#include <QValidator>

// The range as the user reads it: "Допустимо: 0 … 10 000 000", decimals
// with the field's own decimal point.
QString rangeNoticeText(const InputRange& range, QChar decimalPoint = QLatin1Char('.'));

// What a spin box did with the typed text; shared by both kinds of box.
class TypingWatch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // The state the box gave a text: any refusal, or a number out of range, is reported.
    void checked(const QString& text, QValidator::State state, bool inRange);
    void corrected() { emit refused(); }

signals:
    // The field refused or corrected what was typed.
    void refused();
    // The user's own edit left a value the field holds as typed.
    void accepted();
};

class RangeSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit RangeSpinBox(const InputRange& range, QWidget* parent = nullptr);
    const InputRange& inputRange() const { return range_; }
    TypingWatch* typingWatch() const { return watch_; }

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& input) const override;

private:
    InputRange range_;
    TypingWatch* watch_;
};

class RangeDoubleSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit RangeDoubleSpinBox(const InputRange& range, QWidget* parent = nullptr);
    const InputRange& inputRange() const { return range_; }
    TypingWatch* typingWatch() const { return watch_; }

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& input) const override;

private:
    InputRange range_;
    TypingWatch* watch_;
};

// The notice beside one or more fields: shows the range of the field that
// last refused or corrected typing, until the user's next accepted edit.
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

    InputRange shown_;
    QChar shownDecimalPoint_ = QLatin1Char('.');
    bool alignedUnderField_ = false;
    QVector<std::pair<QAbstractSpinBox*, InputRange>> fields_;
};
