/*
 * Replaces a file as a whole: the bytes go to a hidden temporary file in the target's folder, are
 * synced, and the temporary is renamed over the target, so a reader finds the old content or the
 * new, never a part. resolve settles which file a path means and refuses what is not a regular
 * file. write runs the whole chain; createTemporaryBeside and commit are its ends for callers that
 * fill the temporary themselves. Failures are returned as translated text, and errno is saved
 * before any cleanup that could overwrite it.
 */
#include "core/file_writing.h"

#include "core/file_error_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString kindName(mode_t mode)
{
    if (S_ISDIR(mode))
        return QCoreApplication::translate("FileWriting", "каталог");
    if (S_ISFIFO(mode))
        return QCoreApplication::translate("FileWriting", "именованный канал");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QCoreApplication::translate("FileWriting", "устройство");
    if (S_ISSOCK(mode))
        return QCoreApplication::translate("FileWriting", "сокет");
    return QCoreApplication::translate("FileWriting", "особый файл");
}

QString linkText(const QByteArray& link)
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(link.constData(), buffer, sizeof buffer - 1);
    // readlink adds no terminating zero, so the returned length bounds the name.
    return n > 0 ? QFile::decodeName(QByteArray(buffer, static_cast<int>(n))) : QString();
}

// write may take only part of the bytes, so the loop carries on from where it stopped. Empty input
// succeeds at once and leaves an empty file.
bool writeAll(int fd, const QByteArray& bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        // A zero return sets no errno, so one is supplied for the caller to report.
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        written += n;
    }
    return true;
}

// A new file in `folder` under a name no one else uses, hidden and named
// after the file it becomes (cut short, so that it fits where the file's
// own name just fits); -1 with errno set.
int openTemporary(const QString& folder, const QString& fileName, mode_t mode, QString* path)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Forty Cyrillic letters take 80 bytes in UTF-8; with the dots, up to seven random
        // characters and "part" the name stays near 94 bytes, under the usual limit of 255.
        const QString candidate = folder + QStringLiteral("/.") + fileName.left(40) + QLatin1Char('.')
            + QString::number(QRandomGenerator::global()->generate(), 36) + QStringLiteral(".part");
        // O_EXCL makes the check for a taken name and the creation one step. Only EEXIST is worth
        // another name; any other error ends the attempts.
        const int fd = ::open(QFile::encodeName(candidate).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            *path = candidate;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

mode_t newFileMode(const FileWriting::Target& target, FileWriting::Access access)
{
    // The kernel takes the umask off a user file's 0666 when it is created.
    if (!target.exists && access == FileWriting::Access::UserFile)
        return 0666;
    // Owner-only in all other cases. An existing file's own mode is put back in commit, so until
    // then the new content is not open to more users than before.
    return S_IRUSR | S_IWUSR;
}

// The rename is recorded in the folder, which needs its own sync to survive a power loss. Errors
// are ignored because the file is already in place.
void syncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

namespace FileWriting {

Target resolve(const QString& path)
{
    Target target;
    if (path.isEmpty()) {
        target.refusal = QCoreApplication::translate("FileWriting", "имя файла не задано");
        return target;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const QByteArray native = QFile::encodeName(absolute);
    struct stat entry {};
    // lstat looks at the link itself, where stat would follow it and hide a broken one.
    if (::lstat(native.constData(), &entry) != 0) {
        // Nothing there yet means a new file. A missing folder also ends up here and is reported
        // later, when the temporary cannot be created.
        if (errno == ENOENT) {
            target.path = absolute;
            return target;
        }
        target.refusal = fileErrorText(errno);
        return target;
    }
    // A link is followed to its end, so that the later rename replaces the file it points to and
    // the link stays.
    if (S_ISLNK(entry.st_mode)) {
        char resolved[PATH_MAX];
        if (!::realpath(native.constData(), resolved)) {
            if (errno == ELOOP)
                target.refusal = QCoreApplication::translate("FileWriting", "это ссылка, которая ведёт по кругу");
            else if (errno == ENOENT)
                target.refusal = QCoreApplication::translate("FileWriting", "это ссылка на несуществующий файл «%1»").arg(linkText(native));
            else
                target.refusal = fileErrorText(errno);
            return target;
        }
        struct stat file {};
        if (::stat(resolved, &file) != 0) {
            target.refusal = fileErrorText(errno);
            return target;
        }
        const QString resolvedPath = QFile::decodeName(resolved);
        if (!S_ISREG(file.st_mode)) {
            target.refusal = QCoreApplication::translate("FileWriting", "это ссылка на «%1», а это не обычный файл, а %2")
                                 .arg(QDir::toNativeSeparators(resolvedPath), kindName(file.st_mode));
            return target;
        }
        target.path = resolvedPath;
        target.exists = true;
        // Only the permission bits are kept; setuid, setgid and sticky are dropped.
        target.mode = file.st_mode & 0777;
        return target;
    }
    if (!S_ISREG(entry.st_mode)) {
        target.refusal = QCoreApplication::translate("FileWriting", "это не обычный файл, а %1").arg(kindName(entry.st_mode));
        return target;
    }
    target.path = absolute;
    target.exists = true;
    target.mode = entry.st_mode & 0777;
    return target;
}

// The temporary sits beside the target because rename works only within one file system. The file
// is returned closed and empty, to be filled by path and handed to commit. On failure the result
// is null and reason, which must not be null, is set.
QString createTemporaryBeside(const Target& target, Access access, QString* reason)
{
    const QFileInfo info(target.path);
    QString path;
    const int fd = openTemporary(info.absolutePath(), info.fileName(), newFileMode(target, access), &path);
    if (fd < 0) {
        *reason = fileErrorText(errno);
        return QString();
    }
    ::close(fd);
    return path;
}

// Takes over the temporary: it is renamed on success and deleted on failure. Only the folder is
// synced here, so the content should be synced before the call.
QString commit(const QString& temporary, const Target& target)
{
    const QByteArray from = QFile::encodeName(temporary);
    // The file keeps the mode it had, as an editor keeps it.
    if (target.exists && ::chmod(from.constData(), target.mode) != 0) {
        const int error = errno;
        ::unlink(from.constData());
        return fileErrorText(error);
    }
    // Comes after chmod, so the target never appears under its final name with the temporary's
    // narrower mode.
    if (::rename(from.constData(), QFile::encodeName(target.path).constData()) != 0) {
        const int error = errno;
        ::unlink(from.constData());
        return fileErrorText(error);
    }
    syncFolder(QFileInfo(target.path).absolutePath());
    return QString();
}

// writtenTo is optional and set only on success; it differs from path when path is a link.
QString write(const QString& path, const QByteArray& bytes, Access access, QString* writtenTo)
{
    const Target target = resolve(path);
    if (!target.ok())
        return target.refusal;
    const QFileInfo info(target.path);
    QString temporary;
    const int fd = openTemporary(info.absolutePath(), info.fileName(), newFileMode(target, access), &temporary);
    if (fd < 0)
        return fileErrorText(errno);
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    const int error = errno;
    // close stands first so that it runs even after a failed write; in the other order the
    // descriptor would stay open.
    if (::close(fd) != 0 || !written) {
        // If the write and sync succeeded, the failure is close's and errno is current; otherwise
        // the earlier saved value is the cause.
        const int reason = written ? errno : error;
        ::unlink(QFile::encodeName(temporary).constData());
        return fileErrorText(reason);
    }
    const QString failure = commit(temporary, target);
    if (failure.isEmpty() && writtenTo)
        *writtenTo = target.path;
    return failure;
}

} // namespace FileWriting
