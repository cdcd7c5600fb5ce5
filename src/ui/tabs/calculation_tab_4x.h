#pragma once

#include "ui/tabs/calculation_tab_base.h"

// Input tab of the 4X storage format: chunk size, storage depth, interval
// between records (which sets the per-record service overhead) and cache size.
class CalculationTab4X : public CalculationTabBase {
    Q_OBJECT
public:
    explicit CalculationTab4X(QWidget* parent = nullptr, SizingModel* model = nullptr, Build build = Build::Now);
};
