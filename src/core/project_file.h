#pragma once

// A sizing saved as a project: the inputs of both formats, the settings that
// entered their runs, what the window showed and the plan. The file is JSON
// (".lumetra"); docs/project-file-format.md describes every key. Knows no widget.

#include "core/plan_settings.h"
#include "core/sizing_inputs.h"
#include "core/storage_format.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The settings a run reads, one per format.
using RunSettingsByFormat = PerFormat<RunSettings>;

// Whether two settings give a format's runs the same figures: the other
// format's second size (identifier size for 4X, key section for 3X) does not count.
bool sameRunSettings(StorageFormat format, const RunSettings& a, const RunSettings& b);

// One format of a project.
struct ProjectFormat {
    // Whether the file holds "formats.<F>"; a new document holds both.
    bool present = true;
    // Whether the file holds "settings.<F>"; without it inputs.settings are
    // the stored settings the reader was given.
    bool hasSettings = true;
    // The format's sources, database and settings; defaults where keys are missing.
    FormatInputs inputs;

    bool operator==(const ProjectFormat& other) const;
    bool operator!=(const ProjectFormat& other) const { return !(*this == other); }
};

// What the window showed: the open tab and, per tab, the shown source as its
// 1-based position in the list (not its number).
struct ProjectView {
    StorageFormat tab = StorageFormat::Format4X;
    PerFormat<int> shownSource = {1, 1};

    int shown(StorageFormat format) const { return shownSource[storageFormatIndex(format)]; }
    bool operator==(const ProjectView& other) const { return tab == other.tab && shownSource == other.shownSource; }
    bool operator!=(const ProjectView& other) const { return !(*this == other); }
};

// A key of a file that the format does not know. The reader skips it and
// reads the rest; the caller says so (or, when asked to be strict, refuses).
struct ProjectUnknownKey {
    QString keyPath;    // "formats.4X.database.storageDepht"
    QString suggestion; // the closest known key at its place ("storageDepth"); empty when none is close

    // "formats.4X.database.storageDepht — возможно, storageDepth?" (translated)
    QString text() const;
    bool operator==(const ProjectUnknownKey& other) const
    {
        return keyPath == other.keyPath && suggestion == other.suggestion;
    }
};

struct ProjectDocument {
    ProjectDocument(); // what a new window holds, with the built-in settings

    // Empty when the project was given no name (the title then uses the file's base name).
    QString name;
    PerFormat<ProjectFormat> formats;
    ProjectView view;
    PlanSettings plan;
    // Key paths whose values the reader rounded to the field's precision, in file order.
    QStringList roundedKeys;
    // Keys the reader did not know, object by object in the order of the format.
    QVector<ProjectUnknownKey> unknownKeys;
    // The file's "comment" values, which any object may hold, by the object
    // that held them; written back there on save. A source's comment goes
    // with the source's number, so it stays with that source.
    QMap<QString, QJsonValue> comments;

    ProjectFormat& format(StorageFormat format) { return formats[storageFormatIndex(format)]; }
    const ProjectFormat& format(StorageFormat format) const { return formats[storageFormatIndex(format)]; }
    FormatInputs& inputs(StorageFormat format) { return this->format(format).inputs; }
    const FormatInputs& inputs(StorageFormat format) const { return this->format(format).inputs; }

    // Equal contents; roundedKeys, unknownKeys and comments are not compared.
    bool operator==(const ProjectDocument& other) const;
    bool operator!=(const ProjectDocument& other) const { return !(*this == other); }
};

// Why a file was refused. Nothing in it names the file: the caller adds that.
struct ProjectFileError {
    enum class Kind {
        Unreadable,     // cannot be read (missing, not a regular file, too large)
        NotJson,        // not JSON text
        NotAProject,    // JSON, but "type" is not a project's
        NewerVersion,   // written by a newer program
        MissingKey,     // a required key is absent
        WrongJsonType,  // e.g. a string where a number belongs
        OutOfRange,     // a number outside the field's range
        UnknownName,    // a name outside its list (interval class, tab)
        TooManySources, // more than 40 sources in a format (or none)
        DuplicateNumber,// two sources with the same number
        WriteFailed,    // saving failed
    };

    Kind kind = Kind::Unreadable;
    QString keyPath;      // e.g. "formats.3X.sources[4].dataTypes.int8.count"; empty for the whole file
    QString reason;       // translated
    QString allowedRange; // e.g. "0 … 10000000"; empty where no range applies

    // "key: reason. Allowed: range" (translated), for a box or standard error.
    QString text() const;
};

class ProjectFile {
    Q_DECLARE_TR_FUNCTIONS(ProjectFile)
public:
    static constexpr int kVersion = 1;
    static const QString kType;          // "lumetra-calculator-project"
    static const QString kFileExtension; // "lumetra"
    static const QString kMimeType;      // "application/x-lumetra-calculator-project"
    static constexpr qint64 kMaxFileSize = 8 * 1024 * 1024;

    struct ReadResult {
        std::optional<ProjectDocument> document;
        ProjectFileError error; // meaningful when document is empty
        bool ok() const { return document.has_value(); }
    };

    // Reads a project from its JSON bytes. storedSettings stand in for the
    // settings of a format the file gives none for (or keys it leaves out).
    static ReadResult read(const QByteArray& json, const RunSettingsByFormat& storedSettings);
    // Reads a project file; refuses what is not a regular file or is too large.
    static ReadResult readFile(const QString& path, const RunSettingsByFormat& storedSettings);

    // Every key of the document ("name" only when it is not empty); formats
    // and settings only where present / hasSettings.
    static QJsonDocument toJson(const ProjectDocument& document);
    // toJson as indented UTF-8 text.
    static QByteArray toBytes(const ProjectDocument& document);
    // Writes by FileWriting's rule: an old file (or a link's target) is
    // replaced only by a complete new one; a new file gets 0666 less the
    // umask. On failure returns the error (kind WriteFailed, with the reason).
    static std::optional<ProjectFileError> writeFile(const QString& path, const ProjectDocument& document);
};
