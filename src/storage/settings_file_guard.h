#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <QString>
#include <QStringList>

class QSettings;

// Looks at settings.ini before QSettings parses it. Qt decodes "@Variant(...)"
// values with QDataStream whenever it reads the file, also when it re-reads
// it from the event loop, and a few bytes there can demand gigabytes or reach
// Qt's image decoders; no catch can make that safe. The program never writes
// such values, so they are taken out of the file before Qt sees it.
namespace SettingsFileGuard {

// A settings file is a few hundred bytes; the window and the command line
// read no more than this of one. A larger file is set aside as damaged.
constexpr qint64 kMaxFileSize = 1024 * 1024;

// Checks the file at `path` and returns the file name QSettings may open:
// `path` itself when it is absent, a regular file or a link to one (damaged
// values removed, the original kept once per run as
// "settings.ini.damaged-<time>"; a file larger than kMaxFileSize moved there
// whole), or for anything else (FIFO, device, socket, dangling link) a name
// below it that can never exist, so that the store runs on its defaults and
// never blocks. A file Qt wrote from the program's values is left as it is.
QString prepare(const QString& path);

// What the user should be told once about this run's settings file (a file
// set aside as too large), in the interface's language; empty when nothing.
// The notice is handed out once.
QString takeStartNotice();

// Forgets what this run did (the copies made, the notice), as a new start
// of the program would; for tests that start the store many times.
void forgetRun();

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
