#include "storage/settings_file_guard.h"

#include "storage/private_files.h"

#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QObject>
#include <QSaveFile>
#include <QSettings>

#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Debug output off unless asked for: it marks each deferred write the event
// loop hands over, which is how a test sees a started program reach its loop.
Q_LOGGING_CATEGORY(lcSettingsFile, "lumetra.settings.file", QtInfoMsg)

const QByteArray kEncodedPrefixes[] = {QByteArrayLiteral("@Variant("), QByteArrayLiteral("@ByteArray(")};

// Value of one digit in base 8 or 16, or -1.
int digitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// The value as Qt's INI reader would see it, close enough to find what it
// would decode: quotes dropped, "\x40" and "\100" turned into '@', every other
// escape into a character that is not.
QByteArray unescapedValue(const QByteArray& raw)
{
    QByteArray out;
    for (int i = 0; i < raw.size(); ++i) {
        const char c = raw.at(i);
        if (c == '"')
            continue;
        if (c != '\\' || i + 1 >= raw.size()) {
            out += c;
            continue;
        }
        const char next = raw.at(++i);
        if (next == 'x' || (next >= '0' && next <= '7')) {
            const int base = next == 'x' ? 16 : 8;
            int j = base == 16 ? i + 1 : i;
            unsigned code = 0;
            for (int digit = 0; j < raw.size() && (digit = digitValue(raw.at(j), base)) >= 0; ++j)
                code = (code * static_cast<unsigned>(base) + static_cast<unsigned>(digit)) & 0xffffffu;
            out += code == '@' ? '@' : (code == ',' ? ',' : '_');
            i = j - 1;
        } else {
            out += next == ',' ? ',' : '_';
        }
    }
    return out;
}

bool holdsEncodedValue(const QByteArray& value)
{
    // A list ("a, b") is decoded element by element.
    for (const QByteArray& element : unescapedValue(value).split(',')) {
        const QByteArray trimmed = element.trimmed();
        for (const QByteArray& prefix : kEncodedPrefixes) {
            if (trimmed.startsWith(prefix))
                return true;
        }
    }
    return false;
}

// A line ends at CR or LF, except where a backslash continues it.
QList<QByteArray> logicalLines(const QByteArray& text)
{
    QList<QByteArray> lines;
    int start = 0;
    int i = 0;
    while (i < text.size()) {
        const char c = text.at(i);
        if (c == '\\' && i + 1 < text.size() && (text.at(i + 1) == '\n' || text.at(i + 1) == '\r')) {
            i += (text.at(i + 1) == '\r' && i + 2 < text.size() && text.at(i + 2) == '\n') ? 3 : 2;
            continue;
        }
        ++i;
        if (c == '\n' || c == '\r') {
            if (c == '\r' && i < text.size() && text.at(i) == '\n')
                ++i;
            lines.append(text.mid(start, i - start));
            start = i;
        }
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QByteArray withoutContinuations(QByteArray line)
{
    line.replace("\\\r\n", "");
    line.replace("\\\n", "");
    line.replace("\\\r", "");
    return line;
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

// "settings.ini.damaged-<time>", numbered when a copy of that second exists.
bool keepDamagedCopy(const QString& path, const QByteArray& bytes, QString* copyPath)
{
    const QString base = path + QStringLiteral(".damaged-")
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString candidate = attempt == 1 ? base : base + QLatin1Char('-') + QString::number(attempt);
        if (writeNewFile(candidate, bytes)) {
            *copyPath = candidate;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// Rewrites the file in place of its last version; through a link to a
// regular file the link stays and its target is replaced.
bool rewrite(const QString& path, const QByteArray& bytes, mode_t mode)
{
    const QFileInfo info(path);
    const QString target = info.isSymLink() ? info.canonicalFilePath() : path;
    if (target.isEmpty())
        return false;
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    ::chmod(QFile::encodeName(target).constData(), mode & 07777);
    return true;
}

// What is at the path; a regular file is read whole, and nothing is opened
// in a way that could block.
enum class Kind { Absent, Regular, Folder, Unusable };

Kind readWhole(const QString& path, QByteArray* bytes, mode_t* mode)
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
            kind = Kind::Regular;
    }
    if (kind == Kind::Regular) {
        *mode = info.st_mode;
        char buffer[65536];
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
            bytes->append(buffer, static_cast<int>(n));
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
    QByteArray section;
    for (const QByteArray& raw : logicalLines(text)) {
        const QByteArray line = withoutContinuations(raw).trimmed();
        if (line.startsWith('[')) {
            const int end = line.indexOf(']');
            section = line.mid(1, end < 0 ? -1 : end - 1);
        } else if (const int equals = line.indexOf('='); equals > 0 && holdsEncodedValue(line.mid(equals + 1))) {
            const QByteArray key = line.left(equals).trimmed();
            const bool general = section.isEmpty() || section == "General";
            keys << QString::fromUtf8(general ? key : section + '/' + key);
            continue;
        }
        kept += raw;
    }
    if (cleaned)
        *cleaned = kept;
    return keys;
}

namespace {

QString prepareFile(const QString& path, QStringList* removedKeys)
{
    QByteArray bytes;
    mode_t mode = S_IRUSR | S_IWUSR;
    switch (readWhole(path, &bytes, &mode)) {
    case Kind::Absent:
        return path;
    case Kind::Folder:
        // Qt opens no folder as a file and so writes nothing there either.
        qCWarning(lcSettingsFile).noquote() << "Settings file is a folder, using the defaults:" << path;
        return path;
    case Kind::Unusable:
        qCWarning(lcSettingsFile).noquote() << "Settings file is not a regular file, using the defaults:" << path;
        return unusableName(path);
    case Kind::Regular:
        break;
    }

    QByteArray cleaned;
    const QStringList keys = SettingsFileGuard::findEncodedValues(bytes, &cleaned);
    if (keys.isEmpty())
        return path;
    QString copyPath;
    if (!keepDamagedCopy(path, bytes, &copyPath) || !rewrite(path, cleaned, mode)) {
        // Nothing is lost: the file stays as it was and this run keeps the defaults.
        qCWarning(lcSettingsFile).noquote()
            << "Settings file holds values the program never writes and cannot be repaired, using the defaults:"
            << path;
        return unusableName(path);
    }
    qCWarning(lcSettingsFile).noquote()
        << "Settings file held values the program never writes; the damaged file was kept as" << copyPath
        << "and these keys use their defaults:" << keys.join(QStringLiteral(", "));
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
