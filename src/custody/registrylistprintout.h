#pragma once

#include "platform/report/reportdefinition.h"

// "Sicil Listesi" (A4 landscape): one ruled line per row of the registry list, in its order, with
// the remaining quantity. Rows from RegistryListLogic::listRows().
// Form TQRDTSICLST.
class RegistryListPrintout {
public:
    static ReportDefinition definition();
};
