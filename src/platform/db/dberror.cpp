#include "platform/db/dberror.h"

QString DbError::text() const
{
    QString line = message.simplified();
    if (code != 0)
        line += QStringLiteral(" (SQLCODE %1)").arg(code);
    if (!statement.isEmpty())
        line += QStringLiteral(" [%1]").arg(statement.simplified());
    return line;
}

DbError DbError::fromQuery(const QSqlQuery& query)
{
    return fromSqlError(query.lastError(), query.lastQuery());
}

DbError DbError::fromSqlError(const QSqlError& error, const QString& statement)
{
    if (!error.isValid())
        return {};
    DbError e;
    e.message = error.text().trimmed();
    if (e.message.isEmpty())
        e.message = QStringLiteral("database error");
    e.code = error.nativeErrorCode().toInt();
    e.statement = statement;
    return e;
}
