#pragma once

#include "platform/report/reportoutput.h"
#include "reports/ledgerlogic.h"

// The consumables ledger without its widgets: the entries ("G") and exits ("Ç") of one
// consumable item, the ledger's lines, the printout and the export.
class ConsumablesLedgerLogic : public LedgerLogic {
public:
    explicit ConsumablesLedgerLogic(Session& session);

    static const QString caption; // "TÜKETİM MALZEMELERİ DEFTERİ"

    // The ledger's lines, the i-th entry beside the i-th exit (the work table): GSNO, GTAR, GNO,
    // GACK, GMIK, GFIY, GTUT of the entry half, CSNO, CTAR, CNO, CACK, CACK1, CMIK, CFIY, CTUT of the
    // exit half (null on a blank half), USRNO. Amounts are Currency values.
    static MemoryRowSource workTable(const QList<LedgerEntry>& entries, const QList<LedgerExit>& exits, int user);
    MemoryRowSource workTable() const;

    // The ledger in the preview or straight to the printer, by the preview switch; it prints
    // even without lines.
    ReportOutput::Result print(ReportOutput& output);
    // The ledger's lines in 15 columns with the ledger's titles.
    GridExport::Result exportLedger(GridExport& exporter);
    const ExportDescription& exportDescription() const { return m_export.description(); }
};
