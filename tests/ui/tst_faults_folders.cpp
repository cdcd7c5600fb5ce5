// Folders that change under the running program: the reports folder removed,
// made read-only or filled up between start-up and the report, and a help
// folder that cannot be written at the first start. The user must get a
// failure box and never a success box for a report that was not written, no
// partial file may be left, and an older report must survive.

#include "support/lumetra_test.h"

#include "ui/main_window.h"
#include "report/report_pdf_writer.h"
#include "storage/settings_manager.h"
#include "ui/widgets/report_failure_box.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QUrl>


#include <cerrno>
#include <cstring>
#include <memory>

namespace {

using LumetraTest::settingsPath;

QString docsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/docs");
}

// The page the help button opens on the 4X tab, next to the program.
QString fallbackPage()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/docs/4x_format_1.htm");
}

QString baseFolder()
{
    return LumetraTest::isolatedHome() + QStringLiteral("/MyReports");
}

QString reportsFolder()
{
    return baseFolder() + QStringLiteral("/Reports");
}

// Every entry of a folder, hidden work files included.
QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList filesBelow(const QString& root)
{
    QStringList files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

QString reportName(const QString& version, const QDateTime& time)
{
    return QStringLiteral("LumetraCalcReport_%1_%2.pdf").arg(version, time.toString(QStringLiteral("yyyy_MM_dd_HH_mm")));
}


enum class Break { RemoveReports, RemoveBase, ReadOnlyReports, ReadOnlyBaseWithoutReports };

} // namespace

Q_DECLARE_METATYPE(Break)

class TestFaultsFolders : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;
    std::unique_ptr<LumetraTest::TmpfsMount> mount;
    QList<QUrl> openedUrls;

    MainWindow* createWindow()
    {
        window = std::make_unique<MainWindow>();
        window->show();
        QApplication::setActiveWindow(window.get());
        return window.get();
    }

    QPushButton* button(const char* objectName) const
    {
        return window->findChild<QPushButton*>(QLatin1String(objectName));
    }

    void calculateOn(const QString& format)
    {
        window->findChild<QTabWidget*>()->setCurrentIndex(format == QLatin1String("4X") ? 0 : 1);
        button("btnCalculate")->click();
        QVERIFY(button("btnGenerateReport")->isEnabled());
    }

    bool mountTmpfs(const QString& path, const QByteArray& size)
    {
        mount = std::make_unique<LumetraTest::TmpfsMount>();
        return mount->mount(path, size);
    }

    static void expectFailureBoxes(int count)
    {
        for (int i = 0; i < count; ++i)
            LumetraTest::ModalAnswerer::instance().expectMessageBox();
    }

    // Each failure shows one box: its fixed title and text, and the reason
    // and the path as informative text.
    static void verifyOnlyFailureBoxes(int count, const QString& informativeText = QString())
    {
        const auto& records = LumetraTest::ModalAnswerer::instance().records();
        QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);
        QCOMPARE(records.size(), count);
        for (const LumetraTest::MessageBoxRecord& record : records) {
            QCOMPARE(record.title, QStringLiteral("Критическая ошибка"));
            QCOMPARE(record.text, QStringLiteral("Ошибка при генерации PDF отчета."));
            QCOMPARE(record.icon, QMessageBox::Critical);
            if (!informativeText.isEmpty())
                QCOMPARE(record.informativeText, informativeText);
        }
    }

    // The offscreen platform has no window manager that gives the window
    // its focus back when a box closes; a desktop does.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && qobject_cast<QMessageBox*>(watched) && window && window->isVisible())
            QApplication::setActiveWindow(window.get());
        return false;
    }

private slots:
    void initTestCase() { qApp->installEventFilter(this); }

    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
        openedUrls.clear();
        MainWindow::setUrlOpener([this](const QUrl& url) {
            openedUrls << url;
            return true;
        });
        QFile::remove(settingsPath());
        QDir(baseFolder()).removeRecursively();
        QDir(docsFolder()).removeRecursively();
        QFile::remove(docsFolder());
        // The user's own reports folder, so that breaking it leaves the
        // settings file alone.
        SettingsManager().setReportsSavePath(baseFolder());
        QVERIFY(QFileInfo(reportsFolder()).isDir());
    }

    void cleanup()
    {
        window.reset();
        mount.reset();
        MainWindow::setUrlOpener({});
        QFile::remove(settingsPath());
    }

    // The window has started and calculated; then the folder goes wrong
    // before the report button is pressed.
    void reportsFolderBrokenAfterStart_data()
    {
        QTest::addColumn<Break>("fault");
        QTest::addColumn<int>("failureBoxes");
        // The box's informative text; %1 is the reports folder.
        QTest::addColumn<QString>("reason");

        // The folder is asked for afresh at every report and created again.
        QTest::newRow("Reports folder removed") << Break::RemoveReports << 0 << QString();
        QTest::newRow("base folder removed") << Break::RemoveBase << 0 << QString();
        QTest::newRow("Reports folder read-only")
            << Break::ReadOnlyReports << 1
            << QStringLiteral("Причина: запись в каталог отчетов невозможна: файловая система доступна только для "
                              "чтения.\nПуть: %1");
        QTest::newRow("Reports missing in a read-only base")
            << Break::ReadOnlyBaseWithoutReports << 1
            << QStringLiteral("Причина: каталог отчетов не удается создать.\nПуть: %1");
    }

    void reportsFolderBrokenAfterStart()
    {
        QFETCH(Break, fault);
        QFETCH(int, failureBoxes);
        QFETCH(QString, reason);

        createWindow();
        calculateOn(QStringLiteral("4X"));

        switch (fault) {
        case Break::RemoveReports:
            QVERIFY(QDir(reportsFolder()).removeRecursively());
            break;
        case Break::RemoveBase:
            QVERIFY(QDir(baseFolder()).removeRecursively());
            break;
        case Break::ReadOnlyReports:
            if (!mountTmpfs(reportsFolder(), "1m"))
                QSKIP(qPrintable("cannot mount a tmpfs here: " + mount->error()));
            QVERIFY2(mount->makeReadOnly(), qPrintable(mount->error()));
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable("Каталог отчетов недоступен для записи: " + reportsFolder()));
            QTest::ignoreMessage(QtCriticalMsg, qPrintable("Нет разрешения на запись в: " + reportsFolder()));
            break;
        case Break::ReadOnlyBaseWithoutReports:
            QVERIFY(QDir(reportsFolder()).removeRecursively());
            if (!mountTmpfs(baseFolder(), "1m"))
                QSKIP(qPrintable("cannot mount a tmpfs here: " + mount->error()));
            QVERIFY2(mount->makeReadOnly(), qPrintable(mount->error()));
            QTest::ignoreMessage(QtWarningMsg,
                                 qPrintable("Каталог отчетов недоступен для записи: " + baseFolder()));
            QTest::ignoreMessage(QtCriticalMsg, qPrintable("Не удается создать каталог: " + reportsFolder()));
            break;
        }

        auto& answerer = LumetraTest::ModalAnswerer::instance();
        if (failureBoxes == 0)
            answerer.expectMessageBox(QStringLiteral("Открыть каталог"));
        else
            expectFailureBoxes(failureBoxes);
        button("btnGenerateReport")->click();

        if (failureBoxes == 0) {
            QCOMPARE(answerer.pendingCount(), 0);
            QCOMPARE(answerer.records().size(), 1);
            QCOMPARE(answerer.records().front().title, QStringLiteral("Успех"));
            const QStringList files = entriesOf(reportsFolder());
            QCOMPARE(files.size(), 1);
            QVERIFY(files.front().startsWith(QStringLiteral("LumetraCalcReport_4X_")));
            QCOMPARE(answerer.records().front().text,
                     QStringLiteral("Отчет успешно сохранен в:\n") + reportsFolder() + "/" + files.front());
            QVERIFY(LumetraTest::readFile(reportsFolder() + "/" + files.front()).startsWith("%PDF-"));
            QCOMPARE(openedUrls, QList<QUrl>{QUrl::fromLocalFile(reportsFolder())});
        } else {
            verifyOnlyFailureBoxes(failureBoxes, reason.arg(reportsFolder()));
            QVERIFY(answerer.records().at(0).hadParent);
            if (QFileInfo(reportsFolder()).isDir())
                QVERIFY(entriesOf(reportsFolder()).isEmpty());
            QVERIFY(openedUrls.isEmpty());
        }
        // The store still names the user's folder.
        QCOMPARE(SettingsManager().getReportsSavePath(), baseFolder());
    }

    // A full disk: a reports folder with room for the older reports but not
    // for a new one. The print fails with the box, the work file goes, and
    // an older report of the same name keeps every byte.
    void fullDiskKeepsTheOlderReport()
    {
        createWindow();
        calculateOn(QStringLiteral("3X"));

        if (!mountTmpfs(reportsFolder(), "16k"))
            QSKIP(qPrintable("cannot mount a tmpfs here: " + mount->error()));
        // The report is named after the minute; the click may fall into the next one.
        const QDateTime now = QDateTime::currentDateTime();
        const QByteArray older = "%PDF-1.4\nan older report\n%%EOF\n";
        const QStringList names{reportName(QStringLiteral("3X"), now),
                                reportName(QStringLiteral("3X"), now.addSecs(60))};
        for (const QString& name : names)
            QVERIFY(LumetraTest::writeFile(reportsFolder() + "/" + name, older));
        const QStringList before = entriesOf(reportsFolder());

        expectFailureBoxes(1);
        button("btnGenerateReport")->click();

        verifyOnlyFailureBoxes(1);
        // The older reports keep their names: this one was to be numbered.
        const QString detail = LumetraTest::ModalAnswerer::instance().records().front().informativeText;
        QVERIFY2(detail.startsWith(QStringLiteral("Причина: PDF-файл не записан полностью (возможно, нет места на "
                                                  "диске).\nПуть: ")
                                   + reportsFolder() + "/LumetraCalcReport_3X_")
                     && detail.endsWith(QStringLiteral("_2.pdf")),
                 qPrintable(detail));
        QVERIFY(LumetraTest::ModalAnswerer::instance().records().front().hadParent);
        QCOMPARE(entriesOf(reportsFolder()), before);
        for (const QString& name : names)
            QCOMPARE(LumetraTest::readFile(reportsFolder() + "/" + name), older);
        QVERIFY(openedUrls.isEmpty());

        // The same folder takes the report once there is room again.
        for (const QString& name : names)
            QVERIFY(QFile::remove(reportsFolder() + "/" + name));
        mount.reset();
        LumetraTest::ModalAnswerer::instance().reset();
        LumetraTest::ModalAnswerer::instance().expectMessageBox(QStringLiteral("Ок"));
        button("btnGenerateReport")->click();
        QCOMPARE(LumetraTest::ModalAnswerer::instance().records().size(), 1);
        QCOMPARE(LumetraTest::ModalAnswerer::instance().records().front().title, QStringLiteral("Успех"));
        // Larger than the whole small file system: that one was really full.
        const QStringList written = entriesOf(reportsFolder());
        QCOMPARE(written.size(), 1);
        QVERIFY(QFileInfo(reportsFolder() + "/" + written.front()).size() > 16 * 1024);
    }

    // The same from the PDF writer alone, with a fixed name, so that the
    // older report is certainly the one the print would replace.
    void fullDiskFromTheGenerator()
    {
        if (!mountTmpfs(reportsFolder(), "16k"))
            QSKIP(qPrintable("cannot mount a tmpfs here: " + mount->error()));
        const QString path = reportsFolder() + QStringLiteral("/report.pdf");
        const QByteArray older = "%PDF-1.4\nan older report\n%%EOF\n";
        QVERIFY(LumetraTest::writeFile(path, older));

        CalculationReport report;
        report.version = "4X";
        for (int source = 1; source <= 3; ++source) {
            report.steps.emplace_back(source, "Оценка объёма хранимых данных",
                                      "DataSizeEstimation = StorageDepth × PerDayVolumeSizeEstimation = 1000 × 2.00",
                                      2000.0, "МБ", false);
            report.results.emplace_back(source, "Оценка объёма хранимых данных", 2000.0);
            report.totalSize += 2000.0;
        }

        LumetraTest::ModalAnswerer::instance().expectMessageBox();
        QTest::ignoreMessage(QtCriticalMsg, qPrintable("Не удалось создать PDF-файл: " + path));
        QTest::ignoreMessage(QtCriticalMsg, "Не удалось создать PDF-файл из HTML");
        // The box the window shows for a failure.
        ReportPdfWriter writer;
        writer.setFailureHandler([](const ReportFailure& failure) { showReportFailureBox(nullptr, failure); });
        QVERIFY(!writer.write(report, path, DatabaseConfig(), 3));

        verifyOnlyFailureBoxes(1);
        QCOMPARE(entriesOf(reportsFolder()), QStringList{QStringLiteral("report.pdf")});
        QCOMPARE(LumetraTest::readFile(path), older);
    }

    // The help folder cannot be written at the first start. Unpacking gives
    // up without a word, the window starts, and the help button names the
    // page it looked for.
    void docsFolderUnwritableAtFirstStart_data()
    {
        QTest::addColumn<bool>("readOnlyMount");
        QTest::addColumn<QString>("expectedPage");

        QTest::newRow("read-only file system") << true << docsFolder() + QStringLiteral("/4x_format_1.htm");
        QTest::newRow("a file where the folder belongs") << false << fallbackPage();
    }

    void docsFolderUnwritableAtFirstStart()
    {
        QFETCH(bool, readOnlyMount);
        QFETCH(QString, expectedPage);

        if (QFileInfo::exists(fallbackPage()))
            QSKIP("a help site lies next to the test program");
        if (readOnlyMount) {
            if (!mountTmpfs(docsFolder(), "1m"))
                QSKIP(qPrintable("cannot mount a tmpfs here: " + mount->error()));
            QVERIFY2(mount->makeReadOnly(), qPrintable(mount->error()));
        } else {
            QVERIFY(LumetraTest::writeFile(docsFolder(), "not a folder"));
        }

        // Twice: the next start tries again and stays as quiet.
        extractDocsIfNeeded();
        extractDocsIfNeeded();
        QVERIFY(LumetraTest::ModalAnswerer::instance().records().isEmpty());
        if (readOnlyMount)
            QVERIFY(filesBelow(docsFolder()).isEmpty());
        else
            QCOMPARE(LumetraTest::readFile(docsFolder()), QByteArray("not a folder"));

        createWindow();
        QVERIFY(window->isVisible());
        LumetraTest::ModalAnswerer::instance().expectMessageBox();
        button("btnHelp")->click();

        const auto& records = LumetraTest::ModalAnswerer::instance().records();
        QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.front().title, QStringLiteral("Ошибка"));
        QCOMPARE(records.front().text, QStringLiteral("Файл справки не найден по пути: ") + expectedPage);
        QCOMPARE(records.front().icon, QMessageBox::Warning);
        QVERIFY(openedUrls.isEmpty());

        // Calculating still works with the help missing.
        calculateOn(QStringLiteral("4X"));
    }
};

LUMETRA_TEST_MAIN(TestFaultsFolders)
#include "tst_faults_folders.moc"
