#pragma once

#include "platform/report/reportdefinition.h"

#include <QDate>

class RegistryListLogic;

// "Detay Liste" (A4 portrait): per row of the registry list its unit, code, name, entered
// quantity and number, with the custody records of the number under it (fixtures: unit, date,
// person, quantity; vehicles and machines: date, person, unit, plate, quantity). Rows from
// RegistryListLogic::detailRows() with the custody read by readDetail().
// Form TQRSICDET.
class RegistryDetailPrintout {
public:
    static ReportDefinition definition(const RegistryListLogic& logic, const QDate& printDate);
};
