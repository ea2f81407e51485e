#pragma once

#include "platform/export/gridexport.h"
#include "platform/report/memoryrowsource.h"
#include "reports/ledgerfigures.h"
#include "reports/reportexport.h"
#include "reports/reportheaderblock.h"
#include "reports/reportselectors.h"

class Session;

// What the consumables and the durables ledger share, without widgets: the selectors, the item
// list with the current item, the two lists and their totals, the header block and the export of
// the ledger's lines.
//
// Changing the unit, warehouse, item or month reads both lists and the totals again; the
// consumables ledger also refills its item list on a change of unit or warehouse.
class LedgerLogic {
public:
    LedgerLogic(Session& session, LedgerKind kind);
    virtual ~LedgerLogic() = default;

    LedgerKind kind() const { return m_kind; }
    ReportSelectors& selectors() { return m_selectors; }
    const ReportSelectors& selectors() const { return m_selectors; }

    // Fills the item list; its first item becomes the current item. An empty list leaves the
    // current item as it was.
    DbError loadItems();
    QStringList itemNames() const;
    // Whether a change of unit or warehouse refills the item list.
    bool itemsFollowSelections() const { return m_kind == LedgerKind::Consumables; }

    // The item chosen by its name in the selector: the first code of the plan with that name.
    DbError chooseItemName(const QString& name);
    // The item chosen in the used-item picker.
    void chooseItem(const QString& code, const QString& name);
    // The picker mode of the used-item picker: "1" consumables, "2" durables.
    QString pickerMode() const;
    QString itemCode() const { return m_itemCode; }
    QString itemName() const { return m_itemName; }

    // Both lists and the totals for the current item and selections.
    DbError refresh();
    LedgerQuery query() const;
    const QList<LedgerEntry>& entries() const { return m_entries; }
    const QList<LedgerExit>& exits() const { return m_exits; }
    const LedgerTotals& totals() const { return m_totals; }

    // The totals as the window shows them: quantities "#,#" on the consumables ledger (nothing
    // for 0), "#,0" on the durables ledger; amounts "#,0.00".
    QString quantityText(Currency quantity) const;
    static QString amountText(Currency amount);

    // The report header block: place, unit, warehouse, accounting unit, the item's name and code;
    // the measure is left empty.
    ReportHeaderBlock::Values headerValues() const;

protected:
    struct ExportColumn {
        QString caption;
        QString field;
        QString mask;
    };
    // Title 2 of the export: unit, warehouse, item name and code.
    QString exportTitle2() const;
    // Writes the ledger's lines (the work table) as the columns ask and hands them to the export.
    GridExport::Result exportLines(GridExport& exporter, const MemoryRowSource& lines,
                                   const QList<ExportColumn>& columns);

    Session& m_session;
    ReportExport m_export;

private:
    LedgerKind m_kind;
    ReportSelectors m_selectors;
    QList<LedgerItem> m_items;
    QString m_itemCode;
    QString m_itemName;
    QList<LedgerEntry> m_entries;
    QList<LedgerExit> m_exits;
    LedgerTotals m_totals;
};
