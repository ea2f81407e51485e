#include "yearend/openingbalancecheck.h"

#include "platform/db/query.h"
#include "platform/report/turkishformat.h"

#include <QDate>
#include <QHash>
#include <QMap>

namespace {

// Consumables held at year end: entries above zero less exits of the unit, per group, positive only.
const char* const kConsumablesClosing = R"(
    SELECT BKOD, HESKOD, OLCU, BFIYAT, KDVOR, MEVCUT FROM (
        SELECT T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR,
               SUM(IIF(T.TUR = 'G' AND H.MIKTAR > 0, CAST(H.MIKTAR AS NUMERIC(18,4)), 0))
             - SUM(IIF(T.TUR = 'Ç', CAST(H.MIKTAR AS NUMERIC(18,4)), 0)) MEVCUT,
               SUM(IIF(T.TUR = 'G' AND H.MIKTAR > 0, 1, 0)) ENTRIES
        FROM TASHAR H
        JOIN TISLEM T ON T.KAYNO = H.KAYNO
        WHERE H.HESKOD STARTING WITH '150' AND (T.TUR = 'G' OR T.TUR = 'Ç')
        GROUP BY T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR)
    WHERE ENTRIES > 0 AND MEVCUT > 0)";

// Durables held at year end: each numbered entry line less what left its number in its unit under
// the same code, measure and price, looked up per line through the registry index.
const char* const kDurablesClosing = R"(
    SELECT BKOD, HESKOD, SICIL, OLCU, BFIYAT, KDVOR, SUM(KALAN) FROM (
        SELECT T.BKOD, H.HESKOD, H.SICIL, H.OLCU, H.BFIYAT, H.KDVOR,
               CAST(H.MIKTAR AS NUMERIC(18,4)) - COALESCE((
                   SELECT SUM(CAST(X.MIKTAR AS NUMERIC(18,4)))
                   FROM TASHAR X JOIN TISLEM XT ON XT.KAYNO = X.KAYNO
                   WHERE X.SICIL = H.SICIL AND X.HESKOD = H.HESKOD AND X.OLCU = H.OLCU AND X.BFIYAT = H.BFIYAT
                     AND XT.BKOD = T.BKOD AND (XT.TUR = 'Ç' OR XT.TUR = 'B' OR XT.TUR = 'K')), 0) KALAN
        FROM TASHAR H
        JOIN TISLEM T ON T.KAYNO = H.KAYNO
        WHERE (T.TUR = 'G' OR T.TUR = 'D') AND H.SICIL <> 0 AND H.HESKOD NOT STARTING WITH '150')
    WHERE KALAN > 0
    GROUP BY BKOD, HESKOD, SICIL, OLCU, BFIYAT, KDVOR)";

const char* const kConsumablesOpening = R"(
    SELECT T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR, SUM(CAST(H.MIKTAR AS NUMERIC(18,4)))
    FROM TASHAR H
    JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.TUR = 'G' AND T.FISNO = 1 AND T.CESKOD = 2 AND T.TARIH = ?
    GROUP BY T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR)";

const char* const kDurablesOpening = R"(
    SELECT T.BKOD, H.HESKOD, H.SICIL, H.OLCU, H.BFIYAT, H.KDVOR, SUM(CAST(H.MIKTAR AS NUMERIC(18,4)))
    FROM TASHAR H
    JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.TUR = 'D'
    GROUP BY T.BKOD, H.HESKOD, H.SICIL, H.OLCU, H.BFIYAT, H.KDVOR)";

using Difference = OpeningBalanceCheck::Difference;

QString keyOf(const Difference& d)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(d.durable)
        .arg(d.bkod, d.heskod)
        .arg(d.sicil)
        .arg(d.olcu, d.bfiyat.toString(), d.kdvor.toString());
}

// Reads groups into the map, on the closing or the opening side.
DbError readSide(QSqlDatabase db, const char* sql, const QVariantList& values, bool durable, bool opening,
                 QMap<QString, Difference>* groups)
{
    Query q(db);
    if (!q.exec(QString::fromUtf8(sql), values))
        return q.error();
    while (q.next()) {
        Difference d;
        d.durable = durable;
        int c = 0;
        d.bkod = q.text(c++);
        d.heskod = q.text(c++);
        if (durable)
            d.sicil = q.value(c++).toInt();
        d.olcu = q.text(c++);
        d.bfiyat = Currency::fromVariant(q.value(c++));
        d.kdvor = Currency::fromVariant(q.value(c++));
        const Currency quantity = Currency::fromVariant(q.value(c));
        Difference& g = (*groups)[keyOf(d)];
        if (g.heskod.isEmpty())
            g = d;
        (opening ? g.opening : g.closing) += quantity;
    }
    return {};
}

} // namespace

QString OpeningBalanceCheck::Difference::text() const
{
    QString t = bkod + QLatin1Char(' ') + heskod;
    if (durable)
        t += QStringLiteral(" (") + QString::number(sicil) + QLatin1Char(')');
    return t + QStringLiteral(" %1 %2 KDV %3: closing %4, opening %5")
                   .arg(olcu, TurkishFormat::general(bfiyat), TurkishFormat::general(kdvor),
                        TurkishFormat::general(closing), TurkishFormat::general(opening));
}

DbError OpeningBalanceCheck::run(QSqlDatabase current, QSqlDatabase next, const QString& nextYear, Result* result)
{
    *result = {};
    QMap<QString, Difference> groups;
    const QVariantList opening{QDate(nextYear.toInt(), 1, 2)};
    if (DbError e = readSide(current, kConsumablesClosing, {}, false, false, &groups))
        return e;
    if (DbError e = readSide(next, kConsumablesOpening, opening, false, true, &groups))
        return e;
    if (DbError e = readSide(current, kDurablesClosing, {}, true, false, &groups))
        return e;
    if (DbError e = readSide(next, kDurablesOpening, {}, true, true, &groups))
        return e;
    result->groups = int(groups.size());
    for (const Difference& d : std::as_const(groups))
        if (d.closing != d.opening)
            result->differences.append(d);
    return {};
}

DbError OpeningBalanceCheck::readClosing(QSqlDatabase current, int* groups)
{
    QMap<QString, Difference> map;
    if (DbError e = readSide(current, kConsumablesClosing, {}, false, false, &map))
        return e;
    if (DbError e = readSide(current, kDurablesClosing, {}, true, false, &map))
        return e;
    *groups = int(map.size());
    return {};
}
