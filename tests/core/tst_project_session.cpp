// What the window calls the open project and when it has unsaved changes.

#include "support/lumetra_test.h"
#include "core/project_session.h"

#include <QWidget>
#include <QWindow>

#include <functional>

namespace {
using DocumentEdit = std::function<void(ProjectDocument&)>;
// The text passed to windowTitle(). Expected titles are built from it, so the tests do not depend
// on the running application's name or version.
const QString kApplication = QStringLiteral("LumetraCalculator 1.0.0.0");
} // namespace

// Lets QTest store the functions in a data column. It has to stand at global scope, outside the
// unnamed namespace, and before the first addColumn<DocumentEdit>().
Q_DECLARE_METATYPE(DocumentEdit)

class TestProjectSession : public QObject {
    Q_OBJECT

private slots:
    // An empty path stands for a session in which no file was opened.
    void titleAndName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("displayName");
        // As the window system shows the title, saved and with unsaved changes.
        QTest::addColumn<QString>("savedTitle");
        QTest::addColumn<QString>("modifiedTitle");
        // Without a project the title is the application alone, and it gets no asterisk even when
        // the window is marked as modified.
        QTest::newRow("no project") << QString() << QString() << "Без названия" << kApplication << kApplication;
        // Just the last suffix is dropped: "plant.v2.lumetra" gives "plant.v2", not "plant".
        QTest::newRow("file without a name") << "/home/u/plant.v2.lumetra" << QString() << "plant.v2"
                                             << "plant.v2 — " + kApplication << "plant.v2* — " + kApplication;
        // A name given in the document takes precedence over the file's name.
        QTest::newRow("name given") << "/home/u/a.lumetra" << "Цех 5" << "Цех 5" << "Цех 5 — " + kApplication
                                    << "Цех 5* — " + kApplication;
        // Qt replaces "[*]" in a window title with the modification mark. Inside a project's name
        // it has to appear literally, and the real mark follows the name.
        QTest::newRow("name with the placeholder") << "/home/u/a.lumetra" << "A [*] B" << "A [*] B"
                                                   << "A [*] B — " + kApplication << "A [*] B* — " + kApplication;
    }

    void titleAndName()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QString, displayName);
        QFETCH(QString, savedTitle);
        QFETCH(QString, modifiedTitle);
        ProjectSession session;
        // For an empty path the session stays as constructed, which is the state "no project"
        // describes.
        if (!path.isEmpty()) {
            ProjectDocument document;
            document.name = name;
            session.setFile(path, document);
        }
        QCOMPARE(session.displayName(), displayName);

        QWidget window;
        window.winId(); // a native window, whose title is what the user sees
        window.setWindowTitle(session.windowTitle(kApplication));
        // QWidget::windowTitle() would return the text with the placeholder still in it, so the
        // title is read from the native window. windowHandle() is available because winId() was
        // called above.
        QCOMPARE(window.windowHandle()->title(), savedTitle);
        // The title is not set again. Qt builds the shown text anew from the same string when the
        // flag changes, which proves that the placeholder is in the right place.
        window.setWindowModified(true);
        QCOMPARE(window.windowHandle()->title(), modifiedTitle);
    }

    // Each row is a function that edits a default document, together with whether that edit counts
    // as an unsaved change.
    void modified_data()
    {
        QTest::addColumn<DocumentEdit>("edit");
        QTest::addColumn<bool>("modified");
        QTest::newRow("nothing") << DocumentEdit([](ProjectDocument&) {}) << false;
        // What is being looked at is not content: changing the tab or the shown source must not
        // lead to a question about saving.
        QTest::newRow("tab and shown source") << DocumentEdit([](ProjectDocument& d) {
            d.view.tab = StorageFormat::Format3X;
            d.view.shownSource = {1, 1};
        }) << false;
        QTest::newRow("which formats the file held")
            << DocumentEdit([](ProjectDocument& d) { d.format(StorageFormat::Format3X).present = false; }) << false;
        // From here on the rows change content. Each value has to differ from the default, or the
        // document would equal the baseline and the row would test nothing.
        QTest::newRow("a count") << DocumentEdit([](ProjectDocument& d) {
            d.inputs(StorageFormat::Format3X).sources[0].dataTypes[QStringLiteral("bool")].count = 7;
        }) << true;
        QTest::newRow("a source added") << DocumentEdit([](ProjectDocument& d) {
            d.inputs(StorageFormat::Format4X).sources.append(SourceInputs::withDefaults(StorageFormat::Format4X, 2));
        }) << true;
        QTest::newRow("a database field")
            << DocumentEdit([](ProjectDocument& d) {
                   d.inputs(StorageFormat::Format4X).database4X.recordInterval = RecordInterval::Above4_5h;
               })
            << true;
        QTest::newRow("the settings")
            << DocumentEdit([](ProjectDocument& d) { d.inputs(StorageFormat::Format4X).settings.coefString = 2; })
            << true;
        QTest::newRow("the plan") << DocumentEdit([](ProjectDocument& d) { d.plan.diskCapacityGB = 960; }) << true;
    }

    void modified()
    {
        QFETCH(DocumentEdit, edit);
        QFETCH(bool, modified);
        ProjectSession session;
        // Starts equal to the baseline of a new session, so the edit is the only difference
        // between the two.
        ProjectDocument current;
        edit(current);
        QCOMPARE(session.isModified(current), modified);

        // Saving makes the document the baseline again.
        session.setFile(QStringLiteral("/tmp/x.lumetra"), current);
        // The edited document is now the baseline, so even the rows that count as modified compare
        // equal.
        QVERIFY(!session.isModified(current));
        session.reset(ProjectDocument());
        QVERIFY(!session.hasFile());
        // reset() brings back the default baseline and drops the file, so the same document gives
        // the same answer as at the start.
        QCOMPARE(session.isModified(current), modified);
    }
};

LUMETRA_TEST_MAIN(TestProjectSession)
#include "tst_project_session.moc"
