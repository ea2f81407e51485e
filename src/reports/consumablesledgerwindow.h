#pragma once

#include "reports/consumablesledgerlogic.h"
#include "reports/ledgerwindow.h"

// "TÜKETİM MALZEMELERİ DEFTERİ": the entries and exits of one consumable item side by side, with
// their totals; prints the ledger by the preview switch and exports its lines. The item list
// follows the chosen unit and warehouse.
// Form TFRMTMDEF.
class ConsumablesLedgerWindow : public LedgerWindow {
    Q_OBJECT

public:
    ConsumablesLedgerWindow(Session& session, UsedItemPickerDialog* picker, QWidget* parent = nullptr);

    ConsumablesLedgerLogic& logic() { return *m_consumables; }

    void print() override;
    GridExport::Result exportLedger() override;

private:
    ConsumablesLedgerLogic* m_consumables;
};
