#pragma once

#include <QIcon>

class QAbstractButton;
class QString;

// The program's own icons: the window's, from the sizes drawn for the
// desktop's theme, and those of the window's buttons.
namespace AppIcons {

// Starts reading the icons the first frame shows on a second thread, while
// the main thread sets up the fonts and builds the window. Called once the
// application object exists; icon() takes what it has read.
void preloadWindowIcons();

// The icon in the file at path (a PNG in the resources). Read by
// preloadWindowIcons() when it is one of the first frame's, else read now.
QIcon icon(const QString& path);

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
