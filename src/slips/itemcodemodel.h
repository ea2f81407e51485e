#pragma once

#include "platform/db/rowtablemodel.h"
#include "slips/itemcodepickerlogic.h"

// The rows of an item code picker for its grid: "H.Kodu", "Hesap Adı", drawn in the row's colour.
class ItemCodeModel : public RowTableModel<ItemCodePickerLogic::Row> {
public:
    explicit ItemCodeModel(const ItemCodePickerLogic& logic, QObject* parent = nullptr);

    // The logic searched again: the grid shows its rows.
    void refresh() { reload(); }
};
