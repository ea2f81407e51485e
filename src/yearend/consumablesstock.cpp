/*
 * Reads two year-end lists from the books, each with a single query. Each reader empties its
 * output list first and returns the query's error when execution fails, so a failure leaves an
 * empty list. Codes starting with '150' belong to the consumables sum. Every other code of an
 * entry or carried-over slip goes to the durable line list.
 */
#include "yearend/consumablesstock.h"

#include "platform/db/query.h"

namespace {

// One pass over the consumable lines of entry and exit slips, summing both sides per group.
const char* const kStock = R"(
    SELECT T.BKOD, H.HESKOD, MAX(P.ACIK), H.OLCU, H.BFIYAT, H.KDVOR,
           SUM(IIF(T.TUR = 'G' AND H.MIKTAR > 0, CAST(H.MIKTAR AS NUMERIC(18,4)), 0)) GMIK,
           SUM(IIF(T.TUR = 'Ç', CAST(H.MIKTAR AS NUMERIC(18,4)), 0)) CMIK
    FROM TASHAR H
    JOIN TISLEM T ON T.KAYNO = H.KAYNO
    LEFT JOIN HPLAN P ON P.HKOD = H.HESKOD
    WHERE H.HESKOD STARTING WITH '150' AND (T.TUR = 'G' OR T.TUR = 'Ç')
    GROUP BY T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR
    HAVING SUM(IIF(T.TUR = 'G' AND H.MIKTAR > 0, 1, 0)) > 0
    ORDER BY T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR)";

// Only slip types 'G' and 'D' are read, and a code missing from HPLAN still gives a row because of
// the LEFT JOIN. Lines are ordered by unit, code, slip and line number, so the lines of one slip
// stay together under their code.
const char* const kDurableLines = R"(
    SELECT T.BKOD, H.KAYNO, H.HESKOD, P.ACIK, H.SICIL, H.OLCU, H.MIKTAR, H.BFIYAT, H.KDVOR, H.KDV, H.ESICIL
    FROM TASHAR H
    JOIN TISLEM T ON T.KAYNO = H.KAYNO
    LEFT JOIN HPLAN P ON P.HKOD = H.HESKOD
    WHERE (T.TUR = 'G' OR T.TUR = 'D') AND H.HESKOD NOT STARTING WITH '150'
    ORDER BY T.BKOD, H.HESKOD, H.KAYNO, H.HARNO)";

} // namespace

DbError ConsumablesStock::read(QSqlDatabase db, QList<ConsumablesStockRow>* rows)
{
    rows->clear();
    Query q(db);
    // In kStock, the name is taken with MAX because ACIK is not grouped. The HAVING clause drops
    // groups without any positive entry line, so an item that was only issued never appears.
    if (!q.exec(QString::fromUtf8(kStock)))
        return q.error();
    while (q.next()) {
        ConsumablesStockRow r;
        r.bkod = q.text(0);
        r.heskod = q.text(1);
        r.acik = q.text(2);
        r.olcu = q.text(3);
        r.bfiyat = q.value(4);
        r.kdvor = q.value(5);
        // Both sums are cast to NUMERIC(18,4) in the query, so four decimals of quantity reach the
        // Currency values.
        r.gmik = Currency::fromVariant(q.value(6));
        r.cmik = Currency::fromVariant(q.value(7));
        rows->append(r);
    }
    return {};
}

DbError ConsumablesStock::readDurableLines(QSqlDatabase db, QList<DurableLineRow>* rows)
{
    rows->clear();
    Query q(db);
    if (!q.exec(QString::fromUtf8(kDurableLines)))
        return q.error();
    while (q.next()) {
        DurableLineRow r;
        r.bkod = q.text(0);
        r.kayno = q.value(1).toInt();
        r.heskod = q.text(2);
        r.acik = q.text(3);
        r.sicil = q.value(4).toInt();
        r.olcu = q.text(5);
        r.miktar = Currency::fromVariant(q.value(6));
        r.bfiyat = Currency::fromVariant(q.value(7));
        r.kdvor = Currency::fromVariant(q.value(8));
        r.kdv = Currency::fromVariant(q.value(9));
        r.esicil = q.value(10).toInt();
        rows->append(r);
    }
    return {};
}
