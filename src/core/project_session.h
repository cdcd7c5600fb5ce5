#pragma once

// Which project the window has open and whether its inputs changed since it
// was opened or saved. Knows no widget: the window hands it documents.

#include "core/project_file.h"

#include <QCoreApplication>
#include <QString>

class ProjectSession {
    Q_DECLARE_TR_FUNCTIONS(ProjectSession)
public:
    // No project: the baseline is a new window's document.
    explicit ProjectSession(const ProjectDocument& newWindow = ProjectDocument());

    bool hasFile() const { return !path_.isEmpty(); }
    QString path() const { return path_; }
    const ProjectDocument& baseline() const { return baseline_; }

    // Forgets the file; changes are then counted from a new window's document.
    void reset(const ProjectDocument& newWindow);
    // The document now matches the file at path (opened or just saved).
    void setFile(const QString& path, const ProjectDocument& document);

    // The inputs (both formats, their settings and the plan) differ from the
    // baseline. The view, the name and which formats the file held do not count.
    bool isModified(const ProjectDocument& current) const;

    // The project's name, else the file's base name, else "Без названия".
    QString displayName() const;
    // "<name>[*] — <application>" with a file open; "<application>" without one.
    QString windowTitle(const QString& application) const;

private:
    QString path_;
    ProjectDocument baseline_;
};
