#pragma once

#include <QString>

#include <array>
#include <optional>

// The two storage formats the calculator sizes; their names are part of the
// report file name, the project file and the command line.
enum class StorageFormat { Format4X, Format3X };

constexpr std::array<StorageFormat, 2> kStorageFormats = {StorageFormat::Format4X, StorageFormat::Format3X};

// "4X" or "3X".
QString storageFormatName(StorageFormat format);

// The format named "4X" or "3X" (upper or lower case x), or nothing.
std::optional<StorageFormat> storageFormatFromName(const QString& name);
