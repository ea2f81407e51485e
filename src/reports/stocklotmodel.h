#pragma once

#include <QAbstractTableModel>

class StockStatusLogic;

// The grid of the stock status list over the logic's lots: "Birim", "H.Kodu", "Sicil No",
// "Hesap Adı", "Ölçü", "Birim Fiy.", "Kdv.Or.", "Giren", "Zimmet", "Çıkan", "Mev.Mik.". The first
// two columns show the level colours.
class StockLotModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit StockLotModel(StockStatusLogic& logic, QObject* parent = nullptr);

    // After the logic read its lots.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static QStringList captions();

private:
    StockStatusLogic& m_logic;
};
