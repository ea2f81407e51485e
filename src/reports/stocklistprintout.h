#pragma once

#include "platform/report/reportdefinition.h"

#include <QDate>

// "TAŞINIR STOK LİSTESİ" (A4 portrait): the stock list's rows with entered, exited and stock
// quantities; the total of the stock quantities. Rows from StockListLogic::printRows().
// Form TQRSTOKLIST.
class StockListPrintout {
public:
    static ReportDefinition definition(const QString& unitText, const QString& warehouseText, const QDate& date);
};
