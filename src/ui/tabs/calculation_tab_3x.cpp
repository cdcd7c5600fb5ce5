#include "ui/tabs/calculation_tab_3x.h"

#include "ui/widgets/range_spin_box.h"
#include "ui/widgets/tooltips_manager.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

const char* const kTitleText = QT_TRANSLATE_NOOP("CalculationTab3X", "Оценка объема базы данных версии 3x");
const char* const kStorageDepthText =
    QT_TRANSLATE_NOOP("CalculationTab3X", "Глубина хранения (StorageDepth), суток:");
const char* const kActiveStorageDepthText =
    QT_TRANSLATE_NOOP("CalculationTab3X", "Глубина активного хранения (ActiveStorageDepth), суток:");
const char* const kCompressRatioText = QT_TRANSLATE_NOOP("CalculationTab3X", "Коэффициент сжатия (CompressRatio):");
// The unit starts with a Latin "c"; the text is also its translation key.
const char* const kStorageTimeText = QT_TRANSLATE_NOOP("CalculationTab3X", "Время хранения (T), cек:");
const char* const kDurationText = QT_TRANSLATE_NOOP("CalculationTab3X", "Временной интервал (Duration), cек:");

} // namespace

CalculationTab3X::CalculationTab3X(QWidget* parent, SizingModel* model, Build build)
    : CalculationTabBase(StorageFormat::Format3X, parent, model)
{
    if (build == Build::Now)
        buildContent();
}

void CalculationTab3X::setupUI(QFormLayout* layout)
{
    titleLabel->setText(tr(kTitleText));
    setupSourceNavigationUI(layout);
    createSourceUI(layout);
    addGeneralLabel(layout);

    auto* storageDepth = createSpinBox(1000, InputRanges::kStorageDepth3X);
    storageDepthSpinBox = storageDepth;
    storageDepthSpinBox->setObjectName(QStringLiteral("storageDepth"));
    storageDepthLabel = new QLabel(tr(kStorageDepthText));
    addRangedParameter(layout, storageDepthLabel, storageDepth, "storageDepth3X");

    auto* activeStorageDepth = createSpinBox(3, InputRanges::kActiveStorageDepth);
    activeStorageDepthSpinBox = activeStorageDepth;
    activeStorageDepthSpinBox->setObjectName(QStringLiteral("activeStorageDepth"));
    activeStorageDepthLabel = new QLabel(tr(kActiveStorageDepthText));
    addRangedParameter(layout, activeStorageDepthLabel, activeStorageDepth, "activeStorageDepth");

    auto* compressRatio = createDoubleSpinBox(1.0, InputRanges::kCompressRatio);
    compressRatioSpinBox = compressRatio;
    compressRatioSpinBox->setObjectName(QStringLiteral("compressRatio"));
    compressRatioLabel = new QLabel(tr(kCompressRatioText));
    addRangedParameter(layout, compressRatioLabel, compressRatio, "compressRatio");

    auto* storageTime = createSpinBox(1, InputRanges::kStorageTime);
    storageTimeSpinBox = storageTime;
    storageTimeSpinBox->setObjectName(QStringLiteral("storageTime"));
    storageTimeLabel = new QLabel(tr(kStorageTimeText));
    addRangedParameter(layout, storageTimeLabel, storageTime, "storageTime");

    auto* duration = createSpinBox(1, InputRanges::kDuration);
    durationSpinBox = duration;
    durationSpinBox->setObjectName(QStringLiteral("duration"));
    durationLabel = new QLabel(tr(kDurationText));
    addRangedParameter(layout, durationLabel, duration, "duration");
}

void CalculationTab3X::setEnabledRedundancy(QSpinBox* box)
{
    if (box)
        box->setEnabled(true);
}

double CalculationTab3X::getDefaultRecordSize() const
{
    return 25.0;
}

void CalculationTab3X::writeDatabaseInputs(FormatInputs& inputs) const
{
    Database3XInputs& database = inputs.database3X;
    database.storageDepth = storageDepthSpinBox->value();
    database.activeStorageDepth = activeStorageDepthSpinBox->value();
    database.compressRatio = compressRatioSpinBox->value();
    database.storageTime = storageTimeSpinBox->value();
    database.duration = durationSpinBox->value();
}

void CalculationTab3X::showDatabaseInputs(const FormatInputs& inputs)
{
    const Database3XInputs& database = inputs.database3X;
    storageDepthSpinBox->setValue(database.storageDepth);
    activeStorageDepthSpinBox->setValue(database.activeStorageDepth);
    compressRatioSpinBox->setValue(database.compressRatio);
    storageTimeSpinBox->setValue(database.storageTime);
    durationSpinBox->setValue(database.duration);
}

void CalculationTab3X::retranslateUI()
{
    titleLabel->setText(tr(kTitleText));
    const std::pair<QLabel*, const char*> labels[] = {
        {storageDepthLabel, kStorageDepthText}, {activeStorageDepthLabel, kActiveStorageDepthText},
        {compressRatioLabel, kCompressRatioText}, {storageTimeLabel, kStorageTimeText},
        {durationLabel, kDurationText},
    };
    for (const auto& [label, text] : labels) {
        if (label)
            label->setText(tr(text));
    }
    CalculationTabBase::retranslateUI();
}
