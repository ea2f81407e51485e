#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

class SlipGrid;

// The editors of a slip grid share their keys: those that leave a cell go to the grid, which
// commits the cell and moves on; in a number field (a line edit with a validator) the keypad's
// "." types the decimal comma and a letter is refused visibly. Subclasses make the editors and
// call track() from createEditor().
class SlipGridDelegate : public QStyledItemDelegate {
public:
    explicit SlipGridDelegate(SlipGrid* grid);

    QPointer<QWidget> editor;
    QPersistentModelIndex editIndex;
    // While a typed value is handled (a message or a picker may be up), losing the focus hands
    // nothing over a second time.
    bool committing = false;
    // Set by setModelData() of delegates whose refusals the model does not keep.
    bool refused = false;

protected:
    void track(QWidget* editor, const QModelIndex& index) const;
    bool eventFilter(QObject* object, QEvent* event) override;
    SlipGrid* grid() const { return m_grid; }

private:
    SlipGrid* m_grid;
};
