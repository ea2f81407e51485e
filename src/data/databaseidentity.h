#pragma once

#include "platform/db/dberror.h"
#include "platform/db/dblocation.h"

#include <QSqlDatabase>
#include <QString>

// What an opened database file holds: whether it is a database of this program at all, and
// whether its books are those of the year it is opened for. The file name carries the year; the
// database itself does not record it, but every entry, exit, write-off and transfer slip is dated
// in its year (a carried-forward consumables opening slip in the year it opens), so their dates
// tell a file copied or renamed from another year. Carried-over and opening-inventory slips ("D")
// keep the dates of the slips they stand for and tell nothing. A database without such slips
// cannot tell and is taken as it is named.
namespace DatabaseIdentity {

// Empty when the database may be worked on as the books of `year`; otherwise the message that
// says why not. A failing query is reported through `error`.
QString refusal(QSqlDatabase db, const QString& year, DbError* error = nullptr);

// The same for the database at `location`, looked at on a connection of its own that is closed
// again, so that a refused file never replaces a connection in use. A file that does not open
// gives the open's error; a refusal comes back as a plain error with the message.
DbError check(const DbLocation& location, const QString& year);

QString otherYearMessage(const QString& year, int found);

} // namespace DatabaseIdentity
