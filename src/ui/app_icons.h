#pragma once

#include <QIcon>

class QAbstractButton;
class QString;

// The program's own window icon, from the sizes drawn for the desktop's theme.
namespace AppIcons {

// 16 to 64 px: what a title bar and a task bar show. The window starts with
// these; decoding the 256 px picture alone took as long as a tenth of building the window.
QIcon windowIcon();

// The same with 128 and 256 px for task switchers and high-density screens,
// set once the first frame is painted.
QIcon largeWindowIcon();

// While the button is held down it shows the icon at pressedIconPath, then
// its own icon again. The pressed icon is read at the first press, not at start.
void showPressedIcon(QAbstractButton* button, const QString& pressedIconPath);

} // namespace AppIcons
