#include "signals/xlsx_parts.h"

Q_LOGGING_CATEGORY(lcWorkbook, "lumetra.signals.workbook")

namespace XlsxParts {

// The next token, with a document type declaration refused.
bool nextToken(QXmlStreamReader& xml)
{
    if (xml.readNext() == QXmlStreamReader::DTD) {
        xml.raiseError(QStringLiteral("DTD"));
        return false;
    }
    return !xml.atEnd() && !xml.hasError();
}

bool isElement(const QXmlStreamReader& xml, const char* name)
{
    return xml.name() == QLatin1String(name);
}

// The relationship id attribute (r:id), whatever prefix its namespace has.
QString relationshipId(const QXmlStreamReader& xml)
{
    for (const QXmlStreamAttribute& attribute : xml.attributes()) {
        if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
            return attribute.value().toString();
    }
    return QString();
}

// Text of the <t> elements inside the current element (a shared or inline
// string), without phonetic runs; leaves the reader at its end.
QString stringItemText(QXmlStreamReader& xml)
{
    QString text;
    int depth = 1;
    int phonetic = 0;
    while (depth > 0 && nextToken(xml)) {
        if (xml.isStartElement()) {
            ++depth;
            if (isElement(xml, "rPh")) {
                ++phonetic;
            } else if (isElement(xml, "t")) {
                const QString part = xml.readElementText();
                --depth;
                if (phonetic == 0)
                    text += part;
            }
        } else if (xml.isEndElement()) {
            --depth;
            if (isElement(xml, "rPh"))
                --phonetic;
        }
    }
    return text;
}

// "AB12" → 27 (0-based column); -1 when no column is there.
int columnOfReference(QStringView reference)
{
    int column = 0;
    int letters = 0;
    for (QChar c : reference) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            column = column * 26 + (u - u'A' + 1);
        else if (u >= u'a' && u <= u'z')
            column = column * 26 + (u - u'a' + 1);
        else
            break;
        if (++letters > 3)
            return -1;
    }
    return letters == 0 ? -1 : column - 1;
}

} // namespace XlsxParts
