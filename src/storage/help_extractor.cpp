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
#include <QRegularExpression>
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
// The English site lives in this folder of the Russian one, in the resources and on disk.
const QString kEnglishFolder = QStringLiteral("en");
// Written beside a page to lead the browser on to one of its sections.
const QByteArray kJumpPage = QByteArrayLiteral(".context.htm");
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

bool siteIsCurrent(int site, HelpLanguage language)
{
    return readSmallFile(site, kDocsVersionMarker) == kDocsVersion
        && readSmallFile(site, kDocsFingerprintFile) == HelpExtractor::siteFingerprint(language)
        && startPageIsWhole(site);
}

QString resourceRoot(HelpLanguage language)
{
    return language == HelpLanguage::English ? kDocsResourceRoot + QLatin1Char('/') + kEnglishFolder
                                             : kDocsResourceRoot;
}

// Copies every page of the language's site; true only when each one was
// written whole. The Russian site leaves the English one's folder alone.
bool copySite(int docs, HelpLanguage language)
{
    bool complete = true;
    std::map<QString, Descriptor> folders;
    const QString root = resourceRoot(language);
    const QString otherSite = kEnglishFolder + QLatin1Char('/');
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString resourcePath = it.next();
        const QString relativePath = resourcePath.mid(root.size() + 1);
        if (language == HelpLanguage::Russian && relativePath.startsWith(otherSite))
            continue;
        QStringList parts = relativePath.split(QLatin1Char('/'));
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

// The folder that holds the docs folder, opened without following a link in
// its last part; invalid when the system names no data location.
Descriptor openAppData(const QString& docsFolder)
{
    if (docsFolder.isEmpty() || !PrivateFiles::ensureFolder(QFileInfo(docsFolder).absolutePath()))
        return Descriptor();
    return Descriptor(::open(QFile::encodeName(QFileInfo(docsFolder).absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// The folder of the language's site, created when missing. A link where the
// docs folder belongs would take every page elsewhere and is replaced; a
// file of the user's there stays, and the help then stays unpacked nowhere.
Descriptor openSiteFolder(int appData, const QString& docsFolder, HelpLanguage language)
{
    const QByteArray docsName = QFile::encodeName(QFileInfo(docsFolder).fileName());
    struct stat entry {};
    if (::fstatat(appData, docsName.constData(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(entry.st_mode)
        && !S_ISLNK(entry.st_mode))
        return Descriptor();
    Descriptor docs = subfolder(appData, docsName);
    if (!docs.valid() || language == HelpLanguage::Russian)
        return docs;
    return subfolder(docs.get(), QFile::encodeName(kEnglishFolder));
}

} // namespace

QString HelpExtractor::docsFolderPath()
{
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return appData.isEmpty() ? QString() : appData + QStringLiteral("/docs");
}

QString HelpExtractor::siteFolderPath(HelpLanguage language)
{
    const QString docsFolder = docsFolderPath();
    if (docsFolder.isEmpty() || language == HelpLanguage::Russian)
        return docsFolder;
    return docsFolder + QLatin1Char('/') + kEnglishFolder;
}

QString HelpExtractor::siteFingerprint(HelpLanguage language)
{
    return language == HelpLanguage::English ? QStringLiteral(LUMETRA_HELP_SITE_FINGERPRINT_EN)
                                             : QStringLiteral(LUMETRA_HELP_SITE_FINGERPRINT);
}

HelpExtractor::StartPage HelpExtractor::page(HelpLanguage language, const QString& fileName)
{
    const QString siteFolder = siteFolderPath(language);
    if (!siteFolder.isEmpty() && QDir(siteFolder).exists()) {
        const QString page = siteFolder + QLatin1Char('/') + fileName;
        return {page, isNonEmptyRegularFile(page, false)};
    }
    QString besideProgram = QStringLiteral("docs/");
    if (language == HelpLanguage::English)
        besideProgram += kEnglishFolder + QLatin1Char('/');
    const QString page = QDir(QCoreApplication::applicationDirPath()).filePath(besideProgram + fileName);
    return {page, isNonEmptyRegularFile(page, true)};
}

HelpExtractor::StartPage HelpExtractor::startPage(HelpLanguage language)
{
    return page(language, kDocsStartPage);
}

void HelpExtractor::extractSiteIfNeeded(HelpLanguage language)
{
    const QString docsFolder = docsFolderPath();
    const Descriptor appData = openAppData(docsFolder);
    if (!appData.valid())
        return;
    const Descriptor site = openSiteFolder(appData.get(), docsFolder, language);
    if (!site.valid() || siteIsCurrent(site.get(), language))
        return;

    // Until every page is in place no marker says the copy is complete, so
    // that a copy cut short (a full disk) is redone at the next start.
    clearForNewEntry(site.get(), kDocsVersionMarker, false);
    if (!copySite(site.get(), language))
        return;
    if (writeWhole(site.get(), kDocsFingerprintFile, siteFingerprint(language).toUtf8()))
        writeWhole(site.get(), kDocsVersionMarker, kDocsVersion.toUtf8());
}

QString HelpExtractor::writeJumpPage(const QString& pagePath, const QString& anchor)
{
    // Only names of the site's own making: nothing else reaches the page's markup.
    static const QRegularExpression pageName(QStringLiteral("^[a-z0-9_]+\\.htm$"));
    static const QRegularExpression anchorName(QStringLiteral("^[A-Za-z0-9_-]+$"));
    const QFileInfo page(pagePath);
    const QString fileName = page.fileName();
    if (!pageName.match(fileName).hasMatch() || !anchorName.match(anchor).hasMatch())
        return QString();
    // Inside an unpacked site only; a site next to the program is left as it is.
    const QString docsFolder = docsFolderPath();
    HelpLanguage language = HelpLanguage::Russian;
    if (docsFolder.isEmpty())
        return QString();
    if (page.absolutePath() == siteFolderPath(HelpLanguage::English))
        language = HelpLanguage::English;
    else if (page.absolutePath() != docsFolder)
        return QString();
    if (!QDir(siteFolderPath(language)).exists())
        return QString();
    const Descriptor appData = openAppData(docsFolder);
    const Descriptor site = appData.valid() ? openSiteFolder(appData.get(), docsFolder, language) : Descriptor();
    if (!site.valid())
        return QString();

    const QString target = (fileName + QLatin1Char('#') + anchor).toHtmlEscaped();
    // The refresh works without scripts; the script keeps this page out of the history.
    const QString html = QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                                        "<meta http-equiv=\"refresh\" content=\"0; url=%1\">"
                                        "<script>location.replace(\"%1\");</script><title>%1</title></head>"
                                        "<body><p><a href=\"%1\">%1</a></p></body></html>\n")
                             .arg(target);
    if (!writeWhole(site.get(), kJumpPage, html.toUtf8()))
        return QString();
    return siteFolderPath(language) + QLatin1Char('/') + QString::fromLatin1(kJumpPage);
}

void extractDocsIfNeeded()
{
    HelpExtractor::extractSiteIfNeeded(HelpLanguage::Russian);
}
