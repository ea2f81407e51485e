#pragma once

#include "slips/transfersliplogic.h"
#include "slips/writeoffslipwindow.h"

// "TAŞINIR BİRİMLER ARASI DEVİR BİLGİLERİ (ÇIKIŞ)": durables handed to another spending unit. The
// write-off window with the receiving unit and warehouse in place of the firm, no proposal record,
// and the registry column typed by the service user only; every save or print also writes the
// mirror entry at the receiving unit. A save or print refused for want of a receiving unit or
// warehouse, or for a transfer to the slip's own unit, leaves the cursor on that field.
// Form TFRMTSNRDUS1.
class TransferSlipWindow : public WriteOffSlipWindow {
    Q_OBJECT

public:
    TransferSlipWindow(Session& session, PrinterDialog& printerDialog, QWidget* parent = nullptr);

protected:
    void placeCursorAfterRefusal() override;
};
