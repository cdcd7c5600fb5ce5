#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <optional>

// The two storage formats the calculator sizes; their names are part of the
// report file name, the project file and the command line.
enum class StorageFormat { Format4X, Format3X };

constexpr std::array<StorageFormat, 2> kStorageFormats = {StorageFormat::Format4X, StorageFormat::Format3X};

// The one way to index what is kept per format: the format's place in kStorageFormats.
constexpr std::size_t storageFormatIndex(StorageFormat format)
{
    return format == StorageFormat::Format4X ? 0 : 1;
}
static_assert(storageFormatIndex(kStorageFormats[0]) == 0 && storageFormatIndex(kStorageFormats[1]) == 1,
              "storageFormatIndex follows kStorageFormats");

// One entry per format, indexed by storageFormatIndex().
template <typename T>
using PerFormat = std::array<T, kStorageFormats.size()>;

// "4X" or "3X".
QString storageFormatName(StorageFormat format);

// The format named "4X" or "3X" (upper or lower case x), or nothing.
std::optional<StorageFormat> storageFormatFromName(const QString& name);
