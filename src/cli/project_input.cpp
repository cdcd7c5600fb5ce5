/*
 * Turns a path from the command line into a checked project document or a refusal. chooseSettings
 * supplies the settings the constructor takes; read then gathers the bytes, has ProjectFile check
 * them, applies the assignments to the JSON and has the result checked again. The document and the
 * reported settings sources therefore both reflect the assignments. Failures come back as an empty
 * optional, with the text in an out parameter that is written without a null check, so callers
 * must pass one.
 */
#include "cli/project_input.h"

#include "cli/what_if.h"
#include "storage/stored_run_settings.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Whether `object` holds every value `keys` has, at the same places.
bool holdsEvery(const QJsonObject& object, const QJsonObject& keys)
{
    // Only presence counts: a null or a value of the wrong type still holds its key. A section
    // must be an object as well and is searched in turn. Extra keys in the object make no
    // difference.
    for (auto key = keys.begin(); key != keys.end(); ++key) {
        const QJsonValue value = object.value(key.key());
        if (key.value().isObject()) {
            if (!value.isObject() || !holdsEvery(value.toObject(), key.value().toObject()))
                return false;
        } else if (value.isUndefined()) {
            return false;
        }
    }
    return true;
}

// Where each format's settings come from, by what the file holds under "settings".
std::array<SettingsSource, 2> settingsSources(const QJsonObject& root, SettingsSource chosen)
{
    // A default document, written out once, serves as the list of settings keys, so a key added to
    // the writer is expected here too.
    static const QJsonObject everyKey =
        ProjectFile::toJson(ProjectDocument()).object().value(QStringLiteral("settings")).toObject();
    const QJsonObject own = root.value(QStringLiteral("settings")).toObject();
    std::array<SettingsSource, 2> sources{};
    for (const StorageFormat format : kStorageFormats) {
        const QString name = storageFormatName(format);
        SettingsSource& source = sources[storageFormatIndex(format)];
        // Each format is judged alone. With --settings defaults, a project holding every 4X key
        // and no 3X section gives Project for 4X and Defaults for 3X; a 3X section with one key
        // missing gives Mixed.
        if (!own.value(name).isObject())
            source = chosen;
        else
            source = holdsEvery(own.value(name).toObject(), everyKey.value(name).toObject()) ? SettingsSource::Project
                                                                                            : SettingsSource::Mixed;
    }
    return sources;
}

} // namespace

const char* settingsSourceName(SettingsSource source)
{
    // There is no default case, so a compiler can warn when a new source has no word here.
    switch (source) {
    case SettingsSource::Project: return "project";
    case SettingsSource::Stored: return "stored";
    case SettingsSource::Defaults: return "defaults";
    case SettingsSource::File: return "file";
    case SettingsSource::Mixed: return "mixed";
    }
    return "";
}

std::optional<ChosenSettings> ProjectInput::chooseSettings(const CommandLineRequest& request, QString* reason)
{
    ChosenSettings chosen;
    switch (request.settings) {
    case SettingsChoice::Stored:
        chosen.source = SettingsSource::Stored;
        chosen.values = StoredRunSettings::read();
        return chosen;
    case SettingsChoice::Defaults:
        chosen.source = SettingsSource::Defaults;
        // The values are looked up by storageFormatIndex, so their order here has to match it.
        chosen.values = {RunSettings::defaults(StorageFormat::Format4X), RunSettings::defaults(StorageFormat::Format3X)};
        return chosen;
    case SettingsChoice::File:
        break;
    }
    // Named on purpose: unlike the stored file, a missing one is an error, not the defaults.
    chosen.source = SettingsSource::File;
    chosen.file = request.settingsFile;
    const QFileInfo info(chosen.file);
    QString why;
    // The first obstacle found gives the reason. Opening comes last because opening a FIFO can
    // wait for a writer, and isFile has turned it down by then.
    if (!info.exists())
        why = tr("файла нет");
    else if (!info.isFile())
        why = tr("это не обычный файл");
    else if (info.size() > StoredRunSettings::kMaxFileSize)
        why = tr("файл больше %1 МБ; файл настроек столько не занимает").arg(StoredRunSettings::kMaxFileSize >> 20);
    else {
        // Opened only to learn whether it can be read: the later call that reads the values hands
        // back no error to report.
        QFile file(chosen.file);
        if (!file.open(QIODevice::ReadOnly))
            why = file.errorString();
    }
    if (!why.isEmpty()) {
        *reason = tr("Настройки не прочитаны (--settings file:%1): %2").arg(chosen.file, why);
        return std::nullopt;
    }
    chosen.values = StoredRunSettings::read(chosen.file);
    return chosen;
}

// The settings are copied, but the input device is kept by reference and must outlive this object.
ProjectInput::ProjectInput(const ChosenSettings& settings, bool strict, QIODevice& standardInput)
    : settings_(settings)
    , strict_(strict)
    , standardInput_(standardInput)
{
}

std::optional<QByteArray> ProjectInput::readStream(QIODevice& device, const QString& shownName,
                                                   ProjectRefusal* refusal)
{
    // A pipe hands its data over in pieces; an empty read is its end.
    QByteArray bytes;
    while (bytes.size() <= ProjectFile::kMaxFileSize) {
        // Asking for up to one byte over the cap tells a full stream from one too long. With a cap
        // of 10 and 4 bytes read, the next request is for 7: reaching 11 ends the loop and
        // refuses, while stopping at 10 leads to one more, empty read and is accepted.
        const QByteArray piece = device.read(ProjectFile::kMaxFileSize + 1 - bytes.size());
        if (piece.isEmpty())
            break;
        bytes += piece;
    }
    if (bytes.size() > ProjectFile::kMaxFileSize) {
        refusal->message = tr("Проект не открыт (%1): больше %2 МБ").arg(shownName).arg(ProjectFile::kMaxFileSize >> 20);
        return std::nullopt;
    }
    return bytes;
}

std::optional<LoadedProject> ProjectInput::read(const QString& file, const QVector<InputAssignment>& assignments,
                                                ProjectRefusal* refusal)
{
    const bool fromStdin = file == QLatin1String("-");
    const QString shownName = fromStdin ? tr("стандартный ввод") : file;
    const QFileInfo info(file);
    // Pipes, process substitution and FIFOs read like standard input.
    const bool stream = fromStdin || (info.exists() && !info.isFile() && !info.isDir());
    // For the reader's errors, which can name a key. A failed open or an oversized stream sets the
    // message alone.
    const auto refuse = [&](const ProjectFileError& error) {
        refusal->message = tr("Проект не открыт (%1): %2").arg(shownName, error.text());
        refusal->keyPath = error.keyPath;
        return std::nullopt;
    };

    QByteArray bytes;
    if (fromStdin) {
        // On failure readStream has already filled in the refusal, so it is passed on as it
        // stands.
        const std::optional<QByteArray> read = readStream(standardInput_, shownName, refusal);
        if (!read)
            return std::nullopt;
        bytes = *read;
    } else if (stream) {
        QFile device(file);
        if (!device.open(QIODevice::ReadOnly)) {
            refusal->message = tr("Проект не открыт (%1): %2").arg(shownName, device.errorString());
            return std::nullopt;
        }
        const std::optional<QByteArray> read = readStream(device, shownName, refusal);
        if (!read)
            return std::nullopt;
        bytes = *read;
    } else {
        // Whatever stands in the way (missing, a folder, too large, unreadable),
        // the reader names it as the window would.
        const ProjectFile::ReadResult checked = ProjectFile::readFile(file, settings_.values);
        if (!checked.ok())
            return refuse(checked.error);
        // The check above gives back a document, but the assignments need the JSON itself, so the
        // file is read again. The limit keeps a file that has grown in between from filling
        // memory.
        QFile regular(file);
        if (!regular.open(QIODevice::ReadOnly)) {
            refusal->message = tr("Проект не открыт (%1): %2").arg(shownName, regular.errorString());
            return std::nullopt;
        }
        bytes = regular.read(ProjectFile::kMaxFileSize + 1);
    }

    // Reading before any assignment is applied separates faults in the file from faults in the
    // assigned values. For streams this is also the first check of the content.
    ProjectFile::ReadResult result = ProjectFile::read(bytes, settings_.values);
    if (!result.ok())
        return refuse(result.error);
    QJsonObject root = QJsonDocument::fromJson(bytes).object();

    if (!assignments.isEmpty()) {
        for (const InputAssignment& assignment : assignments) {
            // Each assignment works on the outcome of the ones before it, so when two set the same
            // key the later value stands. The first that cannot be applied ends the reading.
            const QString reason = WhatIf::apply(root, assignment);
            if (!reason.isEmpty()) {
                refusal->message = tr("Проект не открыт (%1): %2: %3").arg(shownName, assignment.option, reason);
                refusal->keyPath = assignment.path;
                return std::nullopt;
            }
        }
        result = ProjectFile::read(QJsonDocument(root).toJson(QJsonDocument::Compact), settings_.values);
        if (!result.ok()) {
            // The file was read before: the value of an assignment is to blame.
            QString option;
            for (const InputAssignment& assignment : assignments) {
                // There is no break, so the last assignment touching the key is named, as its
                // value is the one the reader saw. If a depth is set to 10 and then to abc, the
                // message shows the second option.
                if (WhatIf::touches(assignment, result.error.keyPath))
                    option = assignment.option;
            }
            // An assignment can also upset a key it does not touch. No option is named then.
            if (option.isEmpty())
                return refuse(result.error);
            refusal->message = tr("Проект не открыт (%1): %2: %3").arg(shownName, option, result.error.text());
            refusal->keyPath = result.error.keyPath;
            return std::nullopt;
        }
    }

    // An unnamed project in plans/site.v2.json is called site.v2. Paths under /dev/ and /proc/ get
    // no name, as /dev/fd/63 would otherwise yield 63.
    LoadedProject project;
    project.file = file;
    project.document = *result.document;
    // As the window's title: the file's base name unless the project has a name of its own.
    if (!project.document.name.isEmpty())
        project.name = project.document.name;
    else if (!stream && !file.startsWith(QLatin1String("/dev/")) && !file.startsWith(QLatin1String("/proc/")))
        project.name = info.completeBaseName();
    // Because root holds the assignments by now, setting one key of a format without its own
    // settings can turn its source from the chosen one into Mixed.
    project.settingsSources = settingsSources(root, settings_.source);
    if (!project.document.unknownKeys.isEmpty()) {
        QStringList keys;
        for (const ProjectUnknownKey& key : project.document.unknownKeys)
            keys.append(key.text());
        if (strict_) {
            refusal->message = tr("Проект не открыт (%1): ключи, которых нет в формате файла (--strict): %2")
                                   .arg(shownName, keys.join(QStringLiteral("; ")));
            // The refusal has room for one key, so the first stands for all; the message lists
            // every one.
            refusal->keyPath = project.document.unknownKeys.first().keyPath;
            return std::nullopt;
        }
        project.notes.append(tr("Ключи, которых нет в формате файла, пропущены (%1): %2")
                                 .arg(shownName, keys.join(QStringLiteral("; "))));
    }
    if (!project.document.roundedKeys.isEmpty())
        project.notes.append(tr("Значения округлены до точности полей (%1): %2")
                                 .arg(shownName, project.document.roundedKeys.join(QStringLiteral(", "))));
    return project;
}
