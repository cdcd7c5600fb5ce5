/*
 * Turns a format into its short name and back; parsing compares against storageFormatName, so both
 * directions share one spelling.
 */
#include "core/storage_format.h"

QString storageFormatName(StorageFormat format)
{
    return format == StorageFormat::Format4X ? QStringLiteral("4X") : QStringLiteral("3X");
}

std::optional<StorageFormat> storageFormatFromName(const QString& name)
{
    for (StorageFormat format : kStorageFormats) {
        if (name.compare(storageFormatName(format), Qt::CaseInsensitive) == 0)
            return format;
    }
    return std::nullopt;
}
