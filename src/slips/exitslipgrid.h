#pragma once

#include "slips/slipgrid.h"

#include <functional>

// The line grid of the exit slip: every cell the model lets edit is a number cell, and what is
// typed into it goes to cellTyped(), never straight into the model.
class ExitSlipGrid : public SlipGrid {
    Q_OBJECT

public:
    explicit ExitSlipGrid(QWidget* parent = nullptr);

    // A value typed into a cell: false when refused (the cell keeps its value).
    std::function<bool(int row, int column, const QString& text)> cellTyped;
};
