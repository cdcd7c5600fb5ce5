#pragma once

#include <QString>

// Why a file could not be written, in the interface's language: the common
// causes in the program's own words, any other errno in the system's.
QString fileErrorText(int error);
