#pragma once

// Undo and redo of every change of the inputs: each step holds a format's
// inputs (or the plan's settings) before and after, and the source shown
// with each, never widget states. It watches the model, so a change made
// anywhere (a field, the source bar, the settings, the plan) becomes a step;
// whoever makes a change may name it first (describe).

#include "core/plan_settings.h"
#include "core/sizing_inputs.h"
#include "core/storage_format.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QUndoStack;
class QWidget;
class SizingModel;

// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y reach the window's undo and redo, and
// Ctrl+PgUp / Ctrl+PgDn the tab's paging, whatever has the focus in it: a
// field's own line edit would take them first.
class HistoryKeys : public QObject {
    Q_OBJECT
public:
    HistoryKeys(QWidget* window, QObject* parent);
    // Another window whose changes are in the same history (the plan view):
    // undo and redo reach the history from its fields too.
    void addWindow(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    QList<QPointer<QWidget>> otherWindows_;
};

class InputHistory : public QObject {
    Q_OBJECT
public:
    // The history of that model, made on first use; it lives as long as the model.
    static InputHistory* of(SizingModel* model);

    QUndoStack* stack() const { return stack_; }

    // Names the next change of the format's inputs. Changes of one field
    // (the same mergeKey, >= 0) that follow each other form one step;
    // shownAfter is the source position the change leaves shown (0: as now).
    void describe(const QString& text, int mergeKey = -1, int shownAfter = 0);
    // The next change is no longer expected (the user cancelled).
    void forgetDescription();
    // The next keystroke in the same field begins a new step (the field lost the focus).
    void endTyping();
    // A tab reports the source it shows, so that steps remember it.
    void sourceShown(StorageFormat format, int position);

    // An empty history that starts from what the model holds now (a new or opened project).
    void clear();

    void undo();
    void redo();
    // "Отменить: удаление источника 7", or "Отменить" with nothing to undo; the same for redo.
    QString undoText() const;
    QString redoText() const;

signals:
    // An undo or redo asks the format's tab to show that source.
    void showSourceRequested(StorageFormat format, int position);
    // The entries' texts or availability changed.
    void changed();

private:
    explicit InputHistory(SizingModel* model);
    void recordInputs(StorageFormat format);
    void recordPlan();

    friend class InputStep;
    friend class PlanStep;
    void restoreInputs(const FormatInputs& inputs, int shown);
    void restorePlan(const PlanSettings& plan);

    SizingModel* model_;
    QUndoStack* stack_;
    PerFormat<FormatInputs> known_;
    PerFormat<int> shown_{};
    PlanSettings knownPlan_;
    bool restoring_ = false;
    QString pendingText_;
    int pendingKey_ = -1;
    int pendingShown_ = 0;
    int typingGeneration_ = 0;
};
