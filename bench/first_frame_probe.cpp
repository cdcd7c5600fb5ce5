// Linked into a start-up bench program: ends the process as soon as the first
// top-level window has painted its first frame, and prints on stdout
//     frame <CLOCK_MONOTONIC ns> <VmHWM kB>
// The driver compares that time with the moment it started the process.
// Nothing in the program itself changes: the probe hooks in when the
// application object is built. With LUMETRA_BENCH_FRAME=<file.png> it also
// saves that frame as the display server holds it, to compare the first
// frame of two builds pixel for pixel.

#include "proc_status.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace {

class FirstFrameProbe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Expose)
            return false;
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || window->parent())
            return false;

        // Let the window handle the expose first: that paints the widgets and
        // flushes the frame to the display server.
        static_cast<QObject*>(window)->event(event);
        if (!window->isExposed())
            return true;

        timespec now {};
        clock_gettime(CLOCK_MONOTONIC, &now);
        const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
        std::printf("frame %lld %ld\n", ns, LumetraBench::peakResidentKb());
        std::fflush(stdout);
        if (const char* framePath = std::getenv("LUMETRA_BENCH_FRAME")) {
            if (QScreen* screen = window->screen())
                screen->grabWindow(window->winId()).save(QString::fromLocal8Bit(framePath));
        }
        // Tear-down is not start-up; leave without it.
        _exit(0);
    }
};

void installFirstFrameProbe()
{
    QCoreApplication::instance()->installEventFilter(new FirstFrameProbe(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFirstFrameProbe)
