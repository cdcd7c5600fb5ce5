/*
 * Describes the 4X input tab as a constant table for CalculationTabBase, with three numeric
 * parameters and one list of choices. The null range is what makes the base class build a combo
 * box for the record interval instead of a spin box. Values travel as doubles between the widgets
 * and FormatInputs through the two functions of a row.
 */
#include "ui/tabs/calculation_tab_4x.h"

namespace {

// Looked up under the same context that kLayout names; the two must stay equal.
const char* const kTitleText = QT_TRANSLATE_NOOP("CalculationTab4X", "Оценка объема базы данных версии 4x");

// The interval choices stand for the service overhead in bytes that each implies.
const FormatTabLayout kLayout{
    StorageFormat::Format4X,
    "CalculationTab4X",
    kTitleText,
    false,
    {
        {"chunkSize", QT_TRANSLATE_NOOP("CalculationTab4X", "Размер блока данных (chunk_size), МБ:"), "chunkSize",
         &InputRanges::kChunkSize, {}, 0,
         [](const FormatInputs& inputs) { return double(inputs.database4X.chunkSize); },
         [](FormatInputs& inputs, double value) { inputs.database4X.chunkSize = static_cast<int>(value); }},
        {"storageDepth", QT_TRANSLATE_NOOP("CalculationTab4X", "Глубина хранения (StorageDepth), суток:"),
         "storageDepth4X", &InputRanges::kStorageDepth4X, {}, 0,
         [](const FormatInputs& inputs) { return double(inputs.database4X.storageDepth); },
         [](FormatInputs& inputs, double value) { inputs.database4X.storageDepth = static_cast<int>(value); }},
        {"recordInterval", QT_TRANSLATE_NOOP("CalculationTab4X", "Примерный интервал между записями:"),
         "recordFrequency", nullptr,
         {
             {QT_TRANSLATE_NOOP("CalculationTab4X", "< ~250 мс"), 2},
             {QT_TRANSLATE_NOOP("CalculationTab4X", "< ~1 мин"), 3},
             {QT_TRANSLATE_NOOP("CalculationTab4X", "< ~4.5 ч"), 4},
             {QT_TRANSLATE_NOOP("CalculationTab4X", "> ~4.5 ч"), 5},
         },
         1, [](const FormatInputs& inputs) { return double(serviceOverhead(inputs.database4X.recordInterval)); },
         [](FormatInputs& inputs, double value) {
             // The two conversions must mirror each other: picking "< ~4.5 ч" passes 4 here, and
             // the read function must give 4 again for the list to find its item. An overhead that
             // is not in the list shows item 1, "< ~1 мин".
             inputs.database4X.recordInterval = recordIntervalFromOverhead(static_cast<int>(value));
         }},
        {"maxCacheSize", QT_TRANSLATE_NOOP("CalculationTab4X", "Максимальный размер кэша (max_size), МБ:"),
         "maxCacheSize", &InputRanges::kMaxCacheSize, {}, 0,
         [](const FormatInputs& inputs) { return double(inputs.database4X.maxCacheSize); },
         [](FormatInputs& inputs, double value) { inputs.database4X.maxCacheSize = static_cast<int>(value); }},
    },
};

} // namespace

CalculationTab4X::CalculationTab4X(QWidget* parent, SizingModel* model, Build build)
    : CalculationTabBase(kLayout, parent, model)
{
    // A tab made without Build::Now gets its widgets at the first buildContent() call.
    if (build == Build::Now)
        buildContent();
}
