// The project commands without a window: everything they show goes through
// their ProjectHost, everything they read comes from the model and the store.

#include "ui/project_controller.h"

#include "core/project_file.h"
#include "core/sizing_model.h"
#include "core/version.h"
#include "storage/settings_manager.h"
#include "support/lumetra_test.h"
#include "ui/project_host.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMessageBox>

#include <memory>
#include <optional>

namespace {

// Runs the project commands against a real model and settings store, with a fake host that keeps
// what it was told in plain fields the tests can compare. Before each test, init() builds store,
// model, host and controller in that order, and cleanup() takes them down with the controller
// first. One test checks the menu layout; the other opens an example project, edits it through the
// model and discards it with the new command, checking host and model after each step. An answer
// to a message box has to be queued before the command that raises it.
const QString kApplicationTitle = QStringLiteral("LumetraCalculator " LUMETRA_VERSION);

QString examplePath(const QString& name)
{
    // The literals are joined at compile time, so LUMETRA_SOURCE_DIR must itself be a string
    // literal.
    return QStringLiteral(LUMETRA_SOURCE_DIR "/examples/") + name;
}

// Records what the commands asked of the window.
class RecordingHost : public ProjectHost {
public:
    // A real widget, so the tests can check by pointer that the menu and the message box are
    // parented to it.
    QWidget parent;
    PerFormat<int> shown = {1, 1};
    std::optional<StorageFormat> format = StorageFormat::Format3X;
    int storedSettingsApplied = 0;
    int commits = 0;
    int resultsCleared = 0;
    QString title;
    bool modified = false;

    QWidget* projectParent() override { return &parent; }
    void applyStoredSettings() override { ++storedSettingsApplied; }
    void commitInputs() override { ++commits; }
    // Returns what showSourceAt() stored last, so the controller reads back the positions it set
    // itself.
    int shownSourcePosition(StorageFormat f) const override { return shown[storageFormatIndex(f)]; }
    void showSourceAt(StorageFormat f, int position) override { shown[storageFormatIndex(f)] = position; }
    std::optional<StorageFormat> currentFormat() const override { return format; }
    void showFormat(StorageFormat f) override { format = f; }
    void clearResults() override { ++resultsCleared; }
    void showProjectTitle(const QString& text, bool mark) override
    {
        // Only the latest call is kept; a test sees the final title and mark, not how often they
        // were set.
        title = text;
        modified = mark;
    }
};

} // namespace

class TestProjectController : public QObject {
    Q_OBJECT

    std::unique_ptr<RecordingHost> host;
    std::unique_ptr<SizingModel> model;
    std::shared_ptr<SettingsManager> store;
    std::unique_ptr<ProjectController> controller;
    QAction newProject, open, save, saveAs;

private slots:
    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
        store = std::make_shared<SettingsManager>();
        store->initializeDefaults();
        model = std::make_unique<SizingModel>();
        // As the window starts: the model runs with the stored settings.
        for (StorageFormat format : kStorageFormats) {
            // setInputs() takes the whole set of inputs, so the current one is copied and only its
            // settings are replaced.
            FormatInputs inputs = model->inputs(format);
            inputs.settings = store->runSettings(format);
            model->setInputs(inputs);
        }
        host = std::make_unique<RecordingHost>();
        // Built after the model has its settings, so the controller is not there to see those
        // changes as edits.
        controller = std::make_unique<ProjectController>(model.get(), store, *host,
                                                         ProjectMenuActions{&newProject, &open, &save, &saveAs});
    }

    void cleanup()
    {
        // The controller goes first because it was given a plain pointer to the model and a
        // reference to the host.
        controller.reset();
        host.reset();
        model.reset();
        store.reset();
    }

    void menuShowsTheHostsActions()
    {
        QMenu* menu = controller->menu();
        QCOMPARE(menu->parentWidget(), &host->parent);
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), 8);
        QCOMPARE(actions.at(0), &newProject);
        QCOMPARE(actions.at(1), &open);
        QVERIFY(actions.at(2)->menu());
        QVERIFY(actions.at(3)->isSeparator());
        QCOMPARE(actions.at(4), &save);
        QCOMPARE(actions.at(5), &saveAs);
        QVERIFY(actions.at(6)->isSeparator());
        // This action is not one of the four handed over in init(), so it is recognised by its
        // object name instead of its address.
        QCOMPARE(actions.at(7)->objectName(), QStringLiteral("importSignalListAction"));
    }

    void openShowsTheProjectThroughTheHost()
    {
        const QString path = examplePath(QStringLiteral("boiler_house_3_sources.lumetra"));
        // The same file read without the controller gives the values to compare with; the stored
        // settings are passed 4X first, then 3X.
        const ProjectFile::ReadResult expected = ProjectFile::readFile(path, {store->runSettings(StorageFormat::Format4X),
                                                                              store->runSettings(StorageFormat::Format3X)});
        QVERIFY(expected.ok());
        const ProjectDocument& document = *expected.document;

        QVERIFY(controller->openFile(path));
        QCOMPARE(LumetraTest::ModalAnswerer::instance().records().size(), 0);
        QCOMPARE(host->format, std::optional<StorageFormat>(document.view.tab));
        for (StorageFormat format : kStorageFormats) {
            QCOMPARE(host->shown[storageFormatIndex(format)], document.view.shown(format));
            QCOMPARE(model->inputs(format).sources, document.inputs(format).sources);
        }
        // The project's own settings: the stored ones are not put over them.
        QCOMPARE(host->storedSettingsApplied, 0);
        for (StorageFormat format : kStorageFormats)
            QCOMPARE(model->inputs(format).settings, document.inputs(format).settings);
        QVERIFY(host->resultsCleared > 0);
        // Qt replaces the [*] placeholder in a window title with the modified mark, so it stays in
        // the text even while unmodified: a project named Plant gives "Plant[*] — " and the
        // application title.
        QCOMPARE(host->title, document.name + QStringLiteral("[*] \u2014 ") + kApplicationTitle);
        QVERIFY(!host->modified);

        // An edit in the model marks the title; reading the document commits the shown fields first.
        const int commits = host->commits;
        FormatInputs edited = model->inputs(StorageFormat::Format3X);
        QVERIFY(!edited.sources.isEmpty());
        // Adding one differs from whatever the file holds, so this is a real change.
        edited.sources.first().redundancy += 1;
        model->setInputs(edited);
        QVERIFY(host->modified);
        QVERIFY(host->commits > commits);

        // New asks first, over the host's window; discarding empties the title.
        LumetraTest::ModalAnswerer::instance().expect(QStringLiteral("unsaved changes"), [this](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            QVERIFY(box);
            QCOMPARE(box->parentWidget(), &host->parent);
            box->button(QMessageBox::Discard)->click();
        });
        QVERIFY(controller->newProject());
        // Shows that the question was really asked; newProject() returning true would not prove
        // it.
        QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);
        QCOMPARE(host->title, kApplicationTitle);
        QVERIFY(!host->modified);
        QCOMPARE(host->format, std::optional<StorageFormat>(StorageFormat::Format4X));
        // The extra parentheses keep the macro from splitting its argument at the comma inside the
        // braces.
        QCOMPARE(host->shown, (PerFormat<int>{1, 1}));
        QVERIFY(!controller->isModified());
    }
};

LUMETRA_TEST_MAIN(TestProjectController)
#include "tst_project_controller.moc"
