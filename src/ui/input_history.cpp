/*
 * Turns changes of a SizingModel's inputs and plan settings into undo steps. The model's signals
 * lead to recordInputs() and recordPlan(), which compare the new state with the last known copy
 * and push a command holding both. Undo and redo write one of those copies back while restoring_
 * is set, so that write is not recorded as a new step. A description has to be given before the
 * change it names, because the next recorded input change uses it up. HistoryKeys is separate: it
 * keeps the history and paging keys from the focused widget.
 */
#include "ui/input_history.h"

#include "core/sizing_model.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QUndoCommand>
#include <QUndoStack>

namespace {

// Merge ids of QUndoCommand must be non-negative; one range per kind of step.
constexpr int kPlanMergeId = 0x40000000;

// The context must equal the one in the QT_TRANSLATE_NOOP marks, or the lookup finds no
// translation.
QString historyText(const char* text)
{
    return QCoreApplication::translate("InputHistory", text);
}

} // namespace

// One change of a format's inputs.
class InputStep : public QUndoCommand {
public:
    InputStep(InputHistory& history, const QString& text, int mergeId, FormatInputs before, FormatInputs after,
              int shownBefore, int shownAfter)
        : QUndoCommand(text)
        , history_(history)
        , mergeId_(mergeId)
        , before_(std::move(before))
        , after_(std::move(after))
        , shownBefore_(shownBefore)
        , shownAfter_(shownAfter)
    {
    }

    // The first redo is the change itself, already in the model.
    void redo() override
    {
        // QUndoStack::push() calls redo() at once. Restoring there would also run endTyping(), and
        // the next keystroke could no longer merge.
        if (done_)
            history_.restoreInputs(after_, shownAfter_);
        done_ = true;
    }
    void undo() override { history_.restoreInputs(before_, shownBefore_); }
    int id() const override { return mergeId_; }
    bool mergeWith(const QUndoCommand* other) override
    {
        // The stack offers only commands with an equal id, and input ids stay below kPlanMergeId,
        // so the other command is an InputStep.
        const auto* next = static_cast<const InputStep*>(other);
        // Merge ids are computed numbers that two formats could share, so the format itself is
        // compared.
        if (next->after_.format != after_.format)
            return false;
        // before_ stays as it was: typing 1, 12, 120 leaves one step whose undo goes back to the
        // state before the 1.
        after_ = next->after_;
        shownAfter_ = next->shownAfter_;
        return true;
    }

private:
    InputHistory& history_;
    int mergeId_;
    FormatInputs before_;
    FormatInputs after_;
    int shownBefore_;
    int shownAfter_;
    bool done_ = false;
};

// One change of the plan's capacities.
class PlanStep : public QUndoCommand {
public:
    PlanStep(InputHistory& history, const PlanSettings& before, const PlanSettings& after)
        : QUndoCommand(historyText(QT_TRANSLATE_NOOP("InputHistory", "изменение ёмкостей плана")))
        , history_(history)
        , before_(before)
        , after_(after)
    {
    }
    void redo() override
    {
        if (done_)
            history_.restorePlan(after_);
        done_ = true;
    }
    void undo() override { history_.restorePlan(before_); }
    // One id for all plan steps: 10 to 20 to 30 in a row becomes a single step back to 10, unless
    // an input step comes between.
    int id() const override { return kPlanMergeId; }
    bool mergeWith(const QUndoCommand* other) override
    {
        after_ = static_cast<const PlanStep*>(other)->after_;
        return true;
    }

private:
    InputHistory& history_;
    PlanSettings before_;
    PlanSettings after_;
    bool done_ = false;
};

// The history is a direct child of the model, so callers with the same model share one and it is
// deleted with the model. The model must not be null.
InputHistory* InputHistory::of(SizingModel* model)
{
    if (auto* history = model->findChild<InputHistory*>(QString(), Qt::FindDirectChildrenOnly))
        return history;
    return new InputHistory(model);
}

InputHistory::InputHistory(SizingModel* model)
    : QObject(model)
    , model_(model)
    , stack_(new QUndoStack(this))
{
    for (StorageFormat format : kStorageFormats) {
        known_[storageFormatIndex(format)] = model->inputs(format);
        // Positions start at 1; recordInputs() takes zero or less as no position given.
        shown_[storageFormatIndex(format)] = 1;
    }
    knownPlan_ = model->planSettings();
    connect(model, &SizingModel::inputsChanged, this, &InputHistory::recordInputs);
    connect(model, &SizingModel::planSettingsChanged, this, &InputHistory::recordPlan);
    connect(stack_, &QUndoStack::indexChanged, this, &InputHistory::changed);
}

void InputHistory::describe(const QString& text, int mergeKey, int shownAfter)
{
    pendingText_ = text;
    pendingKey_ = mergeKey;
    pendingShown_ = shownAfter;
}

// Needed when an announced change may turn out to be none: recordInputs() then returns early and
// keeps the description, which would label the next change.
void InputHistory::forgetDescription()
{
    describe(QString());
}

void InputHistory::endTyping()
{
    // The generation is part of the merge id, so the next keystroke gets another id and its own
    // step, even in the same field.
    ++typingGeneration_;
}

void InputHistory::sourceShown(StorageFormat format, int position)
{
    shown_[storageFormatIndex(format)] = position;
}

void InputHistory::clear()
{
    stack_->clear();
    // The known copies must follow the model here, or the next step would undo to a state from
    // before the clearing.
    for (StorageFormat format : kStorageFormats)
        known_[storageFormatIndex(format)] = model_->inputs(format);
    knownPlan_ = model_->planSettings();
    forgetDescription();
    // QUndoStack::clear() signals nothing when the stack is already empty, so listeners are told
    // here.
    emit changed();
}

void InputHistory::recordInputs(StorageFormat format)
{
    FormatInputs& known = known_[storageFormatIndex(format)];
    const FormatInputs& now = model_->inputs(format);
    // The two database fields are compared beside ==, so a change in either is recorded even where
    // == finds the inputs equal.
    if (restoring_ || (known == now && known.database4X == now.database4X && known.database3X == now.database3X)) {
        known = now;
        return;
    }
    QString text = pendingText_;
    if (text.isEmpty())
        text = now.settings != known.settings
                   ? historyText(QT_TRANSLATE_NOOP("InputHistory", "изменение настроек расчёта"))
                   : historyText(QT_TRANSLATE_NOOP("InputHistory", "изменение входных данных"));
    const int shownBefore = shown_[storageFormatIndex(format)];
    const int shownAfter = pendingShown_ > 0 ? pendingShown_ : shownBefore;
    // Keystrokes merge while they stay in one field of one format and one source.
    const int mergeId = pendingKey_ < 0 ? -1
                                        : static_cast<int>((static_cast<unsigned>(pendingKey_) * 31u
                                                            + static_cast<unsigned>(typingGeneration_) * 7919u
                                                            + static_cast<unsigned>(storageFormatIndex(format)))
                                                           % static_cast<unsigned>(kPlanMergeId));
    // A negative key gives -1, which the stack never merges. Otherwise key 3, generation 2 and
    // format index 1 give 93 + 15838 + 1 = 15932; the unsigned sum may wrap, and the modulo keeps
    // the id non-negative and below the plan's.
    auto* step = new InputStep(*this, text, mergeId, known, now, shownBefore, shownAfter);
    // known is a reference into known_, so it may be overwritten only after the step has taken its
    // copy.
    known = now;
    forgetDescription();
    // Comes last: push() emits changed() to listeners and deletes the step if it merged, so step
    // must not be used afterwards.
    stack_->push(step);
}

void InputHistory::recordPlan()
{
    const PlanSettings now = model_->planSettings();
    if (restoring_ || now == knownPlan_) {
        knownPlan_ = now;
        return;
    }
    auto* step = new PlanStep(*this, knownPlan_, now);
    knownPlan_ = now;
    stack_->push(step);
}

void InputHistory::restoreInputs(const FormatInputs& inputs, int shown)
{
    restoring_ = true;
    model_->setInputs(inputs);
    // Read back from the model rather than copied from the argument, so the next comparison starts
    // from what the model really holds.
    known_[storageFormatIndex(inputs.format)] = model_->inputs(inputs.format);
    restoring_ = false;
    // A new keystroke after an undo starts a step of its own.
    endTyping();
    // Sent after the inputs are back, so a listener finds the restored sources when it moves to
    // the position.
    emit showSourceRequested(inputs.format, shown);
}

void InputHistory::restorePlan(const PlanSettings& plan)
{
    restoring_ = true;
    model_->setPlanSettings(plan);
    knownPlan_ = model_->planSettings();
    restoring_ = false;
}

void InputHistory::undo()
{
    stack_->undo();
}

void InputHistory::redo()
{
    stack_->redo();
}

QString InputHistory::undoText() const
{
    return stack_->canUndo() ? historyText(QT_TRANSLATE_NOOP("InputHistory", "Отменить: %1")).arg(stack_->undoText())
                             : historyText(QT_TRANSLATE_NOOP("InputHistory", "Отменить"));
}

QString InputHistory::redoText() const
{
    return stack_->canRedo() ? historyText(QT_TRANSLATE_NOOP("InputHistory", "Повторить: %1")).arg(stack_->redoText())
                             : historyText(QT_TRANSLATE_NOOP("InputHistory", "Повторить"));
}

HistoryKeys::HistoryKeys(QWidget* window, QObject* parent)
    : QObject(parent)
    , window_(window)
{
}

// Windows added here get the undo and redo keys, but not paging, which stays with the main window.
void HistoryKeys::addWindow(QWidget* window)
{
    if (!otherWindows_.contains(window))
        otherWindows_.append(window);
}

bool HistoryKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends ShortcutOverride before it tries shortcuts; a widget accepting it, as text fields
    // do for Ctrl+Z, would keep the key for itself.
    if (event->type() != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return QObject::eventFilter(watched, event);
    const bool inWindow = widget->window() == window_;
    if (!inWindow && !otherWindows_.contains(widget->window()))
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Other modifier bits, such as the keypad's, are dropped, so the exact comparisons below still
    // match, while Ctrl+Alt+Z does not count as undo.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const bool undo = key->key() == Qt::Key_Z && modifiers == Qt::ControlModifier;
    const bool redo = (key->key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        || (key->key() == Qt::Key_Y && modifiers == Qt::ControlModifier);
    // Ctrl+PgUp / Ctrl+PgDn page through the sources; a spin box would step by them.
    const bool paging = (key->key() == Qt::Key_PageUp || key->key() == Qt::Key_PageDown) && modifiers == Qt::ControlModifier;
    // Kept from the widget and left unaccepted: the window's shortcut takes the key.
    if (undo || redo || (paging && inWindow))
        return true;
    return QObject::eventFilter(watched, event);
}
