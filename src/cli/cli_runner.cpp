#include "cli/cli_runner.h"

#include "cli/cli_output.h"
#include "cli/signal_import_runner.h"
#include "report/program_fonts.h"
#include "core/project_file.h"
#include "report/report_path.h"
#include "report/report_pdf_writer.h"
#include "storage/stored_run_settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTranslator>

#include <optional>

#include <unistd.h>

namespace {

QString formatKey(const FormatInputs& inputs)
{
    return QStringLiteral("formats.") + storageFormatName(inputs.format);
}

QString settingsKey(const FormatInputs& inputs)
{
    return QStringLiteral("settings.") + storageFormatName(inputs.format);
}

// The key of the project file that a rejected run points at, found by the
// checks the engine makes, in their order; empty when none of them explains it.
QString rejectedSourceField(const FormatInputs& inputs, int sourceNumber)
{
    for (int i = 0; i < inputs.sources.size(); ++i) {
        const SourceInputs& source = inputs.sources.at(i);
        if (source.number != sourceNumber)
            continue;
        const QString key = formatKey(inputs) + QStringLiteral(".sources[%1]").arg(i);
        const auto [metrics, entries] = SizingCalculation::sourceMetrics(inputs, source);
        Q_UNUSED(entries)
        if (metrics.totalSignals <= 0)
            return key + QStringLiteral(".dataTypes");
        if (inputs.format == StorageFormat::Format3X && source.redundancy <= 0)
            return key + QStringLiteral(".redundancy");
        if (!(metrics.avgRecordSize > 0.0))
            return settingsKey(inputs) + QStringLiteral(".recordSizes");
        if (source.alarmsEnabled && !(source.alarmSize >= 0.0))
            return key + QStringLiteral(".alarms.size");
        if (source.alarmsEnabled && !(source.alarmFrequency >= 0.0))
            return key + QStringLiteral(".alarms.frequency");
        // What is left for a source is the 3X size without compression.
        if (inputs.format == StorageFormat::Format3X)
            return formatKey(inputs) + QStringLiteral(".database.storageTime");
        return key;
    }
    return QString();
}

QString rejectedDatabaseField(const FormatInputs& inputs)
{
    const QString database = formatKey(inputs) + QStringLiteral(".database.");
    if (inputs.format == StorageFormat::Format4X) {
        const Database4XInputs& db = inputs.database4X;
        if (db.storageDepth <= 0)
            return database + QStringLiteral("storageDepth");
        if (db.chunkSize <= 0)
            return database + QStringLiteral("chunkSize");
        if (inputs.settings.keySectionSize <= 0)
            return settingsKey(inputs) + QStringLiteral(".keySectionSize");
        if (db.maxCacheSize <= 0)
            return database + QStringLiteral("maxCacheSize");
        return QString();
    }
    const Database3XInputs& db = inputs.database3X;
    if (db.storageDepth <= 0)
        return database + QStringLiteral("storageDepth");
    if (db.activeStorageDepth <= 0 || db.activeStorageDepth > db.storageDepth)
        return database + QStringLiteral("activeStorageDepth");
    if (!(db.compressRatio > 0.0))
        return database + QStringLiteral("compressRatio");
    if (inputs.settings.avgItemIdSize <= 0)
        return settingsKey(inputs) + QStringLiteral(".avgItemIdSize");
    if (db.duration < 0)
        return database + QStringLiteral("duration");
    if (db.storageTime <= 0)
        return database + QStringLiteral("storageTime");
    return QString();
}

void installTranslator(const QString& language)
{
    if (language != QLatin1String("en"))
        return;
    // Alive until exit, like the application object it serves.
    static QTranslator translator;
    if (translator.load(QStringLiteral(":/resources/translations/memory_calculator_en.qm")))
        QCoreApplication::installTranslator(&translator);
}

// A full disk or a closed pipe must not pass for done.
int printed(QIODevice& out, QIODevice& err, const QByteArray& text)
{
    if (out.write(text) == text.size())
        return CliRunner::Done;
    err.write((CliRunner::tr("Результат не записан в стандартный вывод: %1").arg(out.errorString()) + QLatin1Char('\n'))
                  .toUtf8());
    return CliRunner::ReportNotWritten;
}

void setApplicationIdentity()
{
    // The stored settings' folder depends on these two names.
    QCoreApplication::setOrganizationName(QStringLiteral("Tarnwick"));
    QCoreApplication::setApplicationName(QStringLiteral("LumetraCalculator"));
}

} // namespace

CliRunner::CliRunner(const CommandLineRequest& request, QIODevice& out, QIODevice& err, QIODevice& in)
    : request_(request)
    , out_(out)
    , err_(err)
    , in_(in)
{
}

void CliRunner::fail(const QString& message)
{
    // Messages quote keys, names and paths from the user's files; each is one line.
    err_.write((CliOutput::visible(message) + QLatin1Char('\n')).toUtf8());
}

int CliRunner::run()
{
    const std::optional<ProjectForRun> project = readProject();
    if (!project)
        return UsageOrProjectError;
    return run(*project);
}

int CliRunner::run(const ProjectForRun& project)
{
    const bool withReport = !request_.reportPath.isEmpty();
    std::optional<StorageFormat> only = request_.format;
    if (withReport && !only) {
        if (project.viewTab)
            only = project.viewTab;
        else if (project.formats.size() == 1)
            only = project.formats.first().format;
        else {
            fail(tr("Отчёт пишется для одного формата, а проект содержит оба: укажите --format 4X или --format 3X."));
            return UsageOrProjectError;
        }
    }

    QVector<CalculationRun> runs;
    for (const FormatInputs& inputs : project.formats) {
        if (only && inputs.format != *only)
            continue;
        try {
            runs.append(SizingCalculation::calculate(inputs));
        } catch (const CalculationError& error) {
            const QString field = error.sourceNumber() > 0 ? rejectedSourceField(inputs, error.sourceNumber())
                                                           : rejectedDatabaseField(inputs);
            QString where = error.sourceNumber() > 0
                ? tr("Формат %1, источник %2").arg(storageFormatName(inputs.format)).arg(error.sourceNumber())
                : tr("Формат %1, параметры базы данных").arg(storageFormatName(inputs.format));
            if (!field.isEmpty())
                where += QStringLiteral(" (%1)").arg(field);
            fail(where + QStringLiteral(": ") + QString::fromUtf8(error.what()));
            return InputsRejected;
        }
    }
    if (runs.isEmpty()) {
        fail(only ? tr("В проекте нет формата %1.").arg(storageFormatName(*only))
                  : tr("В проекте нет ни одного формата."));
        return UsageOrProjectError;
    }

    if (!withReport || request_.outputGiven) {
        QByteArray result;
        switch (request_.output) {
        case OutputKind::Text: result = CliOutput::text(project.name, runs, request_.steps); break;
        case OutputKind::Json: result = CliOutput::json(project.name, runs); break;
        case OutputKind::Csv: result = CliOutput::csv(runs); break;
        }
        if (printed(out_, err_, result) != Done)
            return ReportNotWritten;
    }
    return withReport ? writeReport(runs.first(), project.name) : Done;
}

int CliRunner::writeReport(const CalculationRun& run, const QString& projectName)
{
    const QString path = request_.reportPath;
    const QFileInfo target(path);
    // The command line makes no folder; the writer would.
    if (!target.absoluteDir().exists()) {
        fail(tr("Отчёт не записан: каталога «%1» нет.").arg(target.absolutePath()));
        return ReportNotWritten;
    }
    if (target.isDir()) {
        fail(tr("Отчёт не записан: «%1» — это каталог.").arg(path));
        return ReportNotWritten;
    }
    if (!ReportPath::isValid(target.absoluteFilePath())) {
        fail(tr("Отчёт не записан: путь «%1» не подходит (нужно имя на .pdf без символов < > | ? * \" \\).")
                 .arg(path));
        return ReportNotWritten;
    }
    // There is no window to show a box over: the writer's reasons go to standard error.
    ReportPdfWriter writer;
    writer.setFailureHandler([this](const ReportFailure& failure) { fail(failure.oneLine()); });
    // The first page and the PDF's title name the project, as the window's do.
    writer.setProjectName(projectName);
    if (!writer.write(run, target.absoluteFilePath())) {
        fail(tr("Отчёт не записан: %1").arg(path));
        return ReportNotWritten;
    }
    return Done;
}

std::optional<ProjectForRun> CliRunner::readProject()
{
    const RunSettingsByFormat stored = StoredRunSettings::read();
    const bool fromStdin = request_.projectFile == QLatin1String("-");
    const QString shownName = fromStdin ? tr("стандартный ввод") : request_.projectFile;
    ProjectFile::ReadResult read;
    if (fromStdin) {
        // Standard input is held to the size the reader allows a file.
        // A pipe hands its data over in pieces; an empty read is its end.
        QByteArray bytes;
        while (bytes.size() <= ProjectFile::kMaxFileSize) {
            const QByteArray piece = in_.read(ProjectFile::kMaxFileSize + 1 - bytes.size());
            if (piece.isEmpty())
                break;
            bytes += piece;
        }
        if (bytes.size() > ProjectFile::kMaxFileSize) {
            fail(tr("Проект не открыт (%1): больше %2 МБ").arg(shownName).arg(ProjectFile::kMaxFileSize >> 20));
            return std::nullopt;
        }
        read = ProjectFile::read(bytes, stored);
    } else {
        read = ProjectFile::readFile(request_.projectFile, stored);
    }
    if (!read.ok()) {
        fail(tr("Проект не открыт (%1): %2").arg(shownName, read.error.text()));
        return std::nullopt;
    }
    const ProjectDocument& document = *read.document;
    if (!document.unknownKeys.isEmpty()) {
        QStringList keys;
        for (const ProjectUnknownKey& key : document.unknownKeys)
            keys.append(key.text());
        if (request_.strict) {
            fail(tr("Проект не открыт (%1): ключи, которых нет в формате файла (--strict): %2")
                     .arg(shownName, keys.join(QStringLiteral("; "))));
            return std::nullopt;
        }
        fail(tr("Ключи, которых нет в формате файла, пропущены (%1): %2").arg(shownName, keys.join(QStringLiteral("; "))));
    }
    if (!document.roundedKeys.isEmpty())
        fail(tr("Значения округлены до точности полей (%1): %2")
                 .arg(shownName, document.roundedKeys.join(QStringLiteral(", "))));

    ProjectForRun project;
    // As the window's title: the file's base name unless the project has a name of its own.
    if (!document.name.isEmpty())
        project.name = document.name;
    else if (!fromStdin)
        project.name = QFileInfo(request_.projectFile).completeBaseName();
    for (const StorageFormat format : kStorageFormats) {
        if (document.format(format).present)
            project.formats.append(document.inputs(format));
    }
    if (document.format(document.view.tab).present)
        project.viewTab = document.view.tab;
    return project;
}

int runCommandLine(const CommandLineRequest& request, int& argc, char** argv)
{
    // Qt's log stays on standard error, and silent unless asked for.
    QLoggingCategory::setFilterRules(request.verbose ? QStringLiteral("*.debug=true") : QStringLiteral("*=false"));

    QFile out;
    QFile err;
    QFile in;
    // On the descriptors, not the C streams: a stream would take a failed
    // write into its buffer and report it to nobody.
    out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    in.open(STDIN_FILENO, QIODevice::ReadOnly);
    setApplicationIdentity();

    switch (request.mode) {
    case CommandLineMode::Version:
        return printed(out, err, (CommandLine::versionText() + QLatin1Char('\n')).toUtf8());
    case CommandLineMode::Help:
    case CommandLineMode::UsageError: {
        const QCoreApplication app(argc, argv);
        installTranslator(request.language);
        if (request.mode == CommandLineMode::Help)
            return printed(out, err, CommandLine::helpText().toUtf8());
        // Parsed again now that the messages' language is in place.
        const CommandLineRequest translated = CommandLine::parse(CommandLine::arguments(argc, argv));
        err.write((translated.error + QLatin1Char('\n')
                   + CliRunner::tr("Справка: LumetraCalculator --help") + QLatin1Char('\n'))
                      .toUtf8());
        return CliRunner::UsageOrProjectError;
    }
    case CommandLineMode::ImportSignals: {
        // The summary's language needs the application object's translator.
        const QCoreApplication app(argc, argv);
        installTranslator(request.language);
        return SignalImportRunner(request, err).run();
    }
    case CommandLineMode::Calculate:
        break;
    case CommandLineMode::Window:
        return CliRunner::UsageOrProjectError;
    }

    if (request.reportPath.isEmpty()) {
        // Only a translation needs the application object; the Russian run
        // does without and saves its start (locale, codecs).
        std::optional<QCoreApplication> app;
        if (request.language != QLatin1String("ru")) {
            app.emplace(argc, argv);
            installTranslator(request.language);
        }
        return CliRunner(request, out, err, in).run();
    }
    // The PDF needs a GUI application; without a display, offscreen serves.
    if (!request.platformGiven && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication app(argc, argv);
    installTranslator(request.language);
    installProgramFonts();
    return CliRunner(request, out, err, in).run();
}
