#pragma once

#include "platform/report/reportpreview.h"

#include <functional>
#include <memory>

class Messages;
class PageModel;
class PrinterDialog;
class QPrinter;
class QWidget;

// Where a printout goes. A print command takes the printer dialog first when its form asks for it
// (cancel ends the command with nothing printed; the copies chosen are kept), then either opens the
// preview (the institution's preview switch "E") or prints straight away. On a machine without
// printers, printing offers to save a PDF file instead.
//
//   ReportOutput output(messages, printerDialog, this);
//   if (!output.choosePrinter())
//       return;
//   output.show(ReportRenderer(definition).render(rows), ReportOutput::previewRequested(oniz));
class ReportOutput {
public:
    enum class Result { Printed, Previewed, SavedAsPdf, Cancelled, Empty, Failed };
    using PreviewHandler = std::function<void(ReportPreview& preview)>;

    ReportOutput(Messages& messages, PrinterDialog& printerDialog, QWidget* parent = nullptr);
    ~ReportOutput();

    // The institution's preview switch: "E" previews, anything else prints.
    static bool previewRequested(const QString& previewSwitch);

    // The printer dialog; false when cancelled. With no printers there is nothing to choose and
    // the answer is true (printing will offer a PDF file).
    bool choosePrinter();
    // Copies of the last confirmed printer dialog (1 before any).
    int copies() const;

    Result show(const PageModel& model, bool preview);
    Result preview(const PageModel& model);
    // To the printer chosen in the dialog (the default printer when none was chosen).
    Result print(const PageModel& model);
    // Prompts for a file name and writes the PDF.
    Result savePdf(const PageModel& model, const QString& caption = {});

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
