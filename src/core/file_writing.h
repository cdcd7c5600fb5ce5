#pragma once

// The one rule for every file the program replaces (projects, plan exports,
// settings repairs, reports written to a chosen name): a regular file or a
// link to one is written through, the link kept, by a temporary file in the
// target's folder and one atomic rename; a dangling link, a link to anything
// but a regular file and anything but a regular file are refused with the
// reason. A reader therefore sees the old file or the whole new one, never
// a part, and nothing is ever created outside the folder a link names.

#include <QByteArray>
#include <QString>

namespace FileWriting {

enum class Access {
    // Where the user chose the name: a new file gets 0666 less the umask.
    UserFile,
    // The program's own files in its private folders: a new file gets 0600.
    PrivateFile,
};

// Where a write of a path lands.
struct Target {
    QString path;    // the file to replace or create (a link's target); empty when refused
    QString refusal; // why the path cannot be written, translated; empty when it can
    bool exists = false;
    unsigned mode = 0; // permission bits of the existing file, kept on replacing

    bool ok() const { return refusal.isEmpty(); }
};

// Resolves `path` by the rule without writing anything.
Target resolve(const QString& path);

// Replaces or creates the file at `path` (through a link to a regular file)
// with `bytes`. Empty on success, else the reason in the interface's
// language. `writtenTo` receives the file actually written.
QString write(const QString& path, const QByteArray& bytes, Access access, QString* writtenTo = nullptr);

// For writers that fill a file by name themselves (the PDF printer): an
// empty new file beside the target, with the new file's mode by `access`
// (private while it replaces an existing file, whose mode commit() gives
// it). Empty path with `reason` set on failure.
QString createTemporaryBeside(const Target& target, Access access, QString* reason);

// Gives a finished temporary file the old file's mode, if there was one,
// and then the target's name in one step. Empty on success, else
// the reason; the temporary file is removed on failure.
QString commit(const QString& temporary, const Target& target);

} // namespace FileWriting
