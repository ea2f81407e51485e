#pragma once

#include <QPointer>
#include <QTableView>
#include <functional>

class EntrySlipLineModel;
class LineDelegate;

// The line grid of the entry slip, made for the keyboard. Enter and Tab commit the cell and move
// to the next editable column (code, registry number on durable lines, measure, quantity, price,
// discount, rate, VAT) and from the last one to the next line; Down on the last line asks for a
// new line. Typing over a cell starts editing it. A line without code keeps the cursor in its
// code cell; a refused value keeps the cursor in its cell. Number cells refuse letters visibly
// (inputRefused).
class EntrySlipGrid : public QTableView {
    Q_OBJECT

public:
    explicit EntrySlipGrid(QWidget* parent = nullptr);

    void setLineModel(EntrySlipLineModel* model);
    void setMeasures(const QStringList& measures);
    // Asked before a cell of a row starts editing; false refuses the edit.
    void setEditGuard(std::function<bool(int row)> guard) { m_guard = std::move(guard); }

    // Commits the cell being edited (before a save or a print).
    void commitEditing();
    // Closes the cell being edited without taking its text; returns the text it had.
    QString abandonEditing();
    bool editing() const { return state() == EditingState; }

    // Moves to the cell, the line's code cell by default.
    void goTo(int row, int column = 0);
    // Enter, Tab: the next editable column of the line, then the next line.
    void advance(bool forward);

signals:
    // The cursor left a line (row), for the window to store it.
    void lineLeft(int row);
    // Down on the last line, or Enter past its last column.
    void newLineWanted();
    // A key that has no place in a number cell was typed.
    void inputRefused();

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    friend class LineDelegate;
    void editorKey(QWidget* editor, int key);
    // Hands the editor's text to the model and closes the editor, if the view still shows it
    // (a message or a reload may have closed it already); false when the value was refused.
    bool finishEditor(QWidget* editor);
    void moveRow(int delta);

    EntrySlipLineModel* m_model = nullptr;
    LineDelegate* m_delegate;
    std::function<bool(int row)> m_guard;
};
