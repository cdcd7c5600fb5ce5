/*
 * Describes the 3X input tab as one constant table and passes it to CalculationTabBase, which
 * builds the widgets and moves the values. In each parameter row one function reads a value out of
 * FormatInputs as a double and another writes it back, so the base class needs no knowledge of the
 * 3X fields. Whole numbers up to the size of an int survive the trip through double exactly.
 */
#include "ui/tabs/calculation_tab_3x.h"

namespace {

const char* const kTitleText = QT_TRANSLATE_NOOP("CalculationTab3X", "Оценка объема базы данных версии 3x");

// QT_TRANSLATE_NOOP only marks the texts; the base class translates them when shown, under the
// context string given here, so that string and the one in the macros must stay equal. The flag
// after the title leaves the redundancy field enabled.
const FormatTabLayout kLayout{
    StorageFormat::Format3X,
    "CalculationTab3X",
    kTitleText,
    true,
    {
        {"storageDepth", QT_TRANSLATE_NOOP("CalculationTab3X", "Глубина хранения (StorageDepth), суток:"),
         "storageDepth3X", &InputRanges::kStorageDepth3X, {}, 0,
         [](const FormatInputs& inputs) { return double(inputs.database3X.storageDepth); },
         [](FormatInputs& inputs, double value) { inputs.database3X.storageDepth = static_cast<int>(value); }},
        {"activeStorageDepth",
         QT_TRANSLATE_NOOP("CalculationTab3X", "Глубина активного хранения (ActiveStorageDepth), суток:"),
         "activeStorageDepth", &InputRanges::kActiveStorageDepth, {}, 0,
         [](const FormatInputs& inputs) { return double(inputs.database3X.activeStorageDepth); },
         [](FormatInputs& inputs, double value) { inputs.database3X.activeStorageDepth = static_cast<int>(value); }},
        {"compressRatio", QT_TRANSLATE_NOOP("CalculationTab3X", "Коэффициент сжатия (CompressRatio):"),
         "compressRatio", &InputRanges::kCompressRatio, {}, 0,
         [](const FormatInputs& inputs) { return inputs.database3X.compressRatio; },
         [](FormatInputs& inputs, double value) { inputs.database3X.compressRatio = value; }},
        // The unit starts with a Latin "c"; the text is also its translation key.
        {"storageTime", QT_TRANSLATE_NOOP("CalculationTab3X", "Время хранения (T), cек:"), "storageTime",
         &InputRanges::kStorageTime, {}, 0,
         [](const FormatInputs& inputs) { return double(inputs.database3X.storageTime); },
         [](FormatInputs& inputs, double value) { inputs.database3X.storageTime = static_cast<int>(value); }},
        {"duration", QT_TRANSLATE_NOOP("CalculationTab3X", "Временной интервал (Duration), cек:"), "duration",
         &InputRanges::kDuration, {}, 0,
         [](const FormatInputs& inputs) { return double(inputs.database3X.duration); },
         [](FormatInputs& inputs, double value) { inputs.database3X.duration = static_cast<int>(value); }},
    },
};

} // namespace

CalculationTab3X::CalculationTab3X(QWidget* parent, SizingModel* model, Build build)
    : CalculationTabBase(kLayout, parent, model)
{
    // With any other Build value the tab stays empty until buildContent() is called; a second call
    // does nothing.
    if (build == Build::Now)
        buildContent();
}
