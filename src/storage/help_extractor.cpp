#include "storage/help_extractor.h"
#include "core/version.h"

#include "help_site_fingerprint.h"
#include "storage/private_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace {

Q_LOGGING_CATEGORY(lcHelp, "lumetra.help")

// Version of the compiled-in help site; change it together with the site so
// that the next start unpacks the new pages.
const QString kDocsVersion = QStringLiteral(LUMETRA_VERSION);
const QString kDocsResourceRoot = QStringLiteral(":/resources/docs");
const QString kDocsStartPage = QStringLiteral("lumetra.htm");
const QByteArray kDocsVersionMarker = QByteArrayLiteral(".version");
// Beside the marker, whose content stays the bare version.
const QByteArray kDocsFingerprintFile = QByteArrayLiteral(".fingerprint");
constexpr int kMaxMarkerSize = 4096;

class Descriptor {
public:
    explicit Descriptor(int fd = -1)
        : fd_(fd)
    {
    }
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& other) noexcept
        : fd_(other.fd_)
    {
        other.fd_ = -1;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

Descriptor openFolderNoFollow(int parent, const QByteArray& name)
{
    Descriptor folder(::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    // Folders left wider open by an older version are closed here as well.
    if (folder.valid())
        ::fchmod(folder.get(), S_IRWXU);
    return folder;
}

// Removes whatever sits at `name` that is not of the wanted type; a folder
// only when it is empty, so that nothing the user put there is lost.
bool clearForNewEntry(int parent, const QByteArray& name, bool wantFolder)
{
    struct stat entry {};
    if (::fstatat(parent, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    if (wantFolder && S_ISDIR(entry.st_mode))
        return true;
    return ::unlinkat(parent, name.constData(), S_ISDIR(entry.st_mode) ? AT_REMOVEDIR : 0) == 0;
}

// The sub-folder `name` of `parent`, created 0700 when missing; a link or a
// file in its place is removed rather than followed.
Descriptor subfolder(int parent, const QByteArray& name)
{
    if (!clearForNewEntry(parent, name, true))
        return Descriptor();
    if (::mkdirat(parent, name.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return Descriptor();
    return openFolderNoFollow(parent, name);
}

// Writes a new owner-only file in place of whatever was at `name`; only a
// file that holds all of `content` stays.
bool writeWhole(int folder, const QByteArray& name, const QByteArray& content)
{
    if (!clearForNewEntry(folder, name, false))
        return false;
    const int fd = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    // The umask may have taken bits away at creation; the size proves the write.
    struct stat info {};
    bool whole = PrivateFiles::writeAll(fd, content) && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && ::fstat(fd, &info) == 0
        && info.st_size == content.size();
    whole = ::close(fd) == 0 && whole;
    if (!whole)
        ::unlinkat(folder, name.constData(), 0);
    return whole;
}

// The trimmed text of a small regular file; empty for anything else, which
// is never opened in a way that could block.
QString readSmallFile(int folder, const QByteArray& name)
{
    struct stat entry {};
    if (::fstatat(folder, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
        return QString();
    if (!S_ISREG(entry.st_mode)) {
        qCWarning(lcHelp).noquote() << "Help marker in the docs folder is not a regular file, unpacking the help again:"
                                    << QString::fromUtf8(name);
        return QString();
    }
    Descriptor file(::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid())
        return QString();
    QByteArray bytes(kMaxMarkerSize, '\0');
    const ssize_t n = ::read(file.get(), bytes.data(), static_cast<size_t>(bytes.size()));
    return n > 0 ? QString::fromUtf8(bytes.left(static_cast<int>(n))).trimmed() : QString();
}

bool isNonEmptyRegularFile(const QString& path, bool followLink)
{
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    const int result = followLink ? ::stat(native.constData(), &info) : ::lstat(native.constData(), &info);
    return result == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
}

bool startPageIsWhole(int docs)
{
    struct stat info {};
    return ::fstatat(docs, QFile::encodeName(kDocsStartPage).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(info.st_mode) && info.st_size > 0;
}

bool siteIsCurrent(int docs)
{
    return readSmallFile(docs, kDocsVersionMarker) == kDocsVersion
        && readSmallFile(docs, kDocsFingerprintFile) == HelpExtractor::siteFingerprint()
        && startPageIsWhole(docs);
}

// Copies every page; true only when each one was written whole.
bool copySite(int docs)
{
    bool complete = true;
    std::map<QString, Descriptor> folders;
    QDirIterator it(kDocsResourceRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString resourcePath = it.next();
        QStringList parts = resourcePath.mid(kDocsResourceRoot.size() + 1).split(QLatin1Char('/'));
        const QByteArray fileName = QFile::encodeName(parts.takeLast());

        int folder = docs;
        QString relative;
        for (const QString& part : parts) {
            relative += QLatin1Char('/') + part;
            auto found = folders.find(relative);
            if (found == folders.end())
                found = folders.emplace(relative, subfolder(folder, QFile::encodeName(part))).first;
            folder = found->second.get();
            if (folder < 0)
                break;
        }

        QFile source(resourcePath);
        const bool copied = folder >= 0 && source.open(QIODevice::ReadOnly)
            && writeWhole(folder, fileName, source.readAll());
        complete = complete && copied;
    }
    return complete;
}

} // namespace

QString HelpExtractor::docsFolderPath()
{
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return appData.isEmpty() ? QString() : appData + QStringLiteral("/docs");
}

QString HelpExtractor::siteFingerprint()
{
    return QStringLiteral(LUMETRA_HELP_SITE_FINGERPRINT);
}

HelpExtractor::StartPage HelpExtractor::startPage()
{
    const QString docsFolder = docsFolderPath();
    if (!docsFolder.isEmpty() && QDir(docsFolder).exists()) {
        const QString page = docsFolder + QLatin1Char('/') + kDocsStartPage;
        return {page, isNonEmptyRegularFile(page, false)};
    }
    const QString page = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("docs/") + kDocsStartPage);
    return {page, isNonEmptyRegularFile(page, true)};
}

void extractDocsIfNeeded()
{
    const QString docsFolder = HelpExtractor::docsFolderPath();
    if (docsFolder.isEmpty() || !PrivateFiles::ensureFolder(QFileInfo(docsFolder).absolutePath()))
        return;
    const Descriptor appData(::open(QFile::encodeName(QFileInfo(docsFolder).absolutePath()).constData(),
                                    O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!appData.valid())
        return;

    // A link where the docs folder belongs would take every page elsewhere;
    // a file of the user's there stays, and the help then stays unpacked nowhere.
    const QByteArray docsName = QFile::encodeName(QFileInfo(docsFolder).fileName());
    struct stat entry {};
    if (::fstatat(appData.get(), docsName.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(entry.st_mode)
        && !S_ISLNK(entry.st_mode))
        return;
    const Descriptor docs = subfolder(appData.get(), docsName);
    if (!docs.valid() || siteIsCurrent(docs.get()))
        return;

    // Until every page is in place no marker says the copy is complete, so
    // that a copy cut short (a full disk) is redone at the next start.
    clearForNewEntry(docs.get(), kDocsVersionMarker, false);
    if (!copySite(docs.get()))
        return;
    if (writeWhole(docs.get(), kDocsFingerprintFile, HelpExtractor::siteFingerprint().toUtf8()))
        writeWhole(docs.get(), kDocsVersionMarker, kDocsVersion.toUtf8());
}
