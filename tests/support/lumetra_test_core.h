#pragma once

// The Qt Core half of every test program's fixture: a private HOME and XDG
// tree, so no test touches a real user's files, and small file helpers.

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QtTest/QtTest>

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

// Validates project files against docs/project.schema.json with
// python3-jsonschema (tests/support/validate_projects.py). Empty when every
// file is valid, else what is wrong with which file.
QString projectSchemaProblems(const QStringList& paths);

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

} // namespace LumetraTest

// Use in place of QTEST_MAIN in tests that need no window system.
#define LUMETRA_CORE_TEST_MAIN(TestClass)                         \
    int main(int argc, char** argv)                               \
    {                                                             \
        LumetraTest::prepareIsolatedEnvironment();                \
        QCoreApplication app(argc, argv);                         \
        LumetraTest::setApplicationIdentity();                    \
        TestClass tc;                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                \
        return QTest::qExec(&tc, argc, argv);                     \
    }

// Use in place of QTEST_MAIN in tests that lay out or paint text without
// widgets (the report); the test includes <QGuiApplication> and links Qt5::Gui.
#define LUMETRA_GUI_TEST_MAIN(TestClass)                          \
    int main(int argc, char** argv)                               \
    {                                                             \
        LumetraTest::prepareIsolatedEnvironment();                \
        QGuiApplication app(argc, argv);                          \
        LumetraTest::setApplicationIdentity();                    \
        TestClass tc;                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                \
        return QTest::qExec(&tc, argc, argv);                     \
    }
