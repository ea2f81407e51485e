/*
 * Detects changes made by other workstations to a row being edited, using Firebird's
 * RDB$RECORD_VERSION. read() records the row's version when it is loaded. Later, take() runs
 * inside the SaveUnit's transaction, before the real write. It does a dummy update that matches
 * only that version, which locks the row. When no row matches, a count tells apart a row changed
 * elsewhere from one deleted elsewhere.
 */
#include "platform/db/rowversion.h"

#include "platform/db/query.h"
#include "platform/db/saveunit.h"

const QString RowVersion::changedElsewhereMessage =
    QStringLiteral("DİKKAT! Bu kayıt siz çalışırken başka bir bilgisayarda değiştirildi. Değişikliğiniz "
                   "kaydedilmedi; kayıtlı bilgiler yeniden gösteriliyor.");
const QString RowVersion::heldElsewhereMessage =
    QStringLiteral("DİKKAT! Bu kayıt şu anda başka bir bilgisayarda kaydediliyor. Değişikliğiniz henüz "
                   "kaydedilmedi; biraz sonra tekrar deneyiniz.");
const QString RowVersion::deletedElsewhereMessage =
    QStringLiteral("DİKKAT! Bu kayıt başka bir bilgisayarda silinmiş. Değişikliğiniz kaydedilmedi.");

RowVersion::RowVersion(QString table, QStringList keyColumns, QString anyColumn)
    : m_table(std::move(table)), m_keyColumns(std::move(keyColumns)),
      m_lockColumn(m_keyColumns.isEmpty() ? std::move(anyColumn) : m_keyColumns.first())
{}

// The statements are built from the program's own table and column names; every value is bound.
QString RowVersion::where() const
{
    QStringList terms;
    for (const QString& column : m_keyColumns)
        terms << column + QStringLiteral(" = ?");
    // This term keeps the text valid when there are no key columns; for example, keys FISNO and
    // SIRA give "FISNO = ? AND SIRA = ? AND 1 = 1".
    terms << QStringLiteral("1 = 1");
    return terms.join(QStringLiteral(" AND "));
}

DbError RowVersion::read(QSqlDatabase db, const QVariantList& key)
{
    // A row that is not found leaves the version at 0.
    m_version = 0;
    Query q(db);
    if (!q.exec(QStringLiteral("SELECT RDB$RECORD_VERSION FROM %1 WHERE %2").arg(m_table, where()), key))
        return q.error();
    if (q.next())
        m_version = q.value(0).toLongLong();
    return {};
}

DbError RowVersion::take(SaveUnit& unit, const QVariantList& key) const
{
    // A unit that already failed is not touched again; its error comes back as it is.
    if (unit.error())
        return unit.error();
    // Version 0 means no row was found at read(), so there is nothing to compare.
    if (m_version == 0)
        return {};
    QVariantList values = key;
    // The key values come first, then the version, in the order of the placeholders in the
    // statement.
    values << m_version;
    // Taken by a write of the row, which waits for another holder up to the lock timeout; a holder
    // that commits meanwhile leaves a new version, which no longer matches.
    Query q(unit.db());
    // Setting the column to itself changes no data, but it is still a write, so it takes the row
    // lock for the unit's transaction.
    const QString take =
        QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %3 AND RDB$RECORD_VERSION = ?").arg(m_table, m_lockColumn, where());
    if (!q.exec(take, values))
        return q.error().isLockConflict() ? DbError::plain(heldElsewhereMessage) : q.error();
    if (q.rowsAffected() > 0)
        return {};
    // The update's statement is finished before the count query runs on the same connection.
    q.close();
    DbError e;
    const int present =
        Query::scalar(unit.db(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(m_table, where()), key, &e)
            .toInt();
    if (e)
        return e;
    // A row that still exists was given a new version elsewhere; a missing row was deleted
    // elsewhere.
    return DbError::plain(present > 0 ? changedElsewhereMessage : deletedElsewhereMessage);
}
