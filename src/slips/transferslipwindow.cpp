#include "slips/transferslipwindow.h"

TransferSlipWindow::TransferSlipWindow(Session& session, PrinterDialog& printerDialog, QWidget* parent)
    : WriteOffSlipWindow(session, printerDialog, std::make_unique<TransferSlipLogic>(session), true, parent)
{
    setObjectName(QStringLiteral("TFRMTSNRDUS1"));
    setWindowTitle(QStringLiteral("TAŞINIR BİRİMLER ARASI DEVİR BİLGİLERİ (ÇIKIŞ)"));
}
