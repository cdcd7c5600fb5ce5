// The help's way to the desktop: xdg-open run as a process whose exit status
// decides, a page's section carried by a small page of the site, and the box
// that says why. A script named xdg-open stands in for the desktop's, found
// first on PATH; it records what it was given and exits as the test says.

#include "support/lumetra_test.h"

#include "storage/help_extractor.h"
#include "ui/help_browser.h"
#include "ui/main_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace {

QString docsFolder()
{
    return HelpExtractor::docsFolderPath();
}

// `done` stays false when the callback did not run within the wait, so a test can tell a timeout
// from an outcome that says the page was not opened.
struct Result {
    bool done = false;
    HelpBrowser::Outcome outcome;
};

} // namespace

class TestHelpBrowser : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> bin;
    // PATH as it stood before the first test. init() overwrites PATH for each test and cleanup()
    // puts this value back.
    QByteArray savedPath;

    QString logPath() const { return bin->filePath(QStringLiteral("xdg-open.log")); }

    // The stand-in opener: writes its arguments to the log, then exits with `exitCode`.
    void installOpener(int exitCode)
    {
        const QString script = bin->filePath(QStringLiteral("xdg-open"));
        // For exit code 3 the script ends in "exit 3". The log is appended to, so a second launch
        // would add lines instead of hiding the first. PATH holds just the test folder while the
        // script runs, so it names /bin/sh in full and otherwise leans on the shell's own printf.
        const QByteArray text = "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + QFile::encodeName(logPath())
            + "'\nexit " + QByteArray::number(exitCode) + "\n";
        QFile::remove(script);
        QVERIFY(LumetraTest::writeFile(script, text));
        // A newly written file has no execute permission, and without it the lookup on PATH would
        // not find a program to start.
        QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // Arguments of all launches end up in one list, in order. Comparing it with a one-element list
    // therefore checks the argument and also that there was a single launch. Skipping empty parts
    // drops the piece after the last newline, and would drop an empty argument too.
    QStringList openerArguments() const
    {
        return QString::fromUtf8(LumetraTest::readFile(logPath())).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static Result openAndWait(const QUrl& url)
    {
        // The callback shares ownership of the result, so a callback that outlives a timed-out
        // wait still writes to live memory and not to a dead stack frame.
        auto result = std::make_shared<Result>();
        QObject context;
        HelpBrowser::open(url, &context, [result](const HelpBrowser::Outcome& outcome) {
            result->done = true;
            result->outcome = outcome;
        });
        // The caller checks result.done.
        (void)QTest::qWaitFor([result]() { return result->done; }, 5000);
        return *result;
    }

private slots:
    void initTestCase()
    {
        // Qt Test runs this before the first init(), so the value is read while PATH is still
        // untouched.
        savedPath = qgetenv("PATH");
        extractDocsIfNeeded();
    }

    void init()
    {
        LumetraTest::ModalAnswerer::instance().reset();
        // With no opener set, the window goes the real way through xdg-open, which boxSaysWhy()
        // depends on.
        MainWindow::setUrlOpener({});
        bin = std::make_unique<QTemporaryDir>();
        QVERIFY(bin->isValid());
        // Only the stand-in: never the desktop's own opener.
        qputenv("PATH", QFile::encodeName(bin->path()));
    }

    void cleanup()
    {
        // PATH is restored before the folder is deleted, so it does not go on naming a folder that
        // is gone.
        qputenv("PATH", savedPath);
        bin.reset();
    }

    void exitStatusDecides_data()
    {
        // Codes 0 to 4 have their own outcome text, and success has an empty reason. Code 9 stands
        // for the rest, where the number itself is put into a general sentence.
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("reason");

        QTest::newRow("opened") << 0 << true << QString();
        QTest::newRow("bad address") << 1 << false << QStringLiteral("программа xdg-open не приняла адрес (код 1)");
        QTest::newRow("no such file") << 2 << false << QStringLiteral("файл не найден (код 2)");
        QTest::newRow("no browser")
            << 3 << false
            << QStringLiteral("на рабочем столе нет программы, которая открывает такие файлы, например браузера (код 3)");
        QTest::newRow("browser failed")
            << 4 << false
            << QStringLiteral("программа, которой рабочий стол открывает такие файлы, не запустилась (код 4)");
        QTest::newRow("other") << 9 << false << QStringLiteral("программа xdg-open завершилась с кодом 9");
    }

    void exitStatusDecides()
    {
        QFETCH(int, exitCode);
        QFETCH(bool, opened);
        QFETCH(QString, reason);
        installOpener(exitCode);
        const QString page = docsFolder() + QStringLiteral("/lumetra.htm");

        const Result result = openAndWait(QUrl::fromLocalFile(page));

        QVERIFY(result.done);
        QCOMPARE(result.outcome.opened, opened);
        QCOMPARE(result.outcome.reason, reason);
        QCOMPARE(openerArguments(), QStringList{page});
    }

    void noOpenerInstalled()
    {
        const Result result = openAndWait(QUrl::fromLocalFile(docsFolder()));
        QVERIFY(result.done);
        QVERIFY(!result.outcome.opened);
        QCOMPARE(result.outcome.reason, QStringLiteral("на компьютере нет программы xdg-open (пакет xdg-utils), "
                                                       "через которую открываются страницы и каталоги"));
    }

    // Openers drop "#section" from file addresses; a page of the site leads there instead.
    void sectionTravelsThroughAPage()
    {
        installOpener(0);
        // The fragment is set separately because fromLocalFile() takes a "#" in its argument as
        // part of the file name.
        QUrl url = QUrl::fromLocalFile(docsFolder() + QStringLiteral("/3x_format_1.htm"));
        url.setFragment(QStringLiteral("compress"));

        QVERIFY(openAndWait(url).outcome.opened);

        const QString jump = docsFolder() + QStringLiteral("/.context.htm");
        // The opener is given the small page without any fragment. That page lies in the same
        // folder as its target, so the bare name 3x_format_1.htm is enough to reach it.
        QCOMPARE(openerArguments(), QStringList{jump});
        const QByteArray html = LumetraTest::readFile(jump);
        QVERIFY2(html.contains("<meta http-equiv=\"refresh\" content=\"0; url=3x_format_1.htm#compress\">"),
                 html.constData());
        QVERIFY(html.contains("location.replace(\"3x_format_1.htm#compress\")"));
    }

    // Only the site's own names make such a page, and only inside an unpacked site.
    void jumpPageRefuses_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("anchor");

        // Each row breaks one rule and keeps to the others. "climbing out" begins with the site's
        // folder but leads to its parent, so comparing the start of the path would not be enough
        // to refuse it.
        QTest::newRow("outside the site") << LumetraTest::isolatedHome() + QStringLiteral("/page.htm")
                                          << QStringLiteral("depth");
        QTest::newRow("page with markup") << docsFolder() + QStringLiteral("/a\"b.htm") << QStringLiteral("depth");
        QTest::newRow("anchor with markup") << docsFolder() + QStringLiteral("/lumetra.htm")
                                            << QStringLiteral("x\"><script>");
        QTest::newRow("climbing out") << docsFolder() + QStringLiteral("/../lumetra.htm") << QStringLiteral("depth");
        QTest::newRow("English site not unpacked") << docsFolder() + QStringLiteral("/en/lumetra.htm")
                                                   << QStringLiteral("depth");
    }

    void jumpPageRefuses()
    {
        QFETCH(QString, page);
        QFETCH(QString, anchor);
        // The row for the English site means something only while that folder is absent, so this
        // is checked before the call.
        QVERIFY(!QFileInfo::exists(docsFolder() + QStringLiteral("/en")));
        // A refusal is an empty string. QString comparison does not tell null from empty, so
        // either passes.
        QCOMPARE(HelpExtractor::writeJumpPage(page, anchor), QString());
    }

    // Through the window: a browser that fails at start is said so, with the reason.
    void boxSaysWhy()
    {
        installOpener(3);
        MainWindow window;
        window.show();
        // The answer is registered before the click, so it is already waiting whenever the box
        // appears.
        LumetraTest::ModalAnswerer::instance().expectMessageBox();

        window.findChild<QPushButton*>(QStringLiteral("btnHelp"))->click();

        // The exit status comes from a separate process and may arrive after click() has returned,
        // so the record is polled for.
        QTRY_COMPARE(LumetraTest::ModalAnswerer::instance().records().size(), 1);
        const LumetraTest::MessageBoxRecord record = LumetraTest::ModalAnswerer::instance().records().front();
        QCOMPARE(record.text, QStringLiteral("Не удалось открыть файл справки в браузере."));
        // The reason for code 3 from exitStatusDecides_data() is set into the sentence, followed
        // by the page's path. A new window with no field chosen leads to the 4X page. Only the
        // beginning is compared, so text after the path is free to change.
        QVERIFY2(record.informativeText.startsWith(
                     QStringLiteral("Причина: на рабочем столе нет программы, которая открывает такие файлы, например "
                                    "браузера (код 3).\n\nСтраница справки:\n")
                     + docsFolder() + QStringLiteral("/4x_format_1.htm")),
                 qPrintable(record.informativeText));
    }
};

LUMETRA_TEST_MAIN(TestHelpBrowser)
#include "tst_help_browser.moc"
