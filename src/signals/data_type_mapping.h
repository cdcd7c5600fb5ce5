#pragma once

// A list's data type names mapped to the program's six rows ("bool",
// "int1", "int2", "int4", "int8", "string"), case ignored. Unknown names are
// never guessed; a bare "int8"/"uint8" (8 bits in many systems, 8 bytes
// here) is mapped only once the user has chosen its row.

#include "signals/list_columns.h"

#include <QCoreApplication>
#include <QMap>
#include <QString>
#include <QStringList>

// The user's choices: a type name (as normalisedName() gives it) and its
// row's key, or an empty key to leave its rows out.
using TypeChoices = QMap<QString, QString>;

class DataTypeMapping {
    Q_DECLARE_TR_FUNCTIONS(DataTypeMapping)
public:
    enum class Status { Mapped, Unknown, Ambiguous, LeftOut };
    struct Match {
        Status status = Status::Unknown;
        QString key; // the row's key when Mapped
        bool chosen = false; // by the user, not by the built-in table
        bool operator==(const Match& other) const
        {
            return status == other.status && key == other.key && chosen == other.chosen;
        }
    };

    // The built-in table for a kind of list (a server's tag export adds its names).
    explicit DataTypeMapping(ListKind kind = ListKind::Plain, TypeChoices choices = {});

    // Trimmed, lower case, inner blanks as one space.
    static QString normalisedName(QStringView name);
    // The program's six keys in its rows' order.
    static QStringList keys();

    Match match(QStringView name) const;

    // Why a row of that type is left out (translated), for the summary.
    static QString reason(const Match& match, const QString& name);

private:
    ListKind kind_;
    TypeChoices choices_;
};
