#pragma once

#include "platform/report/reportdefinition.h"
#include "reports/reportheaderblock.h"

// "T Ü K E T İ M   M A L Z E M E L E R İ   D E F T E R İ" (A4 landscape): the consumables
// ledger's lines, entries on the left half, exits on the right, "T.M.Y. Örnek No:1" after the
// last line. Rows from ConsumablesLedgerLogic::workTable(). The entry half prints its price and
// amount "#,0.00", the exit half its plain numbers.
// Form TQRTUKMALDEF.
class ConsumablesLedgerPrintout {
public:
    static ReportDefinition definition(const ReportHeaderBlock::Values& header);
};
