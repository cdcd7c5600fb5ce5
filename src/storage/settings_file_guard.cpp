#include "storage/settings_file_guard.h"

#include "core/file_writing.h"
#include "storage/private_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>

#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QObject>
#include <QSettings>

#include <cerrno>
#include <exception>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Debug output off unless asked for: it marks each deferred write the event
// loop hands over, which is how a test sees a started program reach its loop.
Q_LOGGING_CATEGORY(lcSettingsFile, "lumetra.settings.file", QtInfoMsg)

// How Qt's INI reader (Qt 5.15) splits a file into logical lines and values:
// a line ends at CR or LF outside quotes, a backslash escapes the
// next character (a line end too), ';' outside quotes starts a comment, and
// the first '=' outside quotes ends the key. What a value means is decided
// after its quotes and escapes are undone, so that is what is checked here.
namespace QtIni {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isSpecial(char c)
{
    return c == '\n' || c == '\r' || c == '"' || c == ';' || c == '=' || c == '\\';
}

struct Line {
    int start = 0;
    int length = 0;
    int equals = -1;
};

// The next logical line from `pos`; false at the end of the text.
bool readLine(const QByteArray& data, int& pos, Line& line)
{
    const int size = data.size();
    bool inQuotes = false;
    line.equals = -1;
    line.start = pos;
    while (line.start < size && isSpace(data.at(line.start)))
        ++line.start;
    int i = line.start;
    while (i < size) {
        char c = data.at(i);
        while (!isSpecial(c)) {
            if (++i == size)
                goto done;
            c = data.at(i);
        }
        ++i;
        if (c == '=') {
            if (!inQuotes && line.equals == -1)
                line.equals = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == line.start + 1) {
                ++line.start;
            } else if (!inQuotes) {
                --i;
                goto done;
            }
        } else if (c == '\\') {
            if (i < size) {
                const char escaped = data.at(i++);
                if (i < size) {
                    const char next = data.at(i);
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else { // ';'
            if (i == line.start + 1) {
                while (i < size && data.at(i) != '\n' && data.at(i) != '\r')
                    ++i;
                while (i < size && isSpace(data.at(i)))
                    ++i;
                line.start = i;
            } else if (!inQuotes) {
                --i;
                goto done;
            }
        }
    }
done:
    pos = i;
    line.length = i - line.start;
    return line.length > 0;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void chopTrailingSpaces(QString& text, int limit)
{
    int n = text.size();
    while (n > limit && (text.at(n - 1) == QLatin1Char(' ') || text.at(n - 1) == QLatin1Char('\t')))
        --n;
    text.truncate(n);
}

// The value between `from` and `to` as Qt reads it: one text, or a list when
// a comma outside quotes separates elements.
QStringList values(const QByteArray& data, int from, int to)
{
    static const char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'}, {'r', '\r'}, {'t', '\t'},
                                       {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    QStringList list;
    QString current;
    bool inQuotes = false;
    bool quoted = false;
    int i = from;
    int chopLimit = 0;
    auto skipSpaces = [&]() {
        while (i < to && (data.at(i) == ' ' || data.at(i) == '\t'))
            ++i;
        chopLimit = current.size();
    };
    skipSpaces();
    while (i < to) {
        const char c = data.at(i);
        if (c == '\\') {
            if (++i >= to)
                break;
            const char escaped = data.at(i++);
            bool simple = false;
            for (const auto& escape : kEscapes) {
                if (escaped == escape[0]) {
                    current += QLatin1Char(escape[1]);
                    simple = true;
                    break;
                }
            }
            if (simple) {
                chopLimit = current.size();
                continue;
            }
            if (escaped == 'x' || (escaped >= '0' && escaped <= '7')) {
                const int base = escaped == 'x' ? 16 : 8;
                char16_t code = escaped == 'x' ? 0 : static_cast<char16_t>(escaped - '0');
                // Qt takes "\x" without a digit as nothing at all.
                bool any = escaped != 'x';
                for (int digit = 0; i < to && (digit = hexValue(data.at(i))) >= 0 && digit < base; ++i) {
                    code = static_cast<char16_t>(code * base + digit);
                    any = true;
                }
                if (any)
                    current += QChar(code);
            } else if (escaped == '\n' || escaped == '\r') {
                if (i < to && (data.at(i) == '\n' || data.at(i) == '\r') && data.at(i) != escaped)
                    ++i;
            }
            chopLimit = current.size();
            continue;
        }
        if (c == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipSpaces();
            continue;
        }
        if (c == ',' && !inQuotes) {
            if (!quoted)
                chopTrailingSpaces(current, chopLimit);
            list.append(current);
            current.clear();
            quoted = false;
            ++i;
            skipSpaces();
            continue;
        }
        int j = i + 1;
        while (j < to && data.at(j) != '\\' && data.at(j) != '"' && data.at(j) != ',')
            ++j;
        current += QString::fromUtf8(data.constData() + i, j - i);
        i = j;
    }
    if (!quoted)
        chopTrailingSpaces(current, chopLimit);
    list.append(current);
    return list;
}

// A key as Qt names it: "%XX" and "%UXXXX" decoded, '\' standing for '/'.
QString key(const QByteArray& data, int from, int to)
{
    QString out;
    int i = from;
    while (i < to) {
        const char c = data.at(i);
        if (c == '\\') {
            out += QLatin1Char('/');
            ++i;
            continue;
        }
        if (c != '%' || i == to - 1) {
            out += QLatin1Char(c);
            ++i;
            continue;
        }
        const bool wide = data.at(i + 1) == 'U';
        const int first = wide ? i + 2 : i + 1;
        const int digits = wide ? 4 : 2;
        bool ok = first + digits <= to;
        const int code = ok ? data.mid(first, digits).toInt(&ok, 16) : 0;
        if (!ok) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        out += QChar(code);
        i = first + digits;
    }
    return out;
}

} // namespace QtIni

// Values Qt turns into something other than text. "@Variant(" and
// "@DateTime(" go through QDataStream; the program writes none of these, and
// Qt writes a text that starts with '@' as "@@…", so a file it wrote from
// the program's values never holds one.
bool decodedByQt(const QString& value)
{
    static const QLatin1String kPrefixes[] = {QLatin1String("@Variant("), QLatin1String("@ByteArray("),
                                              QLatin1String("@DateTime(")};
    for (const QLatin1String& prefix : kPrefixes) {
        if (value.startsWith(prefix))
            return true;
    }
    return false;
}

// Below a file that is not a folder: no such file can ever exist or be
// created, so QSettings neither blocks on it nor writes anything.
QString unusableName(const QString& path)
{
    return path + QStringLiteral("/settings.ini");
}

bool writeNewFile(const QString& path, const QByteArray& bytes)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    const bool whole = PrivateFiles::writeAll(fd, bytes);
    const bool ok = ::close(fd) == 0 && whole;
    if (!ok)
        ::unlink(QFile::encodeName(path).constData());
    return ok;
}

// What this run has done to its settings files. A damaged copy is made at
// most once per file and run: a repair that came back every time Qt wrote
// would otherwise fill the folder with copies.
struct RunRecord {
    QSet<QString> copied;
    QString notice;
};

RunRecord& runRecord()
{
    static RunRecord record;
    return record;
}

// Puts `place` at the first free "settings.ini.damaged-<time>[-n]"; the
// name taken, or empty.
QString placeDamaged(const QString& path, const std::function<int(const QString&)>& place)
{
    const QString base = path + QStringLiteral(".damaged-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString candidate = attempt == 1 ? base : base + QLatin1Char('-') + QString::number(attempt);
        const int error = place(candidate);
        if (error == 0)
            return candidate;
        if (error != EEXIST)
            return QString();
    }
    return QString();
}

QString keepDamagedCopy(const QString& path, const QByteArray& bytes)
{
    return placeDamaged(path, [&bytes](const QString& candidate) {
        return writeNewFile(candidate, bytes) ? 0 : (errno ? errno : EIO);
    });
}

// A file far larger than any settings file is moved aside whole (a link
// itself, not what it names): reading it would take the memory it claims.
QString setAside(const QString& path)
{
    return placeDamaged(path, [&path](const QString& candidate) {
        return PrivateFiles::placeWithoutReplacing(path, candidate);
    });
}

// What is at the path; a regular file is read up to the cap, and nothing is
// opened in a way that could block.
enum class Kind { Absent, Regular, Folder, TooLarge, Unusable };

Kind readAtMost(const QString& path, QByteArray* bytes)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat entry {};
    if (::lstat(native.constData(), &entry) != 0)
        return Kind::Absent;
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A link to nothing: writing through it would create a file elsewhere.
        if (errno == ENOENT || errno == ELOOP)
            return Kind::Unusable;
        return Kind::Absent;
    }
    struct stat info {};
    Kind kind = Kind::Unusable;
    if (::fstat(fd, &info) == 0) {
        if (S_ISDIR(info.st_mode))
            kind = Kind::Folder;
        else if (S_ISREG(info.st_mode))
            kind = info.st_size > SettingsFileGuard::kMaxFileSize ? Kind::TooLarge : Kind::Regular;
    }
    if (kind == Kind::Regular) {
        char buffer[65536];
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
            bytes->append(buffer, static_cast<int>(n));
            // It grew since fstat looked.
            if (bytes->size() > SettingsFileGuard::kMaxFileSize) {
                kind = Kind::TooLarge;
                break;
            }
        }
        if (n < 0)
            kind = Kind::Absent;
    }
    ::close(fd);
    return kind;
}

class DeferredWriteFilter : public QObject {
public:
    explicit DeferredWriteFilter(QSettings* settings)
        : QObject(settings)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::UpdateRequest)
            return false;
        if (auto* settings = qobject_cast<QSettings*>(watched)) {
            SettingsFileGuard::sync(*settings);
            qCDebug(lcSettingsFile, "Deferred settings write handled");
        }
        return true;
    }
};

} // namespace

QStringList SettingsFileGuard::findEncodedValues(const QByteArray& text, QByteArray* cleaned)
{
    QStringList keys;
    QByteArray kept;
    QString section;
    int copiedUpTo = 0;
    int pos = 0;
    QtIni::Line line;
    while (QtIni::readLine(text, pos, line)) {
        if (text.at(line.start) == '[') {
            const int close = text.indexOf(']', line.start);
            const int end = close < 0 || close >= line.start + line.length ? line.start + line.length : close;
            const QByteArray name = text.mid(line.start + 1, end - line.start - 1).trimmed();
            if (name.compare("general", Qt::CaseInsensitive) == 0)
                section.clear();
            else if (name.compare("%general", Qt::CaseInsensitive) == 0)
                section = QString::fromLatin1(name.mid(1));
            else
                section = QtIni::key(name, 0, name.size());
            continue;
        }
        if (line.equals < 0)
            continue;
        bool decoded = false;
        for (const QString& value : QtIni::values(text, line.equals + 1, line.start + line.length))
            decoded = decoded || decodedByQt(value);
        if (!decoded)
            continue;
        int keyEnd = line.equals;
        while (keyEnd > line.start && (text.at(keyEnd - 1) == ' ' || text.at(keyEnd - 1) == '\t'))
            --keyEnd;
        const QString name = QtIni::key(text, line.start, keyEnd);
        keys << (section.isEmpty() ? name : section + QLatin1Char('/') + name);
        // The line goes with its own line end; the one before it stays.
        int end = pos;
        if (end < text.size() && text.at(end) == '\r')
            ++end;
        if (end < text.size() && text.at(end) == '\n')
            ++end;
        kept += text.mid(copiedUpTo, line.start - copiedUpTo);
        copiedUpTo = end;
    }
    kept += text.mid(copiedUpTo);
    if (cleaned)
        *cleaned = kept;
    return keys;
}

namespace {

QString prepareFile(const QString& path, QStringList* removedKeys)
{
    QByteArray bytes;
    switch (readAtMost(path, &bytes)) {
    case Kind::Absent:
        return path;
    case Kind::Folder:
        // Qt opens no folder as a file and so writes nothing there either.
        qCWarning(lcSettingsFile).noquote() << "Settings file is a folder, using the defaults:" << path;
        return path;
    case Kind::Unusable:
        qCWarning(lcSettingsFile).noquote() << "Settings file is not a regular file, using the defaults:" << path;
        return unusableName(path);
    case Kind::TooLarge: {
        const QString aside = setAside(path);
        if (aside.isEmpty()) {
            qCWarning(lcSettingsFile).noquote() << "Settings file is too large and cannot be moved aside,"
                                                   " using the defaults:" << path;
            return unusableName(path);
        }
        qCWarning(lcSettingsFile).noquote() << "Settings file is too large; it was moved aside as" << aside;
        runRecord().notice =
            QCoreApplication::translate("SettingsFileGuard",
                                        "Файл настроек больше %1 МБ, а настройки программы занимают несколько "
                                        "сотен байт: файл отложен как повреждённый (%2), программа работает с "
                                        "настройками по умолчанию.")
                .arg(SettingsFileGuard::kMaxFileSize / (1024 * 1024))
                .arg(QDir::toNativeSeparators(aside));
        return path;
    }
    case Kind::Regular:
        break;
    }

    QByteArray cleaned;
    const QStringList keys = SettingsFileGuard::findEncodedValues(bytes, &cleaned);
    if (keys.isEmpty())
        return path;
    RunRecord& record = runRecord();
    const bool copyNow = !record.copied.contains(path);
    const QString copyPath = copyNow ? keepDamagedCopy(path, bytes) : QString();
    const bool repaired = (!copyNow || !copyPath.isEmpty())
        && FileWriting::write(path, cleaned, FileWriting::Access::PrivateFile).isEmpty();
    if (!repaired) {
        if (!copyPath.isEmpty())
            QFile::remove(copyPath);
        // Nothing is lost: the file stays as it was and this run keeps the defaults.
        qCWarning(lcSettingsFile).noquote() << "Settings file holds values the program never writes and cannot be"
                                               " repaired, using the defaults:" << path;
        return unusableName(path);
    }
    if (copyNow) {
        record.copied.insert(path);
        qCWarning(lcSettingsFile).noquote() << "Settings file held values the program never writes; the damaged file"
                                               " was kept as" << copyPath << "and these keys use their defaults:"
                                            << keys.join(QStringLiteral(", "));
    } else {
        qCWarning(lcSettingsFile).noquote() << "Settings file held values the program never writes again; this run"
                                               " kept a copy already, these keys were removed:"
                                            << keys.join(QStringLiteral(", "));
    }
    *removedKeys = keys;
    return path;
}

} // namespace

QString SettingsFileGuard::prepare(const QString& path)
{
    QStringList removedKeys;
    return prepareFile(path, &removedKeys);
}

void SettingsFileGuard::guardDeferredWrites(QSettings& settings)
{
    settings.installEventFilter(new DeferredWriteFilter(&settings));
}

bool SettingsFileGuard::sync(QSettings& settings)
{
    // The file may have been replaced since the start; Qt re-reads a changed file here.
    const QString name = settings.fileName();
    QStringList removedKeys;
    if (prepareFile(name, &removedKeys) != name)
        return false;
    try {
        // A hand edit while the program runs: the values read before it
        // were sound and are written back in place of the removed ones.
        for (const QString& key : qAsConst(removedKeys)) {
            const QVariant before = settings.value(key);
            if (before.isValid())
                settings.setValue(key, before);
        }
        settings.sync();
    } catch (const std::exception& error) {
        qCWarning(lcSettingsFile).noquote() << "Settings file cannot be written:" << name << error.what();
        return false;
    } catch (...) {
        qCWarning(lcSettingsFile).noquote() << "Settings file cannot be written:" << name;
        return false;
    }
    if (settings.status() == QSettings::NoError)
        return true;
    qCWarning(lcSettingsFile).noquote() << "Settings file was not written:" << name;
    return false;
}

QString SettingsFileGuard::takeStartNotice()
{
    QString notice;
    notice.swap(runRecord().notice);
    return notice;
}

void SettingsFileGuard::forgetRun()
{
    runRecord() = RunRecord();
}
