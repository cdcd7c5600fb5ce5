#include "after_first_frame.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace {

// Watches the window for its first paint event and then hands the work to
// the event loop, so that it runs once the frame has been flushed.
class FirstFrameWatcher : public QObject {
public:
    FirstFrameWatcher(QWidget* window, std::function<void()> work)
        : QObject(window)
        , window(window)
        , work(std::move(work))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window && event->type() == QEvent::Paint) {
            window->removeEventFilter(this);
            QTimer::singleShot(0, window, std::move(work));
            deleteLater();
        }
        return false;
    }

private:
    QWidget* window;
    std::function<void()> work;
};

} // namespace

void runAfterFirstFrame(QWidget* window, std::function<void()> work)
{
    if (!window || !work)
        return;
    new FirstFrameWatcher(window, std::move(work));
}
