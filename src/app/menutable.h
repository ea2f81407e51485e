#pragma once

#include <QList>
#include <QString>

class TaskWindows;

// The main menu's entries that open a task window: one row each.
//
// A row names the entry by its caption, the rights codes whose access "H" hides it, whether it
// clears the report-shown flag before opening, and what it opens. A row without an opener is an
// entry whose window is not built yet: it shows, disabled.
//
//   { u"Taşınır Stok Listesi"_s, {11}, ClearsReportShown, &TaskWindows::openStockList },
struct MenuRow {
    QString caption;
    QList<int> rights; // any of them refused hides the entry
    bool clearsReportShown = false;
    void (TaskWindows::*open)() = nullptr;
};

namespace MenuTable {
const QList<MenuRow>& rows();
// The row of the caption, or nullptr.
const MenuRow* find(const QString& caption);
} // namespace MenuTable
