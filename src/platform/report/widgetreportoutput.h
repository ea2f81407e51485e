#pragma once

#include "platform/report/reportoutput.h"
#include "platform/report/reportpreview.h"

#include <functional>
#include <memory>

class Messages;
class PrinterDialog;
class QPrinter;
class QWidget;

// The desktop's report output: the printer dialog, the preview window and the printer. The dialog
// is there even on a machine without printers (it offers a PDF file); printing there without the
// dialog offers to save a PDF file instead.
//
//   WidgetReportOutput output(messages, printerDialog, this);
//   logic.print(output);
class WidgetReportOutput : public ReportOutput {
public:
    // Lays the printer out on the report's page (size, orientation, no margins: the report places
    // everything from the paper's corner), whatever paper the printer had. False when the printer
    // keeps another paper.
    static bool setUpPaper(QPrinter& printer, const PageSetup& page);

    using PreviewHandler = std::function<void(ReportPreview& preview)>;

    WidgetReportOutput(Messages& messages, PrinterDialog& printerDialog, QWidget* parent = nullptr);
    ~WidgetReportOutput() override;

    bool choosePrinter() override;
    int copies() const override;

    Result preview(const PageModel& model) override;
    Result print(const PageModel& model) override;
    Result savePdf(const PageModel& model, const QString& caption = {}) override;

    void setXlsxExport(ReportPreview::XlsxExport writer) { m_xlsxExport = std::move(writer); }
    // How the preview is shown; by default it runs as a modal dialog. Tests look at it instead.
    void setPreviewHandler(PreviewHandler handler) { m_previewHandler = std::move(handler); }

private:
    QPrinter& printer();

    Messages& m_messages;
    PrinterDialog& m_printerDialog;
    QWidget* m_parent;
    std::unique_ptr<QPrinter> m_printer;
    bool m_chosen = false;
    ReportPreview::XlsxExport m_xlsxExport;
    PreviewHandler m_previewHandler;
};
