#pragma once

// The program's arguments, read before any application object exists: which
// mode to run (the window, help, version or a calculation) and its options.
// Qt's own options (-platform, -style, ...) are left to the application
// object and never count as unknown here.

#include "core/storage_format.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

enum class CommandLineMode { Window, Help, Version, Calculate, ImportSignals, UsageError };

enum class OutputKind { Text, Json, Csv };

// --import-signals: a signal list made into a project's sources.
struct SignalImportArguments {
    QString listFile;
    QString intoProject; // empty: a new project
    QString saveProject;
    QString sheet;
    QStringList columnMaps; // "FIELD=HEADER", checked by the parser
    QString defaultRate;    // a rate or a period; checked by the parser
};

struct CommandLineRequest {
    CommandLineMode mode = CommandLineMode::Window;
    QString projectFile; // window: the project to open (may be empty); calculate: a path or "-"
    std::optional<StorageFormat> format;
    OutputKind output = OutputKind::Text;
    bool outputGiven = false; // --output named; with --report the result is printed only then
    bool steps = false;
    bool strict = false; // refuse a project holding keys the format does not know
    QString reportPath;
    QString language = QStringLiteral("ru");
    bool verbose = false;
    bool platformGiven = false; // -platform among Qt's options
    QString error; // UsageError: what is wrong, translated
    SignalImportArguments import; // ImportSignals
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

    // "LumetraCalculator 1.0.0.0".
    static QString versionText();

    // The usage text in the current language.
    static QString helpText();
};
