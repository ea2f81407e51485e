/*
 * Consumables variant of LedgerLogic. It builds a work table that sets entries beside exits, one
 * pair per line, and feeds that table to the printout and to the grid export. LedgerFigures::pair
 * decides which entry and which exit share each line; a negative index leaves that half as nulls.
 * print() and exportLedger() each rebuild the table from the current entries and exits.
 */
#include "reports/consumablesledgerlogic.h"

#include "data/session.h"
#include "platform/report/reportrenderer.h"
#include "reports/consumablesledgerprintout.h"

const QString ConsumablesLedgerLogic::caption = QStringLiteral("TÜKETİM MALZEMELERİ DEFTERİ");

ConsumablesLedgerLogic::ConsumablesLedgerLogic(Session& session) : LedgerLogic(session, LedgerKind::Consumables) {}

MemoryRowSource ConsumablesLedgerLogic::workTable(const QList<LedgerEntry>& entries, const QList<LedgerExit>& exits,
                                                  int user)
{
    MemoryRowSource rows({QStringLiteral("GSNO"), QStringLiteral("GTAR"), QStringLiteral("GNO"), QStringLiteral("GACK"),
                          QStringLiteral("GMIK"), QStringLiteral("GFIY"), QStringLiteral("GTUT"),
                          QStringLiteral("CSNO"), QStringLiteral("CTAR"), QStringLiteral("CNO"), QStringLiteral("CACK"),
                          QStringLiteral("CACK1"), QStringLiteral("CMIK"), QStringLiteral("CFIY"),
                          QStringLiteral("CTUT"), QStringLiteral("USRNO")});
    // The number of lines comes from pair() and can differ from either list's size, so a line may
    // carry only one half.
    const QList<LedgerLine> lines = LedgerFigures::pair(entries.size(), exits.size());
    rows.reserve(int(lines.size()));
    for (const LedgerLine& line : lines) {
        QVariantList v;
        // 7 entry values + 8 exit values + the user number = 16, matching the column list above.
        v.reserve(16);
        if (line.entry >= 0) {
            const LedgerEntry& e = entries.at(line.entry);
            v << e.harno << e.date << e.fisno << e.kind << QVariant::fromValue(e.quantity)
              << QVariant::fromValue(e.price) << QVariant::fromValue(e.amount);
        } else {
            // The seven nulls keep the exit values in columns 7–14 when a line has no entry; the
            // exit branch pads its eight for the same reason.
            for (int i = 0; i < 7; ++i)
                v << QVariant();
        }
        if (line.exit >= 0) {
            const LedgerExit& x = exits.at(line.exit);
            v << x.harno << x.date << x.fisno << x.kind << x.destination << QVariant::fromValue(x.quantity)
              << QVariant::fromValue(x.price) << QVariant::fromValue(x.amount);
        } else {
            for (int i = 0; i < 8; ++i)
                v << QVariant();
        }
        // The user number ends every row, whichever halves are blank.
        v << user;
        rows.addRow(v);
    }
    return rows;
}

MemoryRowSource ConsumablesLedgerLogic::workTable() const
{
    // The session's current user number fills USRNO.
    return workTable(entries(), exits(), m_session.user.number);
}

ReportOutput::Result ConsumablesLedgerLogic::print(ReportOutput& output)
{
    // Unlike the exit report, no printer choice comes first; the table is rendered straight away.
    const PageModel model = ReportRenderer(ConsumablesLedgerPrintout::definition(headerValues())).render(workTable());
    m_session.reportShown = true;
    return output.show(model, m_session.tanim.previewReports());
}

GridExport::Result ConsumablesLedgerLogic::exportLedger(GridExport& exporter)
{
    // The caption is padded with 29 spaces before it goes to the export title.
    m_export.prepare(QString(29, QLatin1Char(' ')) + caption, exportTitle2(), QStringLiteral("H"));
    const QString money = QStringLiteral("#,0.00");
    // USRNO is left out, so the export has 15 columns. Only the prices and amounts get the money
    // format.
    return exportLines(exporter, workTable(),
                       {{QStringLiteral("G.Sıra"), QStringLiteral("GSNO"), {}},
                        {QStringLiteral("Tarihi"), QStringLiteral("GTAR"), {}},
                        {QStringLiteral("Gir.No"), QStringLiteral("GNO"), {}},
                        {QStringLiteral("İşlem Çeşidi"), QStringLiteral("GACK"), {}},
                        {QStringLiteral("Miktar"), QStringLiteral("GMIK"), {}},
                        {QStringLiteral("Birim Fiyat"), QStringLiteral("GFIY"), money},
                        {QStringLiteral("Tutarı"), QStringLiteral("GTUT"), money},
                        {QStringLiteral("Çık Sıra"), QStringLiteral("CSNO"), {}},
                        {QStringLiteral("Çık.Tarihi"), QStringLiteral("CTAR"), {}},
                        {QStringLiteral("Çık No"), QStringLiteral("CNO"), {}},
                        {QStringLiteral("İşlem Çeşidi"), QStringLiteral("CACK"), {}},
                        {QStringLiteral("Nereye Verildiği"), QStringLiteral("CACK1"), {}},
                        {QStringLiteral("Çık.Miktar"), QStringLiteral("CMIK"), {}},
                        {QStringLiteral("Birim Fiyatı"), QStringLiteral("CFIY"), money},
                        {QStringLiteral("Tutarı"), QStringLiteral("CTUT"), money}});
}
