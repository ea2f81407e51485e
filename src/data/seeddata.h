#pragma once

#include "platform/db/dberror.h"

#include <QSqlDatabase>
#include <QString>

// Reference data every new database starts with: kinds of transaction, measures, provinces and
// districts, the official item code list, the price index series, the settings row and the service user with its rights.
// Runs inside the caller's transaction.
namespace SeedData {
// Section codes that carry a rights row for the service user.
const QList<int>& sectionCodes();
// servicePassword empty: the service user gets no usable password until one is set.
DbError seed(QSqlDatabase db, const QString& servicePassword);
// Account rows of the code list get this VAT rate (the list itself carries none).
constexpr double defaultVatRate = 20.0;
} // namespace SeedData
