/*
 * Builds the input rows for the 4X database format and turns them into a DatabaseConfig and, per
 * source, a SourceConfig, with constants for the fields that have no input here. The interval
 * combo box ties each choice to a number of overhead bytes, and the default record size follows
 * from it. The base class drives the order: the constructor calls setupBaseUI(), which calls
 * setupUI(), and the config methods then rely on the widgets made there.
 */
#include "calculation_tab_4x.h"

#include "settings_manager.h"
#include "tooltips_manager.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QStyledItemDelegate>

namespace {

const char* const kTitleText = QT_TRANSLATE_NOOP("CalculationTab4X", "Оценка объема базы данных версии 4x");
const char* const kChunkSizeText = QT_TRANSLATE_NOOP("CalculationTab4X", "Размер блока данных (chunk_size), МБ:");
const char* const kStorageDepthText =
    QT_TRANSLATE_NOOP("CalculationTab4X", "Глубина хранения (StorageDepth), суток:");
const char* const kRecordIntervalText = QT_TRANSLATE_NOOP("CalculationTab4X", "Примерный интервал между записями:");
const char* const kMaxCacheSizeText =
    QT_TRANSLATE_NOOP("CalculationTab4X", "Максимальный размер кэша (max_size), МБ:");

// Interval choices with the service overhead in bytes that each implies.
struct IntervalChoice {
    const char* text;
    int serviceOverhead;
};
const IntervalChoice kIntervalChoices[] = {
    {QT_TRANSLATE_NOOP("CalculationTab4X", "< ~250 мс"), 2},
    {QT_TRANSLATE_NOOP("CalculationTab4X", "< ~1 мин"), 3},
    {QT_TRANSLATE_NOOP("CalculationTab4X", "< ~4.5 ч"), 4},
    {QT_TRANSLATE_NOOP("CalculationTab4X", "> ~4.5 ч"), 5},
};
// An index into kIntervalChoices, so reordering the table changes the default; 1 selects the entry
// with an overhead of 3 bytes.
constexpr int kDefaultIntervalIndex = 1;

// The 4X format ignores these fields of the database record.
constexpr int kActiveStorageDepth = 3;
constexpr double kCompressRatio = 1.0;
constexpr int kStorageTime = 1;
constexpr double kDuration = 0.0;
constexpr double kAvgItemIdSize = 40.0;

} // namespace

CalculationTab4X::CalculationTab4X(std::shared_ptr<SettingsManager> settings, QWidget* parent)
    : CalculationTabBase(std::move(settings), parent)
{
    // The base class builds the data type rows from this table during setupBaseUI(), so it has to
    // be filled first.
    dataTypeConfigs = kDataTypeConfigs4X;
    setupBaseUI();
    titleLabel->setText(tr(kTitleText));
}

void CalculationTab4X::setupUI(QFormLayout* layout)
{
    recordIntervalLabel = new QLabel(tr(kRecordIntervalText));
    // Filled before the other sections are built, though it joins the form only below the storage
    // depth, so getServiceOverhead() can read a real choice from here on.
    recordIntervalComboBox = new QComboBox;
    fillComboBox();
    recordIntervalComboBox->setCurrentIndex(kDefaultIntervalIndex);
    recordIntervalComboBox->setFocusPolicy(Qt::StrongFocus);
    // Swallows wheel events, so turning the wheel over the box cannot change the interval.
    recordIntervalComboBox->installEventFilter(wheelFilter);
    recordIntervalComboBox->setFixedWidth(180);
    // The default delegate ignores the style sheet's item padding and colours.
    recordIntervalComboBox->setItemDelegate(new QStyledItemDelegate(recordIntervalComboBox));

    setupSourceNavigationUI(layout);
    createSourceUI(layout);
    addGeneralLabel(layout);

    chunkSizeSpinBox = createSpinBox(128, 1, 10000, QString());
    chunkSizeLabel = new QLabel(tr(kChunkSizeText));
    TooltipsManager::addParameterWithHelp(layout, chunkSizeLabel, chunkSizeSpinBox, "chunkSize");

    storageDepthSpinBox = createSpinBox(1000, 1, 10000, QString());
    storageDepthLabel = new QLabel(tr(kStorageDepthText));
    TooltipsManager::addParameterWithHelp(layout, storageDepthLabel, storageDepthSpinBox, "storageDepth4X");

    TooltipsManager::addParameterWithHelp(layout, recordIntervalLabel, recordIntervalComboBox, "recordFrequency");

    maxCacheSizeSpinBox = createSpinBox(128, 1, 10000, QString());
    maxCacheSizeLabel = new QLabel(tr(kMaxCacheSizeText));
    TooltipsManager::addParameterWithHelp(layout, maxCacheSizeLabel, maxCacheSizeSpinBox, "maxCacheSize");
}

// Appends, so a refill needs clear() first. Each item carries its overhead as user data, which
// keeps the number independent of the translated text.
void CalculationTab4X::fillComboBox()
{
    for (const IntervalChoice& choice : kIntervalChoices)
        recordIntervalComboBox->addItem(tr(choice.text), choice.serviceOverhead);
}

// Before the combo box exists the default choice's 3 bytes are returned; a box without a current
// item gives 0, as an invalid QVariant converts to 0.
int CalculationTab4X::getServiceOverhead() const
{
    if (!recordIntervalComboBox)
        return kIntervalChoices[kDefaultIntervalIndex].serviceOverhead;
    return recordIntervalComboBox->currentData(Qt::UserRole).toInt();
}

// Follows the chosen interval: overhead 3 gives 12 bytes, overhead 5 gives 14.
double CalculationTab4X::getDefaultRecordSize() const
{
    return getServiceOverhead() + 9.0;
}

void CalculationTab4X::setEnabledRedundancy(QSpinBox* box)
{
    // 4X keeps no redundant copies of a source.
    if (box)
        box->setEnabled(false);
}

DatabaseConfig CalculationTab4X::createDatabaseConfig() const
{
    DatabaseConfig config;
    config.storageDepth = storageDepthSpinBox->value();
    config.activeStorageDepth = kActiveStorageDepth;
    config.compressRatio = kCompressRatio;
    config.chunkSize = chunkSizeSpinBox->value();
    config.storageTime = kStorageTime;
    config.duration = kDuration;
    config.avgItemIdSize = kAvgItemIdSize;
    // Without a settings manager the field keeps the value DatabaseConfig starts with.
    if (settingsManager)
        config.keySectionSize = settingsManager->getKeySectionSize();
    config.maxSize = maxCacheSizeSpinBox->value();
    return config;
}

DatabaseConfig CalculationTab4X::getDatabaseConfig() const
{
    return createDatabaseConfig();
}

SourceConfig CalculationTab4X::createSourceConfig(const SourceMetrics& metrics, const SourceData& source) const
{
    SourceConfig config;
    config.itemCount = metrics.totalSignals;
    // Fixed at 1 whatever source.redundancy holds, in step with the disabled box.
    config.redundancyScaleFactor = 1;
    config.piecesPerSecond = metrics.totalFrequency;
    config.avgRecordSize = metrics.avgRecordSize;
    config.uncompressedSize = 0;
    config.coefString = getCoefString();
    config.sourceIndex = source.sourceIndex;
    addAlarmConfig(config, source);
    return config;
}

const MemoryCalculator* CalculationTab4X::getCalculator() const
{
    // One calculator is created on the first call, shared by every tab of this class and kept
    // until the program ends; the caller must not delete it.
    static const MemoryCalculator4X calculator{};
    return &calculator;
}

void CalculationTab4X::retranslateUI()
{
    titleLabel->setText(tr(kTitleText));
    if (chunkSizeLabel)
        chunkSizeLabel->setText(tr(kChunkSizeText));
    if (storageDepthLabel)
        storageDepthLabel->setText(tr(kStorageDepthText));
    if (recordIntervalLabel)
        recordIntervalLabel->setText(tr(kRecordIntervalText));
    if (maxCacheSizeLabel)
        maxCacheSizeLabel->setText(tr(kMaxCacheSizeText));

    if (recordIntervalComboBox) {
        // clear() drops the selection, so the index is saved and set again. This works because
        // fillComboBox() adds the items in the same table order: index 2 means 4 bytes before and
        // after.
        const int index = recordIntervalComboBox->currentIndex();
        recordIntervalComboBox->clear();
        fillComboBox();
        recordIntervalComboBox->setCurrentIndex(index);
    }

    CalculationTabBase::retranslateUI();
}
