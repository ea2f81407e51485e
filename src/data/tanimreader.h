#pragma once

#include "platform/db/dberror.h"

#include <QSqlDatabase>

class Session;

// readSettingsRow: loads the institution settings row into the session (names, defaults of new slips,
// switches, colours, emblem, province and district names, the restricted user's unit name).
// Adds the slip-number scope column, the slip-number claims table and the price index table (with the
// shipped months it lacks) to a database that lacks them,
// and widens the write-off archive's item code column where it is narrower than an item code.
namespace TanimReader {
DbError readSettingsRow(Session& session);

// EKAYDUS.HESKOD was made 18 characters wide while item codes take up to 21 (TASHAR.HESKOD 25):
// widened to the slip lines' width where it is narrower, so that the year-end archives every
// write-off. archiveCodeNarrower gives that width when the column is narrower, else 0;
// widenArchiveCode runs outside a transaction of the connection (the change commits at once).
int archiveCodeNarrower(QSqlDatabase db, DbError* error = nullptr);
DbError widenArchiveCode(QSqlDatabase db);
} // namespace TanimReader
