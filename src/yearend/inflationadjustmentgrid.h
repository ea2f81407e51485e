#pragma once

#include "slips/slipgrid.h"

#include <functional>

// The line grid of the inflation adjustment: the slip grid's keys, one number cell per line (the
// increase), no new lines and no deleting of lines (Delete and F10 do nothing).
class InflationAdjustmentGrid : public SlipGrid {
    Q_OBJECT

public:
    explicit InflationAdjustmentGrid(QWidget* parent = nullptr);

    // A value typed into a cell: false when refused (the cell keeps its value).
    std::function<bool(int row, const QString& text)> cellTyped;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
