/*
 * Translates an errno value into a reason a user can read. Callers pass the value as the failed
 * call left it, saved beforehand if other calls come in between.
 */
#include "core/file_error_text.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

QString fileErrorText(int error)
{
    switch (error) {
    case EROFS:
        return QCoreApplication::translate("FileErrorText", "файловая система доступна только для чтения");
    // A used-up quota is reported like a full disk.
    case ENOSPC:
    case EDQUOT:
        return QCoreApplication::translate("FileErrorText", "нет места на диске");
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("FileErrorText", "нет прав на запись");
    case ENOENT:
        return QCoreApplication::translate("FileErrorText", "каталог не существует");
    case ENOTDIR:
        return QCoreApplication::translate("FileErrorText", "на месте каталога находится файл");
    case ENAMETOOLONG:
        return QCoreApplication::translate("FileErrorText", "путь слишком длинный");
    default:
        // strerror answers in the locale's encoding, and its buffer may be reused by a later call,
        // so the text is converted at once.
        return QString::fromLocal8Bit(std::strerror(error));
    }
}
