#pragma once

#include "ui/tabs/calculation_tab_base.h"

#include <vector>

class QComboBox;
class QFormLayout;
class QLabel;
class QSpinBox;

// Input tab of the 4X storage format: chunk size, storage depth, interval
// between records (which sets the per-record service overhead) and cache size.
class CalculationTab4X : public CalculationTabBase {
    Q_OBJECT
public:
    explicit CalculationTab4X(QWidget* parent = nullptr, SizingModel* model = nullptr, Build build = Build::Now);

    void retranslateUI() override;

    // Bytes added to every record by the selected interval (2 to 5).
    int getServiceOverhead() const override;
    double getDefaultRecordSize() const override;

protected:
    void setupUI(QFormLayout* layout) override;
    void writeDatabaseInputs(FormatInputs& inputs) const override;
    void showDatabaseInputs(const FormatInputs& inputs) override;
    void setEnabledRedundancy(QSpinBox* box) override;

    void fillComboBox();

    QSpinBox* chunkSizeSpinBox = nullptr;
    QSpinBox* storageDepthSpinBox = nullptr;
    QSpinBox* maxCacheSizeSpinBox = nullptr;
    QComboBox* recordIntervalComboBox = nullptr;
    QLabel* chunkSizeLabel = nullptr;
    QLabel* storageDepthLabel = nullptr;
    QLabel* recordIntervalLabel = nullptr;
    QLabel* maxCacheSizeLabel = nullptr;
};

