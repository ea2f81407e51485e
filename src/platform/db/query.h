#pragma once

#include "platform/db/dberror.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

// A query with positional parameters and its last error kept: prepare the text, bind by
// position, open or execute. Reads all rows forward only.
class Query {
public:
    explicit Query(QSqlDatabase db);

    // Prepares, binds the values in order and executes. False on failure; error() tells why.
    bool exec(const QString& sql, const QVariantList& values = {});
    bool next() { return m_query.next(); }
    QVariant value(int column) const { return m_query.value(column); }
    QVariant value(const QString& name) const { return m_query.value(name); }
    QString text(int column) const { return m_query.value(column).toString(); }
    int rowsAffected() const { return m_query.numRowsAffected(); }
    void close() { m_query.finish(); }

    const DbError& error() const { return m_error; }
    QSqlQuery& raw() { return m_query; }

    // The first column of the first row, or an invalid QVariant when there is no row or on error.
    static QVariant scalar(QSqlDatabase db, const QString& sql, const QVariantList& values = {},
                           DbError* error = nullptr);
    // Executes one statement; returns its error (empty on success).
    static DbError run(QSqlDatabase db, const QString& sql, const QVariantList& values = {});

private:
    QSqlQuery m_query;
    DbError m_error;
};
