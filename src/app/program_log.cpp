#include "app/program_log.h"

#include <QLoggingCategory>
#include <QString>

namespace {

QtMessageHandler qtHandler = nullptr;
bool verboseLog = false;

// One handler for every message, whatever category or rule it came through:
// QT_LOGGING_RULES and a library's own categories cannot reopen a silent log.
void programMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // A fatal message ends the program, so its reason is said even then.
    if (verboseLog || type == QtFatalMsg)
        qtHandler(type, context, message);
}

} // namespace

void installProgramLog(bool verbose)
{
    verboseLog = verbose;
    // Switched-off categories are not even formatted.
    QLoggingCategory::setFilterRules(verbose ? QStringLiteral("*.debug=true") : QStringLiteral("*=false"));
    qtHandler = qInstallMessageHandler(programMessageHandler);
}
