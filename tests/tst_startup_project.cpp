// A project named on the command line reaches the window's inputs; a file the
// reader refuses is named in a box and leaves the window as it was.

#include "lumetra_test.h"
#include "main_window.h"
#include "project_file.h"
#include "sizing_model.h"
#include "startup_project.h"

#include <QTemporaryDir>

#include <memory>

class StartupProjectTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function. The reset drops the boxes recorded by an
    // earlier test, which would spoil the record counts checked below.
    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
        window = std::make_unique<MainWindow>();
    }
    void cleanup() { window.reset(); }

    void opensEveryFormatTheFileHolds()
    {
        const QString path = QStringLiteral(LUMETRA_SOURCE_DIR "/examples/power_station_40_sources.lumetra");
        // The expected sources come from reading the same file directly, with each format's
        // defaults, so the test repeats none of the example's values.
        const ProjectFile::ReadResult read = ProjectFile::readFile(
            path, {RunSettings::defaults(StorageFormat::Format4X), RunSettings::defaults(StorageFormat::Format3X)});
        // Leaves the test on failure, before read.document is dereferenced below.
        QVERIFY(read.ok());
        StartupProject::open(*window, path);
        for (const StorageFormat format : kStorageFormats)
            QCOMPARE(window->getModel()->inputs(format).sources, read.document->inputs(format).sources);
        QCOMPARE(LumetraTest::ModalAnswerer::instance().records().size(), 0);
    }

    void refusedFileIsNamedAndChangesNothing()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("broken.lumetra"));
        // The text is well-formed JSON, so it is the count of -5 that gets it refused. The box
        // must give the place as a path with indexes from zero: sources[0] is the first source.
        QVERIFY(LumetraTest::writeFile(
            path, R"({"type": "lumetra-calculator-project", "version": 1,
                      "formats": {"4X": {"sources": [{"dataTypes": {"int8": {"count": -5}}}]}}})"));
        // A copy, so it still holds the old inputs after open().
        const FormatInputs before = window->getModel()->inputs(StorageFormat::Format4X);

        // Announced before open(), because the box has already been answered and recorded when
        // open() returns.
        LumetraTest::ModalAnswerer::instance().expectMessageBox();
        StartupProject::open(*window, path);
        const auto& records = LumetraTest::ModalAnswerer::instance().records();
        // Also guards records.first(), which must not be called on an empty list.
        QCOMPARE(records.size(), 1);
        QVERIFY(records.first().text.contains(path));
        QVERIFY2(records.first().text.contains(QStringLiteral("formats.4X.sources[0].dataTypes.int8.count")),
                 qPrintable(records.first().text));
        QCOMPARE(window->getModel()->inputs(StorageFormat::Format4X), before);
    }

    void noPathNoChange()
    {
        const FormatInputs before = window->getModel()->inputs(StorageFormat::Format3X);
        StartupProject::open(*window, QString());
        QCOMPARE(window->getModel()->inputs(StorageFormat::Format3X), before);
    }

private:
    std::unique_ptr<MainWindow> window;
};

LUMETRA_TEST_MAIN(StartupProjectTest)
#include "tst_startup_project.moc"
