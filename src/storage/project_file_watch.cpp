#include "storage/project_file_watch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcProjectWatch, "lumetra.project.watch")

namespace {
// A program that writes in several steps has usually finished by then.
constexpr int kSettleMs = 250;
} // namespace

ProjectFileWatch::ProjectFileWatch(QObject* parent)
    : QObject(parent)
    , watcher_(new QFileSystemWatcher(this))
    , settle_(new QTimer(this))
{
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    connect(settle_, &QTimer::timeout, this, &ProjectFileWatch::look);
    connect(watcher_, &QFileSystemWatcher::fileChanged, settle_, qOverload<>(&QTimer::start));
    connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
}

void ProjectFileWatch::watch(const QString& path, const DiskFileState& known)
{
    stop();
    path_ = path;
    known_ = known;
    reported_ = known;
    rewatch();
}

void ProjectFileWatch::stop()
{
    settle_->stop();
    if (!watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
    if (!watcher_->directories().isEmpty())
        watcher_->removePaths(watcher_->directories());
    path_.clear();
}

void ProjectFileWatch::expect(const DiskFileState& known)
{
    known_ = known;
    reported_ = known;
    // The write replaced the file; the watch has to follow the new one.
    rewatch();
}

void ProjectFileWatch::rewatch()
{
    if (path_.isEmpty())
        return;
    // A file replaced by a rename is a new file: watched anew each time.
    if (!watcher_->files().isEmpty())
        watcher_->removePaths(watcher_->files());
    if (QFileInfo::exists(path_))
        watcher_->addPath(path_);
    const QString folder = QFileInfo(path_).absolutePath();
    if (!watcher_->directories().contains(folder))
        watcher_->addPath(folder);
}

void ProjectFileWatch::look()
{
    if (path_.isEmpty())
        return;
    rewatch();
    const DiskFileState now = DiskFileState::of(path_);
    if (now == known_ || now == reported_)
        return;
    reported_ = now;
    qCInfo(lcProjectWatch, "changed on disk: %s", qUtf8Printable(path_));
    emit changedOnDisk(now);
}
