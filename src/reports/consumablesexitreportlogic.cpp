/*
 * Builds the quarterly consumables exit report. open() loads the selectors, lists the units that
 * have exit slips, clears the quarter, reads the signatories for a locked unit and then calls
 * refresh(). refresh() runs one grouped query that sums exit lines per second-level code under the
 * current unit and quarter filters. A unit or quarter chosen through chooseUnit() or
 * chooseQuarter() reaches the rows only at the next refresh(), which the caller must make.
 * render() combines the rows, the signatories and the period text into the printout, and print()
 * asks for a printer before rendering.
 */
#include "reports/consumablesexitreportlogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"
#include "platform/report/reportrenderer.h"
#include "reports/lineaccess.h"
#include "reports/reportfilter.h"
#include "reports/reportheaderblock.h"

namespace {

// The units that have exit slips, by name; the unit index finds each unit's first exit.
const char* const kUnitsWithExits = R"(
    SELECT B.BIRIM FROM BIRIM B
    WHERE EXISTS (SELECT 1 FROM TISLEM T WHERE T.BKOD = B.BKOD AND T.TUR = 'Ç')
    ORDER BY B.BIRIM)";

// Column order matters: readSignatories() puts the first two columns into the spending officer and
// the last two into the record-control officer.
const char* const kSignatories = R"(
    SELECT HADSOY, HGOR, KKYET, KKGOR FROM BIRIM WHERE BKOD = ?)";

// Every exit line under the second-level code its item code begins with: a second-level code has
// nine characters ("150.01.01"), so a line's code begins with it exactly when its first nine
// characters are that code. The lines are summed per such prefix in one pass and named from the
// plan afterwards.
const char* const kRows = R"(
    SELECT H.HKOD, H.ACIK, G.TUTAR, G.KDV
    FROM (SELECT SUBSTRING(TH.HESKOD FROM 1 FOR 9) HKOD,
                 SUM(CAST(TH.MIKTAR * TH.BFIYAT AS NUMERIC(18,4))) TUTAR,
                 SUM(CAST(TH.KDV AS NUMERIC(18,4))) KDV
          FROM TISLEM T
          JOIN TASHAR TH ON TH.KAYNO = T.KAYNO
          %1
          GROUP BY 1) G
    JOIN HPLAN H ON H.HKOD = G.HKOD
    WHERE H.HKOD LIKE '___.__.__'
    ORDER BY H.HKOD)";

// Decodes the raw query literals as UTF-8, so the non-ASCII letter in the exit condition stays
// intact.
QString text(const char* sql)
{
    return QString::fromUtf8(sql);
}

} // namespace

const QString ConsumablesExitReportLogic::caption = QStringLiteral("TÜKETİM MALZEMELERİ ÇIKIŞ RAPORU");
const QString ConsumablesExitReportLogic::quarterHint = QStringLiteral("I.  Ocak-Mart");

ConsumablesExitReportLogic::ConsumablesExitReportLogic(Session& session) : m_session(session), m_selectors(session) {}

QStringList ConsumablesExitReportLogic::quarterChoices()
{
    return {QStringLiteral("TÜMÜ"), QStringLiteral("I.  Dönem (Ocak-Mart)"),
            QStringLiteral("II. Dönem (Nisan-Haziran)"), QStringLiteral("III.Dönem (Temmuz-Eylül)"),
            QStringLiteral("IV. Dönem (Ekim-Aralık)")};
}

// Callers pass only 1–4, because refresh() asks only when m_quarter >= 1 and chooseQuarter() caps
// it at 4. Example: quarter 4 of 2024 starts on 1 October; adding three months gives 1 January
// 2025, and one day back gives 31 December 2024.
std::pair<QDate, QDate> ConsumablesExitReportLogic::quarterBounds(int quarter, int year)
{
    const QDate first(year, 3 * (quarter - 1) + 1, 1);
    return {first, first.addMonths(3).addDays(-1)};
}

// Each step returns its error at once, so a failed step leaves the later ones undone, refresh()
// included.
DbError ConsumablesExitReportLogic::open()
{
    if (DbError e = m_selectors.load())
        return e;
    Query q(m_session.dm().mainConnection());
    if (!q.exec(text(kUnitsWithExits)))
        return q.error();
    QStringList names;
    while (q.next())
        names << q.text(0);
    m_selectors.setUnitChoices(names);
    // With no quarter chosen, refresh() adds no date condition and the whole working year counts.
    m_quarter = -1;
    // Only a locked unit has a code at this point, so the signatories are read here only for that
    // unit.
    if (m_selectors.unitLocked())
        if (DbError e = readSignatories())
            return e;
    return refresh();
}

DbError ConsumablesExitReportLogic::chooseUnit(const QString& text)
{
    // This does not refresh the rows; the window calls refresh() after it.
    if (DbError e = m_selectors.chooseUnit(text))
        return e;
    return readSignatories();
}

DbError ConsumablesExitReportLogic::readSignatories()
{
    // With no unit code (the "TÜMÜ" choice), the officers keep their last values.
    if (m_selectors.unitCode().isEmpty())
        return {};
    Query q(m_session.dm().mainConnection());
    if (!q.exec(text(kSignatories), {m_selectors.unitCode()}))
        return q.error();
    // When no unit row matches, the officers are left unchanged.
    if (q.next()) {
        m_spending = {q.text(0), q.text(1)};
        m_recordControl = {q.text(2), q.text(3)};
    }
    return {};
}

QString ConsumablesExitReportLogic::periodText() const
{
    // -1 and 0 both give index 0 ("TÜMÜ"). chooseQuarter() keeps the index in range, so value()
    // never falls back to an empty string.
    return quarterChoices().value(m_quarter < 0 ? 0 : m_quarter);
}

DbError ConsumablesExitReportLogic::refresh()
{
    // The rows are cleared before the query, so a failed query leaves an empty list and not stale
    // rows.
    m_rows.clear();
    ReportFilter f(QStringLiteral("T.TUR = 'Ç'"));
    if (!m_selectors.unitCode().isEmpty())
        f.add(QStringLiteral("T.BKOD = ?"), {m_selectors.unitCode()});
    // Index 0 ("TÜMÜ") and -1 both skip the date condition.
    if (m_quarter >= 1) {
        const auto [from, to] = quarterBounds(m_quarter, m_session.workingYear.toInt());
        f.add(QStringLiteral("T.TARIH BETWEEN ? AND ?"), {from, to});
    }
    // One unit's or one quarter's exits through their slips; the whole year's read once.
    const LineAccess access =
        m_selectors.unitCode().isEmpty() && m_quarter < 1 ? LineAccess::WholeTables : LineAccess::FromSlips;
    Query q(m_session.dm().mainConnection());
    // The filter's text fills the %1 slot of kRows inside the inner select, so it narrows the
    // lines before they are grouped.
    if (!q.exec(withLineAccess(text(kRows).arg(f.where()), access), f.values()))
        return q.error();
    while (q.next()) {
        ExitReportRow r;
        r.code = q.text(0);
        r.name = q.text(1);
        r.amount = Currency::fromVariant(q.value(2));
        r.vat = Currency::fromVariant(q.value(3));
        // The total is formed here, not in SQL. Example: amount 100.00 and VAT 18.00 give 118.00.
        r.total = r.amount + r.vat;
        m_rows.append(r);
    }
    return {};
}

Currency ConsumablesExitReportLogic::total() const
{
    Currency sum;
    for (const ExitReportRow& r : m_rows)
        sum += r.total;
    return sum;
}

MemoryRowSource ConsumablesExitReportLogic::printRows() const
{
    // These column names are the field names that the printout's detail and summary bands read.
    // Only the total is passed on, not the amount or the VAT.
    MemoryRowSource out({QStringLiteral("HESKOD"), QStringLiteral("ACIK"), QStringLiteral("TOPTUT")});
    out.reserve(int(m_rows.size()));
    for (const ExitReportRow& r : m_rows)
        out.addRow(QVariantList{r.code, r.name, QVariant::fromValue(r.total)});
    return out;
}

PageModel ConsumablesExitReportLogic::render() const
{
    ConsumablesExitReportPrintout::Values v;
    // The place, unit and accounting names and codes come from the session and the selectors'
    // current state.
    const ReportHeaderBlock::Values header = ReportHeaderBlock::values(m_session, m_selectors);
    v.period = periodText();
    v.placeName = header.placeName();
    v.placeCode = header.placeCode();
    v.unitName = header.unitText;
    v.unitCode = header.unitCode;
    v.accountingName = header.accountingName;
    v.accountingCode = header.accountingCode;
    v.recordControl = m_recordControl;
    v.spending = m_spending;
    v.date = m_session.clock().today();
    return ReportRenderer(ConsumablesExitReportPrintout::definition(v)).render(printRows());
}

ReportOutput::Result ConsumablesExitReportLogic::print(ReportOutput& output)
{
    // A cancelled printer choice returns before rendering and leaves reportShown untouched.
    if (!output.choosePrinter())
        return ReportOutput::Result::Cancelled;
    const PageModel model = render();
    m_session.reportShown = true;
    return output.show(model, m_session.tanim.previewReports());
}
