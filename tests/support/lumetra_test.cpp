/*
 * Answers modal widgets for tests that would otherwise block in a dialog's own event loop. A timer
 * polls for the active modal widget, and each new one takes the oldest queued handler; with none
 * queued, the test fails and the widget is closed. Handlers for message boxes record what the box
 * showed before clicking a button. The queue, the records and the list of widgets already handled
 * live in one shared answerer, which runTests creates before the first test.
 */
#include "support/lumetra_test.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

namespace LumetraTest {

// The search covers nested children too, and the anchored pattern takes only object names that
// begin with count_.
QList<QSpinBox*> countSpinBoxes(QWidget* tab)
{
    return tab->findChildren<QSpinBox*>(QRegularExpression(QStringLiteral("^count_")));
}

ModalAnswerer& ModalAnswerer::instance()
{
    // Created on the first call, which must come after the application object exists, since the
    // constructor starts a timer.
    static ModalAnswerer answerer;
    return answerer;
}

ModalAnswerer::ModalAnswerer()
{
    // The timer also fires inside the nested event loop of a modal dialog, which is how a test
    // blocked in exec() gets its answer.
    timer_.setInterval(15);
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::poll);
    timer_.start();
}

void ModalAnswerer::expect(const QString& what, Handler handler)
{
    pending_.append({what, std::move(handler)});
}

MessageBoxRecord ModalAnswerer::describe(QMessageBox* box)
{
    // Copies everything into plain values, so the record stays valid after the box is gone.
    MessageBoxRecord record;
    record.title = box->windowTitle();
    record.text = box->text();
    record.informativeText = box->informativeText();
    record.detailedText = box->detailedText();
    if (const auto* list = box->findChild<QPlainTextEdit*>(QStringLiteral("messageList")))
        record.listText = list->toPlainText();
    record.icon = box->icon();
    record.hadParent = box->parentWidget() != nullptr;
    for (QAbstractButton* button : box->buttons())
        record.buttons << button->text();
    return record;
}

void ModalAnswerer::expectMessageBox(const QString& buttonText)
{
    expect(QStringLiteral("message box"), [this, buttonText](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box) {
            QTest::qFail(qPrintable("Expected a message box, got " + QString(widget->metaObject()->className())),
                         __FILE__, __LINE__);
            // The wrong kind of widget is closed as well as reported, or the test would stay
            // blocked in it.
            if (auto* dialog = qobject_cast<QDialog*>(widget))
                dialog->reject();
            else
                widget->close();
            return;
        }
        MessageBoxRecord record = describe(box);
        QAbstractButton* target = nullptr;
        for (QAbstractButton* button : box->buttons()) {
            if (!buttonText.isEmpty() && button->text() == buttonText)
                target = button;
        }
        // With no text asked for, the default button is taken, then the first one; a box without
        // buttons leaves target null and fails below.
        if (!target && buttonText.isEmpty())
            target = box->defaultButton() ? static_cast<QAbstractButton*>(box->defaultButton())
                                          : (box->buttons().isEmpty() ? nullptr : box->buttons().first());
        if (!target) {
            QTest::qFail(qPrintable("Message box has no button " + buttonText + ": " + record.text),
                         __FILE__, __LINE__);
            box->reject();
            records_.append(record);
            return;
        }
        record.clicked = target->text();
        // Recorded before the click, because the click may open another box and not return until
        // that one closes.
        records_.append(record);
        target->click();
    });
}

void ModalAnswerer::reset()
{
    // The list of handled widgets is kept, so a box still open across a reset is not answered
    // twice.
    pending_.clear();
    records_.clear();
}

void ModalAnswerer::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // A dialog that opened a box of its own becomes the active modal widget
    // again once that box closes; it has been answered already.
    handled_.removeAll(nullptr);
    for (const QPointer<QWidget>& seen : handled_) {
        if (seen == modal)
            return;
    }
    // Marked before it is answered, so later ticks skip it while its handler is waiting or
    // running.
    handled_.append(modal);
    if (pending_.isEmpty()) {
        QString description = modal->metaObject()->className();
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            description += ": " + box->windowTitle() + " / " + box->text();
        std::fprintf(stderr, "Unexpected modal widget: %s\n", qPrintable(description));
        QTest::qFail(qPrintable("Unexpected modal widget: " + description), __FILE__, __LINE__);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        return;
    }
    // Run the handler outside this timer's slot: a handler that clicks
    // something opening another box blocks in that box's event loop, and
    // this timer does not fire again while its own slot is still running.
    const Expectation next = pending_.takeFirst();
    QPointer<QWidget> target = modal;
    // The widget is the timer's context, so the call is dropped if the widget is destroyed first.
    QTimer::singleShot(0, modal, [handler = next.handler, target] {
        if (target)
            handler(target);
    });
}

int runTests(QObject* testObject, int argc, char** argv)
{
    // Starts the polling even for tests that queue nothing, so an unexpected box is caught there
    // too.
    ModalAnswerer::instance();
    return QTest::qExec(testObject, argc, argv);
}

} // namespace LumetraTest
