/*
 * Registers the menu openers of the stock list and the stock status window. Both lambdas share one
 * ReportWindows through a shared_ptr, so the two entries use the same picker. The windows are
 * parented to the main window and made only on first use.
 */
#include "app/mainwindow.h"
#include "app/windowwiring.h"
#include "reports/stocklistwindow.h"
#include "reports/stockpickerdialog.h"

#include <memory>

namespace {

// The report windows of the run: created on first use, kept until the main window goes.
struct ReportWindows {
    MainWindow* menu = nullptr;
    StockPickerDialog* stockStatus = nullptr;
    StockListWindow* stockList = nullptr;

    StockPickerDialog* picker()
    {
        if (!stockStatus)
            stockStatus = new StockPickerDialog(menu->session(), menu);
        return stockStatus;
    }
    StockListWindow* list()
    {
        if (!stockList)
            stockList = new StockListWindow(menu->session(), picker(), menu);
        return stockList;
    }
};

} // namespace

void wireReportWindows(MainWindow& menu)
{
    auto windows = std::make_shared<ReportWindows>();
    windows->menu = &menu;
    menu.setOpener(QStringLiteral("Taşınır Stok Listesi"), [windows] { windows->list()->run(); });
    menu.setOpener(QStringLiteral("Ambarda Bulunan Taşınır Listesi"), [windows] { windows->picker()->showList(); });
}
