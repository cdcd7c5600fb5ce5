#pragma once

#include <functional>

class QWidget;

// Runs the work once, from the event loop, right after the window has
// painted its first frame: for start-up steps that frame does not need.
// Nothing runs if the window is destroyed before it is painted.
void runAfterFirstFrame(QWidget* window, std::function<void()> work);
