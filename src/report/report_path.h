#pragma once

// The check every report path passes before anything is written: a PDF name
// of at most ReportFileGuard::kMaxPathLength characters without any of
// ReportFileGuard::kForbiddenPathCharacters, which are unsafe in a path
// handed to other programs.

#include <QString>

namespace ReportPath {

// False for an empty or too long path, another extension than ".pdf" (any
// case) or a forbidden character; the reason is logged.
bool isValid(const QString& filePath);

} // namespace ReportPath
