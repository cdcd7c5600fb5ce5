#pragma once

// What a file on disk is at one moment: whether it is there, its size, its
// modification time and a hash of its contents. Two states differ when
// another program (or another window) changed the file in between, also by
// replacing it whole, and also when size and time happen to match.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

struct DiskFileState {
    bool exists = false;
    qint64 size = -1;
    qint64 modifiedNs = 0; // nanoseconds since the epoch
    QByteArray hash;       // SHA-256 of the contents; empty when not read

    // Follows links, as reading and writing the file do. A file larger than
    // `maxBytes` is compared by size and time alone.
    static DiskFileState of(const QString& path, qint64 maxBytes = 64 * 1024 * 1024);

    bool operator==(const DiskFileState& other) const
    {
        return exists == other.exists && size == other.size && modifiedNs == other.modifiedNs && hash == other.hash;
    }
    bool operator!=(const DiskFileState& other) const { return !(*this == other); }
};
