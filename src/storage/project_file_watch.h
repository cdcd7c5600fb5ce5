#pragma once

// Watches the open project's file for changes made by someone else. A save
// replaces a file by renaming a new one over it, which a watch on the file
// alone loses; the folder is watched as well. The program's own writes are
// told to the watch (expect()), so they never count as a change, and each
// change is reported once.

#include "storage/disk_file_state.h"

#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QTimer;

class ProjectFileWatch : public QObject {
    Q_OBJECT
public:
    explicit ProjectFileWatch(QObject* parent = nullptr);

    // Watches `path`, which is now as `known` says (just opened or saved).
    void watch(const QString& path, const DiskFileState& known);
    void stop();
    // The file is now as `known` says, by the program's own doing.
    void expect(const DiskFileState& known);

    QString path() const { return path_; }
    const DiskFileState& known() const { return known_; }

signals:
    // The file differs from what the program last opened or saved, and this
    // state of it was not reported before.
    void changedOnDisk(const DiskFileState& now);

private:
    void look();
    void rewatch();

    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* settle_ = nullptr;
    QString path_;
    DiskFileState known_;
    DiskFileState reported_;
};
