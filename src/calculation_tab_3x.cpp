/*
 * Builds the input rows for the 3X database format and copies their five database values to and
 * from the database3X part of FormatInputs. The source list, the calculation run and the commits
 * to the model live in the base class, which calls back into this one: setupUI() while the form is
 * built, writeDatabaseInputs() when the inputs are collected, showDatabaseInputs() when the
 * model's inputs are put on show. The last two use the spin boxes without a null check, so
 * setupUI() must have run first.
 */
#include "calculation_tab_3x.h"

#include "tooltips_manager.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

namespace {

// QT_TRANSLATE_NOOP only marks a text for the translation tools; tr() looks it up at run time. The
// context must stay the class name, or the lookup finds nothing.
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

CalculationTab3X::CalculationTab3X(std::shared_ptr<SettingsManager> settings, QWidget* parent,
                                   SizingModel* model)
    : CalculationTabBase(std::move(settings), parent, model)
{
    // Must be set before setupBaseUI(): the data type rows are built from this table. The base
    // constructor cannot do this work, because a virtual call made there would not reach setupUI()
    // of this class.
    dataTypeConfigs = kDataTypeConfigs3X;
    setupBaseUI();
    titleLabel->setText(tr(kTitleText));
}

void CalculationTab3X::setupUI(QFormLayout* layout)
{
    setupSourceNavigationUI(layout);
    createSourceUI(layout);
    addGeneralLabel(layout);

    storageDepthSpinBox = createSpinBox(1000, 1, 10000, QString());
    storageDepthSpinBox->setObjectName(QStringLiteral("storageDepth"));
    storageDepthLabel = new QLabel(tr(kStorageDepthText));
    TooltipsManager::addParameterWithHelp(layout, storageDepthLabel, storageDepthSpinBox, "storageDepth3X");

    activeStorageDepthSpinBox = createSpinBox(3, 1, 1000, QString());
    activeStorageDepthSpinBox->setObjectName(QStringLiteral("activeStorageDepth"));
    activeStorageDepthLabel = new QLabel(tr(kActiveStorageDepthText));
    TooltipsManager::addParameterWithHelp(layout, activeStorageDepthLabel, activeStorageDepthSpinBox,
                                          "activeStorageDepth");

    // One decimal is kept: setValue(1.26) shows 1.3, and the next commit reads 1.3 back.
    compressRatioSpinBox = createDoubleSpinBox(1.0, 0.1, 10.0, 1, QString());
    compressRatioSpinBox->setObjectName(QStringLiteral("compressRatio"));
    compressRatioLabel = new QLabel(tr(kCompressRatioText));
    TooltipsManager::addParameterWithHelp(layout, compressRatioLabel, compressRatioSpinBox, "compressRatio");

    storageTimeSpinBox = createSpinBox(1, 1, 1000000000, QString());
    storageTimeSpinBox->setObjectName(QStringLiteral("storageTime"));
    storageTimeLabel = new QLabel(tr(kStorageTimeText));
    TooltipsManager::addParameterWithHelp(layout, storageTimeLabel, storageTimeSpinBox, "storageTime");

    durationSpinBox = createSpinBox(1, 1, 1000000000, QString());
    durationSpinBox->setObjectName(QStringLiteral("duration"));
    durationLabel = new QLabel(tr(kDurationText));
    TooltipsManager::addParameterWithHelp(layout, durationLabel, durationSpinBox, "duration");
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

// Runs with updatingWidgets set by showModelInputs(), so the change signals of these five calls do
// not commit a half-filled form. A value outside a box's range is clamped: a storage depth of
// 20000 shows as 10000.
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
    // The shared labels belong to the base class's translation context, so its own tr() has to set
    // them.
    CalculationTabBase::retranslateUI();
}
