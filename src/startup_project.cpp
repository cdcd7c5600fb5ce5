/*
 * Loads a project file into the window's model, or shows a warning and leaves the model untouched
 * when the read fails.
 */
#include "startup_project.h"

#include "main_window.h"
#include "project_file.h"
#include "sizing_model.h"
#include "stored_run_settings.h"

#include <QMessageBox>

void StartupProject::open(MainWindow& window, const QString& path)
{
    if (path.isEmpty())
        return;
    const ProjectFile::ReadResult read = ProjectFile::readFile(path, StoredRunSettings::read());
    if (!read.ok()) {
        QMessageBox::warning(&window, tr("Проект не открыт"),
                             tr("Файл «%1» не открыт:\n%2").arg(path, read.error.text()));
        return;
    }
    // Formats the file does not hold are skipped, so setInputs is never called for them.
    for (const StorageFormat format : kStorageFormats) {
        if (read.document->format(format).present)
            window.getModel()->setInputs(read.document->inputs(format));
    }
}
