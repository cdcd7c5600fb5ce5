#pragma once

#include <QString>

// Checks for the place a report is written to, so that writing it can
// neither block nor land outside the reports folder.
namespace ReportFileGuard {

// False when `filePath` is a FIFO, device, socket or folder, a link to one
// of them, or a link to nothing: opening it could block, or writing through
// it would create a file elsewhere. Absent files and regular files (and
// links to regular files, which the finished report replaces) are fine.
bool isUsableTarget(const QString& filePath);

// Creates the report's folder with all missing parents, each 0700.
bool createFolder(const QString& folderPath);

// Removes ".LumetraCalcReport-*.part" files that a killed run left in
// `folderPath` and that are older than `minimumAgeSeconds`, so that a report
// being printed right now by another instance keeps its file.
void removeStaleParts(const QString& folderPath, int minimumAgeSeconds = 600);

} // namespace ReportFileGuard
