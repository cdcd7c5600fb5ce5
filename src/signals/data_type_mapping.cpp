/*
 * Turns a list's type name into the key of a program row by trying, in order, the user's choices,
 * the tag export names, the plain names and the ambiguous ones. The tables, the choices and the
 * looked-up name are compared exactly, so all of them have to be in the form normalisedName()
 * gives. match() reports the outcome as a status, and reason() turns that status into the text for
 * a skipped row.
 */
#include "signals/data_type_mapping.h"

#include "core/data_type_table.h"

namespace {

// A name written here with a capital or a double blank would match nothing, as the lookup compares
// it as it stands.
struct TypeEntry {
    const char* key;
    std::initializer_list<const char16_t*> names; // normalised
};

// Controller and programming-language names, and the program's own rows.
const TypeEntry kPlainTypes[] = {
    {"bool", {u"bool", u"boolean", u"bit", u"digital"}},
    {"int1", {u"sint", u"usint", u"byte", u"sbyte", u"int8_t", u"uint8_t", u"int1", u"uint1", u"int1/uint1"}},
    {"int2", {u"int", u"uint", u"word", u"int16", u"uint16", u"short", u"int2", u"uint2", u"int2/uint2"}},
    {"int4",
     {u"dint", u"udint", u"dword", u"real", u"int32", u"uint32", u"float", u"float32", u"single", u"int4", u"uint4",
      u"int4/uint4/float"}},
    {"int8",
     {u"lint", u"ulint", u"lword", u"lreal", u"int64", u"uint64", u"double", u"float64", u"int8/uint8/double",
      u"int8/uint8/dooble"}},
    {"string", {u"string", u"wstring", u"text", u"строка"}},
};

// The names of a server's tag export, looked at before the plain ones.
const TypeEntry kTagExportTypes[] = {
    {"bool", {u"boolean"}},
    {"int1", {u"char", u"byte"}},
    {"int2", {u"short", u"word", u"bcd"}},
    {"int4", {u"long", u"dword", u"float", u"lbcd"}},
    {"int8", {u"llong", u"qword", u"double", u"date"}},
    {"string", {u"string"}},
};

// Looked at after both tables, so a name added to one of them would stop being ambiguous.
const char16_t* const kAmbiguousNames[] = {u"int8", u"uint8"};

// The first entry holding the name wins; an empty string means that the table does not know it.
template <std::size_t N>
QString keyIn(const TypeEntry (&table)[N], const QString& name)
{
    for (const TypeEntry& entry : table) {
        for (const char16_t* candidate : entry.names) {
            if (name == QStringView(candidate))
                return QString::fromLatin1(entry.key);
        }
    }
    return QString();
}

} // namespace

DataTypeMapping::DataTypeMapping(ListKind kind, TypeChoices choices) : kind_(kind)
{
    // Choices may come with any case and spacing, as the user typed them.
    for (auto it = choices.cbegin(); it != choices.cend(); ++it)
        choices_.insert(normalisedName(it.key()), it.value());
}

// For example, "  Data   BLOCK " becomes "data block".
QString DataTypeMapping::normalisedName(QStringView name)
{
    return name.toString().simplified().toLower();
}

QStringList DataTypeMapping::keys()
{
    QStringList keys;
    for (const DataTypeConfig& config : kDataTypeConfigs4X)
        keys.append(config.key);
    return keys;
}

// The kind of list adds names but takes none away: "long" is int4 in a tag export and Unknown in a
// plain list, while "bool" is found in both.
DataTypeMapping::Match DataTypeMapping::match(QStringView name) const
{
    const QString normalised = normalisedName(name);
    Match result;
    const auto choice = choices_.constFind(normalised);
    if (choice != choices_.cend()) {
        // Set before the key is looked at: a choice whose key is not among keys() stays Unknown
        // and chosen, and does not fall back to the built-in tables.
        result.chosen = true;
        if (choice->isEmpty()) {
            result.status = Status::LeftOut;
        } else if (keys().contains(*choice)) {
            result.status = Status::Mapped;
            result.key = *choice;
        }
        return result;
    }
    QString key;
    if (kind_ == ListKind::ServerTagExport)
        key = keyIn(kTagExportTypes, normalised);
    if (key.isEmpty())
        key = keyIn(kPlainTypes, normalised);
    if (!key.isEmpty()) {
        result.status = Status::Mapped;
        result.key = key;
        return result;
    }
    for (const char16_t* ambiguous : kAmbiguousNames) {
        if (normalised == QStringView(ambiguous))
            result.status = Status::Ambiguous;
    }
    return result;
}

// Shows the name as the caller passes it, not its normalised form. A blank name gets its own text,
// since quoting it would show nothing.
QString DataTypeMapping::reason(const Match& match, const QString& name)
{
    switch (match.status) {
    case Status::Mapped:
        return QString();
    case Status::Unknown:
        return name.trimmed().isEmpty() ? tr("тип данных не указан") : tr("неизвестный тип данных «%1»").arg(name);
    case Status::Ambiguous:
        return tr("тип «%1» неоднозначен (8 бит или 8 байт): выберите для него строку").arg(name);
    case Status::LeftOut:
        return tr("тип «%1» исключён из импорта").arg(name);
    }
    return QString();
}
