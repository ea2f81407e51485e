#pragma once

#include "platform/report/pagemodel.h"
#include "platform/report/reportdefinition.h"
#include "slips/sliplistlogic.h"

// "TAŞINIR HAREKETLERİ LİSTESİ": the slip list as it stands on screen, A4 portrait, with the sum
// of the slip totals.
// Form TQRTSNHARLIST.
namespace SlipListPrintout {
ReportDefinition definition(const QDate& printDate);
PageModel render(const QList<SlipListLogic::Row>& rows, const QDate& printDate = QDate::currentDate());
} // namespace SlipListPrintout
