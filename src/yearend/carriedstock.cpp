/*
 * Reads the figures the year-end carries forward, as the header defines them. Consumables come
 * from one grouped query whose conditional sums separate entered from outgoing quantity per group.
 * Durables take two queries. First, outgoing quantities per unit, registry number, code, measure
 * and price are loaded into a hash. Then each numbered entry line finds its own total there by a
 * matchKey key built in the same column order.
 */
#include "yearend/carriedstock.h"

#include "platform/db/query.h"

#include <QHash>

namespace {

// One pass over the consumable lines of entry slips and of the slips that take goods out.
const char* const kConsumables = R"(
    SELECT T.BKOD, H.HESKOD, MAX(P.ACIK), H.OLCU, H.BFIYAT, H.KDVOR,
           SUM(IIF(T.TUR = 'G' AND H.MIKTAR > 0, CAST(H.MIKTAR AS NUMERIC(18,4)), 0)) GMIK,
           SUM(IIF(T.TUR IN ('Ç', 'K', 'B'), CAST(H.MIKTAR AS NUMERIC(18,4)), 0)) CMIK
    FROM TASHAR H
    JOIN TISLEM T ON T.KAYNO = H.KAYNO
    LEFT JOIN HPLAN P ON P.HKOD = H.HESKOD
    WHERE H.HESKOD STARTING WITH '150' AND T.TUR IN ('G', 'Ç', 'K', 'B')
    GROUP BY T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR
    HAVING SUM(IIF(T.TUR = 'G' AND H.MIKTAR > 0, 1, 0)) > 0
    ORDER BY T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR)";

// What left each registry number in each unit under each code, measure and price, read once and
// looked up per entry line.
const char* const kDurableExits = R"(
    SELECT T.BKOD, H.SICIL, H.HESKOD, H.OLCU, H.BFIYAT, SUM(CAST(H.MIKTAR AS NUMERIC(18,4)))
    FROM TASHAR H
    JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.TUR IN ('Ç', 'K', 'B') AND H.SICIL <> 0 AND H.HESKOD NOT STARTING WITH '150'
    GROUP BY T.BKOD, H.SICIL, H.HESKOD, H.OLCU, H.BFIYAT)";

// The numbered durable lines of entry and carried-over slips.
const char* const kDurableLines = R"(
    SELECT H.KAYNO, H.HARNO, T.BKOD, T.TARIH, H.HESKOD, P.ACIK, H.SICIL, H.OLCU, H.MIKTAR, H.BFIYAT, H.KDVOR, H.KDV,
           H.ESICIL, H.ARTIS
    FROM TASHAR H
    JOIN TISLEM T ON T.KAYNO = H.KAYNO
    LEFT JOIN HPLAN P ON P.HKOD = H.HESKOD
    WHERE T.TUR IN ('G', 'D') AND H.SICIL <> 0 AND H.HESKOD NOT STARTING WITH '150'%1
    ORDER BY %2)";

} // namespace

namespace CarriedStock {

// Appends each value's text followed by the 0x1f separator, so ("ab", "c") and ("a", "bc") give
// different keys. Doubles are written with 17 significant digits, enough to keep any two different
// doubles apart, so prices and rates match only when stored equal.
QString matchKey(std::initializer_list<QVariant> parts)
{
    QString k;
    for (const QVariant& v : parts)
        k += (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString()) + QChar(0x1f);
    return k;
}

QString consumablesKey(const QVariant& bkod, const QVariant& heskod, const QVariant& olcu, const QVariant& bfiyat,
                       const QVariant& kdvor)
{
    return matchKey({bkod, heskod, olcu, bfiyat, kdvor});
}

// Keeps a group only if at least one of its entry lines is above 0. Entries count only positive
// 'G' lines; the outgoing sum counts every 'Ç', 'K' or 'B' line. For example, entries of 10 and 5
// and an exit of 4 give gmik 15, cmik 4 and a carried 11. The list is cleared first, so on failure
// it is left empty.
DbError consumables(QSqlDatabase db, QList<ConsumablesStockRow>* rows)
{
    rows->clear();
    Query q(db);
    if (!q.exec(QString::fromUtf8(kConsumables)))
        return q.error();
    while (q.next()) {
        ConsumablesStockRow r;
        r.bkod = q.text(0);
        r.heskod = q.text(1);
        r.acik = q.text(2);
        r.olcu = q.text(3);
        r.bfiyat = q.value(4);
        r.kdvor = q.value(5);
        r.gmik = Currency::fromVariant(q.value(6));
        r.cmik = Currency::fromVariant(q.value(7));
        rows->append(r);
    }
    return {};
}

DbError durables(QSqlDatabase db, QList<DurableStockLine>* lines, const QString& condition, const QVariantList& values,
                 const QString& order)
{
    lines->clear();
    QHash<QString, Currency> exits;
    {
        Query q(db);
        if (!q.exec(QString::fromUtf8(kDurableExits)))
            return q.error();
        while (q.next())
            exits.insert(matchKey({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4)}),
                         Currency::fromVariant(q.value(5)));
    }
    // The caller's condition is wrapped in parentheses so an OR inside it stays under the fixed
    // filter, and the values bind to its ? marks in order. With no order given, lines come by slip
    // and line number.
    const QString sql =
        QString::fromUtf8(kDurableLines)
            .arg(condition.isEmpty() ? QString() : QStringLiteral(" AND (") + condition + QLatin1Char(')'),
                 order.isEmpty() ? QStringLiteral("H.KAYNO, H.HARNO") : order);
    Query q(db);
    if (!q.exec(sql, values))
        return q.error();
    while (q.next()) {
        DurableStockLine l;
        l.kayno = q.value(0).toInt();
        l.harno = q.value(1).toInt();
        const QVariant bkod = q.value(2), heskod = q.value(4), sicil = q.value(6), olcu = q.value(7);
        l.bkod = bkod.toString();
        l.tarih = q.value(3).toDate();
        l.heskod = heskod.toString();
        l.acik = q.text(5);
        l.sicil = sicil.toInt();
        l.olcu = olcu.toString();
        l.miktar = Currency::fromVariant(q.value(8));
        l.bfiyat = q.value(9);
        l.kdvor = q.value(10);
        l.kdv = q.value(11);
        l.esicil = q.value(12);
        l.artis = q.value(13);
        // The key takes bkod, sicil, heskod, olcu and bfiyat in the order of the exit query's
        // first five columns. A line with no matching exit gets a default Currency.
        l.left = exits.value(matchKey({bkod, sicil, heskod, olcu, l.bfiyat}));
        lines->append(l);
    }
    return {};
}

} // namespace CarriedStock
