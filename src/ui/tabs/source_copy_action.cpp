/*
 * Replaces the sources of one storage format with those of the other, with a modal question before
 * and a notice after. The copy is worked out as a separate value and reaches the model in one
 * setInputs() call, so a refused question leaves the model untouched. The list of values moved to
 * a range limit travels with that copy and is turned into text for the notice.
 */
#include "ui/tabs/source_copy_action.h"

#include "core/sizing_model.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

namespace {

// The texts' context in the catalogue.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(SourceCopyAction)
};

// The alarm fields name no data type, so value.dataType goes unused for them. A value outside the
// enumerators falls through to an empty string.
QString fieldName(const ClampedValue& value)
{
    switch (value.field) {
    case ClampedValue::Field::Count:
        return Texts::tr("число сигналов %1").arg(value.dataType);
    case ClampedValue::Field::Frequency:
        return Texts::tr("частота %1").arg(value.dataType);
    case ClampedValue::Field::StringLength:
        return Texts::tr("длина строки %1").arg(value.dataType);
    case ClampedValue::Field::AlarmFrequency:
        return Texts::tr("частота алармов");
    case ClampedValue::Field::AlarmSize:
        return Texts::tr("размер аларма");
    }
    return QString();
}

// Up to 12 significant digits without trailing zeros, so 0.5 reads "0.5" and not "0.500000".
QString shown(double value)
{
    return QString::number(value, 'g', 12);
}

} // namespace

namespace SourceCopyAction {

StorageFormat otherFormat(StorageFormat format)
{
    return format == StorageFormat::Format4X ? StorageFormat::Format3X : StorageFormat::Format4X;
}

QString clampedList(const QVector<ClampedValue>& clamped)
{
    QStringList lines;
    // The three texts go in through one arg() call, so a "%" inside an inserted text is not taken
    // for a placeholder.
    for (const ClampedValue& value : clamped)
        lines.append(Texts::tr("Источник %1, %2: %3 → %4")
                         .arg(value.sourceNumber)
                         .arg(fieldName(value), shown(value.from), shown(value.to)));
    return lines.join(QLatin1Char('\n'));
}

bool run(QWidget* parent, SizingModel& model, StorageFormat target)
{
    const StorageFormat origin = otherFormat(target);
    const FormatInputs& from = model.inputs(origin);

    QMessageBox question(parent);
    question.setWindowTitle(Texts::tr("Копирование источников"));
    question.setIcon(QMessageBox::Question);
    question.setText(Texts::tr("Заменить источники вкладки %1 источниками вкладки %2 (%3)?")
                         .arg(storageFormatName(target), storageFormatName(origin))
                         .arg(from.sources.size()));
    question.setInformativeText(Texts::tr("Копируются типы данных и алармы. Параметры базы данных вкладки остаются "
                                   "прежними; кратность резервирования 3X становится 1."));
    QPushButton* yes = question.addButton(Texts::tr("Да"), QMessageBox::YesRole);
    QPushButton* no = question.addButton(Texts::tr("Нет"), QMessageBox::NoRole);
    // Escape counts as No, and so does Enter on the default button: replacing the sources takes a
    // deliberate choice.
    question.setEscapeButton(no);
    question.setDefaultButton(no);
    question.exec();
    // The buttons are custom ones, so the answer is read from the clicked button rather than from
    // the result of exec().
    if (question.clickedButton() != yes)
        return false;

    const SourceCopy copy = SourceCopying::copySources(from, model.inputs(target));
    model.setInputs(copy.inputs);

    QMessageBox notice(parent);
    notice.setWindowTitle(Texts::tr("Копирование источников"));
    // One adjusted value is enough to turn the notice into a warning. The model already holds the
    // copy by now, so this box only informs.
    notice.setIcon(copy.clamped.isEmpty() ? QMessageBox::Information : QMessageBox::Warning);
    notice.setText(Texts::tr("Скопировано источников: %1.").arg(copy.inputs.sources.size()));
    if (!copy.clamped.isEmpty())
        notice.setInformativeText(Texts::tr("Значения вне допустимых диапазонов вкладки %1 приведены к границам:\n%2")
                                      .arg(storageFormatName(target), clampedList(copy.clamped)));
    notice.addButton(Texts::tr("Ок"), QMessageBox::AcceptRole);
    notice.exec();
    return true;
}

} // namespace SourceCopyAction
