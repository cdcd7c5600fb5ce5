#include "ui/app_icons.h"

#include <QSize>
#include <QString>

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
