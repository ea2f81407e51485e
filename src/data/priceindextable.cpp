/*
 * Keeps the YIUFE monthly index table in step with the series shipped as a CSV resource, and gives
 * typed access to its rows. shipped parses the resource and missing compares it with what read
 * loads. install and fill then insert the difference: install with its own commits on the main
 * connection, fill inside the caller's transaction. A loaded table holds its months in a QMap
 * keyed year*100+month, so iteration runs oldest first. store writes a single month by
 * update-or-insert.
 */
#include "data/priceindextable.h"

#include "data/dataresources.h"
#include "platform/db/datamodule.h"
#include "platform/db/query.h"

#include <QFile>
#include <QTextStream>

namespace {

const char* const kTableExists = R"(SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'YIUFE')";
const char* const kCreate = R"(
    CREATE TABLE YIUFE (
      YIL SMALLINT NOT NULL, AY SMALLINT NOT NULL, ENDEKS DOUBLE PRECISION NOT NULL,
      CONSTRAINT PK_YIUFE PRIMARY KEY (YIL, AY)))";
const char* const kAll = R"(SELECT YIL, AY, ENDEKS FROM YIUFE ORDER BY YIL, AY)";
const char* const kInsert = R"(INSERT INTO YIUFE (YIL, AY, ENDEKS) VALUES (?, ?, ?))";
const char* const kUpdate = R"(UPDATE YIUFE SET ENDEKS = ? WHERE YIL = ? AND AY = ?)";

// The shipped months the table lacks (all of them when it is missing).
QList<PriceIndexTable::Month> missing(QSqlDatabase db, bool exists, DbError* error)
{
    PriceIndexTable present;
    // A failed read sets the caller's error and yields no months. When the table is absent,
    // present stays empty, so every shipped month counts as missing.
    if (exists && (*error = PriceIndexTable::read(db, &present)))
        return {};
    QList<PriceIndexTable::Month> months;
    for (const PriceIndexTable::Month& m : PriceIndexTable::shipped())
        if (!present.value(m.year, m.month))
            months << m;
    return months;
}

DbError insert(QSqlDatabase db, const QList<PriceIndexTable::Month>& months)
{
    for (const PriceIndexTable::Month& m : months)
        if (DbError e = Query::run(db, QString::fromUtf8(kInsert), {m.year, m.month, m.value.toVariant()}))
            return e;
    return {};
}

} // namespace

QList<PriceIndexTable::Month> PriceIndexTable::shipped()
{
    initDataResources();
    QList<Month> months;
    QFile f(QStringLiteral(":/seed/yiufe.csv"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return months;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    // The first line is the header. Lines with fewer than three fields, and values not above zero,
    // are dropped.
    in.readLine(); // header
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(QLatin1Char(';'));
        if (parts.size() < 3)
            continue;
        const Currency value = Currency::fromVariant(parts.at(2).trimmed()); // C notation, read exactly
        if (value > Currency())
            months << Month{parts.at(0).toInt(), parts.at(1).toInt(), value};
    }
    return months;
}

DbError PriceIndexTable::install(DataModule& dm)
{
    QSqlDatabase db = dm.mainConnection();
    DbError e;
    const bool exists = Query::scalar(db, QString::fromUtf8(kTableExists), {}, &e).toInt() > 0;
    const QList<Month> months = e ? QList<Month>{} : missing(db, exists, &e);
    if (e || (exists && months.isEmpty()))
        return e; // nothing to do: the open transaction is left alone
    // Open work is committed first so the DDL and the inserts run in transactions of their own.
    // The create is committed before any row goes in, and each failure rolls back only its own
    // stage.
    dm.commit();
    if (!exists) {
        if ((e = Query::run(db, QString::fromUtf8(kCreate))) || (e = dm.commit())) {
            dm.rollback();
            return e;
        }
    }
    if ((e = insert(db, months)) || (e = dm.commit())) {
        dm.rollback();
        return e;
    }
    return {};
}

DbError PriceIndexTable::fill(QSqlDatabase db)
{
    DbError e;
    // The table is taken to exist here, and a failed read is returned without inserting anything.
    const QList<Month> months = missing(db, true, &e);
    return e ? e : insert(db, months);
}

DbError PriceIndexTable::read(QSqlDatabase db, PriceIndexTable* table)
{
    // The map is cleared first, so a failed query leaves the table empty.
    table->m_values.clear();
    Query q(db);
    if (!q.exec(QString::fromUtf8(kAll)))
        return q.error();
    while (q.next())
        table->m_values.insert(key(q.value(0).toInt(), q.value(1).toInt()), Currency::fromVariant(q.value(2)));
    return {};
}

std::optional<Currency> PriceIndexTable::value(int year, int month) const
{
    const auto it = m_values.constFind(key(year, month));
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

QList<PriceIndexTable::Month> PriceIndexTable::months() const
{
    QList<Month> list;
    // Keys decode back by division: 202403 gives year 2024 and month 3.
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        list << Month{it.key() / 100, it.key() % 100, *it};
    return list;
}

PriceIndexTable::Month PriceIndexTable::newest() const
{
    if (m_values.isEmpty())
        return {};
    const int k = m_values.lastKey();
    return Month{k / 100, k % 100, m_values.last()};
}

DbError PriceIndexTable::store(QSqlDatabase db, int year, int month, Currency value)
{
    Query q(db);
    if (!q.exec(QString::fromUtf8(kUpdate), {value.toVariant(), year, month}))
        return q.error();
    // A month with no row updates nothing, so it falls through to an insert.
    if (q.rowsAffected() > 0)
        return {};
    return Query::run(db, QString::fromUtf8(kInsert), {year, month, value.toVariant()});
}
