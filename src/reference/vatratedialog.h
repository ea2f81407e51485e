#pragma once

#include "platform/ui/buttonclosedialog.h"
#include "reference/vatratechangelogic.h"

class QDoubleSpinBox;
class Session;

// The VAT-rate change: every plan code at the old rate takes the new one. "F5-Onayla" asks and
// changes, "F6-Vazgeç" closes.
//
//   if (dialog.run(current.vatRate)) list.search();
// Form TFRMKDVDEG.
class VatRateDialog : public ButtonCloseDialog {
    Q_OBJECT

public:
    explicit VatRateDialog(Session& session, QWidget* parent = nullptr);

    // Opens modally with the old rate preset; true when the rates were changed.
    bool run(double currentRate);
    void prepare(double currentRate);

    void confirm(); // "F5-Onayla"
    void cancel();  // "F6-Vazgeç"

    QDoubleSpinBox* oldRateField() const { return m_old; }
    QDoubleSpinBox* newRateField() const { return m_new; }

private:
    VatRateChangeLogic m_logic;
    QDoubleSpinBox* m_old;
    QDoubleSpinBox* m_new;
    bool m_changed = false;
};
