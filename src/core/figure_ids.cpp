#include "core/figure_ids.h"

namespace {

struct FigureEntry {
    StorageFormat format;
    const char* id;
    const char* stepDescription;
    const char* resultName; // null when the step gives no result
};

// The id is the name the step's formula gives its figure; the 3X names in
// Cyrillic letters have a fixed Latin spelling of their own.
const FigureEntry kFigures[] = {
    {StorageFormat::Format4X, "PerDayVolumeSizeEstimation",
     "Среднесуточный объём данных (PerDayVolumeSizeEstimation)", nullptr},
    {StorageFormat::Format4X, "DataSizeEstimation", "Оценка объёма хранимых данных (DataSizeEstimation)", nullptr},
    {StorageFormat::Format4X, "ObjectFileSize", "Размер файла реестра объектов 'objects'", nullptr},
    {StorageFormat::Format4X, "TxLogUsedSpaceSizeEstimation",
     "Оценка размера журнала транзакций 'tx' (TxLogUsedSpaceSizeEstimation)", nullptr},
    {StorageFormat::Format4X, "ServiceSizeEstimation", "Оценка объёма служебных файлов (ServiceSizeEstimation)",
     "Размер служебных файлов (ServiceSizeEstimation)"},
    {StorageFormat::Format4X, "DatabaseSizeEstimation", "Общий объём базы данных (DatabaseSizeEstimation)",
     "Общий размер базы данных (DatabaseSizeEstimation)"},
    {StorageFormat::Format4X, "Vmax", "Верхняя граница оперативной памяти (Vmax)",
     "Оперативная память - верхняя граница (Vmax)"},
    {StorageFormat::Format4X, "TotalRAM", "Общий объем оперативной памяти", nullptr},
    {StorageFormat::Format4X, "MaxClusterMem", "Верхний предел потребляемого объема памяти блоком кластеризации",
     nullptr},

    {StorageFormat::Format3X, "PerDayValueHistorySize", "Суточный объем истории значений", nullptr},
    {StorageFormat::Format3X, "PerDayAlarmSize", "Суточный объем истории алармов", nullptr},
    {StorageFormat::Format3X, "TotalPerDayVolume", "Общий суточный объем данных", nullptr},
    {StorageFormat::Format3X, "PAR", "Размер архивного раздела (РАР)", "Архивный раздел (РАР)"},
    {StorageFormat::Format3X, "PHDAR", "Размер активного раздела (РХДАР)", "Активный раздел (РХДАР)"},
    {StorageFormat::Format3X, "RFOI", "Размер файла основного индекса (РФОИ)", "Файл основного индекса (РФОИ)"},
    {StorageFormat::Format3X, "RSDAO", "Служебные данные активных областей (РСДАО)",
     "Служебные данные активных областей (РСДАО)"},
    {StorageFormat::Format3X, "RHD", "Общий размер хранимых данных (РХД)", nullptr},
    {StorageFormat::Format3X, "RSD", "Общий размер служебных данных (РСД)", nullptr},
    {StorageFormat::Format3X, "ORBD", "Общий размер базы данных (ОРБД)", nullptr},
    {StorageFormat::Format3X, "D", "Объем дискового пространства без сжатия", nullptr},
    {StorageFormat::Format3X, "workset_cache_limit", "Предельный размер кэша рабочего множества активных разделов",
     nullptr},
    {StorageFormat::Format3X, "EQFS", "Оценки объема временного хранилища очереди данных", nullptr},
};

} // namespace

namespace FigureIds {

const char* stepIdText(StorageFormat format, const std::string& description)
{
    for (const FigureEntry& entry : kFigures) {
        if (entry.format == format && description == entry.stepDescription)
            return entry.id;
    }
    return "";
}

const char* resultIdText(StorageFormat format, const std::string& name)
{
    for (const FigureEntry& entry : kFigures) {
        if (entry.format == format && entry.resultName && name == entry.resultName)
            return entry.id;
    }
    return "";
}

QString stepId(StorageFormat format, const std::string& description)
{
    return QString::fromLatin1(stepIdText(format, description));
}

QString resultId(StorageFormat format, const std::string& name)
{
    return QString::fromLatin1(resultIdText(format, name));
}

} // namespace FigureIds
