#pragma once

// What-if runs: an input of a project changed before it is read, named by
// its key path in the project file ("formats.4X.database.storageDepth",
// "formats.3X.sources[2].dataTypes.bool.count", "formats.4X.sources[*]...").
// The change is made to the file's JSON, so the project reader checks the
// new value (range, decimals, type) exactly as it checks a file's value.

#include "cli/command_line.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QString>

class WhatIf {
    Q_DECLARE_TR_FUNCTIONS(WhatIf)
public:
    // Sets the value at assignment.path in root. A key the project file
    // format does not have, a source index the project lacks or a format
    // the project does not hold is refused: the reason (translated) is
    // returned, and root is then unchanged; empty on success. Objects the
    // file leaves out are added (a missing "sources" is the one source a
    // format has by default).
    static QString apply(QJsonObject& root, const InputAssignment& assignment);

    // Whether keyPath (as the reader names a key, with indexes) lies at or
    // under what the assignment changes; "[*]" stands for every index.
    static bool touches(const InputAssignment& assignment, const QString& keyPath);
};
