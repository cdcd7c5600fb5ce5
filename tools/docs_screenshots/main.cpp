// Renders the help site's pictures from the program itself.
//
//   docs_screenshots <output folder> [ru|en]
//
// The language is Russian unless "en" is given; the English pictures show the
// window after its language button was pressed. Run it on the offscreen platform (QT_QPA_PLATFORM=offscreen) or under
// xvfb-run. It writes the PNG files that resources/docs/img expects and exits
// with 1 as soon as a scene does not look as the help site describes it.

#include "picture_writer.h"
#include "screenshot_session.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The program reads and writes its settings, reports and unpacked help under
// the standard locations; a private home keeps the user's own untouched and
// makes every run start from the defaults.
bool useTemporaryHome(const QTemporaryDir& home)
{
    if (!home.isValid())
        return false;
    const QByteArray root = QFile::encodeName(home.path());
    return qputenv("HOME", root) && qputenv("XDG_CONFIG_HOME", root + "/.config")
        && qputenv("XDG_DATA_HOME", root + "/.local/share") && qputenv("XDG_CACHE_HOME", root + "/.cache")
        && qputenv("XDG_RUNTIME_DIR", root);
}

} // namespace

int main(int argc, char* argv[])
{
    const QString languageName = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("ru");
    if ((argc != 2 && argc != 3) || (languageName != QLatin1String("ru") && languageName != QLatin1String("en"))) {
        std::fprintf(stderr, "usage: %s <output folder> [ru|en]\n", argv[0]);
        return 2;
    }
    const auto language = languageName == QLatin1String("en") ? ScreenshotSession::Language::English
                                                               : ScreenshotSession::Language::Russian;
    const QString outputFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();

    // Before the application object: Qt reads the locations from the environment.
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/lumetra-screenshots-XXXXXX"));
    if (!useTemporaryHome(home)) {
        std::fprintf(stderr, "could not prepare a temporary home folder\n");
        return 1;
    }

    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tarnwick"));
    QCoreApplication::setApplicationName(QStringLiteral("LumetraCalculator"));
    // The help pages write decimals with a point, whatever the machine's locale.
    QLocale::setDefault(QLocale::c());

    if (!QDir(outputFolder).exists()) {
        qCritical().noquote() << "The output folder does not exist:" << outputFolder;
        return 1;
    }

    const PictureWriter writer(outputFolder);
    ScreenshotSession session(writer, language);
    if (!session.run()) {
        qCritical() << "The pictures are incomplete; see the messages above";
        return 1;
    }
    qInfo().noquote() << "All pictures written to" << outputFolder;
    return 0;
}
