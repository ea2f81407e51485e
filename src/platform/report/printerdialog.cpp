#include "platform/report/printerdialog.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

bool WidgetPrinterDialog::hasPrinters() const
{
    return !QPrinterInfo::availablePrinterNames().isEmpty();
}

bool WidgetPrinterDialog::ask(QPrinter& printer)
{
    QPrintDialog dialog(&printer, m_parent ? m_parent : QApplication::activeWindow());
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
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
}
