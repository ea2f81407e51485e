/*
 * Window for inter-unit transfers: the write-off window built around a TransferSlipLogic. After a
 * refused save or print, it asks that logic's receivingFault which receiving field to reveal.
 */
#include "slips/transferslipwindow.h"

#include "platform/ui/fieldfocus.h"

TransferSlipWindow::TransferSlipWindow(Session& session, PrinterDialog& printerDialog, QWidget* parent)
    : WriteOffSlipWindow(session, printerDialog, std::make_unique<TransferSlipLogic>(session), true, parent)
{
    setObjectName(QStringLiteral("TFRMTSNRDUS1"));
    setWindowTitle(QStringLiteral("TAŞINIR BİRİMLER ARASI DEVİR BİLGİLERİ (ÇIKIŞ)"));
}

void TransferSlipWindow::placeCursorAfterRefusal()
{
    // Unit and OwnUnit both lead to the receiving unit field; the captions keep their leading
    // space as written.
    switch (static_cast<TransferSlipLogic&>(logic()).receivingFault()) {
    case TransferSlipLogic::ReceivingFault::None:
        return;
    case TransferSlipLogic::ReceivingFault::Unit:
    case TransferSlipLogic::ReceivingFault::OwnUnit:
        FieldFocus::reveal(field(QStringLiteral(" Gönderilen Harcama Birimi")));
        return;
    case TransferSlipLogic::ReceivingFault::Warehouse:
        FieldFocus::reveal(field(QStringLiteral(" Gönderilen Taşınır Ambarı")));
        return;
    }
}
