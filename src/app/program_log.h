#pragma once

// Qt's message log for the whole program, in every mode: silent unless
// --verbose, Qt's own messages included; with --verbose every category,
// debug included, on standard error. Installed first thing in main, before
// any application object exists.
void installProgramLog(bool verbose);
