#pragma once

#include "platform/report/reportdefinition.h"
#include "reports/reportheaderblock.h"

// "D A Y A N I K L I   T A Ş I N I R L A R   D E F T E R İ" (A4 landscape): the durables
// ledger's lines, numbered 1, 2, 3 … over the whole report, entries on the left half with their
// registry numbers, value increases and total values, exits on the right. Rows from
// DurablesLedgerLogic::workTable().
// Form TQRDAYTASDEF.
class DurablesLedgerPrintout {
public:
    static ReportDefinition definition(const ReportHeaderBlock::Values& header);
};
