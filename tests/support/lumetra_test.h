#pragma once

// The widgets half of every test program's fixture: an answerer for modal
// boxes and dialogs, so a box that a test did not expect fails that test
// instead of hanging the run. The Qt Core half comes with it.

#include "support/lumetra_test_core.h"

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

class QSpinBox;
class QWidget;

namespace LumetraTest {

// The signal-count inputs ("count_<type>") of a tab's shown source, in the
// order of the type table.
QList<QSpinBox*> countSpinBoxes(QWidget* tab);

// What a message box showed when the answerer closed it.
struct MessageBoxRecord {
    QString title;
    QString text;
    QString informativeText;
    QString detailedText;
    QString listText; // the scrolled list of a list box (ListMessageBox), one item a line
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool hadParent = false;
    QString clicked;
};

class ModalAnswerer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(QWidget*)>;

    static ModalAnswerer& instance();

    // Queues a handler for the next modal widget that appears.
    void expect(const QString& what, Handler handler);

    // Queues an answer for the next message box: clicks the button whose
    // text is buttonText (or the default button when it is empty) and
    // appends what the box showed to records().
    void expectMessageBox(const QString& buttonText = QString());

    // Answers handed out so far, oldest first.
    const QList<MessageBoxRecord>& records() const { return records_; }
    int pendingCount() const { return pending_.size(); }

    // Drops pending expectations and records; called before every test function.
    void reset();

    static MessageBoxRecord describe(QMessageBox* box);

private:
    ModalAnswerer();
    void poll();

    struct Expectation {
        QString what;
        Handler handler;
    };
    QTimer timer_;
    QList<Expectation> pending_;
    QList<MessageBoxRecord> records_;
    QList<QPointer<QWidget>> handled_;
};

int runTests(QObject* testObject, int argc, char** argv);

} // namespace LumetraTest

// Use in place of QTEST_MAIN.
#define LUMETRA_TEST_MAIN(TestClass)                              \
    int main(int argc, char** argv)                               \
    {                                                             \
        LumetraTest::prepareIsolatedEnvironment();                \
        QApplication app(argc, argv);                             \
        LumetraTest::setApplicationIdentity();                    \
        TestClass tc;                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                \
        return LumetraTest::runTests(&tc, argc, argv);            \
    }
