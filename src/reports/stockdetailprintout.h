#pragma once

#include "platform/report/reportdefinition.h"

class StockListLogic;

// "TAŞINIR STOK DURUM LİSTESİ" (A4 portrait), the detail stock list: one line per stock row,
// followed by the row's exits by kind of transaction and sub-unit (consumables) or its active
// custody lines (durables). Rows from StockListLogic::printRows(), sub-lists from
// StockListLogic::subList() after readSubLists().
// Form TQRSTOKDET.
class StockDetailPrintout {
public:
    static ReportDefinition definition(const StockListLogic& logic);
};
