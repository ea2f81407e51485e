#pragma once

#include <memory>
#include <optional>

#include "app/menutable.h"
#include "reports/stockpick.h"

class AboutDialog;
class AccountStatementWindow;
class AuditLogWindow;
class CodePlanWindow;
class CarryForwardControlWindow;
class CarryForwardWindow;
class ConsumablesExitReportWindow;
class ConsumablesLedgerWindow;
class CustodyDocumentWindow;
class CustodyListWindow;
class CustodyReleaseWindow;
class DurablesLedgerWindow;
class EntrySlipFinderDialog;
class FirmListWindow;
class EntrySlipWindow;
class FinalAccountSummaryWindow;
class InflationAdjustmentWindow;
class GeneralDefinitionsWindow;
class ItemMovementListWindow;
class ItemMovementsWindow;
class ExitSlipWindow;
class LoginDialog;
class MailFormWindow;
class MainWindow;
class MeasureWindow;
class PasswordChangeDialog;
class PrinterDialog;
class RegistryControlWindow;
class RegistryListWindow;
class SlipListWindow;
class TransferSlipWindow;
class WriteOffSlipWindow;
class StockListWindow;
class StockMovementsWindow;
class StockPickerDialog;
class SubUnitAddDialog;
class SystemSettingsDialog;
class UsedItemPickerDialog;
class UnusedRegistryNumbersDialog;
class UnitListWindow;
class UserAdminWindow;
class VersionInfoWindow;
class WarehouseListWindow;

// The task windows of the run. Each is created on first use and kept until the main window goes,
// so what a window remembers between openings does not depend on which door opened it: the exit
// slip, the stock list and the menu share one stock picker, the ledgers and the statements one used-item picker, the
// statements and the summary one movements window. Each window, and each dialog it opens, comes back at the size and
// column widths its user left it with.
class TaskWindows {
public:
    explicit TaskWindows(MainWindow& main);
    ~TaskWindows();
    TaskWindows(const TaskWindows&) = delete;
    TaskWindows& operator=(const TaskWindows&) = delete;

    // Opens what a menu row names.
    void open(Task task);

    void openSlipList();
    void openSlipListing();
    void openStockList();
    void openStockStatusList();
    void openConsumablesLedger();
    void openDurablesLedger();
    void openRegistryList();
    // For the service user only.
    void openRegistryControl();
    void openCustodyList();
    void openAccountStatements();
    // The standard window; the previous-year variant is there for a deployment that wants it.
    void openFinalAccountSummary();
    void openUsers();
    void openPasswordChange();
    void openAuditViewer();
    void openSystemSettings();
    // The main window applies a changed working year after the window, however it was closed.
    void openGeneralDefinitions();
    void openCodePlan();
    void openMeasures();
    void openCarryForward();
    void openConsistencyCheck();
    // For the service user only, as the carry-forward.
    void openInflationAdjustment();
    void openConsumablesExitReport();
    void openUnits();
    void openWarehouses();
    void openFirms();

    SlipListWindow& slipList();
    EntrySlipWindow& entrySlip();
    ExitSlipWindow& exitSlip();
    WriteOffSlipWindow& writeOffSlip();
    TransferSlipWindow& transferSlip();
    EntrySlipFinderDialog& entrySlipFinder();
    StockPickerDialog& stockPicker();
    StockListWindow& stockList();
    UsedItemPickerDialog& usedItemPicker();
    ConsumablesLedgerWindow& consumablesLedger();
    DurablesLedgerWindow& durablesLedger();
    RegistryListWindow& registryList();
    RegistryControlWindow& registryControl();
    UnusedRegistryNumbersDialog& unusedRegistryNumbers();
    CustodyListWindow& custodyList();
    // The custody document windows of durables ("D") and vehicles ("T").
    CustodyDocumentWindow& custodyDocument(const QString& tur);
    // "Şube/ Detay Ekle" of the custody windows.
    SubUnitAddDialog& subUnitAdd();
    // The release windows of durables and vehicles.
    CustodyReleaseWindow& custodyRelease(bool vehicle);
    AccountStatementWindow& accountStatements();
    FinalAccountSummaryWindow& finalAccountSummary();
    FinalAccountSummaryWindow& previousYearSummary();
    ItemMovementsWindow& itemMovements();
    // The stock list's movements of a code; the stock status list's movements of a lot.
    StockMovementsWindow& stockMovements();
    ItemMovementListWindow& itemMovementList();
    ConsumablesExitReportWindow& consumablesExitReport();
    SystemSettingsDialog& systemSettings();
    AuditLogWindow& auditViewer();
    UserAdminWindow& users();
    PasswordChangeDialog& passwordChange();
    LoginDialog& login();
    PrinterDialog& printerDialog();
    GeneralDefinitionsWindow& generalDefinitions();
    CodePlanWindow& codePlan();
    MeasureWindow& measures();
    CarryForwardWindow& carryForward();
    CarryForwardControlWindow& carryForwardControl();
    InflationAdjustmentWindow& inflationAdjustment();
    UnitListWindow& units();
    WarehouseListWindow& warehouses();
    FirmListWindow& firms();
    // The maker's services of the main window.
    VersionInfoWindow& versionInfo();
    MailFormWindow& mailForm();
    AboutDialog& about();

private:
    // The stock picker in mode 4 (durables) for the write-off and transfer windows.
    std::optional<StockPick> durableLot(const QString& bkod);
    MainWindow& m_main;
    std::unique_ptr<PrinterDialog> m_printer;
    std::unique_ptr<SlipListWindow> m_slipList;
    std::unique_ptr<EntrySlipWindow> m_entrySlip;
    std::unique_ptr<ExitSlipWindow> m_exitSlip;
    std::unique_ptr<WriteOffSlipWindow> m_writeOffSlip;
    std::unique_ptr<TransferSlipWindow> m_transferSlip;
    std::unique_ptr<EntrySlipFinderDialog> m_entrySlipFinder;
    std::unique_ptr<StockPickerDialog> m_stockPicker;
    std::unique_ptr<StockListWindow> m_stockList;
    std::unique_ptr<UsedItemPickerDialog> m_usedItemPicker;
    std::unique_ptr<ConsumablesLedgerWindow> m_consumablesLedger;
    std::unique_ptr<DurablesLedgerWindow> m_durablesLedger;
    std::unique_ptr<RegistryListWindow> m_registryList;
    std::unique_ptr<RegistryControlWindow> m_registryControl;
    std::unique_ptr<UnusedRegistryNumbersDialog> m_unusedRegistryNumbers;
    std::unique_ptr<CustodyListWindow> m_custodyList;
    std::unique_ptr<CustodyDocumentWindow> m_durableCustody;
    std::unique_ptr<CustodyDocumentWindow> m_vehicleCustody;
    std::unique_ptr<CustodyReleaseWindow> m_durableRelease;
    std::unique_ptr<CustodyReleaseWindow> m_vehicleRelease;
    std::unique_ptr<AccountStatementWindow> m_accountStatements;
    std::unique_ptr<FinalAccountSummaryWindow> m_finalAccountSummary;
    std::unique_ptr<FinalAccountSummaryWindow> m_previousYearSummary;
    std::unique_ptr<ItemMovementsWindow> m_itemMovements;
    std::unique_ptr<StockMovementsWindow> m_stockMovements;
    std::unique_ptr<ItemMovementListWindow> m_itemMovementList;
    std::unique_ptr<ConsumablesExitReportWindow> m_consumablesExitReport;
    std::unique_ptr<SystemSettingsDialog> m_systemSettings;
    std::unique_ptr<AuditLogWindow> m_auditViewer;
    std::unique_ptr<UserAdminWindow> m_users;
    std::unique_ptr<PasswordChangeDialog> m_passwordChange;
    std::unique_ptr<LoginDialog> m_login;
    std::unique_ptr<GeneralDefinitionsWindow> m_generalDefinitions;
    std::unique_ptr<CodePlanWindow> m_codePlan;
    std::unique_ptr<MeasureWindow> m_measures;
    std::unique_ptr<CarryForwardWindow> m_carryForward;
    std::unique_ptr<CarryForwardControlWindow> m_carryForwardControl;
    std::unique_ptr<InflationAdjustmentWindow> m_inflationAdjustment;
    std::unique_ptr<UnitListWindow> m_units;
    std::unique_ptr<SubUnitAddDialog> m_subUnitAdd;
    std::unique_ptr<WarehouseListWindow> m_warehouses;
    std::unique_ptr<FirmListWindow> m_firms;
    std::unique_ptr<VersionInfoWindow> m_versionInfo;
    std::unique_ptr<MailFormWindow> m_mailForm;
    std::unique_ptr<AboutDialog> m_about;
};
