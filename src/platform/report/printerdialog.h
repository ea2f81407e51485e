#pragma once

#include <QList>
#include <QPageSize>
#include <QString>

class QPrinter;
class QWidget;

// The printer set-up dialog, behind an interface so that tests script it and never block.
class PrinterDialog {
public:
    virtual ~PrinterDialog() = default;
    // False on a machine without printers.
    virtual bool hasPrinters() const = 0;
    // Lets the user choose printer and copies; false when cancelled. The printer keeps the choice.
    virtual bool ask(QPrinter& printer) = 0;
    // Sets the printer up for printing without asking (the default printer).
    virtual void prepareDefault(QPrinter& printer) = 0;
};

// The real dialog.
class WidgetPrinterDialog : public PrinterDialog {
public:
    explicit WidgetPrinterDialog(QWidget* parent = nullptr) : m_parent(parent) {}
    bool hasPrinters() const override;
    bool ask(QPrinter& printer) override;
    void prepareDefault(QPrinter& printer) override;

private:
    QWidget* m_parent;
};

// Scripted answers for tests: each ask() takes the next answer (a copy count; 0 cancels; 1 when
// the list is empty). Printing goes to a PDF file instead of a printer, set up as a print queue
// would leave it: on the queue's default paper, portrait, with its printable margins.
class ScriptedPrinterDialog : public PrinterDialog {
public:
    explicit ScriptedPrinterDialog(const QString& outputFile = {}, bool printers = true)
        : outputFile(outputFile), printers(printers)
    {}
    bool hasPrinters() const override { return printers; }
    bool ask(QPrinter& printer) override;
    void prepareDefault(QPrinter& printer) override;

    QString outputFile;
    bool printers;
    QPageSize paper{QPageSize::A4};
    QList<int> answers;
    int asked = 0;
};
