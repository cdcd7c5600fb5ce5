#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QSettings;

// Looks at settings.ini before QSettings parses it. Qt decodes "@Variant(...)"
// values with QDataStream whenever it reads the file, also when it re-reads
// it from the event loop, and a few bytes there can demand gigabytes or reach
// Qt's image decoders; no catch can make that safe. The program never writes
// such values, so they are taken out of the file before Qt sees it.
namespace SettingsFileGuard {

// Checks the file at `path` and returns the file name QSettings may open:
// `path` itself when it is absent, a regular file or a link to one (damaged
// values removed, the original kept as "settings.ini.damaged-<time>"), or for
// anything else (FIFO, device, socket, dangling link) a name below it that can
// never exist, so that the store runs on its defaults and never blocks.
QString prepare(const QString& path);

// Routes the write that QSettings defers to the event loop through sync(), so
// that neither a failed write nor a file changed meanwhile can throw there.
void guardDeferredWrites(QSettings& settings);

// Writes pending changes; a file that became unusable or damaged since the
// start is left alone (or repaired) and nothing is thrown. False when the
// changes did not reach the file (Qt's status of `settings` keeps the first
// failure, so a fresh QSettings tells one save apart from earlier ones).
bool sync(QSettings& settings);

// The keys of an INI text whose values Qt would decode as "@Variant(" or
// "@ByteArray(", as "section/key"; `cleaned` receives the text without them.
QStringList findEncodedValues(const QByteArray& text, QByteArray* cleaned = nullptr);

} // namespace SettingsFileGuard
