#pragma once

class QApplication;

// The program's look, in two steps around building the window.
//
// Starts reading the system's font configuration on a second thread; called
// first in main, it runs while Qt starts. applyApplicationFont() waits for it,
// so Qt then finds the configuration loaded instead of reading it itself.
void preloadFontConfiguration();

// The compiled-in Roboto fonts at 9 points as the application font. Set
// before the first widget is built, so that no text is measured in another
// font first. Returns false when the font could not be loaded.
bool applyApplicationFont();

// The style sheet together with the tooltip rule for the desktop's palette,
// set in one step: every later setStyleSheet would polish every widget
// again. Set after the window is built and before it is shown, each widget
// is polished once, already with its final look (set earlier, every widget
// put into a layout would be polished anew with its parent). Returns false
// when the style sheet could not be read; the tooltip rule is set anyway.
bool applyApplicationStyle(QApplication& app);
