#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>
#include <functional>

class ExitNumberDelegate;

// The line grid of the exit slip, made for the keyboard like the entry slip's. Enter and Tab
// commit the cell and move to the next editable cell of the line, from the last one to the next
// line; Down on the last line, Insert, and Enter or Tab past the last cell of the last line ask
// for a new line. What is typed into a cell goes to cellTyped(); a refused value leaves the cursor
// on its cell. Number cells take digits, a sign and a decimal comma; any other key is refused
// with inputRefused().
class ExitSlipGrid : public QTableView {
    Q_OBJECT

public:
    explicit ExitSlipGrid(QWidget* parent = nullptr);

    // A value typed into a cell: false when refused (the cell keeps its value).
    std::function<bool(int row, int column, const QString& text)> cellTyped;

    // Commits the cell being edited (before a save or a print).
    void commitEditing();
    bool editing() const { return state() == EditingState; }
    // Moves to the cell of the row: the first editable one by default.
    void goTo(int row, int column = -1);
    // Enter, Tab: the next editable cell of the line, then the next line.
    void advance(bool forward);

signals:
    void newLineWanted();
    // A key that has no place in a number cell was typed.
    void inputRefused();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class ExitNumberDelegate;
    void editorKey(QWidget* editor, int key);
    // Hands the editor's text over and closes it, if the view still shows it; false when refused.
    bool finishEditor(QWidget* editor);
    int firstEditable(int row, bool forward) const;

    ExitNumberDelegate* m_delegate;
};
