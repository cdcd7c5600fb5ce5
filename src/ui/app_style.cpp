#include "ui/app_style.h"

#include "ui/widgets/tooltips_manager.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QTextStream>

#include <future>

#include <dlfcn.h>

namespace {

const char kStyleSheetPath[] = ":/resources/styles/styles.qss";
const char kRegularFontPath[] = ":/resources/Roboto-Regular.ttf";
const char kBoldFontPath[] = ":/resources/Roboto-Bold.ttf";
constexpr int kFontPointSize = 9;

QString loadStyleSheet(const QString& path)
{
    QFile file(path);
    if (!file.open(QFile::ReadOnly | QFile::Text))
        return QString();
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    return stream.readAll();
}

std::future<void>& fontConfigurationLoad()
{
    static std::future<void> load;
    return load;
}

} // namespace

void preloadFontConfiguration()
{
    // Through the loader: Qt's platform plugin brings the same library (and
    // its one configuration) along later; without it nothing is lost.
    fontConfigurationLoad() = std::async(std::launch::async, []() {
        void* library = dlopen("libfontconfig.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        using Init = int (*)();
        if (auto init = reinterpret_cast<Init>(dlsym(library, "FcInit")))
            init();
    });
}

bool applyApplicationFont()
{
    if (fontConfigurationLoad().valid())
        fontConfigurationLoad().get();

    // The system's fonts first: a font added to a database not read yet is
    // registered again when it is read.
    QFontDatabase database;
    Q_UNUSED(database)
    const int regularId = QFontDatabase::addApplicationFont(QString::fromLatin1(kRegularFontPath));
    QFontDatabase::addApplicationFont(QString::fromLatin1(kBoldFontPath));
    const QStringList families = QFontDatabase::applicationFontFamilies(regularId);
    QFont font(families.isEmpty() ? QString() : families.first());
    font.setPointSize(kFontPointSize);
    QApplication::setFont(font);
    return !families.isEmpty();
}

bool applyApplicationStyle(QApplication& app)
{
    const QString styleSheet = loadStyleSheet(QString::fromLatin1(kStyleSheetPath));
    app.setStyleSheet(styleSheet + QLatin1Char('\n') + TooltipsManager::getAdaptiveStyleSheet());
    return !styleSheet.isEmpty();
}
