#pragma once

#include "platform/report/reportoutput.h"
#include "reports/ledgerlogic.h"

// The durables ledger without its widgets: the entries ("G", "D") and exits ("Ç", "B", "K") of
// one durable item with registry numbers, value increases and total values, the ledger's lines,
// the printout and the export. Printing and export both ask the printer dialog first; cancelling
// it ends the command with nothing printed or exported.
class DurablesLedgerLogic : public LedgerLogic {
public:
    explicit DurablesLedgerLogic(Session& session);

    static const QString caption; // "DAYANIKLI TAŞINIR DEFTERİ"

    // The ledger's lines (the work table): GSNO (1 on a line with an entry), GTAR, GNO, GSCNO,
    // GCES, GNGEL, GBFIY, GMIK, GHAR, GTUT of the entry half; CCINS, CTAR, CNO, CCES, CKVER,
    // CNVER, CNGON, COZEL, CTUT of the exit half (null on a blank half); USRNO.
    static MemoryRowSource workTable(const QList<LedgerEntry>& entries, const QList<LedgerExit>& exits, int user);
    MemoryRowSource workTable() const;

    ReportOutput::Result print(ReportOutput& output);
    // The ledger's lines in 18 columns (the value increases are not exported); Cancelled when the
    // printer dialog was cancelled.
    GridExport::Result exportLedger(ReportOutput& output, GridExport& exporter);
    const ExportDescription& exportDescription() const { return m_export.description(); }
};
