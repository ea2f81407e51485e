#pragma once

#include "slips/slipgrid.h"

// The line grid of the issuing slips (exit, write-off, transfer) over a LineGridModel: every cell
// the model lets edit is a number cell, and what is typed into it goes to the model as text.
class ExitSlipGrid : public SlipGrid {
    Q_OBJECT

public:
    explicit ExitSlipGrid(QWidget* parent = nullptr);
};
