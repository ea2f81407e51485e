/*
 * Wraps QSqlQuery so that every statement is prepared, bound by position and executed in one call,
 * keeping the last failure as a DbError. scalar() and run() build a short-lived Query for one-shot
 * reads and writes.
 */
#include "platform/db/query.h"

Query::Query(QSqlDatabase db) : m_query(db)
{
    // Forward-only reading keeps the driver from caching rows that were already read.
    m_query.setForwardOnly(true);
}

bool Query::exec(const QString& sql, const QVariantList& values)
{
    m_error = {};
    // Releases any open result set before the same query is prepared again.
    m_query.finish();
    if (!m_query.prepare(sql)) {
        m_error = DbError::fromQuery(m_query);
        return false;
    }
    for (int i = 0; i < values.size(); ++i)
        m_query.bindValue(i, values.at(i));
    if (!m_query.exec()) {
        m_error = DbError::fromQuery(m_query);
        return false;
    }
    return true;
}

QVariant Query::scalar(QSqlDatabase db, const QString& sql, const QVariantList& values, DbError* error)
{
    Query q(db);
    if (!q.exec(sql, values)) {
        if (error)
            *error = q.error();
        return {};
    }
    // On success the error is cleared, so a missing row gives an invalid value with an empty
    // error.
    if (error)
        *error = {};
    return q.next() ? q.value(0) : QVariant();
}

DbError Query::run(QSqlDatabase db, const QString& sql, const QVariantList& values)
{
    Query q(db);
    // The returned bool is not needed: error() is empty exactly on success.
    q.exec(sql, values);
    return q.error();
}
