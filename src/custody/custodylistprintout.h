#pragma once

#include "platform/report/reportdefinition.h"

// The custody list ("Z İ M M E T   L İ S T E S İ"): custody lines grouped by receiver ("Toplu
// Yazdır") or by document ("Detaylı Yazdır"), each group headed by the receiver's name and the
// column headings. Rows come from CustodyListLogic::printRows().
// Form TQRZIMLST.
class CustodyListPrintout {
public:
    static ReportDefinition definition(bool byReceiver);
};
