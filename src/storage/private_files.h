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

// Creates a hidden file in `folder`, writes `bytes` zero bytes to it and
// removes it again. 0 when that worked, else the errno of the step that
// failed (EROFS, ENOSPC, ENOTDIR, ...): why a file there cannot be written.
int probeFolderWrite(const QString& folder, qint64 bytes = 0);

// Gives the finished file `from` the name `to` only where nothing is yet:
// EEXIST when something is (also a file that appeared a moment ago), else 0
// or errno. File systems without the no-replace rename take a hard link.
int placeWithoutReplacing(const QString& from, const QString& to);

} // namespace PrivateFiles
