/*
 * Checks that work handed to runAfterFirstFrame runs once, from the event loop, after the window's
 * first paint, and never for a null window or one destroyed too early. Each case counts the runs
 * in a local variable and drives the steps by hand: show, wait for exposure, repaint(), then
 * processEvents() to deliver what was queued.
 */
#include "after_first_frame.h"
#include "lumetra_test.h"

#include <QWidget>

#include <memory>

class TestAfterFirstFrame : public QObject {
    Q_OBJECT

private slots:
    void runsOnceFromTheEventLoopAfterTheFirstPaint();
    void nothingRunsForAWindowNeverPainted();
    void nullWindowOrEmptyWorkIsIgnored();
};

void TestAfterFirstFrame::runsOnceFromTheEventLoopAfterTheFirstPaint()
{
    QWidget window;
    window.resize(200, 100);
    int runs = 0;
    runAfterFirstFrame(&window, [&runs] { ++runs; });

    // The window is not shown yet, so turning the event loop alone must not start the work.
    QCoreApplication::processEvents();
    QCOMPARE(runs, 0);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // repaint() paints before it returns, so a frame has surely been drawn when the events are
    // processed.
    window.repaint();
    QCoreApplication::processEvents();
    QCOMPARE(runs, 1);

    // Queued, not run inside the paint itself.
    QWidget second;
    int secondRuns = 0;
    runAfterFirstFrame(&second, [&secondRuns] { ++secondRuns; });
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    second.repaint();
    QCOMPARE(secondRuns, 0);
    QCoreApplication::processEvents();
    QCOMPARE(secondRuns, 1);

    // Further paints must leave both counts at 1: the work belongs to the first frame only.
    window.repaint();
    second.repaint();
    QCoreApplication::processEvents();
    QCOMPARE(runs, 1);
    QCOMPARE(secondRuns, 1);
}

void TestAfterFirstFrame::nothingRunsForAWindowNeverPainted()
{
    int runs = 0;
    auto window = std::make_unique<QWidget>();
    runAfterFirstFrame(window.get(), [&runs] { ++runs; });
    window.reset();
    QCoreApplication::processEvents();
    QCOMPARE(runs, 0);

    // Painted, then destroyed before the event loop came round: still nothing.
    window = std::make_unique<QWidget>();
    runAfterFirstFrame(window.get(), [&runs] { ++runs; });
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->repaint();
    window.reset();
    QCoreApplication::processEvents();
    QCOMPARE(runs, 0);
}

void TestAfterFirstFrame::nullWindowOrEmptyWorkIsIgnored()
{
    int runs = 0;
    runAfterFirstFrame(nullptr, [&runs] { ++runs; });
    QWidget window;
    // Empty work cannot raise the count; the paint and the event round below show that its turn
    // passes without trouble.
    runAfterFirstFrame(&window, {});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.repaint();
    QCoreApplication::processEvents();
    QCOMPARE(runs, 0);
}

LUMETRA_TEST_MAIN(TestAfterFirstFrame)
#include "tst_after_first_frame.moc"
