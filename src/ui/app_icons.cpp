/*
 * Supplies the program's icons, with the decoding of the early ones moved to a second thread.
 * preloadWindowIcons() starts that thread and parks its future; the first icon() or windowIcon()
 * call collects the images through preloaded() and turns them into pixmaps on the main thread. An
 * image that was not preloaded is read from its resource path instead, so skipping the preload
 * changes the timing and not the outcome.
 */
#include "ui/app_icons.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <future>
#include <memory>

namespace {

constexpr int kSmallSizes[] = {16, 24, 32, 48, 64};
constexpr int kLargeSizes[] = {128, 256};

// The icons of the first frame: the button bar, the source navigation, the help buttons.
const char* const kFirstFrameIcons[] = {
    "project", "calc", "report", "plan", "settings", "reference",
    "left_arrow", "right_arrow", "add", "sources_overview", "duplicate_source", "delete", "delete_all",
    "copy_sources", "help",
};

QString themeIconPath(int size)
{
    return QStringLiteral(":/resources/icons/hicolor/%1x%1/lumetracalculator.png").arg(size);
}

using Images = QHash<QString, QImage>;

// Valid from the start of the preload until preloaded() takes the result, which makes valid() the
// sign that a result is still to be collected.
std::future<Images>& preloading()
{
    static std::future<Images> images;
    return images;
}

// Main thread only: what the second thread read, once it is done.
const Images& preloaded()
{
    static Images images;
    // get() blocks until the thread has finished and leaves the future invalid, so later calls
    // skip it and use the stored images.
    if (preloading().valid())
        images = preloading().get();
    return images;
}

} // namespace

void AppIcons::preloadWindowIcons()
{
    // A high-density screen takes the @2x files, which QIcon finds itself.
    if (qApp->devicePixelRatio() > 1.0 || preloading().valid())
        return;
    QStringList paths;
    for (const char* name : kFirstFrameIcons)
        paths << QStringLiteral(":/resources/icons/%1.png").arg(QLatin1String(name));
    for (int size : kSmallSizes)
        paths << themeIconPath(size);
    // Images only: pixmaps and icons belong to the main thread.
    preloading() = std::async(std::launch::async, [paths]() {
        Images images;
        for (const QString& path : paths) {
            // A file that cannot be decoded is left out of the hash, and the lookup later falls
            // back to its path.
            QImageReader reader(path);
            QImage image;
            if (reader.read(&image))
                images.insert(path, image);
        }
        return images;
    });
}

QIcon AppIcons::icon(const QString& path)
{
    const Images& images = preloaded();
    const auto found = images.constFind(path);
    if (found == images.constEnd())
        return QIcon(path);
    // What QIcon(path) holds for a screen of one device pixel per pixel.
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(*found));
    return icon;
}

QIcon AppIcons::windowIcon()
{
    QIcon icon;
    const Images& images = preloaded();
    for (int size : kSmallSizes) {
        // Each size is decided on its own, so one missing image does not push the others onto the
        // slower route.
        const auto found = images.constFind(themeIconPath(size));
        if (found != images.constEnd())
            icon.addPixmap(QPixmap::fromImage(*found));
        else
            icon.addFile(themeIconPath(size), QSize(size, size));
    }
    return icon;
}

QIcon AppIcons::largeWindowIcon()
{
    QIcon icon = windowIcon();
    for (int size : kLargeSizes)
        icon.addFile(themeIconPath(size), QSize(size, size));
    return icon;
}

void AppIcons::showPressedIcon(QAbstractButton* button, const QString& pressedIconPath)
{
    // Captured once, at this call: give the button its own icon first, because every release puts
    // this one back.
    const QIcon normalIcon = button->icon();
    // Shared, because a lambda's copied captures are const: the handler can fill the icon behind
    // the pointer at the first press and find it again at the next.
    auto pressedIcon = std::make_shared<QIcon>();
    QObject::connect(button, &QAbstractButton::pressed, button, [button, pressedIcon, pressedIconPath]() {
        if (pressedIcon->isNull())
            *pressedIcon = QIcon(pressedIconPath);
        button->setIcon(*pressedIcon);
    });
    QObject::connect(button, &QAbstractButton::released, button,
                     [button, normalIcon]() { button->setIcon(normalIcon); });
}
