/*
 * Gives each test program a private home directory and the helpers that work inside it.
 * prepareIsolatedEnvironment points HOME and the XDG variables at a temporary directory and has to
 * run before Qt looks up its paths; the settings and report paths are then derived from it. The
 * remaining helpers read, write and remove files, switch the English translation on and off, run
 * the project schema validator, and mount a small tmpfs.
 */
#include "support/lumetra_test_core.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/mount.h>

namespace LumetraTest {

namespace {
std::unique_ptr<QTemporaryDir>& tempHome()
{
    // A local static keeps the directory until the program exits, when QTemporaryDir deletes it
    // with its content.
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

void setEnv(const char* name, const QString& value)
{
    qputenv(name, QFile::encodeName(value));
}
} // namespace

void prepareIsolatedEnvironment()
{
    tempHome() = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/lumetra-test-XXXXXX");
    const QString home = tempHome()->path();
    setEnv("HOME", home);
    setEnv("XDG_DATA_HOME", home + "/.local/share");
    setEnv("XDG_CONFIG_HOME", home + "/.config");
    setEnv("XDG_CACHE_HOME", home + "/.cache");
    setEnv("XDG_STATE_HOME", home + "/.local/state");
    const QString runtime = home + "/.runtime";
    QDir().mkpath(runtime);
    // The XDG rules ask for a runtime directory open to its owner alone, mode 0700.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    setEnv("XDG_RUNTIME_DIR", runtime);
    QDir().mkpath(home + "/Documents");
    // Lets tests run without a display, while a platform already chosen by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

EnglishCatalogue::EnglishCatalogue()
{
    // The flag is true only if the catalogue both loaded and was installed, so remove never takes
    // out a translator that is not in use.
    installed = translator.load(QStringLiteral(":/resources/translations/memory_calculator_en.qm"))
        && QCoreApplication::installTranslator(&translator);
}

EnglishCatalogue::~EnglishCatalogue()
{
    remove();
}

void EnglishCatalogue::remove()
{
    if (installed)
        QCoreApplication::removeTranslator(&translator);
    // Cleared so that the destructor does nothing after an explicit remove.
    installed = false;
}

QString settingsPath()
{
    // AppDataLocation includes the organization and application names, so setApplicationIdentity
    // must have run first.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/settings.ini");
}

QString defaultReportFolder()
{
    // GenericDataLocation has no application part, so the two names are added by hand and must
    // match setApplicationIdentity.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Tarnwick/LumetraCalculator");
}

QString scratchDir()
{
    // Only builds the path; writeFile creates missing folders when something is written there.
    return isolatedHome() + QStringLiteral("/scratch");
}

void removePath(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        QDir(path).removeRecursively();
    else if (info.exists() || info.isSymLink())
        QFile::remove(path);
}

void forgetCachedSettings()
{
    // QSettings objects on the same file share values cached in the process. Deleting the file
    // alone would leave those values alive, so they are cleared and synced first.
    QSettings stale(settingsPath(), QSettings::IniFormat);
    stale.setIniCodec("UTF-8");
    stale.clear();
    stale.sync();
    QFile::remove(settingsPath());
}

QString isolatedHome()
{
    return tempHome() ? tempHome()->path() : QString();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable file and an empty one both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName("Tarnwick");
    QCoreApplication::setApplicationName("LumetraCalculator");
}

QString projectSchemaProblems(const QStringList& paths)
{
    const QString source = QStringLiteral(LUMETRA_TEST_SOURCE_ROOT);
    QProcess python;
    // Brings the validator's error output into the same text that is returned to the test.
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QStringLiteral("python3"), QStringList{source + QStringLiteral("/tests/support/validate_projects.py"),
                                                         source + QStringLiteral("/docs/project.schema.json")}
                                                + paths);
    // Waits at most 60 seconds.
    if (!python.waitForFinished(60000))
        return QStringLiteral("python3 did not run (scripts/ensure-deps.sh test installs python3-jsonschema): ")
            + python.errorString();
    const QString output = QString::fromUtf8(python.readAll());
    if (python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
        return QString();
    // An empty result means the projects are valid, so a validator that fails silently still needs
    // some text.
    return output.isEmpty() ? QStringLiteral("the validator failed") : output;
}

bool TmpfsMount::mount(const QString& path, const QByteArray& size)
{
    QDir().mkpath(path);
    const QByteArray target = QFile::encodeName(path);
    // For a size of 64k this gives "size=64k,mode=0755".
    const QByteArray options = "size=" + size + ",mode=0755";
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, options.constData()) != 0) {
        failure = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // Set only after a successful mount; unmount relies on an empty value to mean that nothing is
    // mounted.
    mountedAt = target;
    mountOptions = options;
    return true;
}

bool TmpfsMount::makeReadOnly()
{
    // Remounts in place with the same options, so the files already written stay and only writing
    // is refused.
    if (::mount("tmpfs", mountedAt.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, mountOptions.constData()) != 0) {
        failure = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

void TmpfsMount::unmount()
{
    // Makes a second call harmless. The detach below takes the mount out of the tree even while
    // files on it are open.
    if (mountedAt.isEmpty())
        return;
    ::umount2(mountedAt.constData(), MNT_DETACH);
    mountedAt.clear();
}

} // namespace LumetraTest
