/*
 * Event filter shared by a grid's editors, hooked up through QStyledItemDelegate. Keys that leave
 * a cell go to SlipGrid::editorKey; everything else goes to the base filter. In line edits with a
 * validator, the key handling changes "." and refuses other characters. track() records the open
 * editor and its index, which the grid reads when finishing an edit.
 */
#include "slips/slipgriddelegate.h"

#include "slips/slipgrid.h"

#include <QComboBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

bool isNavigationKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab ||
           key == Qt::Key_Down || key == Qt::Key_Up;
}

} // namespace

SlipGridDelegate::SlipGridDelegate(SlipGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

// const because createEditor() is const. The const_cast lets it store the editor and index that
// the grid reads when the edit is finished.
void SlipGridDelegate::track(QWidget* w, const QModelIndex& index) const
{
    auto* self = const_cast<SlipGridDelegate*>(this);
    self->editor = w;
    self->editIndex = index;
}

bool SlipGridDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(object);
    if (event->type() == QEvent::KeyPress && w) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool combo = qobject_cast<QComboBox*>(w) != nullptr;
        // A combo box keeps Up and Down for changing its selection, so only its other navigation
        // keys leave the cell.
        if (isNavigationKey(key->key()) && !(combo && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up))) {
            m_grid->editorKey(w, key->key());
            return true;
        }
        auto* line = qobject_cast<QLineEdit*>(w);
        // Any validator marks a line edit as a number field.
        const bool number = line && line->validator();
        const QString text = key->text();
        // Decimal fields turn "." into ","; integer fields get no separator.
        if (number && text == QLatin1String(".") && !qobject_cast<const QIntValidator*>(line->validator())) {
            line->insert(QStringLiteral(","));
            return true;
        }
        // Printable characters other than digits, comma and minus are refused. committing is set
        // while inputRefused is handled so a message taking the focus does not commit. The focus
        // then returns to the field.
        if (number && !text.isEmpty() && text.at(0).isPrint() && !QStringLiteral("0123456789,-").contains(text.at(0))) {
            committing = true;
            emit m_grid->inputRefused();
            committing = false;
            line->setFocus();
            return true;
        }
    }
    // Returning false here keeps the base filter from committing and closing the editor while a
    // value is being handled.
    if (event->type() == QEvent::FocusOut && committing)
        return false;
    return QStyledItemDelegate::eventFilter(object, event);
}
