#include "app/tfrmmenu.h"
#include "app/windowwiring.h"
#include "reports/tfrmhesbul1.h"
#include "reports/tfrmstoklist.h"

#include <memory>

namespace {

// The report windows of the run: created on first use, kept until the main window goes.
struct ReportWindows {
    TFRMMENU* menu = nullptr;
    TFRMHESBUL1* stockStatus = nullptr;
    TFRMSTOKLIST* stockList = nullptr;

    TFRMHESBUL1* picker()
    {
        if (!stockStatus)
            stockStatus = new TFRMHESBUL1(menu->session(), menu);
        return stockStatus;
    }
    TFRMSTOKLIST* list()
    {
        if (!stockList)
            stockList = new TFRMSTOKLIST(menu->session(), picker(), menu);
        return stockList;
    }
};

} // namespace

void wireReportWindows(TFRMMENU& menu)
{
    auto windows = std::make_shared<ReportWindows>();
    windows->menu = &menu;
    menu.setOpener(QStringLiteral("Taşınır Stok Listesi"), [windows] { windows->list()->run(); });
    menu.setOpener(QStringLiteral("Ambarda Bulunan Taşınır Listesi"), [windows] { windows->picker()->showList(); });
}
