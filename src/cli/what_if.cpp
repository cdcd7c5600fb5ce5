#include "cli/what_if.h"

#include "core/project_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLocale>
#include <QRegularExpression>
#include <QVector>

#include <cmath>
#include <optional>

namespace {

// One piece of a key path: a key, or an index into an array ("[2]", "[*]").
struct PathStep {
    QString key; // empty for an index
    int index = -1; // -1 with every = true for "[*]"
    bool every = false;
    bool isIndex() const { return key.isEmpty(); }
};

// The path as typed up to and including step `last`, for messages.
QString spelledUpTo(const QVector<PathStep>& steps, int last)
{
    QString text;
    for (int i = 0; i <= last && i < steps.size(); ++i) {
        const PathStep& step = steps.at(i);
        if (!step.isIndex())
            text += (text.isEmpty() ? QString() : QStringLiteral(".")) + step.key;
        else
            text += step.every ? QStringLiteral("[*]") : QStringLiteral("[%1]").arg(step.index);
    }
    return text;
}

std::optional<QVector<PathStep>> parsePath(const QString& path)
{
    static const QRegularExpression piece(QStringLiteral("^([^.\\[\\]]+)((?:\\[(?:\\d+|\\*)\\])*)$"));
    static const QRegularExpression index(QStringLiteral("\\[(\\d+|\\*)\\]"));
    QVector<PathStep> steps;
    for (const QString& part : path.split(QLatin1Char('.'))) {
        const QRegularExpressionMatch match = piece.match(part);
        if (!match.hasMatch())
            return std::nullopt;
        steps.append({match.captured(1)});
        auto indexes = index.globalMatch(match.captured(2));
        while (indexes.hasNext()) {
            const QString value = indexes.next().captured(1);
            PathStep step;
            if (value == QLatin1String("*"))
                step.every = true;
            else {
                bool ok = false;
                step.index = value.toInt(&ok);
                if (!ok)
                    return std::nullopt;
            }
            steps.append(step);
        }
    }
    return steps;
}

// Every key a project file can hold, from the writer of a document with
// both formats and their settings: one place knows the format's keys.
const QJsonObject& keysOfTheFormat()
{
    static const QJsonObject keys = [] {
        QJsonObject root = ProjectFile::toJson(ProjectDocument()).object();
        root.insert(QStringLiteral("name"), QString());
        return root;
    }();
    return keys;
}

// The value as the key's kind wants it; text the kind cannot take stays
// text, which the reader then refuses with its own reason.
QJsonValue typedValue(const QJsonValue& kind, const QString& text)
{
    if (kind.isBool()) {
        if (text == QLatin1String("true"))
            return true;
        if (text == QLatin1String("false"))
            return false;
        return text;
    }
    if (kind.isDouble()) {
        bool ok = false;
        // As a field takes it: "," and "." both mean the decimal point.
        const double value = QLocale::c().toDouble(QString(text).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
        if (ok && std::isfinite(value))
            return value;
        return text;
    }
    return text;
}

class Assigner {
public:
    Assigner(const QVector<PathStep>& steps, const QJsonValue& value)
        : steps_(steps)
        , value_(value)
    {
    }

    // Sets the value under node from step i on; the reason when it cannot.
    QString assign(QJsonValue& node, int i) const
    {
        if (i == steps_.size()) {
            node = value_;
            return QString();
        }
        const PathStep& step = steps_.at(i);
        if (step.isIndex()) {
            QJsonArray array;
            if (node.isUndefined())
                array.append(QJsonObject()); // a format without "sources" has one source
            else if (!node.isArray())
                return QString(); // not what the file should hold there: the reader says so
            else
                array = node.toArray();
            if (!step.every && step.index >= array.size())
                return WhatIf::tr("%1 содержит элементов: %2 (номера с 0 по %3)")
                    .arg(spelledUpTo(steps_, i - 1))
                    .arg(array.size())
                    .arg(array.size() - 1);
            for (int element = 0; element < array.size(); ++element) {
                if (!step.every && element != step.index)
                    continue;
                QJsonValue child = array.at(element);
                const QString reason = assign(child, i + 1);
                if (!reason.isEmpty())
                    return reason;
                array.replace(element, child);
            }
            node = array;
            return QString();
        }
        QJsonObject object;
        if (!node.isUndefined() && !node.isObject())
            return QString(); // the reader refuses it with its own reason
        object = node.toObject();
        QJsonValue child = object.value(step.key);
        // A format the project does not hold is not brought in by one value.
        if (child.isUndefined() && i == 1 && steps_.first().key == QLatin1String("formats"))
            return WhatIf::tr("в проекте нет формата %1").arg(step.key);
        const QString reason = assign(child, i + 1);
        if (!reason.isEmpty())
            return reason;
        object.insert(step.key, child);
        node = object;
        return QString();
    }

private:
    const QVector<PathStep>& steps_;
    QJsonValue value_;
};

} // namespace

QString WhatIf::apply(QJsonObject& root, const InputAssignment& assignment)
{
    const std::optional<QVector<PathStep>> parsed = parsePath(assignment.path);
    if (!parsed || parsed->isEmpty() || parsed->first().isIndex())
        return tr("«%1» — не путь к ключу проекта (пример: formats.4X.sources[0].dataTypes.bool.count)")
            .arg(assignment.path);
    const QVector<PathStep>& steps = *parsed;
    if (steps.first().key == QLatin1String("type") || steps.first().key == QLatin1String("version"))
        return tr("ключ %1 описывает файл, а не проект, и не меняется").arg(steps.first().key);

    // The path must lead to a value of the format's own: a misspelt key would change nothing.
    QJsonValue known = keysOfTheFormat();
    for (int i = 0; i < steps.size(); ++i) {
        const PathStep& step = steps.at(i);
        if (step.isIndex()) {
            if (!known.isArray())
                return tr("%1 — не список; номер в скобках здесь не нужен").arg(spelledUpTo(steps, i - 1));
            known = known.toArray().at(0);
            continue;
        }
        if (known.isArray())
            return tr("%1 — список: укажите номер элемента, например %1[0], или [*] для всех")
                .arg(spelledUpTo(steps, i - 1));
        if (!known.isObject() || !known.toObject().contains(step.key))
            return tr("ключа %1 нет в формате проекта").arg(spelledUpTo(steps, i));
        known = known.toObject().value(step.key);
    }
    if (known.isObject() || known.isArray())
        return tr("%1 — раздел, а не значение: укажите ключ внутри него").arg(assignment.path);

    QJsonValue node = root;
    const QString reason = Assigner(steps, typedValue(known, assignment.value)).assign(node, 0);
    if (!reason.isEmpty())
        return reason;
    root = node.toObject();
    return QString();
}

bool WhatIf::touches(const InputAssignment& assignment, const QString& keyPath)
{
    QString pattern = QRegularExpression::escape(assignment.path);
    pattern.replace(QStringLiteral("\\[\\*\\]"), QStringLiteral("\\[\\d+\\]"));
    const QRegularExpression changed(QStringLiteral("^") + pattern + QStringLiteral("(?:$|[.\\[])"));
    return changed.match(keyPath).hasMatch();
}
