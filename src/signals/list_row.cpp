/*
 * Answers for cells by column number: a column outside the row, such as the -1 of a field without
 * a column, reads as empty Text.
 */
#include "signals/list_row.h"

bool ListRow::isEmpty() const
{
    for (const ListCell& cell : cells) {
        for (QChar c : cell.text) {
            if (!c.isSpace())
                return false;
        }
    }
    return true;
}

QString ListRow::text(int column) const
{
    if (column < 0 || column >= cells.size())
        return QString();
    return cells[column].text.trimmed();
}

ListCell::Kind ListRow::kind(int column) const
{
    if (column < 0 || column >= cells.size())
        return ListCell::Kind::Text;
    return cells[column].kind;
}
