/*
 * Creates folders for their owner alone, tests whether a folder takes a new file, and moves a
 * finished file to a free name, all through direct system calls. Outcomes return as a bool or an
 * errno value, and nothing is remembered between calls.
 */
#include "storage/private_files.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isFolder(const QByteArray& path)
{
    // stat follows links, so a link to a folder counts as a folder.
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir's mode passes through the umask, which may even take the owner's
// bits away; the folder is set to 0700 through its own descriptor.
bool createOwnerOnly(const QByteArray& path)
{
    // Another process may create the folder after the caller's check; that is accepted, and its
    // mode is left alone.
    if (::mkdir(path.constData(), S_IRWXU) != 0)
        return errno == EEXIST && isFolder(path);
    // O_NOFOLLOW makes this fail if a link has taken the folder's place, so the mode of some other
    // folder is not changed.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fchmod(fd, S_IRWXU) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool PrivateFiles::ensureFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Resolves ".." in the text first: "/a/b/../c" becomes "/a/c", and no "b" is created on the
    // way.
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    if (isFolder(QFile::encodeName(absolute)))
        return true;

    // Walk down from the root: the first missing folder and all below it are new.
    const QStringList parts = absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString& part : parts) {
        current += QLatin1Char('/') + part;
        const QByteArray encoded = QFile::encodeName(current);
        if (isFolder(encoded))
            continue;
        // Parents created before a failure stay.
        if (!createOwnerOnly(encoded))
            return false;
    }
    return isFolder(QFile::encodeName(absolute));
}

bool PrivateFiles::writeAll(int fd, const QByteArray& bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, or the loop could run forever without progress.
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

int PrivateFiles::probeFolderWrite(const QString& folder, qint64 bytes)
{
    // mkstemp writes the real name into this buffer, which unlink needs later.
    QByteArray name = QFile::encodeName(folder + QStringLiteral("/.lumetra-probe-XXXXXX"));
    const int fd = ::mkstemp(name.data());
    if (fd < 0)
        return errno ? errno : EIO;
    int error = 0;
    const QByteArray chunk(64 * 1024, '\0');
    // For 100000 bytes this writes 65536, then 34464, and `left` ends below zero. With 0 bytes
    // only creating the file is tested.
    for (qint64 left = bytes; left > 0 && error == 0; left -= chunk.size()) {
        const QByteArray part = left < chunk.size() ? chunk.left(static_cast<int>(left)) : chunk;
        // A write that returns zero sets no errno; clearing it keeps an older value from being
        // reported.
        errno = 0;
        if (!writeAll(fd, part))
            error = errno ? errno : ENOSPC;
    }
    // close can report a delayed write error, but the first error found wins.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    ::unlink(name.constData());
    return error;
}

int PrivateFiles::placeWithoutReplacing(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // link also fails with EEXIST on a taken name. For a moment both names exist, and a failed
    // unlink leaves the old one without undoing the success.
    if (::link(source.constData(), target.constData()) != 0)
        return errno;
    ::unlink(source.constData());
    return 0;
}
