#pragma once

// The stored settings that enter a run, read without writing anything: no
// folder is made, a damaged file is neither repaired nor moved, no default is
// written back and the file is never synced. The command line uses it; the
// window keeps its SettingsManager, whose reading rules these are.

#include "core/project_file.h"
#include "storage/settings_file_guard.h"

#include <QString>

namespace StoredRunSettings {

// The largest settings file read; a settings file is a few hundred bytes.
inline constexpr qint64 kMaxFileSize = SettingsFileGuard::kMaxFileSize;

// settings.ini in the application-data location (the file SettingsManager keeps).
QString filePath();

// What the window's next run of each format would use. A missing file (or
// anything but a regular file there) gives the built-in defaults; values Qt
// would decode as "@Variant(...)" are left out, as the window leaves them out.
RunSettingsByFormat read(const QString& path = filePath());

// The key under which the window remembers the interface's language
// ("ru" or "en"), in the same file.
inline const char kLanguageKey[] = "Settings/language";

// The remembered language, "ru" or "en"; empty when none is remembered (or
// the file holds anything else there), read the way read() reads.
QString rememberedLanguage(const QString& path = filePath());

} // namespace StoredRunSettings
