#include "slips/entryslipgrid.h"

#include "platform/report/turkishformat.h"
#include "platform/ui/listgrid.h"
#include "slips/entrysliplinemodel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace {

// The columns Enter and Tab visit, in order; the name and the amount are only shown.
const int kEditOrder[] = {EntrySlipLineModel::Code,     EntrySlipLineModel::Registry, EntrySlipLineModel::Measure,
                          EntrySlipLineModel::Quantity, EntrySlipLineModel::Price,    EntrySlipLineModel::Discount,
                          EntrySlipLineModel::Rate,     EntrySlipLineModel::Vat};

bool isNavigationKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
           key == Qt::Key_Down || key == Qt::Key_Up;
}

// Numbers are typed with a decimal comma, as they are shown; the "." of the keypad types one.
// An empty field (or a sign alone) is 0.
Currency parseNumber(const QString& text)
{
    return Currency::parse(text).value_or(Currency());
}

} // namespace

// Editors of the grid: a measure list, a code field, number fields. Keys that leave a cell are
// handed to the grid, which commits the cell and moves on.
class LineDelegate : public QStyledItemDelegate {
public:
    explicit LineDelegate(EntrySlipGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QStringList measures;
    QPointer<QWidget> editor;
    QPersistentModelIndex editIndex;
    bool committing = false;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        QWidget* w = nullptr;
        const int column = index.column();
        if (column == EntrySlipLineModel::Measure) {
            auto* combo = new QComboBox(parent);
            combo->addItems(measures);
            w = combo;
        } else {
            auto* line = new QLineEdit(parent);
            line->setFrame(false);
            if (column == EntrySlipLineModel::Code) {
                line->setMaxLength(21);
            } else if (column == EntrySlipLineModel::Registry) {
                line->setValidator(new QIntValidator(0, 2147483647, line));
            } else {
                static const QRegularExpression number(QStringLiteral("-?[0-9]{0,13}(,[0-9]{0,4})?"));
                line->setValidator(new QRegularExpressionValidator(number, line));
                line->setAlignment(Qt::AlignRight);
            }
            w = line;
        }
        const_cast<LineDelegate*>(this)->editor = w;
        const_cast<LineDelegate*>(this)->editIndex = index;
        return w;
    }

    void setEditorData(QWidget* w, const QModelIndex& index) const override
    {
        const QVariant value = index.data(Qt::EditRole);
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            combo->setCurrentIndex(combo->findText(value.toString()));
            return;
        }
        auto* line = static_cast<QLineEdit*>(w);
        const int column = index.column();
        if (column == EntrySlipLineModel::Registry)
            line->setText(value.toInt() > 0 ? QString::number(value.toInt()) : QString());
        else if (EntrySlipLineModel::isNumeric(column))
            line->setText(TurkishFormat::general(Currency::fromVariant(value)));
        else
            line->setText(value.toString());
        line->selectAll();
    }

    void setModelData(QWidget* w, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            model->setData(index, combo->currentText());
            return;
        }
        const QString text = static_cast<QLineEdit*>(w)->text();
        const int column = index.column();
        if (column == EntrySlipLineModel::Registry)
            model->setData(index, text.trimmed().toInt());
        else if (EntrySlipLineModel::isNumeric(column))
            model->setData(index, QVariant::fromValue(parseNumber(text)));
        else
            model->setData(index, text);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::KeyPress && w) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool combo = qobject_cast<QComboBox*>(w) != nullptr;
            if (isNavigationKey(key->key()) && !(combo && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up))) {
                m_grid->editorKey(w, key->key());
                return true;
            }
            auto* line = qobject_cast<QLineEdit*>(w);
            if (line && key->text() == QLatin1String(".") && line->validator() &&
                !qobject_cast<QIntValidator*>(const_cast<QValidator*>(line->validator()))) {
                line->insert(QStringLiteral(","));
                return true;
            }
            const QString text = key->text();
            const bool numberCell = line && line->validator() && !text.isEmpty() && text.at(0).isPrint();
            if (numberCell && !QStringLiteral("0123456789,-").contains(text.at(0))) {
                committing = true;
                emit m_grid->inputRefused();
                committing = false;
                line->setFocus();
                return true;
            }
        }
        // While a typed value is being handled (a message or the picker may be up), losing the
        // focus must not hand the same value over a second time.
        if (event->type() == QEvent::FocusOut && committing)
            return false;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    EntrySlipGrid* m_grid;
};

EntrySlipGrid::EntrySlipGrid(QWidget* parent) : QTableView(parent), m_delegate(new LineDelegate(this))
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

void EntrySlipGrid::setLineModel(EntrySlipLineModel* model)
{
    m_model = model;
    setModel(model);
    setColumnWidths(this, {ColumnWidth::fits("255.01.01.01.01.01.01"), ColumnWidth::fits("999999"),
                           ColumnWidth::chars(22), ColumnWidth::fits("ADET  "), ColumnWidth::fits("99.999,99"),
                           ColumnWidth::fits("9.999.999,99"), ColumnWidth::fits("99.999.999,99"),
                           ColumnWidth::fits("99,99"), ColumnWidth::fits("99"), ColumnWidth::fits("9.999.999,99")});
}

void EntrySlipGrid::setMeasures(const QStringList& measures)
{
    m_delegate->measures = measures;
}

bool EntrySlipGrid::finishEditor(QWidget* editor)
{
    const auto shown = [this, editor] {
        return state() == EditingState && editor && indexWidget(m_delegate->editIndex) == editor;
    };
    if (!shown())
        return true;
    m_delegate->committing = true;
    commitData(editor);
    if (shown())
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    m_delegate->committing = false;
    return !(m_model && m_model->refused());
}

void EntrySlipGrid::commitEditing()
{
    finishEditor(m_delegate->editor);
}

QString EntrySlipGrid::abandonEditing()
{
    QWidget* editor = m_delegate->editor;
    if (state() != EditingState || !editor)
        return {};
    const auto* line = qobject_cast<QLineEdit*>(editor);
    const QString text = line ? line->text() : QString();
    if (indexWidget(m_delegate->editIndex) == editor)
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    return text;
}

void EntrySlipGrid::goTo(int row, int column)
{
    if (!m_model || row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex i = m_model->index(row, column);
    setCurrentIndex(i);
    scrollTo(i);
}

void EntrySlipGrid::advance(bool forward)
{
    if (!m_model)
        return;
    const QModelIndex current = currentIndex();
    if (!current.isValid()) {
        if (m_model->rowCount() > 0)
            goTo(0);
        else
            emit newLineWanted();
        return;
    }
    const int row = current.row();
    const bool hasCode = !m_model->index(row, EntrySlipLineModel::Code).data(Qt::EditRole).toString().isEmpty();
    if (forward && !hasCode)
        return;
    const int count = int(std::size(kEditOrder));
    int position = -1;
    for (int i = 0; i < count; ++i)
        if (kEditOrder[i] == current.column())
            position = i;
    if (position < 0) { // a shown-only column: continue from the next one to its right
        position = forward ? -1 : count;
        for (int i = 0; i < count; ++i)
            if (kEditOrder[i] < current.column())
                position = forward ? i : i + 1;
    }
    const int step = forward ? 1 : -1;
    for (int i = position + step; i >= 0 && i < count; i += step) {
        const QModelIndex next = m_model->index(row, kEditOrder[i]);
        if (next.flags() & Qt::ItemIsEditable) {
            goTo(row, kEditOrder[i]);
            return;
        }
    }
    if (forward) {
        if (row + 1 < m_model->rowCount())
            goTo(row + 1);
        else
            emit newLineWanted();
    } else if (row > 0) {
        goTo(row - 1, EntrySlipLineModel::Vat);
    }
}

void EntrySlipGrid::moveRow(int delta)
{
    const QModelIndex current = currentIndex();
    const int target = current.row() + delta;
    if (m_model && target >= m_model->rowCount())
        emit newLineWanted();
    else if (target >= 0)
        goTo(target, current.column());
}

void EntrySlipGrid::editorKey(QWidget* editor, int key)
{
    const QPersistentModelIndex cell = m_delegate->editIndex;
    const bool taken = finishEditor(editor);
    setFocus();
    if (!taken && cell.isValid()) {
        // After the refusal's message the cursor is back on the cell that caused it.
        goTo(cell.row(), cell.column());
        return;
    }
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

bool EntrySlipGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    const bool startsEditing = state() != EditingState && index.isValid() && (index.flags() & Qt::ItemIsEditable) &&
                               (trigger == AllEditTriggers || (trigger & editTriggers()));
    if (startsEditing && m_guard && !m_guard(index.row()))
        return false;
    return QTableView::edit(index, trigger, event);
}

void EntrySlipGrid::keyPressEvent(QKeyEvent* event)
{
    if (state() != EditingState && event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            advance(true);
            return;
        case Qt::Key_Down:
            if (currentIndex().row() + 1 >= (m_model ? m_model->rowCount() : 0)) {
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

void EntrySlipGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (previous.isValid() && current.row() != previous.row())
        emit lineLeft(previous.row());
}
