/*
 * Builds and runs the query for the entry slips offered to an exit slip and keeps the result rows
 * for the finder dialog. open() and setAll() set the unit code and the all-units flag, then both
 * call search(), which takes the SQL and its bound values from statement() and replaces m_rows
 * when the query succeeds. kaynoOf() maps a grid row back to a record number.
 */
#include "slips/entryslipfinderlogic.h"

#include "data/session.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"

namespace {

// DISTINCT is needed because the join to TASHAR yields one row per matching line of the same slip;
// the NOT IN drops slips already named in ILGNO by a slip of the kind bound to the second
// placeholder.
const char* const kEntrySlips = R"(
    SELECT DISTINCT T.KAYNO, T.FISNO, T.TARIH, T.TUR, C.CESIT, G.FIRMA, B.BIRIM, T.TUTAR FROM TISLEM T
    LEFT JOIN BIRIM B ON (B.BKOD = T.BKOD)
    LEFT JOIN TASHAR TH ON (TH.KAYNO = T.KAYNO)
    LEFT JOIN CESIT C ON (C.CESKOD = T.CESKOD)
    LEFT JOIN FIRMA G ON (G.FKOD = T.KURKOD)
    WHERE T.TUR = 'G' AND TH.HESKOD STARTING '15' AND EXTRACT(YEAR FROM T.TARIH) = ?
      AND T.KAYNO NOT IN (SELECT TT.ILGNO FROM TISLEM TT WHERE TT.TUR = ? AND TT.ILGNO IS NOT NULL))";

// Appended only when the list is limited to one unit, adding a third placeholder.
const char* const kOfUnit = R"(
      AND T.BKOD = ?)";

const char* const kOrder = R"(
    ORDER BY T.FISNO)";

} // namespace

bool EntrySlipFinderLogic::allLocked() const
{
    return m_session.user.restricted();
}

DbError EntrySlipFinderLogic::open(const QString& bkod)
{
    m_bkod = bkod;
    m_all = false;
    return search();
}

DbError EntrySlipFinderLogic::setAll(bool all)
{
    // For a restricted user the flag stays false whatever the box asks.
    m_all = all && !allLocked();
    return search();
}

QString EntrySlipFinderLogic::statement(QVariantList* values) const
{
    *values = {m_session.workingYear.toInt(), QStringLiteral("Ç")};
    QString sql = QString::fromUtf8(kEntrySlips);
    if (!m_all) {
        sql += QString::fromUtf8(kOfUnit);
        *values << m_bkod;
    }
    return sql + QString::fromUtf8(kOrder);
}

DbError EntrySlipFinderLogic::search()
{
    QVariantList values;
    const QString sql = statement(&values);
    Query q(m_session.dm().mainConnection());
    // On failure this returns before clearing, so the previous rows remain.
    if (!q.exec(sql, values))
        return q.error();
    m_rows.clear();
    while (q.next()) {
        Row r;
        // Column indexes follow the order of the SELECT list.
        r.kayno = q.value(0).toInt();
        r.fisno = q.value(1).toInt();
        r.tarih = q.value(2).toDate();
        r.tur = q.text(3);
        r.cesit = q.text(4);
        r.firma = q.text(5);
        r.birim = q.text(6);
        r.tutar = Currency::fromVariant(q.value(7));
        m_rows.append(r);
    }
    return {};
}

int EntrySlipFinderLogic::kaynoOf(int row) const
{
    // Any row outside the list, such as -1, gives 0.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).kayno : 0;
}
