#pragma once

#include <QAbstractTableModel>

class StockListLogic;

// The grid "TAŞINIR STOK LİSTESİ": "Birim", "Taşınır Kodu", "Taşınır Adı", "Giren Miktar" (red),
// "Çıkan Miktar", "Zimmet", "Stok Miktarı" (blue).
class StockRowModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit StockRowModel(StockListLogic& logic, QObject* parent = nullptr);
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    static QStringList captions();

private:
    StockListLogic& m_logic;
};
