// Files that never lose work, one fault a row: Save As over the name the
// extension makes, names Qt's settings must quote, links and what is not a
// file where the program replaces one, and keys the format does not know.
// Each row lays out its files, does what the user or a script does (in the
// window here, or through the real program: the command line and the
// window started on a project), and then every file of the row's folder is
// compared with what it was, by its hash, and what the program said is checked.

#include "support/lumetra_test.h"

#include "core/project_file.h"
#include "storage/plan_export.h"
#include "storage/settings_manager.h"
#include "ui/main_window.h"
#include "ui/project_controller.h"
#include "ui/widgets/list_message_box.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The macro has to expand to a string literal, because it is joined to its neighbours at compile
// time.
QString examplePath(const QString& name)
{
    return QStringLiteral(LUMETRA_SOURCE_DIR "/examples/") + name;
}

// One row's folder; the real program's home lies below it and is not compared.
struct Fixture {
    // The root that snapshot() walks. The rows place their files through path(), so a stray write
    // anywhere below this folder shows up in the comparison.
    QString dir;
    QString home;
    // Read by the replaced file chooser through the global pointer to the current row, so it has
    // to be set before saveAs() is called.
    QString chosen; // what the file dialog answers
    std::unique_ptr<MainWindow> window;

    QString path(const QString& relative) const { return dir + QLatin1Char('/') + relative; }

    // Builds the window on first use, which is after the row's files are laid out. Rows that only
    // start the real program never create one in this process.
    MainWindow& shownWindow()
    {
        if (!window) {
            window = std::make_unique<MainWindow>();
            window->show();
        }
        return *window;
    }
};

using Step = std::function<QString(Fixture&)>;

// The target need not exist, which is how the rows make dangling links. The call fails if
// something already stands at the link's own place.
bool link(const QString& target, const QString& at)
{
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(at).constData()) == 0;
}

// QFile::copy does not overwrite, so an existing target gives false. It also carries over the
// permissions of the source, so owner read and write are set afterwards for the case of a
// read-only source tree.
bool copyExample(const QString& to, const QString& example = QStringLiteral("boiler_house_3_sources.lumetra"))
{
    QDir().mkpath(QFileInfo(to).absolutePath());
    return QFile::copy(examplePath(example), to) && QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

// Every entry below the folder with what it is: a file by its hash, a link
// by where it points, anything else by its kind.
QMap<QString, QString> snapshot(const QString& root)
{
    QMap<QString, QString> entries;
    // The System flag is what makes Qt list dangling links and FIFOs at all. Links to folders are
    // listed but not entered, since following them is not asked for.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Cuts off the root and its slash: root "/tmp/a" and path "/tmp/a/b/c" give "b/c".
        const QString relative = path.mid(root.size() + 1);
        // The slash in the second test matters: without it an entry named "homework" would be left
        // out as well.
        if (relative == QLatin1String("home") || relative.startsWith(QLatin1String("home/")))
            continue;
        // lstat describes the link itself, so a link never counts as the file it points to. The
        // kind is settled before anything is read, because opening a FIFO would wait for a writer.
        // If the call fails, the zeroed record matches no kind and the entry becomes "special".
        struct stat info {};
        ::lstat(QFile::encodeName(path).constData(), &info);
        if (S_ISLNK(info.st_mode))
            entries.insert(relative, QStringLiteral("link to ") + QFileInfo(path).symLinkTarget());
        else if (S_ISREG(info.st_mode))
            entries.insert(relative, QString::fromLatin1(QCryptographicHash::hash(LumetraTest::readFile(path),
                                                                                  QCryptographicHash::Sha256)
                                                             .toHex()));
        else if (S_ISDIR(info.st_mode))
            entries.insert(relative, QStringLiteral("folder"));
        else
            entries.insert(relative, QStringLiteral("special"));
    }
    return entries;
}

// The next box: what it said (its list too), then a click on the button of
// that text ("Yes", "No", "Cancel" and "OK" by their standard buttons).
void answer(const QString& buttonText, QStringList* said)
{
    // Queues a handler for one box and must be called before the action that opens it. The list is
    // held by pointer and has to live until the box has been answered, while the button text is
    // copied.
    LumetraTest::ModalAnswerer::instance().expect(QStringLiteral("box"), [buttonText, said](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box) {
            // A widget that is not a message box is closed without an answer, so its text is
            // absent from what the row checks.
            widget->close();
            return;
        }
        QString text = box->text() + QLatin1Char('\n') + box->informativeText();
        // The details list is a separate text field inside the box, so its content has to be added
        // to the text by hand.
        if (auto* list = box->findChild<QPlainTextEdit*>(QLatin1String(ListMessageBox::kListName)))
            text += QLatin1Char('\n') + list->toPlainText();
        said->append(text);
        const QMap<QString, QMessageBox::StandardButton> standard = {
            {"Yes", QMessageBox::Yes}, {"No", QMessageBox::No}, {"Cancel", QMessageBox::Cancel}, {"OK", QMessageBox::Ok}};
        // Standard buttons are found by role because their captions depend on the translation. If
        // the box has no such button, the search by caption below still gets its turn.
        if (standard.contains(buttonText) && box->button(standard.value(buttonText))) {
            box->button(standard.value(buttonText))->click();
            return;
        }
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == buttonText) {
                button->click();
                return;
            }
        }
        // The marker names the button that was not found, and rejecting the box lets the blocked
        // call return instead of hanging the test.
        said->append(QStringLiteral("(no button ") + buttonText + QLatin1Char(')'));
        box->reject();
    });
}

// Starts from the test's own environment and moves home, data, configuration, cache and runtime
// folders below the row's home, so the program cannot touch the user's settings.
QProcessEnvironment programEnvironment(const QString& home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/.runtime"));
    // The offscreen platform lets the real window start on a machine without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("lumetra.settings.file.debug=true"));
    // A UTF-8 locale lets Cyrillic names and messages pass unchanged between the two processes,
    // since the output is decoded as UTF-8.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    QDir().mkpath(home + QStringLiteral("/.runtime"));
    // The runtime folder must be accessible to its owner only, otherwise Qt prints a warning about
    // its permissions into the captured output.
    QFile::setPermissions(home + QStringLiteral("/.runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return environment;
}

// The command line: exit status and standard error.
QString runCommandLine(const Fixture& fixture, const QStringList& arguments)
{
    QProcess program;
    program.setProcessEnvironment(programEnvironment(fixture.home));
    // Relative arguments such as "plant.lumetra" are resolved against the row's folder because the
    // program runs there.
    program.setWorkingDirectory(fixture.dir);
    program.start(QStringLiteral(LUMETRA_APP_BINARY), arguments);
    // The limit ends a program that hangs, for example one waiting on a FIFO. The row then fails
    // on the text "timed out", not by blocking the whole test.
    if (!program.waitForFinished(120000)) {
        program.kill();
        program.waitForFinished();
        return QStringLiteral("timed out");
    }
    // The status stands on a line of its own before the error text, so a row can look for "status
    // 3" and for a message in the same string. Standard output is not included.
    return QStringLiteral("status %1\n").arg(program.exitCode()) + QString::fromUtf8(program.readAllStandardError());
}

// The window, started on its own home (and a project, if given), ended once
// its event loop runs; its log.
QString runWindow(const Fixture& fixture, const QStringList& arguments)
{
    // Waits until the log shows the deferred settings write, asks the program to end and returns
    // the whole log. Ending it sooner could leave no settings file to check.
    QProcess program;
    program.setProcessEnvironment(programEnvironment(fixture.home));
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.setWorkingDirectory(fixture.dir);
    program.start(QStringLiteral(LUMETRA_APP_BINARY), QStringList{QStringLiteral("--verbose")} + arguments);
    if (!program.waitForStarted(30000))
        return QStringLiteral("not started");
    QByteArray output;
    // One limit of 60 seconds for the whole loop, not for each read, so a program that keeps
    // logging cannot extend it.
    const QDeadlineTimer deadline(60000);
    // The message is searched for in all output so far, so it is found even when it arrives split
    // over two reads. The loop also stops when the program ends by itself.
    while (!output.contains("Deferred settings write handled") && program.state() == QProcess::Running
           && !deadline.hasExpired()) {
        // Waits no longer than the time that is left, but at least one millisecond.
        program.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
        output += program.readAll();
    }
    // Taken before the request to end, because afterwards a program that ended by itself could not
    // be told from one that was stopped here.
    const bool running = program.state() == QProcess::Running;
    program.terminate();
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished(30000);
    }
    // Collects what was written between the last read and the end, such as messages printed while
    // closing.
    output += program.readAll();
    return (running ? QStringLiteral("ran\n") : QStringLiteral("ended early\n")) + QString::fromUtf8(output);
}

// Follows from the data folder set in programEnvironment(), so the two must be changed together.
QString programSettings(const Fixture& fixture)
{
    return fixture.home + QStringLiteral("/.local/share/Tarnwick/LumetraCalculator/settings.ini");
}

// An empty list means that the program never set a settings file aside. A folder that does not
// exist gives an empty list too.
QStringList damagedCopies(const Fixture& fixture)
{
    return QDir(QFileInfo(programSettings(fixture)).absolutePath())
        .entryList({QStringLiteral("settings.ini.damaged-*")}, QDir::Files);
}

// Save As in the window with the dialog answering `chosen`; the boxes' texts.
QString saveAsInWindow(Fixture& fixture, const QString& chosen, const QStringList& answers)
{
    // The answers are queued in the order the boxes are expected, one per box. One left over is
    // caught by the check for pending answers at the end of the row.
    QStringList said;
    for (const QString& button : answers)
        answer(button, &said);
    // Takes effect only while this fixture is the current one, since the chooser reads the global
    // pointer and not the argument given here.
    fixture.chosen = chosen;
    const bool saved = fixture.shownWindow().projectController()->saveAs();
    return (saved ? QStringLiteral("saved\n") : QStringLiteral("not saved\n")) + said.join(QLatin1Char('\n'));
}

// The path goes straight to the window and no file dialog takes part, so only the boxes raised by
// opening need answers.
QString openInWindow(Fixture& fixture, const QString& path, const QStringList& answers)
{
    QStringList said;
    for (const QString& button : answers)
        answer(button, &said);
    const bool opened = fixture.shownWindow().openProjectFile(path);
    return (opened ? QStringLiteral("opened\n") : QStringLiteral("not opened\n")) + said.join(QLatin1Char('\n'));
}

// Two misspelled keys at different depths, storageDepht and cuont, beside a comment that the
// format does know. All else is valid, so the file can still be calculated and each message must
// give the full path of its key.
const QByteArray kMisspelled = R"({"type": "lumetra-calculator-project", "version": 1, "comment": "checked by A. N.",
    "formats": {"4X": {"database": {"storageDepht": 30},
                       "sources": [{"dataTypes": {"int8": {"cuont": 5000}}}]}}})";

// Lets the file chooser, which is installed once for all rows, reach the row that is running. It
// is set before the row's setup and cleared after its action.
Fixture* current = nullptr;

} // namespace

// Qt Test keeps column values as meta types, so the function type has to be declared to Qt before
// a column can hold it.
Q_DECLARE_METATYPE(Step)

class TestFilesNeverLoseWork : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Replaces the real dialog for the whole test, so its own question about overwriting never
        // appears. Any such question seen in a row comes from the program.
        ProjectController::setFileChooser(
            [](QWidget*, ProjectController::FileDialogMode, const QString&) { return current->chosen; });
    }

    // Clears answers that a failed row left in the queue, which would otherwise reply to the boxes
    // of the next row.
    void init() { LumetraTest::ModalAnswerer::instance().reset(); }

    void eachFaultLeavesTheFilesAsTheyShouldBe_data()
    {
        // The setup returns an empty string on success and otherwise what went wrong. The action
        // returns all that the program said, in which each piece of the last column must occur.
        QTest::addColumn<Step>("setup");
        QTest::addColumn<Step>("act");
        QTest::addColumn<QStringList>("changed"); // entries that change, appear or go; all others stay as they were
        QTest::addColumn<QStringList>("said");    // pieces of what the program said

        const Step victim = [](Fixture& f) { return copyExample(f.path("victim.lumetra")) ? QString() : "no copy"; };

        // 1. Save As and the extension the program adds.
        QTest::newRow("1 Save As 'victim' over victim.lumetra, declined")
            << victim << Step([](Fixture& f) { return saveAsInWindow(f, f.path("victim"), {"No"}); })
            << QStringList() << QStringList{"not saved", "victim.lumetra» уже существует", "Заменить его?"};
        // The dialog was given "victim" and could not know that victim.lumetra would be replaced,
        // so the program has to ask once it has added the extension.
        QTest::newRow("1 Save As 'victim' over victim.lumetra, confirmed")
            << victim << Step([](Fixture& f) { return saveAsInWindow(f, f.path("victim"), {"Yes"}); })
            << QStringList{"victim.lumetra"} << QStringList{"saved", "уже существует"};
        // No answers are queued: here the dialog saw the full name and would have asked itself, so
        // the program must not ask a second time.
        QTest::newRow("1 Save As 'victim.lumetra': the file dialog asked")
            << victim << Step([](Fixture& f) { return saveAsInWindow(f, f.path("victim.lumetra"), {}); })
            << QStringList{"victim.lumetra"} << QStringList{"saved"};
        QTest::newRow("1 Save As 'victim' over a dangling link victim.lumetra")
            << Step([](Fixture& f) {
                   // The target's folder exists, so a write through the link would succeed and
                   // leave a new file for snapshot() to find. Without the folder the row could
                   // pass for the wrong reason.
                   QDir().mkpath(f.path("elsewhere"));
                   return link(f.path("elsewhere/none.lumetra"), f.path("victim.lumetra")) ? QString() : "no link";
               })
            << Step([](Fixture& f) { return saveAsInWindow(f, f.path("victim"), {"Yes", "OK"}); })
            << QStringList() << QStringList{"not saved", "уже существует", "ссылка на несуществующий файл"};

        // 2. Names Qt's INI format quotes, through the real program, twice.
        QTest::newRow("2 the program opens 'x, @Variant(y).lumetra' on two starts")
            << Step([](Fixture& f) {
                   // The comma separates list items in Qt's INI format, a leading @ marks special
                   // values, the semicolon starts a comment and the backslash starts an escape.
                   // Unquoted, this name would not read back as one entry.
                   return copyExample(f.path("x, @Variant(y) \"q\" ; = \\.lumetra")) ? QString() : "no copy";
               })
            << Step([](Fixture& f) {
                   const QString project = f.path("x, @Variant(y) \"q\" ; = \\.lumetra");
                   QString said;
                   // The first start writes the name and the second has to read it back and keep
                   // it, so a fault in either direction shows.
                   for (int start = 1; start <= 2; ++start) {
                       said += runWindow(f, {project});
                       // The program has ended by now, so the file is complete. The list must hold
                       // exactly this one project: a name split at its comma would give more
                       // entries and count as "lost".
                       QSettings stored(programSettings(f), QSettings::IniFormat);
                       stored.setIniCodec("UTF-8");
                       said += QStringLiteral("\nstart %1: recent %2, copies %3\n")
                                   .arg(start)
                                   .arg(stored.value("Projects/recent").toStringList() == QStringList{project}
                                            ? "kept"
                                            : "lost")
                                   .arg(damagedCopies(f).size());
                   }
                   return said;
               })
            << QStringList() << QStringList{"start 1: recent kept, copies 0", "start 2: recent kept, copies 0"};

        // 3. One rule where the program replaces a file.
        QTest::newRow("3 project saved to a dangling link: refused, nothing made elsewhere")
            << Step([](Fixture& f) {
                   // As with the Save As row above, the folder exists so that only the program's
                   // own check prevents a new file behind the link.
                   QDir().mkpath(f.path("outside"));
                   return link(f.path("outside/new.lumetra"), f.path("link.lumetra")) ? QString() : "no link";
               })
            << Step([](Fixture& f) { return saveAsInWindow(f, f.path("link.lumetra"), {"OK"}); })
            << QStringList() << QStringList{"not saved", "это ссылка на несуществующий файл"};
        // A link is recorded by where it points, so writing through it changes only the entry of
        // the real file. If the link were replaced by a file, link.lumetra would be listed as
        // changed too.
        QTest::newRow("3 project saved to a link to a file: written through, the link kept")
            << Step([](Fixture& f) {
                   return copyExample(f.path("other/real.lumetra")) && link(f.path("other/real.lumetra"), f.path("link.lumetra"))
                       ? QString()
                       : "no link";
               })
            << Step([](Fixture& f) { return saveAsInWindow(f, f.path("link.lumetra"), {}); })
            << QStringList{"other/real.lumetra"} << QStringList{"saved"};
        QTest::newRow("3 the open project swapped for a link: Ctrl+S asks first")
            << Step([](Fixture& f) {
                   // Two different examples are used, so the content behind the project's name
                   // really changes when the link takes its place.
                   return copyExample(f.path("plant.lumetra")) && copyExample(f.path("other/real.lumetra"),
                                                                               "power_station_40_sources.lumetra")
                       ? QString()
                       : "no copy";
               })
            << Step([](Fixture& f) {
                   QString said = openInWindow(f, f.path("plant.lumetra"), {});
                   QStringList boxes;
                   // Queued before the swap because this box opens by itself from the event loop,
                   // not from a call made here.
                   answer(QStringLiteral("Оставить как есть"), &boxes);
                   // The link is made under another name and then renamed over the project, so the
                   // project's name never disappears and the program sees a replacement, not a
                   // deletion.
                   link(f.path("other/real.lumetra"), f.path("swap"));
                   ::rename(QFile::encodeName(f.path("swap")).constData(),
                            QFile::encodeName(f.path("plant.lumetra")).constData());
                   // Runs the event loop until the first box has been answered. Without this wait
                   // save() could run before the program had noticed the change.
                   if (!QTest::qWaitFor([&boxes]() { return boxes.size() == 1; }, 10000))
                       return QStringLiteral("the change was not noticed");
                   answer(QStringLiteral("Cancel"), &boxes);
                   // Cancel must leave other/real.lumetra as it was. The entry plant.lumetra
                   // counts as changed only because the row itself turned it into a link.
                   said += f.shownWindow().projectController()->save() ? "\nsaved\n" : "\nnot saved\n";
                   return said + boxes.join('\n');
               })
            << QStringList{"plant.lumetra"}
            << QStringList{"opened", "изменён на диске другой программой", "not saved", "изменён на диске после того"};
        QTest::newRow("3 plan table exported to a dangling link")
            << Step([](Fixture& f) { return link(f.path("outside/table.csv"), f.path("table.csv")) ? QString() : "no link"; })
            << Step([](Fixture& f) {
                   // Calls the export function directly, with neither window nor process, so its
                   // error text is the whole of what was said.
                   QString error;
                   return PlanExport::writeWholeFile(f.path("table.csv"), "a,b\r\n", &error) ? QStringLiteral("written")
                                                                                            : error;
               })
            << QStringList() << QStringList{"это ссылка на несуществующий файл"};
        QTest::newRow("3 --report to a link to a file: written through, the link kept")
            << Step([](Fixture& f) {
                   // The known content "old" lets the hash show that the report reached the target
                   // of the link.
                   return copyExample(f.path("plant.lumetra")) && LumetraTest::writeFile(f.path("old/report.pdf"), "old")
                           && link(f.path("old/report.pdf"), f.path("report.pdf"))
                       ? QString()
                       : "no link";
               })
            << Step([](Fixture& f) { return runCommandLine(f, {"--calculate", "plant.lumetra", "--report", "report.pdf"}); })
            << QStringList{"old/report.pdf"} << QStringList{"status 0"};
        QTest::newRow("3 --report to a dangling link")
            << Step([](Fixture& f) {
                   QDir().mkpath(f.path("outside"));
                   return copyExample(f.path("plant.lumetra")) && link(f.path("outside/report.pdf"), f.path("report.pdf"))
                       ? QString()
                       : "no link";
               })
            << Step([](Fixture& f) { return runCommandLine(f, {"--calculate", "plant.lumetra", "--report", "report.pdf"}); })
            << QStringList() << QStringList{"status 3", "это ссылка на несуществующий файл"};
        QTest::newRow("3 --report to a FIFO")
            << Step([](Fixture& f) {
                   // Nobody reads from this FIFO, so opening it for writing would block. The
                   // program must recognise its kind first and refuse, and the entry must still be
                   // "special" afterwards.
                   return copyExample(f.path("plant.lumetra"))
                           && ::mkfifo(QFile::encodeName(f.path("report.pdf")).constData(), 0600) == 0
                       ? QString()
                       : "no FIFO";
               })
            << Step([](Fixture& f) { return runCommandLine(f, {"--calculate", "plant.lumetra", "--report", "report.pdf"}); })
            << QStringList() << QStringList{"status 3", "именованный канал"};

        // 6. Keys the format does not know.
        const Step misspelled = [](Fixture& f) {
            return LumetraTest::writeFile(f.path("typo.lumetra"), kMisspelled) ? QString() : "no file";
        };
        QTest::newRow("6 --calculate names the misspelled keys and goes on")
            << misspelled << Step([](Fixture& f) { return runCommandLine(f, {"--calculate", "typo.lumetra"}); })
            << QStringList()
            << QStringList{"status 0", "formats.4X.database.storageDepht — возможно, storageDepth?",
                           "formats.4X.sources[0].dataTypes.int8.cuont — возможно, count?"};
        // The same file as in the row above gives status 0 without the option and status 2 with
        // it, so the option alone turns the notice into a refusal.
        QTest::newRow("6 --strict refuses them")
            << misspelled
            << Step([](Fixture& f) { return runCommandLine(f, {"--calculate", "typo.lumetra", "--strict"}); })
            << QStringList() << QStringList{"status 2", "--strict", "возможно, storageDepth?"};
        QTest::newRow("6 the window lists them and reads the rest")
            << misspelled << Step([](Fixture& f) { return openInWindow(f, f.path("typo.lumetra"), {"OK"}); })
            << QStringList()
            << QStringList{"opened", "ключи, которых нет в формате файла",
                           "formats.4X.database.storageDepht — возможно, storageDepth?"};
        // The real program has no box to answer here, so the hint is looked for in its log. "ran"
        // shows that it was still running after the notice.
        QTest::newRow("6 the real program opens it and says so")
            << misspelled << Step([](Fixture& f) { return runWindow(f, {f.path("typo.lumetra")}); })
            << QStringList() << QStringList{"ran", "int8.cuont — возможно, count?"};
        QTest::newRow("6 saving drops the unknown keys and keeps the comment")
            << misspelled
            << Step([](Fixture& f) {
                   QString said = openInWindow(f, f.path("typo.lumetra"), {"OK"});
                   said += f.shownWindow().projectController()->save() ? "\nsaved\n" : "\nnot saved\n";
                   const QByteArray written = LumetraTest::readFile(f.path("typo.lumetra"));
                   // Both misspelled keys must be gone for "unknown dropped", and one that remains
                   // is enough for the other text.
                   said += written.contains("storageDepht") || written.contains("cuont") ? "unknown kept\n" : "unknown dropped\n";
                   said += QJsonDocument::fromJson(written).object().value("comment").toString();
                   return said;
               })
            << QStringList{"typo.lumetra"} << QStringList{"saved", "unknown dropped", "checked by A. N."};
    }

    void eachFaultLeavesTheFilesAsTheyShouldBe()
    {
        QFETCH(Step, setup);
        QFETCH(Step, act);
        QFETCH(QStringList, changed);
        QFETCH(QStringList, said);

        // Declared before the fixture and so destroyed after it: the window is gone before its
        // folder is deleted.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        Fixture fixture;
        fixture.dir = dir.path();
        fixture.home = dir.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(fixture.home));
        current = &fixture;
        const QString problem = setup(fixture);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Taken after the setup, so the files it lays out are the starting point and only the
        // action's effects count as changes.
        const QMap<QString, QString> before = snapshot(fixture.dir);

        const QString told = act(fixture);
        // Closing the window comes before the second snapshot, so files written while it closes
        // are compared as well.
        fixture.window.reset();
        current = nullptr;

        for (const QString& piece : said)
            QVERIFY2(told.contains(piece), qPrintable(QStringLiteral("«%1» not in:\n%2").arg(piece, told)));
        const QMap<QString, QString> after = snapshot(fixture.dir);
        QStringList differ;
        // Keys of both snapshots are walked, so entries that appeared or went are found too:
        // value() gives an empty string for an absent key, which differs from any recorded one. An
        // entry in both lists is noted once.
        for (const QString& key : before.keys() + after.keys()) {
            if (before.value(key) != after.value(key) && !differ.contains(key))
                differ << key;
        }
        differ.sort();
        // The order in which a row lists its changes carries no meaning, so both lists are sorted
        // before they are compared.
        changed.sort();
        QCOMPARE(differ, changed);
        QCOMPARE(LumetraTest::ModalAnswerer::instance().pendingCount(), 0);
    }

    // The real program with a 2 GB settings file: it starts on defaults at
    // once, the file moved aside whole and unread.
    void hugeSettingsFileThroughTheProgram()
    {
        QTemporaryDir dir;
        Fixture fixture;
        fixture.dir = dir.path();
        fixture.home = dir.filePath(QStringLiteral("home"));
        const QString settings = programSettings(fixture);
        // The program has not run yet in this home, so the folder for its settings has to be made
        // first.
        QVERIFY(QDir().mkpath(QFileInfo(settings).absolutePath()));
        QFile huge(settings);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // Sets the length without writing data, so on file systems with sparse files it costs
        // hardly any disk space. The size is 2147483648, one more than the largest int, so a
        // length kept in an int would overflow.
        QVERIFY(::ftruncate(huge.handle(), 2LL * 1024 * 1024 * 1024) == 0);
        huge.close();

        const QString told = runWindow(fixture, {});
        QVERIFY2(told.startsWith(QStringLiteral("ran")), qPrintable(told));
        // A failed allocation in the log would mean that the program tried to load the whole file.
        QVERIFY2(!told.contains(QStringLiteral("bad_alloc")), qPrintable(told));
        const QStringList copies = damagedCopies(fixture);
        QCOMPARE(copies.size(), 1);
        // The full size shows that the file was moved as it was and not cut short on the way.
        QCOMPARE(QFileInfo(QFileInfo(settings).absolutePath() + QLatin1Char('/') + copies.first()).size(),
                 2LL * 1024 * 1024 * 1024);
        // What stands at the settings path now must be a small file of defaults, below 65536
        // bytes, and not the huge one.
        QVERIFY(QFileInfo(settings).size() < 64 * 1024);
    }
};

LUMETRA_TEST_MAIN(TestFilesNeverLoseWork)
#include "tst_files_never_lose_work.moc"
