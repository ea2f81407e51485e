#pragma once

#include "platform/db/dberror.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

// Database number generators. Names are identifiers, not values, so they cannot be bound; only
// names of the form GEN_<LETTERS> are accepted.
namespace Generators {
bool isValidName(const QString& name);
// GEN_ID(name, step): step 1 takes the next number, step 0 reads the current one.
std::optional<qint64> genId(QSqlDatabase db, const QString& name, qint64 step, DbError* error = nullptr);
inline std::optional<qint64> next(QSqlDatabase db, const QString& name, DbError* error = nullptr)
{
    return genId(db, name, 1, error);
}
inline std::optional<qint64> current(QSqlDatabase db, const QString& name, DbError* error = nullptr)
{
    return genId(db, name, 0, error);
}
// Sets the generator so that its current value is `value` (by stepping it, see the definition).
bool set(QSqlDatabase db, const QString& name, qint64 value, DbError* error = nullptr);
} // namespace Generators
