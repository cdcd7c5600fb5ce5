#include "ui/app_icons.h"

#include <QAbstractButton>
#include <QSize>
#include <QString>

#include <memory>

namespace {

constexpr int kSmallSizes[] = {16, 24, 32, 48, 64};
constexpr int kLargeSizes[] = {128, 256};

void addThemeSize(QIcon& icon, int size)
{
    icon.addFile(QStringLiteral(":/resources/icons/hicolor/%1x%1/lumetracalculator.png").arg(size),
                 QSize(size, size));
}

} // namespace

QIcon AppIcons::windowIcon()
{
    QIcon icon;
    for (int size : kSmallSizes)
        addThemeSize(icon, size);
    return icon;
}

QIcon AppIcons::largeWindowIcon()
{
    QIcon icon = windowIcon();
    for (int size : kLargeSizes)
        addThemeSize(icon, size);
    return icon;
}

void AppIcons::showPressedIcon(QAbstractButton* button, const QString& pressedIconPath)
{
    const QIcon normalIcon = button->icon();
    auto pressedIcon = std::make_shared<QIcon>();
    QObject::connect(button, &QAbstractButton::pressed, button, [button, pressedIcon, pressedIconPath]() {
        if (pressedIcon->isNull())
            *pressedIcon = QIcon(pressedIconPath);
        button->setIcon(*pressedIcon);
    });
    QObject::connect(button, &QAbstractButton::released, button,
                     [button, normalIcon]() { button->setIcon(normalIcon); });
}
