#include "calculation_tab_3x.h"

#include "settings_manager.h"
#include "tooltips_manager.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

#include <cmath>
#include <cstdint>
#include <stdexcept>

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

constexpr int kChunkSize = 128;
constexpr int kKeySectionSize = 32768;
constexpr int kMaxSize = 128;

// 2^63: the first double that no longer fits a signed 64-bit integer.
constexpr double kInt64Limit = 9223372036854775808.0;

} // namespace

CalculationTab3X::CalculationTab3X(std::shared_ptr<SettingsManager> settings, QWidget* parent)
    : CalculationTabBase(std::move(settings), parent)
{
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
    storageDepthLabel = new QLabel(tr(kStorageDepthText));
    TooltipsManager::addParameterWithHelp(layout, storageDepthLabel, storageDepthSpinBox, "storageDepth3X");

    activeStorageDepthSpinBox = createSpinBox(3, 1, 1000, QString());
    activeStorageDepthLabel = new QLabel(tr(kActiveStorageDepthText));
    TooltipsManager::addParameterWithHelp(layout, activeStorageDepthLabel, activeStorageDepthSpinBox,
                                          "activeStorageDepth");

    compressRatioSpinBox = createDoubleSpinBox(1.0, 0.1, 10.0, 1, QString());
    compressRatioLabel = new QLabel(tr(kCompressRatioText));
    TooltipsManager::addParameterWithHelp(layout, compressRatioLabel, compressRatioSpinBox, "compressRatio");

    storageTimeSpinBox = createSpinBox(1, 1, 1000000000, QString());
    storageTimeLabel = new QLabel(tr(kStorageTimeText));
    TooltipsManager::addParameterWithHelp(layout, storageTimeLabel, storageTimeSpinBox, "storageTime");

    durationSpinBox = createSpinBox(1, 1, 1000000000, QString());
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

DatabaseConfig CalculationTab3X::createDatabaseConfig() const
{
    DatabaseConfig config;
    config.storageDepth = storageDepthSpinBox->value();
    config.activeStorageDepth = activeStorageDepthSpinBox->value();
    config.compressRatio = compressRatioSpinBox->value();
    config.chunkSize = kChunkSize;
    config.storageTime = storageTimeSpinBox->value();
    config.duration = static_cast<double>(durationSpinBox->value());
    if (settingsManager)
        config.avgItemIdSize = static_cast<double>(settingsManager->getAvgItemIdSize());
    config.keySectionSize = kKeySectionSize;
    config.maxSize = kMaxSize;
    return config;
}

DatabaseConfig CalculationTab3X::getDatabaseConfig() const
{
    return createDatabaseConfig();
}

SourceConfig CalculationTab3X::createSourceConfig(const SourceMetrics& metrics, const SourceData& source) const
{
    SourceConfig config;
    config.itemCount = metrics.totalSignals;
    config.redundancyScaleFactor = source.redundancyScaleFactor;
    config.piecesPerSecond = metrics.totalFrequency;
    config.avgRecordSize = metrics.avgRecordSize;

    // Converting a double outside the int64 range is undefined, so refuse it
    // instead of storing a wrapped or clamped size.
    const double uncompressed = static_cast<double>(storageTimeSpinBox->value()) * metrics.totalRecordSize;
    const bool fits = std::isfinite(uncompressed) && std::fabs(uncompressed) < kInt64Limit;
    if (!fits)
        throw std::invalid_argument(tr("Объём данных без сжатия за время хранения (T) слишком велик: "
                                       "уменьшите время хранения или число сигналов.")
                                        .toStdString());
    config.uncompressedSize = static_cast<std::int64_t>(uncompressed);

    config.coefString = getCoefString();
    config.sourceIndex = source.sourceIndex;
    addAlarmConfig(config, source);
    return config;
}

const MemoryCalculator* CalculationTab3X::getCalculator() const
{
    static const MemoryCalculator3X calculator{};
    return &calculator;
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
