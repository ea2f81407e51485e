#pragma once

#include "platform/db/rowtablemodel.h"
#include "platform/export/gridexport.h"
#include "platform/ui/listgrid.h"
#include "reports/ledgerlogic.h"
#include "reports/reportwindow.h"

#include <memory>

class QComboBox;
class QLabel;
class QTableView;
class UsedItemPickerDialog;

// The shape both ledger windows share: the filter group "Filtre Özellikleri" (unit, warehouse,
// month, the item "Malzemenin Adı" with the search button and the item code in red), the entry
// grid "MALZEME GİRİŞ LİSTESİ" with its totals, the exit grid "MALZEME ÇIKIŞ LİSTESİ" with its
// totals and the remaining quantity, and the commands "F7- Yazdır", the export and "ESC-Çıkış".
// Each ledger gives its logic, its grid columns, printing and export.
//
// Row order: the database is asked for no order of the slip lines, so the ledgers fix one. Both
// grids and both halves of the printed ledger list their lines by slip date, then slip number,
// then line number (LedgerFigures).
class LedgerWindow : public ReportWindow {
    Q_OBJECT

public:
    using EntryModel = RowTableModel<LedgerEntry>;
    using ExitModel = RowTableModel<LedgerExit>;

    ~LedgerWindow() override;

    LedgerLogic& ledger() { return *m_logic; }
    QComboBox* unitSelector() const { return m_unit; }
    QComboBox* warehouseSelector() const { return m_warehouse; }
    QComboBox* monthSelector() const { return m_month; }
    QComboBox* itemSelector() const { return m_item; }
    QLabel* itemCodeLabel() const { return m_itemCode; }
    EntryModel* entryModel() const { return m_entryModel; }
    ExitModel* exitModel() const { return m_exitModel; }
    // "GİREN MİKTAR", "GİREN TUTAR", "KALAN MİKTAR", "ÇIKAN MİKTAR", "ÇIKAN TUTAR": the texts shown.
    QString totalText(const QString& caption) const;

    void refresh();
    // The search button: the used-item picker in the ledger's picker mode.
    void searchItem();
    virtual void print() = 0;
    virtual GridExport::Result exportLedger() = 0;

protected:
    LedgerWindow(Session& session, std::unique_ptr<LedgerLogic> logic, UsedItemPickerDialog* picker,
                 QList<EntryModel::Column> entryColumns, QList<ColumnWidth> entryWidths,
                 QList<ExitModel::Column> exitColumns, QList<ColumnWidth> exitWidths, QWidget* parent);

    void fill() override;

private:
    void loadItems();
    void showItems();
    void showTotals();

    std::unique_ptr<LedgerLogic> m_logic;
    UsedItemPickerDialog* m_picker;
    QComboBox* m_unit;
    QComboBox* m_warehouse;
    QComboBox* m_month;
    QComboBox* m_item;
    QLabel* m_itemCode;
    EntryModel* m_entryModel;
    ExitModel* m_exitModel;
    QHash<QString, QLabel*> m_totals;
    bool m_showingItems = false;
};
