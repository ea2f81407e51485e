/*
 * The grid installs a delegate with a single editor: a right-aligned, frameless line edit. A
 * changed text is handed to the grid's cellTyped, and a false answer is kept in the delegate's
 * refused flag. Delete and F10 are swallowed outside editing, so neither reaches the slip grid's
 * own handling.
 */
#include "yearend/inflationadjustmentgrid.h"

#include "slips/slipgriddelegate.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

// The increase cell: a number of two decimals, handed to the grid's cellTyped.
class IncreaseDelegate : public SlipGridDelegate {
public:
    explicit IncreaseDelegate(InflationAdjustmentGrid* grid) : SlipGridDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        line->setAlignment(Qt::AlignRight);
        // The whole text must match: up to 17 digits or dots, then an optional comma with at most
        // two digits. So "1.250,75" is accepted, and a third decimal cannot be typed.
        static const QRegularExpression number(QStringLiteral("[0-9.]{0,17}(,[0-9]{0,2})?"));
        line->setValidator(new QRegularExpressionValidator(number, line));
        track(line, index);
        return line;
    }

    void setEditorData(QWidget* w, const QModelIndex& index) const override
    {
        auto* line = static_cast<QLineEdit*>(w);
        line->setText(index.data(Qt::DisplayRole).toString());
        line->selectAll();
    }

    void setModelData(QWidget* w, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const QString text = static_cast<QLineEdit*>(w)->text();
        // Unchanged text, or a grid with no handler, sends nothing and leaves refused as it was.
        if (index.data(Qt::DisplayRole).toString() == text || !m_grid->cellTyped)
            return;
        // setModelData is const, so the cast is needed to record the handler's answer on the
        // delegate.
        const_cast<IncreaseDelegate*>(this)->refused = !m_grid->cellTyped(index.row(), text);
    }

private:
    InflationAdjustmentGrid* m_grid;
};

} // namespace

InflationAdjustmentGrid::InflationAdjustmentGrid(QWidget* parent) : SlipGrid(parent)
{
    setGridDelegate(new IncreaseDelegate(this));
}

void InflationAdjustmentGrid::keyPressEvent(QKeyEvent* event)
{
    // Lines are never deleted here (and no line is added: newLineWanted goes nowhere).
    if (state() != EditingState && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_F10)) {
        event->accept();
        return;
    }
    SlipGrid::keyPressEvent(event);
}
