#pragma once

#include "calculation_tab_base.h"

#include <memory>
#include <vector>

class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QSpinBox;
class SettingsManager;

// Input tab of the 3X storage format: storage and active depth, compression
// ratio, storage time T and queue interval Duration; sources carry their
// redundancy factor.
class CalculationTab3X : public CalculationTabBase {
    Q_OBJECT
public:
    explicit CalculationTab3X(std::shared_ptr<SettingsManager> settings, QWidget* parent = nullptr);

    void retranslateUI() override;
    DatabaseConfig getDatabaseConfig() const override;
    double getDefaultRecordSize() const override;

protected:
    void setupUI(QFormLayout* layout) override;
    // Throws std::invalid_argument when T × the source's record sizes does
    // not fit the 64-bit uncompressed size.
    SourceConfig createSourceConfig(const SourceMetrics& metrics, const SourceData& source) const override;
    DatabaseConfig createDatabaseConfig() const override;
    const MemoryCalculator* getCalculator() const override;
    void setEnabledRedundancy(QSpinBox* box) override;

    QSpinBox* storageDepthSpinBox = nullptr;
    QSpinBox* activeStorageDepthSpinBox = nullptr;
    QSpinBox* storageTimeSpinBox = nullptr;
    QSpinBox* durationSpinBox = nullptr;
    QDoubleSpinBox* compressRatioSpinBox = nullptr;
    QLabel* storageDepthLabel = nullptr;
    QLabel* activeStorageDepthLabel = nullptr;
    QLabel* compressRatioLabel = nullptr;
    QLabel* storageTimeLabel = nullptr;
    QLabel* durationLabel = nullptr;
};

