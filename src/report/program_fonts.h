#pragma once

// The Roboto fonts compiled into the program, as the application's font at
// 9 points: the window and the reports written without it look alike.
// Needs a QGuiApplication.
void installProgramFonts();
