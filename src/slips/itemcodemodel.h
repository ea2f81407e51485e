#pragma once

#include "slips/itemcodepickerlogic.h"

#include <QAbstractTableModel>

// The rows of an item code picker for its grid: "H.Kodu", "Hesap Adı", drawn in the row's colour.
class ItemCodeModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit ItemCodeModel(const ItemCodePickerLogic& logic, QObject* parent = nullptr);

    // The logic searched again: the grid shows its rows.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const ItemCodePickerLogic& m_logic;
};
