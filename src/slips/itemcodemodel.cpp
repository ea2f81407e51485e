/*
 * Shows the picker logic's rows as a two-column table of code and name, both drawn in the row's
 * Colour; the model reads the logic's own row list, and refresh reloads it after each search.
 */
#include "slips/itemcodemodel.h"

namespace {
using Row = ItemCodePickerLogic::Row;

QColor colourOf(const Row& row)
{
    switch (row.colour) {
    case ItemCodePickerLogic::Colour::Maroon:
        return QColor(0x80, 0x00, 0x00);
    case ItemCodePickerLogic::Colour::Red:
        return QColor(Qt::red);
    case ItemCodePickerLogic::Colour::Normal:
        break;
    }
    // Normal yields a default-constructed, invalid QColor.
    return {};
}
} // namespace

ItemCodeModel::ItemCodeModel(const ItemCodePickerLogic& logic, QObject* parent)
    : RowTableModel<Row>(
          {{QStringLiteral("H.Kodu"), [](const Row& r) { return r.code; }, Qt::AlignLeft | Qt::AlignVCenter, colourOf},
           {QStringLiteral("Hesap Adı"), [](const Row& r) { return r.name; }, Qt::AlignLeft | Qt::AlignVCenter,
            colourOf}},
          parent)
{
    setSource(&logic.rows());
}
