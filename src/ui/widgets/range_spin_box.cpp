#include "ui/widgets/range_spin_box.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcRangeNotice, "lumetra.input.range")

namespace {

const char* const kAllowedText = QT_TRANSLATE_NOOP("RangeNotice", "Допустимо: %1 … %2");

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

// The typed number without prefix and suffix, if it is one.
bool typedNumber(const QAbstractSpinBox* box, const QString& prefix, const QString& suffix, const QString& text,
                 double* value)
{
    QString clean = text;
    if (!prefix.isEmpty() && clean.startsWith(prefix))
        clean.remove(0, prefix.size());
    if (!suffix.isEmpty() && clean.endsWith(suffix))
        clean.chop(suffix.size());
    clean = clean.trimmed();
    if (clean.isEmpty())
        return false;
    bool ok = false;
    *value = box->locale().toDouble(clean, &ok);
    return ok && std::isfinite(*value);
}

bool typedInRange(const QAbstractSpinBox* box, const QString& prefix, const QString& suffix, const QString& text,
                  const InputRange& range)
{
    double value = 0.0;
    // Text that is no number yet ("", "-") is still being typed.
    return !typedNumber(box, prefix, suffix, text, &value) || range.contains(value);
}

// Reports the user's own edits that the field takes as typed.
void watchAcceptedEdits(QLineEdit* edit, TypingWatch* watch)
{
    QObject::connect(edit, &QLineEdit::textEdited, watch, [edit, watch] {
        if (edit->hasAcceptableInput())
            emit watch->accepted();
    });
}

} // namespace

QString rangeNoticeText(const InputRange& range, QChar decimalPoint)
{
    return QCoreApplication::translate("RangeNotice", kAllowedText)
        .arg(groupedNumber(range.minimum, range.decimals, decimalPoint),
             groupedNumber(range.maximum, range.decimals, decimalPoint));
}

void TypingWatch::checked(const QString& text, QValidator::State state, bool inRange)
{
    Q_UNUSED(text);
    if (state == QValidator::Invalid || (state == QValidator::Intermediate && !inRange))
        emit refused();
}

RangeSpinBox::RangeSpinBox(const InputRange& range, QWidget* parent)
    : QSpinBox(parent)
    , range_(range)
    , watch_(new TypingWatch(this))
{
    setRange(static_cast<int>(range.minimum), static_cast<int>(range.maximum));
    watchAcceptedEdits(lineEdit(), watch_);
}

QValidator::State RangeSpinBox::validate(QString& text, int& pos) const
{
    const QValidator::State state = QSpinBox::validate(text, pos);
    watch_->checked(text, state, typedInRange(this, prefix(), suffix(), text, range_));
    return state;
}

void RangeSpinBox::fixup(QString& input) const
{
    QSpinBox::fixup(input);
    // Called only when the text is about to be replaced by a valid value.
    watch_->corrected();
}

RangeDoubleSpinBox::RangeDoubleSpinBox(const InputRange& range, QWidget* parent)
    : QDoubleSpinBox(parent)
    , range_(range)
    , watch_(new TypingWatch(this))
{
    // Decimals first: setRange rounds to the current number of decimals.
    setDecimals(range.decimals);
    setRange(range.minimum, range.maximum);
    watchAcceptedEdits(lineEdit(), watch_);
}

QValidator::State RangeDoubleSpinBox::validate(QString& text, int& pos) const
{
    const QValidator::State state = QDoubleSpinBox::validate(text, pos);
    watch_->checked(text, state, typedInRange(this, prefix(), suffix(), text, range_));
    return state;
}

void RangeDoubleSpinBox::fixup(QString& input) const
{
    QDoubleSpinBox::fixup(input);
    watch_->corrected();
}

RangeNotice::RangeNotice(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("rangeNotice"));
    setStyleSheet(QStringLiteral("color: #b3261e; font-weight: bold;"));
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

void RangeNotice::watchTyping(QAbstractSpinBox* box, TypingWatch* typing, const InputRange& range)
{
    fields_.append({box, range});
    box->setToolTip(rangeNoticeText(range, box->locale().decimalPoint()));
    connect(typing, &TypingWatch::refused, this, [this, box, range] {
        if (isHidden() || shown_.minimum != range.minimum || shown_.maximum != range.maximum)
            qCDebug(lcRangeNotice).noquote() << box->objectName() << "refused typed text; range" << range.text();
        showRange(box, range);
    });
    connect(typing, &TypingWatch::accepted, this, &QWidget::hide);
}

void RangeNotice::showRange(const QAbstractSpinBox* box, const InputRange& range)
{
    shown_ = range;
    shownDecimalPoint_ = box->locale().decimalPoint();
    // The notice itself starts under the first field of its row.
    if (alignedUnderField_ && !fields_.isEmpty())
        setIndent(qMax(0, box->x() - fields_.first().first->x()));
    setText(rangeNoticeText(range, shownDecimalPoint_));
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
        box->setToolTip(rangeNoticeText(range, box->locale().decimalPoint()));
    if (!isHidden())
        setText(rangeNoticeText(shown_, shownDecimalPoint_));
}
