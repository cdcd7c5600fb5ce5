#pragma once

// The stored settings that enter a run, read without writing anything: no
// folder is made, no default is written back and the file is never synced.
// The command line uses it; the window keeps its SettingsManager.

#include "sizing_inputs.h"

#include <QString>

namespace StoredRunSettings {

// settings.ini in the application-data location (the file SettingsManager keeps).
QString filePath();

// What the window's next run of the format would use: the stored values, or
// the built-in defaults where the file or a key is missing. Read as the
// settings store reads them (a value it cannot use reads as 0 or the type's default).
RunSettings read(StorageFormat format, const QString& path = filePath());

} // namespace StoredRunSettings
