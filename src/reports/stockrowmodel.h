#pragma once

#include "platform/db/rowtablemodel.h"
#include "reports/stockfigures.h"

class StockListLogic;

// The grid "TAŞINIR STOK LİSTESİ": "Birim", "Taşınır Kodu", "Taşınır Adı", "Giren Miktar" (red),
// "Çıkan Miktar", "Zimmet", "Stok Miktarı" (blue).
class StockRowModel : public RowTableModel<StockRow> {
public:
    explicit StockRowModel(StockListLogic& logic, QObject* parent = nullptr);
};
