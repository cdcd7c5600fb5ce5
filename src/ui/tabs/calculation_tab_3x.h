#pragma once

#include "ui/tabs/calculation_tab_base.h"

#include <vector>

class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QSpinBox;

// Input tab of the 3X storage format: storage and active depth, compression
// ratio, storage time T and queue interval Duration; sources carry their
// redundancy factor.
class CalculationTab3X : public CalculationTabBase {
    Q_OBJECT
public:
    explicit CalculationTab3X(QWidget* parent = nullptr, SizingModel* model = nullptr, Build build = Build::Now);

    void retranslateUI() override;
    double getDefaultRecordSize() const override;

protected:
    void setupUI(QFormLayout* layout) override;
    void writeDatabaseInputs(FormatInputs& inputs) const override;
    void showDatabaseInputs(const FormatInputs& inputs) override;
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

