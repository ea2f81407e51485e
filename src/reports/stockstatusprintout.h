#pragma once

#include "platform/report/memoryrowsource.h"
#include "platform/report/reportdefinition.h"
#include "reports/stockfigures.h"

#include <QDate>

// "TAŞINIR STOK DURUM LİSTESİ" (A4 landscape): the stock lots with entered, in-custody, exited and
// remaining quantities and their totals.
// Form TQRSTOKLIST1.
class StockStatusPrintout {
public:
    static ReportDefinition definition(const QDate& date);
    // Fields BRMADI, SICIL, HESKOD, ACIK, GMIK, ZMIK, CMIK, MEVMIK.
    static MemoryRowSource rows(const QList<StockLot>& lots);
};
