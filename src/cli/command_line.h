#pragma once

// The program's arguments, read before any application object exists: which
// mode to run (the window, help, version, a calculation, a check or a
// comparison) and its options. Qt's own options (-platform, -style, ...) are
// left to the application object and never count as unknown here.

#include "core/storage_format.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

enum class CommandLineMode { Window, Help, Version, Calculate, Check, Compare, ImportSignals, UsageError };

enum class OutputKind { Text, Json, Csv };

// The settings a project without its own settings uses.
enum class SettingsChoice { Stored, Defaults, File };

// One input changed before the run: a key path of the project file and the
// value as typed ("formats.4X.database.storageDepth", "365").
struct InputAssignment {
    QString path;
    QString value;
    QString option; // as the user wrote it, for messages: "--set PATH=VALUE", "--disk-capacity 500"
};

// --import-signals: a signal list made into a project's sources.
struct SignalImportArguments {
    QString listFile;
    QString intoProject; // empty: a new project
    QString sheet;
    QStringList columnMaps; // "FIELD=HEADER", checked by the parser
    QString defaultRate;    // a rate or a period; checked by the parser
};

struct CommandLineRequest {
    CommandLineMode mode = CommandLineMode::Window;
    QString projectFile; // window: the project to open (may be empty)
    QStringList projectFiles; // calculate, check: one or more paths or "-"; compare: two
    std::optional<StorageFormat> format;
    OutputKind output = OutputKind::Text;
    bool outputGiven = false; // --output named; with --report the result is printed only then
    bool steps = false;
    bool strict = false; // refuse a project holding keys the format does not know
    QString reportPath;
    QString saveProjectPath;
    SettingsChoice settings = SettingsChoice::Stored;
    QString settingsFile; // SettingsChoice::File
    QVector<InputAssignment> assignments; // --set, in the order given
    bool checkCapacity = false;
    // --disk-capacity, --ram-capacity and --keep-free as assignments of the plan's keys.
    QVector<InputAssignment> capacities;
    // "ru" or "en" as --language gave it; empty when not given (then the
    // choice the window remembers, else Russian).
    QString language;
    bool verbose = false;
    bool platformGiven = false; // -platform among Qt's options
    QString error; // UsageError: what is wrong, translated
    SignalImportArguments import; // ImportSignals; the project is written to saveProjectPath

    bool severalProjects() const { return projectFiles.size() > 1; }
};

class CommandLine {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
public:
    // arguments[0] is the program. Needs no application object.
    static CommandLineRequest parse(const QStringList& arguments);

    // argv as text, decoded the way Qt decodes it (the locale's 8-bit codec).
    static QStringList arguments(int argc, char* argv[]);

    // The arguments without Qt's own options and their values.
    static QStringList withoutQtOptions(const QStringList& arguments, bool* platformGiven = nullptr);

    // Names under which a project is read from standard input.
    static bool namesStandardInput(const QString& path);

    // "LumetraCalculator 1.0.0.0".
    static QString versionText();

    // The usage text in the current language.
    static QString helpText();
};
