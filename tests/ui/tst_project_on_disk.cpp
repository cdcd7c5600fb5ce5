// The open project's file on disk: a change by another program or window is
// noticed (replaced by a rename or written in place), offered once per change
// for reloading, and never saved over without a question; the program's own
// saves are no change. Saving keeps the formats the file held, and the
// project dialogs open where the user keeps projects.

#include "ui/project_controller.h"

#include "core/project_file.h"
#include "core/sizing_model.h"
#include "storage/settings_manager.h"
#include "support/lumetra_test.h"
#include "ui/project_host.h"

#include <QAbstractButton>
#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QStandardPaths>

#include <memory>
#include <optional>

namespace {

QString examplePath(const QString& name)
{
    return QStringLiteral(LUMETRA_SOURCE_DIR "/examples/") + name;
}

class RecordingHost : public ProjectHost {
public:
    QWidget parent;
    PerFormat<int> shown = {1, 1};
    std::optional<StorageFormat> format = StorageFormat::Format4X;

    QWidget* projectParent() override { return &parent; }
    void applyStoredSettings() override {}
    void commitInputs() override {}
    int shownSourcePosition(StorageFormat f) const override { return shown[storageFormatIndex(f)]; }
    void showSourceAt(StorageFormat f, int position) override { shown[storageFormatIndex(f)] = position; }
    std::optional<StorageFormat> currentFormat() const override { return format; }
    void showFormat(StorageFormat f) override { format = f; }
    void clearResults() override {}
    void showProjectTitle(const QString&, bool) override {}
};

// One window's worth of project commands.
struct Window {
    RecordingHost host;
    SizingModel model;
    QAction newProject, open, save, saveAs;
    ProjectController controller;

    explicit Window(std::shared_ptr<SettingsManager> store)
        : controller(&model, store, host, {&newProject, &open, &save, &saveAs})
    {
        for (StorageFormat format : kStorageFormats) {
            FormatInputs inputs = model.inputs(format);
            inputs.settings = store->runSettings(format);
            model.setInputs(inputs);
        }
    }

    void editCount(StorageFormat format, int count)
    {
        FormatInputs inputs = model.inputs(format);
        inputs.sources[0].dataTypes[QStringLiteral("int4")].count = count;
        model.setInputs(inputs);
    }
};

QByteArray hashOf(const QString& path)
{
    return QCryptographicHash::hash(LumetraTest::readFile(path), QCryptographicHash::Sha256);
}

// Another program saves the file as editors do: a new file renamed over it.
void replaceByRename(const QString& path, const QByteArray& bytes)
{
    const QString temporary = path + QStringLiteral(".other~");
    QVERIFY(LumetraTest::writeFile(temporary, bytes));
    QVERIFY(::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) == 0);
}

// What a message box said, and a click on the button of that text.
void answer(const QString& buttonText, QStringList* said)
{
    LumetraTest::ModalAnswerer::instance().expect(QStringLiteral("box"), [buttonText, said](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box) {
            widget->close();
            return;
        }
        said->append(box->text() + QLatin1Char('\n') + box->informativeText());
        // The standard button's text is Qt's own, in whatever language Qt speaks.
        if (buttonText == QLatin1String("Cancel") && box->button(QMessageBox::Cancel)) {
            box->button(QMessageBox::Cancel)->click();
            return;
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == buttonText) {
                button->click();
                return;
            }
        }
        said->append(QStringLiteral("no button ") + buttonText);
        box->reject();
    });
}

QByteArray editedCopy(const QString& path, int count)
{
    QJsonObject root = QJsonDocument::fromJson(LumetraTest::readFile(path)).object();
    root.insert(QStringLiteral("name"), QStringLiteral("changed elsewhere %1").arg(count));
    return QJsonDocument(root).toJson();
}

} // namespace

class TestProjectOnDisk : public QObject {
    Q_OBJECT

    std::shared_ptr<SettingsManager> store;
    QString folder;
    QString project;
    static QString chosen;
    static QStringList starts;

private slots:
    void initTestCase()
    {
        ProjectController::setFileChooser([](QWidget*, ProjectController::FileDialogMode, const QString& start) {
            starts << start;
            return chosen;
        });
    }

    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
        store = std::make_shared<SettingsManager>();
        store->initializeDefaults();
        store->setValue(QStringLiteral("Projects/lastFolder"), QString());
        folder = LumetraTest::scratchDir() + QStringLiteral("/on-disk");
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        project = folder + QStringLiteral("/plant.lumetra");
        QVERIFY(QFile::copy(examplePath(QStringLiteral("power_station_40_sources.lumetra")), project));
        QFile::setPermissions(project, QFile::ReadOwner | QFile::WriteOwner);
        chosen.clear();
        starts.clear();
    }

    void cleanup() { QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0); }

    // A change is offered once: kept, it is not asked about again until the
    // file changes once more; reloaded, the window shows the file.
    void changeOnDiskIsOfferedOnce_data()
    {
        QTest::addColumn<bool>("byRename");
        QTest::addColumn<bool>("reload");
        QTest::newRow("replaced by a rename, reloaded") << true << true;
        QTest::newRow("replaced by a rename, kept") << true << false;
        QTest::newRow("written in place, reloaded") << false << true;
        QTest::newRow("written in place, kept") << false << false;
    }

    void changeOnDiskIsOfferedOnce()
    {
        QFETCH(bool, byRename);
        QFETCH(bool, reload);
        Window window(store);
        QVERIFY(window.controller.openFile(project));

        QStringList said;
        answer(reload ? QStringLiteral("Загрузить заново") : QStringLiteral("Оставить как есть"), &said);
        const QByteArray changed = editedCopy(project, 1);
        if (byRename)
            replaceByRename(project, changed);
        else
            QVERIFY(LumetraTest::writeFile(project, changed));
        QTRY_COMPARE_WITH_TIMEOUT(said.size(), 1, 10000);
        QVERIFY2(said.first().contains(QStringLiteral("изменён на диске")), qPrintable(said.first()));
        QCOMPARE(window.controller.session().baseline().name,
                 reload ? QStringLiteral("changed elsewhere 1") : QStringLiteral("ГРЭС-3: энергоблоки 1–4, 40 контроллеров"));

        // Nothing more about the same change; a new one is asked about again.
        QTest::qWait(800);
        QCOMPARE(said.size(), 1);
        answer(QStringLiteral("Оставить как есть"), &said);
        replaceByRename(project, editedCopy(project, 2));
        QTRY_COMPARE_WITH_TIMEOUT(said.size(), 2, 10000);
    }

    // The program's own save is no change, however the watch sees it.
    void ownSavesAreNoChange()
    {
        Window window(store);
        QVERIFY(window.controller.openFile(project));
        for (int round = 0; round < 3; ++round) {
            window.editCount(StorageFormat::Format4X, 100 + round);
            QVERIFY(window.controller.save());
        }
        QTest::qWait(800);
        QCOMPARE(LumetraTest::ModalAnswerer::instance().records().size(), 0);
    }

    // Ctrl+S over a file changed since it was opened asks first; each answer
    // leaves the files as it says.
    void saveOverAChangedFile_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("overwritten");
        QTest::addColumn<bool>("savedElsewhere");
        QTest::newRow("overwrite") << "Перезаписать" << true << false;
        QTest::newRow("save as") << "Сохранить как…" << false << true;
        QTest::newRow("cancel") << "Cancel" << false << false;
    }

    void saveOverAChangedFile()
    {
        QFETCH(QString, button);
        QFETCH(bool, overwritten);
        QFETCH(bool, savedElsewhere);
        Window window(store);
        QVERIFY(window.controller.openFile(project));
        window.editCount(StorageFormat::Format3X, 4242);

        // Changed with the same size and time: only the hash tells.
        const QFileInfo before(project);
        QByteArray changed = LumetraTest::readFile(project);
        const int at = changed.indexOf("\"name\"");
        changed[at + 10] = changed[at + 10] == 'x' ? 'y' : 'x';
        QVERIFY(LumetraTest::writeFile(project, changed));
        QFile file(project);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(before.lastModified(), QFileDevice::FileModificationTime));
        file.close();
        const QByteArray other = hashOf(project);

        // The watch tells first; kept, the save then asks.
        QStringList said;
        answer(QStringLiteral("Оставить как есть"), &said);
        QTRY_COMPARE_WITH_TIMEOUT(said.size(), 1, 10000);
        answer(button, &said);
        chosen = folder + QStringLiteral("/elsewhere.lumetra");
        const bool saved = window.controller.save();
        QCOMPARE(saved, overwritten || savedElsewhere);
        QVERIFY2(said.join('\n').contains(QStringLiteral("изменён на диске после того")), qPrintable(said.join('\n')));
        QCOMPARE(hashOf(project) != other, overwritten);
        QCOMPARE(QFileInfo::exists(chosen), savedElsewhere);
    }

    // Two windows on one file: the second learns of the first one's save and
    // does not save over it without a question.
    void twoWindowsOnOneFile()
    {
        Window first(store);
        Window second(store);
        QVERIFY(first.controller.openFile(project));
        QVERIFY(second.controller.openFile(project));
        QStringList said;
        answer(QStringLiteral("Оставить как есть"), &said);
        first.editCount(StorageFormat::Format4X, 111);
        QVERIFY(first.controller.save());
        const QByteArray firstSaved = hashOf(project);
        QTRY_COMPARE_WITH_TIMEOUT(said.size(), 1, 10000);

        second.editCount(StorageFormat::Format4X, 222);
        answer(QStringLiteral("Cancel"), &said);
        QVERIFY(!second.controller.save());
        QCOMPARE(said.size(), 2);
        QCOMPARE(hashOf(project), firstSaved);
    }

    // A 4X-only project stays 4X-only until its 3X part is given inputs.
    void savingKeepsTheFormats()
    {
        const QString small = folder + QStringLiteral("/small.lumetra");
        QVERIFY(QFile::copy(examplePath(QStringLiteral("boiler_house_3_sources.lumetra")), small));
        QFile::setPermissions(small, QFile::ReadOwner | QFile::WriteOwner);
        const auto formatsOf = [](const QString& path) {
            const QJsonObject root = QJsonDocument::fromJson(LumetraTest::readFile(path)).object();
            return QStringList{root["formats"].toObject().keys().join(','), root["settings"].toObject().keys().join(',')};
        };
        const QStringList original = formatsOf(small);
        QCOMPARE(original.first(), QStringLiteral("4X"));

        Window window(store);
        QVERIFY(window.controller.openFile(small));
        window.editCount(StorageFormat::Format4X, 7);
        QVERIFY(window.controller.save());
        QCOMPARE(formatsOf(small), original);
        QVERIFY(!window.controller.isModified());

        window.editCount(StorageFormat::Format3X, 9);
        QVERIFY(window.controller.isModified());
        QVERIFY(window.controller.save());
        QCOMPARE(formatsOf(small).first(), QStringLiteral("3X,4X"));
        const QString problems = LumetraTest::projectSchemaProblems({small, project});
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
    }

    // The dialogs open in the open project's folder, else the last one used
    // for projects, at first the documents folder; never the program's own.
    void dialogsOpenWhereProjectsAre()
    {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        const QString ownData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        Window window(store);
        QVERIFY(!window.controller.open());
        QCOMPARE(starts.takeLast(), documents);

        store->setValue(QStringLiteral("Projects/lastFolder"), ownData);
        QVERIFY(!window.controller.open());
        QCOMPARE(starts.takeLast(), documents);

        QVERIFY(window.controller.openFile(project));
        QVERIFY(!window.controller.saveAs());
        QCOMPARE(starts.takeLast(), project);
        QVERIFY(window.controller.newProject());
        QVERIFY(!window.controller.open());
        QCOMPARE(starts.takeLast(), folder);
        QVERIFY(!window.controller.saveAs());
        QCOMPARE(starts.takeLast(), folder + QStringLiteral("/Без названия.lumetra"));

        // A folder that is gone falls back to the documents.
        QDir(folder).removeRecursively();
        QVERIFY(!window.controller.open());
        QCOMPARE(starts.takeLast(), documents);
    }
};

QString TestProjectOnDisk::chosen;
QStringList TestProjectOnDisk::starts;

LUMETRA_TEST_MAIN(TestProjectOnDisk)
#include "tst_project_on_disk.moc"
