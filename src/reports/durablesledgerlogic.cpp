/*
 * Builds the durables ledger's work table from an item's entries and exits, and drives its
 * printout and its export from that same table. workTable pairs entry and exit indices into lines
 * and fills one row of twenty values per line. print renders those rows through
 * DurablesLedgerPrintout, and exportLedger writes eighteen of their columns through the shared
 * export helpers. Both commands start with the printer dialog. Cancelling it returns before
 * anything is rendered, exported or marked as shown.
 */
#include "reports/durablesledgerlogic.h"

#include "data/session.h"
#include "platform/report/reportrenderer.h"
#include "reports/durablesledgerprintout.h"

const QString DurablesLedgerLogic::caption = QStringLiteral("DAYANIKLI TAŞINIR DEFTERİ");

DurablesLedgerLogic::DurablesLedgerLogic(Session& session) : LedgerLogic(session, LedgerKind::Durables) {}

MemoryRowSource DurablesLedgerLogic::workTable(const QList<LedgerEntry>& entries, const QList<LedgerExit>& exits,
                                               int user)
{
    MemoryRowSource rows(
        {QStringLiteral("GSNO"),  QStringLiteral("GTAR"),  QStringLiteral("GNO"),   QStringLiteral("GSCNO"),
         QStringLiteral("GCES"),  QStringLiteral("GNGEL"), QStringLiteral("GBFIY"), QStringLiteral("GMIK"),
         QStringLiteral("GHAR"),  QStringLiteral("GTUT"),  QStringLiteral("CCINS"), QStringLiteral("CTAR"),
         QStringLiteral("CNO"),   QStringLiteral("CCES"),  QStringLiteral("CKVER"), QStringLiteral("CNVER"),
         QStringLiteral("CNGON"), QStringLiteral("COZEL"), QStringLiteral("CTUT"),  QStringLiteral("USRNO")});
    // LedgerFigures::pair decides which entry and which exit share a line. A negative index marks
    // a half with no record, so a line may carry only an entry, only an exit, or both.
    const QList<LedgerLine> lines = LedgerFigures::pair(entries.size(), exits.size());
    rows.reserve(int(lines.size()));
    for (const LedgerLine& line : lines) {
        QVariantList v;
        v.reserve(20);
        // The entry half is always ten values in the order of the first ten column names. GSNO is
        // 1 here and null on a line without an entry.
        if (line.entry >= 0) {
            const LedgerEntry& e = entries.at(line.entry);
            v << 1 << e.date << e.fisno << e.registryText() << e.kind << e.firm << QVariant::fromValue(e.price)
              << QVariant::fromValue(e.quantity) << QVariant::fromValue(e.increase) << QVariant::fromValue(e.total);
        } else {
            // A missing half still pushes its full count of nulls, so the later values and USRNO
            // land in their own columns. With fewer nulls, every later value would shift left.
            for (int i = 0; i < 10; ++i)
                v << QVariant();
        }
        if (line.exit >= 0) {
            const LedgerExit& x = exits.at(line.exit);
            // On a line with an exit, CCINS and COZEL get empty strings rather than nulls, and
            // CNGON takes the recipient's id, for nine values in all.
            v << QString() << x.date << x.fisno << x.kind << x.recipient << x.destination << x.recipientId << QString()
              << QVariant::fromValue(x.amount);
        } else {
            for (int i = 0; i < 9; ++i)
                v << QVariant();
        }
        // The twentieth value, USRNO, is the user number passed in, the same on every line.
        v << user;
        rows.addRow(v);
    }
    return rows;
}

MemoryRowSource DurablesLedgerLogic::workTable() const
{
    // Uses the loaded entries and exits and the session user's number.
    return workTable(entries(), exits(), m_session.user.number);
}

ReportOutput::Result DurablesLedgerLogic::print(ReportOutput& output)
{
    // When the dialog is cancelled, nothing is rendered and reportShown is left alone.
    if (!output.choosePrinter())
        return ReportOutput::Result::Cancelled;
    // The copies chosen in the dialog are the output's.
    const PageModel model = ReportRenderer(DurablesLedgerPrintout::definition(headerValues())).render(workTable());
    // Set before the output is shown. The preview switch from the settings then decides between
    // preview and printing.
    m_session.reportShown = true;
    return output.show(model, m_session.tanim.previewReports());
}

GridExport::Result DurablesLedgerLogic::exportLedger(ReportOutput& output, GridExport& exporter)
{
    if (!output.choosePrinter())
        return GridExport::Result{GridExport::Outcome::Cancelled, {}, {}};
    // No column kinds of its own: those of the previous export stay.
    m_export.prepare(QString(29, QLatin1Char(' ')) + caption, exportTitle2(), {});
    const QString money = QStringLiteral("#,0.00");
    // Eighteen columns are exported, leaving out GHAR and USRNO. Only the unit price, the total
    // and the exit value get the "#,0.00" format; Miktar is written unformatted.
    return exportLines(exporter, workTable(),
                       {{QStringLiteral("G.Sıra"), QStringLiteral("GSNO"), {}},
                        {QStringLiteral("Tarihi"), QStringLiteral("GTAR"), {}},
                        {QStringLiteral("Gir.No"), QStringLiteral("GNO"), {}},
                        {QStringLiteral("Gir.Sicil No"), QStringLiteral("GSCNO"), {}},
                        {QStringLiteral("İşlem Çeşidi"), QStringLiteral("GCES"), {}},
                        {QStringLiteral("Nerden Geldiği"), QStringLiteral("GNGEL"), {}},
                        {QStringLiteral("Birim Fiyat"), QStringLiteral("GBFIY"), money},
                        {QStringLiteral("Miktar"), QStringLiteral("GMIK"), {}},
                        {QStringLiteral("Tutarı"), QStringLiteral("GTUT"), money},
                        {QStringLiteral("Cinsi"), QStringLiteral("CCINS"), {}},
                        {QStringLiteral("Çık.Tarih"), QStringLiteral("CTAR"), {}},
                        {QStringLiteral("Çık.No"), QStringLiteral("CNO"), {}},
                        {QStringLiteral("İşlem Çeşidi"), QStringLiteral("CCES"), {}},
                        {QStringLiteral("Kime Verildiği"), QStringLiteral("CKVER"), {}},
                        {QStringLiteral("Nereye Verildiği"), QStringLiteral("CNVER"), {}},
                        {QStringLiteral("Nereye Gönderildiği"), QStringLiteral("CNGON"), {}},
                        {QStringLiteral("Özellikleri"), QStringLiteral("COZEL"), {}},
                        {QStringLiteral("Çıkan Değerler"), QStringLiteral("CTUT"), money}});
}
