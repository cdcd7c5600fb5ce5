/*
 * Carries out a signal list import and returns its exit status. The project document is prepared
 * first, then the list is read, planned against the target format's inputs and applied, and the
 * file is written last, so an earlier refusal leaves the save path untouched. The stored settings
 * fill what a project leaves out and also start a format that is new to it.
 */
#include "cli/signal_import_runner.h"

#include "cli/cli_runner.h"
#include "core/project_file.h"
#include "signals/list_values.h"
#include "signals/signal_list_import.h"
#include "signals/signal_list_reader.h"
#include "storage/stored_run_settings.h"

#include <QFileInfo>
#include <QIODevice>
#include <QStringList>

// The request is copied, but the error device is kept by reference and must outlive the runner.
SignalImportRunner::SignalImportRunner(const CommandLineRequest& request, QIODevice& err)
    : request_(request)
    , err_(err)
{
}

void SignalImportRunner::fail(const QString& message)
{
    // Notes, the import summary and the closing success line pass through here too, so a call does
    // not by itself mean failure.
    err_.write((message + QLatin1Char('\n')).toUtf8());
}

int SignalImportRunner::run()
{
    const SignalImportArguments& arguments = request_.import;
    // With no format given the import goes to 4X, even into a project that holds only 3X.
    const StorageFormat format = request_.format.value_or(StorageFormat::Format4X);
    const RunSettingsByFormat stored = StoredRunSettings::read();

    // The project first: a refused --into costs no reading of a long list.
    ProjectDocument document;
    if (!arguments.intoProject.isEmpty()) {
        const ProjectFile::ReadResult read = ProjectFile::readFile(arguments.intoProject, stored);
        if (!read.ok()) {
            fail(tr("Проект не открыт (%1): %2").arg(arguments.intoProject, read.error.text()));
            return UsageOrUnreadable;
        }
        document = *read.document;
        // Said as --calculate says it (the same texts): the written project leaves these keys out.
        if (!document.unknownKeys.isEmpty()) {
            QStringList keys;
            for (const ProjectUnknownKey& key : document.unknownKeys)
                keys.append(key.text());
            if (request_.strict) {
                fail(CliRunner::tr("Проект не открыт (%1): ключи, которых нет в формате файла (--strict): %2")
                         .arg(arguments.intoProject, keys.join(QStringLiteral("; "))));
                return UsageOrUnreadable;
            }
            fail(CliRunner::tr("Ключи, которых нет в формате файла, пропущены (%1): %2")
                     .arg(arguments.intoProject, keys.join(QStringLiteral("; "))));
        }
        if (!document.roundedKeys.isEmpty())
            fail(CliRunner::tr("Значения округлены до точности полей (%1): %2")
                     .arg(arguments.intoProject, document.roundedKeys.join(QStringLiteral(", "))));
        // Both lists describe the reading of the old file and have been reported, so they are
        // emptied before the document is changed.
        document.roundedKeys.clear();
        document.unknownKeys.clear();
    } else {
        // A new project holds the imported format only, with the settings
        // the window's next run of it would use.
        for (const StorageFormat other : kStorageFormats) {
            ProjectFormat& part = document.format(other);
            part.present = other == format;
            part.inputs = FormatInputs::defaults(other);
            part.inputs.settings = stored[storageFormatIndex(other)];
        }
    }

    ListReadOptions options;
    options.sheet = arguments.sheet;
    for (const QString& map : arguments.columnMaps)
        ListColumns::addChoice(map, &options.columns); // checked by the parser
    const SignalList list = SignalListReader(options).read(arguments.listFile);
    // A list that cannot be read gives status 2; one that is read but turned down by the plan
    // gives 1.
    if (!list.ok()) {
        fail(tr("Список сигналов не прочитан (%1): %2").arg(arguments.listFile, list.error));
        return UsageOrUnreadable;
    }

    ImportRequest importRequest;
    importRequest.format = format;
    importRequest.mode = ImportMode::Replace;
    if (!arguments.defaultRate.isEmpty())
        importRequest.defaultRate = ListValues::parseRateOrPeriod(arguments.defaultRate);

    // A reference into document, so the changes below reach the file that is written.
    ProjectFormat& target = document.format(format);
    // A format the project lacks starts from a new tab's inputs.
    if (!target.present) {
        target.present = true;
        target.inputs = FormatInputs::defaults(format);
        target.inputs.settings = stored[storageFormatIndex(format)];
    }
    const SignalListImport plan = SignalListImport::plan(list, target.inputs, importRequest);
    // Printed before the check, so that a refused list gets its summary too.
    fail(plan.summary(list));
    if (!plan.ok())
        return ListRefused;

    // The plan was made against these same inputs, so they must not change between the two calls.
    target.inputs = plan.applied(target.inputs);
    // A project from --into may bring a view of another tab or of a source that is gone after the
    // import, so both are set anew.
    document.view.tab = format;
    document.view.shownSource[storageFormatIndex(format)] = 1;

    // A filled optional means failure here. The --into project keeps its content unless the save
    // path names the same file.
    if (const std::optional<ProjectFileError> error = ProjectFile::writeFile(request_.saveProjectPath, document)) {
        fail(tr("Проект не записан (%1): %2").arg(request_.saveProjectPath, error->text()));
        return ProjectNotWritten;
    }
    fail(tr("Проект записан: %1").arg(request_.saveProjectPath));
    return Done;
}
