/*
 * Takes a snapshot of a file through a single descriptor, so that size, time and hash describe the
 * same file even if the path is replaced meanwhile; a path that cannot be opened gives the default
 * state.
 */
#include "storage/disk_file_state.h"

#include <QCryptographicHash>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

DiskFileState DiskFileState::of(const QString& path, qint64 maxBytes)
{
    DiskFileState state;
    const QByteArray native = QFile::encodeName(path);
    // Never blocks on a FIFO put in the file's place.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return state;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        ::close(fd);
        return state;
    }
    state.exists = true;
    state.size = info.st_size;
    state.modifiedNs = static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    // An empty regular file still gets the hash of no bytes, which differs from the empty hash of
    // a file not read.
    if (S_ISREG(info.st_mode) && info.st_size <= maxBytes) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        char buffer[65536];
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            hash.addData(buffer, static_cast<int>(n));
        state.hash = hash.result();
    }
    ::close(fd);
    return state;
}
