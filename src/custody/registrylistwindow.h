#pragma once

#include "custody/registrylistlogic.h"
#include "platform/db/rowtablemodel.h"
#include "platform/export/gridexport.h"
#include "reports/reportwindow.h"

#include <functional>
#include <memory>

class DurableCodePickerDialog;
class EntrySlipViewDialog;
class ItemCodeChangeDialog;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableView;
class UnusedRegistryNumbersDialog;

// "SİCİL LİSTELERİ": the numbered durable lines with their remaining quantities, filtered and
// sorted, with the custody of the current line beside them. Double-click shows the line's entry
// slip; the numbers can be renumbered, changed one by one and their item code changed; the list
// prints as "Sicil Listesi" and "Detay Liste" and goes to a workbook. Opening commits pending
// work; "ESC-Çıkış" commits and closes.
// Form TFRMSICLIST.
class RegistryListWindow : public ReportWindow {
    Q_OBJECT

public:
    // The custody history of a row (vehicles for codes 253 and 254, fixtures otherwise).
    using HistoryOpener = std::function<void(const RegistryRow& row)>;
    // Shows the entry slip of a record number.
    using SlipViewer = std::function<void(int kayno)>;
    // Finds an item code ("F3-Ara"); empty when nothing was chosen.
    using CodeFinder = std::function<QString()>;

    explicit RegistryListWindow(Session& session, QWidget* parent = nullptr);
    ~RegistryListWindow() override;

    void setHistoryOpener(HistoryOpener opener);
    void setSlipViewer(SlipViewer viewer) { m_slipViewer = std::move(viewer); }
    void setCodeFinder(CodeFinder finder) { m_codeFinder = std::move(finder); }
    // Tests open written workbooks with their own opener.
    void setExportOpener(GridExport::Opener opener) { m_exportOpener = std::move(opener); }

    RegistryListLogic& logic() { return m_logic; }
    QTableView* grid() const { return m_grid; }
    RowTableModel<RegistryRow>* model() const { return m_model; }
    QComboBox* filter(const QString& caption) const;
    UnusedRegistryNumbersDialog& unusedNumbers();
    ItemCodeChangeDialog& codeChange();
    // The shown custody panel (0 none, 1 vehicle fields, 2 vehicle grid, 3 fixture fields, 4 fixture grid).
    int panelPage() const;
    QString panelField(const QString& caption) const;
    QTableView* panelGrid(bool vehicles) const { return vehicles ? m_vehicleGrid : m_fixtureGrid; }

    void refresh();
    void search();        // "F3-Ara"
    void openHistory();   // "Kullanım Geçmişi"
    void openUnused();    // "Kullanılmayan Sicil No'lar"
    void printList();     // "Sicil Listesi"
    void printDetail();   // "Detay Liste"
    QString exportList(); // the workbook written, empty when none
    void renumber();      // "Sicil No Sırala"
    void changeNumber();  // "Sicil No Değiş"
    void changeCode();    // "Taşınır Kodu Değiş"
    void exit();          // "ESC-Çıkış"

protected:
    void fill() override;

private:
    void showCustody();
    void goToNumber(int sicil);
    int currentRow() const;
    QWidget* makeFields(const QStringList& captions, QHash<QString, QLineEdit*>* fields);

    RegistryListLogic m_logic;
    HistoryOpener m_historyOpener;
    SlipViewer m_slipViewer;
    CodeFinder m_codeFinder;
    GridExport::Opener m_exportOpener;
    QHash<QString, QComboBox*> m_filters;
    QTableView* m_grid;
    RowTableModel<RegistryRow>* m_model;
    QStackedWidget* m_panel;
    QHash<QString, QLineEdit*> m_vehicleFields;
    QHash<QString, QLineEdit*> m_fixtureFields;
    QTableView* m_vehicleGrid;
    QTableView* m_fixtureGrid;
    RowTableModel<CustodyRecord>* m_vehicleModel;
    RowTableModel<CustodyRecord>* m_fixtureModel;
    QPushButton* m_history;
    std::unique_ptr<UnusedRegistryNumbersDialog> m_unused;
    std::unique_ptr<ItemCodeChangeDialog> m_codeChange;
    std::unique_ptr<EntrySlipViewDialog> m_slipView;
    std::unique_ptr<DurableCodePickerDialog> m_finder;
    bool m_filling = false;
};
