/*
 * Opens an XLSX file as a zip archive, gathers what is needed to make sense of its cells, and
 * hands out the rows of one sheet at a time. open() checks the declared sizes first, then follows
 * the relationships from the package to the main part and on to the sheet list, shared strings and
 * styles, each step using names found earlier. The results stay in Parts, which rows() lends by
 * pointer to the row source it returns. A failure in open() drops Parts and keeps the reason in
 * error_, so rows() works only after an open() that returned true.
 */
#include "signals/xlsx_workbook.h"

#include "signals/xlsx_parts.h"
#include "signals/xlsx_sheet_rows.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QVector>
#include <QXmlStreamReader>

#include <zip.h>

#include <vector>

using namespace XlsxParts;

namespace {

// zip_discard closes the archive without writing anything back.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;


} // namespace

// Scans the first section of a format code for date and time letters outside literals. An "m" may
// be a month or minutes, so it is only noted and judged at the end: "mm:ss" has a time letter and
// gives Time, "mm.yy" gives Date, "0.00" gives Number. A code with both, such as "dd.mm.yy hh:mm",
// counts as Date.
ListCell::Kind XlsxWorkbook::numberFormatKind(const QString& code)
{
    bool date = false;
    bool time = false;
    bool month = false;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (c == QLatin1Char('"')) {
            i = code.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote leaves i at -1; going on would start the scan again from the first
            // character, without end.
            if (i < 0)
                break;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // The character after one of these marks is a literal, a width or a fill, so the "d"
            // in "\d" is not a day.
            ++i;
        } else if (c == QLatin1Char('[')) {
            const int end = code.indexOf(QLatin1Char(']'), i);
            if (end < 0)
                break;
            // Brackets holding nothing but h, m or s, such as "[h]" or "[mm]", are elapsed time.
            // Others, such as "[Red]", are passed over whole, or the "d" of the colour would make
            // the format a date.
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            if (!inside.isEmpty()
                && (inside.count(QLatin1Char('h')) == inside.size() || inside.count(QLatin1Char('m')) == inside.size()
                    || inside.count(QLatin1Char('s')) == inside.size()))
                time = true;
            i = end;
        } else if (c == QLatin1Char('y') || c == QLatin1Char('d')) {
            date = true;
        } else if (c == QLatin1Char('h') || c == QLatin1Char('s')) {
            time = true;
        } else if (c == QLatin1Char('m')) {
            month = true;
        } else if (c == QLatin1Char(';')) {
            break; // the first section decides
        }
    }
    // Decided only after the scan, because the time letter that turns "m" into minutes may come
    // after it.
    if (date || (month && !time))
        return ListCell::Kind::Date;
    return time ? ListCell::Kind::Time : ListCell::Kind::Number;
}

namespace {

// The built-in number formats that are dates or times (ids of the file format).
ListCell::Kind kindOfBuiltInFormat(int id)
{
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return ListCell::Kind::Time;
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return ListCell::Kind::Date;
    // Ids outside the ranges fall here too, among them the 0 that toInt() gives for a missing or
    // unreadable id.
    return ListCell::Kind::Number;
}

// "xl/workbook.xml" gives "xl"; a part at the root of the archive gives an empty string.
QString partFolder(const QString& part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

// Turns a relationship target into an archive entry name. A leading slash means the package root
// and is dropped, as entry names have none; other targets are relative to the folder: "xl" with
// "../a.xml" gives "a.xml".
QString resolvePart(const QString& folder, const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(folder.isEmpty() ? target : folder + QLatin1Char('/') + target);
}

// The relationships of "xl/workbook.xml" are in "xl/_rels/workbook.xml.rels"; those of a root part
// "a.xml" are in "_rels/a.xml.rels".
QString relationshipsOf(const QString& part)
{
    const QString folder = partFolder(part);
    const QString file = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") + file
        + QStringLiteral(".rels");
}

} // namespace

// Owns the open archive and the tables read from it. Row sources keep plain pointers into both, so
// this must outlive them and the tables must not change once open() is done.
struct XlsxWorkbook::Parts {
    ZipHandle archive;
    QString workbook;
    QStringList sheetNames;
    // Same order and length as sheetNames: one index serves both.
    QStringList sheetParts;
    // The shared strings one after another, and where each starts (one more
    // entry at the end), so a list of many distinct tags stays one block.
    QString strings;
    // String i runs from entry i to entry i + 1: "ab", "" and "cde" give 0, 2, 2, 5. The initial 0
    // makes this hold from the first string on.
    std::vector<int> stringStarts{0};
    QVector<ListCell::Kind> styleKinds; // by cell style index

    // Negative when there is no such entry. An exact match goes first; only then is letter case
    // ignored, for archives whose entry names differ in case from the relationships.
    qint64 entryIndex(const QString& name) const
    {
        const QByteArray encoded = name.toUtf8();
        zip_int64_t index = zip_name_locate(archive.get(), encoded.constData(), 0);
        if (index < 0)
            index = zip_name_locate(archive.get(), encoded.constData(), ZIP_FL_NOCASE);
        return index;
    }
    int stringCount() const { return int(stringStarts.size()) - 1; }
};

XlsxWorkbook::XlsxWorkbook(UnpackLimits limits, SheetSplitting splitting) : limits_(limits), splitting_(splitting) {}

XlsxWorkbook::~XlsxWorkbook() = default;

// Compares only the leading signature: that of a first zip entry, or that of the end record with
// which an empty archive begins.
bool XlsxWorkbook::looksLikeArchive(const QByteArray& head)
{
    return head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06");
}

// Returns false so that open() can leave with it directly. Dropping parts_ closes the archive and
// makes sheetNames() and rows() behave as if nothing were open.
bool XlsxWorkbook::fail(const QString& reason)
{
    error_ = reason;
    qCInfo(lcWorkbook).noquote() << "workbook refused:" << reason;
    parts_.reset();
    return false;
}

// Replaces whatever was open before, so row sources from an earlier open() must be gone by now.
// Sheets are only listed here; a sheet whose part is absent is noticed in rows().
bool XlsxWorkbook::open(const QString& path)
{
    parts_ = std::make_unique<Parts>();
    error_.clear();
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!archive) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, code);
        // The text is copied before zip_error_fini, which may free it.
        const QString reason = QString::fromUtf8(zip_error_strerror(&zipError));
        zip_error_fini(&zipError);
        return fail(tr("Файл не читается как книга XLSX: %1.").arg(reason));
    }
    parts_->archive.reset(archive);

    // What the archive says it unpacks to, before anything is unpacked.
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    if (entries < 0 || entries > limits_.maxEntries)
        return fail(tr("В архиве слишком много частей (%1): файл отклонён.").arg(entries));
    qint64 total = 0;
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // An entry without a stated size is refused, since the total could not be checked.
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            return fail(tr("Книга XLSX повреждена: часть %1 не читается.").arg(i + 1));
        // total never passes maxTotalBytes, so the subtraction cannot go negative, while adding
        // first could overflow. With a limit of 100 and 70 counted, an entry of 30 passes and one
        // of 31 is refused.
        if (stat.size > zip_uint64_t(limits_.maxPartBytes) || stat.size > zip_uint64_t(limits_.maxTotalBytes - total))
            return fail(tr("Часть архива %1 распаковывается в слишком большой объём: файл отклонён.")
                            .arg(QString::fromUtf8(stat.name)));
        total += qint64(stat.size);
    }

    // Calls visit at each start element of a part. An absent part counts as success unless it is
    // required, and visit is then not called.
    const auto readPart = [this](const QString& name, bool required, const auto& visit) -> bool {
        const qint64 index = parts_->entryIndex(name);
        if (index < 0) {
            if (required)
                return fail(tr("Книга XLSX неполна: нет части %1.").arg(name));
            return true;
        }
        PartReader reader(parts_->archive.get(), index, name, limits_.maxPartBytes);
        while (nextToken(reader.xml())) {
            if (reader.xml().isStartElement())
                visit(reader.xml());
        }
        // nextToken() returns false at the end of the part as well as on an error, so the reader
        // has to be asked which it was.
        const QString failure = reader.failure();
        return failure.isEmpty() ? true : fail(failure);
    };

    // The main part, as the package's relationships name it.
    parts_->workbook = QStringLiteral("xl/workbook.xml");
    // Only the end of the type is compared, because the transitional and strict forms of the
    // format differ in what precedes it. Without a match the usual name set above stays.
    if (!readPart(QStringLiteral("_rels/.rels"), false, [this](QXmlStreamReader& xml) {
            if (isElement(xml, "Relationship")
                && xml.attributes().value(QLatin1String("Type")).endsWith(QLatin1String("/officeDocument")))
                parts_->workbook = resolvePart(QString(), xml.attributes().value(QLatin1String("Target")).toString());
        }))
        return false;

    const QString folder = partFolder(parts_->workbook);
    QHash<QString, QString> targets;
    QString sharedStrings, styles;
    if (!readPart(relationshipsOf(parts_->workbook), false, [&](QXmlStreamReader& xml) {
            if (!isElement(xml, "Relationship"))
                return;
            const QString target = resolvePart(folder, xml.attributes().value(QLatin1String("Target")).toString());
            const QStringRef type = xml.attributes().value(QLatin1String("Type"));
            targets.insert(xml.attributes().value(QLatin1String("Id")).toString(), target);
            if (type.endsWith(QLatin1String("/sharedStrings")))
                sharedStrings = target;
            else if (type.endsWith(QLatin1String("/styles")))
                styles = target;
        }))
        return false;

    QStringList sheetIds;
    if (!readPart(parts_->workbook, true, [&](QXmlStreamReader& xml) {
            if (isElement(xml, "sheet")) {
                parts_->sheetNames.append(xml.attributes().value(QLatin1String("name")).toString());
                // Appended even when empty, to keep the ids in step with the names.
                sheetIds.append(relationshipId(xml));
            }
        }))
        return false;
    if (parts_->sheetNames.isEmpty())
        return fail(tr("В книге XLSX нет ни одного листа."));
    for (int i = 0; i < sheetIds.size(); ++i) {
        QString part = targets.value(sheetIds[i]);
        // A sheet with no usable relationship gets the conventional name by its position: the
        // first becomes "xl/worksheets/sheet1.xml" when the folder is "xl".
        if (part.isEmpty())
            part = folder + QStringLiteral("/worksheets/sheet%1.xml").arg(i + 1);
        parts_->sheetParts.append(part);
    }

    if (sharedStrings.isEmpty() && parts_->entryIndex(folder + QStringLiteral("/sharedStrings.xml")) >= 0)
        sharedStrings = folder + QStringLiteral("/sharedStrings.xml");
    if (!sharedStrings.isEmpty()) {
        const qint64 index = parts_->entryIndex(sharedStrings);
        // A named but absent part leaves the table without strings; a cell that refers to one then
        // fails while its row is read.
        if (index >= 0) {
            PartReader reader(parts_->archive.get(), index, sharedStrings, limits_.maxPartBytes);
            QXmlStreamReader& xml = reader.xml();
            while (nextToken(xml)) {
                if (xml.isStartElement() && isElement(xml, "si")) {
                    parts_->strings += stringItemText(xml);
                    // Added for an empty string too, since cells refer to strings by position.
                    parts_->stringStarts.push_back(parts_->strings.size());
                }
            }
            const QString failure = reader.failure();
            if (!failure.isEmpty())
                return fail(failure);
        }
    }

    if (!styles.isEmpty()) {
        QHash<int, QString> customFormats;
        // "xf" elements also occur outside "cellXfs", but a cell's style index counts only those
        // inside it.
        bool inCellFormats = false;
        QVector<int> formatIds;
        const qint64 index = parts_->entryIndex(styles);
        if (index >= 0) {
            PartReader reader(parts_->archive.get(), index, styles, limits_.maxPartBytes);
            QXmlStreamReader& xml = reader.xml();
            while (nextToken(xml)) {
                if (xml.isStartElement()) {
                    if (isElement(xml, "numFmt"))
                        customFormats.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                                             xml.attributes().value(QLatin1String("formatCode")).toString());
                    else if (isElement(xml, "cellXfs"))
                        inCellFormats = true;
                    else if (inCellFormats && isElement(xml, "xf"))
                        formatIds.append(xml.attributes().value(QLatin1String("numFmtId")).toInt());
                } else if (xml.isEndElement() && isElement(xml, "cellXfs")) {
                    inCellFormats = false;
                }
            }
            const QString failure = reader.failure();
            if (!failure.isEmpty())
                return fail(failure);
        }
        // Resolved after the whole part is read, so the order of its sections does not matter. A
        // format defined in the file wins over the built-in one with the same id. Ids 0, 14 and
        // 164, with 164 defined as "[h]:mm", give Number, Date and Time, and a cell of style 2 is
        // a Time.
        for (int id : formatIds) {
            const auto custom = customFormats.constFind(id);
            parts_->styleKinds.append(custom != customFormats.cend() ? XlsxWorkbook::numberFormatKind(*custom)
                                                                     : kindOfBuiltInFormat(id));
        }
    }
    return true;
}

QStringList XlsxWorkbook::sheetNames() const
{
    return parts_ ? parts_->sheetNames : QStringList();
}

// An empty name means the first sheet, which exists because open() refuses a book without sheets.
// On failure the result is null and error_ says why. The source returned uses this workbook's
// archive and tables, so it must be gone before the workbook is reopened or destroyed, and before
// another sheet is read.
std::unique_ptr<ListRowSource> XlsxWorkbook::rows(const QString& name)
{
    if (!parts_) {
        // After a failed open() its own reason is kept.
        if (error_.isEmpty())
            error_ = tr("Книга XLSX не открыта.");
        return nullptr;
    }
    int sheet = 0;
    if (!name.isEmpty()) {
        sheet = parts_->sheetNames.indexOf(name);
        if (sheet < 0) {
            error_ = tr("В книге нет листа «%1». Листы: %2.").arg(name, parts_->sheetNames.join(QStringLiteral(", ")));
            return nullptr;
        }
    }
    const QString part = parts_->sheetParts[sheet];
    const qint64 index = parts_->entryIndex(part);
    if (index < 0) {
        error_ = tr("Книга XLSX неполна: нет части %1.").arg(part);
        return nullptr;
    }
    const XlsxParts::SheetLookups lookups{&parts_->strings, &parts_->stringStarts, &parts_->styleKinds};
    return XlsxParts::sheetRows(parts_->archive.get(), index, part, limits_.maxPartBytes, lookups, splitting_);
}
