#include "platform/db/generators.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

namespace Generators {

bool isValidName(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^GEN_[A-Z]+$"));
    return re.match(name).hasMatch();
}

std::optional<qint64> genId(QSqlDatabase db, const QString& name, int step, DbError* error)
{
    if (!isValidName(name)) {
        if (error)
            *error = DbError::plain(QStringLiteral("unknown generator %1").arg(name));
        return std::nullopt;
    }
    QSqlQuery q(db);
    const QString sql = QStringLiteral("SELECT GEN_ID(%1,%2) YENINO FROM RDB$DATABASE").arg(name).arg(step);
    if (!q.exec(sql) || !q.next()) {
        if (error)
            *error = DbError::fromQuery(q);
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

bool set(QSqlDatabase db, const QString& name, qint64 value, DbError* error)
{
    if (!isValidName(name)) {
        if (error)
            *error = DbError::plain(QStringLiteral("unknown generator %1").arg(name));
        return false;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SET GENERATOR %1 TO %2").arg(name).arg(value))) {
        if (error)
            *error = DbError::fromQuery(q);
        return false;
    }
    return true;
}

} // namespace Generators
