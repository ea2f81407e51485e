#pragma once

#include <QList>
#include <QString>

// The task window a menu entry opens (TaskWindows opens it).
enum class Task {
    None, // not built yet
    SlipList,
    SlipListing,
    StockList,
    StockStatusList,
    ConsumablesLedger,
    DurablesLedger,
    RegistryList,
    RegistryControl,
    CustodyList,
    AccountStatements,
    FinalAccountSummary,
    Users,
    PasswordChange,
    AuditViewer,
    SystemSettings,
    GeneralDefinitions,
    CodePlan,
    Measures,
    CarryForward,
    InflationAdjustment,
    Units,
    Warehouses,
    Firms,
    Backup,
    Restore,
    ConsistencyCheck,
    ConsumablesExitReport,
};

// The main menu's entries that open a task window: one row each.
//
// A row names the entry by its caption, the rights codes whose access "H" hides it, whether it
// clears the report-shown flag before opening, and the window it opens. A row opening nothing
// is an entry whose window is not built yet: it shows, disabled.
//
//   { u"Taşınır Stok Listesi"_s, {}, ClearsReportShown, Task::StockList },
struct MenuRow {
    QString caption;
    QList<int> rights; // any of them refused hides the entry
    bool clearsReportShown = false;
    Task task = Task::None;
};

namespace MenuTable {
const QList<MenuRow>& rows();
// The row of the caption, or nullptr.
const MenuRow* find(const QString& caption);
} // namespace MenuTable
