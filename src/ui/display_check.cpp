/*
 * Finds out whether a window can be opened by trying the displays that Qt's platform plugins would
 * use. platformsToTry() gives the candidates in order, and probeDisplays() tests each until one
 * works, collecting an Unreachable for every one that fails. Those records become the reason texts
 * and, together with virtualDisplayCommand(), the hint for the user. reportMissingDisplay() runs
 * this for the current process and may leave an X connection open in heldConnection(), which
 * releaseDisplay() closes after Qt has connected.
 */
#include "ui/display_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QRegularExpression>
#include <QTranslator>

#include <xcb/xcb.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

enum class Failure { NoXDisplay, XDisplayDown, NoRuntimeFolder, CompositorDown, PluginMissing };

// One failed platform, kept as data so that the text is made later, when a translator may be
// installed. The subject stays empty for NoXDisplay, whose text has no placeholder.
struct Unreachable {
    Failure failure;
    QString subject; // the display, socket or plugin concerned
};

// The value after the last "-NAME" or "--NAME" argument, as Qt reads it.
QString argumentValue(const QStringList& arguments, const QString& name)
{
    QString value;
    // A name in last place has no value and is ignored. The inner ++i steps over the value taken,
    // so it is not examined as a name itself; "-display :1 -display :2" gives ":2".
    for (int i = 0; i + 1 < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1Char('-') + name || argument == QStringLiteral("--") + name)
            value = arguments.at(++i);
    }
    return value;
}

bool pluginInstalled(const QString& name, const QProcessEnvironment& environment, const QStringList& arguments)
{
    // These two are taken as platform folders as they stand, while the plugin roots below get
    // "/platforms" appended.
    QStringList folders{argumentValue(arguments, QStringLiteral("platformpluginpath")),
                        environment.value(QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH"))};
    // An unset variable splits into one empty entry, which the loop below skips; otherwise it
    // would become "/platforms" at the file system's root.
    QStringList pluginRoots = environment.value(QStringLiteral("QT_PLUGIN_PATH")).split(QLatin1Char(':'));
    pluginRoots << QLibraryInfo::location(QLibraryInfo::PluginsPath);
    for (const QString& root : pluginRoots) {
        if (!root.isEmpty())
            folders << root + QStringLiteral("/platforms");
    }
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.so")}, QDir::Files);
        for (const QFileInfo& file : files) {
            // Read from the file's metadata; the library itself is not loaded.
            const QJsonArray keys = QPluginLoader(file.absoluteFilePath())
                                        .metaData()
                                        .value(QStringLiteral("MetaData"))
                                        .toObject()
                                        .value(QStringLiteral("Keys"))
                                        .toArray();
            for (const QJsonValue& key : keys) {
                // Case is ignored because platformsToTry() lowers its names, while a plugin may
                // spell its key differently.
                if (key.toString().compare(name, Qt::CaseInsensitive) == 0)
                    return true;
            }
        }
    }
    return false;
}

// The check's own X connection, kept open until Qt has made its own: an X
// server whose last client leaves resets, and refuses connections meanwhile.
xcb_connection_t*& heldConnection()
{
    // Returned by reference, so probeX() can store the connection here and releaseDisplay() can
    // clear it.
    static xcb_connection_t* connection = nullptr;
    return connection;
}

std::optional<Unreachable> probeX(const QProcessEnvironment& environment, const QStringList& arguments,
                                  bool holdConnection)
{
    QString display = argumentValue(arguments, QStringLiteral("display"));
    if (display.isEmpty())
        display = environment.value(QStringLiteral("DISPLAY"));
    if (display.isEmpty())
        return Unreachable{Failure::NoXDisplay, QString()};
    // A whole connection, authorisation included: what Qt's xcb plugin does
    // first. A refusal may be a server resetting after its last client left;
    // it answers again within a few milliseconds.
    const QByteArray name = display.toLocal8Bit();
    // The pause comes before the second and third attempts, so a dead display costs 100 ms of
    // sleeping on top of the attempts themselves.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0)
            ::usleep(50 * 1000);
        xcb_connection_t* connection = xcb_connect(name.constData(), nullptr);
        // xcb_connect() does not return null on failure; it returns an object carrying the error,
        // which has to be disconnected too, as is done below.
        if (xcb_connection_has_error(connection) == 0) {
            // At most one connection is held: if an earlier probe already kept one, the new one is
            // closed at once.
            if (holdConnection && !heldConnection())
                heldConnection() = connection;
            else
                xcb_disconnect(connection);
            return std::nullopt;
        }
        xcb_disconnect(connection);
    }
    return Unreachable{Failure::XDisplayDown, display};
}

std::optional<Unreachable> probeWayland(const QProcessEnvironment& environment)
{
    // A socket already connected, handed over by whoever started the program.
    if (!environment.value(QStringLiteral("WAYLAND_SOCKET")).isEmpty())
        return std::nullopt;
    QString path = environment.value(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    // The default passed above covers an unset variable; this covers one that is set but empty.
    if (path.isEmpty())
        path = QStringLiteral("wayland-0");
    if (!QDir::isAbsolutePath(path)) {
        const QString runtimeFolder = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
        if (runtimeFolder.isEmpty())
            return Unreachable{Failure::NoRuntimeFolder, path};
        // A relative name is a socket within the runtime folder: "wayland-0" with
        // XDG_RUNTIME_DIR=/run/user/1000 becomes /run/user/1000/wayland-0.
        path = runtimeFolder + QLatin1Char('/') + path;
    }
    const QByteArray encoded = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    bool connected = false;
    // Strictly less, so that at least one zero byte of the cleared address remains to end the
    // path. A longer path cannot be expressed in sockaddr_un and is reported like a compositor
    // that does not answer.
    if (static_cast<std::size_t>(encoded.size()) < sizeof(address.sun_path)) {
        std::memcpy(address.sun_path, encoded.constData(), static_cast<std::size_t>(encoded.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd >= 0) {
            connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
            ::close(fd);
        }
    }
    if (connected)
        return std::nullopt;
    return Unreachable{Failure::CompositorDown, path};
}

// True when one of the platforms can open a window; else what stood in the way of each.
bool probeDisplays(const QProcessEnvironment& environment, const QStringList& arguments,
                   QList<Unreachable>* failures, bool holdConnection = false)
{
    // The first platform that works ends the search, though failures of earlier ones stay in the
    // list; callers read it only after a false result. With "wayland;xcb" and no compositor, a
    // working X display still counts as success.
    for (const QString& platform : DisplayCheck::platformsToTry(environment, arguments)) {
        std::optional<Unreachable> failure;
        // Qt's xcb plugin comes with Qt Gui itself; any other may be missing, and Qt then tries the next.
        if (platform == QLatin1String("xcb"))
            failure = probeX(environment, arguments, holdConnection);
        else if (!pluginInstalled(platform, environment, arguments))
            failure = Unreachable{Failure::PluginMissing, platform};
        else if (platform.startsWith(QLatin1String("wayland")))
            failure = probeWayland(environment);
        // Other platforms (offscreen, vnc, ...) have no display to try here.
        if (!failure)
            return true;
        failures->append(*failure);
    }
    return false;
}

QString reasonText(const Unreachable& unreachable)
{
    switch (unreachable.failure) {
    case Failure::NoXDisplay:
        return QCoreApplication::translate("DisplayCheck", "не задан дисплей X11 (DISPLAY)");
    case Failure::XDisplayDown:
        return QCoreApplication::translate("DisplayCheck", "дисплей X11 %1 не отвечает").arg(unreachable.subject);
    case Failure::NoRuntimeFolder:
        return QCoreApplication::translate("DisplayCheck", "для сокета Wayland %1 не задан XDG_RUNTIME_DIR")
            .arg(unreachable.subject);
    case Failure::CompositorDown:
        return QCoreApplication::translate("DisplayCheck", "композитор Wayland %1 не отвечает")
            .arg(unreachable.subject);
    case Failure::PluginMissing:
        return QCoreApplication::translate("DisplayCheck", "модуль платформы Qt «%1» не установлен")
            .arg(unreachable.subject);
    }
    return QString();
}

QString reasonsText(const QList<Unreachable>& failures)
{
    QStringList reasons;
    for (const Unreachable& failure : failures)
        reasons << reasonText(failure);
    return reasons.join(QStringLiteral("; "));
}

QString hintText(const QList<Unreachable>& failures, const QString& command)
{
    // Both values go into one arg() call, which replaces them in a single pass; with chained calls
    // a "%2" inside a display name or path would be taken for a placeholder.
    return QCoreApplication::translate("DisplayCheck",
                                       "LumetraCalculator: не удаётся открыть окно: %1. Запустите программу в "
                                       "графическом сеансе рабочего стола или с виртуальным дисплеем: %2")
        .arg(reasonsText(failures), command);
}

// Quotes a path so that it can be pasted into a shell as one word. Text made of plain characters
// stays as it is; anything else, the empty string included, goes into single quotes. An inner
// quote closes the quoting, adds an escaped quote and opens it again, so it's becomes 'it'\''s'.
QString shellWord(const QString& text)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./+-]+$"));
    if (plain.match(text).hasMatch())
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

QString DisplayCheck::waylandUnreachable(const QProcessEnvironment& environment)
{
    const std::optional<Unreachable> failure = probeWayland(environment);
    return failure ? reasonText(*failure) : QString();
}

QStringList DisplayCheck::platformsToTry(const QProcessEnvironment& environment, const QStringList& arguments)
{
    // The sources go from weakest to strongest, each non-empty one replacing the whole list before
    // it, not adding to it.
    QString chosen = QStringLiteral("xcb");
    if (environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland"))
        chosen = QStringLiteral("wayland;xcb");
    const QString fromEnvironment = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    if (!fromEnvironment.isEmpty())
        chosen = fromEnvironment;
    const QString fromArguments = argumentValue(arguments, QStringLiteral("platform"));
    if (!fromArguments.isEmpty())
        chosen = fromArguments;

    QStringList platforms;
    for (const QString& entry : chosen.split(QLatin1Char(';'))) {
        // Cuts the plugin's arguments off before comparing: " VNC:size=800x600" becomes "vnc".
        // Empty entries, as in "wayland;;xcb", are dropped.
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed().toLower();
        if (!name.isEmpty())
            platforms << name;
    }
    return platforms;
}

QString DisplayCheck::unreachableDisplays(const QProcessEnvironment& environment, const QStringList& arguments)
{
    QList<Unreachable> failures;
    if (probeDisplays(environment, arguments, &failures))
        return QString();
    return reasonsText(failures);
}

QString DisplayCheck::virtualDisplayCommand(const QString& programPath, const QString& workingDirectory)
{
    const QFileInfo program(programPath);
    // canonicalFilePath() resolves links but is empty for a file that does not exist; the absolute
    // path then stands in.
    const QString path = program.canonicalFilePath().isEmpty() ? program.absoluteFilePath()
                                                               : program.canonicalFilePath();
    // Built in a checkout (build/, build-tests/, ...): the start script builds and starts it.
    QDir folder = QFileInfo(path).dir();
    // Looks in the program's own folder, its parent and its grandparent. For
    // /src/app/build/bin/program these are build/bin, build and app, so the checkout is found on
    // the third round. Both files must be there, so a scripts folder alone does not pass for a
    // checkout.
    for (int level = 0; level < 3; ++level) {
        if (QFileInfo(folder.filePath(QStringLiteral("scripts/start.sh"))).isFile()
            && QFileInfo(folder.filePath(QStringLiteral("CMakeLists.txt"))).isFile()) {
            const QString checkout = folder.canonicalPath();
            // Both sides are canonical, so a working directory reached through a link still
            // matches and gets the short relative command.
            if (QDir(workingDirectory).canonicalPath() == checkout)
                return QStringLiteral("xvfb-run ./scripts/start.sh");
            return QStringLiteral("xvfb-run ") + shellWord(checkout + QStringLiteral("/scripts/start.sh"));
        }
        if (!folder.cdUp())
            break;
    }
    // Installed by the package (or under /usr/local): the name alone is on every PATH.
    if (path.startsWith(QLatin1String("/usr/")))
        return QStringLiteral("xvfb-run LumetraCalculator");
    return QStringLiteral("xvfb-run ") + shellWord(path);
}

QString DisplayCheck::missingDisplayHint(const QProcessEnvironment& environment, const QStringList& arguments,
                                         const QString& programPath, const QString& workingDirectory)
{
    QList<Unreachable> failures;
    if (probeDisplays(environment, arguments, &failures))
        return QString();
    return hintText(failures, virtualDisplayCommand(programPath, workingDirectory));
}

// On success it returns before any application object is made, leaving the caller free to create
// its own. The one made on failure is local and is gone when this returns true.
bool DisplayCheck::reportMissingDisplay(int argc, char* argv[], const QString& language)
{
    // Starts at 1 because argv[0] is the program's name and not an option.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    QList<Unreachable> failures;
    // The final true asks probeX() to keep its connection, which the other callers of
    // probeDisplays() do not.
    if (probeDisplays(QProcessEnvironment::systemEnvironment(), arguments, &failures, true))
        return false;

    // Only now, to say why: the English texts need an application object to be installed in.
    const QCoreApplication app(argc, argv);
    // Declared after app and therefore destroyed before it, so the translator can still be removed
    // from a living application.
    QTranslator translator;
    // The source texts are Russian, so any other language value, or a failed load, leaves the
    // message in Russian.
    if (language == QLatin1String("en")
        && translator.load(QStringLiteral(":/resources/translations/memory_calculator_en.qm")))
        QCoreApplication::installTranslator(&translator);
    // The kernel's link names the running binary itself, whereas argv[0] may be a bare name found
    // through PATH.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString hint = hintText(failures, virtualDisplayCommand(program, QDir::currentPath()));
    // UTF-8 whatever the locale: a C locale would turn the Russian into question marks.
    std::fprintf(stderr, "%s\n", hint.toUtf8().constData());
    return true;
}

void DisplayCheck::releaseDisplay()
{
    // Does nothing when no connection was kept, as after a start on Wayland. Clearing the pointer
    // keeps a second call from disconnecting twice.
    if (heldConnection()) {
        xcb_disconnect(heldConnection());
        heldConnection() = nullptr;
    }
}
