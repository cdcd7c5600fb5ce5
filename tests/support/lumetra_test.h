#pragma once

// Shared fixture of every test program: a private HOME and XDG tree, so no
// test touches a real user's files, and an answerer for modal boxes and
// dialogs, so a box that a test did not expect fails that test instead of
// hanging the run.

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QTranslator>
#include <QtTest/QtTest>

#include <functional>

class QSpinBox;
class QWidget;

namespace LumetraTest {

// Points HOME and the XDG variables at a fresh temporary folder. Must run
// before the application object exists.
void prepareIsolatedEnvironment();

// The temporary home folder of this test program.
QString isolatedHome();

// Whole contents of a file; empty when it cannot be read.
QByteArray readFile(const QString& path);

// Writes a file whole, creating its folder; false on any failure.
bool writeFile(const QString& path, const QByteArray& bytes);

// Names the application as the program does; standard locations depend on it.
void setApplicationIdentity();

// The signal-count inputs ("count_<type>") of a tab's shown source, in the
// order of the type table.
QList<QSpinBox*> countSpinBoxes(QWidget* tab);

// The compiled-in English catalogue, installed for as long as it lives (or
// until remove()).
class EnglishCatalogue {
public:
    EnglishCatalogue();
    ~EnglishCatalogue();
    EnglishCatalogue(const EnglishCatalogue&) = delete;
    EnglishCatalogue& operator=(const EnglishCatalogue&) = delete;

    bool isLoaded() const { return installed; }
    void remove();

private:
    QTranslator translator;
    bool installed = false;
};

// The program's settings file in the isolated home.
QString settingsPath();

// Where the program keeps its reports when the user chose no folder.
QString defaultReportFolder();

// A folder of the isolated home for a test's own files.
QString scratchDir();

// Removes a file, a link or a whole folder; a missing path is no error.
void removePath(const QString& path);

// Takes the last words of a file that no longer exists out of Qt's shared
// settings cache (it trusts an unchanged size and time), so that the next
// test starts from the disk; then removes the file.
void forgetCachedSettings();

// What a message box showed when the answerer closed it.
struct MessageBoxRecord {
    QString title;
    QString text;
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

// A tmpfs over a folder for one test. It can be made read-only once it is
// filled (root ignores permission bits, not a read-only mount), and it is
// always taken away again.
class TmpfsMount {
public:
    TmpfsMount() = default;
    ~TmpfsMount() { unmount(); }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool mount(const QString& path, const QByteArray& size);
    bool makeReadOnly();
    void unmount();
    QString error() const { return failure; }

private:
    QByteArray mountedAt;
    QByteArray mountOptions;
    QString failure;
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
