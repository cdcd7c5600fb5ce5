#pragma once

#include "ui/tabs/calculation_tab_base.h"

// Input tab of the 3X storage format: storage and active depth, compression
// ratio, storage time T and queue interval Duration; sources carry their
// redundancy factor.
class CalculationTab3X : public CalculationTabBase {
    Q_OBJECT
public:
    explicit CalculationTab3X(QWidget* parent = nullptr, SizingModel* model = nullptr, Build build = Build::Now);
};
