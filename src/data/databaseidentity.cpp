/*
 * Decides whether an open database belongs to this program and to a given year, from whether its
 * three tables exist and from the dates of its movement slips. refusal() runs the queries on the
 * caller's connection and returns a message, or an empty string when the database is accepted.
 * check() opens a uniquely named connection, calls refusal(), closes the connection, and turns any
 * message into a plain error.
 */
#include "data/databaseidentity.h"

#include "platform/db/query.h"

#include <QDate>
#include <QUuid>

namespace {

// All three tables present gives 3; fewer means the file is not this program's database.
const char* const kOwnTables = R"(
    SELECT COUNT(*) FROM RDB$RELATIONS
    WHERE RDB$RELATION_NAME IN ('TANIM', 'TISLEM', 'TASHAR') AND RDB$SYSTEM_FLAG = 0)";
// Only slips that move goods within the year tell it: a carried-over or opening-inventory slip
// ("D") keeps the date of the slip it stands for, often of an earlier year.
const char* const kAnySlipYear = R"(
    SELECT FIRST 1 EXTRACT(YEAR FROM TARIH) FROM TISLEM WHERE TARIH IS NOT NULL AND TUR IN ('G', 'Ç', 'B', 'K'))";
// Counts at most one matching slip, so the result is 0 or 1. The bounds are 1 January of the year,
// inclusive, to 1 January of the next year, exclusive.
const char* const kSlipsOfYear = R"(
    SELECT COUNT(*) FROM (SELECT FIRST 1 1 AS X FROM TISLEM
                          WHERE TARIH >= ? AND TARIH < ? AND TUR IN ('G', 'Ç', 'B', 'K')))";

} // namespace

namespace DatabaseIdentity {

QString otherYearMessage(const QString& year, int found)
{
    return QStringLiteral("DİKKAT! Veritabanı dosyası %1 yılına ait değil; içindeki fişler %2 yılına ait. "
                          "Veritabanı dosyasını ve çalışma yılını kontrol ediniz..")
        .arg(year)
        .arg(found);
}

QString refusal(QSqlDatabase db, const QString& year, DbError* error)
{
    DbError e;
    const int own = Query::scalar(db, QString::fromUtf8(kOwnTables), {}, &e).toInt();
    if (e) {
        if (error)
            *error = e;
        return e.text();
    }
    // Missing tables are refused before any slip query, which would fail on such a file.
    if (own < 3)
        return DbError::notDatabaseMessage;
    const QVariant first = Query::scalar(db, QString::fromUtf8(kAnySlipYear), {}, &e);
    const int y = year.toInt();
    // Accepted when there are no movement slips, or when the first one found is already in the
    // year.
    if (!e && (first.isNull() || first.toInt() == y))
        return {};
    int found = 0;
    // The first slip may come from another year even when others are in it. Example: year "2027",
    // first slip from 2026, and one slip dated March 2027 gives found 1, so it is accepted. With
    // none, the message names 2026.
    if (!e)
        found = Query::scalar(db, QString::fromUtf8(kSlipsOfYear), {QDate(y, 1, 1), QDate(y + 1, 1, 1)}, &e).toInt();
    if (e) {
        if (error)
            *error = e;
        return e.text();
    }
    return found > 0 ? QString() : otherYearMessage(year, first.toInt());
}

DbError check(const DbLocation& location, const QString& year)
{
    const QString name = QStringLiteral("zentaro-identity-") + QUuid::createUuid().toString(QUuid::Id128);
    DbError error;
    QString refused;
    {
        QSqlDatabase db = openConnection(location, name, &error);
        if (!error)
            refused = refusal(db, year, &error);
    }
    closeConnection(name);
    if (error)
        return error;
    return refused.isEmpty() ? DbError{} : DbError::plain(refused);
}

} // namespace DatabaseIdentity
