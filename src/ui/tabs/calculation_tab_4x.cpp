#include "ui/tabs/calculation_tab_4x.h"

#include "ui/widgets/range_spin_box.h"
#include "ui/widgets/tooltips_manager.h"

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
constexpr int kDefaultIntervalIndex = 1;

} // namespace

CalculationTab4X::CalculationTab4X(QWidget* parent, SizingModel* model, Build build)
    : CalculationTabBase(StorageFormat::Format4X, parent, model)
{
    if (build == Build::Now)
        buildContent();
}

void CalculationTab4X::setupUI(QFormLayout* layout)
{
    titleLabel->setText(tr(kTitleText));
    recordIntervalLabel = new QLabel(tr(kRecordIntervalText));
    recordIntervalComboBox = new QComboBox;
    recordIntervalComboBox->setObjectName(QStringLiteral("recordInterval"));
    fillComboBox();
    recordIntervalComboBox->setCurrentIndex(kDefaultIntervalIndex);
    recordIntervalComboBox->setFocusPolicy(Qt::StrongFocus);
    recordIntervalComboBox->installEventFilter(wheelFilter);
    recordIntervalComboBox->setFixedWidth(180);
    // The default delegate ignores the style sheet's item padding and colours.
    recordIntervalComboBox->setItemDelegate(new QStyledItemDelegate(recordIntervalComboBox));
    connect(recordIntervalComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CalculationTab4X::onInputEdited);

    setupSourceNavigationUI(layout);
    createSourceUI(layout);
    addGeneralLabel(layout);

    auto* chunkSize = createSpinBox(128, InputRanges::kChunkSize);
    chunkSizeSpinBox = chunkSize;
    chunkSizeSpinBox->setObjectName(QStringLiteral("chunkSize"));
    chunkSizeLabel = new QLabel(tr(kChunkSizeText));
    addRangedParameter(layout, chunkSizeLabel, chunkSize, "chunkSize");

    auto* storageDepth = createSpinBox(1000, InputRanges::kStorageDepth4X);
    storageDepthSpinBox = storageDepth;
    storageDepthSpinBox->setObjectName(QStringLiteral("storageDepth"));
    storageDepthLabel = new QLabel(tr(kStorageDepthText));
    addRangedParameter(layout, storageDepthLabel, storageDepth, "storageDepth4X");

    TooltipsManager::addParameterWithHelp(layout, recordIntervalLabel, recordIntervalComboBox, "recordFrequency");

    auto* maxCacheSize = createSpinBox(128, InputRanges::kMaxCacheSize);
    maxCacheSizeSpinBox = maxCacheSize;
    maxCacheSizeSpinBox->setObjectName(QStringLiteral("maxCacheSize"));
    maxCacheSizeLabel = new QLabel(tr(kMaxCacheSizeText));
    addRangedParameter(layout, maxCacheSizeLabel, maxCacheSize, "maxCacheSize");
}

void CalculationTab4X::fillComboBox()
{
    for (const IntervalChoice& choice : kIntervalChoices)
        recordIntervalComboBox->addItem(tr(choice.text), choice.serviceOverhead);
}

int CalculationTab4X::getServiceOverhead() const
{
    if (!recordIntervalComboBox)
        return kIntervalChoices[kDefaultIntervalIndex].serviceOverhead;
    return recordIntervalComboBox->currentData(Qt::UserRole).toInt();
}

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

void CalculationTab4X::writeDatabaseInputs(FormatInputs& inputs) const
{
    Database4XInputs& database = inputs.database4X;
    database.chunkSize = chunkSizeSpinBox->value();
    database.storageDepth = storageDepthSpinBox->value();
    database.recordInterval = recordIntervalFromOverhead(getServiceOverhead());
    database.maxCacheSize = maxCacheSizeSpinBox->value();
}

void CalculationTab4X::showDatabaseInputs(const FormatInputs& inputs)
{
    const Database4XInputs& database = inputs.database4X;
    chunkSizeSpinBox->setValue(database.chunkSize);
    storageDepthSpinBox->setValue(database.storageDepth);
    const int index = recordIntervalComboBox->findData(serviceOverhead(database.recordInterval));
    recordIntervalComboBox->setCurrentIndex(index >= 0 ? index : kDefaultIntervalIndex);
    maxCacheSizeSpinBox->setValue(database.maxCacheSize);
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
        // Refilling passes through an empty list; that is no edit of the user's.
        const bool wasUpdating = updatingWidgets;
        updatingWidgets = true;
        const int index = recordIntervalComboBox->currentIndex();
        recordIntervalComboBox->clear();
        fillComboBox();
        recordIntervalComboBox->setCurrentIndex(index);
        updatingWidgets = wasUpdating;
    }

    CalculationTabBase::retranslateUI();
}
