#pragma once

#include "slips/slipgrid.h"

#include <functional>

class EntrySlipLineModel;
class EntryLineDelegate;

// The line grid of the entry slip. Enter and Tab visit code, registry number on durable lines,
// measure, quantity, price, discount, rate and VAT (the name and the amount are only shown); a line
// without code keeps the cursor in its code cell.
class EntrySlipGrid : public SlipGrid {
    Q_OBJECT

public:
    explicit EntrySlipGrid(QWidget* parent = nullptr);

    void setLineModel(EntrySlipLineModel* model);
    void setMeasures(const QStringList& measures);
    // Asked before a cell of a row starts editing; false refuses the edit.
    void setEditGuard(std::function<bool(int row)> guard) { m_guard = std::move(guard); }

    // Closes the cell being edited without taking its text; returns the text it had.
    QString abandonEditing();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    QList<int> editOrder() const override;
    bool mayLeaveForward(int row) const override;
    bool lastValueRefused() const override;

private:
    EntrySlipLineModel* m_model = nullptr;
    EntryLineDelegate* m_delegate;
    std::function<bool(int row)> m_guard;
};
