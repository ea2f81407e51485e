/*
 * Holds the state of the "TAŞINIR HESAP CETVELLERİ" reports: the unit and warehouse selectors, an
 * optional item code, the inflation switch, the date and the signatories. It also holds the
 * statement rows computed from them. open must run first: it resets the item and the date, loads
 * the selectors and fills m_rows. Each later refresh recomputes m_rows from query(). render, print
 * and exportRows only read m_rows, so they show the figures of the last refresh, not the current
 * selections.
 */
#include "reports/accountstatementlogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/report/reportrenderer.h"
#include "platform/report/turkishformat.h"
#include "reports/accountstatementprintout.h"
#include "reports/reportheaderblock.h"

const QString AccountStatementLogic::caption = QStringLiteral("TAŞINIR HESAP CETVELLERİ");

AccountStatementLogic::AccountStatementLogic(Session& session) : m_session(session), m_selectors(session) {}

// Four page captions, one for each printed statement form.
QStringList AccountStatementLogic::pageCaptions()
{
    return {QStringLiteral("Sayım ve Döküm Cet. (Ö:13)"), QStringLiteral("Harcama Brm. Yönetim Hesabı Cet.  (Ö:14)"),
            QStringLiteral("Hesap Cet. (Ö:15)"), QStringLiteral("Kesin Hesap Cet. (Ö:16)")};
}

DbError AccountStatementLogic::open()
{
    // The date comes from the session clock rather than the system, so each open restarts at the
    // session's today.
    m_date = m_session.clock().today();
    m_itemCode.clear();
    m_itemText = noItemText();
    // If the selectors fail to load, the rows are not computed and the first error is returned.
    if (DbError e = m_selectors.load())
        return e;
    return refresh();
}

// m_rows is replaced by the rows that StatementFigures computes from the query built out of the
// current selections.
DbError AccountStatementLogic::refresh()
{
    return StatementFigures(m_session.dm().mainConnection()).rows(query(), &m_rows);
}

void AccountStatementLogic::chooseItem(const QString& code, const QString& name)
{
    m_itemCode = code.trimmed();
    // A blank or whitespace-only code clears the item. For example, " 150 " with the name "X"
    // gives the code "150" and the text "150 : X".
    m_itemText = m_itemCode.isEmpty() ? noItemText() : m_itemCode + QStringLiteral(" : ") + name;
}

// The query is always at level 2 of the Statements form; only the unit, warehouse, item code and
// inflation switch vary.
StatementQuery AccountStatementLogic::query() const
{
    StatementQuery q;
    q.form = StatementQuery::Form::Statements;
    q.level = StatementQuery::Level::Level2;
    q.unitCode = m_selectors.unitCode();
    q.warehouseCode = m_selectors.warehouseCode();
    // An empty item code sets no item restriction.
    q.codePrefix = m_itemCode;
    q.inflation = m_inflation;
    return q;
}

// Column names and values are in the same order, 13 each, so the printout definition finds each
// field by its name.
MemoryRowSource AccountStatementLogic::printRows(const QList<StatementRow>& rows)
{
    MemoryRowSource out({QStringLiteral("HESKOD"), QStringLiteral("ACIK"), QStringLiteral("OLCU"),
                         QStringLiteral("DEVMIK"), QStringLiteral("DEVTOP"), QStringLiteral("MIKTAR"),
                         QStringLiteral("YILTOP"), QStringLiteral("TOPMIK"), QStringLiteral("GENTOP"),
                         QStringLiteral("CIKMIK"), QStringLiteral("CIKTOP"), QStringLiteral("DEV1MIK"),
                         QStringLiteral("DEV1TOP")});
    out.reserve(int(rows.size()));
    // Amounts and quantities stay Currency values inside the QVariant, so the renderer formats
    // them rather than receiving text.
    auto v = [](Currency c) { return QVariant::fromValue(c); };
    for (const StatementRow& r : rows)
        out.addRow(QVariantList{r.code, r.name, r.measure, v(r.carriedQuantity), v(r.carriedTotal),
                                v(r.enteredQuantity), v(r.enteredTotal), v(r.totalQuantity), v(r.grandTotal),
                                v(r.exitedQuantity), v(r.exitedTotal), v(r.nextQuantity), v(r.nextTotal)});
    return out;
}

// The carried-over lines as the statement prints them: with the inflation switch on their amount
// includes the value increases, like the column above the sentence.
QString AccountStatementLogic::countSentence() const
{
    // Sums every row of the last refresh. Carried quantities 3 and 2 with carried totals 100 and
    // 50 give 5 items and 150 in the sentence.
    Currency quantity;
    Currency amount;
    for (const StatementRow& r : m_rows) {
        quantity += r.carriedQuantity;
        amount += r.carriedTotal;
    }
    return TurkishFormat::general(quantity) + QStringLiteral(" kalemde ") + TurkishFormat::money(amount) +
           QStringLiteral(" YTL.tutarındaki bu cetvel kayıtlara ve ilgili belgelerine göre ");
}

PageModel AccountStatementLogic::render(Statement statement) const
{
    const ReportHeaderBlock::Values h = ReportHeaderBlock::values(m_session, m_selectors);
    AccountStatementPrintout::Values v;
    v.placeName = h.placeName();
    v.placeCode = h.placeCode();
    v.unitName = h.unitText;
    v.unitCode = h.unitCode;
    v.accountingName = h.accountingName;
    v.accountingCode = h.accountingCode;
    v.institution = m_session.tanim.kurum;
    v.year = m_session.workingYear;
    v.itemText = m_itemText;
    v.date = m_date;
    const Signatories& s = m_signatories;
    // Only the count statement gets the sentence and the commission's names, titles and
    // count-control name; the other forms leave them unset.
    if (statement == Statement::Count) {
        v.countSentence = countSentence();
        v.chairName = s.chair.name;
        v.chairTitle = s.chair.title;
        v.member1Name = s.member1.name;
        v.member1Title = s.member1.title;
        v.member2Name = s.member2.name;
        v.member2Title = s.member2.title;
        v.controlName = s.countControl.name;
    }
    v.spendingOfficer = s.spendingOfficer;
    v.accountingOfficer = s.accountingOfficer;
    v.managementControl = s.managementControl;
    // The final statement is signed by the central consolidation officer, and every other form by
    // the ordinary consolidation officer.
    const Person& consolidation = statement == Statement::Final ? s.centralConsolidation : s.consolidation;
    v.consolidationName = consolidation.name;
    v.consolidationTitle = consolidation.title;
    // The Statement value is cast to the printout form by number, so both enums must keep the same
    // members in the same order.
    const auto form = static_cast<AccountStatementPrintout::Form>(int(statement));
    return ReportRenderer(AccountStatementPrintout::definition(form, v)).render(printRows(m_rows));
}

ReportOutput::Result AccountStatementLogic::print(Statement statement, ReportOutput& output)
{
    // Cancelling the printer choice returns before rendering, so reportShown stays unchanged.
    if (!output.choosePrinter())
        return ReportOutput::Result::Cancelled;
    const PageModel model = render(statement);
    // reportShown is set once the pages are rendered, before they are shown; the session setting
    // decides between preview and direct printing.
    m_session.reportShown = true;
    return output.show(model, m_session.tanim.previewReports());
}

GridExport::Result AccountStatementLogic::exportRows(GridExport& exporter)
{
    // The title is indented by 23 spaces. The description names the unit, warehouse and item texts
    // that the selectors and chooseItem hold at export time.
    m_export.prepare(QString(23, QLatin1Char(' ')) + caption,
                     QStringLiteral(" Harcama Birim Adı:") + m_selectors.unitText() +
                         QStringLiteral("     Ambar Adı:") + m_selectors.warehouseText() +
                         QStringLiteral("    Taşınır Kodu:") + m_itemText,
                     QStringLiteral("HHHEEEEEEEEEE"));
    // 13 captions, matching the 13 cells built for each row below.
    const QStringList captions{QStringLiteral("Taşınır II.Düzey Kodu"),
                               QStringLiteral("Taşınır Adı"),
                               QStringLiteral("Ölçü Birimi"),
                               QStringLiteral("Geç.Yıl Devir Miktarı"),
                               QStringLiteral("Geç.Yıl Devir Tutarı"),
                               QStringLiteral("Bu Yıl Miktarı"),
                               QStringLiteral("Bu Yıl Tutarı"),
                               QStringLiteral("Toplam Miktar"),
                               QStringLiteral("Toplam Tutar"),
                               QStringLiteral("Çıkan Miktar"),
                               QStringLiteral("Çıkan Tutar"),
                               QStringLiteral("Devir Miktar"),
                               QStringLiteral("Devir Tutar")};
    QList<QStringList> rows;
    // The exported money columns are taken from the rows' *Amount fields, whereas printRows passes
    // the *Total fields to the printout.
    for (const StatementRow& r : m_rows)
        rows << QStringList{r.code,
                            r.name,
                            r.measure,
                            TurkishFormat::general(r.carriedQuantity),
                            TurkishFormat::money(r.carriedAmount),
                            TurkishFormat::general(r.enteredQuantity),
                            TurkishFormat::money(r.enteredAmount),
                            TurkishFormat::general(r.totalQuantity),
                            TurkishFormat::money(r.totalAmount),
                            TurkishFormat::general(r.exitedQuantity),
                            TurkishFormat::money(r.exitedAmount),
                            TurkishFormat::general(r.nextQuantity),
                            TurkishFormat::money(r.nextAmount)};
    // The exporter's result, such as a cancel or failure, is returned unchanged to the caller.
    return exporter.exportTable(captions, rows, m_export.description());
}
