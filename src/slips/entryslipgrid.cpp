/*
 * Adapts the shared SlipGrid to the entry slip's lines. setLineModel() installs the model and its
 * column widths, and EntryLineDelegate creates an editor per column and converts between editor
 * text and model values. editOrder(), mayLeaveForward() and lastValueRefused() answer SlipGrid's
 * navigation questions, edit() asks the optional guard before a cell starts editing, and
 * abandonEditing() closes the delegate's open editor without writing it. setMeasures() fills the
 * list the measure editor offers.
 */
#include "slips/entryslipgrid.h"

#include "platform/report/turkishformat.h"
#include "platform/ui/listgrid.h"
#include "slips/entrysliplinemodel.h"
#include "slips/slipgriddelegate.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpressionValidator>

// Editors of the entry grid: a measure list, a code field, number fields.
class EntryLineDelegate : public SlipGridDelegate {
public:
    explicit EntryLineDelegate(EntrySlipGrid* grid) : SlipGridDelegate(grid) {}

    // Read each time a measure editor is created, so a new list takes effect from the next editor
    // on.
    QStringList measures;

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
                // Twenty-one characters, the length of the code sample that sizes the code column.
                line->setMaxLength(21);
            } else if (column == EntrySlipLineModel::Registry) {
                // Digits only, within int range, so the toInt() in setModelData() cannot overflow.
                line->setValidator(new QIntValidator(0, 2147483647, line));
            } else {
                // An optional minus, up to thirteen integer digits and up to four decimals after a
                // comma: "-1234,5" is accepted, while "1.234" is rejected because a dot is not
                // allowed.
                static const QRegularExpression number(QStringLiteral("-?[0-9]{0,13}(,[0-9]{0,4})?"));
                line->setValidator(new QRegularExpressionValidator(number, line));
                line->setAlignment(Qt::AlignRight);
            }
            w = line;
        }
        // Recorded through track(); abandonEditing() later reads the delegate's editor and
        // editIndex.
        track(w, index);
        return w;
    }

    void setEditorData(QWidget* w, const QModelIndex& index) const override
    {
        const QVariant value = index.data(Qt::EditRole);
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // findText() gives -1 for a measure missing from the list, which leaves the combo with
            // no selection.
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
        // Selecting everything lets the first keystroke replace the old value.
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
            // Typed with a decimal comma, as shown; an empty field (or a sign alone) is 0.
            model->setData(index, QVariant::fromValue(Currency::parse(text).value_or(Currency())));
        else
            model->setData(index, text);
    }
};

EntrySlipGrid::EntrySlipGrid(QWidget* parent) : SlipGrid(parent), m_delegate(new EntryLineDelegate(this))
{
    setGridDelegate(m_delegate);
}

void EntrySlipGrid::setLineModel(EntrySlipLineModel* model)
{
    m_model = model;
    setModel(model);
    // Ten widths for the ten columns, in the order of EntrySlipLineModel::Column.
    setColumnWidths(this, {ColumnWidth::fits("255.01.01.01.01.01.01"), ColumnWidth::fits("999999"),
                           ColumnWidth::chars(22), ColumnWidth::fits("ADET  "), ColumnWidth::fits("99.999,99"),
                           ColumnWidth::fits("9.999.999,99"), ColumnWidth::fits("99.999.999,99"),
                           ColumnWidth::fits("99,99"), ColumnWidth::fits("99"), ColumnWidth::fits("9.999.999,99")});
}

void EntrySlipGrid::setMeasures(const QStringList& measures)
{
    m_delegate->measures = measures;
}

QList<int> EntrySlipGrid::editOrder() const
{
    // The Column order without Name and Amount.
    return {EntrySlipLineModel::Code,     EntrySlipLineModel::Registry, EntrySlipLineModel::Measure,
            EntrySlipLineModel::Quantity, EntrySlipLineModel::Price,    EntrySlipLineModel::Discount,
            EntrySlipLineModel::Rate,     EntrySlipLineModel::Vat};
}

bool EntrySlipGrid::mayLeaveForward(int row) const
{
    return !m_model->index(row, EntrySlipLineModel::Code).data(Qt::EditRole).toString().isEmpty();
}

bool EntrySlipGrid::lastValueRefused() const
{
    // False while no model has been set.
    return m_model && m_model->refused();
}

QString EntrySlipGrid::abandonEditing()
{
    QWidget* editor = m_delegate->editor;
    // Returns empty text when no cell is being edited.
    if (state() != EditingState || !editor)
        return {};
    const auto* line = qobject_cast<QLineEdit*>(editor);
    // A measure combo is not a line edit and yields empty text.
    const QString text = line ? line->text() : QString();
    // Closed only while the editor is still the widget at the tracked index; the delegate's
    // setModelData() is not called, so the typed text never reaches the model.
    if (indexWidget(m_delegate->editIndex) == editor)
        closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    return text;
}

bool EntrySlipGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Mirrors the conditions under which QTableView opens an editor, so the guard is asked only
    // when editing would really start, not while an editor is already open or for a trigger that
    // is not enabled.
    const bool startsEditing = state() != EditingState && index.isValid() && (index.flags() & Qt::ItemIsEditable) &&
                               (trigger == AllEditTriggers || (trigger & editTriggers()));
    // A refusal from the guard returns false and no editor opens.
    if (startsEditing && m_guard && !m_guard(index.row()))
        return false;
    return QTableView::edit(index, trigger, event);
}
