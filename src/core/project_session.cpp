/*
 * Pairs a file path with a baseline copy of the project document and judges a current document
 * against that copy. reset and setFile replace the path and the baseline together, so the
 * comparison, the display name and the window title follow the same project.
 */
#include "core/project_session.h"

#include <QFileInfo>

ProjectSession::ProjectSession(const ProjectDocument& newWindow)
    : baseline_(newWindow)
{
}

void ProjectSession::reset(const ProjectDocument& newWindow)
{
    path_.clear();
    baseline_ = newWindow;
}

void ProjectSession::setFile(const QString& path, const ProjectDocument& document)
{
    path_ = path;
    baseline_ = document;
}

bool ProjectSession::isModified(const ProjectDocument& current) const
{
    for (StorageFormat format : kStorageFormats) {
        if (current.inputs(format) != baseline_.inputs(format))
            return true;
    }
    return current.plan != baseline_.plan;
}

QString ProjectSession::displayName() const
{
    if (!baseline_.name.isEmpty())
        return baseline_.name;
    // completeBaseName drops only the last suffix: "plant.v2.json" shows as "plant.v2".
    if (hasFile())
        return QFileInfo(path_).completeBaseName();
    return tr("Без названия");
}

QString ProjectSession::windowTitle(const QString& application) const
{
    if (!hasFile())
        return application;
    // QWidget shows "[*]" as "*" only while windowModified is set; a "[*]"
    // of the name itself is doubled so that it stays text.
    QString name = displayName();
    // Must run before the real marker is appended, or that one would be doubled too: "a[*]b"
    // becomes "a[*][*]b[*]" plus the application part.
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return name + QStringLiteral("[*] \u2014 ") + application;
}
