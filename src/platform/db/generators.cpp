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

std::optional<qint64> genId(QSqlDatabase db, const QString& name, qint64 step, DbError* error)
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
    // SET GENERATOR is a change of the schema, which only the administrator may make; stepping the
    // generator by the difference needs only the right to use it (the program user's).
    const std::optional<qint64> now = current(db, name, error);
    if (!now)
        return false;
    return value == *now || genId(db, name, value - *now, error).has_value();
}

} // namespace Generators
