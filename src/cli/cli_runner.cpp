/*
 * Carries out one command-line request, from the open standard streams to an exit status.
 * runCommandLine() picks the language, creates an application object where the mode needs one and
 * hands calculations to CliRunner. There run() chooses the settings once, and process() takes each
 * project through reading, optional saving, calculation, capacity check and report, in that order,
 * because later steps use what earlier ones left in the model and the outcome. Results go to
 * standard output, messages to standard error. Every failure becomes a status, and moreSerious()
 * folds these into the one returned.
 */
#include "cli/cli_runner.h"

#include "cli/cli_output.h"
#include "cli/signal_import_runner.h"
#include "cli/project_comparison.h"
#include "core/plan_figures.h"
#include "core/project_file.h"
#include "core/sizing_model.h"
#include "report/program_fonts.h"
#include "report/report_path.h"
#include "report/report_pdf_writer.h"
#include "storage/stored_run_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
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
    // The engine names a source by its number, while the key needs its position in the array:
    // number 3 stored first gives "sources[0]". The first failing check decides, so the order of
    // these tests must stay that of the engine.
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
        // The negated comparison also catches NaN, which "<= 0.0" would let through. The key leads
        // to the settings, not to the source, because the record sizes are held there for the
        // whole format.
        if (!(metrics.avgRecordSize > 0.0))
            return settingsKey(inputs) + QStringLiteral(".recordSizes");
        // Alarm values count only while alarms are enabled. Zero passes both tests; a negative
        // number or NaN does not.
        if (source.alarmsEnabled && !(source.alarmSize >= 0.0))
            return key + QStringLiteral(".alarms.size");
        if (source.alarmsEnabled && !(source.alarmFrequency >= 0.0))
            return key + QStringLiteral(".alarms.frequency");
        // What is left for a source is the 3X size without compression.
        if (inputs.format == StorageFormat::Format3X)
            return formatKey(inputs) + QStringLiteral(".database.storageTime");
        // Reached only outside 3X, when no check above explains the rejection: the message then
        // points at the source as a whole.
        return key;
    }
    // No source has this number. calculate() then leaves the key out of its message.
    return QString();
}

// The counterpart of rejectedSourceField() for a rejection that names no source. It reports one
// field even if several are bad: with storageDepth and chunkSize both 0, a 4X project gets
// storageDepth.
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
    // The active depth has to lie within the whole one: with storageDepth 30, an
    // activeStorageDepth of 30 passes and 31 is reported.
    if (db.activeStorageDepth <= 0 || db.activeStorageDepth > db.storageDepth)
        return database + QStringLiteral("activeStorageDepth");
    if (!(db.compressRatio > 0.0))
        return database + QStringLiteral("compressRatio");
    if (inputs.settings.avgItemIdSize <= 0)
        return settingsKey(inputs) + QStringLiteral(".avgItemIdSize");
    // A duration of zero is accepted, unlike storageTime below, which must be positive.
    if (db.duration < 0)
        return database + QStringLiteral("duration");
    if (db.storageTime <= 0)
        return database + QStringLiteral("storageTime");
    return QString();
}

// Needs the application object to exist already. The source texts are Russian, so any language but
// "en" leaves them as they stand.
void installTranslator(const QString& language)
{
    if (language != QLatin1String("en"))
        return;
    // Alive until exit, like the application object it serves.
    static QTranslator translator;
    // If the translation cannot be loaded, nothing is installed and the messages stay Russian; the
    // run goes on.
    if (translator.load(QStringLiteral(":/resources/translations/memory_calculator_en.qm")))
        QCoreApplication::installTranslator(&translator);
}

// A full disk or a closed pipe must not pass for done.
int printed(QIODevice& out, QIODevice& err, const QByteArray& text)
{
    // QIODevice::write() gives -1 on an error and may give a smaller count than asked, so
    // comparing with the full size catches both.
    if (out.write(text) == text.size())
        return CliRunner::Done;
    err.write((CliRunner::tr("Результат не записан в стандартный вывод: %1").arg(out.errorString()) + QLatin1Char('\n'))
                  .toUtf8());
    return CliRunner::ReportNotWritten;
}

// Has to run before anything reads the stored settings, which is why runCommandLine() calls it
// ahead of rememberedLanguage().
void setApplicationIdentity()
{
    // The stored settings' folder depends on these two names.
    QCoreApplication::setOrganizationName(QStringLiteral("Tarnwick"));
    QCoreApplication::setApplicationName(QStringLiteral("LumetraCalculator"));
}

// "plant.lumetra", or "standard input" for "-".
QString shownFile(const QString& file)
{
    return file == QLatin1String("-") ? CliRunner::tr("стандартный ввод") : file;
}

} // namespace

// The status numbers are not in order of gravity, so they are compared by rank: of 1 and 4 the
// result is 1 (rank 2 against 1), of 2 and 3 it is 2 (rank 4 against 3). Equal ranks keep a.
int CliRunner::moreSerious(int a, int b)
{
    // Refused inputs first, then what was not written, then rejections, then capacity.
    constexpr int kRank[] = {/*0*/ 0, /*1*/ 2, /*2*/ 4, /*3*/ 3, /*4*/ 1};
    // A status outside 0 to 4 outranks every known one, so it cannot be hidden by them and the
    // table is never read out of bounds. A new status needs its own entry here.
    const auto rank = [&](int status) { return status >= 0 && status <= 4 ? kRank[status] : 5; };
    return rank(a) >= rank(b) ? a : b;
}

CliRunner::CliRunner(const CommandLineRequest& request, QIODevice& out, QIODevice& err, QIODevice& in)
    : request_(request)
    , out_(out)
    , err_(err)
    , in_(in)
{
    // The context's settings are still missing at this point; run() fills them in before the first
    // project is processed.
    context_.steps = request.steps;
    context_.check = request.mode == CommandLineMode::Check;
}

// The line end is added after the escaping, since visible() would turn it into an escape as well.
void CliRunner::fail(const QString& message)
{
    // Messages quote keys, names and paths from the user's files; each is one line.
    err_.write((CliOutput::visible(message) + QLatin1Char('\n')).toUtf8());
}

// Reports a failure and records it for the JSON. Clearing the formats keeps a project that failed
// halfway from showing partial results. The status only ever rises: a project that could not be
// saved keeps ReportNotWritten even if the engine then rejects its inputs.
void CliRunner::refuse(ProjectOutcome& outcome, int status, const QString& message, const QString& key)
{
    fail(message);
    outcome.status = moreSerious(outcome.status, status);
    outcome.error = message;
    outcome.errorKey = key;
    outcome.formats.clear();
}

int CliRunner::run()
{
    QString reason;
    // Without settings no project is read and nothing goes to standard output, not even JSON.
    const std::optional<ChosenSettings> settings = ProjectInput::chooseSettings(request_, &reason);
    if (!settings) {
        fail(reason);
        return UsageOrProjectError;
    }
    context_.settings = *settings;
    ProjectInput input(*settings, request_.strict, in_);

    QVector<ProjectOutcome> projects;
    int status = Done;
    // A failed project does not stop the loop. Each file leaves exactly one outcome, in the order
    // given, and print() relies on this when it compares the first two.
    for (const QString& file : qAsConst(request_.projectFiles)) {
        projects.append(process(input, file));
        status = moreSerious(status, projects.last().status);
    }
    // A result that could not be printed counts too: it turns Done or CapacityExceeded into
    // ReportNotWritten, but leaves a refused project's status alone.
    return moreSerious(status, print(projects));
}

int CliRunner::print(const QVector<ProjectOutcome>& projects)
{
    // With a report asked for and no output chosen explicitly, the PDF is the whole answer and
    // standard output stays empty.
    if (!request_.reportPath.isEmpty() && !request_.outputGiven)
        return Done;
    bool anyCalculated = false;
    for (const ProjectOutcome& project : projects)
        anyCalculated = anyCalculated || project.calculated();

    QByteArray result;
    if (request_.mode == CommandLineMode::Compare) {
        // A comparison needs results on both sides. If one is missing, JSON still gets both
        // outcomes with an empty comparison, while CSV and text print nothing.
        const bool both = projects.at(0).calculated() && projects.at(1).calculated();
        const QVector<FormatComparison> comparison =
            both ? ProjectComparison::compare(projects.at(0), projects.at(1)) : QVector<FormatComparison>();
        switch (request_.output) {
        case OutputKind::Json: result = CliOutput::json(projects, context_, &comparison); break;
        case OutputKind::Csv:
            if (both)
                result = CliOutput::csv(comparison);
            break;
        case OutputKind::Text:
            if (both)
                result = CliOutput::text(projects.at(0), projects.at(1), comparison);
            break;
        }
    } else {
        switch (request_.output) {
        // JSON always answers, with each failed project's status and reason.
        case OutputKind::Json: result = CliOutput::json(projects, context_); break;
        case OutputKind::Csv:
            if (anyCalculated)
                result = CliOutput::csv(projects, context_);
            break;
        // Called even when nothing was calculated, because a check has a line for failed projects
        // too.
        case OutputKind::Text: result = CliOutput::text(projects, context_); break;
        }
    }
    // Nothing to print is not a failure here; the reason is already on standard error and in the
    // project's own status.
    if (result.isEmpty())
        return Done;
    return printed(out_, err_, result);
}

// Takes one project through all its steps. An early return always hands back an outcome with its
// status set, so the caller needs no separate error path.
ProjectOutcome CliRunner::process(ProjectInput& input, const QString& file)
{
    ProjectOutcome outcome;
    outcome.file = file;
    ProjectRefusal refusal;
    const std::optional<LoadedProject> project =
        input.read(file, request_.assignments + request_.capacities, &refusal);
    if (!project) {
        refuse(outcome, UsageOrProjectError, refusal.message, refusal.keyPath);
        return outcome;
    }
    outcome.name = project->name;
    for (const QString& note : project->notes)
        fail(note);

    if (!request_.saveProjectPath.isEmpty()) {
        // Before the run: a project the engine rejects is still the project asked for.
        if (const std::optional<ProjectFileError> error =
                ProjectFile::writeFile(request_.saveProjectPath, project->document)) {
            // A failed save does not end the project: it is still calculated and printed, and only
            // the status remembers the failure.
            fail(tr("Проект не записан (%1): %2").arg(request_.saveProjectPath, error->text()));
            outcome.status = moreSerious(outcome.status, ReportNotWritten);
        }
    }

    SizingModel model;
    if (!calculate(*project, model, outcome))
        return outcome;
    // Comes before the report, because writeReport() takes the verdict's plan from the capacity
    // stored in the format.
    if (request_.checkCapacity) {
        checkCapacity(*project, model, outcome);
        if (!outcome.calculated())
            return outcome;
    }
    if (!request_.reportPath.isEmpty()) {
        // calculate() succeeds for a project without formats, so first() below would have nothing
        // to return without this test.
        if (outcome.formats.isEmpty()) {
            refuse(outcome, UsageOrProjectError,
                   tr("Отчёт не записан: в проекте (%1) нет ни одного формата.").arg(shownFile(file)));
            return outcome;
        }
        outcome.status = moreSerious(outcome.status, writeReport(outcome.formats.first(), outcome.name));
    }
    return outcome;
}

// Runs the engine for the formats chosen and appends one FormatOutcome for each. False means that
// refuse() has already reported the reason and cleared the results; true may still come with no
// formats at all.
bool CliRunner::calculate(const LoadedProject& project, SizingModel& model, ProjectOutcome& outcome)
{
    const ProjectDocument& document = project.document;
    QVector<StorageFormat> held;
    for (const StorageFormat format : kStorageFormats) {
        if (document.format(format).present)
            held.append(format);
    }

    std::optional<StorageFormat> only = request_.format;
    if (only && !held.contains(*only)) {
        refuse(outcome, UsageOrProjectError,
               tr("В проекте (%1) нет формата %2.").arg(shownFile(project.file), storageFormatName(*only)));
        return false;
    }
    // An explicit format wins over this choice. With 3X and 4X both present and the project saved
    // on the 4X tab, the report is of 4X. The refusal below is reached only with at least two
    // formats held, so at(0) and at(1) exist.
    if (!request_.reportPath.isEmpty() && !only && !held.isEmpty()) {
        // The report is of one format: the tab the project was saved on, else its only format.
        if (held.contains(document.view.tab))
            only = document.view.tab;
        else if (held.size() == 1)
            only = held.first();
        else {
            refuse(outcome, UsageOrProjectError,
                   tr("Отчёт пишется для одного формата, а проект (%1) содержит форматы %2 и %3: укажите --format.")
                       .arg(shownFile(project.file), storageFormatName(held.at(0)), storageFormatName(held.at(1))));
            return false;
        }
    }
    // A check says so in its own line.
    if (held.isEmpty() && request_.reportPath.isEmpty() && request_.mode != CommandLineMode::Check)
        fail(tr("В проекте (%1) нет ни одного формата: рассчитывать нечего.").arg(shownFile(project.file)));

    model.setPlanSettings(document.plan);
    for (const StorageFormat format : held) {
        if (only && format != *only)
            continue;
        const FormatInputs& inputs = document.inputs(format);
        model.setInputs(inputs);
        try {
            FormatOutcome run;
            run.run = model.calculate(format);
            run.settingsSource = project.settingsSources[storageFormatIndex(format)];
            outcome.formats.append(run);
        } catch (const CalculationError& error) {
            // A source number above zero blames that source; otherwise the database parameters are
            // searched for the cause.
            const QString field = error.sourceNumber() > 0 ? rejectedSourceField(inputs, error.sourceNumber())
                                                           : rejectedDatabaseField(inputs);
            QString where = error.sourceNumber() > 0
                ? tr("Формат %1, источник %2").arg(storageFormatName(format)).arg(error.sourceNumber())
                : tr("Формат %1, параметры базы данных").arg(storageFormatName(format));
            if (!field.isEmpty())
                where += QStringLiteral(" (%1)").arg(field);
            const QString message = where + QStringLiteral(": ") + QString::fromUtf8(error.what());
            // The file is named only when several projects are run, as the message would otherwise
            // not tell which one it concerns. The first rejected format ends the project, and
            // results of formats before it are dropped.
            refuse(outcome, InputsRejected,
                   request_.severalProjects() ? shownFile(project.file) + QStringLiteral(": ") + message : message,
                   field);
            return false;
        }
    }
    return true;
}

// The model must be the one calculate() has just filled, since the verdicts are read from its
// runs.
void CliRunner::checkCapacity(const LoadedProject& project, const SizingModel& model, ProjectOutcome& outcome)
{
    const PlanSettings& plan = project.document.plan;
    if (outcome.formats.isEmpty())
        return;
    // One capacity is enough to go on. Zero, negative numbers and NaN all count as not given.
    if (!(plan.diskCapacityGB > 0.0) && !(plan.ramCapacityGB > 0.0)) {
        refuse(outcome, UsageOrProjectError,
               tr("Ёмкость не проверить (%1): в проекте не заданы ни plan.diskCapacityGB, ни plan.ramCapacityGB; "
                  "укажите --disk-capacity или --ram-capacity.")
                   .arg(shownFile(project.file)),
               QStringLiteral("plan"));
        return;
    }
    // The plan view's own verdicts, from the same runs.
    PlanFigures figures;
    figures.read(model);
    figures.setPlanSettings(plan);
    for (FormatOutcome& format : outcome.formats) {
        const StorageFormat name = format.run.inputs.format;
        CapacityCheck check;
        check.plan = plan;
        check.disk = figures.diskVerdict(name);
        check.ram = figures.ramVerdict(name);
        check.diskText = figures.diskVerdictText(name);
        check.ramText = figures.ramVerdictText(name);
        // Exceeding sets a status but refuses nothing: the results stay and are printed. Disk and
        // RAM are tested separately below, so either or both may give a message.
        if (check.exceeds()) {
            outcome.status = moreSerious(outcome.status, CapacityExceeded);
            const QString prefix = request_.severalProjects() ? shownFile(project.file) + QStringLiteral(": ") : QString();
            for (const auto& [verdict, text] : {std::pair<const HeadroomVerdict*, const QString*>{&check.disk, &check.diskText},
                                                {&check.ram, &check.ramText}}) {
                if (verdict->status == HeadroomVerdict::Status::Exceeds)
                    fail(prefix + *text);
            }
        }
        // Stored whether or not the capacity suffices, so that the output and the report can show
        // a favourable verdict as well.
        format.capacity = check;
    }
}

// Writes the PDF for a single format. The target is checked first, so that a bad path gets its own
// message before the writer starts.
int CliRunner::writeReport(const FormatOutcome& format, const QString& projectName)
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
    // The absolute path is both checked and written, while messages quote the path as the user
    // typed it.
    if (!ReportPath::isValid(target.absoluteFilePath())) {
        fail(tr("Отчёт не записан: путь «%1» не подходит (нужно имя на .pdf без символов < > | ? * \" \\).")
                 .arg(path));
        return ReportNotWritten;
    }
    // There is no window to show a box over: the writer's reasons go to standard error.
    ReportPdfWriter writer;
    // Must be set before write(). On failure the user sees the writer's reason first and then the
    // general line below.
    writer.setFailureHandler([this](const ReportFailure& failure) { fail(failure.oneLine()); });
    // The first page and the PDF's title name the project, as the window's do.
    writer.setProjectName(projectName);
    writer.setSettingsNote(CliOutput::settingsSourceText(format.settingsSource, context_.settings) + QStringLiteral(": ")
                           + CliOutput::settingsValuesText(format.run.inputs));
    // With a capacity check the first page gives its verdict, as the window's report does.
    if (format.capacity)
        writer.setPlanSettings(format.capacity->plan);
    if (!writer.write(format.run, target.absoluteFilePath())) {
        fail(tr("Отчёт не записан: %1").arg(path));
        return ReportNotWritten;
    }
    return Done;
}

// Returns the process's exit status. Application objects are created per mode and before
// installTranslator(), and each lives until its mode's work has returned.
int runCommandLine(const CommandLineRequest& request, int& argc, char** argv)
{
    // Qt's log is main's (silent unless --verbose); every message of this mode goes to `err`.
    QFile out;
    QFile err;
    QFile in;
    // On the descriptors, not the C streams: a stream would take a failed
    // write into its buffer and report it to nobody.
    out.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    err.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    in.open(STDIN_FILENO, QIODevice::ReadOnly);
    setApplicationIdentity();

    // Answered before the language is looked up and without an application object, as the version
    // text goes out as it is.
    if (request.mode == CommandLineMode::Version)
        return printed(out, err, (CommandLine::versionText() + QLatin1Char('\n')).toUtf8());
    if (request.mode == CommandLineMode::Window)
        return CliRunner::UsageOrProjectError;

    // One rule for the whole program: --language, else the window's choice, else Russian.
    QString language = request.language;
    if (language.isEmpty())
        language = StoredRunSettings::rememberedLanguage();
    if (language.isEmpty())
        language = QStringLiteral("ru");

    if (request.mode == CommandLineMode::Help || request.mode == CommandLineMode::UsageError) {
        const QCoreApplication app(argc, argv);
        installTranslator(language);
        if (request.mode == CommandLineMode::Help)
            return printed(out, err, CommandLine::helpText().toUtf8());
        // Parsed again now that the messages' language is in place.
        const CommandLineRequest translated = CommandLine::parse(CommandLine::arguments(argc, argv));
        err.write((translated.error + QLatin1Char('\n')
                   + CliRunner::tr("Справка: LumetraCalculator --help") + QLatin1Char('\n'))
                      .toUtf8());
        return CliRunner::UsageOrProjectError;
    }

    if (request.mode == CommandLineMode::ImportSignals) {
        // The summary's language needs the application object's translator.
        const QCoreApplication app(argc, argv);
        installTranslator(language);
        return SignalImportRunner(request, err).run();
    }

    if (request.reportPath.isEmpty()) {
        // Only a translation needs the application object; the Russian run
        // does without and saves its start (locale, codecs).
        std::optional<QCoreApplication> app;
        // The object is held in the enclosing block, not in this one, so that it and the
        // translation last through run().
        if (language != QLatin1String("ru")) {
            app.emplace(argc, argv);
            installTranslator(language);
        }
        return CliRunner(request, out, err, in).run();
    }
    // The PDF needs a GUI application, never a display: the offscreen
    // platform whatever QT_QPA_PLATFORM or -platform say, so that no
    // platform plugin can abort for want of one.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    // Qt takes argc by reference and keeps using argv, so these arrays and guiArgc must outlive
    // app; they are declared before it and therefore destroyed after it. The user's own arguments
    // are not passed on, which keeps a -platform among them from taking effect. The count of 3
    // leaves out the closing nullptr.
    char platformOption[] = "-platform";
    char offscreen[] = "offscreen";
    char* guiArgv[] = {argv[0], platformOption, offscreen, nullptr};
    int guiArgc = 3;
    const QGuiApplication app(guiArgc, guiArgv);
    installTranslator(language);
    // Fonts can be registered only once the GUI application exists, and they must be in place
    // before the report is laid out.
    installProgramFonts();
    return CliRunner(request, out, err, in).run();
}
