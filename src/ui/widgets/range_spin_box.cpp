#include "ui/widgets/range_spin_box.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStyle>

#include <cmath>

Q_LOGGING_CATEGORY(lcRangeNotice, "lumetra.input.range")

namespace {

const char* const kAllowedText = QT_TRANSLATE_NOOP("RangeNotice", "Допустимо: %1 … %2");
const char* const kPeriodHintText =
    QT_TRANSLATE_NOOP("RangeNotice", "Можно ввести и период: 500 мс, 30 с, 15 мин, 1 ч, 1 сут");
const char* const kPeriodNoteText = QT_TRANSLATE_NOOP("RangeNotice", "= %1");

// The units of a period, longest first; both languages' names are taken.
struct PeriodUnit {
    double seconds;
    const char* russian;
    const char* english;
    const char* shown; // translated in the RangeNotice context
};
const PeriodUnit kPeriodUnits[] = {
    {86400.0, "сут", "d", QT_TRANSLATE_NOOP("RangeNotice", "сут")},
    {3600.0, "ч", "h", QT_TRANSLATE_NOOP("RangeNotice", "ч")},
    {60.0, "мин", "min", QT_TRANSLATE_NOOP("RangeNotice", "мин")},
    {1.0, "с", "s", QT_TRANSLATE_NOOP("RangeNotice", "с")},
    {0.001, "мс", "ms", QT_TRANSLATE_NOOP("RangeNotice", "мс")},
};

// Groups of three digits joined by a no-break space, so a limit never wraps.
QString groupedNumber(double value, int decimals, QChar decimalPoint)
{
    QString text = QString::number(value, 'f', decimals);
    const int point = text.indexOf(QLatin1Char('.'));
    if (point >= 0)
        text[point] = decimalPoint;
    const int digitsEnd = point < 0 ? text.size() : point;
    const int digitsStart = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (int at = digitsEnd - 3; at > digitsStart; at -= 3)
        text.insert(at, QChar(0x00A0));
    return text;
}

// A plain decimal: digits, at most one mark, no sign, no exponent, no groups.
bool plainDecimal(const QString& text, double* value, int* decimals)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d+)(?:[.,](\\d*))?$|^[.,](\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    QString normal = text;
    normal.replace(QLatin1Char(','), QLatin1Char('.'));
    if (normal.startsWith(QLatin1Char('.')))
        normal.prepend(QLatin1Char('0'));
    bool ok = false;
    *value = QLocale::c().toDouble(normal, &ok);
    *decimals = match.captured(2).size() + match.captured(3).size();
    return ok && std::isfinite(*value);
}

void repolish(QWidget* widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

// The typed number without the field's prefix and suffix (" %").
QString withoutAffixes(const QString& text, const QString& prefix, const QString& suffix)
{
    QString clean = text;
    if (!prefix.isEmpty() && clean.startsWith(prefix))
        clean.remove(0, prefix.size());
    if (!suffix.isEmpty() && clean.endsWith(suffix))
        clean.chop(suffix.size());
    return clean;
}

bool isEnterKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

namespace TypedNumber {

QLocale fieldLocale()
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

Reading read(const QString& typed, const InputRange& range, bool acceptsPeriod)
{
    Reading reading;
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return reading;

    double number = 0.0;
    int decimals = 0;
    if (acceptsPeriod) {
        static const QRegularExpression periodPattern(QStringLiteral("^([0-9.,]+)\\s*(\\p{L}+)$"),
                                                      QRegularExpression::UseUnicodePropertiesOption);
        const QRegularExpressionMatch match = periodPattern.match(text);
        if (match.hasMatch()) {
            const QString unit = match.captured(2).toLower();
            for (const PeriodUnit& candidate : kPeriodUnits) {
                if (unit != QString::fromUtf8(candidate.russian) && unit != QLatin1String(candidate.english))
                    continue;
                if (!plainDecimal(match.captured(1), &number, &decimals) || number <= 0.0)
                    break;
                reading.period = true;
                reading.value = 1.0 / (number * candidate.seconds);
                reading.verdict = range.contains(reading.value) ? Verdict::Number : Verdict::OutOfRange;
                return reading;
            }
            reading.verdict = Verdict::NotANumber;
            return reading;
        }
    }
    if (!plainDecimal(text, &number, &decimals)) {
        reading.verdict = Verdict::NotANumber;
        return reading;
    }
    reading.value = number;
    if (decimals > range.decimals)
        reading.verdict = Verdict::TooManyDecimals;
    else if (!range.contains(number))
        reading.verdict = Verdict::OutOfRange;
    else
        reading.verdict = Verdict::Number;
    return reading;
}

QString periodText(double frequency)
{
    if (!(frequency > 0.0) || frequency >= 1.0)
        return QString();
    const double period = 1.0 / frequency;
    for (const PeriodUnit& unit : kPeriodUnits) {
        const double count = period / unit.seconds;
        const double whole = std::round(count);
        if (whole >= 1.0 && std::abs(count - whole) <= 1e-9 * whole)
            return QStringLiteral("%1 %2").arg(QString::number(whole, 'f', 0),
                                               QCoreApplication::translate("RangeNotice", unit.shown));
    }
    return QString();
}

} // namespace TypedNumber

QString rangeNoticeText(const InputRange& range, QChar decimalPoint)
{
    return QCoreApplication::translate("RangeNotice", kAllowedText)
        .arg(groupedNumber(range.minimum, range.decimals, decimalPoint),
             groupedNumber(range.maximum, range.decimals, decimalPoint));
}

// ---------------------------------------------------------------------------

RangeSpinBox::RangeSpinBox(const InputRange& range, QWidget* parent)
    : QSpinBox(parent)
    , range_(range)
    , watch_(new TypingWatch(this))
{
    setLocale(TypedNumber::fieldLocale());
    setRange(static_cast<int>(range.minimum), static_cast<int>(range.maximum));
    // Every text change, the user's or the program's, is checked again.
    committed_ = value();
    connect(lineEdit(), &QLineEdit::textChanged, this, &RangeSpinBox::refreshValidity);
    connect(this, qOverload<int>(&QSpinBox::valueChanged), this, [this](int changed) {
        if (!typing_)
            committed_ = changed;
        refreshValidity();
    });
}

void RangeSpinBox::focusInEvent(QFocusEvent* event)
{
    if (valid_)
        committed_ = value();
    QSpinBox::focusInEvent(event);
}

QString RangeSpinBox::typedText() const
{
    return lineEdit()->text();
}

void RangeSpinBox::showTypedText(const QString& text)
{
    lineEdit()->setText(text);
    refreshValidity();
}

void RangeSpinBox::showValue(int value)
{
    setValue(value);
    committed_ = this->value();
    // The same value again leaves no signal, but the text is the value's now.
    lineEdit()->setText(textFromValue(this->value()));
    refreshValidity();
}

QValidator::State RangeSpinBox::validate(QString& text, int& pos) const
{
    Q_UNUSED(pos);
    // Nothing is refused: what cannot be held stays as typed and is marked.
    return TypedNumber::read(withoutAffixes(text, prefix(), suffix()), range_, false).verdict
               == TypedNumber::Verdict::Number
        ? QValidator::Acceptable
        : QValidator::Intermediate;
}

void RangeSpinBox::fixup(QString& input) const
{
    Q_UNUSED(input);
}

int RangeSpinBox::valueFromText(const QString& text) const
{
    return static_cast<int>(std::lround(TypedNumber::read(withoutAffixes(text, prefix(), suffix()), range_, false).value));
}

QString RangeSpinBox::textFromValue(int value) const
{
    return QString::number(value);
}

void RangeSpinBox::focusOutEvent(QFocusEvent* event)
{
    if (valid_) {
        QSpinBox::focusOutEvent(event);
        committed_ = value();
        return;
    }
    // The spin box would put its value's text back.
    QCoreApplication::sendEvent(lineEdit(), event);
    QWidget::focusOutEvent(event);
}

void RangeSpinBox::keyPressEvent(QKeyEvent* event)
{
    if (!valid_ && isEnterKey(event)) {
        event->accept();
        return;
    }
    const bool wasTyping = typing_;
    typing_ = true;
    QSpinBox::keyPressEvent(event);
    typing_ = wasTyping;
}

void RangeSpinBox::showEvent(QShowEvent* event)
{
    if (valid_)
        QSpinBox::showEvent(event);
    else
        QWidget::showEvent(event);
}

void RangeSpinBox::refreshValidity()
{
    if (restoring_)
        return;
    const bool valid = TypedNumber::read(withoutAffixes(lineEdit()->text(), prefix(), suffix()), range_, false).verdict
        == TypedNumber::Verdict::Number;
    if (!valid && value() != committed_) {
        // Back to the value before this edit; the typed text stays on screen.
        restoring_ = true;
        const QString typed = lineEdit()->text();
        const int cursor = lineEdit()->cursorPosition();
        setValue(committed_);
        {
            const QSignalBlocker blocker(lineEdit());
            lineEdit()->setText(typed);
            lineEdit()->setCursorPosition(cursor);
        }
        restoring_ = false;
    }
    const bool changed = valid != valid_;
    if (changed) {
        valid_ = valid;
        setProperty("inputInvalid", !valid);
        repolish(this);
    }
    if (valid)
        emit watch_->accepted();
    else
        emit watch_->refused();
    if (changed)
        emit validityChanged(valid);
}

// ---------------------------------------------------------------------------

RangeDoubleSpinBox::RangeDoubleSpinBox(const InputRange& range, QWidget* parent)
    : QDoubleSpinBox(parent)
    , range_(range)
    , watch_(new TypingWatch(this))
{
    setLocale(TypedNumber::fieldLocale());
    // Decimals first: setRange rounds to the current number of decimals.
    setDecimals(range.decimals);
    setRange(range.minimum, range.maximum);
    committed_ = value();
    connect(lineEdit(), &QLineEdit::textChanged, this, &RangeDoubleSpinBox::refreshValidity);
    connect(this, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this](double changed) {
        if (!typing_)
            committed_ = changed;
        refreshValidity();
        updatePeriodNote();
    });
}

void RangeDoubleSpinBox::focusInEvent(QFocusEvent* event)
{
    if (valid_)
        committed_ = value();
    QDoubleSpinBox::focusInEvent(event);
}

void RangeDoubleSpinBox::setInputMaximum(double maximum)
{
    range_.maximum = maximum;
    setMaximum(maximum);
    refreshValidity();
}

void RangeDoubleSpinBox::setAcceptsPeriod(bool accepts)
{
    acceptsPeriod_ = accepts;
    // A rate is held exactly (1/3600 stays 1/3600); it shows the range's
    // decimals, and typing more is refused by the range.
    if (accepts) {
        setDecimals(300);
        setRange(range_.minimum, range_.maximum);
    }
    if (accepts && !periodLabel_) {
        periodLabel_ = new QLabel(lineEdit());
        periodLabel_->setObjectName(objectName() + QStringLiteral("_period"));
        // Coloured by the application's style sheet.
        periodLabel_->setProperty("periodNote", true);
        periodLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    updatePeriodNote();
}

QString RangeDoubleSpinBox::periodNote() const
{
    return periodLabel_ && !periodLabel_->isHidden() ? periodLabel_->text() : QString();
}

QString RangeDoubleSpinBox::typedText() const
{
    return lineEdit()->text();
}

void RangeDoubleSpinBox::showTypedText(const QString& text)
{
    lineEdit()->setText(text);
    refreshValidity();
}

void RangeDoubleSpinBox::showValue(double value)
{
    setValue(value);
    committed_ = this->value();
    lineEdit()->setText(textFromValue(this->value()));
    refreshValidity();
    updatePeriodNote();
}

QValidator::State RangeDoubleSpinBox::validate(QString& text, int& pos) const
{
    Q_UNUSED(pos);
    return TypedNumber::read(withoutAffixes(text, prefix(), suffix()), range_, acceptsPeriod_).verdict
               == TypedNumber::Verdict::Number
        ? QValidator::Acceptable
        : QValidator::Intermediate;
}

void RangeDoubleSpinBox::fixup(QString& input) const
{
    Q_UNUSED(input);
}

double RangeDoubleSpinBox::valueFromText(const QString& text) const
{
    return TypedNumber::read(withoutAffixes(text, prefix(), suffix()), range_, acceptsPeriod_).value;
}

QString RangeDoubleSpinBox::textFromValue(double value) const
{
    if (!acceptsPeriod_)
        return QString::number(value, 'f', range_.decimals);
    // A rate shows up to its decimals, without trailing zeros.
    QString text = QString::number(value, 'f', range_.decimals);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

void RangeDoubleSpinBox::focusOutEvent(QFocusEvent* event)
{
    if (valid_) {
        QDoubleSpinBox::focusOutEvent(event);
        committed_ = value();
        updatePeriodNote();
        return;
    }
    QCoreApplication::sendEvent(lineEdit(), event);
    QWidget::focusOutEvent(event);
}

void RangeDoubleSpinBox::keyPressEvent(QKeyEvent* event)
{
    if (!valid_ && isEnterKey(event)) {
        event->accept();
        return;
    }
    const bool wasTyping = typing_;
    typing_ = true;
    QDoubleSpinBox::keyPressEvent(event);
    typing_ = wasTyping;
}

void RangeDoubleSpinBox::showEvent(QShowEvent* event)
{
    if (valid_)
        QDoubleSpinBox::showEvent(event);
    else
        QWidget::showEvent(event);
    placePeriodNote();
}

void RangeDoubleSpinBox::resizeEvent(QResizeEvent* event)
{
    QDoubleSpinBox::resizeEvent(event);
    placePeriodNote();
}

void RangeDoubleSpinBox::changeEvent(QEvent* event)
{
    QDoubleSpinBox::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        updatePeriodNote();
}

void RangeDoubleSpinBox::refreshValidity()
{
    if (restoring_)
        return;
    const TypedNumber::Reading reading =
        TypedNumber::read(withoutAffixes(lineEdit()->text(), prefix(), suffix()), range_, acceptsPeriod_);
    const bool valid = reading.verdict == TypedNumber::Verdict::Number;
    if (!valid && value() != committed_) {
        restoring_ = true;
        const QString typed = lineEdit()->text();
        const int cursor = lineEdit()->cursorPosition();
        setValue(committed_);
        {
            const QSignalBlocker blocker(lineEdit());
            lineEdit()->setText(typed);
            lineEdit()->setCursorPosition(cursor);
        }
        restoring_ = false;
    }
    const bool changed = valid != valid_;
    if (changed) {
        valid_ = valid;
        setProperty("inputInvalid", !valid);
        repolish(this);
    }
    updatePeriodNote();
    if (valid)
        emit watch_->accepted();
    else
        emit watch_->refused();
    if (changed)
        emit validityChanged(valid);
}

void RangeDoubleSpinBox::updatePeriodNote()
{
    if (!periodLabel_)
        return;
    const QString period = valid_ ? TypedNumber::periodText(value()) : QString();
    if (period.isEmpty()) {
        periodLabel_->hide();
        lineEdit()->setTextMargins(0, 0, 0, 0);
        return;
    }
    periodLabel_->setText(QCoreApplication::translate("RangeNotice", kPeriodNoteText).arg(period));
    periodLabel_->adjustSize();
    lineEdit()->setTextMargins(0, 0, periodLabel_->width() + 4, 0);
    periodLabel_->show();
    placePeriodNote();
}

void RangeDoubleSpinBox::placePeriodNote()
{
    if (!periodLabel_ || periodLabel_->isHidden())
        return;
    const QRect area = lineEdit()->rect();
    periodLabel_->move(area.right() - periodLabel_->width() - 2, (area.height() - periodLabel_->height()) / 2);
}

// ---------------------------------------------------------------------------

RangeNotice::RangeNotice(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("rangeNotice"));
    // Coloured by the application's style sheet, also when the name is changed.
    setProperty("rangeNotice", true);
    setTextFormat(Qt::PlainText);
    hide();
}

void RangeNotice::watch(RangeSpinBox* box)
{
    watchTyping(box, box->typingWatch(), box->inputRange());
}

void RangeNotice::watch(RangeDoubleSpinBox* box)
{
    watchTyping(box, box->typingWatch(), box->inputRange());
}

namespace {

QString fieldToolTip(const QAbstractSpinBox* box, const InputRange& range)
{
    QString text = rangeNoticeText(range);
    const auto* rate = qobject_cast<const RangeDoubleSpinBox*>(box);
    if (rate && rate->acceptsPeriod())
        text += QLatin1Char('\n') + QCoreApplication::translate("RangeNotice", kPeriodHintText);
    return text;
}

bool isInvalid(const QAbstractSpinBox* box)
{
    return box->property("inputInvalid").toBool();
}

} // namespace

void RangeNotice::watchTyping(QAbstractSpinBox* box, TypingWatch* typing, const InputRange& range)
{
    fields_.append({box, range});
    box->setToolTip(fieldToolTip(box, range));
    connect(typing, &TypingWatch::refused, this, [this, box, range] {
        if (isHidden() || shown_.minimum != range.minimum || shown_.maximum != range.maximum)
            qCDebug(lcRangeNotice).noquote() << box->objectName() << "holds invalid text; range" << range.text();
        showRange(box, range);
    });
    connect(typing, &TypingWatch::accepted, this, &RangeNotice::showFirstInvalid);
}

void RangeNotice::showFirstInvalid()
{
    for (const auto& [box, range] : qAsConst(fields_)) {
        if (isInvalid(box)) {
            showRange(box, range);
            return;
        }
    }
    hide();
}

void RangeNotice::showRange(const QAbstractSpinBox* box, const InputRange& range)
{
    shown_ = range;
    // The notice itself starts under the first field of its row.
    if (alignedUnderField_ && !fields_.isEmpty())
        setIndent(qMax(0, box->x() - fields_.first().first->x()));
    setText(rangeNoticeText(range));
    show();
}

void RangeNotice::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QLabel::changeEvent(event);
}

void RangeNotice::retranslate()
{
    for (const auto& [box, range] : qAsConst(fields_))
        box->setToolTip(fieldToolTip(box, range));
    if (!isHidden())
        setText(rangeNoticeText(shown_));
}
