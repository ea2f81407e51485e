/*
 * Builds the main window's task windows and dialogs on demand, each in an accessor that creates it
 * on first call and keeps it in a unique_ptr member until this object is destroyed; only the
 * consistency check window is made afresh each time. open turns a menu Task into an openX call,
 * which either hands off to the main window or fetches a window through its accessor and runs it.
 * Callbacks set at creation capture this and call accessors, so a window reached from several
 * paths, such as the stock picker or the printer dialog, is one instance built by whichever path
 * needs it first. Three tasks return early unless the session user is the service user.
 */
#include "app/taskwindows.h"

#include "app/aboutdialog.h"
#include "app/appsettings.h"
#include "app/auditlogwindow.h"
#include "app/logindialog.h"
#include "app/mailformwindow.h"
#include "app/mainwindow.h"
#include "app/passwordchangedialog.h"
#include "app/systemsettingsdialog.h"
#include "app/useradminwindow.h"
#include "app/versioninfowindow.h"
#include "custody/custodydocumentwindow.h"
#include "custody/custodylistwindow.h"
#include "custody/custodyreleasewindow.h"
#include "custody/registrycontrolwindow.h"
#include "custody/registrylistwindow.h"
#include "custody/unusedregistrynumbersdialog.h"
#include "data/session.h"
#include "platform/report/printerdialog.h"
#include "platform/ui/windowmemory.h"
#include "reference/codeplanwindow.h"
#include "reference/firmlistwindow.h"
#include "reference/generaldefinitionswindow.h"
#include "reference/measurewindow.h"
#include "reference/subunitadddialog.h"
#include "reference/unitlistwindow.h"
#include "reference/warehouselistwindow.h"
#include "reports/accountstatementwindow.h"
#include "reports/consumablesexitreportwindow.h"
#include "reports/consumablesledgerwindow.h"
#include "reports/durablesledgerwindow.h"
#include "reports/finalaccountsummarywindow.h"
#include "reports/itemmovementlistwindow.h"
#include "reports/itemmovementswindow.h"
#include "reports/stocklistwindow.h"
#include "reports/stockmovementswindow.h"
#include "reports/stockpickerdialog.h"
#include "reports/useditempickerdialog.h"
#include "slips/entryslipfinderdialog.h"
#include "slips/entryslipwindow.h"
#include "slips/exitslipwindow.h"
#include "slips/sliplistwindow.h"
#include "slips/transferslipwindow.h"
#include "slips/writeoffslipwindow.h"
#include "yearend/carryforwardcontrolwindow.h"
#include "yearend/carryforwardwindow.h"
#include "yearend/consistencycheckwindow.h"
#include "yearend/inflationadjustmentwindow.h"

// The WindowMemory gets the main window as parent and is not kept in a member. Its user lambda
// captures main by reference and reads the session's user label whenever it is called, so sizes
// are filed under whoever is signed in at that moment, not whoever was signed in at construction.
TaskWindows::TaskWindows(MainWindow& main) : m_main(main)
{
    // Every window below the main one, and every dialog those open, keeps its size and column
    // widths for the user signed in when it is shown and hidden.
    new WindowMemory(
        &AppSettings::openStore, [&main] { return main.session().user.label; }, &main);
}

// Defaulted here rather than in the header because the header only forward-declares the window
// types, and each unique_ptr member needs the complete type to delete its window.
TaskWindows::~TaskWindows() = default;

void TaskWindows::open(Task task)
{
    // Each case returns the result of a void call, which a void function allows. Backup and
    // Restore go straight to the main window; Task::None, and any value without a case, leaves the
    // switch doing nothing.
    switch (task) {
    case Task::None:
        return;
    case Task::SlipList:
        return openSlipList();
    case Task::SlipListing:
        return openSlipListing();
    case Task::StockList:
        return openStockList();
    case Task::StockStatusList:
        return openStockStatusList();
    case Task::ConsumablesLedger:
        return openConsumablesLedger();
    case Task::DurablesLedger:
        return openDurablesLedger();
    case Task::RegistryList:
        return openRegistryList();
    case Task::RegistryControl:
        return openRegistryControl();
    case Task::CustodyList:
        return openCustodyList();
    case Task::AccountStatements:
        return openAccountStatements();
    case Task::FinalAccountSummary:
        return openFinalAccountSummary();
    case Task::Users:
        return openUsers();
    case Task::PasswordChange:
        return openPasswordChange();
    case Task::AuditViewer:
        return openAuditViewer();
    case Task::SystemSettings:
        return openSystemSettings();
    case Task::Backup:
        return m_main.openBackup();
    case Task::Restore:
        return m_main.openRestore();
    case Task::GeneralDefinitions:
        return openGeneralDefinitions();
    case Task::CodePlan:
        return openCodePlan();
    case Task::Measures:
        return openMeasures();
    case Task::CarryForward:
        return openCarryForward();
    case Task::InflationAdjustment:
        return openInflationAdjustment();
    case Task::Units:
        return openUnits();
    case Task::Warehouses:
        return openWarehouses();
    case Task::Firms:
        return openFirms();
    case Task::ConsistencyCheck:
        return openConsistencyCheck();
    case Task::ConsumablesExitReport:
        return openConsumablesExitReport();
    }
}

void TaskWindows::openSlipList()
{
    // Both slip-list tasks share one window and differ only in the mode given to run, so anything
    // the window keeps between runs carries over from one task to the other.
    slipList().run(SlipListLogic::Editing);
}

void TaskWindows::openSlipListing()
{
    slipList().run(SlipListLogic::Listing);
}

void TaskWindows::openStockList()
{
    stockList().run();
}

void TaskWindows::openConsumablesExitReport()
{
    consumablesExitReport().run();
}

void TaskWindows::openStockStatusList()
{
    // The stock status list has no window of its own: the shared stock picker is shown as a list,
    // the same object the exit, write-off, transfer and custody windows use for picking.
    stockPicker().showList();
}

void TaskWindows::openConsumablesLedger()
{
    consumablesLedger().run();
}

void TaskWindows::openDurablesLedger()
{
    durablesLedger().run();
}

void TaskWindows::openRegistryList()
{
    registryList().run();
}

void TaskWindows::openRegistryControl()
{
    // Any other user gets a silent return; no message is shown here.
    if (!m_main.session().user.isServiceUser())
        return;
    registryControl().run();
}

void TaskWindows::openCustodyList()
{
    custodyList().run();
}

void TaskWindows::openAccountStatements()
{
    accountStatements().run();
}

void TaskWindows::openFinalAccountSummary()
{
    finalAccountSummary().run();
}

void TaskWindows::openUsers()
{
    m_main.openUsers();
}

void TaskWindows::openPasswordChange()
{
    m_main.openPasswordChange();
}

void TaskWindows::openAuditViewer()
{
    m_main.openAuditViewer();
}

void TaskWindows::openSystemSettings()
{
    m_main.openSystemSettings();
}

void TaskWindows::openGeneralDefinitions()
{
    generalDefinitions().run();
    // Runs after run returns and reads the working year from the same window object, which still
    // exists because m_generalDefinitions keeps it.
    m_main.afterGeneralDefinitions(generalDefinitions().workingYear());
}

void TaskWindows::openCodePlan()
{
    codePlan().run();
}

void TaskWindows::openMeasures()
{
    measures().run();
}

GeneralDefinitionsWindow& TaskWindows::generalDefinitions()
{
    // The pattern of the accessors below: the first call builds the window with the session and
    // the main window as parent, and later calls return the same object.
    if (!m_generalDefinitions)
        m_generalDefinitions = std::make_unique<GeneralDefinitionsWindow>(m_main.session(), &m_main);
    return *m_generalDefinitions;
}

CodePlanWindow& TaskWindows::codePlan()
{
    if (!m_codePlan)
        m_codePlan = std::make_unique<CodePlanWindow>(m_main.session(), &m_main);
    return *m_codePlan;
}

MeasureWindow& TaskWindows::measures()
{
    if (!m_measures)
        m_measures = std::make_unique<MeasureWindow>(m_main.session(), &m_main);
    return *m_measures;
}

void TaskWindows::openCarryForward()
{
    // Same silent service-user guard as the registry control.
    if (!m_main.session().user.isServiceUser())
        return;
    carryForward().run();
}

void TaskWindows::openConsistencyCheck()
{
    // A new memo each time.
    ConsistencyCheckWindow window(m_main.session(), &m_main);
    // The window lives on the stack, so it is destroyed when this function returns and none of its
    // state reaches the next opening.
    window.run();
}

CarryForwardWindow& TaskWindows::carryForward()
{
    if (!m_carryForward)
        m_carryForward = std::make_unique<CarryForwardWindow>(m_main.session(), &m_main);
    return *m_carryForward;
}

void TaskWindows::openInflationAdjustment()
{
    // Same silent guard as the carry-forward.
    if (!m_main.session().user.isServiceUser())
        return;
    inflationAdjustment().run();
}

InflationAdjustmentWindow& TaskWindows::inflationAdjustment()
{
    if (!m_inflationAdjustment)
        m_inflationAdjustment = std::make_unique<InflationAdjustmentWindow>(m_main.session(), &m_main);
    return *m_inflationAdjustment;
}

// The parent is chosen once, on the first call: the registry control window if it already exists,
// as it does when this is reached through that window's callback, otherwise the main window.
CarryForwardControlWindow& TaskWindows::carryForwardControl()
{
    // Not modal, it stays usable beside the modal registry control window that opens it, as a
    // window of that window.
    if (!m_carryForwardControl)
        m_carryForwardControl = std::make_unique<CarryForwardControlWindow>(
            m_main.session(), m_registryControl ? static_cast<QWidget*>(m_registryControl.get()) : &m_main);
    return *m_carryForwardControl;
}

PrinterDialog& TaskWindows::printerDialog()
{
    // Built before any window that takes it by reference, because those accessors call this inside
    // their make_unique arguments; m_printer is declared ahead of those members, so it is
    // destroyed after them.
    if (!m_printer)
        m_printer = std::make_unique<WidgetPrinterDialog>(&m_main);
    return *m_printer;
}

SlipListWindow& TaskWindows::slipList()
{
    if (!m_slipList) {
        m_slipList = std::make_unique<SlipListWindow>(m_main.session(), printerDialog(), &m_main);
        // Each opener is keyed by a slip-type character; the lambdas ignore the character passed
        // back, build their slip window on first use and return what its run returns. So the slip
        // windows are not created with the list, only when a slip of that type is first opened.
        m_slipList->setSlipOpener(QLatin1Char('G'),
                                  [this](QChar, int mode, int kayno) { return entrySlip().run(mode, kayno); });
        m_slipList->setSlipOpener(QChar(0x00C7),
                                  [this](QChar, int mode, int kayno) { return exitSlip().run(mode, kayno); });
        m_slipList->setSlipOpener(QLatin1Char('K'),
                                  [this](QChar, int mode, int kayno) { return writeOffSlip().run(mode, kayno); });
        m_slipList->setSlipOpener(QLatin1Char('B'),
                                  [this](QChar, int mode, int kayno) { return transferSlip().run(mode, kayno); });
    }
    return *m_slipList;
}

EntrySlipWindow& TaskWindows::entrySlip()
{
    if (!m_entrySlip) {
        m_entrySlip = std::make_unique<EntrySlipWindow>(m_main.session(), printerDialog(), &m_main);
        // The unused-numbers dialog is built only when the entry slip first asks for a number.
        m_entrySlip->setUnusedNumberPicker([this] { return unusedRegistryNumbers().pick(); });
    }
    return *m_entrySlip;
}

ExitSlipWindow& TaskWindows::exitSlip()
{
    if (!m_exitSlip) {
        m_exitSlip = std::make_unique<ExitSlipWindow>(m_main.session(), printerDialog(), &m_main);
        m_exitSlip->stockPicker = [this](const QString& bkod) -> std::optional<StockPick> {
            // Mode 1 of the shared picker; false from pick gives nullopt, otherwise the picker's
            // result is returned.
            if (!stockPicker().pick(1, bkod))
                return std::nullopt;
            return stockPicker().result();
        };
        m_exitSlip->entryFinder = [this](const QString& bkod) {
            // Gives 0 when pick returns false, else the finder's kayno, so 0 means no entry slip
            // was chosen.
            return entrySlipFinder().pick(bkod) ? entrySlipFinder().kayno() : 0;
        };
    }
    return *m_exitSlip;
}

WriteOffSlipWindow& TaskWindows::writeOffSlip()
{
    if (!m_writeOffSlip) {
        m_writeOffSlip = std::make_unique<WriteOffSlipWindow>(m_main.session(), printerDialog(), &m_main);
        // The write-off and transfer windows both go through durableLot, so they pick durables the
        // same way from the same picker.
        m_writeOffSlip->stockPicker = [this](const QString& bkod) { return durableLot(bkod); };
    }
    return *m_writeOffSlip;
}

TransferSlipWindow& TaskWindows::transferSlip()
{
    if (!m_transferSlip) {
        m_transferSlip = std::make_unique<TransferSlipWindow>(m_main.session(), printerDialog(), &m_main);
        m_transferSlip->stockPicker = [this](const QString& bkod) { return durableLot(bkod); };
    }
    return *m_transferSlip;
}

std::optional<StockPick> TaskWindows::durableLot(const QString& bkod)
{
    // Same shape as the exit slip's picker lambda, but in mode 4.
    if (!stockPicker().pick(4, bkod))
        return std::nullopt;
    return stockPicker().result();
}

EntrySlipFinderDialog& TaskWindows::entrySlipFinder()
{
    if (!m_entrySlipFinder)
        m_entrySlipFinder = std::make_unique<EntrySlipFinderDialog>(m_main.session(), &m_main);
    return *m_entrySlipFinder;
}

StockPickerDialog& TaskWindows::stockPicker()
{
    if (!m_stockPicker) {
        m_stockPicker = std::make_unique<StockPickerDialog>(m_main.session(), &m_main);
        m_stockPicker->setMovementOpener([this](const StockLot& lot, const QString& heading) {
            // A lot chosen in the picker opens the item movement list for that lot's code, price,
            // VAT rate and registry; the stock list below sends a whole code to a different
            // window, stockMovements.
            itemMovementList().showLot(lot.code, heading, lot.price, lot.vatRate, lot.registry);
        });
    }
    return *m_stockPicker;
}

StockListWindow& TaskWindows::stockList()
{
    if (!m_stockList) {
        // The stock list holds a pointer to the shared picker, so building the stock list also
        // builds the picker if it does not exist yet.
        m_stockList = std::make_unique<StockListWindow>(m_main.session(), &stockPicker(), &m_main);
        m_stockList->setMovementOpener(
            [this](const QString& code, const QString& name) { stockMovements().showItem(code, name); });
    }
    return *m_stockList;
}

UsedItemPickerDialog& TaskWindows::usedItemPicker()
{
    if (!m_usedItemPicker)
        m_usedItemPicker = std::make_unique<UsedItemPickerDialog>(m_main.session(), &m_main);
    return *m_usedItemPicker;
}

ConsumablesLedgerWindow& TaskWindows::consumablesLedger()
{
    // The used-item picker is shared by pointer among both ledgers and the account statements;
    // whichever of them is built first creates it.
    if (!m_consumablesLedger)
        m_consumablesLedger = std::make_unique<ConsumablesLedgerWindow>(m_main.session(), &usedItemPicker(), &m_main);
    return *m_consumablesLedger;
}

DurablesLedgerWindow& TaskWindows::durablesLedger()
{
    if (!m_durablesLedger)
        m_durablesLedger = std::make_unique<DurablesLedgerWindow>(m_main.session(), &usedItemPicker(), &m_main);
    return *m_durablesLedger;
}

RegistryListWindow& TaskWindows::registryList()
{
    if (!m_registryList)
        m_registryList = std::make_unique<RegistryListWindow>(m_main.session(), &m_main);
    return *m_registryList;
}

RegistryControlWindow& TaskWindows::registryControl()
{
    if (!m_registryControl) {
        m_registryControl = std::make_unique<RegistryControlWindow>(m_main.session(), &m_main);
        // The carry-forward control window is built on the first use of this callback and, since
        // this window exists by then, gets it as parent.
        m_registryControl->setCarryForwardControl([this] { carryForwardControl().open(); });
    }
    return *m_registryControl;
}

UnusedRegistryNumbersDialog& TaskWindows::unusedRegistryNumbers()
{
    if (!m_unusedRegistryNumbers)
        m_unusedRegistryNumbers = std::make_unique<UnusedRegistryNumbersDialog>(m_main.session(), &m_main);
    return *m_unusedRegistryNumbers;
}

CustodyListWindow& TaskWindows::custodyList()
{
    if (!m_custodyList) {
        m_custodyList = std::make_unique<CustodyListWindow>(m_main.session(), &m_main);
        m_custodyList->setDocumentOpener(
            [this](const QString& tur, int mode, int kayno) { return custodyDocument(tur).run(mode, kayno); });
        // The release opener sends tur "T" to the vehicle window and any other value to the
        // durables one.
        m_custodyList->setReleaseOpener(
            [this](const QString& tur, int kayno) { return custodyRelease(tur == QLatin1String("T")).run(kayno); });
        // The custody list's registry list is the same window the RegistryList task opens.
        m_custodyList->setRegistryListOpener([this] { registryList().run(); });
    }
    return *m_custodyList;
}

CustodyDocumentWindow& TaskWindows::custodyDocument(const QString& tur)
{
    // Any tur other than "T" selects the durables window, which is built with "D"; for example tur
    // "X" reuses or creates m_durableCustody.
    const bool vehicle = tur == QLatin1String("T");
    // A reference to the member itself, so assigning window below fills m_vehicleCustody or
    // m_durableCustody.
    std::unique_ptr<CustodyDocumentWindow>& window = vehicle ? m_vehicleCustody : m_durableCustody;
    if (!window) {
        window = std::make_unique<CustodyDocumentWindow>(
            m_main.session(), vehicle ? QStringLiteral("T") : QStringLiteral("D"), printerDialog(), &m_main);
        // Durables: mode 2 of the stock picker; vehicles and work machines: mode 3.
        window->setStockPicker([this, vehicle](const QString& bkod) -> std::optional<StockPick> {
            if (!stockPicker().pick(vehicle ? 3 : 2, bkod))
                return std::nullopt;
            return stockPicker().result();
        });
        // Reports true for any nonzero value from add; one sub-unit dialog serves both custody
        // document windows.
        window->setSubUnitAdder([this](const QString& bkod) { return subUnitAdd().add(bkod) != 0; });
    }
    return *window;
}

SubUnitAddDialog& TaskWindows::subUnitAdd()
{
    if (!m_subUnitAdd)
        m_subUnitAdd = std::make_unique<SubUnitAddDialog>(m_main.session(), &m_main);
    return *m_subUnitAdd;
}

CustodyReleaseWindow& TaskWindows::custodyRelease(bool vehicle)
{
    // Same member-reference selection as custodyDocument, driven by the bool instead of a string.
    std::unique_ptr<CustodyReleaseWindow>& window = vehicle ? m_vehicleRelease : m_durableRelease;
    if (!window)
        window = std::make_unique<CustodyReleaseWindow>(m_main.session(), vehicle, printerDialog(), &m_main);
    return *window;
}

AccountStatementWindow& TaskWindows::accountStatements()
{
    if (!m_accountStatements) {
        m_accountStatements = std::make_unique<AccountStatementWindow>(m_main.session(), &usedItemPicker(), &m_main);
        m_accountStatements->setMovementOpener(
            [this](const QString& code, const QString& name, const QString& measure) {
                // Item movements from the statements go to the one itemMovements window, which
                // both summary windows also use.
                itemMovements().showItem(code, name, measure);
            });
    }
    return *m_accountStatements;
}

namespace {

// The opener captures windows by reference; the window it goes into is kept in a member of that
// same TaskWindows, so windows outlives the lambda.
std::unique_ptr<FinalAccountSummaryWindow> makeSummary(TaskWindows& windows, MainWindow& main,
                                                       FinalAccountSummaryLogic::Variant variant)
{
    auto w = std::make_unique<FinalAccountSummaryWindow>(main.session(), variant, &main);
    w->setMovementOpener([&windows](const QString& code, const QString& name, const QString& measure) {
        windows.itemMovements().showItem(code, name, measure);
    });
    return w;
}

} // namespace

FinalAccountSummaryWindow& TaskWindows::finalAccountSummary()
{
    // The working-year and previous-year variants are separate members, each with its own window,
    // but both send movements to the same itemMovements window.
    if (!m_finalAccountSummary)
        m_finalAccountSummary = makeSummary(*this, m_main, FinalAccountSummaryLogic::Variant::WorkingYear);
    return *m_finalAccountSummary;
}

FinalAccountSummaryWindow& TaskWindows::previousYearSummary()
{
    if (!m_previousYearSummary)
        m_previousYearSummary = makeSummary(*this, m_main, FinalAccountSummaryLogic::Variant::PreviousYear);
    return *m_previousYearSummary;
}

ItemMovementsWindow& TaskWindows::itemMovements()
{
    if (!m_itemMovements)
        m_itemMovements = std::make_unique<ItemMovementsWindow>(m_main.session(), &m_main);
    return *m_itemMovements;
}

StockMovementsWindow& TaskWindows::stockMovements()
{
    if (!m_stockMovements)
        m_stockMovements = std::make_unique<StockMovementsWindow>(m_main.session(), &m_main);
    return *m_stockMovements;
}

ItemMovementListWindow& TaskWindows::itemMovementList()
{
    if (!m_itemMovementList)
        m_itemMovementList = std::make_unique<ItemMovementListWindow>(m_main.session(), &m_main);
    return *m_itemMovementList;
}

ConsumablesExitReportWindow& TaskWindows::consumablesExitReport()
{
    if (!m_consumablesExitReport)
        m_consumablesExitReport = std::make_unique<ConsumablesExitReportWindow>(m_main.session(), &m_main);
    return *m_consumablesExitReport;
}

SystemSettingsDialog& TaskWindows::systemSettings()
{
    // Besides the session, the dialog gets the settings object of the main window's logic.
    if (!m_systemSettings)
        m_systemSettings = std::make_unique<SystemSettingsDialog>(m_main.session(), m_main.logic().settings(), &m_main);
    return *m_systemSettings;
}

AuditLogWindow& TaskWindows::auditViewer()
{
    if (!m_auditViewer)
        m_auditViewer = std::make_unique<AuditLogWindow>(m_main.session(), &m_main);
    return *m_auditViewer;
}

UserAdminWindow& TaskWindows::users()
{
    if (!m_users)
        m_users = std::make_unique<UserAdminWindow>(m_main.session(), &m_main);
    return *m_users;
}

PasswordChangeDialog& TaskWindows::passwordChange()
{
    if (!m_passwordChange)
        m_passwordChange = std::make_unique<PasswordChangeDialog>(m_main.session(), &m_main);
    return *m_passwordChange;
}

LoginDialog& TaskWindows::login()
{
    if (!m_login)
        m_login = std::make_unique<LoginDialog>(m_main.session(), &m_main);
    return *m_login;
}

// Units, warehouses and firms each run their own lazily built list window, with no service-user
// guard.
void TaskWindows::openUnits()
{
    units().run();
}

void TaskWindows::openWarehouses()
{
    warehouses().run();
}

void TaskWindows::openFirms()
{
    firms().run();
}

UnitListWindow& TaskWindows::units()
{
    if (!m_units)
        m_units = std::make_unique<UnitListWindow>(m_main.session(), &m_main);
    return *m_units;
}

WarehouseListWindow& TaskWindows::warehouses()
{
    if (!m_warehouses)
        m_warehouses = std::make_unique<WarehouseListWindow>(m_main.session(), &m_main);
    return *m_warehouses;
}

FirmListWindow& TaskWindows::firms()
{
    if (!m_firms)
        m_firms = std::make_unique<FirmListWindow>(m_main.session(), &m_main);
    return *m_firms;
}

VersionInfoWindow& TaskWindows::versionInfo()
{
    if (!m_versionInfo) {
        // The server and port arguments are read from the settings when the window is first built.
        const AppSettings& s = m_main.logic().settings();
        m_versionInfo = std::make_unique<VersionInfoWindow>(m_main.logic().messages(), s.VSRV, s.VPORT, &m_main);
    }
    return *m_versionInfo;
}

MailFormWindow& TaskWindows::mailForm()
{
    // The mail form gets the main window's message channel, URL opener and MAIL setting.
    if (!m_mailForm)
        m_mailForm = std::make_unique<MailFormWindow>(m_main.logic().messages(), m_main.urlOpener(),
                                                      m_main.logic().settings().MAIL, &m_main);
    return *m_mailForm;
}

AboutDialog& TaskWindows::about()
{
    // Shares the main window's URL opener with the mail form; the WEB setting is read at first
    // creation.
    if (!m_about)
        m_about = std::make_unique<AboutDialog>(m_main.urlOpener(), m_main.logic().settings().WEB, &m_main);
    return *m_about;
}
