#include "fuzz_support.h"

#include <QApplication>

namespace LumetraFuzz {

void createApplication(const char* programName)
{
    // Qt keeps references to argc and argv for the application's lifetime;
    // libFuzzer's own arguments stay out of its reach.
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(programName), nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    setApplicationIdentity();
    // A full application object, as in the program: a stored "@Variant(...)"
    // may decode into a GUI type (a pixmap, say), which needs one.
    // Lives until the process ends, like the program's own application object.
    static QApplication* application = new QApplication(argc, argv);
    Q_UNUSED(application);
}

} // namespace LumetraFuzz
