#include "ui/help_browser.h"

#include "storage/help_extractor.h"

#include <QCoreApplication>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// How long an opener may take to fail. One that is still running then has
// started the browser in its own process and waits for it.
constexpr int kVerdictMs = 8000;
constexpr int kNotFound = -1;

HelpBrowser::Opener& standIn()
{
    static HelpBrowser::Opener opener;
    return opener;
}

// Openers that outlive their verdict. Never destroyed while they run, as
// that would end the browser such an opener waits for; on the heap so that
// the program's end leaves them, and their browsers, running.
QList<QProcess*>& runningOpeners()
{
    static auto* openers = new QList<QProcess*>;
    return *openers;
}

// Marked with QT_TRANSLATE_NOOP where written, so the catalogue holds them.
QString text(const char* source)
{
    return QCoreApplication::translate("HelpBrowser", source);
}

} // namespace

QString HelpBrowser::reasonForExit(int exitCode)
{
    switch (exitCode) {
    case kNotFound:
        return text(QT_TRANSLATE_NOOP("HelpBrowser", "на компьютере нет программы xdg-open (пакет xdg-utils), "
                                                     "через которую открываются страницы и каталоги"));
    case 1:
        return text(QT_TRANSLATE_NOOP("HelpBrowser", "программа xdg-open не приняла адрес (код 1)"));
    case 2:
        return text(QT_TRANSLATE_NOOP("HelpBrowser", "файл не найден (код 2)"));
    case 3:
        return text(QT_TRANSLATE_NOOP("HelpBrowser", "на рабочем столе нет программы, которая открывает такие "
                                                     "файлы, например браузера (код 3)"));
    case 4:
        return text(QT_TRANSLATE_NOOP("HelpBrowser", "программа, которой рабочий стол открывает такие файлы, не "
                                                     "запустилась (код 4)"));
    default:
        return text(QT_TRANSLATE_NOOP("HelpBrowser", "программа xdg-open завершилась с кодом %1")).arg(exitCode);
    }
}

void HelpBrowser::setOpener(Opener opener)
{
    standIn() = std::move(opener);
}

void HelpBrowser::open(const QUrl& url, QObject* context, Done done)
{
    const QPointer<QObject> guard(context);
    const auto report = [guard, done](const Outcome& outcome) {
        if (guard)
            done(outcome);
    };
    if (standIn()) {
        report(standIn()(url));
        return;
    }

    QString target = url.toLocalFile();
    if (url.hasFragment()) {
        const QString jump = HelpExtractor::writeJumpPage(target, url.fragment());
        if (!jump.isEmpty())
            target = jump;
    }
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (program.isEmpty()) {
        report({false, reasonForExit(kNotFound)});
        return;
    }

    // No parent: see runningOpeners(). Its output goes nowhere, so that a
    // browser it runs never writes into a pipe that ends with this program.
    auto* process = new QProcess;
    process->setProgram(program);
    // A path, never a shell line; the site's paths start with '/'.
    process->setArguments({target});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());

    const auto decided = std::make_shared<bool>(false);
    const auto decide = [decided, report](const Outcome& outcome) {
        if (*decided)
            return;
        *decided = true;
        report(outcome);
    };
    const auto forget = [process]() {
        runningOpeners().removeAll(process);
        process->deleteLater();
    };
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, decide, forget](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         decide({false, text(QT_TRANSLATE_NOOP("HelpBrowser", "программа xdg-open не запустилась: %1"))
                                            .arg(process->errorString())});
                         forget();
                     });
    QObject::connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), process,
                     [decide, forget](int exitCode, QProcess::ExitStatus status) {
                         if (status == QProcess::CrashExit)
                             decide({false, text(QT_TRANSLATE_NOOP("HelpBrowser", "программа xdg-open завершилась "
                                                                                  "аварийно"))});
                         else if (exitCode != 0)
                             decide({false, reasonForExit(exitCode)});
                         else
                             decide({true, QString()});
                         forget();
                     });
    QTimer::singleShot(kVerdictMs, process, [decide]() { decide({true, QString()}); });
    runningOpeners() << process;
    process->start();
}
