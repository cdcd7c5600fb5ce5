#pragma once

#include <QString>

// Checks for the place a report is written to, so that writing it can
// neither block nor land outside the reports folder.
namespace ReportFileGuard {

// Characters no report path may hold, and the longest path it may have.
constexpr const char* kForbiddenPathCharacters = "<>|?*\"\\";
constexpr int kMaxPathLength = 4096;

// Reports of one minute beyond the first get "_2" … "_999" before ".pdf".
constexpr int kMaxReportNumber = 999;

// The path of report `number` of a minute: `basePath` itself for 1, else
// with "_<number>" before its ".pdf".
QString numberedPath(const QString& basePath, int number);

// Why no report can be written to the reports folder below `baseFolder` (its
// "Reports"), as the report itself would find it: a forbidden character, a
// report path beyond the length limit, a missing folder, one that cannot be
// written. In the interface's language; empty when reports can be written.
QString folderProblem(const QString& baseFolder);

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
