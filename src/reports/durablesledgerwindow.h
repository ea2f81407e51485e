#pragma once

#include "reports/durablesledgerlogic.h"
#include "reports/ledgerwindow.h"

// "DAYANIKLI TAŞINIR DEFTERİ": the entries and exits of one durable item side by side, with
// registry numbers, value increases and total values; printing and export ask the printer dialog
// first. The item list holds every durable code on a slip line, whatever the unit.
// Form TFRMDMDEF.
class DurablesLedgerWindow : public LedgerWindow {
    Q_OBJECT

public:
    DurablesLedgerWindow(Session& session, UsedItemPickerDialog* picker, QWidget* parent = nullptr);

    DurablesLedgerLogic& logic() { return *m_durables; }

    void print() override;
    GridExport::Result exportLedger() override;

private:
    DurablesLedgerLogic* m_durables;
};
