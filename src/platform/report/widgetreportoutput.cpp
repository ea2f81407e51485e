#include "platform/report/widgetreportoutput.h"

#include "platform/export/gridexport.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pagepainter.h"
#include "platform/report/printerdialog.h"
#include "platform/ui/messages.h"

#include <QPrinter>
#include <QStandardItemModel>

namespace {
const QString kNothingToPrint = QStringLiteral("Yazdırılacak kayıt bulunamadı.");
const QString kNoPrinterCaption = QStringLiteral("Yazıcı bulunamadı - PDF Olarak Kaydet");
const QString kPdfCaption = QStringLiteral("PDF Olarak Kaydet");
const QString kPdfFilter = QStringLiteral("PDF dosyaları (*.pdf)");
const QString kPaperRefused = QStringLiteral("Yazıcı raporun kağıt boyutunu kabul etmedi: %1");
} // namespace

bool WidgetReportOutput::setUpPaper(QPrinter& printer, const PageSetup& page)
{
    const QPageLayout wanted = page.pageLayout();
    // The painter measures from the paper's corner, so the printer's own margins do not move
    // anything. A print queue refuses a whole layout whose margins are below its printable
    // margins and would keep its default paper: then size and orientation go one by one, and the
    // margins as small as the printer allows.
    if (!printer.setPageLayout(wanted)) {
        printer.setPageOrientation(wanted.orientation());
        printer.setPageSize(wanted.pageSize());
        printer.setPageMargins(QMarginsF(), QPageLayout::Millimeter);
    }
    // After the layout, which brings its own mode.
    printer.setFullPage(true);
    const QPageLayout got = printer.pageLayout();
    const QSizeF paper = got.fullRect(QPageLayout::Millimeter).size();
    return got.orientation() == wanted.orientation() && qAbs(paper.width() - page.sizeMm.width()) < 1 &&
           qAbs(paper.height() - page.sizeMm.height()) < 1;
}

WidgetReportOutput::WidgetReportOutput(Messages& messages, PrinterDialog& printerDialog, QWidget* parent)
    : m_messages(messages), m_printerDialog(printerDialog), m_parent(parent)
{
    // The preview saves the report's rows as one sheet, text as printed, through the grid export.
    m_xlsxExport = [](const QStandardItemModel& table, const QString& sheetName, const QString& fileName) {
        ExportDescription description;
        description.sheetName = sheetName;
        QList<int> columns;
        for (int c = 0; c < table.columnCount(); ++c)
            columns << c;
        QString error;
        GridExport::writeWorkbook(table, columns, description, fileName, &error);
        return error;
    };
}

WidgetReportOutput::~WidgetReportOutput() = default;

QPrinter& WidgetReportOutput::printer()
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

bool WidgetReportOutput::choosePrinter()
{
    // Even without an installed printer the dialog offers printing into a PDF file.
    if (!m_printerDialog.ask(printer()))
        return false;
    m_chosen = true;
    return true;
}

int WidgetReportOutput::copies() const
{
    return m_printer && m_chosen ? m_printer->copyCount() : 1;
}

ReportOutput::Result WidgetReportOutput::preview(const PageModel& model)
{
    ReportPreview dialog(model, m_messages, m_parent);
    // The printer and copies chosen in the command's dialog go on to the print: a second dialog
    // would start on the system's default printer. A preview opened without the dialog asks once.
    dialog.setPrintAction([this, &model] {
        if (m_chosen || choosePrinter())
            print(model);
    });
    if (m_xlsxExport)
        dialog.setXlsxExport(m_xlsxExport);
    if (m_previewHandler) {
        m_previewHandler(dialog);
    } else {
        dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
        dialog.exec();
    }
    return Result::Previewed;
}

ReportOutput::Result WidgetReportOutput::print(const PageModel& model)
{
    if (model.pageCount() == 0) {
        m_messages.show(kNothingToPrint);
        return Result::Empty;
    }
    QPrinter& target = printer();
    const bool toFile = m_chosen && target.outputFormat() == QPrinter::PdfFormat && !target.outputFileName().isEmpty();
    if (!toFile && !m_printerDialog.hasPrinters())
        return savePdf(model, kNoPrinterCaption);
    if (!m_chosen)
        m_printerDialog.prepareDefault(target);
    // The report's own paper, whatever the printer's default is.
    if (!setUpPaper(target, model.page)) {
        m_messages.show(kPaperRefused.arg(target.printerName()));
        return Result::Failed;
    }
    target.setDocName(model.title);
    if (!PagePainter::paintAll(model, target)) {
        m_messages.show(QStringLiteral("Yazıcıya gönderilemedi: %1").arg(target.printerName()));
        return Result::Failed;
    }
    return Result::Printed;
}

ReportOutput::Result WidgetReportOutput::savePdf(const PageModel& model, const QString& caption)
{
    if (model.pageCount() == 0) {
        m_messages.show(kNothingToPrint);
        return Result::Empty;
    }
    QString suggested = model.title.simplified();
    suggested.remove(QLatin1Char(' '));
    if (suggested.isEmpty())
        suggested = QStringLiteral("Rapor");
    QString fileName = m_messages.saveFileName(caption.isEmpty() ? kPdfCaption : caption,
                                               suggested + QStringLiteral(".pdf"), kPdfFilter);
    if (fileName.isEmpty())
        return Result::Cancelled;
    if (!fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        fileName += QStringLiteral(".pdf");
    if (!PagePainter::writePdf(model, fileName)) {
        m_messages.show(QStringLiteral("PDF dosyası yazılamadı: %1").arg(fileName));
        return Result::Failed;
    }
    return Result::SavedAsPdf;
}
