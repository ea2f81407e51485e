/*
 * Gives the issuing slips' grid its single cell editor: a frameless, right-aligned line edit that
 * takes only signed number text, hands that text to the model only when it differs from what the
 * cell shows, and records whether the model refused it.
 */
#include "slips/exitslipgrid.h"

#include "platform/ui/linegridmodel.h"
#include "slips/slipgriddelegate.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

// Number editors of the exit grid; the typed text goes to the line model, whose column hands it to
// the logic.
class ExitNumberDelegate : public SlipGridDelegate {
public:
    explicit ExitNumberDelegate(ExitSlipGrid* grid) : SlipGridDelegate(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        line->setAlignment(Qt::AlignRight);
        // An optional minus, up to 17 digits or dots, then optionally a comma and up to four
        // decimals; partial input such as "-" or "12," also matches while typing.
        static const QRegularExpression number(QStringLiteral("-?[0-9.]{0,17}(,[0-9]{0,4})?"));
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

    void setModelData(QWidget* w, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const QString text = static_cast<QLineEdit*>(w)->text();
        // Unchanged text is not written back, so leaving a cell without typing raises no refusal
        // and leaves refused as it was.
        if (index.data(Qt::DisplayRole).toString() == text)
            return;
        model->setData(index, text);
        const auto* lines = qobject_cast<const LineGridModel*>(model);
        // Records whether the line model turned the value down; refused is a member of the
        // SlipGridDelegate base, set through const_cast because setModelData is const.
        const_cast<ExitNumberDelegate*>(this)->refused = lines && lines->refused();
    }
};

} // namespace

ExitSlipGrid::ExitSlipGrid(QWidget* parent) : SlipGrid(parent)
{
    setGridDelegate(new ExitNumberDelegate(this));
}
