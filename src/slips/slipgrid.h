#pragma once

#include <QList>
#include <QTableView>

class SlipGridDelegate;

// A slip's line grid, made for the keyboard. Enter and Tab commit the cell and move to the next
// editable cell of the line in the grid's edit order, from the last one to the next line; Down on
// the last line, Insert, and Enter or Tab past the last cell of the last line ask for a new line.
// Typing over a cell starts editing it. A refused value keeps the cursor on its cell; number cells
// refuse letters visibly (inputRefused).
class SlipGrid : public QTableView {
    Q_OBJECT

public:
    explicit SlipGrid(QWidget* parent = nullptr);

    // Commits the cell being edited (before a save or a print).
    void commitEditing();
    bool editing() const { return state() == EditingState; }
    // Moves to the cell of the row: the first editable one by default.
    void goTo(int row, int column = -1);
    // Enter, Tab: the next editable cell of the line, then the next line.
    void advance(bool forward);

signals:
    // The cursor left a line (row), for the window to store it.
    void lineLeft(int row);
    void newLineWanted();
    // A key that has no place in a number cell was typed.
    void inputRefused();

protected:
    void setGridDelegate(SlipGridDelegate* delegate);
    SlipGridDelegate* gridDelegate() const { return m_delegate; }

    // The columns Enter and Tab visit, in order: every column from left to right by default.
    virtual QList<int> editOrder() const;
    // Whether Enter and Tab may leave the line forward.
    virtual bool mayLeaveForward(int row) const;
    // Whether the value handed over last was refused.
    virtual bool lastValueRefused() const;

    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class SlipGridDelegate;
    // A key that leaves the cell, typed in its editor.
    void editorKey(QWidget* editor, int key);
    // Hands the editor's text over and closes the editor, if the view still shows it (a message or
    // a reload may have closed it already); false when the value was refused.
    bool finishEditor(QWidget* editor);
    int editableColumn(int row, bool first) const;
    void moveRow(int delta);

    SlipGridDelegate* m_delegate = nullptr;
};
