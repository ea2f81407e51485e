/*
 * Keyboard-driven table view for slip lines, with two routes for keys. With no editor open,
 * keyPressEvent handles them. While a cell is edited, the SlipGridDelegate event filter sends
 * leaving keys to editorKey. Both routes end in advance, moveRow or goTo, which walk editOrder()
 * and skip cells without ItemIsEditable. Past the end of the last line they emit newLineWanted.
 * finishEditor shares the delegate's committing and refused flags, so setGridDelegate must have
 * been called before finishEditor or editorKey can run.
 */
#include "slips/slipgrid.h"

#include "slips/slipgriddelegate.h"

#include <QHeaderView>
#include <QKeyEvent>

SlipGrid::SlipGrid(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // AnyKeyPressed makes the first typed character open the editor on the current cell.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    // Fixed row height in pixels, applied to every row through the vertical header.
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setStretchLastSection(true);
}

void SlipGrid::setGridDelegate(SlipGridDelegate* delegate)
{
    m_delegate = delegate;
    setItemDelegate(delegate);
}

// Default order: 0, 1, … columnCount()-1, or an empty list while no model is set.
QList<int> SlipGrid::editOrder() const
{
    QList<int> columns;
    for (int c = 0; model() && c < model()->columnCount(); ++c)
        columns << c;
    return columns;
}

bool SlipGrid::mayLeaveForward(int) const
{
    return true;
}

bool SlipGrid::lastValueRefused() const
{
    return m_delegate && m_delegate->refused;
}

bool SlipGrid::finishEditor(QWidget* editor)
{
    // Checked twice because commitData may run a message or a reload that closes or replaces the
    // editor. Closing an editor the view no longer shows must be avoided.
    const auto shown = [this, editor] {
        return state() == EditingState && editor && indexWidget(m_delegate->editIndex) == editor;
    };
    // An editor that is already gone counts as taken, so callers carry on moving.
    if (!shown())
        return true;
    // Cleared first so lastValueRefused() reflects only this commit.
    m_delegate->refused = false;
    // While set, the delegate's filter lets FocusOut pass without committing. A message box taking
    // the focus during commitData therefore does not hand the value over twice.
    m_delegate->committing = true;
    commitData(editor);
    if (shown())
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_delegate->committing = false;
    return !lastValueRefused();
}

void SlipGrid::commitEditing()
{
    if (m_delegate)
        finishEditor(m_delegate->editor);
}

// Returns the first (or, with first false, the last) editable column of the row in edit order, or
// -1. Example: order {0,2,3} with first false checks 3, then 2, then 0.
int SlipGrid::editableColumn(int row, bool first) const
{
    const QList<int> order = editOrder();
    for (int i = 0; i < order.size(); ++i) {
        const int c = order.at(first ? i : order.size() - 1 - i);
        if (model()->index(row, c).flags() & Qt::ItemIsEditable)
            return c;
    }
    return -1;
}

void SlipGrid::goTo(int row, int column)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    // A row with no editable cell falls back to column 0.
    if (column < 0)
        column = std::max(0, editableColumn(row, true));
    const QModelIndex i = model()->index(row, column);
    setCurrentIndex(i);
    scrollTo(i);
}

void SlipGrid::advance(bool forward)
{
    if (!model())
        return;
    const QModelIndex current = currentIndex();
    // No current cell: enter the first row, or ask for a line when the grid is empty.
    if (!current.isValid()) {
        if (model()->rowCount() > 0)
            goTo(0);
        else
            emit newLineWanted();
        return;
    }
    const int row = current.row();
    // A false answer stops advance entirely, including moves within the line.
    if (forward && !mayLeaveForward(row))
        return;
    const QList<int> order = editOrder();
    const int count = int(order.size());
    int position = int(order.indexOf(current.column()));
    // Example: order {0,2,4}, current column 3. Forward, the last entry below 3 is column 2 at
    // i=1, so the walk starts at i=2 (column 4). Backward, position is 2 and the walk starts at
    // i=1 (column 2).
    if (position < 0) { // a shown-only column: go on from the next one beside it
        position = forward ? -1 : count;
        for (int i = 0; i < count; ++i)
            if (order.at(i) < current.column())
                position = forward ? i : i + 1;
    }
    const int step = forward ? 1 : -1;
    for (int i = position + step; i >= 0 && i < count; i += step) {
        if (model()->index(row, order.at(i)).flags() & Qt::ItemIsEditable) {
            goTo(row, order.at(i));
            return;
        }
    }
    // No editable cell remains in this direction. Forward goes to the next row's first editable
    // cell, or asks for a new line on the last row. Backward goes to the previous row's last
    // editable cell and does nothing on the first row.
    if (forward) {
        if (row + 1 < model()->rowCount())
            goTo(row + 1);
        else
            emit newLineWanted();
    } else if (row > 0) {
        goTo(row - 1, std::max(0, editableColumn(row - 1, false)));
    }
}

// Keeps the column. Moving below the last row asks for a new line; moving above the first row is
// ignored.
void SlipGrid::moveRow(int delta)
{
    const QModelIndex current = currentIndex();
    const int target = current.row() + delta;
    if (model() && target >= model()->rowCount())
        emit newLineWanted();
    else if (target >= 0)
        goTo(target, current.column());
}

void SlipGrid::editorKey(QWidget* editor, int key)
{
    // Copied before finishing, because finishing can change the delegate's editIndex. Being
    // persistent, the copy follows the row if lines are inserted or removed meanwhile.
    const QPersistentModelIndex cell = m_delegate->editIndex;
    const bool taken = finishEditor(editor);
    // The editor is closed, so the view takes the focus back for the following keys.
    setFocus();
    if (!taken && cell.isValid()) {
        // After the refusal's message the cursor is back on the cell that caused it.
        goTo(cell.row(), cell.column());
        return;
    }
    // Return, Enter and Tab fall to the default branch and move forward.
    switch (key) {
    case Qt::Key_Backtab:
        advance(false);
        break;
    case Qt::Key_Down:
        moveRow(1);
        break;
    case Qt::Key_Up:
        moveRow(-1);
        break;
    default:
        advance(true);
        break;
    }
}

void SlipGrid::keyPressEvent(QKeyEvent* event)
{
    // While editing, keys reach the grid through the delegate's filter instead. Down moves
    // normally, except on the last row, where it asks for a new line.
    if (state() != EditingState && event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            advance(true);
            return;
        case Qt::Key_Insert:
            emit newLineWanted();
            return;
        case Qt::Key_Down:
            if (!model() || currentIndex().row() + 1 >= model()->rowCount()) {
                emit newLineWanted();
                return;
            }
            break;
        default:
            break;
        }
    }
    // Shift+Tab arrives as Key_Backtab carrying the Shift modifier, so it is handled outside the
    // no-modifier switch.
    if (state() != EditingState && event->key() == Qt::Key_Backtab) {
        advance(false);
        return;
    }
    QTableView::keyPressEvent(event);
}

void SlipGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Fires only when the row changes and a previous cell existed, after the base class has
    // updated the view.
    if (previous.isValid() && current.row() != previous.row())
        emit lineLeft(previous.row());
}
