#pragma once

#include <QString>

#include <QByteArray>

// Folders the program creates for itself (application data, help, reports)
// are for their owner only, whatever the umask: anyone else who can write
// there could plant links where the program writes its files.
namespace PrivateFiles {

// Creates every missing folder of `path` with mode 0700; folders that already
// exist keep their mode. True when `path` is a folder afterwards.
bool ensureFolder(const QString& path);

// Writes all of `bytes` to the open descriptor; false on a short write.
bool writeAll(int fd, const QByteArray& bytes);

} // namespace PrivateFiles
