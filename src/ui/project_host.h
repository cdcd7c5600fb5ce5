#pragma once

// What the project commands need from the window that shows a project: a
// parent for their boxes, the tabs' shown state and the title. The window
// implements it, so the commands know nothing else of the window.

#include "core/storage_format.h"

#include <QString>

#include <optional>

class QWidget;

class ProjectHost {
public:
    virtual ~ProjectHost() = default;

    // The parent of the commands' boxes, file dialogs and menu.
    virtual QWidget* projectParent() = 0;
    // Puts the stored settings into the tabs (coefficient and record sizes).
    virtual void applyStoredSettings() = 0;
    // Hands both formats' shown inputs and stored run settings to the model.
    virtual void commitInputs() = 0;
    // A format's shown source (1-based).
    virtual int shownSourcePosition(StorageFormat format) const = 0;
    virtual void showSourceAt(StorageFormat format, int position) = 0;
    // The format whose tab is shown, if a format's tab is.
    virtual std::optional<StorageFormat> currentFormat() const = 0;
    virtual void showFormat(StorageFormat format) = 0;
    // Empties the results panel; the runs it showed are gone.
    virtual void clearResults() = 0;
    // The window title and its unsaved-changes mark.
    virtual void showProjectTitle(const QString& title, bool modified) = 0;
};
