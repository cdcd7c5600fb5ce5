// The road of a report from the main window: a calculation, the report
// button, the PDF file in the reports folder, the success box and the folder
// handed to the desktop.

#include "support/lumetra_test.h"

#include "ui/tabs/calculation_tab_3x.h"
#include "ui/tabs/calculation_tab_4x.h"
#include "ui/main_window.h"
#include "report/report_document.h"
#include "storage/settings_manager.h"
#include "core/sizing_model.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSpinBox>
#include <QTabWidget>
#include <QUrl>

#include <memory>

namespace {

// What the success box showed beyond the answerer's record.
struct BoxDetails {
    // Filled in two steps: describe() copies what the box shows, then the handler in
    // expectSuccessBox sets clicked by hand just before it presses the button.
    LumetraTest::MessageBoxRecord record;
    // Keyed by button text, like both width maps, so two buttons with the same label would
    // collapse into one entry. A size of two therefore also shows that the labels differ.
    QMap<QString, QMessageBox::ButtonRole> roles;
    QMap<QString, int> minimumWidths;
    // Width of the label alone, measured with the button's own font; set against minimumWidths it
    // shows the padding the window added.
    QMap<QString, int> textWidths;
    // Sampled while the box is open, because a check made after the click returns would say
    // nothing about the cursor the user saw over the box.
    bool busyCursorShown = false;
};

// Runs pdftotext with "-" as its output file, so the text comes back through standard output and
// no extra file lands in the reports folder. The result is empty on failure, and a caller has to
// rule that out before it trusts a check that some text is absent.
QString pdfText(const QString& pdfPath)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdfPath,
                                                QStringLiteral("-")});
    // waitForFinished() also returns false when the program could not be started, so a failed
    // start, a run longer than 60000 ms and a nonzero exit code all end in the same empty string.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The parameter table of a report document.
QString parametersTable(const QString& html)
{
    // The database parameters' table, after the first page's summary, its
    // numbers without the spans that keep their digit groups together.
    const int start = html.indexOf(QStringLiteral("parameters-table"), html.indexOf(QStringLiteral("Параметры</h2>")));
    // The search for the closing tag begins at the table's own start, so a table that ends earlier
    // in the document, such as one in the summary, is not taken for the end of this one.
    const int end = html.indexOf(QStringLiteral("</table>"), start);
    // An index is -1 when its text is not found, and the result is then empty. The caller tests
    // for that, since an empty table would pass the checks for values that must be gone.
    QString table = start < 0 || end < 0 ? QString() : html.mid(start, end - start);
    // Keeps what each span encloses and drops the span itself, so a grouped number and its unit
    // become one continuous string, as in the expected "1 000 суток". The space inside the number
    // stays U+202F and does not match a plain space.
    return table.replace(QRegularExpression(QStringLiteral("<span style='white-space: pre;'>([^<]*)</span>")),
                         QStringLiteral("\\1"));
}

} // namespace

// Each test drives a real MainWindow through its buttons and answers modal boxes with handlers
// queued beforehand in ModalAnswerer. A click that opens a box returns once the handler has closed
// it, so the checks can follow on the next line. Qt Test calls init() and cleanup() around each
// data row, so no window, recorded URL or reports folder carries over from one row to the next.
class TestMainWindowReport : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindow> window;
    // Filled by receiveUrl(), which QDesktopServices calls for file URLs once initTestCase() has
    // registered it; emptied in init().
    QList<QUrl> openedUrls;

    // The fixture owns the window; the returned pointer is valid until cleanup() or another
    // createWindow() replaces it. The helpers below look into this window, so a test calls this
    // first.
    MainWindow* createWindow()
    {
        window = std::make_unique<MainWindow>();
        window->show();
        return window.get();
    }

    // Looks the button up by its Qt object name and gives null when there is none. The tests use
    // the result without a check, so renaming a button in the window means renaming it here as
    // well.
    QPushButton* button(const char* objectName) const
    {
        return window->findChild<QPushButton*>(QLatin1String(objectName));
    }

    // Takes the first tab widget found below the window. The tests count on page 0 being 4X and
    // page 1 being 3X.
    QTabWidget* tabs() const { return window->findChild<QTabWidget*>(); }

    // Builds a new SettingsManager on each call, so the answer follows the path stored at that
    // moment. unusableSavePathFallsBackToDefault relies on this when it changes the path in
    // mid-test.
    static QString reportsFolder() { return SettingsManager().getReportsFullPath(); }

    // Brings the window to the state a report needs: the format's tab is current and its
    // calculation has finished. Any format other than "4X" selects page 1.
    void calculateOn(const QString& format)
    {
        tabs()->setCurrentIndex(format == QLatin1String("4X") ? 0 : 1);
        button("btnCalculate")->click();
        // A failed QVERIFY leaves just this helper, not the test that called it; the failure is
        // still recorded against the running test.
        QVERIFY(button("btnGenerateReport")->isEnabled());
    }

    // Answers the next box with buttonText, recording what the answerer
    // records and the buttons' roles and widths.
    void expectSuccessBox(const QString& buttonText, BoxDetails& details)
    {
        // Has to be called before the click that opens the box, as the click does not return while
        // the box waits for an answer. details is captured by reference and must outlive the box;
        // buttonText is copied.
        auto& answerer = LumetraTest::ModalAnswerer::instance();
        answerer.expect(QStringLiteral("success box"), [buttonText, &details](QWidget* widget) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            // A widget of another kind is closed after the failure is reported, since a modal
            // window left open would block the click that opened it.
            if (!box) {
                QTest::qFail("the success box is not a message box", __FILE__, __LINE__);
                widget->close();
                return;
            }
            details.record = LumetraTest::ModalAnswerer::describe(box);
            details.busyCursorShown = QGuiApplication::overrideCursor() != nullptr;
            QAbstractButton* target = nullptr;
            // The whole button row is recorded before anything is pressed, because pressing a
            // button closes the box. The button to press is picked by its visible label, so the
            // label must match in the interface's current language.
            for (QAbstractButton* candidate : box->buttons()) {
                details.roles.insert(candidate->text(), box->buttonRole(candidate));
                details.minimumWidths.insert(candidate->text(), candidate->minimumWidth());
                // Measures the bare text, without the button's frame or margins, which is the
                // figure the tests add 20 to.
                details.textWidths.insert(candidate->text(),
                                          QFontMetrics(candidate->font()).boundingRect(candidate->text()).width());
                if (candidate->text() == buttonText)
                    target = candidate;
            }
            // Without the wanted button the box is rejected, so the test ends with a clear failure
            // instead of waiting for ever.
            if (!target) {
                QTest::qFail(qPrintable("no button " + buttonText), __FILE__, __LINE__);
                box->reject();
                return;
            }
            details.record.clicked = target->text();
            target->click();
        });
    }

    // Sorted names of the PDF files directly inside the reports folder. A folder that does not
    // exist gives an empty list, so this also serves before the first report is written.
    static QStringList reportFiles()
    {
        return QDir(reportsFolder()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }

public slots:
    // Stands in for the desktop's file manager.
    void receiveUrl(const QUrl& url) { openedUrls << url; }

private slots:
    void initTestCase()
    {
        // The handler is found by its name at run time, so the string must match the slot.
        // receiveUrl stands under public slots because Qt Test runs private slots as tests.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "receiveUrl");
    }

    void cleanupTestCase()
    {
        // The registration points at this object, so it is withdrawn before the object goes away.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    }

    // Drops expectations and records of the previous row, so that counts such as records().size()
    // start from zero.
    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
        openedUrls.clear();
        // With an empty opener set, the tests expect the folder to arrive through the file handler
        // registered in initTestCase(), that is, in openedUrls.
        MainWindow::setUrlOpener({});
    }

    void cleanup()
    {
        // The window goes first, so nothing in it is still at work when its reports folder is
        // deleted.
        window.reset();
        const QString folder = reportsFolder();
        // An empty path must not reach QDir: QDir("") means the current directory, and
        // removeRecursively() would then delete the working directory's contents.
        if (!folder.isEmpty()) {
            // The failure tests leave a plain file where the folder belongs. QFile::remove()
            // deletes that file and does nothing to a folder, which the next line handles.
            QFile::remove(folder);
            QDir(folder).removeRecursively();
        }
        // Runs after each test, so a busy cursor left on the application's stack is reported in
        // the row that caused it.
        QCOMPARE(QGuiApplication::overrideCursor(), static_cast<QCursor*>(nullptr));
    }

    // One row per format and per button, so that both answers are tried: the first must hand the
    // folder to the desktop, the second must open nothing.
    void reportFromTheWindow_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("opensFolder");

        QTest::newRow("4X, open the folder") << "4X" << "Открыть каталог" << true;
        QTest::newRow("3X, just close") << "3X" << "Ок" << false;
    }

    void reportFromTheWindow()
    {
        QFETCH(QString, format);
        QFETCH(QString, answer);
        QFETCH(bool, opensFolder);

        createWindow();
        calculateOn(format);
        const QString folder = reportsFolder();
        QVERIFY(!folder.isEmpty());
        // The folder has to start empty, otherwise the later count of one file would not show that
        // this click wrote it.
        QVERIFY(reportFiles().isEmpty());

        BoxDetails details;
        expectSuccessBox(answer, details);
        // The clock is read on both sides of the click because the minute may turn while the
        // report is written. If it starts at 10:59 and ends at 11:00, a name ending in 10_59 or in
        // 11_00 is accepted.
        const QDateTime before = QDateTime::currentDateTime();
        button("btnGenerateReport")->click();
        const QDateTime after = QDateTime::currentDateTime();
        // Zero means the box did open and the handler ran; otherwise the expectation would still
        // be queued and details would hold its default values.
        QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);

        // The file, named after the format and the minute it was made.
        const QStringList files = reportFiles();
        QCOMPARE(files.size(), 1);
        // The pattern is anchored and has no place for a number after the minute: in an empty
        // folder the first report gets the plain name, such as one ending in _10_59.pdf.
        const QRegularExpression pattern("^LumetraCalcReport_" + format + "_(\\d{4}_\\d{2}_\\d{2}_\\d{2}_\\d{2})\\.pdf$");
        const QRegularExpressionMatch match = pattern.match(files.front());
        QVERIFY2(match.hasMatch(), qPrintable(files.front()));
        QVERIFY(match.captured(1) == before.toString("yyyy_MM_dd_HH_mm")
                || match.captured(1) == after.toString("yyyy_MM_dd_HH_mm"));
        const QString path = folder + "/" + files.front();
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.size() > 0);
        // The five bytes with which a PDF file begins, so a text or HTML file saved under the .pdf
        // name would fail.
        QCOMPARE(pdf.read(5), QByteArray("%PDF-"));

        // The success box.
        QCOMPARE(details.record.title, QStringLiteral("Успех"));
        QCOMPARE(details.record.text, QStringLiteral("Отчет успешно сохранен в:\n") + path);
        QCOMPARE(details.record.icon, QMessageBox::Information);
        QVERIFY(details.record.hadParent);
        QCOMPARE(details.record.clicked, answer);
        QVERIFY(!details.busyCursorShown);
        QCOMPARE(details.roles.size(), 2);
        // InvalidRole as the default keeps an absent button apart from one that has NoRole.
        QCOMPARE(details.roles.value(QStringLiteral("Ок"), QMessageBox::InvalidRole), QMessageBox::NoRole);
        QCOMPARE(details.roles.value(QStringLiteral("Открыть каталог"), QMessageBox::InvalidRole),
                 QMessageBox::ActionRole);
        // The buttons share one minimum width, that of the widest label plus 20. With labels 15
        // and 95 pixels wide, both must have a minimum of 115.
        int widest = 0;
        for (int width : qAsConst(details.textWidths))
            widest = qMax(widest, width);
        for (int minimum : qAsConst(details.minimumWidths))
            QCOMPARE(minimum, widest + 20);

        // The folder, not the file, goes to the desktop.
        if (opensFolder)
            QCOMPARE(openedUrls, QList<QUrl>{QUrl::fromLocalFile(folder)});
        else
            QVERIFY(openedUrls.isEmpty());
        QCOMPARE(QGuiApplication::overrideCursor(), static_cast<QCursor*>(nullptr));
    }

    // An engineer comparing variants keeps every report: reports of the same
    // minute are numbered and each success box names the file it wrote.
    void reportsOfOneMinuteAreNumbered()
    {
        createWindow();
        calculateOn(QStringLiteral("4X"));
        const QString folder = reportsFolder();
        // An earlier report of this minute and of the next, should the clicks fall there.
        const QDateTime now = QDateTime::currentDateTime();
        // Recognisable contents for the planted files, so the final comparison notices even a
        // partial overwrite.
        const QByteArray earlier = "%PDF-1.4\nan earlier report\n%%EOF\n";
        QStringList earlierNames;
        // With a clock at 10:59 this plants files for 10_59 and 11_00, so the plain name is taken
        // on either side of the turn of the minute.
        for (const QDateTime& minute : {now, now.addSecs(60)}) {
            earlierNames << "LumetraCalcReport_4X_" + minute.toString("yyyy_MM_dd_HH_mm") + ".pdf";
            QVERIFY(LumetraTest::writeFile(folder + "/" + earlierNames.back(), earlier));
        }

        QStringList named;
        // Each click has its own details and its own expectation, because a queued handler answers
        // a single box.
        for (int click = 0; click < 2; ++click) {
            BoxDetails details;
            expectSuccessBox(QStringLiteral("Ок"), details);
            button("btnGenerateReport")->click();
            QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);
            const QString prefix = QStringLiteral("Отчет успешно сохранен в:\n");
            QVERIFY(details.record.text.startsWith(prefix));
            named << details.record.text.mid(prefix.size());
        }

        QVERIFY(named.at(0) != named.at(1));
        // With the plain name taken, the first report gets _2 and the second _3. If the minute
        // turns between the clicks, the second gets _2 under the new minute, and the two paths
        // still differ.
        const QRegularExpression numbered("^" + QRegularExpression::escape(folder)
                                          + "/LumetraCalcReport_4X_\\d{4}(_\\d{2}){4}_[23]\\.pdf$");
        for (const QString& path : qAsConst(named)) {
            QVERIFY2(numbered.match(path).hasMatch(), qPrintable(path));
            QVERIFY(LumetraTest::readFile(path).startsWith("%PDF-"));
        }
        // Numbering must leave the planted files byte for byte as they were.
        for (const QString& name : qAsConst(earlierNames))
            QCOMPARE(LumetraTest::readFile(folder + "/" + name), earlier);
        // Two planted files and two new ones.
        QCOMPARE(reportFiles().size(), 4);
    }

    void successBoxInEnglish()
    {
        createWindow();
        QPushButton* language = button("btnChangeLanguage");
        language->click();
        // The button names the language it would switch to, so "РУС" confirms that the interface
        // is now in English.
        QCOMPARE(language->text(), QStringLiteral("РУС"));
        calculateOn(QStringLiteral("4X"));

        BoxDetails details;
        expectSuccessBox(QStringLiteral("Open folder"), details);
        button("btnGenerateReport")->click();
        // The language is switched back before the checks, since a failing check returns from the
        // function at once and would skip the switch.
        language->click();
        QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);

        const QStringList files = reportFiles();
        QCOMPARE(files.size(), 1);
        QCOMPARE(details.record.title, QStringLiteral("Success"));
        QCOMPARE(details.record.text,
                 QStringLiteral("The report was successfully saved in:\n") + reportsFolder() + "/" + files.front());
        QCOMPARE(details.roles.value(QStringLiteral("Ok"), QMessageBox::InvalidRole), QMessageBox::NoRole);
        QCOMPARE(details.roles.value(QStringLiteral("Open folder"), QMessageBox::InvalidRole),
                 QMessageBox::ActionRole);
        int widest = 0;
        for (int width : qAsConst(details.textWidths))
            widest = qMax(widest, width);
        for (int minimum : qAsConst(details.minimumWidths))
            QCOMPARE(minimum, widest + 20);
        QCOMPARE(openedUrls, QList<QUrl>{QUrl::fromLocalFile(reportsFolder())});
    }

    // choice is the index in the interval box; shown is the text expected both in that box and in
    // the PDF. The last two rows differ just in the sign before 4.5, so losing the sign would be
    // noticed.
    void intervalReachesTheReport_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("shown");

        QTest::newRow("250 ms") << 0 << "< ~250 мс";
        QTest::newRow("1 min") << 1 << "< ~1 мин";
        QTest::newRow("4.5 h") << 2 << "< ~4.5 ч";
        QTest::newRow("over 4.5 h") << 3 << "> ~4.5 ч";
    }

    void intervalReachesTheReport()
    {
        QFETCH(int, choice);
        QFETCH(QString, shown);

        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");

        createWindow();
        auto* interval = window->getTab4X()->findChild<QComboBox*>();
        QVERIFY(interval);
        interval->setCurrentIndex(choice);
        // Ties the index to its text, so a reordered list fails here and not later as a puzzling
        // difference in the PDF.
        QCOMPARE(interval->currentText(), shown);
        calculateOn(QStringLiteral("4X"));

        BoxDetails details;
        expectSuccessBox(QStringLiteral("Ок"), details);
        button("btnGenerateReport")->click();
        QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);

        const QStringList files = reportFiles();
        QCOMPARE(files.size(), 1);
        const QString text = pdfText(reportsFolder() + "/" + files.front());
        // Has to come before the search for the other intervals, which an empty text would pass.
        QVERIFY2(!text.isEmpty(), "pdftotext read nothing");
        QVERIFY2(text.contains(shown), qPrintable(text.left(2000)));
        // Checks that none of the remaining choices is printed, so a report that listed all
        // intervals would not pass.
        for (int other = 0; other < interval->count(); ++other) {
            if (other != choice)
                QVERIFY2(!text.contains(interval->itemText(other)), qPrintable(interval->itemText(other)));
        }
    }

    // Each tab keeps its own run: on the other tab the report button waits
    // for that tab's calculation, and back on the first tab it prints the
    // first tab's run with its own parameters.
    void reportPrintsTheCurrentTabsRun_data()
    {
        // expected and unexpected are looked up in the PDF's text. Each row names the other tab's
        // depth as unexpected, which catches a report that took its parameters from the wrong tab.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("unexpected");
        QTest::newRow("4X, via the 3X tab") << "4X" << QStringList{"444 суток", "< ~1 мин"}
                                            << QStringList{"777 суток", "Неизвестно"};
        QTest::newRow("3X, via the 4X tab") << "3X" << QStringList{"777 суток"} << QStringList{"444 суток"};
    }
    void reportPrintsTheCurrentTabsRun()
    {
        QFETCH(QString, format);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, unexpected);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");

        createWindow();
        // Distinct depths tell the two tabs' parameters apart in the PDF.
        for (auto [tab, depth] : {std::pair<QWidget*, int>{window->getTab4X(), 444},
                                  std::pair<QWidget*, int>{window->getTab3X(), 777}}) {
            auto* storageDepth = tab->findChild<QSpinBox*>(QStringLiteral("storageDepth"));
            QVERIFY(storageDepth);
            // Both tabs start at 1000, so a 444 or 777 found later can come from nothing but the
            // values set here.
            QCOMPARE(storageDepth->value(), 1000);
            storageDepth->setValue(depth);
        }
        calculateOn(format);
        const int ownTab = format == QLatin1String("4X") ? 0 : 1;
        // 1 - ownTab turns 0 into 1 and 1 into 0, which is the other format's tab.
        tabs()->setCurrentIndex(1 - ownTab);
        QVERIFY(!button("btnGenerateReport")->isEnabled());
        // click() does nothing on a disabled button. No expectation is queued, and the empty
        // folder confirms that no report was made.
        button("btnGenerateReport")->click();
        QVERIFY(reportFiles().isEmpty());

        // No calculation follows the return to the first tab: the report has to come from the run
        // made before the switch.
        tabs()->setCurrentIndex(ownTab);
        BoxDetails details;
        expectSuccessBox(QStringLiteral("Ок"), details);
        button("btnGenerateReport")->click();
        QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);

        const QStringList files = reportFiles();
        QCOMPARE(files.size(), 1);
        QVERIFY2(files.front().startsWith("LumetraCalcReport_" + format + "_"), qPrintable(files.front()));
        const QString text = pdfText(reportsFolder() + "/" + files.front());
        for (const QString& shown : expected)
            QVERIFY2(text.contains(shown), qPrintable(shown + "\n" + text.left(1500)));
        for (const QString& absent : unexpected)
            QVERIFY2(!text.contains(absent), qPrintable(absent + "\n" + text.left(1500)));
    }

    // A run prints the inputs it used. An edit after the run makes it
    // outdated: the report button waits, and the run's own document still
    // names the values its steps computed with.
    void reportKeepsTheRunsInputs_data()
    {
        // value is an index for a combo box and a number for a spin box: 3 for recordInterval
        // picks the choice "> ~4.5 ч". kept and gone are searched for in HTML, hence the escaped
        // signs in the interval row.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("gone");

        QTest::newRow("4X StorageDepth") << "4X" << "storageDepth" << 10 << QStringList{"1\u202F000 суток"}
                                         << QStringList{"10 суток"};
        QTest::newRow("4X chunk_size") << "4X" << "chunkSize" << 256 << QStringList{"128 МБ"}
                                       << QStringList{"256 МБ"};
        QTest::newRow("4X interval") << "4X" << "recordInterval" << 3 << QStringList{"&lt; ~1 мин"}
                                     << QStringList{"&gt; ~4.5 ч"};
        QTest::newRow("3X StorageDepth") << "3X" << "storageDepth" << 10 << QStringList{"1\u202F000 суток"}
                                         << QStringList{"10 суток"};
        QTest::newRow("3X T") << "3X" << "storageTime" << 500 << QStringList{"1 сек"} << QStringList{"500 сек"};
        QTest::newRow("3X Duration") << "3X" << "duration" << 700 << QStringList{"1 сек"}
                                     << QStringList{"700 сек"};
    }
    void reportKeepsTheRunsInputs()
    {
        QFETCH(QString, format);
        QFETCH(QString, input);
        QFETCH(int, value);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, gone);

        createWindow();
        calculateOn(format);
        // The result is dereferenced without a test, so a row's format must be a name
        // storageFormatFromName() knows.
        const StorageFormat storageFormat = *storageFormatFromName(format);
        QWidget* tab = storageFormat == StorageFormat::Format4X ? static_cast<QWidget*>(window->getTab4X())
                                                                : window->getTab3X();
        // The input's kind is found by trying both types under the same object name; a name that
        // fits neither fails the test instead of leaving the run unedited.
        if (auto* combo = tab->findChild<QComboBox*>(input))
            combo->setCurrentIndex(value);
        else if (auto* box = tab->findChild<QSpinBox*>(input))
            box->setValue(value);
        else
            QFAIL(qPrintable("no input " + input));

        QVERIFY(window->getModel()->isOutdated(storageFormat));
        QVERIFY(!button("btnGenerateReport")->isEnabled());
        button("btnGenerateReport")->click();
        QVERIFY(reportFiles().isEmpty());

        // The edit makes the run outdated but does not discard it, so its inputs can still be read
        // here.
        const CalculationRun* run = window->getModel()->lastRun(storageFormat);
        QVERIFY(run);
        // The HTML is generated directly from the stored run, because the report button is
        // disabled after the edit.
        const QString table = parametersTable(ReportDocument().generateHTML(*run));
        QVERIFY(!table.isEmpty());
        for (const QString& text : kept)
            QVERIFY2(table.contains(text), qPrintable(text + "\n" + table));
        for (const QString& text : gone)
            QVERIFY2(!table.contains(text), qPrintable(text + "\n" + table));
    }

    // Settings changed behind the window's back (another instance, an edited
    // file) do not reach a finished run's report.
    void reportKeepsTheRunsSettings_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("gone");
        QTest::newRow("4X key section size") << "4X" << "32768" << "65536";
        QTest::newRow("3X identifier size") << "3X" << "40 байт" << "77 байт";
    }
    void reportKeepsTheRunsSettings()
    {
        QFETCH(QString, format);
        QFETCH(QString, kept);
        QFETCH(QString, gone);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");

        createWindow();
        calculateOn(format);
        // A store separate from the window's: the values change after the run is finished and the
        // window is not told.
        SettingsManager store;
        store.setKeySectionSize(65536);
        store.setAvgItemIdSize(77);

        BoxDetails details;
        expectSuccessBox(QStringLiteral("Ок"), details);
        button("btnGenerateReport")->click();
        QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);
        // The usual values return before any check, so a failing check cannot leave 65536 and 77
        // stored for later tests.
        store.setKeySectionSize(32768);
        store.setAvgItemIdSize(40);

        const QStringList files = reportFiles();
        QCOMPARE(files.size(), 1);
        const QString text = pdfText(reportsFolder() + "/" + files.front());
        QVERIFY2(text.contains(kept), qPrintable(text.left(1500)));
        QVERIFY2(!text.contains(gone), qPrintable(text.left(1500)));
    }

    // 3X depth 3 below the active depth 5 is rejected: nothing of it may
    // reach a PDF, neither through the button nor through the slot.
    void failedRunPrintsNothing()
    {
        createWindow();
        // A valid run comes first, so there is an earlier result that could be printed by mistake
        // after the rejected one.
        calculateOn(QStringLiteral("3X"));
        auto* depth = window->getTab3X()->findChild<QSpinBox*>(QStringLiteral("storageDepth"));
        auto* active = window->getTab3X()->findChild<QSpinBox*>(QStringLiteral("activeStorageDepth"));
        QVERIFY(depth && active);
        depth->setValue(3);
        active->setValue(5);
        LumetraTest::ModalAnswerer::instance().expectMessageBox();
        // Must be announced before the click. Qt Test also fails the test if the announced message
        // never comes, so the logged error is checked as well as the box.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Ошибка валидации"));
        button("btnCalculate")->click();
        QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);
        QVERIFY(window->getModel()->lastAttemptFailed(StorageFormat::Format3X));

        QVERIFY(!button("btnGenerateReport")->isEnabled());
        button("btnGenerateReport")->click();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Отчёт не создан"));
        // Calls the slot directly and so passes by the disabled button; the slot itself has to
        // refuse, with a warning and no file.
        window->onGenerateDetailedReport();
        QVERIFY(reportFiles().isEmpty());
        // The one record is the validation box; the direct call of the slot must not open another.
        QCOMPARE(LumetraTest::ModalAnswerer::instance().records().size(), 1);
    }

    void failedReportShowsNoSuccess()
    {
        createWindow();
        // The calculation is made while the folder can still be created, so the later failure
        // belongs to the writing of the report alone.
        calculateOn(QStringLiteral("4X"));
        // A file where the reports folder belongs: the writer cannot
        // create it and says so in one box, with the reason and the folder.
        const QString folder = reportsFolder();
        QDir(folder).removeRecursively();
        {
            // The inner scope closes the file before the report is requested, leaving an empty
            // plain file under the folder's name.
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }

        auto& answerer = LumetraTest::ModalAnswerer::instance();
        // The failure box opens while the writer runs; it shows the normal arrow
        // above the busy cursor, so the user sees a box that waits.
        bool boxUnderBusyCursor = false;
        LumetraTest::MessageBoxRecord record;
        answerer.expect(QStringLiteral("failure box"), [&boxUnderBusyCursor, &record](QWidget* widget) {
            // True when there is no override cursor at all or when its shape is not the arrow, so
            // the box passes only if the arrow was set on purpose.
            boxUnderBusyCursor = !QGuiApplication::overrideCursor()
                || QGuiApplication::overrideCursor()->shape() != Qt::ArrowCursor;
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box) {
                QTest::qFail("the writer's failure is not a message box", __FILE__, __LINE__);
                widget->close();
                return;
            }
            record = LumetraTest::ModalAnswerer::describe(box);
            box->buttons().front()->click();
        });
        // A second box would be one nobody expects, which fails the test.
        button("btnGenerateReport")->click();

        QVERIFY2(!boxUnderBusyCursor, "failure box shown under the busy cursor");
        QCOMPARE(answerer.pendingCount(), 0);
        QCOMPARE(record.title, QStringLiteral("Критическая ошибка"));
        QCOMPARE(record.text, QStringLiteral("Ошибка при генерации PDF отчета."));
        QCOMPARE(record.informativeText,
                 QStringLiteral("Причина: каталог отчетов не удается создать.\nПуть: ") + folder);
        // The writer must leave the file in its way alone: it is neither deleted nor replaced by a
        // folder.
        QVERIFY(QFileInfo(folder).isFile());
        QVERIFY(openedUrls.isEmpty());
        QCOMPARE(QGuiApplication::overrideCursor(), static_cast<QCursor*>(nullptr));
    }

    // The writer hands its failure to the window, which shows it in one
    // critical box of its own, in the interface's language.
    void failureBoxBelongsToTheWindow_data()
    {
        // detail keeps %1 for the folder, which is not known until the test runs and is filled in
        // by arg().
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detail");
        QTest::newRow("ru") << false << QStringLiteral("Критическая ошибка")
                            << QStringLiteral("Ошибка при генерации PDF отчета.")
                            << QStringLiteral("Причина: каталог отчетов не удается создать.\nПуть: %1");
        QTest::newRow("en") << true << QStringLiteral("Critical error") << QStringLiteral("Error generating PDF report.")
                            << QStringLiteral("Reason: the reports folder cannot be created.\nPath: %1");
    }

    void failureBoxBelongsToTheWindow()
    {
        QFETCH(bool, english);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(QString, detail);
        createWindow();
        QPushButton* language = button("btnChangeLanguage");
        if (english)
            language->click();
        calculateOn(QStringLiteral("4X"));
        const QString folder = reportsFolder();
        QDir(folder).removeRecursively();
        {
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }

        LumetraTest::MessageBoxRecord record;
        // Kept as a bare pointer and compared by address, since the box may be gone by the time
        // the checks run.
        QWidget* parent = nullptr;
        LumetraTest::ModalAnswerer::instance().expect(
            QStringLiteral("failure box"), [&record, &parent](QWidget* widget) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                if (!box) {
                    QTest::qFail("the report's failure is not a message box", __FILE__, __LINE__);
                    widget->close();
                    return;
                }
                record = LumetraTest::ModalAnswerer::describe(box);
                parent = box->parentWidget();
                box->buttons().front()->click();
            });
        button("btnGenerateReport")->click();
        // Undone before the checks for the same reason as in successBoxInEnglish: a failing check
        // would skip it.
        if (english)
            language->click();

        QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);
        QCOMPARE(record.icon, QMessageBox::Critical);
        QCOMPARE(record.title, title);
        QCOMPARE(record.text, text);
        QCOMPARE(record.informativeText, detail.arg(folder));
        QCOMPARE(record.buttons, QStringList{QStringLiteral("OK")});
        // Over the window that asked for the report, whichever window is active.
        QVERIFY(record.hadParent);
        QCOMPARE(parent, static_cast<QWidget*>(window.get()));
        QVERIFY(reportFiles().isEmpty());
    }

    // An empty or relative base folder would put the report wherever the
    // program was started; it goes to the default folder instead.
    void unusableSavePathFallsBackToDefault_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << QString();
        QTest::newRow("relative") << QStringLiteral("relative/reports");
    }

    void unusableSavePathFallsBackToDefault()
    {
        QFETCH(QString, stored);
        createWindow();
        calculateOn(QStringLiteral("3X"));
        // The path is remembered so that it can be put back: cleanup() deletes whatever folder is
        // configured at that time.
        const QString savePath = SettingsManager().getReportsSavePath();
        // Written under the raw key and not through setReportsSavePath(), as a hand-edited file
        // would hold it.
        SettingsManager().setValue(QStringLiteral("Reports/SavePath"), stored);
        const QString defaultReports = SettingsManager::getDefaultReportPath() + QStringLiteral("/Reports");
        QCOMPARE(reportsFolder(), defaultReports);
        // The default folder is not the one cleanup() empties, so it may hold earlier reports. The
        // test counts them first and later expects exactly one more.
        const QStringList before = QDir(defaultReports).entryList({QStringLiteral("*.pdf")}, QDir::Files);

        BoxDetails details;
        expectSuccessBox(QStringLiteral("Ок"), details);
        button("btnGenerateReport")->click();
        SettingsManager().setReportsSavePath(savePath);

        QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);
        QCOMPARE(details.record.title, QStringLiteral("Успех"));
        QVERIFY2(details.record.text.contains(defaultReports + QStringLiteral("/LumetraCalcReport_")),
                 qPrintable(details.record.text));
        QCOMPARE(QDir(defaultReports).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), before.size() + 1);
        // Nothing lands in the file system root or the working directory.
        QVERIFY(QDir::root().entryList({QStringLiteral("LumetraCalcReport_*")}, QDir::Files).isEmpty());
        // A relative name is resolved against the working directory, so this catches a report
        // folder created under the stored text.
        QVERIFY(!QFileInfo::exists(QStringLiteral("relative")));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included below
// the class.
LUMETRA_TEST_MAIN(TestMainWindowReport)
#include "tst_main_window_report.moc"
