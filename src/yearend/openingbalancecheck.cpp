/*
 * Compares, group by group, what the working year's database carries forward with what the next
 * year's database opened with. readCarried fills the closing side from the CarriedStock rows
 * marked as carried, and readOpening fills the opening side from two queries; both add into one
 * map keyed by keyOf, so a group seen on only one side still has an entry whose other quantity was
 * never added to. run keeps the groups whose two quantities differ, while readClosing only counts
 * the closing groups.
 */
#include "yearend/openingbalancecheck.h"

#include "platform/db/query.h"
#include "platform/report/turkishformat.h"
#include "yearend/carriedstock.h"

#include <QDate>
#include <QHash>
#include <QMap>

namespace {

// The bound value is the date run passes, 2 January of the next year; quantities are summed as
// NUMERIC(18,4) for each group.
const char* const kConsumablesOpening = R"(
    SELECT T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR, SUM(CAST(H.MIKTAR AS NUMERIC(18,4)))
    FROM TASHAR H
    JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.TUR = 'G' AND T.FISNO = 1 AND T.CESKOD = 2 AND T.TARIH = ?
    GROUP BY T.BKOD, H.HESKOD, H.OLCU, H.BFIYAT, H.KDVOR)";

// Takes every "D" slip without a date bound, and groups by SICIL as well, so each registry number
// forms its own group.
const char* const kDurablesOpening = R"(
    SELECT T.BKOD, H.HESKOD, H.SICIL, H.OLCU, H.BFIYAT, H.KDVOR, SUM(CAST(H.MIKTAR AS NUMERIC(18,4)))
    FROM TASHAR H
    JOIN TISLEM T ON T.KAYNO = H.KAYNO
    WHERE T.TUR = 'D'
    GROUP BY T.BKOD, H.HESKOD, H.SICIL, H.OLCU, H.BFIYAT, H.KDVOR)";

using Difference = OpeningBalanceCheck::Difference;

// Joins the seven grouping fields with '|', with the durable flag first, so a consumable and a
// durable group with otherwise equal fields never merge; consumables carry sicil 0.
QString keyOf(const Difference& d)
{
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
        .arg(d.durable)
        .arg(d.bkod, d.heskod)
        .arg(d.sicil)
        .arg(d.olcu, d.bfiyat.toString(), d.kdvor.toString());
}

void add(const Difference& d, const Currency& quantity, bool opening, QMap<QString, Difference>* groups)
{
    // operator[] creates an empty group the first time a key is seen; its empty heskod shows that
    // the identifying fields still have to be copied from d.
    Difference& g = (*groups)[keyOf(d)];
    if (g.heskod.isEmpty())
        g = d;
    (opening ? g.opening : g.closing) += quantity;
}

// What the working year carries, by the year-end's own rule.
DbError readCarried(QSqlDatabase db, QMap<QString, Difference>* groups)
{
    QList<ConsumablesStockRow> consumables;
    if (DbError e = CarriedStock::consumables(db, &consumables))
        return e;
    for (const ConsumablesStockRow& r : std::as_const(consumables)) {
        if (!r.carried())
            continue;
        Difference d;
        d.bkod = r.bkod;
        d.heskod = r.heskod;
        d.olcu = r.olcu;
        d.bfiyat = Currency::fromVariant(r.bfiyat);
        d.kdvor = Currency::fromVariant(r.kdvor);
        add(d, r.mevcut(), false, groups);
    }
    QList<DurableStockLine> durables;
    if (DbError e = CarriedStock::durables(db, &durables))
        return e;
    for (const DurableStockLine& l : std::as_const(durables)) {
        if (!l.carried())
            continue;
        Difference d;
        d.durable = true;
        d.bkod = l.bkod;
        d.heskod = l.heskod;
        d.sicil = l.sicil;
        d.olcu = l.olcu;
        d.bfiyat = Currency::fromVariant(l.bfiyat);
        d.kdvor = Currency::fromVariant(l.kdvor);
        add(d, l.remaining(), false, groups);
    }
    return {};
}

// Reads the next year's groups into the map.
DbError readOpening(QSqlDatabase db, const char* sql, const QVariantList& values, bool durable,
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
        // Only the durable query has the SICIL column, so the running column index shifts by one
        // and the summed quantity is always the last column read.
        if (durable)
            d.sicil = q.value(c++).toInt();
        d.olcu = q.text(c++);
        d.bfiyat = Currency::fromVariant(q.value(c++));
        d.kdvor = Currency::fromVariant(q.value(c++));
        add(d, Currency::fromVariant(q.value(c)), true, groups);
    }
    return {};
}

QString line(const Difference& d, const QString& closing, const QString& opening)
{
    QString t = d.bkod + QLatin1Char(' ') + d.heskod;
    if (d.durable)
        t += QStringLiteral(" (") + QString::number(d.sicil) + QLatin1Char(')');
    return t + QStringLiteral(" %1 %2 KDV %3: %4 %5, %6 %7")
                   .arg(d.olcu, TurkishFormat::general(d.bfiyat), TurkishFormat::general(d.kdvor), closing,
                        TurkishFormat::general(d.closing), opening, TurkishFormat::general(d.opening));
}

} // namespace

QString OpeningBalanceCheck::Difference::text() const
{
    return line(*this, QStringLiteral("closing"), QStringLiteral("opening"));
}

QString OpeningBalanceCheck::Difference::message() const
{
    return line(*this, QStringLiteral("kapanış"), QStringLiteral("açılış"));
}

QString OpeningBalanceCheck::Result::message(const QString& year, const QString& nextYear) const
{
    const QString head = QStringLiteral("%1 Kapanış = %2 Açılış Kontrolü: %3 stok grubu karşılaştırıldı, ")
                             .arg(year, nextYear)
                             .arg(groups);
    if (differences.isEmpty())
        return head + QStringLiteral("fark yok.");
    QString text = QStringLiteral("DİKKAT! ") + head + QStringLiteral("%1 fark var:").arg(differences.size());
    for (const Difference& d : differences)
        text += QLatin1Char('\n') + d.message();
    return text;
}

DbError OpeningBalanceCheck::run(QSqlDatabase current, QSqlDatabase next, const QString& nextYear, Result* result)
{
    *result = {};
    QMap<QString, Difference> groups;
    // Only the consumables query takes this date; the durables query is run with no values.
    const QVariantList opening{QDate(nextYear.toInt(), 1, 2)};
    if (DbError e = readCarried(current, &groups))
        return e;
    if (DbError e = readOpening(next, kConsumablesOpening, opening, false, &groups))
        return e;
    if (DbError e = readOpening(next, kDurablesOpening, {}, true, &groups))
        return e;
    // Counts the union of both sides, including groups found in only one database.
    result->groups = int(groups.size());
    // QMap iterates in key order, so the differences come out sorted by durable flag, unit and
    // code.
    for (const Difference& d : std::as_const(groups))
        if (d.closing != d.opening)
            result->differences.append(d);
    return {};
}

DbError OpeningBalanceCheck::readClosing(QSqlDatabase current, int* groups)
{
    QMap<QString, Difference> map;
    if (DbError e = readCarried(current, &map))
        return e;
    *groups = int(map.size());
    return {};
}
