/*
 * Implements the printer choice as an interactive print dialog and as a scripted version that
 * answers from a list and prints to a PDF file.
 */
#include "platform/report/printerdialog.h"

#include <QApplication>
#include <QDir>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

bool WidgetPrinterDialog::hasPrinters() const
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool WidgetPrinterDialog::ask(QPrinter& printer)
{
    // Without a printer the dialog still offers printing into a PDF file.
    const bool printers = hasPrinters();
    // When there are no printers and no output file is set yet, output goes to a PDF in the home
    // directory. The print-to-file option is enabled only when there are no printers.
    if (!printers && printer.outputFileName().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QDir::home().filePath(QStringLiteral("Rapor.pdf")));
    }
    QPrintDialog dialog(&printer, m_parent ? m_parent : QApplication::activeWindow());
    dialog.setOption(QAbstractPrintDialog::PrintToFile, !printers);
    return dialog.exec() == QDialog::Accepted;
}

void WidgetPrinterDialog::prepareDefault(QPrinter& printer)
{
    const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
    if (!standard.isNull())
        printer.setPrinterName(standard.printerName());
}

bool ScriptedPrinterDialog::ask(QPrinter& printer)
{
    ++asked;
    // Every call adds to asked. The next answer is taken off the list, or 1 copy once the list is
    // empty, and zero or a negative count cancels before the printer is touched.
    const int copies = answers.isEmpty() ? 1 : answers.takeFirst();
    if (copies <= 0)
        return false;
    prepareDefault(printer);
    printer.setCopyCount(copies);
    return true;
}

void ScriptedPrinterDialog::prepareDefault(QPrinter& printer)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(outputFile);
    printer.setFullPage(false);
    printer.setPageLayout(
        QPageLayout(paper, QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter));
}
