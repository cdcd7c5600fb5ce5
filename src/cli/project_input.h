#pragma once

// How the command line reads a project: from a file, standard input, a pipe
// or a process substitution (all held to the reader's size), with the
// settings --settings chose for what the project leaves out, the --set
// changes made before the reader checks the file, and which settings each
// format's run will use.

#include "cli/command_line.h"
#include "core/project_file.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <optional>

class QIODevice;

// Where the settings of a format's run came from.
enum class SettingsSource {
    Project, // the project's own settings, every key
    Stored, // the window's settings.ini
    Defaults, // the program's built-in values
    File, // an INI file named by --settings file:PATH
    Mixed, // the project's own for some keys, the chosen settings for the others
};

// "project", "stored", "defaults", "file", "mixed": as scripts read them.
const char* settingsSourceName(SettingsSource source);

// The settings a project without its own takes, as --settings chose them.
struct ChosenSettings {
    SettingsSource source = SettingsSource::Stored; // Stored, Defaults or File
    QString file; // File: the path as given
    RunSettingsByFormat values;
};

struct LoadedProject {
    QString file; // as given on the command line
    QString name; // the project's name, else the file's base name; null for standard input and pipes
    ProjectDocument document;
    std::array<SettingsSource, 2> settingsSources{}; // by storageFormatIndex
    QStringList notes; // for standard error: keys the reader skipped, values it rounded
};

struct ProjectRefusal {
    QString message; // one line, translated, naming the file
    QString keyPath; // the key to blame, when one is
};

class ProjectInput {
    Q_DECLARE_TR_FUNCTIONS(ProjectInput)
public:
    // The settings --settings names; for file:PATH the file must be a
    // readable regular file of at most 1 MiB (the reason otherwise).
    static std::optional<ChosenSettings> chooseSettings(const CommandLineRequest& request, QString* reason);

    // strict: a project holding a key the format does not know is refused.
    ProjectInput(const ChosenSettings& settings, bool strict, QIODevice& standardInput);

    // Reads file ("-" for standard input) and applies the assignments in
    // their order. On refusal, the message names the file, and the option
    // whose value the reader refused.
    std::optional<LoadedProject> read(const QString& file, const QVector<InputAssignment>& assignments,
                                      ProjectRefusal* refusal);

private:
    // The bytes of a stream (standard input, a pipe, a FIFO), up to the reader's cap.
    std::optional<QByteArray> readStream(QIODevice& device, const QString& shownName, ProjectRefusal* refusal);

    ChosenSettings settings_;
    bool strict_ = false;
    QIODevice& standardInput_;
};
