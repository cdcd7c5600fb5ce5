/*
 * Prepares the process a fuzz target runs in and ends it with a message when a check fails.
 * Targets call in from their initialiser: the log handler, then the private folder tree where one
 * is wanted, then the application object. The folder's path sits in one static shared by the code
 * that creates the folder and the exit handler that deletes it.
 */
#include "fuzz_support.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace LumetraFuzz {

namespace {

QByteArray& isolatedRoot()
{
    static QByteArray root;
    return root;
}

void removeIsolatedRoot()
{
    // QDir takes an empty path as the current directory, so without this test the working
    // directory would be deleted.
    if (!isolatedRoot().isEmpty())
        QDir(QString::fromLocal8Bit(isolatedRoot())).removeRecursively();
}

// Everything below fatal is dropped, critical messages included.
void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "Qt fatal: %s\n", message.toLocal8Bit().constData());
        std::abort();
    }
}

} // namespace

void silenceQtLog()
{
    qInstallMessageHandler(quietHandler);
}

QString prepareIsolatedEnvironment()
{
    // mkdtemp replaces the six X characters in place, so afterwards this array holds the real
    // folder name.
    QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/lumetra-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    isolatedRoot() = pattern;
    // Registered after isolatedRoot() has built its static, so at exit the handler runs before
    // that static is destroyed.
    std::atexit(removeIsolatedRoot);

    const QByteArray home = pattern + "/home";
    QDir().mkpath(QString::fromLocal8Bit(home));
    qputenv("HOME", home);
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    qunsetenv("XDG_DATA_DIRS");
    qunsetenv("XDG_CONFIG_DIRS");
    return QString::fromLocal8Bit(pattern);
}

void createCoreApplication(const char* programName)
{
    // Qt keeps references to argc and argv for the application's lifetime;
    // libFuzzer's own arguments stay out of its reach.
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(programName), nullptr};
    setApplicationIdentity();
    // Lives until the process ends, like the program's own application object.
    static QCoreApplication* application = new QCoreApplication(argc, argv);
    Q_UNUSED(application);
}

void setApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Tarnwick"));
    QCoreApplication::setApplicationName(QStringLiteral("LumetraCalculator"));
}

QString utf8(const std::uint8_t* data, std::size_t size)
{
    // The explicit length keeps zero bytes inside the text instead of ending it at the first one.
    return QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<int>(size));
}

void fail(const char* file, int line, const char* condition, const QString& detail)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n%s\n", file, line, condition, detail.toUtf8().constData());
    // abort() skips the atexit handlers, so an isolated folder stays on disk after a failed check.
    std::abort();
}

} // namespace LumetraFuzz
