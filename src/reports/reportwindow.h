#pragma once

#include "platform/db/dberror.h"
#include "platform/export/gridexport.h"
#include "platform/report/widgetreportoutput.h"
#include "platform/ui/buttonclosedialog.h"

#include <functional>
#include <memory>

class PageModel;
class PrinterDialog;
class QBoxLayout;
class QComboBox;
class QPushButton;
class ReportDefinition;
class ReportSelectors;
class RowSource;
class Session;

// The widget half every report and list window shares: the opening work, the "ESC-Çıkış" button
// (the only way out), the selectors bound to their logic, and printing by the preview switch.
//
// Opening: run() does the window's filling work (fill()) and shows it modally. Windows guarded by
// the report-shown flag skip the work while the flag is set; the ledgers and records also commit
// the open transaction first. When the window becomes active again after a window it opened
// itself (the preview of its printout, a detail window) it fills again unless the flag is set, so
// returning from a preview never reloads; the main menu clears the flag when it opens a window.
class ReportWindow : public ButtonCloseDialog {
    Q_OBJECT

public:
    enum class Opening { Always, UnlessReportShown, CommitUnlessReportShown };

    ReportWindow(Session& session, Opening opening, QWidget* parent = nullptr);
    ~ReportWindow() override;

    // The opening work, then modal; returns the result the window closed with.
    int run();
    // The opening work alone, as on becoming the active window.
    void open();
    // Back from a window this one opened.
    void reactivated();

    // Tests script the printer dialog and look at the preview instead of showing it.
    void setPrinterDialog(PrinterDialog* dialog) { m_printerDialog = dialog; }
    void setPreviewHandler(WidgetReportOutput::PreviewHandler handler) { m_previewHandler = std::move(handler); }

    // Tests open written workbooks with their own opener.
    void setExportOpener(GridExport::Opener opener) { m_exportOpener = std::move(opener); }

    Session& session() const { return m_session; }
    QPushButton* exitButton() const { return m_exit; }

protected:
    // Fill the selectors and run the query.
    virtual void fill() = 0;

    // Printer set-up first (cancel ends the command), then the report-shown flag, then the
    // preview ("E") or the printer.
    ReportOutput::Result printReport(const ReportDefinition& definition, const RowSource& rows);
    // Hands the window's report output (its printer dialog and preview) to a logic half that
    // prints by itself. Coming back from the printer dialog refills nothing: a cancelled dialog
    // leaves the window as it was.
    void withReportOutput(const std::function<void(ReportOutput&)>& use);

    // "ESC-Çıkış", bound to Esc, closing with result 0.
    QPushButton* addExitButton(QBoxLayout* layout);

    // Selector widgets over the shared selector logic; changed() runs after a choice.
    QComboBox* makeUnitSelector(ReportSelectors& selectors, std::function<void()> changed);
    QComboBox* makeWarehouseSelector(ReportSelectors& selectors, std::function<void()> changed);
    QComboBox* makeMonthSelector(ReportSelectors& selectors, std::function<void()> changed);
    // Loads the selector logic and shows its choices (the bound user's unit locked).
    void loadSelectors(ReportSelectors& selectors);
    // Shows the selector logic's current choices without reading them again.
    void showSelectors(const ReportSelectors& selectors);

    // A database error, shown as the windows show them.
    void showError(const DbError& error);

    // The grid export of this window (the desktop's spreadsheet application, or the tests'
    // opener), and its result with the reason shown when it failed.
    GridExport makeExporter() const;
    GridExport::Result shown(const GridExport::Result& result);

private:
    Session& m_session;
    GridExport::Opener m_exportOpener;
    Opening m_opening;
    QPushButton* m_exit = nullptr;
    PrinterDialog* m_printerDialog = nullptr;
    std::unique_ptr<PrinterDialog> m_ownPrinterDialog;
    WidgetReportOutput::PreviewHandler m_previewHandler;
    QComboBox* m_unit = nullptr;
    QComboBox* m_warehouse = nullptr;
    QComboBox* m_month = nullptr;
    bool m_loading = false;
};
