#include "slips/exitslipgrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QStyledItemDelegate>

namespace {

bool isNavigationKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
           key == Qt::Key_Down || key == Qt::Key_Up;
}

} // namespace

// Number editors of the exit grid. Keys that leave a cell go to the grid; the text reaches the
// window through the grid, never straight into the model.
class ExitNumberDelegate : public QStyledItemDelegate {
public:
    explicit ExitNumberDelegate(ExitSlipGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QPointer<QWidget> editor;
    QPersistentModelIndex editIndex;
    bool committing = false;
    bool refused = false;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        line->setAlignment(Qt::AlignRight);
        static const QRegularExpression number(QStringLiteral("-?[0-9.]{0,17}(,[0-9]{0,4})?"));
        line->setValidator(new QRegularExpressionValidator(number, line));
        auto* self = const_cast<ExitNumberDelegate*>(this);
        self->editor = line;
        self->editIndex = index;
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
        auto* self = const_cast<ExitNumberDelegate*>(this);
        self->refused = false;
        if (index.data(Qt::DisplayRole).toString() == text || !m_grid->cellTyped)
            return;
        self->committing = true;
        self->refused = !m_grid->cellTyped(index.row(), index.column(), text);
        self->committing = false;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* line = qobject_cast<QLineEdit*>(object);
        if (event->type() == QEvent::KeyPress && line) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (isNavigationKey(key->key())) {
                m_grid->editorKey(line, key->key());
                return true;
            }
            const QString text = key->text();
            if (text == QLatin1String(".")) { // the keypad's decimal point types a comma
                line->insert(QStringLiteral(","));
                return true;
            }
            if (!text.isEmpty() && text.at(0).isPrint() && !QStringLiteral("0123456789,-").contains(text.at(0))) {
                committing = true;
                emit m_grid->inputRefused();
                committing = false;
                line->setFocus();
                return true;
            }
        }
        // While a typed value is handled (a message may be up), losing the focus hands nothing over.
        if (event->type() == QEvent::FocusOut && committing)
            return false;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    ExitSlipGrid* m_grid;
};

ExitSlipGrid::ExitSlipGrid(QWidget* parent) : QTableView(parent), m_delegate(new ExitNumberDelegate(this))
{
    setItemDelegate(m_delegate);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    verticalHeader()->setDefaultSectionSize(22);
    horizontalHeader()->setStretchLastSection(true);
}

bool ExitSlipGrid::finishEditor(QWidget* editor)
{
    // The editor may be gone already: a message or a reload can have closed it.
    if (state() != EditingState || !editor || indexWidget(m_delegate->editIndex) != editor)
        return true;
    commitData(editor);
    const bool taken = !m_delegate->refused;
    if (state() == EditingState && indexWidget(m_delegate->editIndex) == editor)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    return taken;
}

void ExitSlipGrid::commitEditing()
{
    finishEditor(m_delegate->editor);
}

int ExitSlipGrid::firstEditable(int row, bool forward) const
{
    const int columns = model() ? model()->columnCount() : 0;
    for (int i = 0; i < columns; ++i) {
        const int c = forward ? i : columns - 1 - i;
        if (model()->index(row, c).flags() & Qt::ItemIsEditable)
            return c;
    }
    return -1;
}

void ExitSlipGrid::goTo(int row, int column)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    if (column < 0)
        column = std::max(0, firstEditable(row, true));
    const QModelIndex i = model()->index(row, column);
    setCurrentIndex(i);
    scrollTo(i);
}

void ExitSlipGrid::advance(bool forward)
{
    if (!model())
        return;
    const QModelIndex current = currentIndex();
    const int rows = model()->rowCount();
    if (!current.isValid()) {
        if (rows > 0)
            goTo(0);
        else
            emit newLineWanted();
        return;
    }
    const int row = current.row();
    const int step = forward ? 1 : -1;
    for (int c = current.column() + step; c >= 0 && c < model()->columnCount(); c += step) {
        if (model()->index(row, c).flags() & Qt::ItemIsEditable) {
            goTo(row, c);
            return;
        }
    }
    if (forward) {
        if (row + 1 < rows)
            goTo(row + 1);
        else
            emit newLineWanted();
    } else if (row > 0) {
        goTo(row - 1, std::max(0, firstEditable(row - 1, false)));
    }
}

void ExitSlipGrid::editorKey(QWidget* editor, int key)
{
    const QModelIndex cell = m_delegate->editIndex;
    const bool taken = finishEditor(editor);
    setFocus();
    if (!taken) {
        // A refused value: the cursor stays on its cell.
        goTo(cell.row(), cell.column());
        return;
    }
    switch (key) {
    case Qt::Key_Backtab:
        advance(false);
        break;
    case Qt::Key_Down:
        if (currentIndex().row() + 1 >= model()->rowCount())
            emit newLineWanted();
        else
            goTo(currentIndex().row() + 1, currentIndex().column());
        break;
    case Qt::Key_Up:
        if (currentIndex().row() > 0)
            goTo(currentIndex().row() - 1, currentIndex().column());
        break;
    default:
        advance(true);
        break;
    }
}

void ExitSlipGrid::keyPressEvent(QKeyEvent* event)
{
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
    if (state() != EditingState && event->key() == Qt::Key_Backtab) {
        advance(false);
        return;
    }
    QTableView::keyPressEvent(event);
}
